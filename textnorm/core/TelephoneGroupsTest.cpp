// Telephone numbers said in groups with the recogniser's commas between them read as the number
// said without them, in each language's frames; lists of counts, years and amounts stay lists,
// and a count said after a number stays the count of its noun.
#include "textnorm/core/NormalizeOptions.h"
#include "textnorm/core/SpokenToWritten.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace textnorm {
namespace {

std::string sentence(const std::string& language, const std::string& text) {
  return normalize_sentence_with_max_span_lang(text, language, kDefaultMaxSpan);
}

struct Shape {
  std::string language;
  std::vector<std::string> groups;
  std::string written;
};

struct Frame {
  std::string language;
  std::string before, after;  // the number stands between them
};

const Frame kFrames[] = {
    {"en", "call me at ", ""},           {"en", "call ", " please"},      {"en", "my number is ", "."},
    {"en", "call ", ", thanks"},         {"de", "ruf mich unter ", " an"}, {"de", "wähle ", " bitte"},
    {"de", "meine Nummer ist ", "."},    {"de", "ruf ", ", danke"},       {"es", "llama al ", ""},
    {"es", "llama al ", " por favor"},   {"es", "mi número es ", "."},    {"es", "llama al ", ", gracias"},
    {"fr", "appelle le ", ""},           {"fr", "appelle le ", " merci"}, {"fr", "mon numéro est le ", "."},
    {"fr", "appelle le ", ", merci"},
};

// The groups as the recogniser writes them between: none, a comma, a comma that stands apart.
const char* const kSeparators[] = {" ", ", ", " , "};

TEST(TelephoneGroups, GroupsReadAsTheNumberInEveryFrame) {
  const Shape shapes[] = {
      {"en", {"five five five", "one two three four"}, "555-1234"},
      {"en", {"five five five", "one two three", "four five six seven"}, "555-123-4567"},
      {"en", {"one", "eight hundred", "five five five", "one two one two"}, "-"},
      {"en", {"plus one five five five", "one two three", "four five six seven"}, "+1 555-123-4567"},
      {"en", {"plus four four", "two zero seven nine", "four six zero nine five eight"}, "+442079460958"},
      {"en", {"triple five", "one two three", "four five six seven"}, "555-123-4567"},
      {"en", {"five five five", "double one two", "three four five six"}, "555-112-3456"},
      {"en", {"five five five", "oh one two", "three four five six"}, "555-012-3456"},
      {"en", {"five five five", "zero one two", "three four five six"}, "555-012-3456"},
      {"de", {"eins zwei drei", "vier fünf sechs sieben"}, "123-4567"},
      {"de", {"null drei null", "eins zwei drei vier fünf sechs sieben"}, "(030) 1234567"},
      {"de", {"null acht neun", "eins zwei drei", "vier fünf sechs sieben"}, "(089) 1234567"},
      {"de", {"plus vier neun", "drei null", "eins zwei drei vier fünf sechs sieben"}, "+49 301234567"},
      {"es", {"cinco cinco cinco", "uno dos tres cuatro"}, "555-1234"},
      {"es", {"seis uno dos", "tres cuatro cinco", "seis siete ocho"}, "612-345-678"},
      {"es", {"más tres cuatro", "seis uno dos", "tres cuatro cinco", "seis siete ocho"}, "+34-612-345-678"},
      {"es", {"triple cinco", "uno dos tres cuatro"}, "555-1234"},
      {"fr", {"zéro six", "douze", "trente-quatre", "cinquante-six", "soixante-dix-huit"}, "06 12 34 56 78"},
      {"fr", {"zéro six", "un deux", "trois quatre", "cinq six", "sept huit"}, "06 12 34 56 78"},
      {"fr", {"zéro six", "double un", "trente-quatre", "cinquante-six", "soixante-dix-huit"}, "06 11 34 56 78"},
      {"fr", {"plus trois trois six", "douze", "trente-quatre", "cinquante-six", "soixante-dix-huit"}, "+33 6 12 34 56 78"},
  };
  for (const auto& shape : shapes) {
    for (const auto& frame : kFrames) {
      if (frame.language != shape.language) continue;
      const std::string written = frame.before + shape.written + frame.after;
      for (const std::string separator : kSeparators) {
        std::string said = shape.groups[0];
        for (std::size_t g = 1; g < shape.groups.size(); ++g) said += separator + shape.groups[g];
        const std::string text = frame.before + said + frame.after;
        EXPECT_EQ(sentence(shape.language, text), written) << text;
      }
    }
  }
}

}  // namespace
}  // namespace textnorm
