#include "textnorm/itn/en/Time.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/en/Cardinal.h"
#include "textnorm/tn/en/Ascii.h"

#include <algorithm>
#include <vector>

namespace textnorm::itn::en::time {
namespace {

using tn::en::endsWith;
using tn::en::startsWith;

std::optional<int64_t> value(std::string_view text) {
  const auto v = cardinal::words_to_number(text);
  if (!v || *v > INT64_MAX || *v < INT64_MIN) return std::nullopt;
  return static_cast<int64_t>(*v);
}

std::optional<int64_t> hourWord(std::string_view word) {
  static constexpr std::string_view kHours[] = {"one", "two",   "three", "four",   "five",  "six",
                                                "seven", "eight", "nine",  "ten", "eleven", "twelve"};
  for (std::size_t i = 0; i < std::size(kHours); ++i) {
    if (word == kHours[i]) return static_cast<int64_t>(i + 1);
  }
  return std::nullopt;
}

bool isDigitWord(std::string_view word) {
  const auto hour = hourWord(word);
  return hour && *hour < 10;
}

std::string stripped(std::string text, std::string_view prefix) {
  while (startsWith(text, prefix)) text.erase(0, prefix.size());
  return text;
}

std::string strippedEnd(std::string text, std::string_view suffix) {
  while (endsWith(text, suffix)) text.erase(text.size() - suffix.size());
  return text;
}

struct Spoken {
  std::optional<std::string> period;
  std::optional<std::string> zone;
  // The words naming the day after the time, as typed ("tonight", "this morning").
  std::optional<std::string> day;
  bool said() const { return period || zone; }
  // Whether the day words name a part of the day ("tonight", "this morning"), which gives the time
  // its period.
  bool partOfDay() const {
    if (!day) return false;
    const std::string lower = quillory::text::toLower(*day);
    for (const std::string_view part : {"morning", "afternoon", "evening", "night"}) {
      if (lower.find(part) != std::string::npos) return true;
    }
    return false;
  }
};

// A word before "ten to five" that makes it a time. "by" is none: a vote or a score is won "by
// seven to two".
bool isTimeCue(std::string_view word) {
  static constexpr std::string_view kCues[] = {"at", "until", "till", "before"};
  return std::find(std::begin(kCues), std::end(kCues), word) != std::end(kCues);
}

// The minutes said before "to" and an hour that a clock's reading takes without a time cue:
// "around" and "about" take five, ten, twenty and twenty five ("around twenty to nine"), and
// alone, beside no word of a score, twenty and twenty five to any hour but one ("twenty to nine
// works for me"; "twenty to one" is odds), where no word before asks for a clock. "by" takes none:
// a vote is won "by ten to six".
bool clockMinutesTo(std::string_view cue, int64_t minutes, int64_t hour, ScoreClause scoreClause) {
  if (scoreClause != ScoreClause::none) return false;
  if (cue == "around" || cue == "about") return minutes == 5 || minutes == 10 || minutes == 20 || minutes == 25;
  return cue.empty() && (minutes == 20 || minutes == 25) && hour != 1;
}

// "ten to five" is a time only with a minutes word ("ten minutes to five"), a period, a zone or
// "o'clock" (`clock`), or after a time cue ("at ten to five", which keeps the cue); otherwise it
// is a range, a score or a ratio ("from nine to five", "five to four").
std::optional<std::string> minutesTo(std::string_view words, std::string_view typed, const Spoken& spoken,
                                     bool smallNumbersAsWords, bool clock, ScoreClause scoreClause, TimeCue cue) {
  if (smallNumbersAsWords && !spoken.period) return std::nullopt;
  const auto at = words.find(" to ");
  if (at == std::string_view::npos || words.find(" to ", at + 1) != std::string_view::npos) return std::nullopt;
  std::string first(words.substr(0, at));
  const std::size_t spokenLength = first.size();
  for (const std::string_view unit : {" min", " mins", " minute", " minutes"}) first = strippedEnd(first, unit);
  const bool minutesWord = first.size() != spokenLength;
  const bool sure = spoken.said() || clock || (spoken.day && scoreClause == ScoreClause::none);
  const auto h = value(words.substr(at + 4));
  if (!h || *h < 1 || *h > 24) return std::nullopt;
  const int64_t hour = *h == 1 ? 12 : *h - 1;
  if (const auto m = value(first)) {
    if (*m < 1 || *m > 59 || !(sure || minutesWord || (cue == TimeCue::none && clockMinutesTo("", *m, *h, scoreClause)))) return std::nullopt;
    return format_time(hour, 60 - *m, spoken.period, spoken.zone);
  }
  const auto firstWords = quillory::text::splitAtWhiteSpace(first);
  if (firstWords.size() < 2) return std::nullopt;
  // The minutes are every word after a cue, or else the last word after any words in front.
  const auto wordsFrom = [&](std::size_t i) { return std::string_view(first).substr(firstWords[i].data() - first.data()); };
  std::size_t minutesFrom = firstWords.size() - 1;
  // After a word for where a count stands, a time cue with a part of the day after the time is a
  // time ("place your bets at ten to nine tonight").
  const auto cued = value(wordsFrom(1));
  if (isTimeCue(firstWords[0]) && cued && (scoreClause != ScoreClause::standing || sure || spoken.partOfDay())) {
    minutesFrom = 1;
  } else if (cued && clockMinutesTo(firstWords[0], *cued, *h, scoreClause)) {
    minutesFrom = 1;
  } else if (!sure) {
    return std::nullopt;
  }
  // The word before the minutes is no number ("seven thirty to nine" is half past seven to nine)
  // and no "from" ("from two to four p m" is a range), and no word in front is a number either: it
  // is a reading of its own ("seven to two at ten to nine p m").
  const std::string_view before = firstWords[minutesFrom - 1];
  if (before == "from") return std::nullopt;
  for (std::size_t i = 0; i < minutesFrom; ++i) {
    if (value(firstWords[i])) return std::nullopt;
  }
  const auto m = value(wordsFrom(minutesFrom));
  if (!m || *m < 1 || *m > 59) return std::nullopt;
  // The words in front, as the user typed them.
  const auto typedWords = quillory::text::splitAtWhiteSpace(typed);
  std::string prefix;
  for (std::size_t i = 0; i < minutesFrom && i < typedWords.size(); ++i) {
    if (!prefix.empty()) prefix += ' ';
    prefix.append(typedWords[i]);
  }
  return prefix + " " + format_time(hour, 60 - *m, spoken.period, spoken.zone);
}

// "ten past four", "ten minutes past four": minutes from 1 to 59 past an hour from 1 to 24, or past
// midnight or noon, which name their hour with no period ("ten past midnight" is 00:10).
std::optional<std::string> minutesPast(std::string_view words, const Spoken& spoken, bool smallNumbersAsWords) {
  if (smallNumbersAsWords && !spoken.period) return std::nullopt;
  const auto at = words.find(" past ");
  if (at == std::string_view::npos || words.find(" past ", at + 1) != std::string_view::npos) return std::nullopt;
  std::string minutes(words.substr(0, at));
  for (const std::string_view unit : {" min", " mins", " minute", " minutes"}) minutes = strippedEnd(minutes, unit);
  const auto m = value(minutes);
  const std::string_view hourWords = words.substr(at + 6);
  const std::optional<int64_t> named = hourWords == "midnight" ? std::optional<int64_t>(0)
                                       : hourWords == "noon" || hourWords == "midday" ? std::optional<int64_t>(12)
                                                                                     : std::nullopt;
  if (named && m && *m >= 1 && *m <= 59 && !spoken.period) return format_time(*named, *m, std::nullopt, spoken.zone);
  const auto h = value(hourWords);
  if (!m || !h || *m < 1 || *m > 59 || *h < 1 || *h > 24) return std::nullopt;
  return format_time(*h, *m, spoken.period, spoken.zone);
}

// After a time word, an hour of the twenty-four-hour clock past twelve and its minutes ("at
// thirteen fifteen", "at twenty three fifty nine", "at fourteen oh five"), without one an hour
// from `firstHour` on; nothing for any other split.
std::optional<std::string> laterHour(const std::vector<std::string_view>& parts, int64_t firstHour) {
  for (std::size_t split = 1; split < parts.size() && split <= 2; ++split) {
    std::string hourWords, minuteWords;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      std::string& into = i < split ? hourWords : minuteWords;
      if (!into.empty()) into += ' ';
      into.append(parts[i]);
    }
    if (split == 2 && parts[0] != "twenty") continue;
    // The minutes are one number said whole: one word, or tens and a digit ("fifty nine"), never
    // digits one by one ("twenty four seven").
    const std::size_t minuteCount = parts.size() - split;
    const bool tens = minuteCount == 2 && (parts[split] == "twenty" || parts[split] == "thirty" || parts[split] == "forty" ||
                                           parts[split] == "fifty") && isDigitWord(parts[split + 1]);
    // "oh five": the minutes under ten with their zero said.
    const bool oh = minuteCount == 2 && (parts[split] == "oh" || parts[split] == "o") && isDigitWord(parts[split + 1]);
    if (minuteCount != 1 && !tens && !oh) continue;
    const auto h = value(hourWords);
    const auto m = oh ? value(parts[split + 1]) : value(minuteWords);
    if (h && m && *h >= firstHour && *h <= 23 && *m >= (oh ? 1 : 10) && *m <= 59) return format_time(*h, *m, {}, {});
  }
  return std::nullopt;
}

std::optional<std::string> general(std::string_view words, const Spoken& spoken, TimeCue cue) {
  const auto parts = quillory::text::splitAtWhiteSpace(words);
  if (parts.empty()) return std::nullopt;
  // The hours from 21 on and their minutes make no year of the calendar ("twenty three fifty nine"
  // is no 2359, "nineteen fifty nine" is 1959), so they are a clock time without a time word too.
  if (!spoken.said()) {
    if (auto written = laterHour(parts, cue == TimeCue::timeWord ? 13 : 21)) return written;
  }
  if (parts.size() == 1) {
    // An hour alone is a time with its period or zone, or after a time word with a part of the
    // day after it ("at five this morning").
    if (!spoken.said() && !(spoken.partOfDay() && cue == TimeCue::timeWord)) return std::nullopt;
    const auto h = value(parts[0]);
    if (!h || *h < 1 || *h > 24) return std::nullopt;
    return format_time(*h, 0, spoken.period, spoken.zone);
  }
  const auto h = hourWord(parts[0]);
  if (!h) return std::nullopt;
  std::optional<int64_t> m;
  if (parts.size() == 2) {
    m = value(parts[1]);
    if (m && (*m < 10 || *m >= 60)) return std::nullopt;
  } else if (parts.size() == 3 && (parts[1] == "o" || parts[1] == "oh")) {
    m = value(parts[2]);
    if (m && *m >= 10) return std::nullopt;
  } else if (parts.size() == 3 && (parts[1] == "twenty" || parts[1] == "thirty" || parts[1] == "forty" || parts[1] == "fifty") &&
             isDigitWord(parts[2])) {
    m = value(std::string(parts[1]) + " " + std::string(parts[2]));
  }
  if (!m) return std::nullopt;
  // Every path above keeps the minutes under 60.
  // An hour past twelve and its minutes with nothing that asks for a clock are a year said in
  // pairs ("twenty twenty", "nineteen forty five").
  if (!spoken.said() && !spoken.day && cue == TimeCue::none && *h > 12 && *m >= 10) return std::nullopt;
  return format_time(*h, *m, spoken.period, spoken.zone);
}

}  // namespace

