#include "app/notes-model/Calendar.h"

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/resbund.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

namespace quillory {
namespace {

// Days are counted in Qt's time zones, and dates written by QLocale from Qt's own locale data.
// The patterns QLocale has no form of (a month and day, the abbreviated date, the time in running
// text) are read from ICU's locale data, once each. Only a locale whose calendar is not the
// Gregorian one (Thai, Persian, Saudi Arabian) has its dates written by ICU, which alone knows
// those calendars' years and months.

qint64 msecs(Date date) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
}

Date fromMSecs(qint64 value) { return Date(std::chrono::milliseconds(value)); }

QString fromIcu(const icu::UnicodeString& text) {
  return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// The string at `path` in the locale's data (with ICU's fallback to parent locales and aliases);
// an array there gives its element `index`, and an element that is an array its first string.
QString localeString(const std::string& localeId, std::initializer_list<const char*> path, int index = -1) {
  UErrorCode status = U_ZERO_ERROR;
  icu::ResourceBundle bundle(nullptr, icu::Locale(localeId.c_str()), status);
  for (const char* key : path) {
    if (U_FAILURE(status)) return {};
    bundle = bundle.getWithFallback(key, status);
  }
  if (U_FAILURE(status)) return {};
  if (index >= 0) {
    if (index >= bundle.getSize()) return {};
    bundle = bundle.get(index, status);
    if (U_SUCCESS(status) && bundle.getType() == URES_ARRAY) bundle = bundle.get(0, status);
  }
  const icu::UnicodeString text = U_SUCCESS(status) ? bundle.getString(status) : icu::UnicodeString();
  return U_FAILURE(status) ? QString() : fromIcu(text);
}

// The kinds of date written from a pattern.
enum class Form { MonthAndDay, MonthDayYear, DateAndTime, ShortTime, Year };

// Indices into the Gregorian "DateTimePatterns": four times (full to short), four dates, then the
// ways of joining a date and a time (one for all, or one per style after it).
constexpr int kShortTime = 3;
constexpr int kMediumDate = 6;
constexpr int kJoinOfAllStyles = 8;
constexpr int kJoinOfLongStyle = 10;

QString gregorianPattern(const std::string& localeId, int index) {
  return localeString(localeId, {"calendar", "gregorian", "DateTimePatterns"}, index);
}

// The pattern of a form in the locale's Gregorian data.
QString gregorianPattern(const std::string& localeId, Form form) {
  switch (form) {
    case Form::MonthAndDay: return localeString(localeId, {"calendar", "gregorian", "availableFormats", "MMMMd"});
    case Form::MonthDayYear: return localeString(localeId, {"calendar", "gregorian", "availableFormats", "yMMMd"});
    case Form::ShortTime: return gregorianPattern(localeId, kShortTime);
    case Form::Year: return QStringLiteral("y");
    case Form::DateAndTime: {
      // Joined the way the locale joins a date ("{1}") and a time ("{0}") in running text.
      QString join = localeString(localeId, {"calendar", "gregorian", "DateTimePatterns%atTime"}, 1);
      if (join.isEmpty()) join = gregorianPattern(localeId, kJoinOfLongStyle);
      if (join.isEmpty()) join = gregorianPattern(localeId, kJoinOfAllStyles);
      if (join.isEmpty()) join = QStringLiteral("{1} {0}");
      return join.replace(QStringLiteral("{1}"), gregorianPattern(localeId, kMediumDate))
          .replace(QStringLiteral("{0}"), gregorianPattern(localeId, kShortTime));
    }
  }
  return {};
}

icu::UnicodeString toIcu(const QString& text) {
  return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<int32_t>(text.size()));
}

QString patternOf(icu::DateFormat* format) {
  icu::UnicodeString pattern;
  if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format)) simple->toPattern(pattern);
  delete format;
  return fromIcu(pattern);
}

// The pattern of a form in a calendar other than the Gregorian one, as ICU makes it from the
// locale's data on that calendar.
QString icuPattern(const icu::Locale& locale, Form form) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(locale, status));
  if (U_FAILURE(status)) return {};
  const auto best = [&](const char* skeleton) { return fromIcu(generator->getBestPattern(skeleton, status)); };
  const auto shortTime = [&] { return patternOf(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale)); };
  switch (form) {
    case Form::MonthAndDay: return best("MMMMd");
    case Form::MonthDayYear: return best("yMMMd");
    case Form::ShortTime: return shortTime();
    case Form::Year: return best("y");
    case Form::DateAndTime: {
      QString join = fromIcu(generator->getDateTimeFormat(UDAT_LONG, status));
      if (U_FAILURE(status) || join.isEmpty()) join = QStringLiteral("{1} {0}");
      return join.replace(QStringLiteral("{1}"), patternOf(icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, locale)))
          .replace(QStringLiteral("{0}"), shortTime());
    }
  }
  return {};
}

