/*
 * Turns a written time into words, or gives nothing when the text is no time. parse lowers the
 * text, cuts a zone and then a half of the day off its end, and reads the rest as fields between
 * colons, as hour and minute around a dot, or as a bare hour. Two colon fields go to clock_words,
 * three to duration_words, and seconds with a decimal to duration_with_decimal_seconds, which
 * checks its own ranges. clock_words and duration_words check none, so parse does it before
 * calling them.
 */
#include "textnorm/tn/en/Time.h"

#include "platform/text/Unicode.h"
#include "textnorm/tn/en/NumberWords.h"

#include <algorithm>
#include <array>
#include <vector>

namespace textnorm::tn::en::time {
namespace {

// The written forms are lower case because parse lowers the text before it looks for them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kDottedZones = {{
    {"e.s.t", "EST"}, {"p.s.t", "PST"}, {"c.s.t", "CST"}, {"m.s.t", "MST"}, {"g.m.t", "GMT"}, {"u.t.c", "UTC"},
}};
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kZones = {{
    {"est", "EST"}, {"pst", "PST"}, {"cst", "CST"}, {"mst", "MST"}, {"gmt", "GMT"}, {"utc", "UTC"},
}};
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kHalves = {{
    {"a.m.", "AM"}, {"p.m.", "PM"}, {"a.m", "AM"}, {"p.m", "PM"}, {"am", "AM"}, {"pm", "PM"},
}};

// Takes the first entry in table order that ends the text, cuts it off the caller's string and
// returns its word. Without a match the string stays as it was.
template <std::size_t N>
std::optional<std::string_view> cutSuffix(std::string& text, const std::array<std::pair<std::string_view, std::string_view>, N>& table,
                                          std::size_t shortest, std::size_t longest) {
  for (const auto& [written, spoken] : table) {
    if (written.size() < shortest || written.size() > longest) continue;
    if (endsWith(text, written)) {
      text.resize(text.size() - written.size());
      return spoken;
    }
  }
  return std::nullopt;
}

}  // namespace

const std::array<std::pair<std::string_view, std::string_view>, 6>& halves_of_day() { return kHalves; }

std::string length_words(uint32_t count, std::string_view unit) {
  return number_to_words(count) + " " + std::string(unit) + (count == 1 ? "" : "s");
}

std::string duration_words(uint32_t hours, uint32_t minutes, uint32_t seconds) {
  // Seconds of zero at the end are not said, nor minutes of zero before them ("1:45:00", "2:00:00");
  // a time of nothing is said in seconds.
  if (hours == 0 && minutes == 0 && seconds == 0) return length_words(0, "second");
  // Hours are said even when they are zero: "0:05:00" gives "zero hours five minutes".
  std::string words = length_words(hours, "hour");
  // Minutes of zero are kept when seconds follow: "1:00:05" gives "one hour zero minutes and five
  // seconds".
  if (minutes > 0 || seconds > 0) words += " " + length_words(minutes, "minute");
  if (seconds > 0) words += " and " + length_words(seconds, "second");
  return words;
}