std::string format_time(int64_t hour, int64_t minute, std::optional<std::string_view> period,
                        std::optional<std::string_view> zone) {
  std::string out = hour >= 0 && hour < 10 ? "0" + std::to_string(hour) : std::to_string(hour);
  out += ':';
  out += minute >= 0 && minute < 10 ? "0" + std::to_string(minute) : std::to_string(minute);
  if (period) out += " " + std::string(*period);
  if (zone) out += " " + std::string(*zone);
  return out;
}

namespace {

// The time of lower-cased words said without their period, zone or day (`spoken`).
std::optional<std::string> form(const std::string& lower, const std::string& typed, const Spoken& spoken,
                                bool smallNumbersAsWords, ScoreClause scoreClause, TimeCue cue) {
  std::string_view words = lower;
  // "a quarter past six" is "quarter past six".
  if (startsWith(words, "a quarter ")) words.remove_prefix(2);
  // The hour of a quarter or half past or a quarter to runs from 1 to 24, "o'clock" after it as said
  // ("half past eight o'clock"), never a zero of the hour.
  const auto pastHour = [&](std::string_view prefix) -> std::optional<int64_t> {
    std::string hour = stripped(std::string(words), prefix);
    for (const std::string_view ending : {" o'clock", " o\u2019clock", " oclock", " o clock"}) hour = strippedEnd(hour, ending);
    const auto h = value(hour);
    if (!h || *h < 1 || *h > 24) return std::nullopt;
    return h;
  };
  if (startsWith(words, "quarter past ")) {
    if (const auto h = pastHour("quarter past ")) return format_time(*h, 15, spoken.period, spoken.zone);
  }
  if (startsWith(words, "half past ")) {
    if (const auto h = pastHour("half past ")) return format_time(*h, 30, spoken.period, spoken.zone);
  }
  // After a time word "half" and an hour of the twelve are half past it ("at half eight").
  if (startsWith(words, "half ") && cue == TimeCue::timeWord) {
    if (const auto h = hourWord(words.substr(5))) return format_time(*h, 30, spoken.period, spoken.zone);
  }
  // "o'clock" as it is typed, or as a recogniser writes it ("o clock", whose "o" is no zero).
  for (const std::string_view ending : {" o'clock", " o\u2019clock", " oclock", " o clock"}) {
    if (!endsWith(words, ending)) continue;
    const std::string hour = strippedEnd(lower, ending);
    if (const auto h = value(hour)) return format_time(*h, 0, spoken.period, spoken.zone);
    if (auto written = minutesPast(hour, spoken, smallNumbersAsWords)) return written;
    if (auto written = minutesTo(hour, typed, spoken, smallNumbersAsWords, true, scoreClause, cue)) return written;
  }
  if (auto written = minutesPast(words, spoken, smallNumbersAsWords)) return written;
  bool skipToGeneral = false;
  if (startsWith(words, "quarter to ")) {
    if (const auto h = pastHour("quarter to ")) return format_time(*h == 1 ? 12 : *h - 1, 45, spoken.period, spoken.zone);
    skipToGeneral = true;
  }
  if (!skipToGeneral) {
    if (auto written = minutesTo(words, typed, spoken, smallNumbersAsWords, false, scoreClause, cue)) return written;
  }
  return general(words, spoken, cue);
}

}  // namespace

