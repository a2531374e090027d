#include "textnorm/itn/hi/Decimal.h"

#include "textnorm/itn/hi/Cardinal.h"
#include "textnorm/itn/hi/Words.h"

#include <vector>

namespace textnorm::itn::hi::decimal {

std::string process(std::string_view text) {
  const Words w = split_words(text);
  if (w.empty()) return std::string(text);
  const std::size_t n = w.size();
  Pieces pieces;
  std::size_t floor = 0;  // an integer part never reaches back into an earlier decimal
  for (std::size_t d = 0; d < n;) {
    if (w[d] != "दशमलव") {
      pieces.emplace_back(w[d++]);
      continue;
    }
    std::size_t start = d;
    while (start > floor && d - start < kMaxRunWords && cardinal::is_numberish(w[start - 1])) --start;
    const auto whole = cardinal::words_to_number(w.data() + start, w.data() + d);  // none for no words
    std::string said;
    const std::size_t end = d + 1 + cardinal::fraction_digits(w.data() + d + 1, w.data() + n, said);
    std::vector<int> digits;
    for (const char digit : said) digits.push_back(digit - '0');
    if (!whole || digits.empty()) {
      pieces.emplace_back(w[d++]);
      continue;
    }
    // Each word of the integer part went out as a piece of its own.
    pieces.resize(pieces.size() - (d - start));
    std::string written = cardinal::to_devanagari(*whole) + "." + digits_to_devanagari(digits);
    // Before "या" and a later count whose lead it is below, it counts in that count's scale: "दो
    // दशमलव पाँच या तीन लाख" are 250000 or 300000.
    if (end + 1 < n && w[end] == "या") {
      std::size_t later = end + 1;
      while (later < n && later - end <= kMaxRunWords && cardinal::is_numberish(w[later])) ++later;
      if (const auto scaled = cardinal::in_later_scale(w.data() + start, w.data() + end, w.data() + end + 1, w.data() + later)) {
        if (const auto value = cardinal::exact_value(scaled->data(), scaled->data() + scaled->size())) written = cardinal::exact_text(*value, false);
      }
    }
    pieces.push_back(std::move(written));
    d = end;
    floor = end;
  }
  return joined(pieces);
}

}  // namespace textnorm::itn::hi::decimal