// The calendar the locale uses: its own "@calendar=", else the one its region puts before the
// Gregorian calendar in the CLDR's calendar preferences (Thailand the Buddhist, Iran and
// Afghanistan the Persian, Saudi Arabia the Umm al-Qura one; every other region the Gregorian).
std::string calendarOf(const std::string& localeId) {
  const std::size_t keyword = localeId.find("calendar=", localeId.find('@'));
  if (localeId.find('@') != std::string::npos && keyword != std::string::npos) {
    const std::size_t start = keyword + 9;
    return localeId.substr(start, localeId.find(';', start) - start);
  }
  const QString region = QLocale::territoryToCode(QLocale(QString::fromStdString(localeId)).territory());
  if (region == u"TH") return "buddhist";
  if (region == u"IR" || region == u"AF") return "persian";
  if (region == u"SA") return "islamic-umalqura";
  return "gregorian";
}

bool isPatternLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// A field of a locale pattern ("MMM", "h", "a") as QLocale's format writes it. Fields QLocale has
// no form of (eras, time zones, week numbers) are left out.
QString qtField(QChar letter, qsizetype width) {
  switch (letter.unicode()) {
    case u'y':
    case u'u': return width == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
    case u'M':
    case u'L': return width <= 4 ? QString(width, u'M') : QStringLiteral("MMM");
    case u'd': return width >= 2 ? QStringLiteral("dd") : QStringLiteral("d");
    case u'E':
    case u'c':
    case u'e': return width >= 4 ? QStringLiteral("dddd") : QStringLiteral("ddd");
    // The locale's own morning and afternoon texts, in its own case.
    case u'a':
    case u'b':
    case u'B': return QStringLiteral("aP");
    case u'h':
    case u'K': return width >= 2 ? QStringLiteral("hh") : QStringLiteral("h");
    case u'H':
    case u'k': return width >= 2 ? QStringLiteral("HH") : QStringLiteral("H");
    case u'm': return width >= 2 ? QStringLiteral("mm") : QStringLiteral("m");
    case u's': return width >= 2 ? QStringLiteral("ss") : QStringLiteral("s");
    default: return {};
  }
}

// A locale pattern ("MMM d, y 'at' h:mm a") in QLocale's format syntax: each field as above, and
// every other character kept as quoted text.
QString qtFormat(const QString& pattern) {
  QString out;
  QString text;
  const auto endText = [&] {
    if (text.isEmpty()) return;
    out += u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
    text.clear();
  };
  for (qsizetype i = 0; i < pattern.size();) {
    const QChar c = pattern[i];
    if (c == u'\'') {
      // "''" is a quote; otherwise text up to the closing quote, in which "''" is a quote too.
      if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
        text += u'\'';
        i += 2;
        continue;
      }
      for (++i; i < pattern.size(); ++i) {
        if (pattern[i] != u'\'') {
          text += pattern[i];
        } else if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
          text += u'\'';
          ++i;
        } else {
          ++i;
          break;
        }
      }
      continue;
    }
    if (!isPatternLetter(c)) {
      text += c;
      ++i;
      continue;
    }
    qsizetype width = 1;
    while (i + width < pattern.size() && pattern[i + width] == c) ++width;
    endText();
    out += qtField(c, width);
    i += width;
  }
  endText();
  return out;
}

std::string utf8(const QString& text) { return text.toStdString(); }

// The value's shortest decimal form ("0.05" for 0.05) rounded to `digits` fractional digits,
// half to even: what a reader of the number expects, where the binary value's own expansion
// (0.05000000000000000277) would round every written tie up. QLocale then writes a value that
// has no tie left.
double roundedHalfToEven(double value, int digits) {
  char shortest[400];
  const auto end = std::to_chars(shortest, shortest + sizeof shortest, value, std::chars_format::fixed).ptr;
  std::string text(shortest, end);
  const std::size_t point = text.find('.');
  if (point == std::string::npos || text.size() - point - 1 <= static_cast<std::size_t>(digits)) return value;
  const std::size_t cut = point + 1 + digits;
  const bool beyondHalf = text.find_first_not_of('0', cut + 1) != std::string::npos;
  const char last = digits > 0 ? text[cut - 1] : text[point - 1];
  const bool up = text[cut] > '5' || (text[cut] == '5' && (beyondHalf || (last - '0') % 2 == 1));
  text.resize(digits > 0 ? cut : point);
  double rounded = value;
  std::from_chars(text.data(), text.data() + text.size(), rounded);
  // Away from zero by one unit of the last digit kept (QLocale drops the addition's own error).
  if (up) rounded += std::copysign(std::pow(10.0, -digits), value);
  return rounded;
}

}  // namespace

struct Calendar::Impl {
  QTimeZone zone;
  QLocale locale;
  std::string localeId;
  bool gregorian;
  // What writes each form, made on first use: a QLocale format for the Gregorian calendar, ICU's
  // formatter over the locale's own calendar otherwise.
  struct Writer {
    QString format;
    std::unique_ptr<icu::SimpleDateFormat> icu;
  };
  std::map<Form, Writer> writers;

