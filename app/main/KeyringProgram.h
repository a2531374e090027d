#pragma once
// Test support: the program itself on a session bus of its own, whose keyring (see
// PrivateKeyring) holds its OpenAI key, talking to the mock servers with their authority given to
// it through SSL_CERT_FILE. The program still reaches this desktop's display and accessibility
// bus: the test answers for the accessibility bus's launcher on the private bus.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QProcess>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/files/Paths.h"
#include "platform/text/Unicode.h"
#include "tests/desktop/DesktopSession.h"
#include "tests/desktop/PrivateKeyring.h"
#include "tests/support/TestCertificateFiles.h"
#include "tests/support/TestEnvironment.h"

namespace quillory::testing {

// The accessibility bus's launcher as a desktop's session bus holds it, for a bus that has none:
// it hands out the address of this desktop's accessibility bus and says whether accessibility is
// on (at first it is), and tells a change as the launcher does (PropertiesChanged).
class AccessibilityBusName final : public QDBusVirtualObject {
 public:
  explicit AccessibilityBusName(QString address) : address_(std::move(address)) {}
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() == "GetAddress") return connection.send(message.createReply(address_));
    if (message.interface() == "org.freedesktop.DBus.Properties" && message.member() == "Get") {
      return connection.send(message.createReply(QVariant::fromValue(QDBusVariant(enabled_))));
    }
    return false;
  }
  // Turns accessibility (IsEnabled) on or off, as the desktop's settings do, and says so on `connection`.
  void setEnabled(bool enabled, const QDBusConnection& connection) {
    enabled_ = enabled;
    QDBusMessage changed = QDBusMessage::createSignal("/org/a11y/bus", "org.freedesktop.DBus.Properties",
                                                      "PropertiesChanged");
    changed << QStringLiteral("org.a11y.Status") << QVariantMap{{QStringLiteral("IsEnabled"), enabled}}
            << QStringList{};
    connection.send(changed);
  }

 private:
  QString address_;
  bool enabled_ = true;
};

class KeyringProgram {
 public:
  static constexpr const char* kBusName = "keyring-program";

  ~KeyringProgram() {
    stop();
    if (!accessibilityBusName_) return;
    bus().unregisterObject("/org/a11y/bus");
    QDBusConnection::disconnectFromBus(kBusName);
  }

  // Makes the keyring under `home` with the key "sk-test", serves the accessibility bus's name on
  // its bus and writes the settings file: onboarding done, OpenAI at `openAIBase`, and `settings`
  // (JSON members, may be empty). Empty, or what went wrong.
  std::string prepare(const std::filesystem::path& home, const QByteArray& openAIBase, const std::string& settings) {
    if (std::string problem = prepareEmpty(home); !problem.empty()) return problem;
    if (std::string problem = storeKey("sk-test"); !problem.empty()) return problem;
    writeSettings(R"("hasCompletedOnboarding": true, "baseURL": ")" + openAIBase.toStdString() + '"' +
                  (settings.empty() ? "" : ", ") + settings);
    return {};
  }

  // An empty keyring under `home` with the accessibility bus's name on its bus, and no settings
  // file: the program's first start. Empty, or what went wrong.
  std::string prepareEmpty(const std::filesystem::path& home) {
    // What the program needs of this desktop, read before the keyring's bus takes the place of ours.
    display_ = qEnvironmentVariable("DISPLAY");
    const std::string accessibilityBus = text::trimmed(commandOutput(
        "dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress"));
    if (accessibilityBus.empty()) return "no accessibility bus";
    keyring_ = std::make_unique<PrivateKeyring>(home);
    if (!keyring_->problem().empty()) return keyring_->problem();
    accessibilityBusName_ = std::make_unique<AccessibilityBusName>(QString::fromStdString(accessibilityBus));
    if (!bus().registerVirtualObject("/org/a11y/bus", accessibilityBusName_.get()) ||
        !bus().registerService("org.a11y.Bus")) {
      return "the accessibility bus's name could not be served";
    }
    return {};
  }

  // Stores the OpenAI key as a user does, with the keyring's own tool. Empty, or what went wrong.
  static std::string storeKey(const std::string& key) {
    const std::string command = "printf '" + key +
                                "' | secret-tool store --label='OpenAI API key' service com.brindle.app "
                                "account openai-api-key";
    if (std::system(command.c_str()) != 0) return "the key could not be stored";
    return {};
  }

  // The settings file with these JSON members.
  static void writeSettings(const std::string& members) {
    std::filesystem::create_directories(paths::appConfigDir());
    std::ofstream(paths::appConfigDir() / "settings.json") << "{" << members << "}";
  }

  // The keyring's bus, which the program uses as its session bus; served from this thread.
  QDBusConnection bus() const {
    return QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(kBusName));
  }

  // Starts the program and waits until it answers on its bus with its shortcuts in place. Empty,
  // or what went wrong.
  std::string launch() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display_);
    if (accessibilityAlwaysOn) environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    environment.insert("PULSE_SINK", "quillory_speakers");  // its cues stay out of its takes
    environment.insert("SSL_CERT_FILE", QString::fromStdString(TestCertificateFiles::shared().authority.string()));
    // Qt's warnings (QML's among them) on standard error, never in the journal: the tests read them.
    environment.insert("QT_FORCE_STDERR_LOGGING", "1");
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    if (!readingErrors_) {
      readingErrors_ = true;
      QObject::connect(&process, &QProcess::readyReadStandardError, [this] {
        const QByteArray more = process.readAllStandardError();
        errorOutput += more;
        std::fwrite(more.constData(), 1, static_cast<std::size_t>(more.size()), stderr);
      });
    }
    process.start(QStringLiteral(QUILLORY_PROGRAM), {});
    if (!process.waitForStarted(5000)) return "the program did not start";
    QDBusConnection connection = bus();
    if (!waitUntil([&] { return connection.interface()->isServiceRegistered("com.brindle.Quillory").value(); }, 15)) {
      return "the program never registered its bus name";
    }
    // Asked without blocking: names on this bus are served from this thread.
    QDBusPendingCall answer = connection.asyncCall(QDBusMessage::createMethodCall(
        "com.brindle.Quillory", "/com/brindle/Quillory", "com.brindle.Quillory.Shortcuts", "GetLatestNote"));
    if (!waitUntil([&] { return answer.isFinished(); }, 15)) return "the program did not answer";
    if (answer.isError()) return "the program answered: " + answer.error().message().toStdString();
    return {};
  }

  // Ends the program in order (it may still call this process on the way out) and waits.
  bool stop() {
    if (process.state() == QProcess::NotRunning) return true;
    process.terminate();
    return waitUntil([&] { return process.state() == QProcess::NotRunning; }, 10);
  }

  // This desktop's display, which the keyring takes out of this process's environment.
  const QString& display() const { return display_; }

  // The desktop's accessibility turned on or off while the program runs (after `prepareEmpty`).
  void setAccessibilityEnabled(bool enabled) { accessibilityBusName_->setEnabled(enabled, bus()); }

  QProcess process;
  // Whether the program joins the accessibility bus whatever the desktop says (so that a test
  // reads its windows); a test of following the desktop turns it off before `launch`.
  bool accessibilityAlwaysOn = true;
  // What the program printed on standard error in every run so far (it is also passed on).
  QByteArray errorOutput;

 private:
  bool readingErrors_ = false;
  QString display_;
  std::unique_ptr<PrivateKeyring> keyring_;
  std::unique_ptr<AccessibilityBusName> accessibilityBusName_;
};

}  // namespace quillory::testing
