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

// Integers and numbers with their range: DecodeError when missing (or null, for the optional
// ones), of the wrong type, or outside the range ("member "<key>" is <value>, outside <lowest> to
// <highest>").
int requireIntIn(const quillory::json::Json& object, std::string_view key, int lowest, int highest);
std::optional<int> optionalIntIn(const quillory::json::Json& object, std::string_view key, int lowest, int highest);
double requireNumberIn(const quillory::json::Json& object, std::string_view key, double lowest, double highest);
// An integer array element.
int intValue(const quillory::json::Json& value, std::string_view key);
std::optional<double> optionalDouble(const quillory::json::Json& object, std::string_view key);
std::optional<bool> optionalBool(const quillory::json::Json& object, std::string_view key);
std::optional<std::string> optionalString(const quillory::json::Json& object, std::string_view key);

}  // namespace sonwick::pockettts_small_json
