/*
 * Writes a spoken German clock time as digits with "Uhr". The text is trimmed and lower-cased
 * once, then handed to six readers in turn, each for one way of saying a time; the first result
 * wins, and a reader that misses its pattern or reads an hour or minute out of range yields
 * nothing. A reader that takes a time zone or day period splits it off before reading the numbers
 * and puts it back after "Uhr". A second entry point reads an hour and minutes without "uhr", but
 * only behind a cue such as "um".
 */
#include "textnorm/itn/de/Time.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/de/Cardinal.h"

#include <array>
#include <utility>

namespace textnorm::itn::de::time {
namespace {

// Matched as byte suffixes of lower-case text. None of them ends another, so their order does not
// matter.
constexpr std::array<std::string_view, 4> kDayPeriods = {"nachts", "mittags", "morgens", "abends"};
// Needed only where a zone is glued to the minutes ("achtuhrdreißigcet"); letters said apart are
// joined by split_time_zone, which does not consult this list.
constexpr std::array<std::string_view, 7> kZones = {"est", "pst", "cst", "mst", "cet", "gmt", "utc"};

bool isAsciiLetter(std::string_view word) {
  return word.size() == 1 && ((word[0] >= 'a' && word[0] <= 'z') || (word[0] >= 'A' && word[0] <= 'Z'));
}

std::optional<Int128> number(std::string_view text) { return cardinal::words_to_number(trimmed(text)); }

// The hour before h: (h + 23) mod 24, and twelve before one, as the dial a relative time is read
// on counts ("halb eins" is 12:30, "fünf vor eins" 12:55).
Int128 hourBefore(Int128 h) { return h == 1 ? 12 : (h % 24 + 23) % 24; }

// A clock reads hours from 0 to 24 and minutes and seconds from 0 to 59.
bool isHour(const std::optional<Int128>& h) { return h && *h >= 0 && *h <= 24; }
bool isMinute(const std::optional<Int128>& m) { return m && *m >= 0 && *m < 60; }

// Pads both parts but checks neither, so callers test the ranges first: 8 and 5 give "08:05 Uhr".
std::string clock(Int128 hours, Int128 minutes) { return two_digits(hours) + ":" + two_digits(minutes) + " Uhr"; }

void append(std::string& written, const std::optional<std::string>& tail) {
  if (tail) written.append(" ").append(*tail);
}

// Cuts the text at " uhr ", at the minute word and at the second word, and reads the number before
// each: "acht uhr zehn minuten fünf sekunden c e t" becomes "08:10:05 Uhr cet".
std::optional<std::string> withSeconds(std::string_view t) {
  if (!contains(t, "minute") || !contains(t, "sekunde")) return std::nullopt;
  const Split zoned = split_time_zone(t);
  const std::string_view text = zoned.text;
  const std::size_t uhr = text.find(" uhr ");
  if (uhr == std::string_view::npos) return std::nullopt;
  const std::string_view afterUhr = text.substr(uhr + 5);
  // The plural goes first because " minute" also begins " minuten": found that way, the check
  // below would meet the "n" instead of a space and reject the time.
  std::size_t word = afterUhr.find(" minuten");
  std::size_t wordSize = 8;
  if (word == std::string_view::npos) {
    word = afterUhr.find(" minute");
    wordSize = 7;
  }
  // The size test guards the index after it; something has to follow the minute word, since the
  // seconds are read from there.
  if (word == std::string_view::npos || word + wordSize >= afterUhr.size() || afterUhr[word + wordSize] != ' ') {
    return std::nullopt;
  }
  const std::string_view afterMinutes = afterUhr.substr(word + wordSize + 1);
  std::size_t seconds = afterMinutes.find(" sekunden");
  if (seconds == std::string_view::npos) seconds = afterMinutes.find(" sekunde");
  const auto h = parse_time_number(text.substr(0, uhr));
  const auto m = parse_time_number(afterUhr.substr(0, word));
  const auto s = parse_time_number(afterMinutes.substr(0, seconds));
  if (!isHour(h) || !isMinute(m) || !isMinute(s)) return std::nullopt;
  std::string written = two_digits(*h) + ":" + two_digits(*m) + ":" + two_digits(*s) + " Uhr";
  append(written, zoned.tail);
  return written;
}

// "halb vier" is 03:30; minutes before or after the half hour, fewer than thirty, move it: "fünf
// nach halb vier" is 03:35, "zehn vor halb acht" 07:20.
std::optional<std::string> halfHour(std::string_view t) {
  // Each joiner carries the sign its minutes count with from the half hour. Once a joiner is found
  // the reader commits to it, and an unreadable side ends the attempt.
  for (const auto& [joiner, sign] : {std::pair<std::string_view, int>{" nach halb ", 1}, {" vor halb ", -1}}) {
    const std::size_t at = t.find(joiner);
    if (at == std::string_view::npos) continue;
    const auto m = number(t.substr(0, at));
    const auto h = number(t.substr(at + joiner.size()));
    // From 1 to 29 the sum below stays between 1 and 59, so the hour never has to change again:
    // "fünf vor halb eins" is hour 12 and 30 - 5, "12:25 Uhr".
    if (!m || *m < 1 || *m > 29 || !isHour(h)) return std::nullopt;
    return clock(hourBefore(*h), 30 + sign * *m);
  }
  if (!starts_with(t, "halb ")) return std::nullopt;
  const auto h = number(t.substr(5));
  if (!isHour(h)) return std::nullopt;
  return clock(hourBefore(*h), 30);
}

std::optional<std::string> quarter(std::string_view t) {
  // This form and "viertel nach " are tested before the loop below, because both also start with
  // "viertel ", which would take "vor drei" for the hour.
  if (starts_with(t, "viertel vor ")) {
    const Split period = split_day_period(t.substr(12));
    const auto h = number(period.text);
    if (!isHour(h)) return std::nullopt;
    std::string written = clock(hourBefore(*h), 45);
    append(written, period.tail);
    return written;
  }
  if (starts_with(t, "viertel nach ")) {
    const Split period = split_day_period(t.substr(13));
    const Split zoned = split_time_zone(period.text);
    const auto h = number(zoned.text);
    if (!isHour(h)) return std::nullopt;
    // Past the hour, so the spoken hour stands, unlike the other quarters, which name the coming
    // hour and step back with hourBefore.
    std::string written = clock(*h, 15);
    append(written, period.tail);
    append(written, zoned.tail);
    return written;
  }
  // The clock of the east and south counts quarters towards the next hour: "viertel neun" is
  // 08:15, "dreiviertel neun" 08:45, said as two words too ("drei viertel neun").
  for (const auto& [start, minutes] :
       {std::pair<std::string_view, int>{"dreiviertel ", 45}, {"drei viertel ", 45}, {"viertel ", 15}}) {
    if (!starts_with(t, start)) continue;
    const Split period = split_day_period(t.substr(start.size()));
    const auto h = number(period.text);
    if (!isHour(h)) return std::nullopt;
    std::string written = clock(hourBefore(*h), minutes);
    append(written, period.tail);
    return written;
  }
  return std::nullopt;
}

std::optional<std::string> beforeOrAfter(std::string_view t) {
  // Reached after the half-hour and quarter readers, whose phrases can hold " vor " or " nach "
  // too. "zehn vor acht" is hour 7 and 60 - 10, "07:50 Uhr".
  if (const std::size_t vor = t.find(" vor "); vor != std::string_view::npos) {
    const auto m = number(t.substr(0, vor));
    const auto h = number(t.substr(vor + 5));
    // Sixty minutes or more before the hour would write negative minutes.
    if (!isMinute(m) || !isHour(h)) return std::nullopt;
    return clock(hourBefore(*h), 60 - *m);
  }
  if (const std::size_t nach = t.find(" nach "); nach != std::string_view::npos) {
    const auto m = number(t.substr(0, nach));
    const Split zoned = split_time_zone(t.substr(nach + 6));
    const auto h = number(zoned.text);
    if (!isMinute(m) || !isHour(h)) return std::nullopt;
    std::string written = clock(*h, *m);
    append(written, zoned.tail);
    return written;
  }
  return std::nullopt;
}

std::optional<std::string> compact(std::string_view t) {
  const Split zoned = split_time_zone(t);
  const std::string_view text = zoned.text;
  const std::size_t uhr = text.find("uhr");
  // Takes only an "uhr" glued to its hour; a separate " uhr" is left to the reader called next, so
  // the two never compete for one text.
  if (uhr == std::string_view::npos || contains(text, " uhr")) return std::nullopt;
  const auto h = cardinal::words_to_number(text.substr(0, uhr));
  if (!isHour(h)) return std::nullopt;
  const std::string_view after = text.substr(uhr + 3);
  if (after.empty()) {
    std::string written = to_digits(*h) + " Uhr";
    append(written, zoned.tail);
    return written;
  }
  // Minutes without a zone are tried first; if they do not read, a glued zone is cut off below and
  // the rest read again: "dreißigcet" gives 30 and "cet".
  if (const auto m = cardinal::words_to_number(after); isMinute(m)) {
    std::string written = clock(*h, *m);
    append(written, zoned.tail);
    return written;
  }
  for (const auto zone : kZones) {
    if (!ends_with(after, zone)) continue;
    const auto m = cardinal::words_to_number(after.substr(0, after.size() - zone.size()));
    if (isMinute(m)) return clock(*h, *m) + " " + std::string(zone);
    // All zones have three letters and differ, so no other one can match after this.
    break;
  }
  return std::nullopt;
}

std::optional<std::string> spoken(std::string_view t) {
  // The zone is the outermost tail and has to go first, or the day period would not be at the end:
  // "acht uhr abends c e t" loses "cet", then "abends", and becomes "8 Uhr abends cet".
  const Split zoned = split_time_zone(t);
  const Split period = split_day_period(zoned.text);
  const std::string_view text = period.text;
  const std::size_t uhr = text.find(" uhr");
  if (uhr == std::string_view::npos) return std::nullopt;
  const std::string hourText = trimmed(text.substr(0, uhr));
  const std::string minuteText = trimmed(text.substr(uhr + 4));
  const auto h = hourText == "null" ? std::optional<Int128>(0) : parse_time_number(hourText);
  if (!isHour(h)) return std::nullopt;
  std::string written;
  if (minuteText.empty()) {
    // A full hour is written without padding or minutes ("8 Uhr"); with minutes it goes through
    // clock ("08:30 Uhr").
    written = to_digits(*h) + " Uhr";
  } else {
    const auto m = minuteText == "null" ? std::optional<Int128>(0) : parse_time_number(minuteText);
    if (!isMinute(m)) return std::nullopt;
    written = clock(*h, *m);
  }
  append(written, period.tail);
  append(written, zoned.tail);
  return written;
}

}  // namespace

Split split_time_zone(std::string_view text) {
  const auto words = quillory::text::splitAtWhiteSpace(text);
  std::size_t letters = 0;
  while (letters < words.size() && isAsciiLetter(words[words.size() - 1 - letters])) ++letters;
  // At least one word has to remain as the time. Passing this test also makes words.size() -
  // letters a valid index below.
  if (words.size() < 3 || letters < 2 || letters == words.size()) return {std::string(text), std::nullopt};
  std::string zone;
  for (std::size_t k = words.size() - letters; k < words.size(); ++k) zone += words[k];
  // The text up to the first zone letter.
  const std::size_t end = static_cast<std::size_t>(words[words.size() - letters].data() - text.data());
  // The offset comes from pointers, so the words have to be views into text itself. For "acht uhr
  // c e t" it is 9, leaving "acht uhr" and "cet".
  return {trimmed(text.substr(0, end)), zone};
}

Split split_day_period(std::string_view text) {
  for (const auto period : kDayPeriods) {
    // A plain suffix test in lower case, with no word boundary asked for: "achtabends" splits as
    // well.
    if (ends_with(text, period)) return {trimmed(text.substr(0, text.size() - period.size())), std::string(period)};
  }
  return {std::string(text), std::nullopt};
}

std::optional<Int128> parse_time_number(std::string_view text) {
  const std::string t = trimmed(text);
  if (t == "null") return 0;
  return cardinal::words_to_number(t);
}

std::optional<std::string> parse(std::string_view span) {
  const std::string t = lowered_trimmed(span);
  // The order matters: "fünf nach halb vier" also contains " nach ", so the half-hour reader has
  // to see it before the general one.
  for (const auto form : {withSeconds, halfHour, quarter, beforeOrAfter, compact, spoken}) {
    if (auto written = form(t)) return written;
  }
  return std::nullopt;
}

std::optional<std::string> parse_after_cue(std::string_view span) {
  const std::string said = trimmed(span);
  const auto words = quillory::text::splitAtWhiteSpace(said);
  // Lowers one word at a time and leaves said untouched, because the cue is later cut from it by
  // offset and keeps its case.
  const auto word = [&](std::size_t k) { return quillory::text::toLower(words[k]); };
  static constexpr std::string_view kCues[][2] = {{"um", ""}, {"gegen", ""}, {"es", "ist"}, {"ist", "es"}};
  std::size_t cue = 0;
  for (const auto& [first, second] : kCues) {
    // cue becomes the number of cue words, which is also the index of the hour; 0 means none.
    // Asking for more than two words keeps word(1) in range.
    if (words.size() > 2 && word(0) == first) cue = second.empty() ? 1 : word(1) == second ? 2 : 0;
    if (cue != 0) break;
  }
  // The hour, then its minutes in one word from ten or a zero and a digit's word ("null fünf"):
  // one digit's word after an hour is the next digit of a number ("ist es eins neun zwei punkt ...").
  if (cue == 0 || words.size() < cue + 2 || words.size() > cue + 3) return std::nullopt;
  const bool zero = words.size() == cue + 3;
  // With three words after the cue the middle one has to be "null", so "um zehn uhr dreißig"
  // yields nothing here.
  if (zero && word(cue + 1) != "null") return std::nullopt;
  const auto h = parse_time_number(word(cue));
  const auto m = cardinal::words_to_number(word(words.size() - 1));
  // After "null" the minutes are 0 to 9, otherwise 10 to 59: "es ist neun null fünf" passes with
  // 5, "es ist eins neun" fails with 9.
  if (!isHour(h) || !isMinute(m) || (zero ? *m > 9 : *m < 10)) return std::nullopt;
  const std::string_view cueWords = std::string_view(said).substr(0, static_cast<std::size_t>(words[cue].data() - said.data()));
  return trimmed(cueWords) + " " + clock(*h, *m);
}

}  // namespace textnorm::itn::de::time
