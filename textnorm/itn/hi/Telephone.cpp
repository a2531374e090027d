/*
 * Rewrites the words left to right, trying at each position a plus word with a digit run, then a
 * bare digit run, then English digit words. The first form that fits becomes one output piece and
 * the position jumps past the words it used; otherwise the word is copied unchanged. Lengths are
 * counted in bytes, three to a Devanagari digit.
 */
#include "textnorm/itn/hi/Telephone.h"

#include <vector>

namespace textnorm::itn::hi::telephone {
namespace {

constexpr std::size_t kDigitBytes = 3;  // a Devanagari digit in UTF-8
constexpr std::size_t kMinimumDigits = 4;

bool isPlusWord(std::string_view word) { return word == "+" || word == "plus" || word == "प्लस"; }

}  // namespace

bool is_digit_token(std::string_view word) {
  if (word.empty()) return false;
  // Every digit's UTF-8 is three bytes, and they sort as the digits do.
  for (std::size_t k = 0; k < word.size(); k += kDigitBytes) {
    const std::string_view digit = word.substr(k, kDigitBytes);
    // A slice cut short at the end of the word sorts below "०", so an incomplete digit is refused
    // too.
    if (digit < "०" || digit > "९") return false;
  }
  return true;
}

std::optional<DigitRun> collect_digit_run(const Words& w, std::size_t start) {
  DigitRun run;
  for (std::size_t k = start; k < w.size(); ++k) {
    // "डबल" and "ट्रिपल" say the one digit after them twice and three times.
    const std::size_t times = w[k] == "डबल" ? 2 : w[k] == "ट्रिपल" ? 3 : 0;
    // A repeat word with no single digit after it is no digit token either, so it ends the run
    // below.
    if (times != 0 && k + 1 < w.size() && w[k + 1].size() == kDigitBytes && is_digit_token(w[k + 1])) {
      for (std::size_t copy = 0; copy < times; ++copy) run.digits += w[k + 1];
      run.consumed += 2;
      ++k;
      continue;
    }
    if (!is_digit_token(w[k])) break;
    run.digits += w[k];
    ++run.consumed;
  }
  // The minimum counts digits, not words: "९८ ७६" passes with two words.
  if (run.digits.size() < kMinimumDigits * kDigitBytes) return std::nullopt;
  return run;
}

std::optional<std::string_view> english_digit(std::string_view word) {
  constexpr std::string_view kWords[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
  constexpr std::string_view kDigits[] = {"०", "१", "२", "३", "४", "५", "६", "७", "८", "९"};
  for (std::size_t d = 0; d < 10; ++d) {
    if (word == kWords[d]) return kDigits[d];
  }
  return std::nullopt;
}

std::string process(std::string_view text) {
  const Words w = split_words(text);
  if (w.empty()) return std::string(text);
  Pieces pieces;
  for (std::size_t m = 0; m < w.size();) {
    if (isPlusWord(w[m])) {
      if (const auto run = collect_digit_run(w, m + 1)) {
        const std::size_t code = 2 * kDigitBytes;
        // The run holds at least four digits, so two or more remain after the code.
        pieces.push_back("+" + run->digits.substr(0, code) + " " + run->digits.substr(code));
        m += 1 + run->consumed;
        continue;
      }
    }
    if (const auto run = collect_digit_run(w, m)) {
      pieces.push_back(run->digits);
      m += run->consumed;
      continue;
    }
    if (english_digit(w[m])) {
      std::string digits;
      std::size_t end = m;
      for (; end < w.size(); ++end) {
        const auto digit = english_digit(w[end]);
        if (!digit) break;
        digits += *digit;
      }
      // A shorter run falls through: only its first word is copied, and the next word is tried
      // afresh.
      if (end - m >= kMinimumDigits) {
        pieces.push_back(std::move(digits));
        m = end;
        continue;
      }
    }
    pieces.emplace_back(w[m++]);
  }
  return joined(pieces);
}

}  // namespace textnorm::itn::hi::telephone
