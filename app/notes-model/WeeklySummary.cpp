/*
 * Adds up the week's figures in one pass over the notes and turns them into shares, medians and
 * display texts. The constructor does all the counting and fills the public fields; the member
 * functions only derive values from those fields, and the static ones depend on their arguments
 * alone.
 */
#include "app/notes-model/WeeklySummary.h"

#include <algorithm>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace quillory {
namespace {

// Maximal runs of characters that are not white space (Unicode White_Space, line breaks too).
std::int64_t wordCount(const std::string& text) {
  std::int64_t count = 0;
  bool inWord = false;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const int32_t length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    // U8_NEXT yields a negative value for ill-formed bytes; these count as part of a word.
    const bool space = c >= 0 && u_isUWhiteSpace(c);
    if (!space && !inWord) ++count;
    inWord = !space;
  }
  return count;
}

}  // namespace

WeeklySummary::WeeklySummary(const std::vector<Transcript>& notes, Date now, const Calendar& calendar) {
  const Date today = calendar.startOfDay(now);
  // Today and the six days before it make seven. Stepping by calendar days keeps the start at
  // local midnight when a clock change makes one day longer or shorter.
  const auto start = calendar.addingDays(today, -6);
  if (!start) return;
  for (const auto& note : notes) {
    if (note.createdAt < *start || note.createdAt > now) continue;
    // Written as a negation so that a NaN duration is skipped too.
    if (!(note.duration > 0)) continue;
    // The first version, where there is one, is counted, so a later change to the note's text
    // leaves the figures alone.
    const std::string& counted = note.versions.empty() ? note.text : note.versions.front().text;
    const std::int64_t count = wordCount(counted);
    words += count;
    dictations += 1;
    const int index = calendar.daysBetween(*start, calendar.startOfDay(note.createdAt)).value_or(0);
    if (index >= 0 && index < 7) perDay[static_cast<std::size_t>(index)] += count;
    if (note.latency) {
      waits.push_back(note.latency->total);
      cleanupWaits.push_back(note.latency->cleanup);
    }
    spokenSeconds += note.duration;
    if (note.delivery) {
      // Other results, such as pasted or copied, touch neither counter and so don't lower the
      // share.
      if (note.delivery->result == Transcript::Delivery::Result::checked) {
        ++checked;
        ++checkable;
      } else if (note.delivery->result == Transcript::Delivery::Result::dropped) {
        ++checkable;
      }
    }
  }
}

double WeeklySummary::timeSavedSeconds() const {
  // 400 words spoken in 120 s: 400 / 40 * 60 = 600 s of typing, so 480 s saved.
  return std::max(static_cast<double>(words) / kTypingWordsPerMinute * 60 - spokenSeconds, 0.0);
}

std::optional<double> WeeklySummary::arrivedFirstTimeShare() const {
  if (checkable <= 0) return std::nullopt;
  return static_cast<double>(checked) / static_cast<double>(checkable);
}

std::optional<double> WeeklySummary::median(std::vector<double> values) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  if (n % 2 == 1) return values[n / 2];
  return (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string WeeklySummary::minutesText(double seconds) {
  // Callers pass a finite value of at least 0; anything else shows as 0 min.
  const double whole = seconds / 60;
  // The range is checked before the cast because converting a double that doesn't fit is
  // undefined; NaN fails both comparisons and gives 0.
  const auto minutes = whole >= 1 && whole < 9.0e18 ? static_cast<std::int64_t>(whole) : std::int64_t{0};
  if (minutes < 60) return std::to_string(minutes) + " min";
  return std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
}

std::vector<std::string> WeeklySummary::dayLabels(Date now, const Calendar& calendar) {
  std::vector<std::string> labels;
  for (int i = 0; i < 7; ++i) {
    labels.push_back(calendar.narrowWeekdayName(calendar.addingDays(now, i - 6).value_or(now)));
  }
  return labels;
}

std::string WeeklySummary::numberText(double seconds, const std::string& localeId) {
  return formatDecimal(seconds, 1, localeId) + " s";
}

}  // namespace quillory
