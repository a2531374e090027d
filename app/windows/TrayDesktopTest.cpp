// The program itself and its tray window on the desktop harness: its tray icon and verbs; a click
// on the icon opens the menu-bar panel (kept out of the taskbar), whose controls read back through AT-SPI with their roles
// and names, typing searches the stored notes, deleting asks first and Escape closes; a dictation
// shows the status pill while the editor keeps the focus and the text still lands.
#include <atspi/atspi.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QPointer>
#include <QProcess>
#include <QQmlComponent>

#include "app/audio/SpeechFixtures.h"
#include "app/notes-model/HistoryStore.h"
#include "app/notes-model/NotesFile.h"
#include "app/shell/tray/MenuBarPopover.h"
#include "app/shell/tray/TrayPanelWindow.h"
#include "platform/desktop/x11/X11Frontmost.h"
#include "platform/files/Paths.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/x11/X11GlobalKeys.h"
#include "platform/text/Unicode.h"
#include "tests/desktop/AccessibleTree.h"
#include "tests/desktop/DesktopSession.h"
#include "tests/desktop/TrayHost.h"
#include "tests/desktop/WindowStates.h"
#include "tests/support/TestEnvironment.h"

namespace quillory {
namespace {

using TrayWatcher = testing::TrayHost;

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
  // It serves the bus as one started without a verb does: the verb asked on a connection of its own.
  EXPECT_EQ(run({"latest-note"}).code, 0);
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
  EXPECT_TRUE(result.err.contains("neither WAYLAND_DISPLAY nor DISPLAY is set")) << result.err.toStdString();
}

TEST(TrayDesktopTest, PopoverBuildsItsPanelAtTheFirstOpeningAndKeepsIt) {
  ASSERT_EQ(testing::desktopProblem(), "");
  int built = 0;
  QPointer<QQuickItem> made;
  // A panel whose startAfresh() counts the times the popover calls it.
  MenuBarPopover popover([&](QQmlEngine& engine, QQuickItem* parent) {
    ++built;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nItem { width: 380; height: 200; property int fresh: 0\n"
                      "Accessible.role: Accessible.Pane\n"
                      "function startAfresh() { fresh += 1 } }",
                      QUrl());
    made = qobject_cast<QQuickItem*>(component.create());
    made->setParentItem(parent);
    return made.data();
  });
  EXPECT_EQ(popover.panel(), nullptr);
  popover.popUp(QPoint(200, 20));
  // The window is mapped at the panel's size, the panel in it from the first frame.
  EXPECT_NE(popover.panel(), nullptr);
  EXPECT_EQ(popover.height(), 200);
  ASSERT_TRUE(testing::waitUntil([&] { return popover.isPresented(); }));
  EXPECT_EQ(popover.width(), 380);
  EXPECT_EQ(popover.height(), 200);  // the window follows the panel
  // A window of the program's own: no taskbar or pager lists it.
  EXPECT_THAT(testing::windowStates(popover.winId()),
              ::testing::IsSupersetOf({"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}));
  ASSERT_NE(popover.panel(), nullptr);
  EXPECT_EQ(built, 1);

  // The desktop's accessibility tree lists the panel's controls only while the popover is open.
  QAccessibleInterface* described = QAccessible::queryAccessibleInterface(&popover);
  ASSERT_NE(described, nullptr);
  EXPECT_EQ(described->role(), QAccessible::Window);
  ASSERT_EQ(described->childCount(), 1);
  EXPECT_EQ(described->child(0)->object(), made.data());
  EXPECT_EQ(described->child(0)->parent(), described);

  popover.hide();
  ASSERT_TRUE(testing::waitUntil([&] { return !popover.isPresented(); }));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(popover.panel(), made.data());
  EXPECT_GE(made->property("fresh").toInt(), 1);  // what the user left in it is cleared as it leaves the screen
  EXPECT_EQ(described->childCount(), 0);
  EXPECT_TRUE(described->state().invisible);

  popover.popUp(QPoint(200, 20));
  ASSERT_TRUE(testing::waitUntil([&] { return popover.isPresented(); }));
  EXPECT_EQ(built, 1);  // the second click only shows it
  EXPECT_EQ(popover.panel(), made.data());
  EXPECT_EQ(described->childCount(), 1);
}

// The program holds its tray window through TrayPanelWindow: each opening makes a window with a
// panel of its own, and the window goes once it has left the screen, however it left it.
TEST(TrayDesktopTest, TheProgramsTrayWindowIsMadeForEachOpeningAndLetGoAfter) {
  ASSERT_EQ(testing::desktopProblem(), "");
  int built = 0;
  TrayPanelWindow tray([&](QQmlEngine& engine, QQuickItem* parent) {
    ++built;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nItem { width: 380; height: 200 }", QUrl());
    auto* panel = qobject_cast<QQuickItem*>(component.create());
    panel->setParentItem(parent);
    return panel;
  });
  EXPECT_EQ(tray.window(), nullptr);
  EXPECT_FALSE(tray.isVisible());
  tray.hide();  // nothing to hide
  for (const bool byClose : {false, true}) {
    tray.popUp(QPoint(200, 20));
    ASSERT_NE(tray.window(), nullptr);
    QPointer<MenuBarPopover> window = tray.window();
    ASSERT_TRUE(testing::waitUntil([&] { return window->isPresented(); }));
    EXPECT_TRUE(tray.isVisible());
    if (byClose) {
      tray.close();
    } else {
      tray.hide();
    }
    EXPECT_FALSE(tray.isVisible());
    EXPECT_EQ(tray.window(), nullptr) << byClose;
    EXPECT_TRUE(testing::waitUntil([&] { return window.isNull(); })) << byClose;
  }
  EXPECT_EQ(built, 2);
}

using testing::find;
using testing::focus;
using testing::findUnder;
using testing::findInApp;
using testing::Node;
using testing::press;

class MenuBarPanelDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(testing::desktopProblem(), "");
    atspi_init();
    std::filesystem::create_directories(paths::appConfigDir());
    std::ofstream(paths::appConfigDir() / "settings.json")
        << R"({"transcriptionRoute": "local", "language": "en", "hasCompletedOnboarding": true})";
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.registerObject("/StatusNotifierWatcher", &watcher,
                                   QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
    ASSERT_TRUE(bus.registerService("org.kde.StatusNotifierWatcher"));
  }
  void TearDown() override {
    if (program.state() != QProcess::NotRunning) {
      program.terminate();
      testing::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 10);
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService("org.kde.StatusNotifierWatcher");
    bus.unregisterObject("/StatusNotifierWatcher");
  }

  void storeNotes() {
    HistoryStore notes(HistoryStore::Options{notesfile::defaultPath(), nullptr, {}});
    notes.add(Transcript::make("Buy lemons and oat milk", std::chrono::system_clock::now(), 2, "m"));
    notes.add(Transcript::make("Standup moves to Friday", std::chrono::system_clock::now(), 2, "m"));
    notes.flush();
  }

  void startProgram() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(QUILLORY_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(5000));
    ASSERT_TRUE(testing::waitUntil([&] { return !watcher.registered.isEmpty(); }, 15)) << "no tray icon";
  }

  // A left click on the tray icon, as the desktop's tray host reports it.
  void clickTrayIcon() {
    QDBusMessage activate = QDBusMessage::createMethodCall(watcher.registered.constFirst(), "/StatusNotifierItem",
                                                           "org.kde.StatusNotifierItem", "Activate");
    activate << 200 << 0;
    QDBusConnection::sessionBus().call(activate, QDBus::NoBlock);
  }

  // Chooses an item of the tray icon's menu as the tray host does: the menu is read over the
  // menu protocol the icon names and the item with the label gets a click event.
  bool chooseTrayMenuItem(const QString& label) {
    const QString service = watcher.registered.constFirst();
    QDBusMessage get = QDBusMessage::createMethodCall(service, "/StatusNotifierItem",
                                                      "org.freedesktop.DBus.Properties", "Get");
    get << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("Menu");
    const QDBusMessage menu = QDBusConnection::sessionBus().call(get);
    if (menu.type() != QDBusMessage::ReplyMessage) return false;
    const QString path = qvariant_cast<QDBusVariant>(menu.arguments().at(0)).variant().value<QDBusObjectPath>().path();
    QDBusMessage layout = QDBusMessage::createMethodCall(service, path, "com.canonical.dbusmenu", "GetLayout");
    layout << 0 << -1 << QStringList{QStringLiteral("label")};
    const QDBusMessage reply = QDBusConnection::sessionBus().call(layout);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2) return false;
    std::optional<int> id;
    std::function<void(const QDBusArgument&)> walk = [&](const QDBusArgument& node) {
      int itemId = 0;
      QVariantMap properties;
      node.beginStructure();
      node >> itemId >> properties;
      if (properties.value("label").toString().remove('_') == label) id = itemId;
      node.beginArray();
      while (!node.atEnd()) {
        QDBusVariant child;
        node >> child;
        walk(child.variant().value<QDBusArgument>());
      }
      node.endArray();
      node.endStructure();
    };
    walk(reply.arguments().at(1).value<QDBusArgument>());
    if (!id) return false;
    QDBusMessage event = QDBusMessage::createMethodCall(service, path, "com.canonical.dbusmenu", "Event");
    event << *id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0)) << 0u;
    return QDBusConnection::sessionBus().call(event).type() == QDBusMessage::ReplyMessage;
  }

  std::optional<Node> waitFor(const std::string& role, const std::string& name, double seconds = 10) {
    std::optional<Node> node;
    testing::waitUntil([&] { return (node = find(program.processId(), role, name)).has_value(); }, seconds);
    return node;
  }
  bool waitGone(const std::string& role, const std::string& name, double seconds = 5) {
    return testing::waitUntil([&] { return !find(program.processId(), role, name); }, seconds);
  }

  testing::ScopedHome home;
  TrayWatcher watcher;
  QProcess program;
  X11GlobalKeys keys;
};

