#include "app/notes-model/Calendar.h"

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <QLocale>
#include <functional>
#include <map>
#include <stdexcept>

namespace quillory {
namespace {

UDate toUDate(Date date) {
  return static_cast<UDate>(std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count());
}

Date fromUDate(UDate value) {
  return Date(std::chrono::duration_cast<Date::duration>(std::chrono::duration<double, std::milli>(value)));
}

std::string utf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

std::string patternOf(icu::DateFormat* format) {
  icu::UnicodeString pattern;
  if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format)) simple->toPattern(pattern);
  delete format;
  return utf8(pattern);
}

}  // namespace

struct Calendar::Impl {
  icu::Locale locale;
  std::unique_ptr<icu::TimeZone> zone;
  std::unique_ptr<icu::Calendar> calendar;
  std::unique_ptr<icu::DateTimePatternGenerator> patterns;
  // Formatters are costly to make: one per kind, made on first use.
  std::map<std::string, std::unique_ptr<icu::SimpleDateFormat>> formatters;

  Impl(const icu::TimeZone& timeZone, const std::string& localeId) : locale(localeId.c_str()), zone(timeZone.clone()) {
    UErrorCode status = U_ZERO_ERROR;
    calendar.reset(icu::Calendar::createInstance(zone->clone(), locale, status));
    if (U_FAILURE(status)) throw std::runtime_error("no calendar for locale " + localeId);
    patterns.reset(icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) throw std::runtime_error("no date patterns for locale " + localeId);
  }

  std::string format(Date date, const std::string& kind, const std::function<icu::UnicodeString()>& pattern) {
    auto& formatter = formatters[kind];
    if (!formatter) {
      UErrorCode status = U_ZERO_ERROR;
      auto made = std::make_unique<icu::SimpleDateFormat>(pattern(), locale, status);
      if (U_FAILURE(status)) return {};
      made->adoptCalendar(calendar->clone());
      formatter = std::move(made);
    }
    icu::UnicodeString out;
    formatter->format(toUDate(date), out);
    return utf8(out);
  }

  std::string formatSkeleton(Date date, const char* skeleton) {
    return format(date, skeleton, [&] {
      UErrorCode status = U_ZERO_ERROR;
      icu::UnicodeString pattern = patterns->getBestPattern(icu::UnicodeString(skeleton), status);
      return U_FAILURE(status) ? icu::UnicodeString(skeleton) : pattern;
    });
  }

  int field(Date date, UCalendarDateFields which) const {
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toUDate(date), status);
    return calendar->get(which, status);
  }
};

Calendar Calendar::system() {
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString zoneId;
  zone->getID(zoneId);
  (void)status;
  return Calendar(utf8(zoneId), QLocale::system().name().toStdString());
}

Calendar::Calendar(const std::string& timeZoneId, const std::string& localeId) : localeId_(localeId) {
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZoneId)));
  impl_ = std::make_unique<Impl>(*zone, localeId);
}

Calendar::Calendar(const Calendar& other)
    : localeId_(other.localeId_), impl_(std::make_unique<Impl>(*other.impl_->zone, other.localeId_)) {}

Calendar& Calendar::operator=(const Calendar& other) {
  if (this != &other) {
    localeId_ = other.localeId_;
    impl_ = std::make_unique<Impl>(*other.impl_->zone, other.localeId_);
  }
  return *this;
}

Calendar::Calendar(Calendar&& other) noexcept = default;
Calendar& Calendar::operator=(Calendar&& other) noexcept = default;
Calendar::~Calendar() = default;

Date Calendar::startOfDay(Date date) const {
  UErrorCode status = U_ZERO_ERROR;
  auto& cal = *impl_->calendar;
  cal.setTime(toUDate(date), status);
  cal.set(UCAL_HOUR_OF_DAY, 0);
  cal.set(UCAL_MINUTE, 0);
  cal.set(UCAL_SECOND, 0);
  cal.set(UCAL_MILLISECOND, 0);
  const UDate start = cal.getTime(status);
  return U_FAILURE(status) ? date : fromUDate(start);
}

std::optional<Date> Calendar::addingDays(Date date, int days) const {
  UErrorCode status = U_ZERO_ERROR;
  auto& cal = *impl_->calendar;
  cal.setTime(toUDate(date), status);
  cal.add(UCAL_DATE, days, status);
  const UDate moved = cal.getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  return fromUDate(moved);
}

std::optional<int> Calendar::daysBetween(Date from, Date to) const {
  UErrorCode status = U_ZERO_ERROR;
  auto& cal = *impl_->calendar;
  cal.setTime(toUDate(from), status);
  const int32_t days = cal.fieldDifference(toUDate(to), UCAL_DATE, status);
  if (U_FAILURE(status)) return std::nullopt;
  return days;
}

bool Calendar::isSameDay(Date a, Date b) const { return startOfDay(a) == startOfDay(b); }

bool Calendar::isSameYear(Date a, Date b) const {
  return impl_->field(a, UCAL_EXTENDED_YEAR) == impl_->field(b, UCAL_EXTENDED_YEAR);
}

std::string Calendar::weekdayName(Date date) const { return impl_->formatSkeleton(date, "EEEE"); }

std::string Calendar::narrowWeekdayName(Date date) const { return impl_->formatSkeleton(date, "EEEEE"); }

std::string Calendar::monthAndDay(Date date) const { return impl_->formatSkeleton(date, "MMMMd"); }

std::string Calendar::shortMonthDayYear(Date date) const { return impl_->formatSkeleton(date, "yMMMd"); }

std::string Calendar::dateAndTime(Date date) const {
  // The abbreviated date and the short time, joined the way the locale joins a date and a time
  // in running text ("Dec 16, 2026 at 4:39 AM").
  return impl_->format(date, "dateAndTime", [this] {
    const auto& locale = impl_->locale;
    const std::string datePart = patternOf(icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, locale));
    const std::string timePart = patternOf(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale));
    UErrorCode status = U_ZERO_ERROR;
    std::string glue = utf8(impl_->patterns->getDateTimeFormat(UDAT_LONG, status));
    if (U_FAILURE(status) || glue.empty()) glue = "{1} {0}";
    std::string pattern;
    for (std::size_t i = 0; i < glue.size(); ++i) {
      if (glue.compare(i, 3, "{1}") == 0) {
        pattern += datePart;
        i += 2;
      } else if (glue.compare(i, 3, "{0}") == 0) {
        pattern += timePart;
        i += 2;
      } else {
        pattern += glue[i];
      }
    }
    return icu::UnicodeString::fromUTF8(pattern);
  });
}

std::string Calendar::shortTime(Date date) const {
  return impl_->format(date, "shortTime", [this] {
    return icu::UnicodeString::fromUTF8(
        patternOf(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, impl_->locale)));
  });
}

std::string formatDecimal(double value, int fractionDigits, const std::string& localeId) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(icu::Locale(localeId.c_str()), status));
  if (U_FAILURE(status)) return std::to_string(value);
  format->setMinimumFractionDigits(fractionDigits);
  format->setMaximumFractionDigits(fractionDigits);
  format->setRoundingMode(icu::NumberFormat::kRoundHalfEven);
  icu::UnicodeString out;
  format->format(value, out);
  return utf8(out);
}

}  // namespace quillory
