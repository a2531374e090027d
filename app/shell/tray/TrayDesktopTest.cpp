// The program itself and its tray window on the desktop harness.
#include <gtest/gtest.h>

#include <cstdio>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLabel>
#include <QProcess>

#include "app/shell/tray/MenuBarPopover.h"
#include "tests/desktop/DesktopSession.h"

namespace quillory {
namespace {

// A stand-in for the desktop's tray host: the StatusNotifierWatcher that tray icons register with.
class TrayWatcher final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
  Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
  Q_PROPERTY(int ProtocolVersion READ protocolVersion)
  Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
 public:
  bool hostRegistered() const { return true; }
  int protocolVersion() const { return 0; }
  QStringList items() const { return registered; }
  QStringList registered;

 public slots:
  void RegisterStatusNotifierItem(const QString& service) { registered.append(service); }
  void RegisterStatusNotifierHost(const QString&) {}
};

QProcess* startProgram(const QStringList& arguments) {
  auto* process = new QProcess;
  process->setProcessChannelMode(QProcess::SeparateChannels);
  process->start(QStringLiteral(QUILLORY_PROGRAM), arguments);
  return process;
}

struct Finished {
  int code = -1;
  QByteArray out;
  QByteArray err;
};

Finished run(const QStringList& arguments, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(QUILLORY_PROGRAM), arguments);
  // The event loop keeps running meanwhile: the program may call back into this process.
  testing::waitUntil([&] { return process.state() == QProcess::NotRunning || process.waitForFinished(10); }, 20);
  return Finished{process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

TEST(TrayDesktopTest, ProgramShowsItsTrayIconAndTakesTheVerbs) {
  ASSERT_EQ(testing::desktopProblem(), "");
  TrayWatcher watcher;
  QDBusConnection bus = QDBusConnection::sessionBus();
  ASSERT_TRUE(bus.registerObject("/StatusNotifierWatcher", &watcher,
                                 QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
  ASSERT_TRUE(bus.registerService("org.kde.StatusNotifierWatcher"));

  std::unique_ptr<QProcess> program(startProgram({}));
  ASSERT_TRUE(program->waitForStarted(5000));
  EXPECT_TRUE(testing::waitUntil([&] { return !watcher.registered.isEmpty(); }, 15))
      << "the tray icon never registered; program said: " << program->readAllStandardError().toStdString();
  ASSERT_TRUE(testing::waitUntil(
      [&] { return bus.interface()->isServiceRegistered("com.brindle.Quillory").value(); }, 10));

  // The verbs reach the running program and end at once; no second instance stays.
  const Finished start = run({"start-dictation"});
  EXPECT_EQ(start.code, 0) << start.err.toStdString();
  const Finished latest = run({"latest-note"});
  EXPECT_EQ(latest.code, 0);
  EXPECT_EQ(latest.out, "\n");  // no notes yet: empty text, never an error
  const Finished again = run({});
  EXPECT_EQ(again.code, 0);
  EXPECT_EQ(program->state(), QProcess::Running);

  const Finished unknown = run({"dance"});
  EXPECT_EQ(unknown.code, 2);

  // The program ends in order and may still talk to this process's tray watcher on the way out,
  // so keep serving the bus while waiting.
  program->terminate();
  EXPECT_TRUE(testing::waitUntil([&] { return program->state() == QProcess::NotRunning; }, 10));
  ASSERT_TRUE(testing::waitUntil(
      [&] { return !bus.interface()->isServiceRegistered("com.brindle.Quillory").value(); }, 10));

  // With no program running, "start-dictation" starts it (the start waits for the controller).
  std::unique_ptr<QProcess> launched(startProgram({"start-dictation"}));
  EXPECT_TRUE(testing::waitUntil(
      [&] { return bus.interface()->isServiceRegistered("com.brindle.Quillory").value(); }, 10));
  EXPECT_EQ(launched->state(), QProcess::Running);
  launched->terminate();
  EXPECT_TRUE(testing::waitUntil([&] { return launched->state() == QProcess::NotRunning; }, 10));
  bus.unregisterService("org.kde.StatusNotifierWatcher");
  bus.unregisterObject("/StatusNotifierWatcher");
}

TEST(TrayDesktopTest, WithoutADisplayTheProgramSaysSoAndEnds) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("DISPLAY");
  environment.remove("WAYLAND_DISPLAY");
  const Finished result = run({}, environment);
  EXPECT_EQ(result.code, 1);
  EXPECT_TRUE(result.err.contains("DISPLAY is not set")) << result.err.toStdString();
}

TEST(TrayDesktopTest, PopoverBuildsItsPanelOnlyWhileOnScreen) {
  ASSERT_EQ(testing::desktopProblem(), "");
  int built = 0;
  MenuBarPopover popover([&](QWidget* parent) {
    ++built;
    return new QLabel(QStringLiteral("panel"), parent);
  });
  EXPECT_EQ(popover.panel(), nullptr);
  popover.popUp(QPoint(200, 20));
  ASSERT_TRUE(testing::waitUntil([&] { return popover.isPresented(); }));
  EXPECT_EQ(popover.width(), 380);
  ASSERT_NE(popover.panel(), nullptr);
  EXPECT_EQ(built, 1);

  popover.hide();
  ASSERT_TRUE(testing::waitUntil([&] { return !popover.isPresented(); }));
  EXPECT_EQ(popover.panel(), nullptr);

  popover.popUp(QPoint(200, 20));
  ASSERT_TRUE(testing::waitUntil([&] { return popover.isPresented(); }));
  // A fresh panel each time; the X server may report the window hidden and exposed once more
  // while it is mapped again, which builds the panel anew.
  EXPECT_GE(built, 2);
  EXPECT_NE(popover.panel(), nullptr);
}

}  // namespace
}  // namespace quillory

int main(int argc, char** argv) { return quillory::testing::runDesktopTests<QApplication>(argc, argv); }

#include "TrayDesktopTest.moc"
