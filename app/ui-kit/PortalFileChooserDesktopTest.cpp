// The portal file chooser against a fake portal on a session bus of the test's own: what it asks
// for, each answer the portal can give, and no portal at all.
#include "app/ui-kit/PortalFileChooser.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QTimer>

#include "platform/files/PrivateTempDir.h"
#include "tests/desktop/PrivateSessionBus.h"

namespace quillory {
namespace {

// The desktop portal's file chooser: answers each request on the handle the documentation
// prescribes, with the response the test set.
class FakePortal final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
 public:
  explicit FakePortal(QDBusConnection bus) : bus_(std::move(bus)) {}
  // The test sets `response` and `uri` before a request; the three fields below them record what
  // the last call asked for.
  uint response = 0;
  QString uri;
  QString method;
  QString title;
  QVariantMap options;

 public slots:
  // The slots are exported under their own names, so these must match the portal's method names.
  // Qt fills the trailing message parameter with the incoming call, which tells who sent it.
  QDBusObjectPath SaveFile(const QString&, const QString& t, const QVariantMap& o, const QDBusMessage& m) {
    return answer("SaveFile", t, o, m);
  }
  QDBusObjectPath OpenFile(const QString&, const QString& t, const QVariantMap& o, const QDBusMessage& m) {
    return answer("OpenFile", t, o, m);
  }

