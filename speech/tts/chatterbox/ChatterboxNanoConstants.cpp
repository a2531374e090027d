/*
 * Converts the output capacity to its text name and back; any text other than the two exact names,
 * including another letter case, gives nullopt.
 */
#include "speech/tts/chatterbox/ChatterboxNanoConstants.h"

namespace sonwick::ChatterboxNanoCapacity {

std::string_view rawValue(ChatterboxNanoOutputCapacity capacity) {
  return capacity == ChatterboxNanoOutputCapacity::extended ? "extended" : "standard";
}

std::optional<ChatterboxNanoOutputCapacity> fromRawValue(std::string_view raw) {
  if (raw == "standard") return ChatterboxNanoOutputCapacity::standard;
  if (raw == "extended") return ChatterboxNanoOutputCapacity::extended;
  return std::nullopt;
}

}  // namespace sonwick::ChatterboxNanoCapacity
