// The program on a desktop whose keyring never answers (locked, its unlock prompt left alone):
// it still starts and answers its verbs, and it still ends when asked. The verbs themselves fail
// with a message and a failed status when no program answers them (or answers something they do
// not expect), and two programs started at once end up as one. A program whose core cannot be
// loaded says so, fails, and does not keep the name.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/main/KeyringProgram.h"
#include "platform/files/Paths.h"
#include "platform/files/PrivateTempDir.h"
#include "tests/desktop/DesktopSession.h"
#include "tests/desktop/PrivateSessionBus.h"
#include "tests/support/TestEnvironment.h"

namespace quillory {
namespace {

// Takes every call made to it and never replies, as a service whose answer waits for the user.
class SilentService final : public QDBusVirtualObject {
 public:
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
    if (message.type() == QDBusMessage::MethodCallMessage) ++calls;
    return true;
  }
  int calls = 0;
};

// Answers every call with a number, which no request of the program's expects.
class NumberService final : public QDBusVirtualObject {
 public:
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.type() == QDBusMessage::MethodCallMessage) connection.send(message.createReply(QVariant(7)));
    return true;
  }
};

struct Finished {
  int code = -1;
  std::string out;
  std::string err;
};

class KeyringDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(testing::desktopProblem(), "");
    bus_ = std::make_unique<testing::PrivateSessionBus>(folder_.path() / "bus");
    ASSERT_FALSE(bus_->address().empty()) << "dbus-daemon did not start";
    connection_ = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(QString::fromStdString(bus_->address()), QStringLiteral("keyring-test")));
    ASSERT_TRUE(connection_->isConnected());
    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(bus_->address()));
    std::filesystem::create_directories(paths::appConfigDir());
    std::ofstream(paths::appConfigDir() / "settings.json") << R"({"hasCompletedOnboarding": true})";
  }

  void TearDown() override {
    if (connection_) {
      connection_->unregisterService("org.freedesktop.secrets");
      connection_->unregisterService("com.brindle.Quillory");
      connection_->unregisterObject("/");
    }
    connection_.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("keyring-test"));
  }

  // Serves `name` on the private bus with a service that never replies.
  void serveSilently(const char* name) { serve(name, silent_); }

  void serve(const char* name, QDBusVirtualObject& object) {
    ASSERT_TRUE(connection_->registerVirtualObject("/", &object, QDBusConnection::SubPath));
    ASSERT_TRUE(connection_->registerService(name));
  }

  bool registered(const char* name) { return connection_->interface()->isServiceRegistered(name).value(); }

  Finished run(const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(environment_);
    process.start(QStringLiteral(QUILLORY_PROGRAM), arguments);
    // Keeps serving the bus meanwhile, for the silent service.
    testing::waitUntil([&] { return process.state() == QProcess::NotRunning; }, 40);
    return Finished{process.exitCode(), process.readAllStandardOutput().toStdString(),
                    process.readAllStandardError().toStdString()};
  }

  testing::ScopedHome home_;
  files::PrivateTempDir folder_{"quillory-keyring-bus"};
  std::unique_ptr<testing::PrivateSessionBus> bus_;
  std::unique_ptr<QDBusConnection> connection_;
  QProcessEnvironment environment_;
  SilentService silent_;
};

TEST_F(KeyringDesktopTest, TheProgramRunsWhileTheKeyringDoesNotAnswer) {
  serveSilently("org.freedesktop.secrets");
  QProcess program;
  program.setProcessEnvironment(environment_);
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  program.start(QStringLiteral(QUILLORY_PROGRAM), {});
  ASSERT_TRUE(program.waitForStarted(5000));
  ASSERT_TRUE(testing::waitUntil([&] { return registered("com.brindle.Quillory"); }, 15));
  ASSERT_TRUE(testing::waitUntil([&] { return silent_.calls > 0; }, 15)) << "the program never asked the keyring";

  const Finished latest = run({"latest-note"});
  EXPECT_EQ(latest.code, 0) << latest.err;
  EXPECT_EQ(latest.out, "\n");
  EXPECT_EQ(program.state(), QProcess::Running);

  // Ends when asked, without waiting for the keyring any longer.
  program.terminate();
  EXPECT_TRUE(testing::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 15));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
}

