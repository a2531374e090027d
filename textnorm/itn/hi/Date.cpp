#include "textnorm/itn/hi/Date.h"

#include "textnorm/itn/hi/Cardinal.h"
#include "textnorm/itn/hi/Time.h"

#include <vector>

namespace textnorm::itn::hi::date {
namespace {

bool isMonth(std::string_view word) {
  // With the nasal written as a dot or as a half letter (सितंबर, सितम्बर), and both spellings of October.
  for (const std::string_view month : {"जनवरी", "फरवरी", "फ़रवरी", "मार्च", "अप्रैल", "मई", "जून", "जुलाई", "अगस्त",
                                       "सितंबर", "सितम्बर", "अक्टूबर", "अक्तूबर", "नवंबर", "नवम्बर", "दिसंबर", "दिसम्बर"}) {
    if (word == month) return true;
  }
  return false;
}

std::string eraSuffix(const EraAt& era) { return era.era ? " " + std::string(*era.era) : std::string(); }

using cardinal::to_devanagari;

// The end of a range's side from `start`: its number-ish words and decimal points (a side that
// opens with one has no value).
std::size_t sideEnd(const Words& w, std::size_t start) {
  std::size_t end = start;
  while (end < w.size() && end - start < kMaxRunWords && (cardinal::is_numberish(w[end]) || w[end] == "दशमलव")) ++end;
  return end;
}

// A side of a range of hours said with a quarter or half: its hour and minutes ("साढ़े तीन" ->
// "३:३०", "पौने पाँच" -> "४:४५", "पौने एक" -> "१२:४५"); any other side as its count.
std::string sideText(const cardinal::Exact& side, bool hours) {
  if (!hours || !side.share) return cardinal::exact_text(side, false);
  const std::int64_t hour = side.units / 100;
  return time::format_clock(hour == 0 ? 12 : hour, side.units % 100 * 60 / 100, std::nullopt);
}

struct Range {
  std::string written;
  std::size_t next;
};
// Two counts joined by से: "पाँच से दस" -> "५-१०". Said below the count before the scale that
// closes the range's end, its start counts in that scale too ("पाँच से छह सौ" is 500 to 600, "दो
// दशमलव पाँच से तीन लाख" 250000 to 300000). A side keeps its share of one or its digits after the
// point ("साढ़े तीन से चार" -> "३.५-४"), and before a clock word a side said with a quarter or half
// is a clock time, as it is alone ("साढ़े तीन से चार बजे" -> "३:३०-४ बजे").
std::optional<Range> rangeAt(const Words& w, std::size_t i) {
  const std::size_t j = sideEnd(w, i);
  if (j == i || j + 1 >= w.size() || w[j] != "से") return std::nullopt;
  const std::size_t to = sideEnd(w, j + 1);
  const auto high = cardinal::exact_value(w.data() + j + 1, w.data() + to);
  if (!high || cardinal::zero_as_reference(w.data() + i, w.data() + j, w.data() + to, w.data() + w.size())) return std::nullopt;
  const auto scaled = cardinal::in_later_scale(w.data() + i, w.data() + j, w.data() + j + 1, w.data() + to);
  auto low = scaled ? cardinal::exact_value(scaled->data(), scaled->data() + scaled->size()) : std::nullopt;
  if (!low) low = cardinal::exact_value(w.data() + i, w.data() + j);
  if (!low) return std::nullopt;
  const EraAt era = read_era(w, to);
  const bool hours = !era.era && to < w.size() && time::is_clock_word(w[to]);
  Range range{sideText(*low, hours) + "-" + sideText(*high, hours) + eraSuffix(era), era.next};
  if (range.next < w.size() && w[range.next] == "तक") {
    range.written += " तक";
    ++range.next;
  }
  return range;
}

}  // namespace

NumberAt read_number(const Words& words, std::size_t start) {
  if (start >= words.size()) return {start, std::nullopt};
  std::size_t end = start;
  while (end < words.size() && end - start < kMaxRunWords && cardinal::is_numberish(words[end])) ++end;
  if (end == start) return {start, std::nullopt};
  const auto value = cardinal::words_to_number(words.data() + start, words.data() + end);
  if (!value) return {start, std::nullopt};
  return {end, value};
}

EraAt read_era(const Words& words, std::size_t p) {
  if (p < words.size()) {
    if (words[p] == "ईसा" && p + 1 < words.size() && words[p + 1] == "पूर्व") return {p + 2, "ई.पू."};
    if (words[p] == "ईसवी" || words[p] == "ईस्वी") return {p + 1, "ई."};
  }
  return {p, std::nullopt};
}

std::string process(std::string_view text) {
  const Words w = split_words(text);
  if (w.empty()) return std::string(text);
  const std::size_t n = w.size();
  Pieces pieces;
  std::size_t i = 0;
  const auto copy = [&] { pieces.emplace_back(w[i++]); };
  while (i < n) {
    // A year after its prefix word.
    if (w[i] == "सन" || w[i] == "वर्ष") {
      if (const auto year = read_number(w, i + 1); year.value) {
        pieces.emplace_back(w[i]);
        pieces.push_back(to_devanagari(*year.value));
        i = year.next;
        continue;
      }
    }
    if (isMonth(w[i])) {
      const std::string month(w[i]);
      // The month, "की" and the day.
      if (i + 2 < n && w[i + 1] == "की") {
        if (const auto day = read_number(w, i + 2); day.value) {
          pieces.push_back(month);
          pieces.push_back(to_devanagari(*day.value));
          i = day.next;
          continue;
        }
      }
      // The month first, then the day and the year.
      if (i + 1 >= n) {
        copy();
        continue;
      }
      if (const auto first = read_number(w, i + 1); first.value) {
        if (const auto second = read_number(w, first.next); second.value) {
          const EraAt era = read_era(w, second.next);
          pieces.push_back(month + " " + to_devanagari(*first.value) + ",");
          pieces.push_back(to_devanagari(*second.value) + eraSuffix(era));
          i = era.next;
        } else {
          pieces.push_back(month + " " + to_devanagari(*first.value));
          i = first.next;
        }
        continue;
      }
      // The run after the month does not read as one number: its first word is the day.
      const auto day = cardinal::word_to_value(w.at(i + 1));
      if (day && *day >= 1 && *day <= 31) {
        if (const auto year = read_number(w, i + 2); year.value) {
          const EraAt era = read_era(w, year.next);
          pieces.push_back(month + " " + to_devanagari(*day) + ",");
          pieces.push_back(to_devanagari(*year.value) + eraSuffix(era));
          i = era.next;
          continue;
        }
      }
      copy();
      continue;
    }
    // A number first: a date, a range or a year with its era.
    if (!cardinal::is_numberish(w[i])) {
      copy();
      continue;
    }
    if (auto range = rangeAt(w, i)) {
      pieces.push_back(std::move(range->written));
      i = range->next;
      continue;
    }
    const auto number = read_number(w, i);
    if (!number.value || number.next >= n) {
      copy();
      continue;
    }
    const std::size_t j = number.next;
    const std::string a = to_devanagari(*number.value);
    if (isMonth(w.at(j))) {
      if (const auto year = read_number(w, j + 1); year.value) {
        const EraAt era = read_era(w, year.next);
        pieces.push_back(a + " " + std::string(w[j]) + ",");
        pieces.push_back(to_devanagari(*year.value) + eraSuffix(era));
        i = era.next;
      } else {
        pieces.push_back(a + " " + std::string(w[j]));
        i = j + 1;
      }
      continue;
    }
    if (const EraAt era = read_era(w, j); era.era) {
      pieces.push_back(a + eraSuffix(era));
      i = era.next;
      continue;
    }
    copy();
  }
  return joined(pieces);
}

}  // namespace textnorm::itn::hi::date
