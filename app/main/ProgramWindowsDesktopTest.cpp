// Every window of the program itself, opened the way a user opens it and read through the
// accessibility bus: the first start's welcome window, the tray icon's panel and the notes window
// it opens, the settings window from the panel's gear and each of its sections (the API-key fields
// among them, and a key stored in the keyring meanwhile taken), the welcome tour again from the
// settings, Software Update from the tray menu, the pill from `quillory start-dictation`, the
// settings raised by `quillory` again and the command bar from the palette shortcut and from
// `quillory command-bar`. Each must hold its named controls, and the program must print no QML
// warning or error on the way.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <string>
#include <vector>

#include "app/main/KeyringProgram.h"
#include "app/shell/DesktopDeliveryRig.h"
#include "app/shell/tray/DBusMenuLayout.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/input/KeyCodes.h"
#include "tests/desktop/AccessibleTree.h"
#include "tests/desktop/TrayHost.h"

namespace quillory {
namespace {

using testing::Node;

bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// A control a window must show: its role (any when empty) and the start of its name.
struct Control {
  std::string role;
  std::string name;
};

// The lines of the program's standard error that QML printed: warnings of a view, of a type it
// could not make, of a binding or a script.
std::vector<std::string> qmlMessages(const QByteArray& output) {
  static const QRegularExpression qml(
      QStringLiteral(R"(\.qml(:\d+)?(:\d+)?: |qt\.qml|QQml\w+|Type \w+ unavailable|is not a type)"));
  std::vector<std::string> lines;
  for (const QByteArray& line : output.split('\n')) {
    if (qml.match(QString::fromUtf8(line)).hasMatch()) lines.push_back(line.toStdString());
  }
  return lines;
}

class ProgramWindowsDesktopTest : public ::testing::Test, public testing::DesktopDeliveryRig {
 protected:
  void SetUp() override { ASSERT_EQ(start(), ""); }
  // However far the test came, the program printed no QML warning or error on the way.
  void TearDown() override {
    EXPECT_TRUE(program.stop());
    const std::vector<std::string> printed = qmlMessages(program.errorOutput);
    EXPECT_TRUE(printed.empty()) << "QML printed " << printed.size() << " messages, the first: " << printed.front();
    if (trayServed) {
      program.bus().unregisterService("org.kde.StatusNotifierWatcher");
      program.bus().unregisterObject("/StatusNotifierWatcher");
    }
  }

  // A first start: an empty keyring, a settings file that only turns the palette shortcut on, and
  // a tray host on the program's bus; then the program, with its tray icon registered.
  // `accessibilityOn`: whether the desktop's accessibility is on when the program starts.
  void launchFirstStart(bool accessibilityOn = true) {
    ASSERT_EQ(program.prepareEmpty(dir.path() / "home"), "");
    if (!accessibilityOn) program.setAccessibilityEnabled(false);
    testing::KeyringProgram::writeSettings(R"("paletteShortcutEnabled": true)");
    // Keys and the pointer are driven on this desktop's display, which the keyring took out of the environment.
    qputenv("DISPLAY", program.display().toUtf8());
    QDBusConnection bus = program.bus();
    ASSERT_TRUE(bus.registerObject("/StatusNotifierWatcher", &tray,
                                   QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
    ASSERT_TRUE(bus.registerService("org.kde.StatusNotifierWatcher"));
    trayServed = true;
    ASSERT_EQ(program.launch(), "");
    ASSERT_TRUE(testing::waitUntil([&] { return !tray.registered.isEmpty(); }, 15)) << "no tray icon";
  }

  std::optional<Node> findShown(const std::string& role, const std::string& name) {
    return testing::findInApp(program.process.processId(), [&](const Node& n) {
      return (role.empty() || n.role == role) && startsWith(n.name, name) && testing::hasState(n, ATSPI_STATE_SHOWING);
    });
  }
  std::optional<Node> waitForShown(const std::string& role, const std::string& name, double seconds = 15) {
    std::optional<Node> node;
    testing::waitUntil([&] { return (node = findShown(role, name)).has_value(); }, seconds);
    return node;
  }
  int countShown(const std::string& role) {
    int count = 0;
    testing::findInApp(program.process.processId(), [&](const Node& n) {
      count += n.role == role && testing::hasState(n, ATSPI_STATE_SHOWING) ? 1 : 0;
      return false;
    });
    return count;
  }
  // Fails for each scroll bar shown without a name or listing an action more than once; counts
  // those shown into `scrollBarsSeen`.
  void expectScrollBarsUsable(const std::string& window) {
    testing::findInApp(program.process.processId(), [&](const Node& n) {
      if (n.role != "scroll bar" || !testing::hasState(n, ATSPI_STATE_SHOWING)) return false;
      ++scrollBarsSeen;
      EXPECT_FALSE(n.name.empty()) << window << " shows a scroll bar without a name";
      const std::vector<std::string> actions = testing::actionNames(n);
      for (const std::string& action : actions) {
        EXPECT_EQ(std::count(actions.begin(), actions.end(), action), 1)
            << window << ": the scroll bar \"" << n.name << "\" lists " << action << " more than once";
      }
      return false;
    });
  }
  // Fails for each control the window does not show.
  void expectControls(const std::string& window, const std::vector<Control>& controls) {
    for (const Control& control : controls) {
      EXPECT_TRUE(waitForShown(control.role, control.name, 10))
          << window << " shows no " << (control.role.empty() ? "control" : control.role) << " \"" << control.name
          << "\"";
    }
  }
  // Presses the control until `done`. Under load a press can be carried out after the AT-SPI call
  // has given up waiting, so it is pressed again only once its effect failed to come.
  bool pressUntil(const std::string& role, const std::string& name, const std::function<bool()>& done) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      const auto node = waitForShown(role, name);
      if (!node) return done();
      testing::press(*node);
      if (testing::waitUntil(done, 10)) return true;
    }
    return false;
  }
  bool pressUntilShown(const std::string& role, const std::string& name, const Control& shown) {
    return pressUntil(role, name, [&] { return findShown(shown.role, shown.name).has_value(); });
  }

