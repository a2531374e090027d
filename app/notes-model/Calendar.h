#pragma once
// Calendar days and their names in a time zone and locale: the user's by default, fixed ones in
// tests. Copies are independent; one object is for one thread at a time.
#include <memory>
#include <optional>
#include <string>

#include "platform/json/Dates.h"

namespace quillory {

class Calendar {
 public:
  // The system's time zone and locale.
  static Calendar system();
  // An IANA time zone ("Europe/Berlin") and a locale ("en_US").
  Calendar(const std::string& timeZoneId, const std::string& localeId);
  Calendar(const Calendar& other);
  Calendar& operator=(const Calendar& other);
  // A copy keeps the formats already made; moving hands them over.
  Calendar(Calendar&& other) noexcept;
  Calendar& operator=(Calendar&& other) noexcept;
  ~Calendar();

  const std::string& localeId() const { return localeId_; }

  Date startOfDay(Date date) const;
  std::optional<Date> addingDays(Date date, int days) const;
  // Whole calendar days from `from` to `to` (negative when `to` is earlier).
  std::optional<int> daysBetween(Date from, Date to) const;
  bool isSameDay(Date a, Date b) const;
  bool isSameYear(Date a, Date b) const;

  std::string weekdayName(Date date) const;         // "Monday"
  std::string narrowWeekdayName(Date date) const;   // "M"
  std::string monthAndDay(Date date) const;         // "March 5"
  std::string shortMonthDayYear(Date date) const;   // "Mar 5, 2025"
  std::string dateAndTime(Date date) const;         // "Dec 16, 2026 at 4:39 AM"
  std::string shortTime(Date date) const;           // "4:39 AM"

 private:
  struct Impl;
  std::string localeId_;
  std::unique_ptr<Impl> impl_;
};

// A number with exactly `fractionDigits` fractional digits, with the locale's separators.
std::string formatDecimal(double value, int fractionDigits, const std::string& localeId);

}  // namespace quillory
