// The command bar and the action palette of the program itself against the mock chat server: its
// OpenAI key in a keyring of the test's own, the mock's authority given to it through
// SSL_CERT_FILE. Text selected in the test editor, the palette shortcut and an instruction typed
// through XTest, the rewrite streamed from the mock, Return to deliver, and the editor read back
// with the selection replaced; after a dictation, an action pressed in the palette rewrites the
// dictated text in the editor.
#include <gtest/gtest.h>

#include <QProcess>

#include "app/audio/SpeechFixtures.h"
#include "app/main/KeyringProgram.h"
#include "app/main/ProgramDictation.h"
#include "app/notes-model/TextAction.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/input/KeyCodes.h"
#include "tests/desktop/AccessibleTree.h"
#include "tests/support/mock-servers/MockServers.h"

namespace quillory {
namespace {

class CommandBarProgramDesktopTest : public ::testing::Test, public testing::DesktopDeliveryRig {
 protected:
  void SetUp() override { ASSERT_EQ(start(), ""); }

  // Starts the program on a bus of its own with its OpenAI key in the keyring there, talking to
  // the mock servers, with `settings` (JSON members) added to its settings file.
  void startProgram(const std::string& settings) {
    ASSERT_EQ(keyringProgram.prepare(dir.path() / "home", servers.openAIBase(), settings), "");
    ASSERT_EQ(keyringProgram.launch(), "");
    testing::pumpEvents(1.0);  // the key is read from the keyring meanwhile
  }

  QList<testing::MockRequest> chats() { return servers.http.requestsTo("/v1/chat/completions"); }

  files::PrivateTempDir dir{"quillory-command-bar-program"};
  testing::MockServers servers;
  testing::KeyringProgram keyringProgram;
  QProcess& program = keyringProgram.process;
};

TEST_F(CommandBarProgramDesktopTest, TheShortcutAndATypedInstructionRewriteTheSelection) {
  servers.chatReply = QStringLiteral("Hello everyone");
  startProgram(R"("paletteShortcutEnabled": true)");
  if (HasFatalFailure()) return;

  editor.setText("Good morning team, see you soon.");
  editor.select(0, 17);
  editor.focus();
  testing::pumpEvents(0.5);
  const auto s = keys::keyCodeForKeysym('s');
  ASSERT_TRUE(s);
  ASSERT_TRUE(keys.postKey(*s, keys::Option));
  // The bar takes the keyboard: the instruction typed goes into it, not into the editor.
  ASSERT_TRUE(testing::waitUntil([&] { return frontmostId() != "quillory-test-editor"; }, 10)) << "no command bar";
  testing::pumpEvents(0.5);
  ASSERT_TRUE(type("warmer"));
  testing::pumpEvents(0.3);
  ASSERT_TRUE(keys.postKey(keys::kReturn, 0));
  ASSERT_TRUE(testing::waitUntil([&] { return !chats().isEmpty(); }, 15)) << "no request reached the mock";
  testing::pumpEvents(1.5);  // the streamed rewrite is shown
  ASSERT_TRUE(keys.postKey(keys::kReturn, 0));
  EXPECT_TRUE(testing::waitUntil([&] { return editor.text() == "Hello everyone, see you soon."; }, 15)) << editor.text();

  const testing::MockRequest chat = chats().first();
  EXPECT_EQ(chat.header("authorization"), "Bearer sk-test");
  EXPECT_TRUE(chat.body.contains("warmer"));
  EXPECT_TRUE(chat.body.contains("Good morning team"));
}

TEST_F(CommandBarProgramDesktopTest, AnActionPickedInThePaletteRewritesTheDictation) {
  ASSERT_TRUE(testing::speak("hello world", dir.path() / "speech.wav")) << "espeak-ng is needed";
  startProgram(R"("transcriptionRoute": "cloud", "autoCleanup": false, "language": "en")");
  if (HasFatalFailure()) return;

  ASSERT_EQ(testing::dictateThroughTheSoundServer(*this, dir.path() / "speech.wav"), "");
  ASSERT_TRUE(testing::waitUntil([&] { return editor.text() == "Hello from the mock."; }, 30)) << editor.text();
  servers.chatReply = QStringLiteral("Hello from the mock, rewritten.");
  // The palette offers its actions beside the text for a moment: one is pressed at once.
  std::vector<std::string> titles;
  for (const auto& action : TextAction::builtIns()) titles.push_back(action.localizedTitle());
  std::optional<testing::Node> action;
  ASSERT_TRUE(testing::waitUntil(
      [&] {
        action = testing::findInApp(program.processId(), [&](const testing::Node& n) {
          return n.role == "push button" && std::find(titles.begin(), titles.end(), n.name) != titles.end();
        });
        return action.has_value();
      },
      10))
      << "no palette";
  ASSERT_TRUE(testing::press(*action)) << action->name;
  EXPECT_TRUE(testing::waitUntil([&] { return editor.text() == "Hello from the mock, rewritten."; }, 15))
      << action->name << ": " << editor.text();
  EXPECT_FALSE(chats().isEmpty());
}

}  // namespace
}  // namespace quillory