  // The tray icon's left click.
  void clickTrayIcon() {
    QDBusMessage activate = QDBusMessage::createMethodCall(tray.registered.constFirst(), "/StatusNotifierItem",
                                                           "org.kde.StatusNotifierItem", "Activate");
    activate << 200 << 0;
    program.bus().call(activate, QDBus::NoBlock);
  }
  // Picks the tray menu's entry with this label as the tray host does when it is clicked.
  bool pickFromTrayMenu(const QString& label) {
    registerDBusMenuTypes();
    const QString service = tray.registered.constFirst();
    QDBusMessage layout =
        QDBusMessage::createMethodCall(service, "/MenuBar", "com.canonical.dbusmenu", "GetLayout");
    layout << 0 << -1 << QStringList{QStringLiteral("label")};
    const QDBusMessage reply = program.bus().call(layout, QDBus::Block, 10000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2) return false;
    DBusMenuLayoutItem root;
    reply.arguments().at(1).value<QDBusArgument>() >> root;
    for (const DBusMenuLayoutItem& item : root.children) {
      if (item.properties.value("label").toString().remove('_') != label) continue;
      QDBusMessage event = QDBusMessage::createMethodCall(service, "/MenuBar", "com.canonical.dbusmenu", "Event");
      event << item.id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0)) << 0u;
      program.bus().call(event, QDBus::NoBlock);
      return true;
    }
    return false;
  }
  // Runs the `quillory` command as a key binding or a terminal does, with the program's bus.
  bool runCommand(const QStringList& arguments) {
    QProcess command;
    command.start(QStringLiteral(QUILLORY_PROGRAM), arguments);
    return command.waitForFinished(15000) && command.exitCode() == 0;
  }

  files::PrivateTempDir dir{"quillory-program-windows"};
  testing::KeyringProgram program;
  testing::TrayHost tray;
  bool trayServed = false;
  int scrollBarsSeen = 0;
};

