// The notes window of the program itself, with its OpenAI key in a keyring of the test's own and
// the mock servers behind it, driven as a user does through the tray, XTest and AT-SPI: a note
// dictated into the test editor is found by a search in the window opened from the tray, opened,
// edited, rewritten by a typed instruction and compared with the text before; a question is answered by the mock chat
// endpoint with the note it cites; a to-do is ticked and found ticked in the notes file and in the
// window after a restart; a sound file dropped on the window becomes a note.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <chrono>
#include <cstdio>
#include <fstream>

#include "app/audio/SpeechFixtures.h"
#include "app/main/KeyringProgram.h"
#include "app/notes-model/HistoryStore.h"
#include "app/notes-model/NotesFile.h"
#include "app/notes-model/TextAction.h"
#include "app/shell/DesktopDeliveryRig.h"
#include "app/ui-kit/TestWav.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/input/KeyCodes.h"
#include "tests/desktop/AccessibleTree.h"
#include "tests/desktop/TrayHost.h"
#include "tests/desktop/XdndDrag.h"
#include "tests/support/mock-servers/MockServers.h"

#include <X11/keysym.h>

namespace quillory {
namespace {

using testing::Node;

std::string notesFileText() {
  std::ifstream file(notesfile::defaultPath());
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// How the note of this text was delivered, as the notes file has it; none before it is there.
std::optional<Transcript::Delivery::Result> deliveryOf(const std::string& text) {
  const auto decoded = notesfile::decode(notesFileText());
  if (!decoded) return std::nullopt;
  for (const Transcript& note : decoded->history.items) {
    if (note.text == text && note.delivery) return note.delivery->result;
  }
  return std::nullopt;
}

// Dictated into the Qt editor, which reads the pasted clipboard from the program while it handles
// the paste key and answers no accessibility call meanwhile: the program serves the text before
// it reads the field back.
class NotesWindowProgramDesktopTest : public ::testing::Test, public testing::DesktopDeliveryRig {
 protected:
  void SetUp() override { ASSERT_EQ(start(), ""); }
  void TearDown() override {
    EXPECT_TRUE(program.stop());
    if (trayServed) {
      program.bus().unregisterService("org.kde.StatusNotifierWatcher");
      program.bus().unregisterObject("/StatusNotifierWatcher");
    }
  }

  // The keyring, the settings (dictation through the mock's transcription, as spoken), two older
  // notes in the notes file, and a tray host on the program's bus.
  void prepare() {
    ASSERT_EQ(program.prepare(dir.path() / "home", servers.openAIBase(),
                              R"("transcriptionRoute": "cloud", "autoCleanup": false, "language": "en")"),
              "");
    // The pointer is driven on this desktop's display, which the keyring took out of the environment.
    qputenv("DISPLAY", program.display().toUtf8());
    HistoryStore notes(HistoryStore::Options{notesfile::defaultPath(), nullptr, {}});
    const auto hoursAgo = [](int hours) { return std::chrono::system_clock::now() - std::chrono::hours(hours); };
    notes.add(Transcript::make("Groceries: lemons, oat milk and bread", hoursAgo(30), 2, "m"));
    notes.add(Transcript::make("The launch moves to March; Priya owns the checklist", hoursAgo(5), 3, "m"));
    notes.flush();
    QDBusConnection bus = program.bus();
    ASSERT_TRUE(bus.registerObject("/StatusNotifierWatcher", &tray,
                                   QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
    ASSERT_TRUE(bus.registerService("org.kde.StatusNotifierWatcher"));
    trayServed = true;
  }

  void launch() {
    tray.registered.clear();
    ASSERT_EQ(program.launch(), "");
    ASSERT_TRUE(testing::waitUntil([&] { return !tray.registered.isEmpty(); }, 15)) << "no tray icon";
  }

  // A left click on the tray icon opens the panel; its "Open Quillory" shows the notes window and
  // closes the panel.
  void openNotesWindowFromTheTray() {
    QDBusMessage activate = QDBusMessage::createMethodCall(tray.registered.constFirst(), "/StatusNotifierItem",
                                                           "org.kde.StatusNotifierItem", "Activate");
    activate << 200 << 0;
    program.bus().call(activate, QDBus::NoBlock);
    const auto open = waitFor("push button", "Open Quillory");
    ASSERT_TRUE(open) << "the tray icon opened no panel";
    testing::press(*open);  // its answer may not come: the panel closes as the window opens
    ASSERT_TRUE(waitFor("frame", "Quillory")) << "the panel did not open the notes window";
    EXPECT_TRUE(testing::waitUntil([&] { return !find("push button", "Open Quillory"); }, 10)) << "the panel stayed open";
  }

  std::optional<Node> find(const std::string& role, const std::string& name) {
    return testing::find(program.process.processId(), role, name);
  }
  std::optional<Node> findWhere(const std::function<bool(const Node&)>& match) {
    return testing::findInApp(program.process.processId(), match);
  }
  std::optional<Node> waitFor(const std::string& role, const std::string& name, double seconds = 15) {
    std::optional<Node> node;
    testing::waitUntil([&] { return (node = find(role, name)).has_value(); }, seconds);
    return node;
  }
  std::optional<Node> waitForWhere(const std::function<bool(const Node&)>& match, double seconds = 15) {
    std::optional<Node> node;
    testing::waitUntil([&] { return (node = findWhere(match)).has_value(); }, seconds);
    return node;
  }
  // Presses the element until its effect is seen. Under load a press can be carried out after the
  // AT-SPI call has given up waiting, so it is pressed again only once its effect failed to come.
  bool pressUntil(const std::function<bool(const Node&)>& match, const std::function<bool()>& done, double seconds = 10) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      const auto node = waitForWhere(match);
      if (!node) return done();
      testing::press(*node);
      if (testing::waitUntil(done, seconds)) return true;
    }
    return false;
  }
  bool pressUntil(const std::string& role, const std::string& name, const std::function<bool()>& done,
                  double seconds = 10) {
    return pressUntil([&](const Node& n) { return n.role == role && n.name == name; }, done, seconds);
  }
  std::optional<Node> listRow(const std::string& start) {
    return findWhere([&](const Node& n) { return n.role == "list item" && startsWith(n.name, start); });
  }

  // A key with modifiers through XTest into whatever has the keyboard.
  void pressKey(unsigned long keysym, std::int64_t modifiers = 0) {
    const auto code = keys::keyCodeForKeysym(keysym);
    ASSERT_TRUE(code) << keysym;
    ASSERT_TRUE(keys.postKey(*code, modifiers));
    testing::pumpEvents(0.03);
  }

  // The record shortcut with the editor in front, `take` played into the sound server once the
  // program records, the shortcut again; the text must then arrive in the editor.
  void dictate(const std::filesystem::path& take, const std::string& expected) {
    editor.focus();
    ASSERT_TRUE(testing::waitUntil([&] { return frontmostId() == "quillory-test-editor"; }, 10));
    ASSERT_TRUE(keys.postKey(keys::kSpace, keys::Control | keys::Option));
    ASSERT_TRUE(waitForWhere([](const Node& n) { return n.role == "status bar"; })) << "the take did not start";
    QProcess play;
    play.start("paplay", {QString::fromStdString(take.string())});
    ASSERT_TRUE(play.waitForFinished(20000));
    ASSERT_TRUE(keys.postKey(keys::kSpace, keys::Control | keys::Option));
    ASSERT_TRUE(testing::waitUntil([&] { return editor.text() == expected; }, 60)) << editor.text();
  }

  QList<testing::MockRequest> chats() { return servers.http.requestsTo("/v1/chat/completions"); }

  files::PrivateTempDir dir{"quillory-notes-window-program"};
  testing::MockServers servers;
  testing::KeyringProgram program;
  testing::TrayHost tray;
  bool trayServed = false;
};

TEST_F(NotesWindowProgramDesktopTest, ADictatedNoteIsFoundEditedComparedAskedTickedAndAFileDroppedBecomesANote) {
  ASSERT_TRUE(testing::speak("book the train to lyon and renew the passport", dir.path() / "speech.wav"))
      << "espeak-ng is needed";
  prepare();
  if (HasFatalFailure()) return;
  launch();
  if (HasFatalFailure()) return;

  // A dictation makes the note. The action palette offered after it has buttons named like the
  // notes window's ("Rewrite" and the actions): it closes by itself before the window is used.
  const std::string dictated = "Book the train to Lyon and renew the passport.";
  servers.transcript = QString::fromStdString(dictated);
  // The pointer rests in a corner, as a user's does while dictating: a palette shown under the
  // pointer counts as hovered and stays open until the pointer leaves it.
  ASSERT_TRUE(testing::movePointerTo(0, 0));
  dictate(dir.path() / "speech.wav", dictated);
  if (HasFatalFailure()) return;
  // Read back and found there, well before the editor would give up waiting for the clipboard.
  const auto arrived = std::chrono::steady_clock::now();
  EXPECT_TRUE(testing::waitUntil([&] { return deliveryOf(dictated) == Transcript::Delivery::Result::checked; }, 15))
      << "the note's delivery is not \"checked\"";
  std::printf("the delivery's verdict reached the notes file %.0f ms after the text arrived\n",
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - arrived).count());
  std::vector<std::string> titles;
  for (const auto& action : TextAction::builtIns()) titles.push_back(action.localizedTitle());
  const auto isAction = [&](const Node& n) {
    return n.role == "push button" && std::find(titles.begin(), titles.end(), n.name) != titles.end();
  };
  ASSERT_TRUE(testing::waitUntil([&] { return !findWhere(isAction); }, 15)) << "the action palette stayed open";

  // Found by a search in the window opened from the tray.
  openNotesWindowFromTheTray();
  if (HasFatalFailure()) return;
  const std::string dictatedTitle = "Book the train to Lyon";
  ASSERT_TRUE(testing::waitUntil([&] { return listRow(dictatedTitle) && listRow("Groceries") && listRow("The launch"); }))
      << "the list does not show the notes";
  const auto search = waitFor("text", "Search notes");
  ASSERT_TRUE(search);
  ASSERT_TRUE(testing::focus(*search));
  ASSERT_TRUE(testing::waitUntil([&] { return testing::hasState(*search, ATSPI_STATE_FOCUSED); }, 5));
  ASSERT_TRUE(type("lyon"));
  ASSERT_TRUE(testing::waitUntil([&] { return !listRow("Groceries") && !listRow("The launch"); }, 10))
      << "the search did not narrow the list";

  // Opened with a click on its row.
  const auto row = listRow(dictatedTitle);
  ASSERT_TRUE(row) << "the dictated note was not found";
  const auto middle = testing::centre(*row);
  ASSERT_TRUE(middle);
  ASSERT_TRUE(testing::clickAt(middle->first, middle->second));
  ASSERT_TRUE(testing::waitUntil([&] {
    const auto shown = listRow(dictatedTitle);
    return shown && testing::hasState(*shown, ATSPI_STATE_SELECTED);
  }, 10)) << "the click did not open the note";

  // Edited: " tomorrow" typed at the end and saved into the notes file.
  ASSERT_TRUE(pressUntil("push button", "Edit", [&] { return find("text", "Note text").has_value(); }))
      << "editing opened no editor";
  const auto field = find("text", "Note text");
  ASSERT_TRUE(field);
  ASSERT_TRUE(testing::focus(*field));
  ASSERT_TRUE(testing::waitUntil([&] { return testing::hasState(*field, ATSPI_STATE_FOCUSED); }, 5));
  pressKey(XK_End, keys::Control);
  ASSERT_TRUE(type(" tomorrow"));
  const std::string edited = dictated + " tomorrow";
  ASSERT_TRUE(pressUntil("push button", "Save", [&] { return notesFileText().find(edited) != std::string::npos; }))
      << "the edit did not reach the notes file";

  // Rewritten through the mock chat endpoint; the review compares the rewrite with the text
  // before it word by word, and keeping it stores it with the earlier version in the history.
  const std::string rewritten = "Book the train to Lyon tomorrow and renew the passport.";
  servers.chatReply = QString::fromStdString(rewritten);
  ASSERT_TRUE(pressUntil("push button", "Rewrite", [&] { return find("text", "Describe a change…").has_value(); }))
      << "the rewrite picker did not open";
  // The picker's field takes the keyboard as it opens; the instruction is typed and sent with Return.
  const auto instruction = find("text", "Describe a change…");
  ASSERT_TRUE(instruction);
  ASSERT_TRUE(testing::waitUntil([&] { return testing::hasState(*instruction, ATSPI_STATE_FOCUSED); }, 10))
      << "the picker's field did not take the keyboard";
  ASSERT_TRUE(type("put tomorrow after the city"));
  pressKey(XK_Return);
  ASSERT_TRUE(waitFor("push button", "Compare", 30)) << "no review of the rewrite; chat requests: " << chats().size();
  EXPECT_TRUE(pressUntil("push button", "Compare", [&] {
    return findWhere([](const Node& n) { return n.name == "added tomorrow"; }).has_value();
  })) << "no added word shown";
  EXPECT_TRUE(findWhere([](const Node& n) { return n.name == "removed tomorrow"; })) << "no removed word shown";
  EXPECT_TRUE(pressUntil("push button", "Keep", [&] { return notesFileText().find(rewritten) != std::string::npos; }))
      << "the kept rewrite is not in the notes file";
  EXPECT_TRUE(pressUntil(
      [](const Node& n) { return n.name == "History" && (n.role == "page tab" || n.role == "push button"); },
      [&] { return find("push button", "Restore").has_value(); }))
      << "the history lists no earlier version";
  ASSERT_FALSE(chats().isEmpty());
  EXPECT_TRUE(chats().last().body.contains("Lyon and renew the passport. tomorrow"));
  EXPECT_TRUE(chats().last().body.contains("put tomorrow after the city"));

  // A question asked in the command menu: the answer streams in from the mock with the note it cites.
  servers.chatReply = QStringLiteral("The launch moves to March [1].");
  pressKey(XK_k, keys::Control);
  const auto question = waitFor("text", "Search notes, run a command, or ask…");
  ASSERT_TRUE(question) << "Ctrl+K opened no command menu";
  ASSERT_TRUE(testing::waitUntil([&] { return testing::hasState(*question, ATSPI_STATE_FOCUSED); }, 5));
  ASSERT_TRUE(type("when is the launch"));
  pressKey(XK_Return, keys::Control);
  EXPECT_TRUE(waitForWhere([](const Node& n) { return n.name == "The launch moves to March [1]."; }, 30))
      << "no answer shown";
  EXPECT_TRUE(findWhere([](const Node& n) {
    return n.role == "push button" && startsWith(n.name, "The launch moves to March; Priya");
  })) << "the answer's citation is not listed";
  const QJsonObject asked = QJsonDocument::fromJson(chats().last().body).object();
  EXPECT_TRUE(asked.value("stream").toBool()) << "the answer was not asked for as a stream";
  EXPECT_TRUE(chats().last().body.contains("when is the launch"));
  pressKey(XK_Escape);
  ASSERT_TRUE(testing::waitUntil([&] { return !testing::hasState(*question, ATSPI_STATE_SHOWING); }, 10))
      << "Escape left the command menu open";

  // To-dos made of the note by the mock; one ticked is in the notes file, and still ticked after a restart.
  servers.chatReply = QStringLiteral(R"({"groups":[{"title":"Travel","items":[{"title":"Book the train"},)"
                                     R"({"title":"Renew the passport"}]}]})");
  ASSERT_TRUE(pressUntil("push button", "Organize into to-dos", [&] { return find("push button", "Organize").has_value(); }))
      << "the note offers no to-dos";
  ASSERT_TRUE(pressUntil("push button", "Organize", [&] { return find("check box", "Book the train").has_value(); }, 30))
      << "no to-do came of the note";
  auto todo = find("check box", "Book the train");
  ASSERT_TRUE(todo);
  EXPECT_FALSE(testing::hasState(*todo, ATSPI_STATE_CHECKED));
  const auto ticked = [] {
    const std::string text = notesFileText();
    return text.find("\"done\": true") != std::string::npos || text.find("\"done\":true") != std::string::npos ||
           text.find("\"done\" : true") != std::string::npos;
  };
  ASSERT_TRUE(pressUntil("check box", "Book the train", ticked)) << "the tick did not reach the notes file";
  ASSERT_TRUE(program.stop());
  EXPECT_TRUE(ticked()) << "the tick was lost when the program ended";
  launch();
  if (HasFatalFailure()) return;
  openNotesWindowFromTheTray();
  if (HasFatalFailure()) return;
  todo = waitFor("check box", "Book the train");  // the newest note is selected
  ASSERT_TRUE(todo) << "the to-do is not shown after the restart";
  EXPECT_TRUE(testing::waitUntil([&] { return testing::hasState(*todo, ATSPI_STATE_CHECKED); }, 5))
      << "the tick was lost";

  // A sound file dropped on the window becomes a note, transcribed by the mock.
  const std::string transcribed = "Interview with the bakery about opening hours.";
  servers.transcript = QString::fromStdString(transcribed);
  const std::filesystem::path file = dir.path() / "Interview.wav";
  testing::writeWav(file, 1, 16000 * 2, [](int f, int) { return 0.5 * std::sin(f / 20.0); });
  const auto window = testing::topLevelWindow(program.process.processId(), "Quillory");
  ASSERT_TRUE(window) << "the notes window has no X window";
  testing::XdndDrag drag;
  ASSERT_EQ(drag.drop(*window, QUrl::fromLocalFile(QString::fromStdString(file.string())).toString() + "\r\n", 600, 380),
            "");
  EXPECT_TRUE(testing::waitUntil([&] { return listRow("Interview").has_value(); }, 60)) << "no note appeared";
  EXPECT_TRUE(testing::waitUntil([&] { return notesFileText().find(transcribed) != std::string::npos; }, 10))
      << "the new note is not in the notes file";
}

}  // namespace
}  // namespace quillory
