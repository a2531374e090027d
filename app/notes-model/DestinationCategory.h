#pragma once
// The kind of application a dictation is aimed at, so that the text can suit it. Worked out anew
// from the destination at each use, never stored for a destination.
#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "app/notes-model/RawValueEnum.h"

namespace quillory {

enum class DestinationCategory { general, message, email, note, code };

template <>
struct EnumCases<DestinationCategory> {
  static constexpr std::array cases{DestinationCategory::general, DestinationCategory::message,
                                    DestinationCategory::email, DestinationCategory::note, DestinationCategory::code};
};

std::string_view rawValue(DestinationCategory category);

// Sorts an application by keywords in its identifier and its visible name; `general` when none
// hits. Never fails.
DestinationCategory destinationCategory(const std::optional<std::string>& bundleIdentifier, std::string_view appName);

// Written as one JSON string; any other string fails with json::DecodeError.
nlohmann::json toJson(DestinationCategory category);
DestinationCategory destinationCategoryFromJson(const nlohmann::json& value);

}  // namespace quillory