TEST_F(MenuBarPanelDesktopTest, TrayClickOpensThePanelAndEscapeClosesIt) {
  storeNotes();
  startProgram();
  clickTrayIcon();

  // The panel's controls, read back with their roles and names.
  ASSERT_TRUE(waitFor("text", "Search 2 notes")) << "the panel did not open";
  EXPECT_TRUE(find(program.processId(), "push button", "Dictate"));
  EXPECT_TRUE(find(program.processId(), "push button", "Open Quillory"));
  EXPECT_TRUE(find(program.processId(), "push button", "Settings (Ctrl+,)"));
  EXPECT_TRUE(findInApp(program.processId(), [](const Node& n) {
    return n.role == "push button" && n.name.rfind("Standup moves to Friday", 0) == 0;
  }));

  ASSERT_TRUE(keys.postKey(keys::kEscape, 0));
  EXPECT_TRUE(waitGone("text", "Search 2 notes")) << "Escape did not close the panel";
  clickTrayIcon();
  EXPECT_TRUE(waitFor("text", "Search 2 notes")) << "the panel did not open again";
}

TEST_F(MenuBarPanelDesktopTest, TypingFindsAStoredNoteAndDeletingAsksFirst) {
  storeNotes();
  startProgram();
  clickTrayIcon();
  ASSERT_TRUE(waitFor("text", "Search 2 notes")) << "the panel did not open";

  for (std::uint16_t key : {std::uint16_t(37), std::uint16_t(14), std::uint16_t(46)}) {  // "lem"
    ASSERT_TRUE(keys.postKey(key, 0));
  }
  const auto match = [&](const Node& n) { return n.role == "push button" && n.name.rfind("Buy lemons", 0) == 0; };
  const auto other = [&](const Node& n) { return n.name.rfind("Standup", 0) == 0; };
  ASSERT_TRUE(testing::waitUntil([&] { return !findInApp(program.processId(), other); }, 10))
      << "the search did not narrow the list";
  const auto row = findInApp(program.processId(), match);
  ASSERT_TRUE(row) << "the stored note was not found";

  // Deleting asks first; cancelling keeps the note.
  ASSERT_TRUE(keys.postKey(125, 0));  // Down: the row shows its actions
  const auto remove =
      findUnder(row->object, [](const Node& n) { return n.role == "push button" && n.name == "Delete"; });
  ASSERT_TRUE(remove) << "the row has no delete button";
  ASSERT_TRUE(press(*remove));
  const auto question = waitFor("alert", "Delete this note?");
  ASSERT_TRUE(question) << "deleting did not ask first";
  const auto cancel =
      findUnder(question->object, [](const Node& n) { return n.role == "push button" && n.name == "Cancel"; });
  ASSERT_TRUE(cancel) << "the question offers no Cancel";
  ASSERT_TRUE(press(*cancel));
  EXPECT_TRUE(waitGone("alert", "Delete this note?"));
  EXPECT_TRUE(findInApp(program.processId(), match));
}