 private:
  QDBusObjectPath answer(const QString& name, const QString& t, const QVariantMap& o, const QDBusMessage& m) {
    method = name;
    title = t;
    options = o;
    // Builds the path the chooser expects from the caller's unique name and token: ":1.7" gives
    // "1_7".
    const QString handle = "/org/freedesktop/portal/desktop/request/" + m.service().mid(1).replace('.', '_') + "/" +
                           o.value("handle_token").toString();
    // Sent from the event loop, after this slot has returned, so that the reply with the handle
    // goes out before the Response.
    QTimer::singleShot(0, this, [this, handle] {
      QDBusMessage signal = QDBusMessage::createSignal(handle, "org.freedesktop.portal.Request", "Response");
      QVariantMap results;
      // An empty `uri` leaves the entry out altogether, as the cancelled and failed cases need.
      if (!uri.isEmpty()) results.insert("uris", QStringList{uri});
      signal << response << results;
      bus_.send(signal);
    });
    return QDBusObjectPath(handle);
  }
  QDBusConnection bus_;
};

// "none" stands until a signal arrives, so a timeout shows up as a mismatch in the test's
// comparison.
struct Outcome {
  QString what = "none";
  QUrl url;
};

// Connects after the request has been made, which works because D-Bus answers are delivered by the
// event loop run below. The lambdas refer to the local `outcome`, so a chooser must make no
// further request once this has returned.
Outcome waitForOutcome(PortalFileChooser& chooser) {
  Outcome outcome;
  QObject::connect(&chooser, &PortalFileChooser::chosen, [&](const QUrl& url) { outcome = {"chosen", url}; });
  QObject::connect(&chooser, &PortalFileChooser::cancelled, [&] { outcome.what = "cancelled"; });
  QObject::connect(&chooser, &PortalFileChooser::failed, [&] { outcome.what = "failed"; });
  QObject::connect(&chooser, &PortalFileChooser::unavailable, [&] { outcome.what = "unavailable"; });
  // Gives up after five seconds. Events are processed by hand because no application loop is
  // running.
  QElapsedTimer waited;
  waited.start();
  while (outcome.what == "none" && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return outcome;
}

// Runs a private session bus with two connections to it, so that the portal and the caller have
// separate unique names as two programs would.
class PortalFileChooserDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the bodies can use both
    // connections unchecked.
    ASSERT_FALSE(session_.address().empty());
    const QString address = QString::fromStdString(session_.address());
    portalBus_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, "portal"));
    callerBus_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, "portal-caller"));
    ASSERT_TRUE(portalBus_->isConnected());
    ASSERT_TRUE(callerBus_->isConnected());
  }
  void TearDown() override {
    // Our copies go first: a named connection closes only when the last object that refers to it
    // is gone.
    portalBus_.reset();
    callerBus_.reset();
    QDBusConnection::disconnectFromBus("portal");
    QDBusConnection::disconnectFromBus("portal-caller");
  }
  void startPortal(FakePortal& portal) {
    // The object is registered before the name is taken, so whoever sees the service also finds
    // its file chooser.
    ASSERT_TRUE(portalBus_->registerObject("/org/freedesktop/portal/desktop", &portal, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(portalBus_->registerService("org.freedesktop.portal.Desktop"));
  }

  // The order matters: the bus is given the folder's path, so the folder must be made before it
  // and outlive it.
  files::PrivateTempDir folder_{"portal-bus"};
  testing::PrivateSessionBus session_{folder_.path()};
  std::unique_ptr<QDBusConnection> portalBus_;
  std::unique_ptr<QDBusConnection> callerBus_;
};

TEST_F(PortalFileChooserDesktopTest, MapsThePortalsAnswers) {
  struct Case {
    bool folder;
    uint response;
    QString uri;
    QString expected;
  };
  // Success is tried with both dialogs; codes 1 and 2 come without a URI and must end in different
  // signals.
  const Case cases[] = {
      {false, 0, "file:///home/ann/Quillory%20Notes.md", "chosen"},
      {true, 0, "file:///home/ann/Sync", "chosen"},
      {false, 1, "", "cancelled"},
      {true, 2, "", "failed"},
  };
  FakePortal portal(*portalBus_);
  startPortal(portal);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uri.toStdString() + " " + std::to_string(c.response));
    portal.response = c.response;
    portal.uri = c.uri;
    // A new chooser for each case takes the previous case's connected lambdas away with it.
    PortalFileChooser chooser(*callerBus_);
    if (c.folder) {
      chooser.chooseFolder("Choose the sync folder", QUrl::fromLocalFile("/home/ann/Old sync"));
    } else {
      chooser.saveFile("Export notes", "Quillory Notes 2027-01-15.md");
    }
    const Outcome outcome = waitForOutcome(chooser);
    EXPECT_EQ(outcome.what, c.expected);
    EXPECT_EQ(outcome.url, c.expected == "chosen" ? QUrl(c.uri) : QUrl());
    // The handle must be cleared after a cancel or failure as well, or the next request would be
    // ignored.
    EXPECT_FALSE(chooser.busy());
    if (c.folder) {
      EXPECT_EQ(portal.method, "OpenFile");
      EXPECT_EQ(portal.title, "Choose the sync folder");
      EXPECT_TRUE(portal.options.value("directory").toBool());
      // The path has 18 bytes; a length of 19 takes in the literal's closing NUL, which the option
      // must carry.
      EXPECT_EQ(portal.options.value("current_folder").toByteArray(), QByteArray("/home/ann/Old sync", 19));
    } else {
      EXPECT_EQ(portal.method, "SaveFile");
      EXPECT_EQ(portal.options.value("current_name").toString(), "Quillory Notes 2027-01-15.md");
    }
  }
}

// The bus is up but nobody owns the portal's name, so `unavailable` comes from the call's error
// reply. The early return for an unconnected bus would emit inside `saveFile`, before
// `waitForOutcome` is listening.
TEST_F(PortalFileChooserDesktopTest, WithoutAPortalThePageOpensItsOwnDialog) {
  PortalFileChooser chooser(*callerBus_);
  chooser.saveFile("Export notes", "Quillory Notes.md");
  EXPECT_EQ(waitForOutcome(chooser).what, "unavailable");
  EXPECT_FALSE(chooser.busy());
}

}  // namespace
}  // namespace quillory

#include "PortalFileChooserDesktopTest.moc"