// A locked keyring holding the key is asked nothing that shows its unlock prompt while the program
// starts and runs idle: the keyring's bus sees no Unlock call.
TEST(KeyringProgramDesktopTest, TheStartShowsALockedKeyringsPromptNot) {
  files::PrivateTempDir home{"quillory-locked-keyring"};
  testing::KeyringProgram program;
  ASSERT_EQ(program.prepare(home.path(), "https://127.0.0.1:1/v1", ""), "");
  ASSERT_EQ(std::system("dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets "
                        "org.freedesktop.Secret.Service.Lock array:objpath:/org/freedesktop/secrets/collection/login "
                        ">/dev/null"),
            0);
  QProcess monitor;
  monitor.start(QStringLiteral("dbus-monitor"),
                {QStringLiteral("--session"), QStringLiteral("type='method_call',interface='org.freedesktop.Secret.Service'")});
  ASSERT_TRUE(monitor.waitForStarted(5000));
  ASSERT_EQ(program.launch(), "");
  testing::waitUntil([] { return false; }, 2);  // the keys are read meanwhile
  EXPECT_TRUE(program.stop());
  monitor.terminate();
  monitor.waitForFinished(5000);
  const std::string calls = monitor.readAllStandardOutput().toStdString();
  EXPECT_NE(calls.find("member=SearchItems"), std::string::npos) << "the program never read the keyring";
  EXPECT_EQ(calls.find("member=Unlock"), std::string::npos) << calls;
}

TEST_F(KeyringDesktopTest, TwoProgramsStartedAtTheSameInstantRunAsOne) {
  QProcess first;
  QProcess second;
  for (QProcess* program : {&first, &second}) {
    program->setProcessEnvironment(environment_);
    program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  }
  first.start(QStringLiteral(QUILLORY_PROGRAM), {});
  second.start(QStringLiteral(QUILLORY_PROGRAM), {});
  ASSERT_TRUE(first.waitForStarted(5000));
  ASSERT_TRUE(second.waitForStarted(5000));
  // One hands its start to the other and ends well; the other runs on and owns the name.
  ASSERT_TRUE(testing::waitUntil(
      [&] { return first.state() == QProcess::NotRunning || second.state() == QProcess::NotRunning; }, 30));
  QProcess& loser = first.state() == QProcess::NotRunning ? first : second;
  QProcess& winner = &loser == &first ? second : first;
  EXPECT_EQ(loser.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(loser.exitCode(), 0);
  EXPECT_TRUE(registered("com.brindle.Quillory"));
  EXPECT_FALSE(testing::waitUntil([&] { return winner.state() == QProcess::NotRunning; }, 2));

  winner.terminate();
  EXPECT_TRUE(testing::waitUntil([&] { return winner.state() == QProcess::NotRunning; }, 15));
}

TEST_F(KeyringDesktopTest, AProgramWithoutItsCoreSaysSoFailsAndLeavesTheName) {
  // The command and the program's executable in a folder of their own, where no core module is.
  const std::filesystem::path built = std::filesystem::path(QUILLORY_PROGRAM).parent_path();
  files::PrivateTempDir copy{"quillory-without-core"};
  for (const char* file : {"quillory", "quillory-program"}) std::filesystem::copy(built / file, copy.path() / file);
  QProcess program;
  program.setProcessEnvironment(environment_);
  program.start(QString::fromStdString((copy.path() / "quillory").string()), {});
  ASSERT_TRUE(program.waitForFinished(30000));
  EXPECT_EQ(program.exitCode(), 1);
  const std::string err = program.readAllStandardError().toStdString();
  EXPECT_NE(err.find("could not load its program"), std::string::npos) << err;
  EXPECT_NE(err.find((copy.path() / "quillory-core.so").string()), std::string::npos) << err;
  EXPECT_FALSE(registered("com.brindle.Quillory"));
}

TEST_F(KeyringDesktopTest, VerbsThatNoProgramAnswersFailWithAMessage) {
  for (const QStringList& verb : {QStringList{"latest-note"}, QStringList{"command-bar"}}) {
    const Finished notRunning = run(verb);
    EXPECT_EQ(notRunning.code, 1) << verb.join(' ').toStdString();
    EXPECT_EQ(notRunning.out, "");
    EXPECT_NE(notRunning.err.find("Quillory is not running"), std::string::npos) << notRunning.err;
  }

  // A program holds the name but never answers: the verbs give up, and no second program starts.
  serveSilently("com.brindle.Quillory");
  for (const QStringList& verb :
       {QStringList{"latest-note"}, QStringList{"start-dictation"}, QStringList{"command-bar"}}) {
    const Finished silent = run(verb);
    EXPECT_EQ(silent.code, 1) << verb.join(' ').toStdString();
    EXPECT_EQ(silent.out, "");
    EXPECT_NE(silent.err.find("did not answer"), std::string::npos) << silent.err;
  }
}

TEST_F(KeyringDesktopTest, VerbsRefuseAnAnswerOfTheWrongKind) {
  NumberService numbers;
  serve("com.brindle.Quillory", numbers);
  for (const QStringList& verb :
       {QStringList{"latest-note"}, QStringList{"start-dictation"}, QStringList{"command-bar"}}) {
    const Finished wrong = run(verb);
    EXPECT_EQ(wrong.code, 1) << verb.join(' ').toStdString();
    EXPECT_EQ(wrong.out, "");
    EXPECT_NE(wrong.err.find("did not answer: it answered with an unexpected value (\"i\")"), std::string::npos)
        << wrong.err;
  }
  connection_->unregisterObject("/");
}

}  // namespace
}  // namespace quillory
