// The French spoken-to-written class grammars against their examples and edge cases: one table per
// grammar, "-" standing for "not of this class".
#include "textnorm/itn/fr/Cardinal.h"
#include "textnorm/itn/fr/Date.h"
#include "textnorm/itn/fr/Decimal.h"
#include "textnorm/itn/fr/Electronic.h"
#include "textnorm/itn/fr/Fraction.h"
#include "textnorm/itn/fr/Measure.h"
#include "textnorm/itn/fr/Money.h"
#include "textnorm/itn/fr/Ordinal.h"
#include "textnorm/itn/fr/Punctuation.h"
#include "textnorm/itn/fr/Telephone.h"
#include "textnorm/itn/fr/Time.h"
#include "textnorm/itn/fr/Whitelist.h"
#include "textnorm/itn/fr/Word.h"

#include <gtest/gtest.h>

#include <functional>

namespace textnorm::itn::fr {
namespace {

using Grammar = std::function<std::optional<std::string>(std::string_view)>;
// One row of a grammar's table: what is said and what must come back. The refusal marker is
// ordinary text, so a row whose real result is a hyphen passes on a refusal as well; such a result
// needs a comparison of the optional itself, as the dash loop of the punctuation test makes.
struct Case {
  // Owned text, so the view that the grammar receives stays valid for the whole call.
  std::string input;
  const char* written;  // "-": the grammar declines
};

// Runs one grammar over a table. The parameter is a std::function, so a free function such as
// cardinal::parse and the lambda of the last test both fit, as long as they take a string_view and
// return an optional string.
void check(const Grammar& grammar, std::initializer_list<Case> cases) {
  // EXPECT_EQ does not stop at a mismatch, so one run reports each failing row. A failure is
  // reported at this line and not at the table's, so the input has to be streamed for the row to
  // be found. The comparison is between a std::string and a C string and so goes by content, byte
  // for byte: an expected blank, accent or superscript must be the very character the grammar
  // writes.
  for (const auto& c : cases) EXPECT_EQ(grammar(c.input).value_or("-"), c.written) << "input: " << c.input;
}

// Builds long inputs for the overflow test: the word, with one blank between copies and none at
// the ends, so repeated("cent", 3) is "cent cent cent". A count of zero or less gives an empty
// string.
std::string repeated(std::string_view word, int times) {
  std::string out;
  // The word is turned into a std::string first because neither a C string nor a string_view can
  // be added to the separator with + here.
  for (int i = 0; i < times; ++i) out += (i ? " " : "") + std::string(word);
  return out;
}

// Goes through parse, so both of its stages are tested: the gate that decides whether several
// words may be one number, and words_to_number behind it. "vingt un" shows the difference: the
// reader alone would make 21 of it, but it has a blank, no scale word and no "et", so
// compound_below_hundred is asked and refuses a "un" straight after "vingt". "vingt-et-une" has no
// blank and goes to the reader directly.
TEST(Cardinal, ReadsStandardBelgianAndSwissForms) {
  // "quatre-vingt-dix-neuf" takes the longest path through a group: "quatre" opens it with 4,
  // "vingt" turns that into 80, "dix" is allowed after eighty and gives 90, and "neuf" is allowed
  // after ten and gives 99. "dix six" fails at that last step, since only 7 to 9 may follow ten.
  // The lone digits stay words, yet "moins cinq" is a number, because the lone digit test compares
  // the whole text. The accented "zéro" is in neither table and is refused here.
  check(cardinal::parse, {
      {"vingt et un", "21"}, {"vingt-et-une", "21"}, {"soixante et onze", "71"},
      {"quatre-vingts", "80"}, {"quatre-vingt-dix-neuf", "99"}, {"soixante-dix", "70"}, {"soixante dix", "70"},
      {"trois-vingts", "60"}, {"deux-vingts", "40"}, {"septante-cinq", "75"}, {"huitante", "80"}, {"octante", "80"}, {"nonante-neuf", "99"},
      {"deux cents", "200"}, {"deux mille vingt-trois", "2023"}, {"un million deux cent mille", "1200000"},
      {"trois milliards", "3000000000"}, {"un billion", "1000000000000"},
      {"quatre-vingt-dix-sept mille deux cent un", "97201"},
      {"cent", "100"}, {"mille", "1000"}, {"dix", "10"}, {"seize", "16"}, {"vingt", "20"},
      {"un", "-"}, {"une", "-"}, {"six", "-"}, {"neuf", "-"}, {"zero", "zero"}, {"zéro", "-"}, {"", "-"},
      {"  Deux Cents  ", "200"},
      {"moins cinq", "-5"}, {"moins deux mille", "-2000"}, {"moins vingt et un", "-21"},
      {"moins vingt trois", "-23"}, {"moins zero", "-"}, {"deux cents euros", "-"},
      // "et" only before "un" or "onze" after a tens word or "mille".
      {"quatre et sept", "-"}, {"vingt et deux", "-"}, {"cent et un", "-"}, {"mille et un", "1001"},
      {"nonante et un", "91"}, {"vingt et", "-"}, {"et un mille", "-"}, {"trente et une", "31"},
      // A compound below a hundred said with blanks is one number, as with hyphens; a one after a
      // tens word needs its "et" but after "quatre vingt", and two numbers side by side stay words.
      {"vingt trois", "23"}, {"dix sept", "17"}, {"soixante douze", "72"}, {"soixante dix neuf", "79"},
      {"quatre vingt", "80"}, {"quatre vingts", "80"}, {"quatre vingt un", "81"}, {"quatre vingt onze", "91"},
      {"quatre vingt dix neuf", "99"}, {"quatre-vingt dix-neuf", "99"}, {"septante cinq", "75"},
      {"vingt un", "-"}, {"soixante onze", "-"}, {"vingt zero", "-"}, {"trois cinquante", "-"}, {"dix six", "-"},
      {"deux trois", "-"}, {"deux cent quatre vingt dix", "290"}, {"mille neuf cent quatre vingt dix neuf", "1999"},
  });
}

// Every scale word, singular and plural, and every word of a group.
TEST(Cardinal, EveryScaleAndGroupWord) {
  // A scale word anywhere lets the text past parse's gate, so "mille un" needs no "et" although
  // "vingt un" does. "mille zero" is 1000 because zero is refused only as the final total, not as
  // a word that adds nothing. "mille vingts" is 1020: the reader takes the plural wherever it
  // takes "vingt". A word added to the scale or unit table should get a row here, and a scale word
  // must also be among the markers of holdsScaleWordOrEt, or parse refuses it when blanks surround
  // it.
  check(cardinal::parse, {
      {"un million", "1000000"}, {"deux millions", "2000000"}, {"un milliard", "1000000000"},
      {"deux milliards", "2000000000"}, {"un billion", "1000000000000"}, {"deux billions", "2000000000000"},
      {"un billiard", "1000000000000000"}, {"deux billiards", "2000000000000000"},
      {"un trillion", "1000000000000000000"}, {"deux trillions", "2000000000000000000"},
      {"deux cent", "200"}, {"deux mille", "2000"},
      {"mille un", "1001"}, {"mille une", "1001"}, {"mille deux", "1002"}, {"mille trois", "1003"},
      {"mille quatre", "1004"}, {"mille cinq", "1005"}, {"mille six", "1006"}, {"mille sept", "1007"},
      {"mille huit", "1008"}, {"mille neuf", "1009"}, {"mille dix", "1010"}, {"mille onze", "1011"},
      {"mille douze", "1012"}, {"mille treize", "1013"}, {"mille quatorze", "1014"}, {"mille quinze", "1015"},
      {"mille seize", "1016"}, {"mille trente", "1030"}, {"mille quarante", "1040"}, {"mille cinquante", "1050"},
      {"mille soixante", "1060"}, {"mille septante", "1070"}, {"mille huitante", "1080"}, {"mille octante", "1080"},
      {"mille nonante", "1090"}, {"mille zero", "1000"}, {"mille vingts", "1020"},
  });
}

// Calls words_to_number and compound_below_hundred directly, without parse's gate in front. That
// is why "zero" gives nothing here, its total being 0, while parse claims it as a word before it
// reaches the reader.
TEST(Cardinal, ReaderEdges) {
  // The hardest row is "un milliard mille millions". After "mille" the total is 1 000 001 000,
  // with 10^9 and 1000 remembered separately. "millions" is larger than a thousand but smaller
  // than a milliard, so it takes back only the 1000, counts 1000 millions and adds 10^9: 2 000 000
  // 000. If it took back all that was said before it, the milliard would be multiplied too.
  const struct {
    // "cent quatre vingt" and "vingt deux vingt trois" part on whether the unit opened its part.
    // "cent" sets the last value to 0, so "quatre" opens a new part and the group goes from 104 to
    // 100 + 80 = 180. The "deux" of "vingt deux" follows a twenty, so it multiplies nothing and
    // the second "vingt" ends the reading with no number.
    const char* text;
    const char* value;  // "-": no number
  } cases[] = {
      {"et un", "-"}, {"un et", "-"}, {"", "-"}, {"   ", "-"}, {"zero", "-"}, {"deux  cents", "200"},
      {"trillion", "1000000000000000000"}, {"mille trillions", "1000000000000000000000"},
      // A scale larger than the one before it counts all said before it; a smaller one adds.
      {"mille millions", "1000000000"}, {"deux mille millions", "2000000000"}, {"mille cinq cents millions", "1500000000"},
      {"mille milliards", "1000000000000"}, {"un million deux cent mille", "1200000"}, {"un milliard mille", "1000001000"},
      {"deux milliards trois millions", "2003000000"}, {"un milliard mille millions", "2000000000"},
      // Twenty multiplies a unit that opened its part only, and follows nothing else below a
      // hundred: numbers said one after another are not added up.
      {"vingt deux vingt trois", "-"}, {"vingt et un vingt deux vingt trois", "-"}, {"quinze vingt", "-"},
      {"quatre vingt vingt", "-"}, {"trente vingt", "-"}, {"cinq vingt", "-"}, {"un vingt", "-"}, {"cent quatre vingt", "180"}, {"deux cent vingt", "220"},
      {"mille vingt", "1020"}, {"mille quatre vingts", "1080"}, {"vingt deux", "22"},
  };
  // The values are compared as decimal text because the table goes past 64 bits: "mille trillions"
  // is 10^21, which no standard integer literal can hold.
  for (const auto& c : cases) {
    // Kept in a variable so that it can be tested for a value before it is read; reading an empty
    // optional is undefined.
    const auto value = cardinal::words_to_number(c.text);
    // Both branches have to give text, so a refusal turns into the table's "-". No number reads as
    // a bare hyphen, so here the marker cannot be mistaken for a result.
    EXPECT_EQ(value ? en::to_decimal(*value) : "-", c.value) << c.text;
  }
  // A compound below a hundred, up to its last one; a hundred is none.
  const std::pair<const char*, const char*> compounds[] = {
      {"quatre vingt dix neuf", "99"}, {"soixante-dix sept", "77"}, {"vingt et un", "21"}, {"cent", "-"}, {"vingt un", "-"}};
  // "cent" is read as 100 and then refused by the upper bound, which is exclusive. "vingt un" is
  // read as 21 and refused afterwards by the pass over the words, since "un" follows neither "et"
  // nor "quatre vingt". "soixante-dix sept" mixes a hyphen and a blank, and both part words alike.
  for (const auto& [text, value] : compounds) {
    const auto read = cardinal::compound_below_hundred(text);
    EXPECT_EQ(read ? en::to_decimal(*read) : "-", value) << text;
  }
}

// Each "cent" multiplies the group by 100: past 38 of them the value leaves 128 bits, and the
// text is then no number (not a wrapped one, and no undefined signed overflow).
TEST(Cardinal, OverflowReadsAsNoNumber) {
  // The first "cent" sets the group to 100 and each further one multiplies it, so 19 of them make
  // 100^19 = 10^38. The largest signed 128-bit value is about 1.7 * 10^38, so this is the longest
  // such run that still fits, and the row would catch a limit set too low.
  EXPECT_EQ(en::to_decimal(*cardinal::words_to_number(repeated("cent", 19))), "1" + std::string(38, '0'));
  // One more multiplication would need 10^40. checked_mul gives nothing, and the reader returns at
  // once and does not go on with a partial group.
  EXPECT_FALSE(cardinal::words_to_number(repeated("cent", 20)).has_value());
  // The same 19 multiplications now start from 2 and end at 2 * 10^38, just past the limit. The
  // bound is therefore on the value and not on how many words are said.
  EXPECT_FALSE(cardinal::words_to_number("deux " + repeated("cent", 19)).has_value());
  // Here the group itself fits, and it is the product with 10^18 that does not. This covers the
  // checked multiplication in the branch for scales of a thousand and more, which the rows of
  // "cent" alone never enter.
  EXPECT_FALSE(cardinal::words_to_number(repeated("cent", 19) + " trillions").has_value());
  // "cent" is a scale marker, so parse's gate lets the text through and the refusal comes from the
  // reader. parse has to hand it on as no value.
  EXPECT_EQ(cardinal::parse(repeated("cent", 40)).value_or("-"), "-");
}

// An entry has to be the whole span: "madame" is abbreviated, "madame dupont" is left alone.
// "Madame" shows that a capital does not prevent the match. The raised letters of the short forms
// are separate Unicode characters, spelled as escapes here because several look alike in an
// editor, and a plain letter in their place would fail the comparison.
TEST(Whitelist, WholeSpanEntries) {
  check(whitelist::parse, {
      {"Madame", "M\u1D50\u1D49"}, {"messieurs", "MM."}, {"docteur", "D\u02B3"},
      {"mademoiselles", "M\u02E1\u02E1\u1D49\u02E2"}, {"madame dupont", "-"},
      {"docteures", "D\u02B3\u1D49\u02E2"}, {"monsieur", "M."}, {"mesdames", "M\u1D50\u1D49\u02E2"},
      {"mademoiselle", "M\u02E1\u02E1\u1D49"},
  });
}

// Names that begin alike must be told apart by the whole span: "point" is a full stop, "point
// virgule" a semicolon and "point virgule final" nothing. Three times "point" is an ellipsis,
// while twice is refused and not written as two stops. "point d'interrogation" is expected to read
// the same with either apostrophe and with none.
TEST(Punctuation, WholeSpanNames) {
  // The rows for "tiret" and "trait d'union" would pass in this table even if the grammar declined
  // them, since their sign is also the marker for a refusal. The loop after the table compares
  // optionals and settles those two.
  check(punctuation::parse, {
      {"point d'interrogation", "?"}, {"point dinterrogation", "?"}, {"Point Virgule", ";"},
      {"guillemet ouvrant", "\u00AB"}, {"barre oblique", "/"}, {"slash", "/"}, {"trait d'union", "-"},
      {"tiret", "-"}, {"égal", "="}, {"point", "."}, {"point virgule final", "-"},
      {"point d'exclamation", "!"}, {"point dexclamation", "!"}, {"guillemet fermant", "\u00BB"},
      {"parenthèse ouvrante", "("}, {"parenthèse fermante", ")"}, {"crochet ouvrant", "["}, {"crochet fermant", "]"},
      {"accolade ouvrante", "{"}, {"accolade fermante", "}"}, {"deux points", ":"}, {"virgule", ","},
      {"arobase", "@"}, {"dièse", "#"}, {"pourcent", "%"}, {"plus", "+"}, {"astérisque", "*"},
      {"points de suspension", "..."}, {"point point point", "..."}, {"point point", "-"},
      {"point d\u2019interrogation", "?"},
  });
  // "-" there stands for a refusal too: the dashes read apart.
  for (const char* dash : {"tiret", "trait d'union"}) EXPECT_EQ(punctuation::parse(dash), std::optional<std::string>("-")) << dash;
}

// Several letter names are also words: "a", and "elle" for L. A span made only of these is left to
// the sentence ("elle a", "a a"), while one name that is no such word is enough to make the span a
// spelling: "elle a bé" is LAB. A single letter such as "bé" is not claimed, but "i grec" is,
// since its two words can only be the letter.
TEST(Word, SpelledLetters) {
  // "double" belongs to "vé" alone and goes before it: "double vé" is W, while "double bé" and "bé
  // double" are refused. "grec" likewise needs "i" before it. A number word ends the spelling, so
  // "a bé sept" is refused as a whole and not cut to AB.
  check(word::parse, {
      {"erre esse té", "RST"}, {"a bé cé", "ABC"}, {"double vé i grec zède", "WYZ"}, {"i grec", "Y"},
      {"bé", "-"}, {"a bé sept", "-"}, {"bé double", "-"}, {"a i", "AI"},
      {"elle a", "-"}, {"a elle", "-"}, {"elle elle a", "-"}, {"elle a bé", "LAB"}, {"a a", "-"}, {"bé grec", "-"},
      {"double bé", "-"},
      {"dé e effe gé hache", "DEFGH"}, {"ji ka elle emme enne", "JKLMN"}, {"o pé ku u vé ixe", "OPQUVX"},
  });
}

// The date must fill the span, so an article before it ("le premier mai") or an unknown word after
// the month ("quinze août bientôt") refuses everything. The month has to be a whole word: "cinq
// maison" begins like "cinq mai" and is no date. A month without a day is none either.
TEST(Date, DayMonthAndYear) {
  // "première" is written with the same raised ending as "premier", unlike in the ordinal grammar,
  // where the feminine has its own. The year is written without the blank that groups thousands:
  // "deux mille vingt" is 2020, not "2 020".
  check(date::parse, {
      {"Quatorze Juillet", "14 juillet"}, {"première janvier", "1\u1D49\u02B3 janvier"}, {"un mai", "1 mai"},
      {"premier mai deux mille vingt", "1\u1D49\u02B3 mai 2020"}, {"le premier mai", "-"},
      {"quinze août deux mille", "15 août 2000"}, {"quinze août bientôt", "-"}, {"quarante mars", "40 mars"},
      {"zéro mars", "-"}, {"juillet", "-"}, {"cinq maison", "-"}, {"trois mars mai", "-"},
      // two days joined before a month are a date only when both are days
      {"trois et demi mai", "-"}, {"demi au trois mai", "-"}, {"trois au sept mai", "3 au 7 mai"},
  });
}

// The two sides of the comma are grouped from opposite ends. Before it the groups of three are
// counted from the right ("1 005,5"), after it from the left ("3,141 6"), so that in both cases
// the count starts at the comma.
TEST(Decimal, CommaGroupsAndScales) {
  // After the comma the number words are written one after another and not added up: "vingt un"
  // gives 20 and then 1, hence "3,201". "vingt et un" is refused there. A scale word keeps the
  // spelling and the capital it was said with ("5 Millions"). "mille" stays a word only after a
  // decimal ("2,5 mille"); "deux mille" is refused here, being a plain cardinal.
  check(decimal::parse, {
      {"trois virgule quatorze", "3,14"}, {"zéro virgule cinq", "0,5"}, {"moins deux virgule cinq", "-2,5"},
      {"virgule cinq", ",5"}, {"mille cinq virgule cinq", "1 005,5"}, {"trois virgule un quatre un six", "3,141 6"},
      {"trois virgule vingt un", "3,201"}, {"trois virgule vingt et un", "-"}, {"trois virgule", "-"},
      {"trois", "-"}, {"cinq millions", "5 millions"}, {"Cinq Millions", "5 Millions"}, {"millions", "-"},
      {"deux mille", "-"}, {"deux virgule cinq mille", "2,5 mille"}, {"un virgule cinq milliard", "1,5 milliard"}, {"virgule cinq millions", ",5 millions"},
      {"deux virgule cinq millions", "2,5 millions"},
      // A count of the scale keeps its word below a million and above "mille", thousands too (as
      // 10^9 is said "mille millions"); one holding a larger scale, or counting thousands, is left
      // to the cardinal, which reads it whole.
      {"deux cent mille", "-"}, {"deux cent millions", "200 millions"}, {"neuf cent quatre-vingt-dix-neuf millions", "999 millions"},
      {"un million deux cent mille", "-"}, {"mille deux cents millions", "1 200 millions"}, {"deux mille millions", "2 000 millions"},
      {"mille millions", "1 000 millions"}, {"mille milliards", "1 000 milliards"},
      {"neuf cent quatre-vingt-dix-neuf mille neuf cent quatre-vingt-dix-neuf millions", "999 999 millions"},
      {"un million millions", "-"},
  });
}

// A count said at the end of the name is its digits, whichever "@" word follows; a word the hyphen
// joins to the next is a label, a word of the sentence too.
TEST(Electronic, CountsAndHyphens) {
  check(electronic::parse, {
      {"jean deux mille arobase free point fr", "jean2000@free.fr"}, {"jean dix at free point fr", "jean10@free.fr"},
      {"jean neuf arobase free point fr", "jean9@free.fr"}, {"luc arobase mon tiret site point fr", "luc@mon-site.fr"},
      {"luc arobase mon site point fr", "-"}, {"mon tiret site point fr", "mon-site.fr"},
      // A digit is no separator: a word of the sentence before one is no label, before a colon it is.
      {"w w w point mon deux point fr", "-"}, {"w w w point mon deux points huit zéro", "www.mon:80"},
      // "de" after "point" ends the host before a port, not before a digit.
      {"w w w point exemple point de deux points huit zéro", "www.exemple.de:80"}, {"w w w point exemple point de deux", "-"},
  });
}

// The difficulty here is where the address ends and the sentence begins. Single letters and digits
// run together ("a b" is ab, "un deux trois" is 123), but two plain words side by side with no
// spoken separator make the span more than an address, and it is refused rather than cut down to
// the part that fits. A change that accepts one more form should be checked against the refused
// rows first.
TEST(Electronic, SpelledAddresses) {
  // "tiret du bas" is three words for one underscore, so "tiret" alone must not be taken as a
  // hyphen before the next two words are seen; cut short, as in "jean tiret du point fr", it
  // refuses the span. An address needs a name before its "arobase" and a host with an ending after
  // it, so "arobase exemple point fr" and "jean arobase exemple" are both refused.
  check(electronic::parse, {
      // A word of the sentence after "point" that is a country's ending ends the address.
      {"jean arobase exemple point la", "jean@exemple.la"}, {"jean arobase exemple point ma", "jean@exemple.ma"},
      {"jean arobase exemple point me", "jean@exemple.me"}, {"jean arobase exemple point se", "jean@exemple.se"},
      {"jean arobase exemple point il", "jean@exemple.il"}, {"jean arobase exemple point et", "jean@exemple.et"},
      {"jean arobase exemple point sa", "jean@exemple.sa"}, {"jean arobase exemple point au", "jean@exemple.au"},
      {"w w w point exemple point se", "www.exemple.se"},
      {"jean arobase exemple point fr", "jean@exemple.fr"}, {"jean point dupont arobase exemple point fr", "jean.dupont@exemple.fr"},
      {"jean tiret du bas dupont arobase exemple point fr", "jean_dupont@exemple.fr"}, {"un deux trois arobase x point fr", "123@x.fr"},
      {"jean arobase exemple", "-"}, {"arobase exemple point fr", "-"}, {"jean arobase", "-"},
      {"marie at maison point com", "marie@maison.com"}, {"a tiret b arobase c sous-tiret d point fr", "a-b@c_d.fr"},
      {"zero une deux trois quatre arobase cinq six sept huit neuf point com", "01234@56789.com"},
      {"zéro underscore a arobase b point fr", "0_a@b.fr"},
      // Web addresses say two separators at least: "point" is a word of many sentences.
      {"w w w point exemple point fr", "www.exemple.fr"}, {"exemple point fr", "exemple.fr"}, {"exemple point vu", "exemple.vu"}, {"un point de vue", "-"},
      {"h t t p s deux points slash slash exemple point fr", "https://exemple.fr"},
      {"exemple point fr slash page", "exemple.fr/page"}, {"w w w point exemple", "-"},
      {"un neuf deux point un six huit point zéro point un", "192.168.0.1"},
      {"est w w w point exemple point fr", "-"}, {"w w w point exemple point fr merci", "-"},
      // A spelled digit is no separator: two plain words around it belong to the sentence.
      {"jean zéro dupont arobase x point fr", "-"}, {"jean neuf dupont arobase x point fr", "-"},
      {"jean zéro neuf arobase x point fr", "jean09@x.fr"},
      // Two plain words between two separators, or a letter that is a word before a plain word,
      // belong to the sentence around the address.
      {"mon jean arobase exemple point fr", "-"}, {"jean arobase exemple point fr merci", "-"},
      {"a jean arobase x point fr", "-"}, {"\u00E0 jean arobase x point fr", "-"}, {"y jean arobase x point fr", "-"},
      {"a b arobase x point fr", "ab@x.fr"}, {"jean arobase a b point fr", "jean@ab.fr"}, {"jean arobase x du bas point fr", "-"}, {"jean tiret du point fr", "-"},
      {"jean tiret du bas", "-"}, {"jean arobase x tiret du", "-"}, {"jean tiret du bas arobase exemple point fr", "jean_@exemple.fr"},
      {"j dupont arobase x point fr", "jdupont@x.fr"}, {"jean point a dupont arobase x point fr", "jean.adupont@x.fr"},
  });
}

// "de" after "point" is the preposition, or Germany's ending where it ends the host after a label
// that is no ending; a path segment ends at a word after spelled letters; the numbers of an IP
// address and of a port may be said whole.
TEST(Electronic, PrepositionPathsAndWholeNumbers) {
  // Numbers said whole are held to the limits of the place they stand in. Each part of an IPv4
  // address is one byte, so 256 in the last part refuses the whole span, and a port has 16 bits,
  // so 70 000 is refused while 8080 and 8000 pass. "localhost" is an address only with a port
  // after it; alone it stays a word. A written full stop after the path is not dropped: the span
  // is refused.
  check(electronic::parse, {
      {"w w w point exemple point de", "www.exemple.de"}, {"jean arobase exemple point de", "jean@exemple.de"},
      {"w w w point exemple point com point de", "-"}, {"w w w point exemple point de vue", "-"},
      {"jean point de la arobase x point fr", "-"},
      {"w w w point exemple point fr slash b", "www.exemple.fr/b"}, {"w w w point exemple point fr slash b merci", "-"},
      {"w w w point exemple point fr slash deux merci", "-"},
      {"cent quatre-vingt-douze point cent soixante-huit point un point un", "192.168.1.1"},
      {"deux cent cinquante-cinq point zéro point dix point deux cent cinquante-six", "-"},
      {"localhost deux points huit mille quatre-vingts", "localhost:8080"},
      {"exemple point fr deux points huit mille", "exemple.fr:8000"},
      {"exemple point fr deux points soixante-dix mille", "-"}, {"localhost", "-"},
      {"w w w point exemple point fr slash b.", "-"},
  });
}

// Two readings share the ordinal stem. Followed by "siècle" the number is written in Roman
// numerals, otherwise in digits. Roman numerals have no common letter above M, which is repeated
// three times at most, so 3999 is the last century written and "quatre millième siècle" is
// refused. "premier siècle" is refused as well, though "premier" alone is read.
TEST(Ordinal, SuffixesStemsAndCenturies) {
  // The suffix follows gender and number where the word shows them: "premier" and "première" raise
  // different letters, and a plural adds a raised s. The stem is often not the cardinal itself:
  // "quatrième" loses the e of "quatre", "cinquième" gains a u and "neuvième" turns f into v, so
  // each of these needs its own row. "ième" with no stem is no ordinal. "septantième" is refused,
  // although the cardinal reads "septante".
  check(ordinal::parse, {
      {"premier", "1\u1D49\u02B3"}, {"première", "1\u02B3\u1D49"}, {"premiers", "1\u1D49\u02B3\u02E2"},
      {"premières", "1\u02B3\u1D49\u02E2"}, {"second", "2\u1D48"}, {"seconde", "2\u1D48\u1D49"},
      {"seconds", "2\u1D48\u02E2"}, {"secondes", "2\u1D48\u1D49\u02E2"}, {"vingt premier", "20\u1D49\u02B3"},
      {"deuxième", "2\u1D49"}, {"quatrième", "4\u1D49"}, {"cinquième", "5\u1D49"}, {"neuvième", "9\u1D49"},
      {"onzième", "11\u1D49"}, {"vingtième", "20\u1D49"}, {"centième", "100\u1D49"}, {"millième", "1000\u1D49"},
      {"troisièmes", "3\u1D49\u02E2"}, {"vingt et unième", "21\u1D49"}, {"vingt-et-unième", "21\u1D49"},
      {"cinquante-et-unième", "51\u1D49"}, {"quatre-vingt-dixième", "90\u1D49"},
      {"deux-millionième", "2000000\u1D49"}, {"septantième", "-"},
      {"dix-neuvième siècle", "XIX\u1D49 siècle"}, {"vingt et unième siècle", "XXI\u1D49 siècle"},
      {"premier siècle", "-"}, {"ième siècle", "-"}, {"sept", "-"}, {"ième", "-"},
      {"trois mille neuf cent quatre-vingt-dix-neuvième siècle", "MMMCMXCIX\u1D49 siècle"},
      // Every stem of the table.
      {"dixième", "10\u1D49"}, {"douzième", "12\u1D49"}, {"treizième", "13\u1D49"}, {"quatorzième", "14\u1D49"},
      {"quinzième", "15\u1D49"}, {"seizième", "16\u1D49"}, {"trentième", "30\u1D49"}, {"quarantième", "40\u1D49"},
      {"cinquantième", "50\u1D49"}, {"soixantième", "60\u1D49"}, {"septième", "7\u1D49"}, {"huitième", "8\u1D49"}, {"millionième", "1000000\u1D49"}, {"milliardième", "1000000000\u1D49"},
      {"centième siècle", "Cᵉ siècle"}, {"ième siècle", "-"}, {"x siècle", "-"}, {" siècle", "-"}, {"mièm", "-"}, {"deux", "-"},
      {"milliardième", "1000000000\u1D49"}, {"millionième", "1000000\u1D49"},
      {"quatre millième siècle", "-"}, {"trillionième siècle", "-"},
  });
}

// Fractions are written as said and never reduced: "cinq centièmes" stays 5/100 and "deux demis"
// 2/2. "demi" needs no count before it, while "cinquième" alone is left to the ordinals. A count
// above one needs the plural, so "trois quart" is refused.
TEST(Fraction, DenominatorsAndMixedNumbers) {
  // "et" parts the whole number from the fraction before either is read, so "vingt et un
  // centièmes" is 20 and 1/100, not 21/100. Thousandths are not claimed: "deux millièmes" is
  // refused although "cinq centièmes" is read.
  check(fraction::parse, {
      {"demi", "1/2"}, {"un demi", "1/2"}, {"un quart", "1/4"}, {"trois quarts", "3/4"}, {"trois quart", "-"},
      {"deux tiers", "2/3"}, {"cinq centièmes", "5/100"}, {"un quatre-vingtième", "1/80"},
      {"onze seizièmes", "11/16"}, {"deux et demi", "2 1/2"}, {"deux et trois quarts", "2 3/4"},
      {"une et demie", "-"}, {"vingt et un centièmes", "20 1/100"}, {"cinquième", "-"}, {"deux millièmes", "-"},
      // Every denominator word.
      {"un quatrième", "1/4"}, {"un cinquième", "1/5"}, {"un sixième", "1/6"}, {"un septième", "1/7"},
      {"un huitième", "1/8"}, {"un neuvième", "1/9"}, {"un dixième", "1/10"}, {"un onzième", "1/11"},
      {"un douzième", "1/12"}, {"un treizième", "1/13"}, {"un quatorzième", "1/14"}, {"un quinzième", "1/15"},
      {"un seizième", "1/16"}, {"un dix-septième", "1/17"}, {"un dix-huitième", "1/18"}, {"un dix-neuvième", "1/19"},
      {"un vingtième", "1/20"}, {"un trentième", "1/30"}, {"un quarantième", "1/40"}, {"un cinquantième", "1/50"},
      {"un soixantième", "1/60"}, {"un soixante-dixième", "1/70"}, {"un quatre-vingt-dixième", "1/90"}, {"un centième", "1/100"},
      {"deux quarts", "2/4"}, {"deux demis", "2/2"},
  });
}

// The minor amount is written with two digits, and its tens matter: "deux euros cinquante" is 2,50
// while "deux euros et cinq centimes" is 2,05, not 2,5. A minor amount said alone gets a zero
// before the comma and the sign of its own currency, euro for "centimes" and pound for "pence".
TEST(Money, AmountsCurrenciesAndLargeScales) {
  // "livres" alone may be books or a weight, so it is refused until "sterling" or a minor amount
  // makes it money ("trois livres cinquante"). Before a large scale the count turns into digits
  // and the words after it stay as said, down to the kind of apostrophe in "d'euros".
  check(money::parse, {
      // A decimal said from its comma keeps the comma.
      {"virgule cinq euros", ",5 \u20AC"},
      {"deux euros", "2 \u20AC"}, {"un euro", "1 \u20AC"}, {"mille deux cents euros", "1 200 \u20AC"},
      {"zéro euro", "0 \u20AC"}, {"deux euros cinquante", "2,50 \u20AC"}, {"deux euros et cinquante", "2,50 \u20AC"},
      {"deux euros et cinquante centimes", "2,50 \u20AC"}, {"deux euros et cinq centimes", "2,05 \u20AC"},
      {"un euro vingt", "1,20 \u20AC"}, {"cinquante centimes", "0,50 \u20AC"}, {"un centime", "0,01 \u20AC"},
      {"dix pence", "0,10 \u00A3"}, {"cent cinquante centimes", "-"},
      {"quatre-vingt-dix-neuf centimes", "0,99 \u20AC"}, {"cent centimes", "-"},
      // A minor amount is 0 to 99, after "et" or alone.
      {"cinq euros et cent centimes", "-"}, {"cinq euros cent", "-"},
      {"cinq euros et quatre-vingt-dix-neuf centimes", "5,99 \u20AC"}, {"cinq euros quatre-vingt-dix-neuf", "5,99 \u20AC"}, {"dix francs suisses", "10 CHF"},
      {"trois livres", "-"}, {"trois livres sterling", "3 \u00A3"}, {"trois livres cinquante", "3,50 \u00A3"}, {"cent yens", "100 \u00A5"}, {"deux wons", "2 \u20A9"},
      {"vingt-cinq dollars", "25 $"}, {"deux millions d'euros", "2 millions d'euros"},
      {"deux-millions d'euros", "2 millions d'euros"}, {"trois milliards de dollars", "3 milliards de dollars"},
      {"deux virgule cinq millions d'euros", "2,5 millions d'euros"},
      {"deux millions d\u2019euros", "2 millions d\u2019euros"},
      {"moins deux euros", "-"}, {"deux euros et demi", "-"},
  });
}

// Counts joined by "à", "ou", "et" or commas before one unit are each written; a joined word that
// is no count leaves the span alone. Each joined form before each unit.
TEST(Measure, CountsJoinedBeforeOneUnitAreEachWritten) {
  // The first text is said and the second expected. An empty second text stands for a refusal
  // here, as the last two forms use it: one word that is no count, before or after the joining
  // word, spoils the whole span.
  const std::pair<const char*, const char*> forms[] = {
      {"une à deux", "1 à 2"}, {"un ou deux", "1 ou 2"}, {"trois et quatre", "3 et 4"},
      {"vingt et un ou vingt-deux", "21 ou 22"}, {"un, deux ou trois", "1, 2 ou 3"}, {"beaucoup ou deux", ""},
      {"deux ou beaucoup", ""}};
  // A few units are enough, since the full list is covered by the tests after this one. What
  // matters is that the joined counts do not depend on the unit that follows.
  const std::pair<const char*, const char*> units[] = {{"heures", "h"}, {"kilomètres", "km"}, {"litres", "l"}, {"mètres", "m"}};
  // Crosses the seven forms with the four units, 28 spans in all, so a form that works before one
  // unit only would show up.
  for (const auto& [form, written] : forms) {
    for (const auto& [unit, sign] : units) {
      // "un, deux ou trois" with "litres" becomes the span "un, deux ou trois litres", and "1, 2
      // ou 3 l" is expected: the sign is written once, after the last count. The first text is
      // made a std::string so that + joins and does not try to add pointers.
      const std::string span = std::string(form) + " " + unit;
      // Testing the first character tells an empty expected text from a real one. The optionals
      // are compared as they are, without the "-" marker, so a refusal cannot be confused with any
      // text.
      EXPECT_EQ(measure::parse(span), *written ? std::optional<std::string>(std::string(written) + " " + sign) : std::nullopt) << span;
    }
  }
}

// The unit has to be read to its full length: "mètres" also begins "mètres carrés" and "mètres par
// seconde", and stopping early would leave words over. Words that belong to no unit refuse the
// span, as in "deux kilomètres environ". "kilomètres heure" is the same speed as "kilomètres par
// heure".
TEST(Measure, UnitsRatesAndSpeeds) {
  // A half is added to the count as ",5" and goes to the last count only: "un à deux litres et
  // demi" is "1 à 2,5 l". With a minus it moves away from zero, so "moins trois degrés et demi" is
  // -3,5. Units without a count are refused, and a rate with no unit before "par" starts at its
  // slash ("3 /m²").
  check(measure::parse, {
      {"cinq kilomètres", "5 km"}, {"un kilomètre", "1 km"}, {"mille mètres", "1 000 m"},
      {"trois mètres carrés", "3 m\u00B2"}, {"deux centimètres cubes", "2 cm\u00B3"},
      {"trois par mètre carré", "3 /m\u00B2"}, {"cinquante kilomètres par heure", "50 km/h"},
      {"cent mètres par seconde", "100 m/s"}, {"quatre-vingt-dix kilomètres heure", "90 km/h"},
      {"moins dix degrés celsius", "-10 \u00B0C"}, {"moins dix degrés", "-10 \u00B0"}, {"zéro degré", "0 \u00B0"},
      {"vingt pour cent", "20 %"}, {"vingt pourcent", "20 %"}, {"deux gigaoctets", "2 Go"},
      {"deux virgule cinq litres", "2,5 l"}, {"kilomètres", "-"}, {"deux kilomètres environ", "-"},
      {"six kilos", "6 kg"}, {"un kilo", "1 kg"},
      // A whole count, its unit and a half after them are one amount; a count that is no whole
      // number, or a half after no unit, is none.
      {"trois litres et demi", "3,5 l"}, {"deux kilos et demi", "2,5 kg"}, {"un kilo et demie", "1,5 kg"},
      {"mille mètres et demi", "1 000,5 m"}, {"un à deux litres et demi", "1 à 2,5 l"},
      {"moins trois degrés et demi", "-3,5 \u00B0"}, {"deux virgule cinq litres et demi", "-"},
      {"deux ans et demi", "-"}, {"trois et demi", "-"}, {"litres et demi", "-"},
  });
}

// Every unit of the tables, each in the form the table writes it.
TEST(Measure, EveryUnit) {
  // Where a unit has two rows, they differ in singular and plural, which both lead to one sign.
  // The micro sign is given as U+00B5; the Greek letter mu looks the same but is another character
  // and would fail. A unit added to the tables should be added here in both numbers.
  check(measure::parse, {
      {"deux par kilomètre carré", "2 /km\u00B2"}, {"deux par mètre cube", "2 /m\u00B3"}, {"deux par kilomètre", "2 /km"},
      {"deux par mètre", "2 /m"}, {"deux par seconde", "2 /s"}, {"deux par heure", "2 /h"}, {"deux par minute", "2 /min"},
      {"deux par litre", "2 /l"}, {"un kilomètre par heure", "1 km/h"}, {"un kilomètre heure", "1 km/h"},
      {"un mètre par seconde", "1 m/s"}, {"deux kilomètres carrés", "2 km\u00B2"}, {"un kilomètre carré", "1 km\u00B2"},
      {"un mètre carré", "1 m\u00B2"}, {"deux centimètres carrés", "2 cm\u00B2"}, {"un centimètre carré", "1 cm\u00B2"},
      {"deux mètres cubes", "2 m\u00B3"}, {"un mètre cube", "1 m\u00B3"}, {"un centimètre cube", "1 cm\u00B3"},
      {"un mètre", "1 m"}, {"deux centimètres", "2 cm"}, {"un centimètre", "1 cm"}, {"deux millimètres", "2 mm"},
      {"un millimètre", "1 mm"}, {"deux micromètres", "2 \u00B5m"}, {"un micromètre", "1 \u00B5m"},
      {"deux kilogrammes", "2 kg"}, {"un kilogramme", "1 kg"}, {"deux grammes", "2 g"}, {"un gramme", "1 g"},
      {"deux tonnes", "2 t"}, {"une tonne", "1 t"}, {"deux litres", "2 l"}, {"un litre", "1 l"},
      {"deux millilitres", "2 ml"}, {"un millilitre", "1 ml"}, {"deux heures", "2 h"}, {"une heure", "1 h"},
      {"deux minutes", "2 min"}, {"une minute", "1 min"}, {"deux secondes", "2 s"}, {"une seconde", "1 s"},
      {"un degré celsius", "1 \u00B0C"}, {"deux degrés celsius", "2 \u00B0C"}, {"un degré", "1 \u00B0"},
      {"un gigaoctet", "1 Go"}, {"deux mégaoctets", "2 Mo"}, {"un mégaoctet", "1 Mo"}, {"deux kilooctets", "2 Ko"},
      {"un kilooctet", "1 Ko"}, {"deux kilowatts", "2 kW"}, {"un kilowatt", "1 kW"}, {"deux watts", "2 W"},
      {"un watt", "1 W"},
  });
}

// The digits are gathered first and cut into pairs afterwards, so an odd one is left at the end:
// seven digits give "12 34 56 7". Six digits are the least that count as a telephone number; five
// are refused. Nine digits said without the leading zero get it back, as "six douze trente-quatre
// cinquante-six soixante-dix-huit" does.
TEST(Telephone, DigitsInPairs) {
  // "double" and "triple" repeat the one digit after them before the pairs are cut, so "triple
  // sept un deux trois" is 777123 and comes out as "77 71 23". They need a single digit: "double
  // dix" is refused, and so is a "double" with nothing after it.
  check(telephone::parse, {
      {"zéro six douze trente-quatre cinquante-six soixante-dix-huit", "06 12 34 56 78"},
      {"six douze trente-quatre cinquante-six soixante-dix-huit", "06 12 34 56 78"},
      {"un deux trois quatre cinq six", "12 34 56"}, {"un deux trois quatre cinq six sept", "12 34 56 7"},
      {"double zéro trente-trois un deux trois quatre cinq six", "00 33 12 34 56"},
      {"triple sept un deux trois", "77 71 23"}, {"un deux trois", "-"}, {"un deux trois quatre cinq", "-"},
      {"cent deux trois quatre cinq six", "-"}, {"double dix un deux trois quatre", "-"},
      {"un deux trois quatre cinq double", "-"},
      {"quatre-vingt-dix-neuf un deux trois quatre cinq", "99 12 34 5"},
      // Pairs said as compounds with blanks; a digit word begins none ("quatre vingt" is 4 20).
      {"zéro six douze trente quatre cinquante six soixante dix huit", "06 12 34 56 78"},
      {"zéro six soixante et onze nonante neuf dix sept vingt", "06 71 99 17 20"},
      {"zéro six quatre vingt un deux", "06 4 20 12"}, {"zéro six vingt un deux trois", "06 20 12 3"},
      // Past ten digits or short of nine, a pair said as one number stays apart from the digits
      // said one by one around it, which are paired on their own.
      {"zéro trois zéro douze trente-quatre", "03 0 12 34"}, {"douze zéro trois zéro trente-quatre", "12 03 0 34"},
      {"zéro un deux trois quatre cinq six sept huit neuf dix", "01 23 45 67 89 10"},
      {"douze trente-quatre cinquante-six", "12 34 56"}, {"zéro douze trois quatre cinq", "0 12 34 5"},
      {"zéro trois zéro douze trente-quatre cinquante-six", "03 0 12 34 56"},
      {"zéro six douze trente-quatre cinquante-six soixante-dix-huit quatre-vingt-dix", "06 12 34 56 78 90"},
      // Whole hundreds said as one group, as a toll-free number says its 800.
      {"zéro huit cents douze trente-quatre cinquante-six", "08 00 12 34 56"},
      {"zéro huit cent douze trente-quatre cinquante-six", "08 00 12 34 56"},
      {"zéro deux cents douze trente-quatre cinquante-six", "02 00 12 34 56"},
      {"zéro neuf cents un deux trois quatre cinq six", "09 00 12 34 56"},
      {"zéro un cent douze trente-quatre cinquante-six", "-"}, {"zéro huit cents", "-"},
  });
}

// Hours run from 0 to 23 and minutes from 0 to 59; "vingt-quatre heures" and "deux heures
// soixante" are refused and not carried over. "moins" borrows from the hour before, and before
// midnight from the day before: "minuit moins cinq" is 23 h 55, and "midi moins cinquante-neuf" is
// 11 h 01.
TEST(Time, HoursMinutesNoonAndMidnight) {
  // "du soir" adds twelve only to an hour below twelve: two becomes 14, while "douze heures du
  // soir" and "treize heures du soir" keep their hour. Minutes are written with two digits ("14 h
  // 05"), and a full hour is written without any ("2 h"). "midinette" checks that "midi" is
  // matched as a word and not as a beginning.
  check(time::parse, {
      {"deux heures", "2 h"}, {"une heure", "1 h"}, {"une heure du matin", "1 h"}, {"deux heures du soir", "14 h"},
      {"treize heures du soir", "13 h"}, {"douze heures du soir", "12 h"}, {"quatorze heures trente", "14 h 30"},
      {"quatorze heures cinq", "14 h 05"}, {"trois heures cinq de l'après-midi", "15 h 05"},
      {"deux heures soixante", "-"}, {"quatorze heures cinquante-neuf", "14 h 59"}, {"vingt-cinq heures", "-"},
      {"vingt-trois heures", "23 h"}, {"vingt-quatre heures", "-"}, {"onze heures du soir", "23 h"},
      {"midi moins cinquante-neuf", "11 h 01"}, {"minuit cinquante-neuf", "0 h 59"},
      {"huit heures et demie", "8 h 30"}, {"huit heures et demie du soir", "20 h 30"},
      {"huit heures et trois quarts", "8 h 45"}, {"deux heures et quart", "2 h 15"},
      {"sept heures et quart du soir", "19 h 15"}, {"une heure et demie", "1 h 30"}, {"une heure et quart", "1 h 15"},
      {"une heure et trois quarts", "1 h 45"}, {"vingt-quatre heures et quart", "-"}, {"heures et quart", "-"},
      {"trois heures moins le quart", "2 h 45"}, {"trois heures moins dix", "2 h 50"},
      {"trois heures moins soixante-dix", "-"}, {"midi", "12 h"}, {"minuit", "0 h"},
      {"midi moins le quart", "11 h 45"}, {"midi moins cinq", "11 h 55"}, {"midi moins soixante", "-"},
      {"minuit dix", "0 h 10"}, {"minuit soixante", "-"},
      // Midday and midnight take every part an hour takes.
      {"midi et demie", "12 h 30"}, {"midi et demi", "12 h 30"}, {"midi et quart", "12 h 15"},
      {"minuit et demie", "0 h 30"}, {"minuit et demi", "0 h 30"}, {"minuit et quart", "0 h 15"},
      {"minuit moins le quart", "23 h 45"}, {"minuit moins cinq", "23 h 55"}, {"minuit moins soixante", "-"},
      {"midi cinq", "12 h 05"}, {"midi cinquante-neuf", "12 h 59"}, {"midi soixante", "-"},
      {"midi et trois quarts", "-"}, {"midinette", "-"}, {"minuit et", "-"},
      // "une heure" takes the minutes before it as "deux heures" does.
      {"une heure moins le quart", "0 h 45"}, {"une heure moins cinq", "0 h 55"},
      {"une heure moins cinquante-neuf", "0 h 01"}, {"une heure moins soixante", "-"},
      {"deux heures moins cinq", "1 h 55"}, {"vingt-trois heures moins le quart", "22 h 45"},
      // And the minutes after it.
      {"une heure dix", "1 h 10"}, {"une heure cinq", "1 h 05"}, {"une heure cinquante-neuf", "1 h 59"},
      {"une heure soixante", "-"}, {"une heure dix du soir", "13 h 10"}, {"une heure deux points zéro cinq", "1 h 05"},
  });
}

// Every member of the spoken tables the grammars read, with its written form.
TEST(SpokenTables, EveryMember) {
  // words_to_number returns a number and the table holds text, so this adapter gives it the shape
  // of a grammar. Going round parse lets single digits be tested: "une" is 1 and "neuf" is 9 here,
  // where parse leaves both as words.
  check([](std::string_view t) -> std::optional<std::string> {
    const auto value = cardinal::words_to_number(t);
    // A refusal has to be passed on before the value is read, since an empty optional holds
    // nothing to convert. Both spellings of zero end here, "zero" for its total of 0 and "zéro" as
    // an unknown word.
    if (!value) return std::nullopt;
    return en::to_decimal(*value);
  }, {{"deux cents", "200"}, {"deux cent", "200"}, {"deux mille", "2000"}, {"un million", "1000000"}, {"deux millions", "2000000"}, {"un milliard", "1000000000"}, {"deux milliards", "2000000000"}, {"un billion", "1000000000000"}, {"deux billions", "2000000000000"}, {"un billiard", "1000000000000000"}, {"deux billiards", "2000000000000000"}, {"un trillion", "1000000000000000000"}, {"deux trillions", "2000000000000000000"}, {"dix", "10"}, {"onze", "11"}, {"douze", "12"}, {"treize", "13"}, {"quatorze", "14"}, {"quinze", "15"}, {"seize", "16"}, {"trente", "30"}, {"quarante", "40"}, {"cinquante", "50"}, {"soixante", "60"}, {"septante", "70"}, {"huitante", "80"}, {"octante", "80"}, {"nonante", "90"}, {"zero", "-"}, {"zéro", "-"}, {"une", "1"}, {"neuf", "9"}, {"dix-sept", "17"}, {"vingt", "20"}, {"quatre-vingts", "80"}, {"quatre-vingt-dix", "90"}, {"soixante-dix", "70"}, {"vingt et un", "21"}});
  // Each of the twelve months is read twice, with the day alone and with a year after it, because
  // a month at the end of the span and one followed by more words are separate cases. The accents
  // of "février", "août" and "décembre" must come through unchanged.
  check(date::parse, {{"trois janvier", "3 janvier"}, {"trois février", "3 février"}, {"trois mars", "3 mars"}, {"trois avril", "3 avril"}, {"trois mai", "3 mai"}, {"trois juin", "3 juin"}, {"trois juillet", "3 juillet"}, {"trois août", "3 août"}, {"trois septembre", "3 septembre"}, {"trois octobre", "3 octobre"}, {"trois novembre", "3 novembre"}, {"trois décembre", "3 décembre"}, {"trois janvier deux mille", "3 janvier 2000"}, {"trois février deux mille", "3 février 2000"}, {"trois mars deux mille", "3 mars 2000"}, {"trois avril deux mille", "3 avril 2000"}, {"trois mai deux mille", "3 mai 2000"}, {"trois juin deux mille", "3 juin 2000"}, {"trois juillet deux mille", "3 juillet 2000"}, {"trois août deux mille", "3 août 2000"}, {"trois septembre deux mille", "3 septembre 2000"}, {"trois octobre deux mille", "3 octobre 2000"}, {"trois novembre deux mille", "3 novembre 2000"}, {"trois décembre deux mille", "3 décembre 2000"}});
  // After a word of money a name that is also a noun's is the currency's.
  check(money::parse_after_money_word, {{"sept livres", "7 £"}, {"sept livre", "7 £"}, {"un livre", "-"}, {"sept euros", "7 €"},
                                        {"cinq ou six livres", "5 £ ou 6 £"}});
  // Asked directly, since is_money_word answers yes or no and has no written form for check to
  // compare.
  EXPECT_TRUE(money::is_money_word("coûtent"));
  // A capital makes no difference: "Coûte" counts as well as "coûtent".
  for (const char* word : {"payé", "prix", "Coûte", "doit"}) EXPECT_TRUE(money::is_money_word(word)) << word;
  // "pays" and "pain" begin like "payé", and "co" begins like "coûte", so sharing the first
  // letters with a money word must not be enough. A word accepted by mistake would let "sept
  // livres" after it be written as pounds.
  for (const char* word : {"pays", "pain", "acheté", "lu", "co"}) EXPECT_FALSE(money::is_money_word(word)) << word;
  // Number agreement is not required: "sept euro" is written like "sept euros", so a transcript
  // without the plural s still reads. With a large scale the word itself is kept as it was said,
  // singular or plural. "livres" is refused alone, as in the rows after "vingt et une", but "dix
  // pence" after it settles the currency.
  check(money::parse, {{"sept euros", "7 €"}, {"sept euro", "7 €"}, {"sept dollars", "7 $"}, {"sept dollar", "7 $"}, {"sept dollars canadiens", "7 $ CA"}, {"sept dollar canadien", "7 $ CA"}, {"sept livres sterling", "7 £"}, {"sept livre sterling", "7 £"}, {"sept livres", "-"}, {"sept livre", "-"}, {"vingt et une livres", "-"}, {"sept francs suisses", "7 CHF"}, {"sept franc suisse", "7 CHF"}, {"sept wons", "7 ₩"}, {"sept won", "7 ₩"}, {"sept yens", "7 ¥"}, {"sept yen", "7 ¥"}, {"sept euros et dix centimes", "7,10 €"}, {"sept euros et un centime", "7,01 €"}, {"sept francs suisses et dix centimes", "7,10 CHF"}, {"sept livres et dix pence", "7,10 £"}, {"dix centimes", "0,10 €"}, {"sept trillions d'euros", "7 trillions d'euros"}, {"sept trillion d'euros", "7 trillion d'euros"}, {"sept billiards d'euros", "7 billiards d'euros"}, {"sept billiard d'euros", "7 billiard d'euros"}, {"sept billions d'euros", "7 billions d'euros"}, {"sept billion d'euros", "7 billion d'euros"}, {"sept milliards d'euros", "7 milliards d'euros"}, {"sept milliard d'euros", "7 milliard d'euros"}, {"sept millions d'euros", "7 millions d'euros"}, {"sept million d'euros", "7 million d'euros"}});
  // The count stays at six so that the unit alone changes from row to row, plural first and then
  // singular where there are both. The signs are typed as characters here and as escapes in the
  // earlier tests; they are the same bytes as long as the source is kept in UTF-8.
  check(measure::parse, {{"six kilomètres", "6 km"}, {"six kilomètre", "6 km"}, {"six mètres", "6 m"}, {"six mètre", "6 m"}, {"six centimètres", "6 cm"}, {"six centimètre", "6 cm"}, {"six millimètres", "6 mm"}, {"six millimètre", "6 mm"}, {"six micromètres", "6 µm"}, {"six micromètre", "6 µm"}, {"six kilogrammes", "6 kg"}, {"six kilogramme", "6 kg"}, {"six grammes", "6 g"}, {"six gramme", "6 g"}, {"six tonnes", "6 t"}, {"six tonne", "6 t"}, {"six litres", "6 l"}, {"six litre", "6 l"}, {"six millilitres", "6 ml"}, {"six millilitre", "6 ml"}, {"six heures", "6 h"}, {"six heure", "6 h"}, {"six minutes", "6 min"}, {"six minute", "6 min"}, {"six secondes", "6 s"}, {"six seconde", "6 s"}, {"six degrés celsius", "6 °C"}, {"six degré celsius", "6 °C"}, {"six degrés", "6 °"}, {"six degré", "6 °"}, {"six gigaoctets", "6 Go"}, {"six gigaoctet", "6 Go"}, {"six mégaoctets", "6 Mo"}, {"six mégaoctet", "6 Mo"}, {"six kilooctets", "6 Ko"}, {"six kilooctet", "6 Ko"}, {"six kilowatts", "6 kW"}, {"six kilowatt", "6 kW"}, {"six watts", "6 W"}, {"six watt", "6 W"}, {"six pour cent", "6 %"}, {"six pourcent", "6 %"}, {"six kilomètres carrés", "6 km²"}, {"six kilomètre carré", "6 km²"}, {"six mètres carrés", "6 m²"}, {"six mètre carré", "6 m²"}, {"six centimètres carrés", "6 cm²"}, {"six centimètre carré", "6 cm²"}, {"six mètres cubes", "6 m³"}, {"six mètre cube", "6 m³"}, {"six centimètres cubes", "6 cm³"}, {"six centimètre cube", "6 cm³"}, {"six kilomètres par heure", "6 km/h"}, {"six kilomètre par heure", "6 km/h"}, {"six kilomètres heure", "6 km/h"}, {"six kilomètre heure", "6 km/h"}, {"six mètres par seconde", "6 m/s"}, {"six mètre par seconde", "6 m/s"}, {"six par kilomètre carré", "6 /km²"}, {"six par mètre carré", "6 /m²"}, {"six par mètre cube", "6 /m³"}, {"six par kilomètre", "6 /km"}, {"six par mètre", "6 /m"}, {"six par seconde", "6 /s"}, {"six par heure", "6 /h"}, {"six par minute", "6 /min"}, {"six par litre", "6 /l"}});
  // Each digit word is read after the comma, zero with and without its accent. Three decimals end
  // without a blank ("2,141"), the fourth starts a new group ("2,141 6") and the seventh another
  // ("2,141 659 2"), so a blank stands only between groups and never at the end.
  check(decimal::parse, {{"deux virgule zero", "2,0"}, {"deux virgule zéro", "2,0"}, {"deux virgule un", "2,1"}, {"deux virgule une", "2,1"}, {"deux virgule deux", "2,2"}, {"deux virgule trois", "2,3"}, {"deux virgule quatre", "2,4"}, {"deux virgule cinq", "2,5"}, {"deux virgule six", "2,6"}, {"deux virgule sept", "2,7"}, {"deux virgule huit", "2,8"}, {"deux virgule neuf", "2,9"}, {"deux virgule un quatre un six", "2,141 6"}, {"deux virgule un quatre un", "2,141"},
                         {"deux virgule un quatre un six cinq neuf deux", "2,141 659 2"}});
  // "zéro une deux trois quatre" has five digits and is refused. With "double" before "deux" the
  // digits are 012234, just enough, and with "triple" 0122234, whose last digit stands alone.
  check(telephone::parse, {{"zero un deux trois quatre cinq six sept huit neuf", "01 23 45 67 89"},
                           {"zéro une deux trois quatre", "-"}, {"zéro une double deux trois quatre", "01 22 34"},
                           {"zéro une triple deux trois quatre", "01 22 23 4"}});
  // Dotted: ten digits from a zero, a "point" between every two groups of two, and no other shape.
  check(telephone::parse, {{"zéro six point douze point trente-quatre point cinquante-six point soixante-dix-huit", "06.12.34.56.78"},
                           {"zéro six point un deux point trois quatre point cinq six point sept huit", "06.12.34.56.78"},
                           {"zéro six point douze point trente quatre point cinquante six point quatre vingt dix neuf", "06.12.34.56.99"},
                           {"zéro six point douze point vingt un point cinquante six point soixante dix", "-"},
                           {"zéro six point douze point trente-quatre point cinquante-six point sept", "-"},
                           {"un six point douze point trente-quatre point cinquante-six point soixante-dix-huit", "-"},
                           {"zéro six point douze point trente-quatre point cinquante-six point soixante-dix-huit point dix", "-"},
                           {"zéro six point douze point trente-quatre point cinquante-six point", "-"},
                           {"zéro six point douze point trente-quatre point cinquante-six point soixante-dix-huit point", "-"},
                           {"zéro six douze point trente-quatre point cinquante-six point soixante-dix-huit", "-"},
                           {"zéro six point cent point trente-quatre point cinquante-six point soixante-dix-huit", "-"},
                           {"zéro six point douze trois point trente-quatre point cinquante-six point soixante-dix-huit", "-"},
                           {"point zéro six point douze point trente-quatre point cinquante-six point soixante-dix", "-"}});
  // Hyphens left over at a word's edge or doubled must not hide the number before the ordinal:
  // "vingt--unième" still reads as twenty and one.
  check(ordinal::parse, {{"vingt- premier", "20ᵉʳ"}, {"vingt--unième", "21ᵉ"}});
  // A first or second word said before the suffix word counts as that word's own value once.
  check(ordinal::parse, {{"premier premier", "1ᵉʳ"}, {"première premières", "1ʳᵉˢ"}, {"second seconde", "2ᵈᵉ"},
                         {"seconde seconds", "2ᵈˢ"}, {"premier second", "1ᵈ"}, {"second premier", "2ᵉʳ"}});
  // "une" counts as one just as "un" does, whatever the gender of the word after it.
  check(fraction::parse, {{"un quart", "1/4"}, {"une demi", "1/2"}, {"un tiers", "1/3"}, {"une huitième", "1/8"}});
  // "deux points" between the hour and the minutes is the spoken colon, not a two. In "huit heures
  // deux points zéro neuf" the zero only fills the tens of the minutes, giving 09; before "dix"
  // there is no place left for it, so the time is refused.
  check(time::parse, {{"trois heures", "3 h"}, {"une heure", "1 h"}, {"trois heure", "3 h"}, {"vingt-cinq heures", "-"},
                      // A zero said before the minutes after a colon leads one digit only.
                      {"huit heures deux points zéro neuf", "8 h 09"}, {"huit heures deux points zéro dix", "-"}});
  // Each digit of the decimal places, said two by two.
  check(decimal::parse, {{"deux virgule zéro zero", "2,00"}, {"deux virgule un une", "2,11"}, {"deux virgule deux trois", "2,23"},
                         {"deux virgule quatre cinq", "2,45"}, {"deux virgule six sept", "2,67"}, {"deux virgule huit neuf", "2,89"}});
  // An international number holds six digits or more after its country code.
  check(telephone::parse, {{"plus trois trois un deux trois quatre cinq six", "+33 12 34 56"},
                           {"plus trois trois un deux trois quatre cinq", "-"}});
  // The count is three in nearly all of these rows so that the plural denominators are read, with
  // a few singular ones at the end. "trois quatrièmes" and "trois quarts" both give 3/4, and 3/3
  // and 3/6 stay unreduced.
  check(fraction::parse, {{"trois quatrièmes", "3/4"}, {"trois cinquièmes", "3/5"}, {"trois sixièmes", "3/6"}, {"trois septièmes", "3/7"}, {"trois huitièmes", "3/8"}, {"trois neuvièmes", "3/9"}, {"trois dixièmes", "3/10"}, {"trois onzièmes", "3/11"}, {"trois douzièmes", "3/12"}, {"trois treizièmes", "3/13"}, {"trois quatorzièmes", "3/14"}, {"trois quinzièmes", "3/15"}, {"trois seizièmes", "3/16"}, {"trois dix-septièmes", "3/17"}, {"trois dix-huitièmes", "3/18"}, {"trois dix-neuvièmes", "3/19"}, {"trois vingtièmes", "3/20"}, {"trois trentièmes", "3/30"}, {"trois quarantièmes", "3/40"}, {"trois cinquantièmes", "3/50"}, {"trois soixantièmes", "3/60"}, {"trois soixante-dixièmes", "3/70"}, {"trois quatre-vingtièmes", "3/80"}, {"trois quatre-vingt-dixièmes", "3/90"}, {"trois centièmes", "3/100"}, {"un quatrième", "1/4"}, {"un cinquième", "1/5"}, {"un sixième", "1/6"}, {"trois demis", "3/2"}, {"trois tiers", "3/3"}, {"trois quarts", "3/4"}, {"un demi", "1/2"}});
  check(ordinal::parse, {{"millième siècle", "Mᵉ siècle"}, {"neuf centième siècle", "CMᵉ siècle"}, {"cinq centième siècle", "Dᵉ siècle"}, {"quatre centième siècle", "CDᵉ siècle"}, {"centième siècle", "Cᵉ siècle"}, {"quatre-vingt-dixième siècle", "XCᵉ siècle"}, {"cinquantième siècle", "Lᵉ siècle"}, {"quarantième siècle", "XLᵉ siècle"}, {"dixième siècle", "Xᵉ siècle"}, {"neuvième siècle", "IXᵉ siècle"}, {"cinquième siècle", "Vᵉ siècle"}, {"quatrième siècle", "IVᵉ siècle"}, {"troisième siècle", "IIIᵉ siècle"}});
  // "point final" is a full stop like "point", but "final" alone names no sign and is refused. The
  // hyphen rows prove nothing in this table, for the reason given at the earlier punctuation test,
  // which checks them separately.
  check(punctuation::parse, {{"point d'interrogation", "?"}, {"point dinterrogation", "?"}, {"point d'exclamation", "!"}, {"point dexclamation", "!"}, {"guillemet ouvrant", "«"}, {"guillemet fermant", "»"}, {"parenthèse ouvrante", "("}, {"parenthèse fermante", ")"}, {"crochet ouvrant", "["}, {"crochet fermant", "]"}, {"accolade ouvrante", "{"}, {"accolade fermante", "}"}, {"deux points", ":"}, {"point virgule", ";"}, {"trait d'union", "-"}, {"barre oblique", "/"}, {"point", "."}, {"virgule", ","}, {"tiret", "-"}, {"arobase", "@"}, {"dièse", "#"}, {"pourcent", "%"}, {"plus", "+"}, {"égal", "="}, {"astérisque", "*"}, {"slash", "/"}, {"point final", "."}, {"final", "-"}});
}

}  // namespace
}  // namespace textnorm::itn::fr
