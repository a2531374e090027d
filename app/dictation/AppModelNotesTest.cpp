// Corrections with the vocabulary they teach, titles, rewrites of a note and the way back.
#include "app/dictation/AppModelTestSupport.h"

namespace quillory::testing {
namespace {

// Each test stores a note, drives the controller and reads the result back from the history.
// Replies come from a scripted service and time from a hand-driven scheduler, so a rewrite ends
// only when the test advances the clock. The copies the tests hold go stale after each change, so
// later steps look the note up by its id. A rewrite replaces the text and keeps the earlier one as
// a version, which the way back relies on.
class NoteEdits : public ControllerTest {
 protected:
  TextAction shorter() { return *TextAction::lookup("shorter", {}); }
};

TEST_F(NoteEdits, ACorrectionTeachesTheWordsItIntroduced) {
  // Commas and line breaks both separate words here. Learning writes the list back with one word
  // per line, and that form stays after the learned word is forgotten.
  defaults.set("vocabulary", std::string("Alpha, Beta\nGamma"));
  const auto note = storedNote("teh cat sat");
  // Only "the" is new: "cat" and "sat" were already in the old text. The outer whitespace is
  // dropped before the text is stored.
  model().applyCorrection(note, "  the cat sat \n");
  EXPECT_EQ(history->find(note.id)->text, "the cat sat");
  EXPECT_EQ(model().settings().vocabulary, "Alpha\nBeta\nGamma\nthe");
  EXPECT_EQ(model().recentlyLearned(), std::vector<std::string>{"the"});

  // "The" against "the" is no new word, and a correction that teaches nothing leaves the earlier
  // learned list standing.
  model().applyCorrection(*history->find(note.id), "The cat sat");  // letter case only
  EXPECT_EQ(model().recentlyLearned(), std::vector<std::string>{"the"});
  model().forgetRecentlyLearned();
  EXPECT_EQ(model().settings().vocabulary, "Alpha\nBeta\nGamma");
  EXPECT_TRUE(model().recentlyLearned().empty());
}

TEST_F(NoteEdits, TitlesAreTrimmedAndABlankTitleClearsIt) {
  auto note = storedNote("text");
  model().setNoteTitle(note, "  Groceries ");
  EXPECT_EQ(history->find(note.id)->customTitle, "Groceries");
  const auto updated = history->find(note.id)->updatedAt;
  // Moves the clock so that a needless write would show as a later updatedAt; setting the title it
  // already has must change nothing.
  scheduler.advance(Seconds(5));
  model().setNoteTitle(*history->find(note.id), "Groceries");
  EXPECT_EQ(history->find(note.id)->updatedAt, updated);
  model().setNoteTitle(*history->find(note.id), "   ");
  EXPECT_FALSE(history->find(note.id)->customTitle);
}

TEST_F(NoteEdits, ARewriteStartsFromTheDictatedTextAndCanBeReverted) {
  auto note = storedNote("the first words");
  cloud.answers["chat"] = {std::string("Short.")};
  model().applyAction(shorter(), note);
  model().applyAction(shorter(), note);  // one request per note at a time
  EXPECT_EQ(model().cleaning().count(note.id), 1u);
  // The note leaves `cleaning` only once the rewritten text is stored.
  std::string storedWhenDone;
  // Reads the history at the moment of the signal. If the note left the set before its text was
  // stored, this would catch "the first words" instead of "Short.".
  QObject::connect(&model().notesModel(), &NotesModel::cleaningChanged, [&] {
    if (!model().cleaning().count(note.id)) storedWhenDone = history->find(note.id)->text;
  });
  scheduler.runAll();
  EXPECT_EQ(storedWhenDone, "Short.");
  EXPECT_EQ(cloud.count("chat"), 1u);
  EXPECT_TRUE(model().cleaning().empty());
  auto rewritten = *history->find(note.id);
  EXPECT_EQ(rewritten.text, "Short.");
  ASSERT_EQ(rewritten.versions.size(), 1u);
  EXPECT_EQ(rewritten.versions[0].text, "the first words");
  EXPECT_EQ(rewritten.versions[0].label, "Make it shorter");

  // The note now reads "Short.", yet the request must carry the dictated words, which survive only
  // in its versions.
  model().applyAction(shorter(), rewritten);
  scheduler.runAll();
  ASSERT_FALSE(cloud.calls.empty());
  EXPECT_EQ(cloud.calls.back().user, "the first words");
  model().revertToDictation(rewritten);
  EXPECT_EQ(history->find(note.id)->text, "the first words");
  EXPECT_TRUE(history->find(note.id)->versions.empty());
}

// Every rewrite starts from the dictation, and the text it replaces stays in the history under
// the name of what made it.
TEST_F(NoteEdits, EachRewriteKeepsTheTextItReplaced) {
  model();
  const Date made = scheduler.wallNow();
  // The note starts with two texts: the cleaned "The first words." as its text and the raw "the
  // first words" as its dictation.
  history->add(Transcript::make("The first words.", made, 2, "whisper-1", std::nullopt, "the first words"));
  const Uuid id = history->items().front().id;
  cloud.answers["chat"] = {std::string("Short."), std::string("Formal.")};
  model().applyAction(shorter(), *history->find(id));
  scheduler.runAll();
  // Taken before the second rewrite, because a version carries the date of the text it holds, not
  // the date it was replaced.
  const Date shortened = history->find(id)->updatedAt;
  model().applyAction(*TextAction::lookup("formal", {}), *history->find(id));
  scheduler.runAll();

  const Transcript twice = *history->find(id);
  EXPECT_EQ(twice.text, "Formal.");
  // The first rewrite adds two versions, the dictation and the cleaned text, both dated when the
  // note was made. The second adds "Short.". After the dictation, each label names the action that
  // replaced that text, so the last label belongs to the current text.
  EXPECT_EQ(twice.versions, (std::vector<Revision>{{"the first words", "Dictated", made},
                                                    {"The first words.", "Make it shorter", made},
                                                    {"Short.", "More formal", shortened}}));
  ASSERT_EQ(cloud.calls.size(), 2u);
  EXPECT_EQ(cloud.calls[0].user, "the first words");
  EXPECT_EQ(cloud.calls[1].user, "the first words");
  EXPECT_EQ(twice.actionLabel(), "More formal");
  model().revertToDictation(twice);
  EXPECT_EQ(history->find(id)->text, "the first words");
  EXPECT_TRUE(history->find(id)->versions.empty());
}

// A correction made while the rewrite runs is not overwritten by the reply.
TEST_F(NoteEdits, AnEditDuringARewriteIsKept) {
  auto note = storedNote("the first words");
  cloud.answers["chat"] = {std::string("Short.")};
  std::optional<Uuid> failedNote;  // told while the note is still being rewritten
  QObject::connect(&model().notesModel(), &NotesModel::failed, [&](const Uuid& id, const std::string&) {
    if (model().cleaning().count(id)) failedNote = id;
  });
  model().applyAction(shorter(), note);
  // Half a second is short of the reply, so the correction and the title both land while the
  // request is under way.
  scheduler.advance(Seconds(0.5));
  model().applyCorrection(*history->find(note.id), "the first word, corrected");
  model().setNoteTitle(*history->find(note.id), "Kept title");
  scheduler.runAll();
  const auto after = *history->find(note.id);
  EXPECT_EQ(after.text, "the first word, corrected");
  EXPECT_TRUE(after.versions.empty());
  EXPECT_EQ(after.customTitle, "Kept title");
  // The dropped reply is reported as a failure rather than passed over in silence, and the note is
  // released for another rewrite.
  EXPECT_EQ(model().phase().kind, Phase::Kind::failure);
  EXPECT_EQ(failedNote, note.id);
  EXPECT_TRUE(model().cleaning().empty());

  // A title or a star alone is no edit of the text: the rewrite applies and they survive.
  model().applyAction(shorter(), after);
  scheduler.advance(Seconds(0.5));
  // This changes the stored note too, so the check for an edit has to compare the text and not the
  // whole note.
  model().setNoteTitle(*history->find(note.id), "New title");
  scheduler.runAll();
  EXPECT_EQ(history->find(note.id)->text, "Short.");
  EXPECT_EQ(history->find(note.id)->customTitle, "New title");
}

TEST_F(NoteEdits, AFailedRewriteShowsTheErrorAndLeavesTheNote) {
  auto note = storedNote("words");
  cloud.answers["chat"] = {ServiceError::noAPIKey(AIProvider::openAI)};
  model().applyAction(shorter(), note);
  scheduler.runAll();
  EXPECT_EQ(model().phase(), Phase::failure("Add your OpenAI API key in Settings."));
  // Compares the whole note, so a version or a new date left behind by the failed attempt would
  // show as well.
  EXPECT_EQ(*history->find(note.id), note);
  ASSERT_FALSE(cloud.usage.empty());
  EXPECT_EQ(cloud.usage.back().second, false);
}

}  // namespace
}  // namespace quillory::testing
