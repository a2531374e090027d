#include "app/notes-window/AskNotesModel.h"

#include <gtest/gtest.h>

#include "app/notes-window/NoteDetailRig.h"

namespace quillory {
namespace {

// Each refusal of a question alone: while one is answered, with processing on this computer,
// and without notes. A refused question sends nothing and says why; a dropped one leaves the
// question being answered as it was.
TEST(AskNotesModel, EachRefusalAlone) {
  const struct {
    const char* name;
    bool asking, allowed, notes;
    const char* error;  // null: dropped without a word
  } cases[] = {
      {"a question is being answered", true, true, true, nullptr},
      {"processing is set to On device", false, false, true,
       "Asking needs a cloud model, and processing is set to On device."},
      {"no notes", false, true, false, "There are no notes to ask about yet."},
  };
  for (const auto& c : cases) {
    testing::NoteDetailRig rig;
    AskNotesModel ask(rig.workspace, rig.store, &rig.host, rig.clock);
    if (c.notes) rig.show("The launch moves to March.");
    if (c.asking) ask.ask(QStringLiteral("When is the launch?"));
    rig.host.askAllowed = c.allowed;
    const std::size_t sent = rig.host.asked.size();
    ask.ask(QStringLiteral("  And the budget? "));
    EXPECT_EQ(rig.host.asked.size(), sent) << c.name;
    if (c.error == nullptr) {
      EXPECT_EQ(ask.question(), "When is the launch?") << c.name;
      EXPECT_TRUE(ask.isAsking()) << c.name;
      EXPECT_EQ(ask.error(), "") << c.name;
    } else {
      EXPECT_EQ(ask.question(), "And the budget?") << c.name;
      EXPECT_FALSE(ask.isAsking()) << c.name;
      EXPECT_EQ(ask.error(), c.error) << c.name;
    }
  }
}

// The reply is shown trimmed; a reply of white space alone shows no answer and no error; a
// failure keeps what arrived, and asking again clears the old error before the new attempt.
TEST(AskNotesModel, RepliesAndFailures) {
  testing::NoteDetailRig rig;
  AskNotesModel ask(rig.workspace, rig.store, &rig.host, rig.clock);
  rig.show("The launch moves to March.");
  ask.ask(QStringLiteral("When?"));
  EXPECT_EQ(ask.readingText(), "Reading 1 note…");
  rig.host.answering.snapshot(" \n\t ");
  EXPECT_EQ(ask.answer(), "");
  rig.host.answering.snapshot("\n In March [1]. \n");
  EXPECT_EQ(ask.answer(), "In March [1].");
  rig.host.answering.finished(ServiceError::server("The service is busy."));
  EXPECT_FALSE(ask.isAsking());
  EXPECT_EQ(ask.answer(), "In March [1].");
  EXPECT_EQ(ask.error(), "The service is busy.");
  ask.ask(QStringLiteral("Again?"));
  EXPECT_EQ(ask.error(), "");
  EXPECT_EQ(ask.answer(), "");
  EXPECT_TRUE(ask.isAsking());
}

}  // namespace
}  // namespace quillory
