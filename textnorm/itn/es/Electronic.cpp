#include "textnorm/itn/es/Electronic.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/en/AddressNumbers.h"
#include "textnorm/itn/en/AddressParts.h"
#include "textnorm/itn/en/AddressSayings.h"
#include "textnorm/itn/es/Cardinal.h"
#include "textnorm/itn/es/Measure.h"
#include "textnorm/itn/es/Money.h"
#include "textnorm/tn/en/Ascii.h"

#include <utility>
#include <vector>

namespace textnorm::itn::es::electronic {
namespace {

std::size_t occurrences(std::string_view text, std::string_view needle) {
  std::size_t count = 0;
  for (auto at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + needle.size())) ++count;
  return count;
}

using en::AddressParts;
using en::AddressWord;

struct MultiWord {
  std::vector<std::string_view> words;
  std::string_view written;
};

bool isSeparator(std::string_view written) { return written.size() == 1 && !tn::en::isLetter(written[0]); }

std::optional<std::string_view> singleWord(std::string_view word) {
  static constexpr std::pair<std::string_view, std::string_view> kWords[] = {
      {"te", "t"},      {"pe", "p"},      {"ce", "c"},      {"de", "d"},     {"ge", "g"},    {"ka", "k"},
      {"cu", "q"},      {"ye", "y"},      {"ese", "s"},     {"efe", "f"},    {"ene", "n"},   {"eme", "m"},
      {"ele", "l"},     {"ere", "r"},     {"jota", "j"},    {"zeta", "z"},   {"punto", "."}, {"barra", "/"},
      {"guion", "-"},   {"guión", "-"},   {"hache", "h"},   {"equis", "x"},  {"arroba", "@"},
  };
  if (word.size() == 1 && tn::en::isLetter(word[0])) return word;
  for (const auto& [spoken, written] : kWords) {
    if (word == spoken) return written;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> parse(std::string_view text) {
  std::string t;
  for (const auto& word : en::with_address_sayings_plain(quillory::text::splitAtWhiteSpace(quillory::text::toLower(text)), "es")) {
    t += (t.empty() ? "" : " ") + word;
  }
  const bool at = t.find("arroba") != std::string::npos;
  if (!at && t.find("punto") == std::string::npos && t.find("barra") == std::string::npos) return std::nullopt;
  // Without "@" an address needs two separators ("dos puntos" counts as well as its "punto"), or
  // one before a known ending ("ejemplo punto com", "ejemplo punto mx"); the sentence loop leaves
  // a code that is a word ("punto es") to the words after it.
  const bool oneSeparator = occurrences(t, "punto") + occurrences(t, "barra") + occurrences(t, "dos puntos") < 2;
  const auto isNumberWord = [](std::string_view word) { return cardinal::words_to_number(word).has_value(); };
  const auto isDigit = [](std::string_view word) { return cardinal::word_to_digit(word).has_value(); };
  if (en::name_says_an_amount(t, {"arroba"}, "punto", {{money::parse, measure::parse}, isNumberWord, isDigit, "dos"})) {
    return std::nullopt;
  }
  static const en::AddressNumberWords kNumberWords{
      "punto", {"dos", "puntos"}, "barra", {"cero", "uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"},
      cardinal::words_to_number, {"arroba"}};
  const auto spoken = en::with_address_numbers_spelled(quillory::text::splitAtWhiteSpace(t), kNumberWords);
  const std::vector<std::string_view> words(spoken.begin(), spoken.end());
  if (words.size() < 3) return std::nullopt;
  static const std::vector<MultiWord> kMultiWords{
      {{"dos", "puntos"}, ":"},
      {{"guion", "bajo"}, "_"},
      {{"guión", "bajo"}, "_"},
      {{"barra", "baja"}, "_"},
      {{"doble", "ve"}, "w"},
      {{"signo", "de", "interrogación"}, "?"},
      {{"signo", "igual"}, "="},
      {{"i", "griega"}, "y"},
  };
  std::string out;
  AddressParts parts;
  for (std::size_t i = 0; i < words.size();) {
    const MultiWord* matched = nullptr;
    for (const auto& rule : kMultiWords) {
      if (i + rule.words.size() > words.size()) continue;
      bool all = true;
      for (std::size_t k = 0; k < rule.words.size() && all; ++k) all = words[i + k] == rule.words[k];
      if (all) {
        matched = &rule;
        break;
      }
    }
    if (matched != nullptr) {
      if (!parts.take(isSeparator(matched->written) ? AddressWord::separator : AddressWord::spelled)) return std::nullopt;
      out += matched->written;
      i += matched->words.size();
      continue;
    }
    const std::string_view word = words[i++];
    if (en::holds_sentence_mark(word)) return std::nullopt;
    // "un" before another digit is the digit one ("un dos punto pdf"), elsewhere the article.
    if ((word == "un" || word == "una") && i < words.size() && cardinal::word_to_digit(words[i])) {
      if (!parts.take(AddressWord::spelled)) return std::nullopt;
      out += '1';
      continue;
    }
    // Articles, pronouns and prepositions of the sentence; no letter's name ("te", "de") is one.
    static const std::vector<std::string_view> kSentenceWords = {
        "es",  "en",  "el",  "la",  "lo",  "los", "las", "le",   "les",  "mi",   "mis",   "tu",  "tus",
        "su",  "sus", "que", "con", "por", "para", "del", "al",  "un",   "una",  "se",    "me",  "nos",
        "no",  "son", "está", "era", "fue", "sin", "como", "pero", "muy"};
    // A separator's word: "punto", "barra", "guion", "arroba", or the first of "dos puntos".
    const auto separatorAt = [&](std::size_t k) {
      const auto single = singleWord(words[k]);
      return (single && isSeparator(*single)) || (words[k] == "dos" && k + 1 < words.size() && words[k + 1] == "puntos");
    };
    // A word between two separators is a label, and so is one the hyphen joins to the next ("mi
    // guion sitio punto com").
    const bool betweenSeparators =
        i < words.size() && ((i >= 2 && separatorAt(i - 2) && separatorAt(i)) || words[i] == "guion" || words[i] == "guión");
    if (en::is_sentence_word(word, i >= 2 && words[i - 2] == "punto", betweenSeparators, kSentenceWords)) return std::nullopt;
    // "de" after "punto" is the preposition ("punto de venta"), or Germany's ending where it ends
    // the host; never the letter d.
    if (word == "de" && i >= 2 && words[i - 2] == "punto") {
      const bool hostEnds = i == words.size() || words[i] == "barra" || (words[i] == "dos" && i + 1 < words.size() && words[i + 1] == "puntos");
      if (!en::is_ending_de(out, hostEnds)) return std::nullopt;
      if (!parts.take(AddressWord::plain)) return std::nullopt;
      out += word;
      continue;
    }
    if (const auto written = singleWord(word)) {
      // The conjunctions and the prepositions "a" and "de" are letters too.
      const bool letterWord = word == "a" || word == "e" || word == "o" || word == "u" || word == "y" || word == "de";
      const AddressWord kind = *written == "/"        ? AddressWord::pathSeparator
                               : isSeparator(*written) ? AddressWord::separator
                               : letterWord          ? AddressWord::spelledWord
                                                     : AddressWord::spelled;
      if (!parts.take(kind)) return std::nullopt;
      out += *written;
    } else if (const auto digit = cardinal::word_to_digit(word)) {
      if (!parts.take(AddressWord::spelled)) return std::nullopt;
      out += static_cast<char>('0' + *digit);
    } else if (word.size() > 1) {
      if (!parts.take(en::spelled_or_plain(word))) return std::nullopt;
      out += word;
    } else {
      return std::nullopt;
    }
  }
  if (!parts.may_end() || !en::is_whole_address(out)) return std::nullopt;
  if (!at && oneSeparator && !en::ends_in_known_ending(out)) return std::nullopt;
  return out;
}

}  // namespace textnorm::itn::es::electronic
