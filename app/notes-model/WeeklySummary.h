#pragma once
// The notes of the last seven calendar days in a few figures: words dictated, time saved
// against typing, dictations, deliveries that arrived first time, typical waits, words per day.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/notes-model/Calendar.h"
#include "app/notes-model/Transcript.h"

namespace quillory {

struct WeeklySummary {
  static constexpr double kTypingWordsPerMinute = 40;

  std::int64_t words = 0;
  double spokenSeconds = 0;
  std::int64_t dictations = 0;
  std::int64_t checked = 0;
  std::int64_t checkable = 0;
  std::array<std::int64_t, 7> perDay{};  // oldest day first, today last
  std::vector<double> waits;
  std::vector<double> cleanupWaits;

  bool operator==(const WeeklySummary&) const = default;

  WeeklySummary() = default;
  WeeklySummary(const std::vector<Transcript>& notes, Date now, const Calendar& calendar);

  // Seconds that typing the words at 40 a minute would have taken beyond speaking them; never
  // negative.
  double timeSavedSeconds() const;
  // checked / checkable; none when no delivery could be checked.
  std::optional<double> arrivedFirstTimeShare() const;

  // The narrow weekday names under the seven day bars, today last.
  static std::vector<std::string> dayLabels(Date now, const Calendar& calendar);

  static std::optional<double> median(std::vector<double> values);
  // "59 min", "1 h 30 min".
  static std::string minutesText(double seconds);
  // "2.5 s" with one fractional digit in the locale's form.
  static std::string numberText(double seconds, const std::string& localeId);
};

}  // namespace quillory
