#pragma once
// Which files of a PocketTTS language pack's repository listing the pack download leaves out.
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sonwick {

// The components of a "/"-separated path, without the empty ones that a leading, trailing or
// doubled "/" leaves.
std::vector<std::string_view> pathComponents(std::string_view path);

// True for a listed entry (its repository path, "/"-separated) that the download skips: macOS
// folder records and sample audio, model packages, compiled models not in `required`, and a
// "constants" folder (the pack's constants live in "constants_bin").
bool shouldSkipPackFile(std::string_view path, const std::set<std::string>& required);

}  // namespace sonwick