std::optional<std::string> parse_with_options(std::string_view text, bool smallNumbersAsWords, ScoreClause scoreClause,
                                              TimeCue cue) {
  // A recogniser writes the words of a clock with hyphens as it does a number's ("nine-thirty",
  // "eleven-forty-five"); they are read as said apart, blank for hyphen.
  std::string typed = cardinal::hyphens_as_blanks(quillory::text::trimmed(text));
  std::string lower = quillory::text::toLower(typed);
  // The typed text keeps the user's case; it is cut alongside the lower-cased one, which has the
  // same length for the ASCII endings tested here.
  const bool sameLength = typed.size() == lower.size();
  Spoken spoken;
  const auto cut = [&](std::size_t length) {
    lower = quillory::text::trimmed(std::string_view(lower).substr(0, lower.size() - length));
    typed = sameLength ? quillory::text::trimmed(std::string_view(typed).substr(0, typed.size() - length)) : lower;
  };
  static constexpr std::string_view kZones[] = {"g m t", "gmt", "e s t", "est", "p s t",
                                                "pst",   "c s t", "cst", "m s t", "mst"};
  for (const auto zone : kZones) {
    if (!endsWith(lower, zone)) continue;
    std::string written(sameLength ? std::string_view(typed).substr(typed.size() - zone.size()) : zone);
    written.erase(std::remove(written.begin(), written.end(), ' '), written.end());
    spoken.zone = written;
    cut(zone.size());
    break;
  }
  static constexpr std::string_view kLetterPeriods[] = {" a m", " am", " p m", " pm"};
  bool periodFound = false;
  for (const auto ending : kLetterPeriods) {
    if (!endsWith(lower, ending)) continue;
    const std::string letters = sameLength ? typed.substr(typed.size() - ending.size()) : std::string(ending);
    const bool hasLower = std::any_of(letters.begin(), letters.end(), tn::en::isLower);
    const bool morning = ending[1] == 'a';
    spoken.period = hasLower ? (morning ? "a.m." : "p.m.") : (morning ? "A.M." : "P.M.");
    cut(ending.size());
    periodFound = true;
    break;
  }
  // The night runs past midnight: from twelve to four "at night" is in the morning.
  bool night = false;
  if (!periodFound) {
    const struct {
      std::string_view ending;
      std::string_view marker;
    } kPhrases[] = {{" in the morning", "a.m."}, {" in the afternoon", "p.m."}, {" in the evening", "p.m."},
                    {" at night", "p.m."}};
    for (const auto& phrase : kPhrases) {
      if (!endsWith(lower, phrase.ending)) continue;
      spoken.period = std::string(phrase.marker);
      night = phrase.ending == " at night";
      cut(phrase.ending.size());
      break;
    }
  }
  // Words naming the day after "ten to six" make it a time as a period does ("by ten to six
  // tonight"); they stay after it as said, and make no other form a time.
  if (!spoken.said()) {
    static constexpr std::string_view kDays[] = {
        " tonight",        " today",           " tomorrow",         " this morning",     " this afternoon",
        " this evening",   " tomorrow morning", " tomorrow afternoon", " tomorrow evening", " tomorrow night",
        " on monday",      " on tuesday",      " on wednesday",     " on thursday",      " on friday",
        " on saturday",    " on sunday"};
    std::size_t longest = 0;
    for (const auto day : kDays) {
      if (endsWith(lower, day) && day.size() > longest) longest = day.size();
    }
    if (longest != 0) {
      spoken.day = quillory::text::trimmed(std::string_view(sameLength ? typed : lower).substr((sameLength ? typed : lower).size() - longest));
      cut(longest);
    }
  }
  auto written = form(lower, typed, spoken, smallNumbersAsWords, scoreClause, cue);
  if (written && night && written->size() >= 2 && tn::en::isDigit((*written)[0])) {
    const int hour = std::stoi(written->substr(0, 2));
    if (hour == 12 || hour <= 4) written->replace(written->rfind("p.m."), 4, "a.m.");
  }
  if (written && spoken.day) {
    // A day word that names a part of the day gives the time its period, on the twelve-hour clock:
    // "three thirty this afternoon" is "03:30 p.m. this afternoon", "twelve thirty tonight"
    // "12:30 a.m. tonight".
    const std::string day = quillory::text::toLower(*spoken.day);
    const auto colon = written->rfind(':');
    const int hour = colon != std::string::npos && colon >= 2 ? std::stoi(written->substr(colon - 2, 2)) : 0;
    const bool night = day.find("night") != std::string::npos;
    const bool later = day.find("morning") == std::string::npos;
    if (hour >= 1 && hour <= 12 && spoken.partOfDay()) {
      *written += later && !(night && hour == 12) ? " p.m." : " a.m.";
    }
    *written += " " + *spoken.day;
  }
  return written;
}

}  // namespace textnorm::itn::en::time
