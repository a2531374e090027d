#include "textnorm/itn/hi/Time.h"

#include "textnorm/itn/hi/Cardinal.h"
#include "textnorm/itn/hi/Measure.h"
#include "textnorm/itn/hi/Score.h"
#include "textnorm/itn/hi/Telephone.h"

#include <vector>

namespace textnorm::itn::hi::time {
namespace {

// The last hour a clock shows.
constexpr std::int64_t kLastHour = 24;

std::optional<std::int64_t> hourWord(std::string_view word, std::int64_t lowest) {
  const auto value = cardinal::word_to_value(word);
  if (!value || *value < lowest || *value > kLastHour) return std::nullopt;
  return value;
}

// An hour and its minutes said as two number words, the hour 1 to 24, the minutes 10 to 59 ("पांच
// तीस", "ग्यारह पचास").
std::optional<std::pair<std::int64_t, std::int64_t>> barePair(const Words& w, std::size_t i) {
  if (i + 1 >= w.size()) return std::nullopt;
  const auto hour = hourWord(w[i], 1);
  const auto minutes = cardinal::word_to_value(w[i + 1]);
  if (!hour || !minutes || *minutes < 10 || *minutes > 59) return std::nullopt;
  return std::pair{*hour, *minutes};
}

struct Piece {
  std::string text;
  std::size_t next = 0;
};

// Minutes and seconds after a clock word or "घंटा" at index k - 1.
struct MinutesSeconds {
  std::optional<std::int64_t> minutes, seconds;
  std::size_t next = 0;
};
MinutesSeconds minutesSecondsFrom(const Words& w, std::size_t k) {
  MinutesSeconds out;
  const auto minutes = number_before_unit(w, k, is_minute_word);
  out.minutes = minutes.value;
  const auto seconds = number_before_unit(w, minutes.next, is_second_word);
  out.seconds = seconds.value;
  out.next = seconds.next;
  return out;
}

std::optional<Piece> quarterAt(const Words& w, std::size_t i) {
  const std::size_t n = w.size();
  const std::string_view word = w[i];
  const bool hasNext = i + 1 < n;
  const bool hasThird = i + 2 < n;
  // Before "घंटा" a share is a length of time, no clock: the measure pass writes its hours ("डेढ़
  // घंटा" 1.5 h, as "डेढ़ घंटे").
  if (word == "ढाई" || word == "डेढ़") {
    if (hasNext && is_clock_word(w[i + 1])) return Piece{word == "ढाई" ? "२:३०" : "१:३०", i + 2};
    return std::nullopt;
  }
  if (word == "सवा") {
    if (!hasNext || !hasThird) return std::nullopt;
    const auto hour = hourWord(w[i + 1], 1);
    if (hour && is_clock_word(w[i + 2])) return Piece{cardinal::to_devanagari(*hour) + ":१५", i + 3};
    return std::nullopt;
  }
  const bool half = word == "साढ़े";
  if (!half && word != "पौन" && word != "पौने" && word != "पौना") return std::nullopt;
  if (!hasNext) return std::nullopt;
  const auto hour = hourWord(w[i + 1], 1);
  if (!hour) return std::nullopt;
  const std::string_view third = hasThird ? w[i + 2] : std::string_view();
  // A quarter to one is a time only before a clock word, 12:45: said alone it is three quarters.
  const bool clock = is_clock_word(third);
  if (!half && *hour == 1 && !clock) return std::nullopt;
  if (third == "घंटा") return std::nullopt;
  const std::int64_t before = *hour == 1 ? 12 : *hour - 1;
  const std::string written = half ? cardinal::to_devanagari(*hour) + ":३०" : cardinal::to_devanagari(before) + ":४५";
  if (!hasThird) return Piece{written, i + 2};
  if (clock) return Piece{written, i + 3};
  // Before a word it counts ("साढ़े तीन साल", three and a half years) the share is no time; at the end
  // of a clause or before a postposition it is ("साढ़े तीन को", at half past three).
  if (!cardinal::is_function_word(without_trailing_mark(third))) return std::nullopt;
  return Piece{written, i + 2};
}

}  // namespace

std::string pad2(std::uint64_t value) {
  std::string digits = std::to_string(value);
  if (digits.size() < 2) digits.insert(0, "0");
  return ascii_to_devanagari_digits(digits);
}

std::string format_clock(std::int64_t hour, std::optional<std::int64_t> minutes, std::optional<std::int64_t> seconds) {
  std::string out = cardinal::to_devanagari(hour) + ":" + pad2(static_cast<std::uint64_t>(minutes.value_or(0)));
  if (seconds) out += ":" + pad2(static_cast<std::uint64_t>(*seconds));
  return out;
}

bool is_clock_word(std::string_view word) { return word == "बजे" || word == "बजकर" || word == "बजके"; }

bool is_minute_word(std::string_view word) { return word == "मिनट"; }

bool is_second_word(std::string_view word) { return word == "सेकंड" || word == "सेकण्ड"; }

bool is_unit_word(std::string_view word) { return word == "दशमलव" || measure::starts_unit(word); }

NumberBefore number_before_unit(const Words& w, std::size_t start, bool (*unit)(std::string_view)) {
  std::size_t end = start;
  while (end < w.size() && end - start < kMaxRunWords && cardinal::is_numberish(w[end])) ++end;
  if (end == start || end >= w.size() || !unit(w[end])) return {start, std::nullopt};
  const auto value = cardinal::words_to_number(w.data() + start, w.data() + end);
  if (!value || *value < 0) return {start, std::nullopt};
  return {end + 1, value};
}

std::string process(std::string_view text) {
  const Words w = split_words(text);
  if (w.empty()) return std::string(text);
  const std::size_t n = w.size();
  Pieces pieces;
  for (std::size_t i = 0; i < n;) {
    std::optional<Piece> piece;
    if (is_fraction_word(w[i])) piece = quarterAt(w, i);
    // Minutes and seconds.
    if (!piece && cardinal::is_numberish(w[i])) {
      const auto minutes = number_before_unit(w, i, is_minute_word);
      if (minutes.value) {
        const auto seconds = number_before_unit(w, minutes.next, is_second_word);
        // A second past 59 is none a clock shows ("दस मिनट साठ सेकंड" stays for the measures).
        if (seconds.value && *seconds.value < 60) {
          piece = Piece{"००:" + pad2(*minutes.value) + ":" + pad2(*seconds.value), seconds.next};
        }
      }
    }
    // A clock time or an hour duration.
    if (!piece && cardinal::is_number_or_scale(w[i])) {
      std::size_t end = i;
      while (end < n && end - i < kMaxRunWords && cardinal::is_number_or_scale(w[end])) ++end;
      if (end < n && (is_clock_word(w[end]) || w[end] == "घंटा")) {
        if (const auto pair = barePair(w, i); pair && end == i + 2 && is_clock_word(w[end])) {
          piece = Piece{format_clock(pair->first, pair->second, std::nullopt), end + 1};  // "ग्यारह पचास बजे"
        } else if (const auto hour = cardinal::words_to_number(w.data() + i, w.data() + end)) {
          const auto after = minutesSecondsFrom(w, end + 1);
          // No clock shows an hour past 24 ("पचास बजे"); a duration in hours may ("पचास घंटा दस मिनट"). Neither
          // shows a minute or a second past 59 ("तीन बजकर साठ मिनट" stays for the other passes).
          const auto pastSixty = [](std::optional<std::int64_t> count) { return count && *count >= 60; };
          const bool shown = !pastSixty(after.minutes) && !pastSixty(after.seconds);
          if (shown && is_clock_word(w[end])) {
            if (*hour <= kLastHour) {
              piece = Piece{format_clock(*hour, after.minutes, after.seconds), after.minutes || after.seconds ? after.next : end + 1};
            }
          } else if (shown && (after.minutes || after.seconds)) {
            piece = Piece{format_clock(*hour, after.minutes, after.seconds), after.next};
          }
        }
      }
    }
    // A bare pair: hour and minutes, where no word follows that it would count ("दस बारह लोग" is
    // an approximate count).
    if (!piece && i + 1 < n) {
      const auto pair = barePair(w, i);
      const bool thirdFree = i + 2 >= n || cardinal::is_function_word(without_trailing_mark(w[i + 2]));
      const bool afterDigits = !pieces.empty() && telephone::is_digit_token(pieces.back());
      // After a number, over "और" or "या" too ("एक और एक ग्यारह"), the pair goes on a chain of numbers.
      const bool afterNumber = (i > 0 && cardinal::is_number_or_scale(w[i - 1])) ||
                               (i > 1 && (w[i - 1] == "और" || w[i - 1] == "या") && cardinal::is_number_or_scale(w[i - 2]));
      if (pair && thirdFree && !afterDigits && !afterNumber && !score::score_at(w, i)) piece = Piece{format_clock(pair->first, pair->second, std::nullopt), i + 2};
    }
    if (piece) {
      pieces.push_back(std::move(piece->text));
      i = piece->next;
    } else {
      pieces.emplace_back(w[i++]);
    }
  }
  return joined(pieces);
}

}  // namespace textnorm::itn::hi::time