TEST_F(MenuBarPanelDesktopTest, DictationShowsThePillWhileTheEditorKeepsTheFocus) {
  files::PrivateTempDir dir;
  ASSERT_TRUE(testing::speak("hello world this is a dictation test", dir.path() / "speech.wav"));
  testing::TestEditor editor;
  std::string problem;
  ASSERT_TRUE(editor.start(problem)) << problem;
  startProgram();
  ASSERT_TRUE(testing::waitUntil(
      [&] { return QDBusConnection::sessionBus().interface()->isServiceRegistered("com.brindle.Quillory").value(); },
      15));
  editor.focus();
  testing::pumpEvents(0.5);
  X11Frontmost frontmost;
  auto editorInFront = [&] {
    const auto front = frontmost.frontmost();
    return front && front->pid == editor.pid();
  };
  ASSERT_TRUE(testing::waitUntil(editorInFront));

  ASSERT_TRUE(keys.postKey(keys::kSpace, keys::Control | keys::Option));
  const auto pill = [&](const Node& n) { return n.role == "status bar"; };
  EXPECT_TRUE(testing::waitUntil([&] { return findInApp(program.processId(), pill).has_value(); }, 10))
      << "no status pill while recording";
  EXPECT_TRUE(editorInFront());
  QProcess play;
  play.start("paplay", {QString::fromStdString((dir.path() / "speech.wav").string())});
  ASSERT_TRUE(play.waitForFinished(20000));
  testing::pumpEvents(0.5);
  EXPECT_TRUE(editorInFront());
  ASSERT_TRUE(keys.postKey(keys::kSpace, keys::Control | keys::Option));

  EXPECT_TRUE(testing::waitUntil([&] { return !text::trimmed(editor.text()).empty(); }, 40))
      << "nothing arrived in the editor";
  EXPECT_TRUE(editorInFront());
  // The result is held for a moment, then the pill goes.
  EXPECT_TRUE(testing::waitUntil([&] { return !findInApp(program.processId(), pill).has_value(); }, 12));
}

