#include "textnorm/pipelines/FrenchOrdinal.h"

#include "textnorm/pipelines/DashedPair.h"
#include "textnorm/tn/en/Ascii.h"
#include "textnorm/tn/en/Roman.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace textnorm::fst {
namespace {

// A plural's "s" apart from its ordinal.
constexpr std::string_view kPluralApart = " \u2060s";

// The raised letters of the endings and their plain letters.
constexpr std::pair<std::string_view, char> kRaised[] = {
    {"\u1D49", 'e'}, {"\u02B3", 'r'}, {"\u02E2", 's'}, {"\u1D48", 'd'}, {"\u207F", 'n'}};

// The singular endings an ordinal is written with, and the plain one the grammars read for it.
enum class Rank { first, second, any };
struct Ending {
  std::string_view written, plain;
  Rank rank;
};
constexpr Ending kEndings[] = {{"er", "er", Rank::first}, {"re", "re", Rank::first},  {"ère", "re", Rank::first},
                               {"d", "d", Rank::second},  {"de", "de", Rank::second}, {"nd", "nd", Rank::second},
                               {"nde", "nde", Rank::second}, {"e", "e", Rank::any},   {"ème", "e", Rank::any},
                               {"ième", "e", Rank::any}};

// `ending` with its raised letters plain, or nothing where a letter is neither raised nor one of
// an ending's.
std::optional<std::string> plainEnding(std::string_view ending) {
  std::string plain;
  for (std::size_t at = 0; at < ending.size();) {
    const auto raised = std::find_if(std::begin(kRaised), std::end(kRaised), [&](const auto& r) { return ending.substr(at, r.first.size()) == r.first; });
    if (raised != std::end(kRaised)) {
      plain += raised->second;
      at += raised->first.size();
    } else if (ending.compare(at, 2, "è") == 0) {
      plain += "è";
      at += 2;
    } else if (std::string_view("erdnims").find(ending[at]) != std::string_view::npos) {
      plain += ending[at++];
    } else {
      return std::nullopt;
    }
  }
  return plain;
}

// The capital roman numerals of the ordinals of rulers, centuries and a text's parts.
bool isNumeral(char c) { return std::string_view("IVXLC").find(c) != std::string_view::npos; }

// The value of a number of digits or capital roman numerals that opens an ordinal, or 0.
unsigned numberOf(std::string_view number) {
  if (number.empty()) return 0;
  if (std::all_of(number.begin(), number.end(), tn::en::isDigit)) {
    return number[0] == '0' || number.size() > 6 ? 0 : static_cast<unsigned>(std::stoul(std::string(number)));
  }
  return tn::en::roman::roman_value(number).value_or(0);
}

}  // namespace

std::string with_french_ordinals_plain(std::string_view text, std::string_view code) {
  if (code != "fr") return std::string(text);
  return with_words_rewritten(text, [](const std::vector<std::string_view>& sentence, std::size_t i) {
    const std::string_view word = sentence[i];
    const std::size_t digits = std::find_if_not(word.begin(), word.end(), tn::en::isDigit) - word.begin();
    const std::size_t numeral = std::find_if_not(word.begin(), word.end(), isNumeral) - word.begin();
    // A roman numeral's plain endings are read as they stand ("XXIe", "Ier"); raised ones are
    // read here, which keeps words as "Les" and "Ces" words.
    const bool raised = std::any_of(std::begin(kRaised), std::end(kRaised), [&](const auto& r) { return word.find(r.first) != std::string_view::npos; });
    const std::size_t numberEnd = digits > 0 ? digits : raised ? numeral : 0;
    std::size_t marks = word.size();
    while (marks > numberEnd && std::string_view(".,;:!?)").find(word[marks - 1]) != std::string_view::npos) --marks;
    const unsigned value = numberOf(word.substr(0, numberEnd));
    const auto plain = value == 0 || marks == numberEnd ? std::nullopt : plainEnding(word.substr(numberEnd, marks - numberEnd));
    if (!plain) return std::string(word);
    const bool plural = plain->size() > 1 && plain->back() == 's';
    const std::string_view singular = std::string_view(*plain).substr(0, plain->size() - (plural ? 1 : 0));
    const auto ending = std::find_if(std::begin(kEndings), std::end(kEndings), [&](const Ending& e) { return e.written == singular; });
    if (ending == std::end(kEndings)) return std::string(word);
    const bool fits = ending->rank == Rank::any ? value > 1 : ending->rank == Rank::first ? value == 1 : value == 2;
    if (!fits) return std::string(word);
    std::string out(word.substr(0, numberEnd));
    out.append(ending->plain);
    // The grammars read the second's plural whole.
    if (plural) out.append(ending->rank == Rank::second ? "s" : kPluralApart);
    return out.append(word.substr(marks));
  });
}

std::string with_french_plurals_joined(std::string_view spoken) {
  std::string out;
  out.reserve(spoken.size());
  for (std::size_t at = 0; at < spoken.size();) {
    if (spoken.compare(at, kPluralApart.size(), kPluralApart) == 0) {
      out += 's';
      at += kPluralApart.size();
    } else {
      out += spoken[at++];
    }
  }
  return out;
}

}  // namespace textnorm::fst