  Impl(QTimeZone timeZone, const std::string& id)
      : zone(std::move(timeZone)), locale(QString::fromStdString(id)), localeId(id), gregorian(calendarOf(id) == "gregorian") {}
  // A copy makes its writers anew: ICU's are for one thread at a time.
  Impl(const Impl& other) : zone(other.zone), locale(other.locale), localeId(other.localeId), gregorian(other.gregorian) {}

  QDateTime at(Date date) const { return QDateTime::fromMSecsSinceEpoch(msecs(date), zone); }

  std::string write(Date date, Form form) {
    Writer& writer = writers[form];
    if (gregorian) {
      if (writer.format.isEmpty()) writer.format = qtFormat(gregorianPattern(localeId, form));
      return utf8(locale.toString(at(date), writer.format));
    }
    if (!writer.icu) {
      UErrorCode status = U_ZERO_ERROR;
      const icu::Locale icuLocale(localeId.c_str());
      auto formatter = std::make_unique<icu::SimpleDateFormat>(toIcu(icuPattern(icuLocale, form)), icuLocale, status);
      std::unique_ptr<icu::Calendar> days(icu::Calendar::createInstance(
          icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone.id().toStdString())), icuLocale, status));
      if (U_FAILURE(status)) return {};
      formatter->adoptCalendar(days.release());
      writer.icu = std::move(formatter);
    }
    icu::UnicodeString out;
    writer.icu->format(static_cast<UDate>(msecs(date)), out);
    std::string text;
    out.toUTF8String(text);
    return text;
  }
};

Calendar Calendar::system() {
  return Calendar(QTimeZone::systemTimeZoneId().toStdString(), QLocale::system().name().toStdString());
}

Calendar::Calendar(const std::string& timeZoneId, const std::string& localeId) : localeId_(localeId) {
  QTimeZone zone(QByteArray::fromStdString(timeZoneId));
  if (!zone.isValid()) zone = QTimeZone::utc();
  impl_ = std::make_unique<Impl>(std::move(zone), localeId);
}

Calendar::Calendar(const Calendar& other) : localeId_(other.localeId_), impl_(std::make_unique<Impl>(*other.impl_)) {}

Calendar& Calendar::operator=(const Calendar& other) {
  if (this != &other) {
    localeId_ = other.localeId_;
    impl_ = std::make_unique<Impl>(*other.impl_);
  }
  return *this;
}

Calendar::Calendar(Calendar&& other) noexcept = default;
Calendar& Calendar::operator=(Calendar&& other) noexcept = default;
Calendar::~Calendar() = default;

Date Calendar::startOfDay(Date date) const {
  const QDateTime start = impl_->at(date).date().startOfDay(impl_->zone);
  return start.isValid() ? fromMSecs(start.toMSecsSinceEpoch()) : date;
}

std::optional<Date> Calendar::addingDays(Date date, int days) const {
  const QDateTime moved = impl_->at(date).addDays(days);
  if (!moved.isValid()) return std::nullopt;
  return fromMSecs(moved.toMSecsSinceEpoch());
}

std::optional<int> Calendar::daysBetween(Date from, Date to) const {
  // The days that can be added to `from` without passing `to`.
  const QDateTime start = impl_->at(from), end = impl_->at(to);
  if (!start.isValid() || !end.isValid()) return std::nullopt;
  qint64 days = start.date().daysTo(end.date());
  if (days > 0 && start.addDays(days) > end) --days;
  if (days < 0 && start.addDays(days) < end) ++days;
  return static_cast<int>(days);
}

bool Calendar::isSameDay(Date a, Date b) const { return impl_->at(a).date() == impl_->at(b).date(); }

bool Calendar::isSameYear(Date a, Date b) const {
  // The year of the locale's calendar, as it writes it.
  return impl_->write(a, Form::Year) == impl_->write(b, Form::Year);
}

std::string Calendar::weekdayName(Date date) const {
  return utf8(impl_->locale.standaloneDayName(impl_->at(date).date().dayOfWeek(), QLocale::LongFormat));
}

std::string Calendar::narrowWeekdayName(Date date) const {
  return utf8(impl_->locale.standaloneDayName(impl_->at(date).date().dayOfWeek(), QLocale::NarrowFormat));
}

std::string Calendar::monthAndDay(Date date) const {
  return impl_->write(date, Form::MonthAndDay);
}

std::string Calendar::shortMonthDayYear(Date date) const {
  return impl_->write(date, Form::MonthDayYear);
}

std::string Calendar::dateAndTime(Date date) const { return impl_->write(date, Form::DateAndTime); }

std::string Calendar::shortTime(Date date) const {
  return impl_->write(date, Form::ShortTime);
}

std::string formatDecimal(double value, int fractionDigits, const std::string& localeId) {
  const int digits = std::clamp(fractionDigits, 0, 17);
  const QLocale locale(QString::fromStdString(localeId));
  if (!std::isfinite(value)) return utf8(locale.toString(value, 'f', digits));
  return utf8(locale.toString(roundedHalfToEven(value, digits), 'f', digits));
}

}  // namespace quillory
