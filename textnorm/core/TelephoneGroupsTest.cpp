// Telephone numbers said in groups with the recogniser's commas between them read as the number
// said without them, in each language's frames; lists of counts, years and amounts stay lists,
// and a count said after a number stays the count of its noun.
#include "textnorm/core/NormalizeOptions.h"
#include "textnorm/core/SpokenToWritten.h"
#include "textnorm/core/TelephoneGroups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace textnorm {
namespace {

std::string telephoneSentence(const std::string& language, const std::string& text) {
  return normalize_sentence_with_max_span_lang(text, language, kDefaultMaxSpan);
}

struct TelephoneShape {
  std::string language;
  std::vector<std::string> groups;
  std::string written;
};

struct TelephoneCase {
  std::string language, said, written;
};

struct TelephoneFrame {
  std::string language;
  std::string before, after;  // the number stands between them
  bool readsWithoutCommas;    // an English number said in one run needs a telephone word before it
};

const TelephoneFrame kTelephoneFrames[] = {
    {"en", "call me at ", "", true},        {"en", "", " please", false},          {"en", "my number is ", ".", true},
    {"en", "", ", thanks", false},          {"de", "ruf mich unter ", " an", true}, {"de", "", " bitte", true},
    {"de", "meine Nummer ist ", ".", true}, {"de", "", ", danke", true},         {"es", "llama al ", "", true},
    {"es", "", " por favor", true},         {"es", "mi número es ", ".", true},    {"es", "", ", gracias", true},
    {"fr", "appelle le ", "", true},        {"fr", "", " s'il vous plaît", true}, {"fr", "mon numéro est le ", ".", true},
    {"fr", "", ", merci", true},
    {"hi", "मेरा नंबर ", " है", true},       {"hi", "नंबर ", "।", true},         {"hi", "", ", धन्यवाद", true},
};

// The groups as the recogniser writes them: with no mark between, a comma, a comma that stands
// apart.
const char* const kGroupSeparators[] = {" ", ", ", " , "};

TEST(TelephoneGroups, GroupsReadAsTheNumberInEveryFrame) {
  const TelephoneShape shapes[] = {
      {"en", {"five five five", "one two three four"}, "555-1234"},
      {"en", {"five five five", "one two three", "four five six seven"}, "555-123-4567"},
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
      {"de", {"null eins sieben eins", "zwo drei vier", "fünf sechs sieben acht"}, "(0171) 2345678"},
      {"de", {"null drei null", "doppel eins zwei", "drei vier fünf"}, "(030) 112345"},
      {"es", {"seis doble uno", "dos tres cuatro", "cinco seis siete"}, "611-234-567"},
      {"es", {"cinco cinco cinco", "uno dos tres cuatro"}, "555-1234"},
      {"es", {"seis uno dos", "tres cuatro cinco", "seis siete ocho"}, "612-345-678"},
      {"es", {"más tres cuatro", "seis uno dos", "tres cuatro cinco", "seis siete ocho"}, "+34-612-345-678"},
      {"es", {"triple cinco", "uno dos tres cuatro"}, "555-1234"},
      // A pair said with its "y" is one group.
      {"es", {"nueve uno", "cuatro cinco seis", "setenta y ocho", "noventa"}, "914-567-890"},
      {"es", {"seis uno dos", "treinta y cuatro", "cincuenta y seis", "setenta y ocho"}, "612-345-678"},
      {"fr", {"zéro six", "douze", "trente-quatre", "cinquante-six", "soixante-dix-huit"}, "06 12 34 56 78"},
      {"fr", {"zéro six", "un deux", "trois quatre", "cinq six", "sept huit"}, "06 12 34 56 78"},
      {"fr", {"zéro six", "double un", "trente-quatre", "cinquante-six", "soixante-dix-huit"}, "06 11 34 56 78"},
      {"fr", {"plus trois trois six", "douze", "trente-quatre", "cinquante-six", "soixante-dix-huit"}, "+33 6 12 34 56 78"},
      {"hi", {"नौ आठ सात", "छह पाँच चार", "तीन दो एक शून्य"}, "९८७६५४३२१०"},
      {"hi", {"प्लस नौ एक", "नौ आठ सात छह", "पाँच चार तीन दो एक शून्य"}, "+९१ ९८७६५४३२१०"},
      {"hi", {"nine eight seven", "six five four", "three two one zero"}, "९८७६५४३२१०"},
      {"hi", {"नौ आठ डबल सात", "छह पाँच चार", "तीन दो एक"}, "९८७७६५४३२१"},
  };
  for (const auto& shape : shapes) {
    for (const auto& frame : kTelephoneFrames) {
      if (frame.language != shape.language) continue;
      const std::string written = frame.before + shape.written + frame.after;
      for (const std::string separator : kGroupSeparators) {
        if (separator == " " && !frame.readsWithoutCommas) continue;
        std::string said = shape.groups[0];
        for (std::size_t g = 1; g < shape.groups.size(); ++g) said += separator + shape.groups[g];
        const std::string text = frame.before + said + frame.after;
        EXPECT_EQ(telephoneSentence(shape.language, text), written) << text;
      }
    }
  }
}

// Where groups begin and end, with a reading that takes any run of groups: the span read (the
// joined tokens without their commas) or none, and the token the match ends at.
TEST(TelephoneGroups, GroupsBeginAtAGroupAndEndAtOne) {
  struct Case {
    const char* text;
    std::size_t start, endLimit;
    const char* read;  // "-" for none
    std::size_t end;
  };
  const Case cases[] = {
      {"call five five, one two", 1, 16, "five five one two", 6},
      {"call five five, one two", 0, 16, "-", 0},   // no group begins at a word of no number
      {"call five five, one two", 2, 16, "-", 0},   // nor inside a group
      {"five five, one two , three four", 0, 16, "five five one two three four", 8},
      {"five five, one two, three four", 3, 16, "one two three four", 8},
      {"five, five six, seven eight", 0, 16, "-", 0},  // a first group of one word
      {"five five, one two", 0, 4, "-", 0},            // a limit inside a group
      {"five five, one two, three", 0, 5, "-", 0},     // groups going on past the limit
      {"five five, one two, three", 0, 6, "-", 0},
      {"five five, one two,", 0, 16, "five five one two", 5},
      {"five five, one two, two kids", 0, 16, "five five one two", 5},  // the count of a noun
      {"five five, one two, two more", 0, 16, "five five one two two", 7},
  };
  for (const auto& c : cases) {
    const auto tokens = pretokenize(c.text);
    const TelephoneGroups groups(
        tokens, [](std::string_view word) { return word == "five" || word == "one" || word == "two" || word == "three" ||
                                                   word == "four" || word == "six" || word == "seven" || word == "eight"; },
        "en");
    const auto match = groups.read(c.start, std::min(c.endLimit, tokens.size()), [&](std::size_t from, std::size_t to) {
      return std::optional<std::string>(join_span(groups.joined(), from, to));
    });
    EXPECT_EQ(match ? match->written : "-", c.read) << c.text << " from " << c.start;
    if (match) EXPECT_EQ(match->end, c.end) << c.text;
  }
}

// Lists parted by commas are no groups of a number: counts, years and amounts each begin with a
// group of one word or hold words of no number; groups that no reading takes whole stay as said.
TEST(TelephoneGroups, ListsAndUnreadGroupsStayAsSaid) {
  const TelephoneCase cases[] = {
      {"en", "I bought two, three, four apples", "I bought 2, 3, 4 apples"},
      {"en", "call one, two, three, four, five, six, seven", "call 1, 2, 3, 4, 5, 6, 7"},
      {"en", "in nineteen ninety, nineteen ninety one", "in 1990, 1991"},
      {"en", "it cost five dollars, ten dollars", "it cost $5, $10"},
      {"en", "call five five, one two", "call 55, 12"},
      {"en", "call one nine nine zero, one nine nine one", "call 1990, 1991"},
      {"de", "ich kaufte zwei, drei, vier Äpfel", "ich kaufte zwei, drei, vier Äpfel"},
      {"de", "zwei, drei, vier, fünf, sechs, sieben, acht", "zwei, drei, vier, fünf, sechs, sieben, acht"},
      {"de", "neunzehnhundertneunzig, neunzehnhunderteinundneunzig", "1990, 1991"},
      {"de", "fünf Euro, zehn Euro", "€5, €10"},
      {"es", "compré dos, tres, cuatro manzanas", "compré dos, tres, cuatro manzanas"},
      {"es", "compré uno, dos y tres libros", "compré uno, dos y tres libros"},
      {"es", "tengo treinta y cinco, cuarenta y dos años", "tengo 35, 42 años"},
      {"es", "veinte, treinta, cuarenta, cincuenta", "20, 30, 40, 50"},
      {"es", "en mil novecientos noventa, mil novecientos noventa y uno", "en 1990, 1991"},
      {"es", "cinco euros, diez euros", "€5, €10"},
      {"fr", "j'ai acheté deux, trois, quatre pommes", "j'ai acheté deux, trois, quatre pommes"},
      {"fr", "douze, treize, quatorze, quinze, seize", "12, 13, 14, 15, 16"},
      {"fr", "en mille neuf cent quatre-vingt-dix, mille neuf cent quatre-vingt-onze", "en 1990, 1991"},
      {"fr", "cinq euros, dix euros", "5 €, 10 €"},
      {"hi", "नौ आठ, सात छह", "९ ८, ७ ६"},
      {"hi", "साल उन्नीस सौ नब्बे, उन्नीस सौ इक्यानबे", "साल १९९०, १९९१"},
      {"hi", "पाँच रुपये, दस रुपये", "₹५, ₹१०"},
      // groups that begin inside a group, and a comma that ends the sentence
      {"en", "one five five five, one two three four", "1555, 1234"},
      {"en", "call one five five five, one two three four", "call 1555, 1234"},
      {"en", "call five five five, one two three four,", "call 555-1234,"},
  };
  for (const auto& [language, said, written] : cases) EXPECT_EQ(telephoneSentence(language, said), written) << said;
}

// A group takes part in the number only where the number it makes reads: the groups after it stay
// as said.
TEST(TelephoneGroups, AGroupPastTheNumberStaysApart) {
  EXPECT_EQ(telephoneSentence("en", "call five five five, one two three, four five six seven, eight nine"),
            "call 555, 123, 4567, 89");
  EXPECT_EQ(telephoneSentence("en", "call five five five, one two three four, five six"), "call 555, 1234, 56");
}

// A count said after a number, with or without a comma, stays the count of its noun where the
// number without it is still one; before any other word the digit is the number's.
TEST(TelephoneGroups, ACountOfTheNounAfterTheNumberStaysACount) {
  const TelephoneCase cases[] = {
      {"en", "my number is five five five one two three four two kids", "my number is 555-1234 2 kids"},
      {"en", "my number is five five five, one two three four, two kids", "my number is 555-1234, 2 kids"},
      {"en", "call five five five one two three four five six seven two kids", "call 555-123-4567 2 kids"},
      {"en", "my number is five five five one two three four and I have two kids", "my number is 555-1234 and I have 2 kids"},
      {"en", "call five five five one two three four five six seven now", "call 555-123-4567 now"},
      {"de", "meine Nummer ist null drei null eins zwei drei vier fünf sechs sieben zwei Äpfel", "meine Nummer ist (030) 1234567 zwei Äpfel"},
      {"de", "meine Nummer ist null drei null, eins zwei drei vier fünf sechs sieben, zwei Äpfel", "meine Nummer ist (030) 1234567, zwei Äpfel"},
      {"de", "eins zwei drei vier fünf sechs sieben zwei Äpfel", "123-4567 zwei Äpfel"},
      // a German noun of any ending after a count of two or more; not after one, nor in lower case
      {"de", "meine Nummer ist null drei null eins zwei drei vier fünf sechs sieben zwei Kinder", "meine Nummer ist (030) 1234567 zwei Kinder"},
      {"de", "meine Nummer ist null drei null, eins zwei drei vier fünf sechs sieben, drei Kinder", "meine Nummer ist (030) 1234567, drei Kinder"},
      {"de", "meine Nummer ist null drei null eins zwei drei vier fünf sechs sieben eins Kinder", "meine Nummer ist (030) 12345671 Kinder"},
      {"de", "meine Nummer ist null drei null eins zwei drei vier fünf sechs sieben zwei kinder", "meine Nummer ist (030) 12345672 kinder"},
      {"de", "meine Nummer ist null drei null eins zwei drei vier fünf sechs sieben zwei Bitte", "meine Nummer ist (030) 12345672 Bitte"},
      // a noun of two letters counts, a capital letter alone does not
      {"de", "meine Nummer ist null drei null eins zwei drei vier fünf sechs sieben zwei Ar", "meine Nummer ist (030) 1234567 zwei Ar"},
      {"de", "meine Nummer ist null drei null eins zwei drei vier fünf sechs sieben zwei A", "meine Nummer ist (030) 12345672 A"},
      {"de", "meine Nummer ist null drei null eins zwei drei vier fünf sechs sieben, zwei Äpfel", "meine Nummer ist (030) 1234567, zwei Äpfel"},
      {"de", "eins zwei drei vier fünf sechs zwei Äpfel", "123-4562 Äpfel"},
      {"de", "meine Nummer ist null drei null null null eins zwei drei zwei Kinder", "meine Nummer ist (030) 00123 zwei Kinder"},
      {"de", "ruf mich unter null drei null eins zwei drei vier fünf sechs sieben acht an", "ruf mich unter (030) 12345678 an"},
      {"es", "mi número es cinco cinco cinco uno dos tres cuatro dos hijos", "mi número es 555-1234 dos hijos"},
      {"es", "llama al seis uno dos, tres cuatro cinco, seis siete ocho, dos hijos", "llama al 612-345-678, dos hijos"},
      {"es", "llama al seis uno dos, tres cuatro cinco, seis siete ocho, dos Hijos", "llama al 612-345-678, dos Hijos"},
      {"es", "llama al seis uno dos tres cuatro cinco seis siete ocho mañana", "llama al 612-345-678 mañana"},
      {"es", "llama al seis uno dos tres cuatro cinco seis siete ocho gracias", "llama al 612-345-678 gracias"},
      {"fr", "mon numéro est le zéro six douze trente-quatre cinquante-six soixante-dix-huit deux enfants", "mon numéro est le 06 12 34 56 78 deux enfants"},
      {"fr", "appelle le zéro six douze trente-quatre cinquante-six soixante-dix-huit deux ans", "appelle le 06 12 34 56 78 deux ans"},
      {"fr", "un deux trois quatre cinq six sept enfants", "12 34 56 7 enfants"},  // six digits are no number
      {"fr", "appelle le zéro six, douze, trente-quatre, cinquante-six, soixante-dix-huit, deux enfants", "appelle le 06 12 34 56 78, deux enfants"},
  };
  for (const auto& [language, said, written] : cases) EXPECT_EQ(telephoneSentence(language, said), written) << said;
}

}  // namespace
}  // namespace textnorm
