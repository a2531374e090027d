#pragma once
// Reading and atomic writing of whole files.
//
// A write goes to a temporary file beside the target, is flushed to disk, and is renamed over
// the target, so a reader (or a crash) sees either the old or the new content, never a mix.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace quillory::files {

// Writes `bytes` to `path` atomically, creating missing parent folders (mode 0700).
// The file gets `mode` (owner read/write by default). Throws std::system_error on failure;
// the previous content is then untouched.
void writeAtomically(const std::filesystem::path& path, std::string_view bytes,
                     std::filesystem::perms mode = std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::owner_write);

// Reads a whole file. Returns nullopt and sets `error` when it cannot be read
// (std::errc::no_such_file_or_directory when it does not exist).
std::optional<std::string> readFile(const std::filesystem::path& path, std::error_code& error);

// Moves a file that could not be understood out of the way, to
// "<name>.unreadable-<UTC time>[-n]" in the same folder, so that nothing overwrites it.
// Returns the new path, or nullopt when the move failed.
std::optional<std::filesystem::path> keepAside(const std::filesystem::path& path);

}  // namespace quillory::files
