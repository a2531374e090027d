#include "textnorm/itn/es/Time.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/es/Cardinal.h"
#include "textnorm/tn/en/Ascii.h"

#include <limits>

namespace textnorm::itn::es::time {
namespace {

using quillory::text::trimmed;
using tn::en::endsWith;
using tn::en::startsWith;

// Hours and minutes are 64-bit; a spoken value past that range is no time (a spoken count is never
// below zero).
std::optional<int64_t> narrow(std::optional<cardinal::int128> value) {
  if (!value || *value > std::numeric_limits<int64_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int64_t>(*value);
}

std::string twoDigits(int64_t minute) { return (minute < 10 ? "0" : "") + std::to_string(minute); }

// hour:00 minus the minutes (1 to 59) of an hour from 0 to 24, on the 24-hour clock ("la una menos
// cuarto" -> 0:45, "las cero menos cuarto" -> 23:45).
std::pair<int64_t, int64_t> before(int64_t hour, int64_t minutes) {
  // The spoken values fit 64 bits; their product with 60 may not, so the clock works in 128.
  const cardinal::int128 t = cardinal::int128(hour) * 60 - minutes;
  auto floorMod = [](cardinal::int128 a, cardinal::int128 m) {
    const cardinal::int128 r = a % m;
    return r < 0 ? r + m : r;
  };
  const cardinal::int128 floorHours = (t - floorMod(t, 60)) / 60;
  return {static_cast<int64_t>(floorMod(floorHours, 24)), static_cast<int64_t>(floorMod(t, 60))};
}

std::string clock(int64_t hour, int64_t minute) {
  return std::string(hour == 1 ? "la" : "las") + " " + std::to_string(hour) + ":" + twoDigits(minute);
}

// The hour of a clock, from 0 to 24: a larger number after "las" is no hour ("son las treinta y
// dos").
std::optional<int64_t> clockHour(std::string_view words) {
  const auto hour = parse_hour(words);
  if (!hour || *hour < 0 || *hour > 24) return std::nullopt;
  return hour;
}

// The words of a count of minutes without the noun after them ("diez minutos", "un minuto").
std::string_view withoutMinuteWord(std::string_view words) {
  for (const std::string_view noun : {" minutos", " minuto"}) {
    if (endsWith(words, noun) && words.size() > noun.size()) return words.substr(0, words.size() - noun.size());
  }
  return words;
}

// Minutes said as a count (up to 59), or digit by digit after a zero, as a clock shows them
// ("cero cinco" 5, "cero cero" 0): the zero is said before one digit only ("cero diez" is no
// minute). `zero` tells whether they were said so.
struct SaidMinute {
  int64_t minute;
  bool zero;
};
std::optional<SaidMinute> saidMinute(std::string_view words) {
  if (startsWith(words, "cero ")) {
    const auto digit = cardinal::word_to_digit(trimmed(words.substr(5)));
    if (!digit) return std::nullopt;
    return SaidMinute{*digit, true};
  }
  const auto minute = narrow(cardinal::words_to_number(withoutMinuteWord(words)));
  if (!minute || *minute < 0 || *minute > 59) return std::nullopt;
  return SaidMinute{*minute, false};
}

std::optional<std::string> timeWords(std::string_view words, std::string_view article,
                                     std::optional<std::string_view> period, const std::optional<std::string>& zone) {
  auto withArticle = [&](int64_t hour, int64_t minute, bool sharp = false) {
    return format_time(hour == 1 ? "la" : article, hour, minute, period, zone, sharp);
  };
  if (const auto cut = words.find(" menos "); cut != std::string_view::npos) {
    const auto hour = clockHour(words.substr(0, cut));
    const auto minutes = parse_minutes(words.substr(cut + 7));
    if (hour && minutes && *minutes >= 1 && *minutes <= 59) {
      const auto [h, m] = before(*hour, *minutes);
      return format_time(h == 1 ? "la" : "las", h, m, period, zone);
    }
  }
  // "en punto": the hour sharp, written with its minutes ("las dos en punto" -> "las 2:00").
  if (endsWith(words, " en punto")) {
    const auto hour = clockHour(words.substr(0, words.size() - 9));
    if (!hour) return std::nullopt;
    return withArticle(*hour, 0, true);
  }
  for (const auto& [ending, minute] : {std::pair<std::string_view, int64_t>{" y cuarto", 15}, {" y media", 30}}) {
    if (endsWith(words, ending)) {
      const auto hour = clockHour(words.substr(0, words.size() - ending.size()));
      if (!hour) return std::nullopt;
      return withArticle(*hour, minute);
    }
  }
  for (const std::string_view joiner : {" y ", " con "}) {
    const auto cut = words.find(joiner);
    if (cut == std::string_view::npos) continue;
    const auto hour = clockHour(words.substr(0, cut));
    const auto minute = narrow(cardinal::words_to_number(withoutMinuteWord(words.substr(cut + joiner.size()))));
    if (hour && minute && *minute < 60) return withArticle(*hour, *minute);
  }
  // The colon said between the hour and its minutes ("las diez dos puntos treinta", "las ocho dos
  // puntos cero cinco").
  if (const auto cut = words.find(" dos puntos "); cut != std::string_view::npos) {
    const auto hour = clockHour(words.substr(0, cut));
    const auto minute = saidMinute(words.substr(cut + 12));
    if (!hour || !minute) return std::nullopt;
    return withArticle(*hour, minute->minute, true);
  }
  const auto pieces = quillory::text::splitAtWhiteSpace(words);
  if (pieces.empty()) return std::nullopt;
  const auto hour = clockHour(pieces[0]);
  if (!hour) return std::nullopt;
  if (pieces.size() == 1) {
    if (!period) return std::nullopt;
    return withArticle(*hour, 0);
  }
  // The minutes after the hour: a count from 1, or digits after a zero ("las nueve cero cero" ->
  // "las 9:00"); a zero alone is a second number ("las tres cero").
  const auto minute = saidMinute(words.substr(pieces[1].data() - words.data()));
  if (!minute || (!minute->zero && minute->minute < 1)) return std::nullopt;
  return withArticle(*hour, minute->minute, minute->zero);
}

}  // namespace

std::optional<int64_t> parse_hour(std::string_view words) { return narrow(cardinal::words_to_number(trimmed(words))); }

std::optional<int64_t> parse_minutes(std::string_view words) {
  const std::string t = trimmed(words);
  if (t == "media") return 30;
  if (t == "cuarto" || t == "un cuarto") return 15;
  return narrow(cardinal::words_to_number(withoutMinuteWord(t)));
}

std::string format_time(std::string_view article, int64_t hour, int64_t minute, std::optional<std::string_view> period,
                        const std::optional<std::string>& zone, bool sharp) {
  std::string out = std::string(article) + " " + std::to_string(hour);
  if (minute != 0 || period || sharp) out += ":" + twoDigits(minute);
  if (period) out += " " + std::string(*period);
  if (zone) out += " " + *zone;
  return out;
}

std::optional<std::string> parse(std::string_view text) {
  const std::string lowered = trimmed(quillory::text::toLower(text));
  const std::string_view t = lowered;
  // The minutes before an hour, which "la una" takes as every other ("cinco para la una").
  for (const std::string_view joiner : {" para las ", " para la "}) {
    const auto cut = t.find(joiner);
    if (cut == std::string_view::npos) continue;
    const auto minutes = parse_minutes(t.substr(0, cut));
    const auto hour = clockHour(t.substr(cut + joiner.size()));
    if (minutes && hour && *minutes >= 1 && *minutes <= 59) {
      const auto [h, m] = before(*hour, *minutes);
      return clock(h, m);
    }
  }
  if (endsWith(t, " de la tarde")) {
    const std::string head = trimmed(t.substr(0, t.size() - 12));
    if (endsWith(head, " y media")) {
      const auto hour = parse_hour(std::string_view(head).substr(0, head.size() - 8));
      if (hour) return std::to_string(*hour) + ":30 p.m.";
    }
  }
  std::string_view article;
  if (startsWith(t, "la ")) {
    article = "la";
  } else if (startsWith(t, "las ")) {
    article = "las";
  } else {
    return std::nullopt;
  }
  std::string rest = trimmed(t.substr(article.size() + 1));
  std::optional<std::string> zone;
  for (const auto& [marker, sign] : {std::pair<std::string_view, std::string_view>{" u t c más ", "UTC+"},
                                     {" u t c menos ", "UTC-"}}) {
    const auto cut = rest.find(marker);
    if (cut == std::string::npos) continue;
    if (const auto offset = cardinal::words_to_number(std::string_view(rest).substr(cut + marker.size()))) {
      zone = std::string(sign) + en::to_decimal(*offset);
      rest = rest.substr(0, cut);
      break;
    }
  }
  rest = trimmed(rest);
  std::optional<std::string_view> period;
  for (const auto& [ending, marker] : {std::pair<std::string_view, std::string_view>{" a eme", "a.m."},
                                       {" pe eme", "p.m."}}) {
    if (endsWith(rest, ending)) {
      period = marker;
      rest = trimmed(std::string_view(rest).substr(0, rest.size() - ending.size()));
      break;
    }
  }
  // Every period of the day: the night's twelve is midnight, before the morning.
  for (const auto& [ending, marker] : {std::pair<std::string_view, std::string_view>{" de la tarde", "p.m."},
                                       {" de la mañana", "a.m."}, {" de la madrugada", "a.m."},
                                       {" del mediodía", "p.m."}, {" de la noche", "p.m."}}) {
    if (endsWith(rest, ending)) {
      rest = trimmed(std::string_view(rest).substr(0, rest.size() - ending.size()));
      const bool midnight = ending == " de la noche" && (rest == "doce" || startsWith(rest, "doce "));
      if (!period) period = midnight ? "a.m." : marker;
      break;
    }
  }
  return timeWords(rest, article, period, zone);
}

}  // namespace textnorm::itn::es::time