TEST_F(ProgramWindowsDesktopTest, EveryWindowOpensWithItsControlsAndNoQmlWarning) {
  launchFirstStart();
  if (HasFatalFailure()) return;

  // The first start opens the welcome window; skipping ends it.
  ASSERT_TRUE(waitForShown("frame", "Welcome to Quillory")) << "the first start opened no welcome window";
  expectControls("the welcome window", {{"push button", "Skip setup"}, {"push button", "Get started"}});
  expectScrollBarsUsable("the welcome window");
  EXPECT_TRUE(pressUntil("push button", "Skip setup", [&] { return !findShown("frame", "Welcome to Quillory"); }))
      << "skipping left the welcome window open";

  // The tray icon's panel, and the notes window its "Open Quillory" opens.
  clickTrayIcon();
  ASSERT_TRUE(waitForShown("push button", "Open Quillory")) << "the tray icon opened no panel";
  expectControls("the panel", {{"push button", "Settings"}, {"text", "Search"}});
  EXPECT_TRUE(pressUntilShown("push button", "Open Quillory", {"text", "Search notes"}))
      << "the panel's \"Open Quillory\" showed no notes window";
  expectControls("the notes window", {{"frame", "Quillory"}});

  // The settings window from the panel's gear, each section from its sidebar.
  clickTrayIcon();
  ASSERT_TRUE(pressUntilShown("push button", "Settings", {"frame", "Quillory Settings"}))
      << "the panel's gear opened no settings window";
  const std::vector<std::pair<std::string, std::vector<Control>>> sections = {
      {"General", {{"", "Open at login"}, {"push button", "Welcome tour"}}},
      {"Dictation", {{"push button", "Shortcut"}, {"push button", "Microphone"}, {"push button", "Language"}}},
      {"Transcription", {{"push button", "Transcription options"}}},
      {"AI & Styles", {{"push button", "Modes, apps & snippets"}}},
      {"Privacy & Data", {{"push button", "Privacy"}, {"push button", "Stored notes"}}},
      {"Storage", {{"", "Storage"}}},
      {"Advanced", {{"push button", "API keys"}, {"push button", "Delivery by app"}, {"push button", "Usage and pricing"}}},
      {"About", {{"", "Check for updates automatically"}}},
  };
  for (const auto& [section, controls] : sections) {
    ASSERT_TRUE(pressUntilShown("push button", section, controls.front())) << "the section " << section << " is empty";
    expectControls("the section " + section, controls);
    expectScrollBarsUsable("the section " + section);
  }
  EXPECT_GT(scrollBarsSeen, 0) << "no window showed a scroll bar";
  // A key stored with the keyring's own tool while the program runs is taken at once.
  ASSERT_TRUE(pressUntilShown("push button", "Advanced", {"push button", "API keys"}));
  const std::string keyless = findShown("push button", "API keys")->name;
  ASSERT_EQ(testing::KeyringProgram::storeKey("sk-stored-later"), "");
  EXPECT_TRUE(testing::waitUntil(
      [&] {
        const auto row = findShown("push button", "API keys");
        return row && row->name != keyless;
      },
      10))
      << "the key stored in the keyring was not taken: " << keyless;
  // Where a key is entered.
  // The key fields, masked, are password fields, each named for its key (as its eye button is), so
  // that a screen reader says which key it is.
  EXPECT_TRUE(pressUntilShown("push button", "API keys", {"heading", "OpenAI"})) << "no place for the OpenAI key";
  expectControls("the API keys page", {{"heading", "OpenRouter"},
                                       {"push button", "Show OpenAI API key"},
                                       {"push button", "Show OpenRouter API key"},
                                       {"text", "Base URL"}});
  for (const std::string key : {"OpenAI API key", "OpenRouter API key"}) {
    EXPECT_TRUE(waitForShown("password text", key)) << "no key field named " << key;
  }
  EXPECT_TRUE(testing::waitUntil([&] { return countShown("password text") == 2; })) << "the page has no two key fields";
  // A key typed into a masked field is read through the bus as the mask the field shows, never
  // in clear; shown in clear, it reads as shown.
  const std::string typed = "typedsecret";
  const auto keyField = waitForShown("password text", "OpenRouter API key");
  ASSERT_TRUE(keyField && testing::focus(*keyField)) << "the OpenRouter key field took no focus";
  ASSERT_TRUE(testing::waitUntil([&] { return testing::hasState(*keyField, ATSPI_STATE_FOCUSED); }, 5));
  ASSERT_TRUE(type(typed));
  std::string masked;
  EXPECT_TRUE(testing::waitUntil(
      [&] {
        masked = testing::textOf(*keyField);
        return QString::fromStdString(masked).size() == int(typed.size());
      },
      5))
      << "the field reads \"" << masked << "\"";
  EXPECT_EQ(masked.find("secret"), std::string::npos) << "the key reads in clear: " << masked;
  EXPECT_TRUE(pressUntil("push button", "Show OpenRouter API key",
                         [&] { return testing::textOf(*keyField) == typed; }))
      << "the key shown in clear reads \"" << testing::textOf(*keyField) << "\"";

  // The welcome tour again, from the settings.
  ASSERT_TRUE(pressUntilShown("push button", "General", {"push button", "Welcome tour"}));
  EXPECT_TRUE(pressUntilShown("push button", "Welcome tour", {"push button", "Get started"}))
      << "the welcome tour opened an empty window";
  EXPECT_TRUE(pressUntil("push button", "Skip setup", [&] { return !findShown("frame", "Welcome to Quillory"); }));

  // Software Update from the tray menu.
  ASSERT_TRUE(pickFromTrayMenu(QStringLiteral("Check for Updates…"))) << "the tray menu has no update check";
  ASSERT_TRUE(waitForShown("frame", "Software Update")) << "the update check opened no window";
  // Run from the build folder, this copy cannot update itself: it says so and offers no retry.
  expectControls("Software Update", {{"heading", "This copy of Quillory can't update itself"}, {"push button", "OK"}});
  EXPECT_FALSE(findShown("push button", "Try Again")) << "a retry that cannot succeed is offered";
  EXPECT_TRUE(pressUntil("push button", "OK", [&] { return !findShown("frame", "Software Update"); }));

  // The pill of a take started with the command; Escape cancels it, so nothing is sent anywhere.
  ASSERT_TRUE(runCommand({QStringLiteral("start-dictation")}));
  EXPECT_TRUE(waitForShown("status bar", "")) << "the take showed no pill";
  ASSERT_TRUE(keys.postKey(keys::kEscape, 0));
  EXPECT_TRUE(testing::waitUntil([&] { return !findShown("status bar", ""); }, 10)) << "Escape left the take running";

  // `quillory` again brings the settings window up.
  ASSERT_TRUE(runCommand({}));
  expectControls("the settings window", {{"frame", "Quillory Settings"}, {"push button", "General"}});

  // The command bar from the palette shortcut, over the editor.
  ASSERT_TRUE(testing::waitUntil(
      [&] {
        editor.focus();
        return frontmostId() == "quillory-test-editor";
      },
      10))
      << frontmostId().value_or("nothing") << " stays in front";
  const auto s = keys::keyCodeForKeysym('s');
  ASSERT_TRUE(s);
  ASSERT_TRUE(keys.postKey(*s, keys::Option));
  expectControls("the command bar", {{"push button", "Speak the instruction"}, {"text", "Instruction"}});
  ASSERT_TRUE(keys.postKey(keys::kEscape, 0));
  EXPECT_TRUE(testing::waitUntil([&] { return !findShown("push button", "Speak the instruction"); }, 10));

  // The command bar from the command a desktop without global shortcuts binds to a key.
  ASSERT_TRUE(runCommand({QStringLiteral("command-bar")}));
  expectControls("the command bar", {{"push button", "Speak the instruction"}, {"text", "Instruction"}});
  ASSERT_TRUE(keys.postKey(keys::kEscape, 0));
  testing::pumpEvents(1.0);  // what the last window prints arrives
}

// Accessibility turned on while the program runs (from the first-run window's button, or in the
// desktop's settings) reaches the program at once: a screen reader finds the first-run window,
// which was not on the accessibility bus while accessibility was off, without a restart.
TEST_F(ProgramWindowsDesktopTest, AccessibilityTurnedOnLaterReachesTheProgramAtOnce) {
  program.accessibilityAlwaysOn = false;
  launchFirstStart(false);
  if (HasFatalFailure()) return;
  testing::pumpEvents(3.0);  // the first-run window shows meanwhile
  EXPECT_FALSE(findShown("frame", "Welcome to Quillory")) << "on the accessibility bus while accessibility is off";
  program.setAccessibilityEnabled(true);
  EXPECT_TRUE(waitForShown("frame", "Welcome to Quillory", 10)) << "accessibility turned on did not reach the program";
  expectControls("the welcome window", {{"push button", "Get started"}});
}

}  // namespace
}  // namespace quillory
