#pragma once
// Reading the small pack's JSON records: the file found in the pack folder, and members read
// strictly by type (an integer must be a whole number in range; a null optional is absent).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Json.h"

namespace sonwick::pockettts_small_json {

// The parsed file; PocketTTSError modelNotFound "<name> missing in <folder>" when it is absent.
quillory::json::Json readPackFile(const std::filesystem::path& packFolder, const std::string& name);

int requireInt(const quillory::json::Json& object, std::string_view key);
std::optional<int> optionalInt(const quillory::json::Json& object, std::string_view key);
// An integer array element.
int intValue(const quillory::json::Json& value, std::string_view key);
std::optional<double> optionalDouble(const quillory::json::Json& object, std::string_view key);
std::optional<bool> optionalBool(const quillory::json::Json& object, std::string_view key);
std::optional<std::string> optionalString(const quillory::json::Json& object, std::string_view key);

}  // namespace sonwick::pockettts_small_json
