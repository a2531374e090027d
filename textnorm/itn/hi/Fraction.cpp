#include "textnorm/itn/hi/Fraction.h"

#include "textnorm/itn/hi/Cardinal.h"
#include "textnorm/itn/hi/Measure.h"

#include <vector>

namespace textnorm::itn::hi::fraction {
namespace {

constexpr std::size_t kSearch = 12;  // how far "बटा" and "सही" are looked for

using cardinal::to_devanagari;

// The written fractional part of "सवा", "साढ़े", "पौन", "पौने", "पौना"; empty for other words.
std::string_view quarterPart(std::string_view word) {
  if (word == "सवा") return "१/४";
  if (word == "साढ़े") return "१/२";
  if (word == "पौन" || word == "पौने" || word == "पौना") return "३/४";
  return {};
}

// A quarter word with no number after it, before `next` (empty at the end): its share of one ("सवा"
// one and a quarter, "पौना" three quarters), a decimal before a word it counts ("सवा महीना" -> "१.२५
// महीना") and a whole number and a fraction alone or before a postposition ("सवा" -> "१ १/४"); the
// words that take a number ("साढ़े", "पौने") as the fraction they add.
std::string aloneShare(std::string_view word, std::string_view fractional, std::string_view next) {
  const auto share = cardinal::share_of_one(word);
  if (!share) return std::string(fractional);
  if (!next.empty() && !cardinal::is_function_word(without_trailing_mark(next))) return cardinal::exact_text(*share, false);
  const std::int64_t whole = share->units / 100;
  return whole == 0 ? std::string(fractional) : to_devanagari(whole) + " " + std::string(fractional);
}

// For each word, whether the number-ish words from it on hold a scale word, found in one pass
// from the end so that a long run of such words is read once, not once for each of its words.
std::vector<bool> scalesAhead(const Words& w) {
  std::vector<bool> ahead(w.size() + 1, false);
  for (std::size_t k = w.size(); k-- > 0;) {
    ahead[k] = cardinal::is_numberish(w[k]) && (cardinal::scale_value(w[k]) || ahead[k + 1]);
  }
  return ahead;
}

}  // namespace

bool says_share(const Words& words, std::size_t at) {
  if (at + 1 == words.size() || is_mark_word(words[at + 1])) return true;
  const std::string_view next = without_trailing_marks(words[at + 1]);
  if (measure::is_unit_of_time(next)) return false;
  return next == "आधा" || next == "पाव" || cardinal::is_numberish(next) || is_fraction_word(next) || is_time_word(next) ||
         measure::starts_unit(next) || cardinal::is_function_word(next) || cardinal::ends_clause(next);
}

bool is_time_word(std::string_view word) {
  return word == "बजकर" || word == "बजके" || word == "घंटा" || word == "घंटे" || word == "बजे";
}

std::optional<Bata> parse_bata(const Words& w, std::size_t b) {
  std::size_t bar = b;
  while (bar < w.size() && bar < b + kSearch && w[bar] != "बटा") {
    if (!cardinal::is_numberish(w[bar])) return std::nullopt;
    ++bar;
  }
  if (bar == b || bar >= w.size() || bar >= b + kSearch) return std::nullopt;
  const auto numerator = cardinal::words_to_number(w.data() + b, w.data() + bar);
  if (!numerator) return std::nullopt;
  std::size_t end = bar + 1;
  while (end < w.size() && end - (bar + 1) < kMaxRunWords && cardinal::is_numberish(w[end])) ++end;
  const auto denominator = cardinal::words_to_number(w.data() + bar + 1, w.data() + end);
  if (!denominator) return std::nullopt;
  return Bata{to_devanagari(*numerator) + "/" + to_devanagari(*denominator), end - b};
}

std::string process(std::string_view text) {
  const Words w = split_words(text);
  if (w.empty()) return std::string(text);
  const std::size_t n = w.size();
  const std::vector<bool> scaleAhead = scalesAhead(w);
  Pieces pieces;
  for (std::size_t i = 0; i < n;) {
    const std::string_view word = w[i];
    if ((word == "आधा" || word == "पाव") && says_share(w, i)) {
      pieces.emplace_back(word == "आधा" ? "१/२" : "१/४");
      ++i;
      continue;
    }
    if (i + 1 < n && (w[i + 1] == "चौथाई" || w[i + 1] == "तिहाई")) {
      if (const auto value = cardinal::word_to_value(word)) {
        pieces.push_back(to_devanagari(*value) + (w[i + 1] == "चौथाई" ? "/४" : "/३"));
        i += 2;
        continue;
      }
    }
    // A whole number, "सही" and a fraction.
    std::size_t join = i;
    while (join < n && join < i + kSearch && w[join] != "सही" && cardinal::is_numberish(w[join])) ++join;
    if (join > i && join < n && join < i + kSearch && w[join] == "सही") {
      const auto whole = cardinal::words_to_number(w.data() + i, w.data() + join);
      const auto part = whole ? parse_bata(w, join + 1) : std::nullopt;
      if (part) {
        pieces.push_back(to_devanagari(*whole) + " " + part->written);
        i = join + 1 + part->consumed;
        continue;
      }
    }
    if (const auto part = parse_bata(w, i)) {
      pieces.push_back(part->written);
      i += part->consumed;
      continue;
    }
    if (const std::string_view fractional = quarterPart(word); !fractional.empty()) {
      if (i + 1 >= n || !cardinal::is_numberish(w[i + 1])) {
        if (i + 1 < n && is_time_word(w[i + 1])) {
          pieces.emplace_back(word);
        } else {
          pieces.push_back(aloneShare(word, fractional, i + 1 < n ? w[i + 1] : std::string_view()));
        }
        ++i;
        continue;
      }
      if (scaleAhead[i + 1]) {
        pieces.emplace_back(word);
        ++i;
        continue;
      }
      std::size_t end = i + 1;
      while (end < n && end - (i + 1) < kMaxRunWords && cardinal::is_number_or_scale(w[end])) ++end;
      const auto run = cardinal::words_to_number(w.data() + i + 1, w.data() + end);
      const bool less = fractional == "३/४";
      if (run && less && *run == 0) {
        // "पौने शून्य" would be a negative whole part: the quarter word stays a word.
        pieces.emplace_back(word);
        ++i;
      } else if (run) {
        // Before a word it counts the share is a decimal, as a measure's is ("साढ़े तीन साल" -> "३.५
        // साल"); alone, or before a postposition, a whole number and a fraction ("साढ़े तीन" -> "३ १/२").
        const bool counts = end < n && !cardinal::is_function_word(without_trailing_mark(w[end])) && !is_time_word(w[end]);
        const auto exact = counts ? cardinal::exact_value(w.data() + i, w.data() + end) : std::nullopt;
        pieces.push_back(exact ? cardinal::exact_text(*exact, false)
                               : to_devanagari(less ? *run - 1 : *run) + " " + std::string(fractional));
        i = end;
      } else {
        pieces.emplace_back(fractional);
        ++i;
      }
      continue;
    }
    if (word == "डेढ़" || word == "ढाई") {
      if (i + 1 < n && (cardinal::is_numberish(w[i + 1]) || is_time_word(w[i + 1]))) {
        pieces.emplace_back(word);
      } else if (i + 1 < n && !cardinal::is_function_word(without_trailing_mark(w[i + 1]))) {
        pieces.emplace_back(word == "डेढ़" ? "१.५" : "२.५");  // before a word it counts, as above
      } else {
        pieces.emplace_back(word == "डेढ़" ? "१ १/२" : "२ १/२");
      }
      ++i;
      continue;
    }
    pieces.emplace_back(word);
    ++i;
  }
  return joined(pieces);
}

}  // namespace textnorm::itn::hi::fraction
