/*
 * Turns text into typed tuning values and picks the rescorer's limits by vocabulary size. An
 * environment default goes through `envInt`, `envFloat` or `envBool` to `fromEnvironment`, which
 * hands the variable's text to the matching parser; an absent result, whether unset or malformed,
 * ends in the built-in value.
 */
#include "speech/vocabulary/ContextBiasingConstants.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace sonwick::ContextBiasingConstants {
namespace {

// Nothing is cached, so a changed variable counts from the next call. Changing the environment
// while another thread reads it is a data race.
template <typename T>
std::optional<T> fromEnvironment(const char* name, std::optional<T> (*parse)(std::string_view)) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return parse(value);
}

}  // namespace

std::optional<std::int64_t> parseInt(std::string_view value) {
  if (value.empty()) return std::nullopt;
  std::string_view digits = value;
  bool negative = false;
  if (digits.front() == '+' || digits.front() == '-') {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return std::nullopt;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // Parse with the sign in place, so that the most negative value fits.
  const std::string text = (negative ? "-" : "") + std::string(digits);
  std::int64_t result = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return result;
}

std::optional<float> parseFloat(std::string_view value) {
  if (value.empty()) return std::nullopt;
  // `strtof_l` would skip leading white space, so it is refused beforehand.
  switch (value.front()) {
    case '\0': case '\t': case '\n': case '\v': case '\f': case '\r': case ' ':
      return std::nullopt;
    default:
      break;
  }
  const std::string text(value);
  // Fixes the decimal point as "." whatever locale the process uses.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  char* end = nullptr;
  const float result = strtof_l(text.c_str(), &end, cLocale);
  // Trailing text such as "1.5x" or an embedded null stops the parse early and is refused.
  if (end != text.c_str() + text.size()) return std::nullopt;
  return result;
}

std::optional<bool> parseBool(std::string_view value) {
  std::string lower(value);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (lower == "1" || lower == "true" || lower == "yes" || lower == "on") return true;
  if (lower == "0" || lower == "false" || lower == "no" || lower == "off") return false;
  return std::nullopt;
}

std::optional<std::int64_t> envInt(const char* name) { return fromEnvironment<std::int64_t>(name, parseInt); }
std::optional<float> envFloat(const char* name) { return fromEnvironment<float>(name, parseFloat); }
std::optional<bool> envBool(const char* name) { return fromEnvironment<bool>(name, parseBool); }

// A value like "2.5" is no integer, so the pivot stays 1.
std::int64_t defaultShortTermCbwTaperPivot() { return envInt("QORVA_CBW_TAPER_PIVOT").value_or(1); }
float defaultShortTermCbwTaperExponent() { return envFloat("QORVA_CBW_TAPER_EXP").value_or(2.0f); }
float defaultSpotterRescueMinSimilarity() { return envFloat("QORVA_SPOTTER_MIN_SIM").value_or(0.3f); }
float defaultSpotterRescueMultiWordMinSimilarity() { return envFloat("QORVA_SPOTTER_MIN_SIM_MULTI").value_or(0.5f); }
bool defaultSpotterRescueEnabled() { return envBool("QORVA_SPOTTER_RESCUE").value_or(true); }

VocabSizeConfig rescorerConfig(std::int64_t vocabSize) {
  // The limits are exclusive and the larger is tested first: 10 terms give 0.50, 11 give 0.55, 100
  // still 0.55 and 101 give 0.60.
  if (vocabSize > extraLargeVocabThreshold) return {0.60f, 4.5f};
  if (vocabSize > largeVocabThreshold) return {0.55f, 4.5f};
  return {0.50f, 4.5f};
}

}  // namespace sonwick::ContextBiasingConstants
