/*
 * Converts a variant to its name and back; fromRawValue compares against rawValue itself, so both
 * directions share one spelling.
 */
#include "speech/tts/inflect/InflectConstants.h"

namespace sonwick {

std::string_view InflectVariants::rawValue(InflectVariant variant) {
  return variant == InflectVariant::micro ? "micro" : "nano";
}

std::optional<InflectVariant> InflectVariants::fromRawValue(std::string_view raw) {
  for (const auto variant : allCases) {
    if (rawValue(variant) == raw) return variant;
  }
  return std::nullopt;
}

}  // namespace sonwick
