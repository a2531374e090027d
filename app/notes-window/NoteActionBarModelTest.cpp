/*
 * Checks the bar against a rig with a fake host, a manual clock and a real workspace. The tests
 * show a note, set the host's take or press an action, then read the bar's properties or the
 * host's log. Since time moves by hand, the short "Copied" state can be tested on both sides of
 * its limit without waiting.
 */
#include "app/notes-window/NoteActionBarModel.h"

#include <gtest/gtest.h>

#include "app/notes-window/NoteDetailRig.h"

namespace quillory {
namespace {

using Phase = NotesWindowHost::Dictation::Phase;
using Mode = NoteActionBarModel::Mode;

// The row follows the note's state in the program: a review of this note wins over its running
// rewrite; recording, transcribing and a failed take count only while the take continues it.
TEST(NoteActionBarModel, ModeFollowsTheNotesState) {
  testing::NoteDetailRig rig;
  const Transcript note = rig.show("Buy lemons");
  // An id that belongs to no shown note, so a take continuing it must leave this bar idle.
  const Uuid other = Uuid::random();
  struct Case {
    const char* name;
    std::optional<Uuid> continuing;
    Phase phase;
    bool canRetry;
    Mode expected;
  };
  const Case cases[] = {
      {"plain dictation records", std::nullopt, Phase::recording, false, Mode::idle},
      {"another note records", other, Phase::recording, false, Mode::idle},
      {"this note records", note.id, Phase::recording, false, Mode::recording},
      {"this note transcribes", note.id, Phase::transcribing, false, Mode::transcribing},
      {"failed, takes wait", note.id, Phase::failure, true, Mode::failed},
      {"failed, nothing to retry", note.id, Phase::failure, false, Mode::idle},
      {"success", note.id, Phase::success, false, Mode::idle},
  };
  for (const Case& c : cases) {
    // The take is built anew for each case, so a field not named here has its default and nothing
    // carries over from the case before.
    rig.host.setTake({.phase = c.phase, .continuing = c.continuing, .canRetryPending = c.canRetry});
    EXPECT_EQ(rig.bar.modeValue(), c.expected) << c.name;
  }

  // An empty take leaves the rewrite as the one thing that can choose the row.
  rig.host.setTake({});
  rig.host.rewriting.insert(note.id);
  EXPECT_EQ(rig.bar.mode(), "rewriting");
  rig.workspace.rewrite(note, TextAction{.id = "formal", .title = "More formal", .instruction = "Be formal."});
  rig.host.finishRewrite(note.id);  // the text did not change: no review
  EXPECT_EQ(rig.bar.mode(), "idle");
}

TEST(NoteActionBarModel, RecordingAndProgressTexts) {
  // 59.9 tells cutting from rounding, which would give "1:00".
  EXPECT_EQ(NoteActionBarModel::elapsed(59.9), "0:59");
  EXPECT_EQ(NoteActionBarModel::elapsed(61), "1:01");
  EXPECT_EQ(NoteActionBarModel::elapsed(3600), "60:00");

  testing::NoteDetailRig rig;
  const Transcript note = rig.show("Buy lemons");
  rig.host.setTake({.phase = Phase::transcribing, .continuing = note.id});
  EXPECT_EQ(rig.bar.progressText(), "Transcribing…");
  // 100 characters, of which the last 48 (kLiveTail) are all "b": a tail one too long would begin
  // with an "a", one too short would have 47 letters.
  const std::string live = std::string(52, 'a') + std::string(48, 'b');
  rig.host.setTake({.phase = Phase::transcribing, .continuing = note.id, .liveText = live});
  EXPECT_EQ(rig.bar.progressText(), QString(48, 'b'));
  // No message is set in this failed take, so the general sentence is expected.
  rig.host.setTake({.phase = Phase::failure, .continuing = note.id, .canRetryPending = true});
  EXPECT_EQ(rig.bar.failureText(), "That didn't work");

  // Continue waits while any take records or transcribes, and while the note is edited.
  rig.host.setTake({.phase = Phase::recording, .isRecording = true});
  EXPECT_FALSE(rig.bar.canContinue());
  rig.host.setTake({});
  EXPECT_TRUE(rig.bar.canContinue());
  // The take is empty here, so editing alone must block Continue.
  rig.bar.setEditing(true);
  EXPECT_FALSE(rig.bar.canContinue());
}

// Two presses within 1.4 s: "Copied" goes 1.4 s after the first.
TEST(NoteActionBarModel, CopiedLastsFromTheFirstPress) {
  testing::NoteDetailRig rig;
  rig.show("Buy lemons");
  rig.bar.copy();
  rig.clock.advance(Seconds(1.0));
  rig.bar.copy();
  // The clock stands at 1.39 s, then at 1.41 s below. Had the second press at 1.0 s restarted the
  // time, "Copied" would last until 2.4 s.
  rig.clock.advance(Seconds(0.39));
  EXPECT_TRUE(rig.bar.copied());
  rig.clock.advance(Seconds(0.02));
  EXPECT_FALSE(rig.bar.copied());
  EXPECT_EQ(rig.host.log, (std::vector<std::string>{"copy Buy lemons", "copy Buy lemons"}));
}

TEST(NoteActionBarModel, MenuActions) {
  testing::NoteDetailRig rig;
  Transcript note = Transcript::make("call the bank tomorrow morning", rig.clock.wallNow(), 3, "m");
  note.plan = TodoPlan{};
  note.plan->groups = {TodoGroup{Uuid::random(), "Errands", {}}};  // groups without items: no plan
  rig.show(note);
  EXPECT_TRUE(rig.bar.canMakeTodos());
  // The note has no earlier version, so there is no dictation to go back to.
  EXPECT_FALSE(rig.bar.canRevert());
  rig.bar.makeTodos();
  rig.bar.copyAsMarkdown();
  // The note has no custom title, so the heading is the automatic one.
  EXPECT_EQ(rig.host.log, (std::vector<std::string>{"replan", "copy # " + note.autoTitle() + "\n\ncall the bank tomorrow morning"}));
  ASSERT_FALSE(rig.workspace.toasts()->items().empty());
  EXPECT_EQ(rig.workspace.toasts()->items().front().message, "Copied as Markdown");
}

}  // namespace
}  // namespace quillory
