#pragma once
// Telephone numbers said in groups. A speech recogniser puts a comma between the groups of a
// number said digit by digit ("five five five, one two three, four five six seven", "null drei
// null, eins zwei drei ...", "zéro six, douze, trente-quatre ..."; a comma that stands apart, "five
// five five , one two three", as well): the groups are the number they are without the commas.
// They are read as one when every group is words of numbers, the first of two words or more, and
// the language's telephone reading takes them whole, from the first group to the end of a later
// one. A list of counts ("two, three, four apples"), of years or of amounts begins with a group of
// one word, or holds words of no number, and stays a list. A last group of one word before a noun
// it counts ("..., four five six seven, two kids") is that count, no group of the number.
#include "textnorm/core/Pretoken.h"
#include "textnorm/core/SentenceLoop.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace textnorm {

class TelephoneGroups {
 public:
  // `isGroupWord`: whether a word (in lower case) is one a group is said in, in `language`.
  TelephoneGroups(const std::vector<Pretoken>& tokens, const NumberWordTest& isGroupWord, std::string_view language);

  // The sentence's tokens without the commas between groups.
  const std::vector<Pretoken>& joined() const { return joined_; }

  // Reads the joined tokens [from, to) as a telephone number, or gives none.
  using Reader = std::function<std::optional<std::string>(std::size_t from, std::size_t to)>;
  // The number of the groups that begin at token `start` of the sentence and end at most at
  // `endLimit`: the longest run of two groups or more that `read` takes, ending where it ends.
  std::optional<SpanMatch> read(std::size_t start, std::size_t endLimit, const Reader& read) const;

 private:
  const std::vector<Pretoken>& tokens_;
  std::string language_;
  std::vector<bool> groupWord_;   // by token of the sentence, and false past its end
  std::vector<bool> groupComma_;  // by token of the sentence, and false past its end
  std::vector<Pretoken> joined_;
  std::vector<std::size_t> at_;  // the joined index of each token of the sentence, and of its end
};

// Whether `word` (in lower case) is one a group of a German, Spanish or French telephone number is
// said in: a number word (`isNumberWord`, which takes "zéro" and "cero"), a German digit word of
// the telephone grammar ("null"), a word that says a digit twice or three times ("double",
// "triple", Spanish "doble", German "doppel"), or the "plus" ("más") of a country code.
bool is_group_word(std::string_view language, std::string_view word, const NumberWordTest& isNumberWord);

// The telephone reading of one span of German, Spanish or French (the last grammar of the
// language's chain), none for any other language.
std::optional<std::string> read_telephone(std::string_view language, std::string_view span);

// The Hindi text with the commas taken out that part the groups of a telephone number, where the
// Hindi passes read the groups without them as one run of seven digits or more ("नौ आठ सात, छह
// पाँच चार, तीन दो एक शून्य" is read as "नौ आठ सात छह पाँच चार तीन दो एक शून्य"): the passes read
// the text clause by clause, a mark closing each, so the groups would stay apart.
std::string hindi_without_group_commas(std::string_view text);

// Whether a match from `start` is a telephone number whose last word is a count of the noun
// after it ("null drei null eins zwei drei vier fünf sechs sieben zwei Kinder"): the number
// without that word is still one of seven digits or more, in `language` (German, Spanish or
// French), so the word is the noun's count and no digit of the number.
bool counts_noun_after_number(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                              std::string_view language, const NumberWordTest& isNumberWord);

}  // namespace textnorm
