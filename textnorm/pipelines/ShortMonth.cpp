#include "textnorm/pipelines/ShortMonth.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/de/Date.h"
#include "textnorm/pipelines/DashedPair.h"
#include "textnorm/tn/en/Ascii.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace textnorm::fst {
namespace {

// The French months written short and their names; March, May, June and August are written whole.
constexpr std::pair<std::string_view, std::string_view> kFrenchShortMonths[] = {
    {"janv.", "janvier"}, {"févr.", "février"}, {"fév.", "février"},  {"avr.", "avril"},    {"juil.", "juillet"},
    {"juill.", "juillet"}, {"sept.", "septembre"}, {"oct.", "octobre"}, {"nov.", "novembre"}, {"déc.", "décembre"}};

std::optional<std::string> monthOf(std::string_view written, std::string_view code) {
  // German writes September short with its "t" too.
  if (code == "de") return written == "Sept." ? std::string("September") : itn::de::date::month_of_short_name(written);
  for (const auto& [shortName, name] : kFrenchShortMonths) {
    if (shortName == written) return std::string(name);
  }
  return std::nullopt;
}

// The value of a word of digits alone (`point`: with a point after them, as a German day), or 0.
int numberOf(std::string_view word, bool point) {
  if (point) {
    if (word.empty() || word.back() != '.') return 0;
    word.remove_suffix(1);
  }
  if (word.empty() || word.size() > 4 || !std::all_of(word.begin(), word.end(), tn::en::isDigit)) return 0;
  return std::stoi(std::string(word));
}

// Whether `word` is a day that a date writes before its month in `code`.
bool isDay(std::string_view word, std::string_view code) {
  if (code == "fr" && (word == "1er" || word == "1\u1D49\u02B3")) return true;
  const int day = numberOf(word, code == "de");
  return day >= 1 && day <= 31;
}

// Whether `word`, without the marks after it, is a year of four digits.
bool isYear(std::string_view word) {
  const std::size_t digits = std::find_if_not(word.begin(), word.end(), tn::en::isDigit) - word.begin();
  return digits == 4 && std::all_of(word.begin() + 4, word.end(), [](char c) { return std::string_view(".,;:!?)").find(c) != std::string_view::npos; });
}

}  // namespace

std::string with_short_months_named(std::string_view text, std::string_view code) {
  if (code != "de" && code != "fr") return std::string(text);
  return with_words_rewritten(text, [&](const std::vector<std::string_view>& sentence, std::size_t i) {
    const std::string_view word = sentence[i];
    // The short month runs to its point; what follows the point are marks of the sentence.
    const std::size_t point = word.find('.');
    if (point == std::string_view::npos) return std::string(word);
    const std::string_view marks = word.substr(point + 1);
    if (!std::all_of(marks.begin(), marks.end(), [](char c) { return std::string_view(",;:!?)").find(c) != std::string_view::npos; })) {
      return std::string(word);
    }
    const auto month = monthOf(word.substr(0, point + 1), code);
    const bool last = i + 1 == sentence.size();
    const bool dated = (i > 0 && isDay(sentence[i - 1], code)) || (!last && isYear(sentence[i + 1]));
    if (!month || !dated) return std::string(word);
    const std::u32string next = last ? std::u32string() : quillory::text::scalars(sentence[i + 1].substr(0, 4));
    const bool stop = marks.empty() && (last || (!next.empty() && quillory::text::isUppercase(next[0])));
    return *month + (stop ? "." : "") + std::string(marks);
  });
}

}  // namespace textnorm::fst
