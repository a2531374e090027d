#include "app/settings/FileManagerReveal.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QStringList>

namespace quillory {
namespace {

// A file manager on the session bus, as Nautilus or Dolphin offer it.
class FakeFileManager final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
 public:
  QStringList shown;
  QString startupId = "unset";

 public slots:
  void ShowItems(const QStringList& uris, const QString& startup) {
    shown = uris;
    startupId = startup;
  }
};

TEST(FileManagerRevealDesktopTest, AsksTheFileManagerToShowTheFile) {
  static int argc = 1;
  static char name[] = "file-manager-reveal";
  static char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  QDBusConnection bus = QDBusConnection::sessionBus();
  ASSERT_TRUE(bus.isConnected()) << "needs the session bus of the desktop harness";
  FakeFileManager manager;
  ASSERT_TRUE(bus.registerObject("/org/freedesktop/FileManager1", &manager, QDBusConnection::ExportAllSlots));
  ASSERT_TRUE(bus.registerService("org.freedesktop.FileManager1"));

  revealInFileManager("/tmp/Notes export/Quillory Notes 2027-01-15.md");
  QElapsedTimer waited;
  waited.start();
  while (manager.shown.isEmpty() && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

  EXPECT_EQ(manager.shown, QStringList{"file:///tmp/Notes%20export/Quillory%20Notes%202027-01-15.md"});
  EXPECT_EQ(manager.startupId, "");
  bus.unregisterService("org.freedesktop.FileManager1");
  bus.unregisterObject("/org/freedesktop/FileManager1");
}

}  // namespace
}  // namespace quillory

#include "FileManagerRevealDesktopTest.moc"
