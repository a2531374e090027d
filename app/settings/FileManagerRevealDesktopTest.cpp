#include "app/settings/FileManagerReveal.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QStringList>

#include "platform/files/PrivateTempDir.h"
#include "tests/desktop/PrivateSessionBus.h"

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
  // One application for the whole program: the session bus does not come back after one ends.
  if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
  // A session bus of the test's own: the file manager there is the fake one.
  files::PrivateTempDir folder("file-manager-bus");
  testing::PrivateSessionBus session(folder.path());
  ASSERT_FALSE(session.address().empty());
  const QString address = QString::fromStdString(session.address());
  QDBusConnection bus = QDBusConnection::connectToBus(address, "file-manager");
  QDBusConnection caller = QDBusConnection::connectToBus(address, "caller");
  ASSERT_TRUE(bus.isConnected());
  ASSERT_TRUE(caller.isConnected());
  FakeFileManager manager;
  ASSERT_TRUE(bus.registerObject("/org/freedesktop/FileManager1", &manager, QDBusConnection::ExportAllSlots));
  ASSERT_TRUE(bus.registerService("org.freedesktop.FileManager1"));

  revealInFileManager("/tmp/Notes export/Quillory Notes 2027-01-15.md", caller);
  QElapsedTimer waited;
  waited.start();
  while (manager.shown.isEmpty() && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

  EXPECT_EQ(manager.shown, QStringList{"file:///tmp/Notes%20export/Quillory%20Notes%202027-01-15.md"});
  EXPECT_EQ(manager.startupId, "");
  bus.unregisterService("org.freedesktop.FileManager1");
  bus.unregisterObject("/org/freedesktop/FileManager1");
  QDBusConnection::disconnectFromBus("file-manager");
  QDBusConnection::disconnectFromBus("caller");
}

}  // namespace
}  // namespace quillory

#include "FileManagerRevealDesktopTest.moc"
