/*
 * Turns environment values into switches: `from` asks a lookup for each name and keeps the
 * struct's default where a value is unset or a number fails its check. `process` runs it once over
 * the real environment.
 */
#include "speech/streaming/nemotron/NemotronMultilingualSwitches.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <locale.h>

#include "platform/text/Unicode.h"

namespace sonwick {

namespace {

// The whole text as a float by the C library's rules in the C locale: no leading blank, nothing
// left over.
std::optional<float> wholeFloat(const std::string& text) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
  // Under a process locale with a decimal comma, reading would stop at the point of "0.5" and
  // refuse it.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  char* end = nullptr;
  const float value = strtof_l(text.c_str(), &end, c);
  if (end != text.c_str() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::int64_t> wholeInteger(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::size_t at = (text[0] == '+' || text[0] == '-') ? 1 : 0;
  if (at == text.size()) return std::nullopt;
  for (std::size_t i = at; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  }
  // `strtoll` sets errno on overflow but does not clear it, so a stale ERANGE would refuse a good
  // number.
  errno = 0;
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (errno == ERANGE) return std::nullopt;
  return value;
}

bool isOffWord(const std::string& text) {
  const std::string lower = quillory::text::toLower(text);
  return lower == "0" || lower == "false" || lower == "no";
}

}  // namespace

NemotronMultilingualSwitches NemotronMultilingualSwitches::from(const Lookup& lookup) {
  NemotronMultilingualSwitches switches;
  // The name says disable, so the off words turn the rescue on: "0" enables it, "1" or an empty
  // value disables it.
  if (const auto v = lookup("SONWICK_DISABLE_BLANK_RESCUE")) switches.blankRescueEnabled = isOffWord(*v);
  if (const auto v = lookup("SONWICK_RESCUE_RMS_THRESHOLD")) {
    if (const auto number = wholeFloat(*v)) switches.rescueRmsThreshold = *number;
  }
  if (const auto v = lookup("SONWICK_VAD_RMS_THRESHOLD")) {
    // NaN fails the first comparison and "1e50", read as infinity, the second; the default stays.
    if (const auto number = wholeFloat(*v); number && *number > 0 && *number < 1) switches.vadRmsThreshold = *number;
  }
  if (const auto v = lookup("SONWICK_VAD_HANGOVER_CHUNKS")) {
    if (const auto number = wholeInteger(*v); number && *number > 0) switches.vadHangoverChunks = *number;
  }
  if (const auto v = lookup("SONWICK_ENABLE_SMART_SPECULATIVE")) switches.decoder.speculativeWindows = !isOffWord(*v);
  // Presence alone counts here and on the next line: "0" or an empty value disables as well.
  switches.decoder.tokenPreallocDisabled = lookup("SONWICK_DISABLE_TOKEN_PREALLOC").has_value();
  switches.tripleStageDisabled = lookup("SONWICK_DISABLE_TRIPLE_STAGE").has_value();
  return switches;
}

// The first call fixes the values; later changes to the environment go unseen.
const NemotronMultilingualSwitches& NemotronMultilingualSwitches::process() {
  static const NemotronMultilingualSwitches switches = from([](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
  });
  return switches;
}

}  // namespace sonwick