// The settings window opens in the running program: from a second start (which ends at once),
// and from the panel's gear button, which then closes the panel. Its switches write the
// settings file.
TEST_F(MenuBarPanelDesktopTest, ASecondStartAndTheGearButtonOpenTheSettingsWindow) {
  startProgram();
  ASSERT_TRUE(testing::waitUntil(
      [&] { return QDBusConnection::sessionBus().interface()->isServiceRegistered("com.brindle.Quillory").value(); },
      10));
  EXPECT_FALSE(find(program.processId(), "frame", "Quillory Settings"));
  const Finished again = run({});
  EXPECT_EQ(again.code, 0) << again.err.toStdString();
  ASSERT_TRUE(waitFor("frame", "Quillory Settings")) << "the second start did not open the settings window";
  EXPECT_EQ(program.state(), QProcess::Running);

  // A switch flipped through the accessibility bus is stored in the settings file at once.
  const auto dictation = find(program.processId(), "push button", "Dictation");  // the sidebar
  ASSERT_TRUE(dictation);
  ASSERT_TRUE(press(*dictation));
  const auto statusSwitch = waitFor("check box", "Status by the cursor");
  ASSERT_TRUE(statusSwitch) << "the Dictation page did not open";
  ASSERT_TRUE(press(*statusSwitch));
  const auto stored = [] {
    std::ifstream file(paths::appConfigDir() / "settings.json");
    const std::string json((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return json.find("\"showsStatusPill\": false") != std::string::npos ||
           json.find("\"showsStatusPill\":false") != std::string::npos;
  };
  EXPECT_TRUE(testing::waitUntil(stored, 5)) << "the switch did not reach the settings file";

  // The panel's gear button shows the window again and closes the panel.
  clickTrayIcon();
  const auto gear = waitFor("push button", "Settings (Ctrl+,)");
  ASSERT_TRUE(gear) << "the panel did not open";
  ASSERT_TRUE(press(*gear));
  EXPECT_TRUE(find(program.processId(), "frame", "Quillory Settings"));
  EXPECT_TRUE(waitGone("push button", "Settings (Ctrl+,)")) << "the panel stayed open";
}

TEST_F(MenuBarPanelDesktopTest, TheTrayMenuOpensTheSettingsWindow) {
  startProgram();
  EXPECT_FALSE(find(program.processId(), "frame", "Quillory Settings"));
  ASSERT_TRUE(chooseTrayMenuItem(QStringLiteral("Settings…"))) << "the tray menu has no Settings… item";
  EXPECT_TRUE(waitFor("frame", "Quillory Settings")) << "the tray menu did not open the settings window";
}

// Run from the build folder, the program cannot update itself: "Check for Updates…" opens the
// Software Update window, which says so and offers no retry that cannot succeed.
TEST_F(MenuBarPanelDesktopTest, TheTrayMenusCheckForUpdatesOpensTheSoftwareUpdateWindow) {
  startProgram();
  ASSERT_TRUE(chooseTrayMenuItem(QStringLiteral("Check for Updates…"))) << "the tray menu has no Check for Updates… item";
  EXPECT_TRUE(waitFor("frame", "Software Update")) << "the tray menu did not open the update window";
  EXPECT_TRUE(find(program.processId(), "heading", "This copy of Quillory can't update itself"));
  EXPECT_TRUE(find(program.processId(), "push button", "OK"));
  const auto retry = find(program.processId(), "push button", "Try Again");  // listed, but hidden
  EXPECT_FALSE(retry && testing::hasState(*retry, ATSPI_STATE_SHOWING));
}

std::string notesFileText() {
  std::ifstream file(notesfile::defaultPath());
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The notes window in the running program: opened from the panel's "Open Quillory" (which closes
// the panel) and from the tray menu; a search narrows its list, an edit of the selected note
// reaches the notes file, and the history tab brings the original dictation back.
TEST_F(MenuBarPanelDesktopTest, TheNotesWindowFindsEditsAndRestoresANote) {
  {
    HistoryStore notes(HistoryStore::Options{notesfile::defaultPath(), nullptr, {}});
    notes.add(Transcript::make("Standup moves to Friday", std::chrono::system_clock::now(), 2, "m"));
    notes.add(Transcript::make("Buy lemons and oat milk", std::chrono::system_clock::now(), 2, "m", std::nullopt,
                               "buy lemons and milk"));
    notes.flush();
  }
  startProgram();
  ASSERT_TRUE(chooseTrayMenuItem(QStringLiteral("Open Quillory"))) << "the tray menu has no Open Quillory item";
  ASSERT_TRUE(waitFor("frame", "Quillory")) << "the tray menu did not open the notes window";
  // The panel's button shows the same window and closes the panel.
  clickTrayIcon();
  const auto open = waitFor("push button", "Open Quillory");
  ASSERT_TRUE(open) << "the panel did not open";
  ASSERT_TRUE(press(*open));
  EXPECT_TRUE(waitGone("push button", "Open Quillory")) << "the panel stayed open";
  EXPECT_TRUE(find(program.processId(), "frame", "Quillory"));

  const auto listed = [&](const std::string& title) {
    return find(program.processId(), "list item", title).has_value();
  };
  ASSERT_TRUE(testing::waitUntil([&] { return listed("Buy lemons and oat milk") && listed("Standup moves to Friday"); }))
      << "the list does not show the notes";
  const auto search = waitFor("text", "Search notes");
  ASSERT_TRUE(search);
  ASSERT_TRUE(focus(*search));
  testing::pumpEvents(0.3);
  for (std::uint16_t key : {std::uint16_t(37), std::uint16_t(14), std::uint16_t(46)}) {  // "lem"
    ASSERT_TRUE(keys.postKey(key, 0));
  }
  ASSERT_TRUE(testing::waitUntil([&] { return !listed("Standup moves to Friday"); }, 10)) << "the search did not narrow the list";
  EXPECT_TRUE(listed("Buy lemons and oat milk"));

  // The first result is selected: edit it and save.
  const auto edit = waitFor("push button", "Edit");
  ASSERT_TRUE(edit) << "the note detail shows no Edit button";
  ASSERT_TRUE(press(*edit));
  const auto editor = waitFor("text", "Note text");
  ASSERT_TRUE(editor) << "editing opened no editor";
  ASSERT_TRUE(focus(*editor));
  testing::pumpEvents(0.3);
  // At the end of the text: " limes" (End, space, L I M E S).
  for (std::uint16_t key : {std::uint16_t(119), std::uint16_t(49), std::uint16_t(37), std::uint16_t(34),
                            std::uint16_t(46), std::uint16_t(14), std::uint16_t(1)}) {
    ASSERT_TRUE(keys.postKey(key, 0));
  }
  const auto save = waitFor("push button", "Save");
  ASSERT_TRUE(save);
  ASSERT_TRUE(press(*save));
  EXPECT_TRUE(testing::waitUntil([] { return notesFileText().find("Buy lemons and oat milk limes") != std::string::npos; }, 10))
      << "the edit did not reach the notes file";

  // The dictated version, put back from the history tab.
  std::optional<Node> history;
  testing::waitUntil([&] {
    history = findInApp(program.processId(), [](const Node& n) {
      return n.name == "History" && (n.role == "page tab" || n.role == "push button");
    });
    return history.has_value();
  }, 10);
  ASSERT_TRUE(history) << "the note shows no History tab";
  ASSERT_TRUE(press(*history));
  const auto restore = waitFor("push button", "Restore");
  ASSERT_TRUE(restore) << "the history lists no earlier version";
  ASSERT_TRUE(press(*restore));
  EXPECT_TRUE(testing::waitUntil([] {
    const std::string text = notesFileText();
    return text.find("\"buy lemons and milk\"") != std::string::npos && text.find("limes") == std::string::npos;
  }, 10)) << "the original dictation did not come back";

}

bool isChecked(const Node& node) { return testing::hasState(node, ATSPI_STATE_CHECKED); }

// A to-do ticked in the notes window is in the notes file, and still ticked after a restart.
TEST_F(MenuBarPanelDesktopTest, ATickedToDoStaysTickedAfterARestart) {
  {
    HistoryStore notes(HistoryStore::Options{notesfile::defaultPath(), nullptr, {}});
    Transcript note = Transcript::make("Renew the passport and book the train", std::chrono::system_clock::now(), 2, "m");
    note.plan = TodoPlan{};
    note.plan->groups = {TodoGroup{Uuid::random(), "Errands", {TodoItem{Uuid::random(), "Book the train"}}}};
    notes.add(note);
    notes.flush();
  }
  const auto openWindowAndFindTheToDo = [&]() -> std::optional<Node> {
    startProgram();
    if (!chooseTrayMenuItem(QStringLiteral("Open Quillory")) || !waitFor("frame", "Quillory")) return std::nullopt;
    return waitFor("check box", "Book the train");  // the only note is selected
  };
  auto todo = openWindowAndFindTheToDo();
  ASSERT_TRUE(todo) << "the note's to-do is not shown";
  EXPECT_FALSE(isChecked(*todo));
  ASSERT_TRUE(press(*todo));
  EXPECT_TRUE(testing::waitUntil([] { return notesFileText().find("\"done\" : true") != std::string::npos ||
                                              notesFileText().find("\"done\":true") != std::string::npos ||
                                              notesFileText().find("\"done\": true") != std::string::npos; }, 10))
      << "the tick did not reach the notes file";

  program.terminate();
  ASSERT_TRUE(testing::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 10));
  watcher.registered.clear();
  todo = openWindowAndFindTheToDo();
  ASSERT_TRUE(todo) << "the note's to-do is not shown after the restart";
  EXPECT_TRUE(testing::waitUntil([&] { return isChecked(*todo); }, 5)) << "the tick was lost";
}

}  // namespace
}  // namespace quillory

int main(int argc, char** argv) { return quillory::testing::runDesktopTests<QApplication>(argc, argv); }

