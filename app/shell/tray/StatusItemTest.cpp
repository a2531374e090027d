// The tray icon as a tray host sees it, on a private session bus: registration with the watcher
// (again when a watcher comes back), the menu's layout and its clicks, a left click toggling the
// popover, and the icon's pixels in the protocol's byte order, as the glyph draws. The pixmaps
// received are written under test-output/tray for a person to look at.
#include "app/shell/tray/StatusItem.h"

#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>

#include "app/shell/AppDelegate.h"
#include "app/shell/FakeShellModel.h"
#include "app/shell/IntentBridge.h"
#include "app/shell/MenuBarScene.h"
#include "app/shell/ProgramNotices.h"
#include "app/shell/tray/DBusMenuLayout.h"
#include "app/shell/tray/TrayPopover.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/desktop/Frontmost.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/input/FakeGlobalKeys.h"
#include "tests/desktop/PrivateSessionBus.h"
#include "tests/desktop/TrayHost.h"

namespace quillory {
namespace {

const QString kItem = QStringLiteral("org.kde.StatusNotifierItem");
const QString kMenu = QStringLiteral("com.canonical.dbusmenu");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// Runs the event loop in slices of up to 10 ms for at most about 5 seconds. Both ends of the bus
// live in this process, so signals and deferred actions arrive only while events are processed.
// The condition is asked once more at the end, so one met in the last slice still counts.
bool spinUntil(const std::function<bool()>& condition) {
  QElapsedTimer timer;
  timer.start();
  while (!condition() && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return condition();
}

// Counts D-Bus signals. QDBusConnection::connect takes its receiver as a slot by name, so this
// must be a QObject with meta-object code, which the .moc include at the end of the file brings
// in.
class SignalCount final : public QObject {
  Q_OBJECT
 public slots:
  void hit() { ++count; }

 public:
  int count = 0;
};

// The popover as the icon sees it: where it was asked to show, and whether it shows.
class FakePopover final : public TrayPopover {
 public:
  void popUp(const QPoint& at) override {
    near = at;
    visible = true;
  }
  void hide() override { visible = false; }
  bool isVisible() const override { return visible; }
  void close() override { visible = false; }

  QPoint near;
  bool visible = false;
};

class StatusItemTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // One application serves the whole test program and is not deleted. Qt keeps references to
    // argc and argv for as long as it lives, hence the statics.
    if (QCoreApplication::instance() == nullptr) {
      static int argc = 1;
      static char name[] = "tray_tests";
      static char* argv[] = {name, nullptr};
      new QGuiApplication(argc, argv);
    }
  }
  void SetUp() override {
    ASSERT_FALSE(bus_.address().empty()) << "dbus-daemon did not start";
    // Connection names are process-wide, and asking for a name in use gives back the existing
    // connection. The rising number gives each test two connections of its own.
    ++connections_;
    program_ = connect(QStringLiteral("program-%1").arg(connections_));
    host_ = connect(QStringLiteral("host-%1").arg(connections_));
    // The menu and pixmap structures must be known to QtDBus before the first call that sends or
    // reads one.
    registerDBusMenuTypes();
    registerIconPixmapTypes();
  }
  void TearDown() override {
    // The item goes while its connection is still open, because its destructor unregisters the
    // menu's path there.
    item_.reset();
    for (const QString& name : {program_.name(), host_.name()}) QDBusConnection::disconnectFromBus(name);
  }
  QDBusConnection connect(const QString& name) {
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(bus_.address()), name);
    // EXPECT rather than ASSERT: a fatal assertion can only stand in a function that returns void.
    EXPECT_TRUE(bus.isConnected());
    return bus;
  }

