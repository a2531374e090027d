#include "textnorm/itn/fr/Time.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/fr/Cardinal.h"
#include "textnorm/tn/en/Ascii.h"

#include <utility>

namespace textnorm::itn::fr::time {
namespace {

using tn::en::endsWith;
using tn::en::replaceAll;
using tn::en::startsWith;

std::optional<int128> read(std::string_view text) { return cardinal::words_to_number(text); }

std::string twoDigits(int128 minutes) {
  const std::string digits = en::to_decimal(minutes);
  return digits.size() < 2 ? "0" + digits : digits;
}

// "X heures moins Y" and "midi moins Y": the minutes are 60 - Y, so Y must be below 60 (an hour
// "moins soixante-dix" has no minute to write).
std::optional<std::string> minutesTo(int128 hour, int128 before) {
  if (before >= 60) return std::nullopt;
  return en::to_decimal(hour) + " h " + twoDigits(60 - before);
}

}  // namespace

std::optional<std::string> parse(std::string_view text) {
  const std::string t = with_plain_apostrophes(quillory::text::trimmed(quillory::text::toLower(text)));
  const std::string_view view = t;
  // "une heure" takes them as "deux heures" does: "une heure moins le quart" is 0 h 45.
  for (const std::string_view hours : {" heures", " heure"}) {
    const std::string quarterTo = std::string(hours) + " moins le quart";
    if (endsWith(t, quarterTo)) {
      if (const auto hour = read(view.substr(0, t.size() - quarterTo.size()))) {
        return en::to_decimal(*hour - 1) + " h 45";
      }
    }
    const std::string minutesBefore = std::string(hours) + " moins ";
    if (const auto at = t.find(minutesBefore); at != std::string::npos) {
      const auto hour = read(view.substr(0, at));
      const auto before = read(view.substr(at + minutesBefore.size()));
      if (hour && before) {
        if (auto written = minutesTo(*hour - 1, *before)) return written;
      }
    }
  }
  // Midday and midnight are hours of their own and take the parts of any hour: a half ("et demi",
  // "et demie"), a quarter, the minutes before them or after them.
  for (const auto& [name, hour] : {std::pair<std::string_view, int128>{"midi", 12}, {"minuit", 0}}) {
    if (!startsWith(t, name)) continue;
    const std::string h = en::to_decimal(hour);
    const std::string_view rest = view.substr(name.size());
    if (rest.empty()) return h + " h";
    if (rest == " et demi" || rest == " et demie") return h + " h 30";
    if (rest == " et quart") return h + " h 15";
    const int128 before = hour == 0 ? 23 : hour - 1;
    if (rest == " moins le quart") return en::to_decimal(before) + " h 45";
    if (startsWith(rest, " moins ")) {
      const auto minutes = read(rest.substr(7));
      return minutes ? minutesTo(before, *minutes) : std::nullopt;
    }
    if (!startsWith(rest, " ")) return std::nullopt;
    const auto minutes = read(rest.substr(1));
    if (!minutes || *minutes >= 60) return std::nullopt;
    return h + " h " + twoDigits(*minutes);
  }
  const bool afternoon = t.find(" du soir") != std::string::npos || t.find(" de l'après-midi") != std::string::npos;
  const std::string s = replaceAll(replaceAll(replaceAll(t, " du matin", ""), " du soir", ""), " de l'après-midi", "");
  const std::string_view sv = s;
  // The hour read from the words, twelve later in the afternoon, at most 23.
  const auto hourOf = [afternoon](std::string_view words) -> std::optional<int128> {
    auto hour = read(words);
    if (!hour) return std::nullopt;
    if (afternoon && *hour < 12) *hour += 12;
    if (*hour > 23) return std::nullopt;
    return hour;
  };
  const auto withHour = [](std::optional<int128> hour, std::string_view tail) -> std::optional<std::string> {
    if (!hour) return std::nullopt;
    return en::to_decimal(*hour) + std::string(tail);
  };
  // "et quart" is said as often as "et demie"; "une heure" takes them as "deux heures" does.
  static constexpr std::pair<std::string_view, std::string_view> kParts[] = {
      {" heures et demie", " h 30"}, {" heures et quart", " h 15"}, {" heures et trois quarts", " h 45"},
      {" heure et demie", " h 30"},  {" heure et quart", " h 15"},  {" heure et trois quarts", " h 45"},
  };
  for (const auto& [ending, minutes] : kParts) {
    if (endsWith(s, ending)) return withHour(hourOf(sv.substr(0, s.size() - ending.size())), minutes);
  }
  // "une heure" takes its minutes as "deux heures" does ("une heure dix" is 1 h 10).
  for (const std::string_view hours : {" heures ", " heure "}) {
    const auto at = s.find(hours);
    if (at == std::string::npos) continue;
    const auto hour = hourOf(sv.substr(0, at));
    // The colon may be said between the hour and its minutes, which then say their leading zero
    // ("dix heures deux points trente", "huit heures deux points zéro cinq").
    std::string_view said = sv.substr(at + hours.size());
    const bool colon = startsWith(said, "deux points ");
    if (colon) said.remove_prefix(12);
    const bool zero = colon && startsWith(said, "zéro ");
    if (zero) said.remove_prefix(6);
    const auto minutes = read(said);
    if (!hour || !minutes || *minutes >= 60 || (zero && *minutes > 9)) return std::nullopt;
    return en::to_decimal(*hour) + " h " + twoDigits(*minutes);
  }
  for (const std::string_view ending : {" heures", " heure"}) {
    if (endsWith(s, ending)) return withHour(hourOf(sv.substr(0, s.size() - ending.size())), " h");
  }
  return std::nullopt;
}

}  // namespace textnorm::itn::fr::time
