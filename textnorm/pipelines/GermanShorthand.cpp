#include "textnorm/pipelines/GermanShorthand.h"

#include "textnorm/core/GluedSides.h"
#include "textnorm/pipelines/DashedPair.h"
#include "textnorm/tn/en/Ascii.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace textnorm::fst {
namespace {

bool isShorthandDigit(char c) { return c >= '0' && c <= '9'; }


// An hour and its minutes parted by `mark` ("9.00", "18:15"), or nothing.
bool clockWith(std::string_view text, char mark) {
  const std::size_t at = text.find(mark);
  if (at == std::string_view::npos || at == 0 || at > 2 || text.size() != at + 3) return false;
  const std::string_view hour = text.substr(0, at), minutes = text.substr(at + 1);
  return tn::en::allDigits(hour) && tn::en::allDigits(minutes) && std::stoi(std::string(hour)) <= 24 && std::stoi(std::string(minutes)) < 60;
}

// A clock's second side: with a point, a colon or a bare hour.
bool closingClock(std::string_view text) {
  return clockWith(text, '.') || clockWith(text, ':') || (tn::en::allDigits(text) && text.size() <= 2 && std::stoi(std::string(text)) <= 24);
}

// A dotted clock as the first side of a range: its hour alone on the hour ("9.00" -> "9"), else
// with the colon the grammars read alone ("9.30" -> "9:30").
std::string openingClock(std::string_view dotted) {
  const std::size_t point = dotted.find('.');
  if (dotted.substr(point + 1) == "00") return std::string(dotted.substr(0, point));
  return std::string(dotted.substr(0, point)) + ":" + std::string(dotted.substr(point + 1));
}

bool startsUhr(std::string_view word) { return word.substr(0, 3) == "Uhr" && (word.size() == 3 || !std::isalpha(static_cast<unsigned char>(word[3]))); }

constexpr std::string_view kClockDashes[] = {"-", "\xE2\x80\x93"};

// The dashed range of clocks glued into one word ("9.00-18.00") as its first side and its second.
std::optional<std::pair<std::string_view, std::string_view>> gluedClocks(std::string_view word) {
  for (const std::string_view dash : kClockDashes) {
    const std::size_t at = word.find(dash);
    if (at == std::string_view::npos) continue;
    const std::string_view first = word.substr(0, at), second = word.substr(at + dash.size());
    if (clockWith(first, '.') && closingClock(second)) return std::pair(first, second);
  }
  return std::nullopt;
}

// The labels German writes short before a number, with their words.
constexpr std::pair<std::string_view, std::string_view> kNumberLabels[] = {{"S.", "Seite"}, {"Art.", "Artikel"}, {"Kap.", "Kapitel"}};

// Whether `rest` holds nothing but the marks that may close a word.
bool closingMarksOnly(std::string_view rest) {
  return std::all_of(rest.begin(), rest.end(), [](char c) { return std::string_view(".,;:!?").find(c) != std::string_view::npos; });
}

// A count of how often, glued to "x" or "×" ("3x", "10×,"): its digits and the marks after it.
std::optional<std::pair<std::string_view, std::string_view>> timesOf(std::string_view word) {
  std::size_t end = 0;
  while (end < word.size() && isShorthandDigit(word[end])) ++end;
  if (end == 0 || end > 3 || word[0] == '0') return std::nullopt;
  std::size_t sign = word.compare(end, 1, "x") == 0 ? 1 : word.compare(end, 2, "\xC3\x97") == 0 ? 2 : 0;
  if (sign == 0) return std::nullopt;
  const std::string_view rest = word.substr(end + sign);
  if (!closingMarksOnly(rest)) return std::nullopt;
  return std::pair(word.substr(0, end), rest);
}

}  // namespace

std::string with_german_shorthand_written_out(std::string_view text) {
  if (text.find_first_of(".xX\xC2\xC3") == std::string_view::npos) return std::string(text);
  const std::vector<std::string_view> words = words_parted_by_blanks(text);
  std::string out;
  out.reserve(text.size() + 16);
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) out += ' ';
    const std::string_view word = words[i];
    const std::string_view next = i + 1 < words.size() ? words[i + 1] : std::string_view();
    // "9.00 bis 18.00 Uhr", "9.00 - 18.00 Uhr", "zwischen 9.00 und 18.00 Uhr".
    if (clockWith(word, '.') && i + 3 < words.size() && closingClock(words[i + 2]) && startsUhr(words[i + 3])) {
      const bool joined = next == "bis" || next == "und";
      const bool dashed = std::find(std::begin(kClockDashes), std::end(kClockDashes), next) != std::end(kClockDashes);
      if (joined || dashed) {
        out.append(openingClock(word)).append(" ").append(joined ? next : std::string_view("bis"));
        ++i;
        continue;
      }
    }
    // "9.00-18.00 Uhr".
    if (const auto clocks = gluedClocks(word); clocks && startsUhr(next)) {
      out.append(openingClock(clocks->first)).append(" bis ").append(clocks->second);
      continue;
    }
    // An "x" or "×" with blanks between two numbers joins the sides of a dimension too ("20 x 30 cm").
    const bool afterNumber = i > 0 && !words[i - 1].empty() && tn::en::allDigits(words[i - 1]);
    if ((word == "x" || word == "X" || word == "\xC3\x97") && afterNumber && !next.empty() && isShorthandDigit(next[0])) {
      out.append("mal");
      continue;
    }
    // A label written short before a number ("S. 12", "Art. 5", "Kap. 3"), said as its word.
    if (const auto label = std::find_if(std::begin(kNumberLabels), std::end(kNumberLabels), [&](const auto& l) { return l.first == word; });
        label != std::end(kNumberLabels) && !next.empty() && isShorthandDigit(next[0])) {
      out.append(label->second);
      continue;
    }
    // The sides of a dimension or a resolution ("1920x1080", "3x4 m"), "mal" between them.
    if (const auto glued = glued_sides(word); glued && closingMarksOnly(word.substr(glued->end))) {
      for (std::size_t side = 0; side < glued->sides.size(); ++side) out.append(side == 0 ? "" : " mal ").append(glued->sides[side]);
      out.append(word.substr(glued->end));
      continue;
    }
    if (const auto times = timesOf(word)) {
      out.append(times->first).append("-mal").append(times->second);
      continue;
    }
    // The section sign, one or two, alone or glued to its number.
    const bool two = word.substr(0, 4) == "\xC2\xA7\xC2\xA7";
    const std::size_t signs = two ? 4 : word.substr(0, 2) == "\xC2\xA7" ? 2 : 0;
    const std::string_view number = signs < word.size() ? word.substr(signs) : next;
    if (signs > 0 && !number.empty() && isShorthandDigit(number[0])) {
      out.append(two ? "Paragrafen" : "Paragraf");
      if (signs < word.size()) out.append(" ").append(word.substr(signs));
      continue;
    }
    out.append(word);
  }
  return out;
}

}  // namespace textnorm::fst
