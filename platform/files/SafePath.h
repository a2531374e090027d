#pragma once
// Checks for names that arrive from files, sync, servers or archives before they touch the
// file system.
#include <filesystem>
#include <optional>
#include <string_view>

namespace quillory::files {

// True for a plain file name: not empty, not "." or "..", no '/' and no NUL.
bool isPlainFileName(std::string_view name);

// `folder / relative` when `relative` is a relative path without ".." parts whose result stays
// inside `folder` (symbolic links already on disk included); otherwise nullopt.
std::optional<std::filesystem::path> resolveInside(const std::filesystem::path& folder,
                                                   std::string_view relative);

}  // namespace quillory::files
