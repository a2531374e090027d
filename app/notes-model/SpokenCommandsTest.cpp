/*
 * Checks the spoken commands from the outside: a table of transcripts runs through
 * applySpokenCommands, and each whole result is compared with the expected one, so a stray action
 * or selection fails a row just as wrong text does. Three small helpers build the expected
 * results, one for each kind of outcome. A second test calls applyLineBreakCommands directly,
 * because there the white space at both ends of the text is kept, while the full command run trims
 * it.
 */
#include "app/notes-model/SpokenCommands.h"

#include <gtest/gtest.h>

namespace quillory {

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SpokenCommandResult and outside the unnamed one below. An unset member prints as "-".
void PrintTo(const SpokenCommandResult& result, std::ostream* out) {
  *out << "{text: \"" << result.text << "\", action: " << result.actionID.value_or("-")
       << ", selection: " << result.selectionInstruction.value_or("-") << "}";
}

namespace {

struct Case {
  const char* transcript;
  bool hasSelection;
  SpokenCommandResult expected;
};

SpokenCommandResult text(const char* value) { return {value, std::nullopt, std::nullopt}; }
SpokenCommandResult converted(const char* value, const char* action) { return {value, action, std::nullopt}; }
// The text is empty here because a selection command leaves nothing to insert.
SpokenCommandResult selection(const char* instruction) { return {"", std::nullopt, instruction}; }

TEST(SpokenCommands, Transcripts) {
  // Several rows pin the order of the commands. In "Draft it scratch that turn this into an email"
  // the scratch removes "Draft it" first, and the closing phrase is then taken from what is left,
  // giving empty text with "email". A final full stop goes only where a command took effect: "we
  // go tomorrow." loses it, "Just words." keeps it.
  const Case cases[] = {
      // line breaks
      {"Dear Anna, new paragraph, thanks for the notes", false, text("Dear Anna\n\nthanks for the notes")},
      {"First point new line second point", false, text("First point\nsecond point")},
      {"new line at the start and at the end new line", false, text("new line at the start and at the end new line")},
      {"Hallo NEUER ABSATZ Welt und New Paragraph: hier", false, text("Hallo\n\nWelt und\n\nhier")},
      {"one new line new line two", false, text("one\nnew line two")},
      {"eins\u00a0neue zeile\u2003zwei", false, text("eins\nzwei")},  // any white space around the phrase
      {"a renew line b", false, text("a renew line b")},
      // scratch
      {"I think we should go. Let me, scratch that, we go tomorrow.", false, text("I think we should go. we go tomorrow")},
      {"Call Tom scratch that call Anna", false, text("call Anna")},
      {"The first sentence. Scratch that. The second one.", false, text("The first sentence. The second one")},
      {"scratch that", false, text("")},
      {"  Stop? scratch that", false, text("Stop?")},
      {"Eins. Zwei L\u00d6SCH DAS drei", false, text("Eins. drei")},
      {"A streich das B scratch that C", false, text("C")},  // English is searched first, once only
      {"A scratch that B. C scratch that D", false, text("B. C scratch that D")},
      // closing conversions
      {"Buy milk and eggs make this a list", false, converted("Buy milk and eggs", "bullets")},
      {"Termin morgen, mach daraus eine E-Mail.", false, converted("Termin morgen", "email")},
      {"Please remake this a list!", false, converted("Please re", "bullets")},
      {"Milch, Brot als Liste", false, converted("Milch, Brot", "bullets")},
      {"make this a list", false, converted("", "bullets")},
      {"Eggs new line milk, turn this into a list.", false, converted("Eggs\nmilk", "bullets")},
      {"Draft it scratch that turn this into an email", false, converted("", "email")},
      // selection commands
      {"Rewrite selection: make it friendlier", true, selection("make it friendlier")},
      {"  change selection  shorter please!  ", true, selection("shorter please")},
      {"\u00c4ndere die Auswahl, auf Deutsch", true, selection("auf Deutsch")},
      {"A\u0308ndere die Auswahl, zerlegt", true, selection("zerlegt")},  // decomposed \u00c4
      {"rewrite selectionfoo bar", true, text("rewrite selectionfoo bar")},
      {"rewrite selection", true, text("rewrite selection")},
      {"rewrite selection ...", true, text("rewrite selection ...")},
      {"Rewrite selection: make it friendlier", false, text("Rewrite selection: make it friendlier")},
      {"Rewrite selection make this a list", false, converted("Rewrite selection", "bullets")},
      // nothing to do
      {"  \n Just words.\n", false, text("Just words.")},
      {"", true, text("")},
  };
  for (const Case& c : cases) {
    // EXPECT_EQ lets the remaining rows run after a failure, and the streamed transcript tells
    // which row it was.
    EXPECT_EQ(applySpokenCommands(c.transcript, c.hasSelection), c.expected) << c.transcript;
  }
}

TEST(SpokenCommands, LineBreaksKeepTheRestOfTheText) {
  EXPECT_EQ(applyLineBreakCommands("  a, new line; B  "), "  a\nB  ");
  EXPECT_EQ(applyLineBreakCommands("x new.line y"), "x new.line y");  // the phrase is matched literally
}

}  // namespace
}  // namespace quillory