std::optional<std::string> duration_with_decimal_seconds(std::string_view text) {
  const auto point = text.find('.');
  const auto lastColon = text.rfind(':');
  // Exactly two characters must stand between the last colon and the point: "1:23.456" has them at
  // 1 and 4, while "1:2.5" has its point at 3 and is refused.
  if (point == std::string_view::npos || lastColon == std::string_view::npos || point < lastColon || point != lastColon + 3) return std::nullopt;
  const std::string_view fraction = text.substr(point + 1);
  if (fraction.empty() || !std::all_of(fraction.begin(), fraction.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  const auto seconds = parse_number(text.substr(lastColon + 1, 2));
  if (!seconds || *seconds > 59) return std::nullopt;
  const std::string said = number_to_words(*seconds) + " point " + spell_digits(fraction) + " seconds";
  const std::string_view before = text.substr(0, lastColon);
  const auto firstColon = before.find(':');
  if (firstColon == std::string_view::npos) {
    // Minutes of one digit or two and their seconds, the minutes left out where they are none.
    const auto minutes = parse_number(before);
    if (!minutes || before.empty() || before.size() > 2 || *minutes > 59) return std::nullopt;
    return *minutes == 0 ? said : length_words(*minutes, "minute") + " " + said;
  }
  const std::string_view hourText = before.substr(0, firstColon), minuteText = before.substr(firstColon + 1);
  const auto hours = parse_number(hourText), minutes = parse_number(minuteText);
  // A further colon ends up in minuteText ("02:03" from "1:02:03:04.5"), and the length check
  // refuses it.
  if (!hours || !minutes || hourText.empty() || hourText.size() > 2 || minuteText.size() != 2 || *hours > 23 || *minutes > 59) return std::nullopt;
  return length_words(*hours, "hour") + " " + length_words(*minutes, "minute") + " and " + said;
}

std::string clock_words(uint32_t hour, uint32_t minute, bool oclock) {
  std::string out = number_to_words(hour);
  // The flag matters only on the full hour: 12 gives "twelve o'clock", 13 "thirteen hundred", and
  // without the flag the hour stands alone.
  if (minute >= 10) out += " " + number_to_words(minute);
  else if (minute >= 1) out += " oh " + number_to_words(minute);
  else if (oclock) out += hour > 12 ? " hundred" : " o'clock";
  return out;
}

std::optional<uint32_t> parse_number(std::string_view text) { return parseUint32(trim(text)); }

std::optional<std::string> parse(std::string_view span) {
  std::string text = quillory::text::toLower(trim(span));
  std::optional<std::string_view> zone;
  // The zone must come off before the half, since it stands last: "10 a.m. est" becomes "10 a.m."
  // and then "10". In the other order the text would still end in "est" and no half would match.
  if (text.size() > 4) zone = cutSuffix(text, kDottedZones, 5, 5);
  if (!zone && text.size() >= 3) zone = cutSuffix(text, kZones, 3, 3);
  // A blank left behind by the zone would keep the half from matching at the end.
  if (zone) text = trimEnd(text);
  std::optional<std::string_view> half;
  if (text.size() >= 2) half = cutSuffix(text, kHalves, 2, text.size() >= 4 ? 4 : text.size());
  if (half) text = trim(text);
  std::string words;
  if (text.find(':') != std::string::npos) {
    // Seconds with a decimal are a time taken, no clock's: a lap's minutes and seconds
    // ("1:23.456") or hours, minutes and seconds ("2:15:30.5").
    const auto point = text.find('.');
    if (point != std::string::npos) {
      if (half || zone) return std::nullopt;
      return duration_with_decimal_seconds(text);
    }
    std::vector<uint32_t> fields;
    // A clock writes its minutes and seconds with two digits; "3:2" or "16:9" is a time only with
    // a half of the day or a zone after it, else a ratio.
    bool clockShaped = true;
    std::size_t start = 0;
    while (true) {
      const auto colon = text.find(':', start);
      const auto written = std::string_view(text).substr(start, colon == std::string::npos ? std::string::npos : colon - start);
      const auto field = parse_number(written);
      if (!field) return std::nullopt;
      // The first field is exempt, so "9:05" has the shape of a clock and "9:5" has not.
      if (!fields.empty() && trim(written).size() != 2) clockShaped = false;
      fields.push_back(*field);
      if (colon == std::string::npos) break;
      start = colon + 1;
    }
    if (!clockShaped && !half && !zone) return std::nullopt;
    if (fields.size() == 2) {
      // The day ends at 24:00.
      const bool endOfDay = fields[0] == 24 && fields[1] == 0 && !half && !zone;
      if ((fields[0] > 23 && !endOfDay) || fields[1] > 59) return std::nullopt;
      // With a half the full hour is said bare, "10:00 pm" as "ten PM"; a zone alone keeps "ten
      // o'clock EST".
      words = clock_words(fields[0], fields[1], !half);
    } else if (fields.size() == 3) {
      if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59) return std::nullopt;
      words = duration_words(fields[0], fields[1], fields[2]);
    } else {
      return std::nullopt;
    }
  } else {
    // Without a colon only a half of the day makes a number a time; "10 est" is refused.
    if (!half) return std::nullopt;
    if (const auto point = text.find('.'); point != std::string::npos) {
      const auto hour = parse_number(std::string_view(text).substr(0, point));
      const auto minute = parse_number(std::string_view(text).substr(point + 1));
      if (!hour || !minute || *hour > 23 || *minute > 59) return std::nullopt;
      words = clock_words(*hour, *minute, false);
    } else {
      const auto hour = parse_number(text);
      if (!hour || *hour > 23) return std::nullopt;
      words = number_to_words(*hour);
    }
  }
  if (half) words += " " + std::string(*half);
  if (zone) words += " " + std::string(*zone);
  return words;
}

}  // namespace textnorm::tn::en::time