  void serveWatcher() {
    // The object is exported before the name is claimed, since the item may call the watcher as
    // soon as the name appears.
    ASSERT_TRUE(host_.registerObject("/StatusNotifierWatcher", &watcher_,
                                     QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
    ASSERT_TRUE(host_.registerService("org.kde.StatusNotifierWatcher"));
  }
  // Without a popover the source gives null and a click on the icon does nothing. With one, it is
  // made at the first request and owned by the fixture, as StatusItem keeps only a plain pointer
  // to it.
  void makeItem(bool withPopover = false) {
    item_ = std::make_unique<StatusItem>(
        delegate_, &scene_,
        [this, withPopover]() -> TrayPopover* {
          if (!withPopover) return nullptr;
          if (!popover_) popover_ = std::make_unique<FakePopover>();
          return popover_.get();
        },
        program_);
    item_->setNotices(&notices_);
    item_->setOpenNotes([this] { ++notesOpened_; });
  }

  // A call from the host, answered while the event loop runs (the item lives in this process).
  QDBusMessage ask(const QString& path, const QString& interface, const QString& method, const QVariantList& arguments) {
    // The item is addressed by its connection's unique name, so no well-known service name is
    // needed.
    QDBusMessage call = QDBusMessage::createMethodCall(program_.baseService(), path, interface, method);
    call.setArguments(arguments);
    // A plain Block would hold the very thread that has to answer, until the call timed out.
    return host_.call(call, QDBus::BlockWithGui);
  }
  QVariant property(const QString& path, const QString& interface, const QString& name) {
    const QDBusMessage reply = ask(path, kProperties, "Get", {interface, name});
    // An error reply gives an invalid QVariant, which the callers' conversions turn into empty
    // values, so the failure shows in their comparisons.
    if (reply.type() != QDBusMessage::ReplyMessage) return {};
    return qvariant_cast<QDBusVariant>(reply.arguments().at(0)).variant();
  }
  QString menuPath() {
    return qdbus_cast<QDBusObjectPath>(property("/StatusNotifierItem", kItem, "Menu")).path();
  }
  DBusMenuLayoutItem layout(const QStringList& names) {
    // Starts at the root (id 0) with depth -1, the whole tree; an empty list of names asks for all
    // properties.
    const QDBusMessage reply =
        ask(menuPath(), kMenu, "GetLayout", {0, -1, names});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    if (reply.arguments().size() < 2) return {};
    // The first value is the layout's revision, expected to be 1 at every call since the entries
    // stay the same.
    EXPECT_EQ(reply.arguments().at(0).toUInt(), 1u);
    return qdbus_cast<DBusMenuLayoutItem>(reply.arguments().at(1));
  }
  IconPixmaps icon() { return qdbus_cast<IconPixmaps>(property("/StatusNotifierItem", kItem, "IconPixmap")); }

  // The order of these members matters: the bus lives in the folder, the delegate takes the keys,
  // clock and frontmost, and the scene takes the model and the delegate. The item comes last, so
  // it is destroyed before anything it refers to.
  files::PrivateTempDir folder_{"quillory-tray"};
  testing::PrivateSessionBus bus_{folder_.path() / "bus"};
  QDBusConnection program_{QString()};
  QDBusConnection host_{QString()};
  // Static, because the framework makes a new fixture object for each test and the numbers must
  // not start again.
  static inline int connections_ = 0;

  testing::TrayHost watcher_;
  VirtualScheduler clock_;
  FakeGlobalKeys keys_;
  FakeFrontmost frontmost_;
  FakeModel model_;
  int settingsShown_ = 0;
  int updateChecks_ = 0;
  int notesOpened_ = 0;
  ProgramNotices notices_{[](const QString&, const QString&) {}};
  // Only the settings and update hooks are set, each counting its calls, so that a menu click can
  // be followed through the delegate.
  AppDelegate delegate_{keys_, clock_, frontmost_, [] { return true; },
                        ShellHooks{nullptr, [this](ShellModel&) { ++settingsShown_; }, nullptr, nullptr,
                                   [this](bool) { ++updateChecks_; }, nullptr}};
  MenuBarScene scene_{model_, delegate_, IntentBridge::shared()};
  std::unique_ptr<FakePopover> popover_;
  std::unique_ptr<StatusItem> item_;
};

// Covers an item shown before there is a watcher and a watcher that leaves and returns. The list
// must equal the one unique name, so a second entry present at the check fails too.
TEST_F(StatusItemTest, RegistersWithTheWatcherAndAgainWhenAWatcherComesBack) {
  makeItem();
  item_->show();  // no watcher yet
  serveWatcher();
  ASSERT_TRUE(spinUntil([&] { return !watcher_.registered.isEmpty(); })) << "not registered with a later watcher";
  EXPECT_EQ(watcher_.registered, QStringList{program_.baseService()});

  // The tray host restarts.
  host_.unregisterService("org.kde.StatusNotifierWatcher");
  // Cleared while the name is free, so only a new registration can end the wait below. The watcher
  // object itself stays exported throughout.
  watcher_.registered.clear();
  ASSERT_TRUE(host_.registerService("org.kde.StatusNotifierWatcher"));
  EXPECT_TRUE(spinUntil([&] { return !watcher_.registered.isEmpty(); })) << "not registered again";
  EXPECT_EQ(watcher_.registered, QStringList{program_.baseService()});

  EXPECT_EQ(property("/StatusNotifierItem", kItem, "Category").toString(), "ApplicationStatus");
  EXPECT_EQ(property("/StatusNotifierItem", kItem, "Status").toString(), "Active");
  // False tells the host that a left click is to call Activate rather than open the menu.
  EXPECT_EQ(property("/StatusNotifierItem", kItem, "ItemIsMenu").toBool(), false);
}

TEST_F(StatusItemTest, TheMenuListsItsEntriesAndClicksRunThem) {
  serveWatcher();
  makeItem();
  item_->show();
  ASSERT_TRUE(spinUntil([&] { return !watcher_.registered.isEmpty(); }));
  EXPECT_EQ(menuPath(), "/MenuBar");

  bool quit = false;
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&] { quit = true; });
  struct Entry {
    QString label;
    std::function<bool()> done;
  };
  // In the order of the menu; an empty label stands for the separator, which has no action to wait
  // for.
  const std::vector<Entry> entries{
      {"Open Quillory", [&] { return notesOpened_ == 1; }},
      {"Check for Updates…", [&] { return updateChecks_ == 1; }},
      {"Settings…", [&] { return settingsShown_ == 1; }},
      {"", nullptr},
      {"Quit Quillory", [&] { return quit; }},
  };
  const DBusMenuLayoutItem root = layout({});
  EXPECT_EQ(root.id, 0);
  EXPECT_EQ(root.properties.value("children-display").toString(), "submenu");
  ASSERT_EQ(root.children.size(), qsizetype(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const DBusMenuLayoutItem& item = root.children[qsizetype(i)];
    const Entry& entry = entries[i];
    SCOPED_TRACE(entry.label.toStdString());
    // Ids count from 1 in list order, the separator included, as 0 is the root: "Settings…" is 3,
    // the separator 4, "Quit Quillory" 5. The calls further down rely on these numbers.
    EXPECT_EQ(item.id, int(i) + 1);
    if (entry.label.isEmpty()) {
      // The whole map is compared, so a separator that also carried a label would fail.
      EXPECT_EQ(item.properties, (QVariantMap{{"type", "separator"}}));
      continue;
    }
    EXPECT_EQ(item.properties.value("label").toString(), entry.label);
    // The host's menu has no keys of its own: no entry may show one.
    EXPECT_FALSE(item.properties.contains("shortcut"));
    // The host's answer comes first; the action runs on a later turn, Quit inside the event loop.
    if (entry.label == "Quit Quillory") {
      // quit() takes effect only while exec() runs, so the click is queued here and sent from
      // inside the loop.
      QTimer::singleShot(0, [&] { ask(menuPath(), kMenu, "Event", {item.id, "clicked", QVariant::fromValue(QDBusVariant(0)), 0u}); });
      // If the quit never comes, this ends the loop with 1, so the test fails instead of hanging.
      QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
      EXPECT_EQ(QCoreApplication::exec(), 0);
    } else {
      const QDBusMessage reply = ask(menuPath(), kMenu, "Event", {item.id, "clicked", QVariant::fromValue(QDBusVariant(0)), 0u});
      EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }
    EXPECT_TRUE(spinUntil(entry.done)) << "the click did nothing";
  }

  // Only the properties asked for; a single property; the group forms.
  const DBusMenuLayoutItem labels = layout({"label"});
  // Index 2 is id 3. Comparing the whole map shows that properties not asked for are left out.
  EXPECT_EQ(labels.children[2].properties, (QVariantMap{{"label", "Settings…"}}));
  // The separator has a type but no label, so nothing of it is left under this filter.
  EXPECT_TRUE(labels.children[3].properties.isEmpty());
  const QDBusMessage one = ask(menuPath(), kMenu, "GetProperty", {5, "label"});
  ASSERT_EQ(one.type(), QDBusMessage::ReplyMessage);
  EXPECT_EQ(qvariant_cast<QDBusVariant>(one.arguments().at(0)).variant().toString(), "Quit Quillory");
  // Id 2 exists and 42 does not: the unknown id is dropped without an error, and one item comes
  // back.
  const QDBusMessage group =
      ask(menuPath(), kMenu, "GetGroupProperties", {QVariant::fromValue(QList<int>{2, 42}), QStringList{"label"}});
  ASSERT_EQ(group.type(), QDBusMessage::ReplyMessage);
  const auto groupItems = qdbus_cast<DBusMenuItemPropertiesList>(group.arguments().at(0));
  ASSERT_EQ(groupItems.size(), 1);
  EXPECT_EQ(groupItems[0].id, 2);
  EXPECT_EQ(groupItems[0].properties.value("label").toString(), "Check for Updates…");
  const QDBusMessage about = ask(menuPath(), kMenu, "AboutToShow", {0});
  ASSERT_EQ(about.type(), QDBusMessage::ReplyMessage);
  EXPECT_FALSE(about.arguments().at(0).toBool());  // the layout never changes
  EXPECT_EQ(property(menuPath(), kMenu, "Version").toUInt(), 3u);
  EXPECT_EQ(property(menuPath(), kMenu, "TextDirection").toString(), "ltr");

  // Items that do not exist are errors, or listed as such in the group forms.
  for (const QString& method : {QStringLiteral("GetProperty"), QStringLiteral("Event"), QStringLiteral("GetLayout")}) {
    // The id comes first in all three methods. The rest is filled in to match each signature,
    // because a call that does not match would be refused before the id is looked at, with a
    // different error.
    QVariantList arguments{42};
    if (method == "GetProperty") arguments << "label";
    if (method == "Event") arguments << "clicked" << QVariant::fromValue(QDBusVariant(0)) << 0u;
    if (method == "GetLayout") arguments << -1 << QStringList{};
    const QDBusMessage reply = ask(menuPath(), kMenu, method, arguments);
    EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << method.toStdString();
    EXPECT_EQ(reply.errorName(), "org.freedesktop.DBus.Error.InvalidArgs") << method.toStdString();
  }
  // The unknown id stands first on purpose: it is reported back, and the click on id 2 must still
  // run. That takes the update checks from 1, left by the loop above, to 2.
  DBusMenuEventList events{{42, "clicked", QDBusVariant(0), 0}, {2, "clicked", QDBusVariant(0), 0}};
  const QDBusMessage eventGroup = ask(menuPath(), kMenu, "EventGroup", {QVariant::fromValue(events)});
  ASSERT_EQ(eventGroup.type(), QDBusMessage::ReplyMessage) << eventGroup.errorMessage().toStdString();
  EXPECT_EQ(qdbus_cast<QList<int>>(eventGroup.arguments().at(0)), QList<int>{42});
  EXPECT_TRUE(spinUntil([&] { return updateChecks_ == 2; }));
  const QDBusMessage aboutGroup = ask(menuPath(), kMenu, "AboutToShowGroup", {QVariant::fromValue(QList<int>{0, 42})});
  ASSERT_EQ(aboutGroup.type(), QDBusMessage::ReplyMessage);
  // The reply holds two lists: the ids whose layout needs fetching again, then the ids not found.
  // The second is checked here.
  EXPECT_EQ(qdbus_cast<QList<int>>(aboutGroup.arguments().at(1)), QList<int>{42});
}

TEST_F(StatusItemTest, ALeftClickTogglesThePopoverAtThePointGiven) {
  serveWatcher();
  makeItem(true);
  item_->show();
  const auto click = [&](int x, int y) {
    const QDBusMessage reply = ask("/StatusNotifierItem", kItem, "Activate", {x, y});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  };
  // The point has to lie on a screen, or togglePopover would use the pointer's position instead.
  // This first click also makes the popover.
  click(300, 0);
  ASSERT_NE(popover_, nullptr);
  EXPECT_TRUE(popover_->isVisible());
  EXPECT_EQ(popover_->near, QPoint(300, 0));
  click(300, 0);
  EXPECT_FALSE(popover_->isVisible());
  // The other clicks leave it alone: the host shows the menu itself.
  for (const char* method : {"SecondaryActivate", "ContextMenu"}) {
    // Both methods still have to give a normal reply, not an error, though they do nothing to the
    // popover.
    const QDBusMessage reply = ask("/StatusNotifierItem", kItem, method, {300, 0});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << method;
  }
  EXPECT_FALSE(popover_->isVisible());
}

TEST_F(StatusItemTest, TheIconAndTooltipFollowTheStateInTheProtocolsByteOrder) {
  serveWatcher();
  makeItem();
  item_->show();
  SignalCount newIcon;
  SignalCount newToolTip;
  // Connected before the state changes below, so the counts can be compared with exact numbers of
  // changes.
  ASSERT_TRUE(host_.connect(program_.baseService(), "/StatusNotifierItem", kItem, "NewIcon", &newIcon, SLOT(hit())));
  ASSERT_TRUE(host_.connect(program_.baseService(), "/StatusNotifierItem", kItem, "NewToolTip", &newToolTip, SLOT(hit())));

  const QString out = QDir::currentPath() + "/test-output/tray";
  QDir().mkpath(out);
  // Compares every pixmap the host receives for a state with the same glyph drawn here from its
  // SVG at the same size.
  const auto check = [&](const QString& state) {
    SCOPED_TRACE(state.toStdString());
    const IconPixmaps pixmaps = icon();
    QList<int> sizes;
    for (const IconPixmap& pixmap : pixmaps) {
      sizes << pixmap.width;
      EXPECT_EQ(pixmap.height, pixmap.width);
      // Fatal, because the loop below reads four bytes for each pixel and would run past the end
      // of a shorter array.
      ASSERT_EQ(pixmap.argb.size(), pixmap.width * pixmap.height * 4);
      // Each pixel as A, R, G, B bytes, whatever the machine's byte order: the glyph as drawn here.
      QImage drawn(pixmap.width, pixmap.height, QImage::Format_ARGB32_Premultiplied);
      // A new QImage holds uninitialised pixels; the parts the glyph leaves bare must be
      // transparent to match.
      drawn.fill(Qt::transparent);
      QPainter painter(&drawn);
      painter.setRenderHint(QPainter::Antialiasing);
      QSvgRenderer(QStringLiteral(QUILLORY_ICONS "/%1.svg").arg(state)).render(&painter, QRectF(drawn.rect()));
      painter.end();
      // The glyph is painted premultiplied, while the bytes sent are plain ARGB. Images of
      // different formats also never compare equal, so the drawing is brought to the received
      // image's format.
      drawn = drawn.convertToFormat(QImage::Format_ARGB32);
      QImage received(pixmap.width, pixmap.height, QImage::Format_ARGB32);
      int opaque = 0;
      for (int y = 0; y < pixmap.height; ++y) {
        for (int x = 0; x < pixmap.width; ++x) {
          // Rows follow each other without padding: in the 22-pixel icon, x = 3, y = 2 starts at
          // byte (2 * 22 + 3) * 4 = 188. Reading single bytes keeps the check independent of the
          // machine's byte order.
          const auto* p = reinterpret_cast<const uchar*>(pixmap.argb.constData()) + (y * pixmap.width + x) * 4;
          received.setPixel(x, y, qRgba(p[1], p[2], p[3], p[0]));
          if (p[0] == 255) ++opaque;
        }
      }
      EXPECT_EQ(received, drawn);
      // Two blank images would pass the comparison above, for instance if the SVG did not load. At
      // 16 pixels, 256 / 10 = 25, so at least 26 fully opaque pixels are needed.
      EXPECT_GT(opaque, pixmap.width * pixmap.height / 10) << "hardly anything is drawn";
      received.save(QStringLiteral("%1/%2-%3.png").arg(out, state).arg(pixmap.width));
    }
    // iconPixmaps() skips a size whose resource is absent or has the wrong length, so a gap in the
    // packed icons shows up here.
    EXPECT_EQ(sizes, (QList<int>{16, 22, 24, 32, 48, 64}));
  };
  check("MenuBarIcon");

  // Icon and status are both set before the single signal, so one update carries both and each
  // change is announced once.
  model_.icon = "MenuBarIconRecording";
  model_.status = "Recording";
  emit model_.statusChanged();
  EXPECT_TRUE(spinUntil([&] { return newIcon.count == 1 && newToolTip.count == 1; }));
  check("MenuBarIconRecording");
  auto tip = qdbus_cast<TrayToolTip>(property("/StatusNotifierItem", kItem, "ToolTip"));
  EXPECT_EQ(tip.title, "Quillory: Recording");
  // The description holds the notices' text, empty until one is posted below.
  EXPECT_EQ(tip.description, "");

  // A notice goes under the status; the icon stays.
  notices_.post("shortcut", "The record shortcut is taken by another program.");
  EXPECT_TRUE(spinUntil([&] { return newToolTip.count == 2; }));
  tip = qdbus_cast<TrayToolTip>(property("/StatusNotifierItem", kItem, "ToolTip"));
  EXPECT_EQ(tip.title, "Quillory: Recording");
  EXPECT_EQ(tip.description, "The record shortcut is taken by another program.");
  // A notice runs the same update as a state change, but the icon is sent again only when its
  // state name differs, so its count stays at 1.
  EXPECT_EQ(newIcon.count, 1);
}

}  // namespace
}  // namespace quillory

#include "StatusItemTest.moc"
