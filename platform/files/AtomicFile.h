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

// Creates `folder` and the missing folders above it with mode 0700, whatever the umask. Folders
// that exist are left as they are.
void createPrivateFolders(const std::filesystem::path& folder, std::error_code& error);

// Gives a regular file mode 0600 and a folder 0700 (never following a link); nothing else changes.
void restrictToOwner(const std::filesystem::path& path);

// Removes what interrupted atomic writes left in `folder`: files named like the temporaries of
// writeAtomically (".<name>.tmp-<writer's process id>-<random>") whose writer is gone — no
// process has that id, or the file predates the last boot — and that nobody touched for a
// minute. A write in progress, in this process or in another running one, is left alone.
// Returns how many were removed.
int removeStaleTemporaries(const std::filesystem::path& folder);

// Reads a whole file. Returns nullopt and sets `error` when it cannot be read
// (std::errc::no_such_file_or_directory when it does not exist).
std::optional<std::string> readFile(const std::filesystem::path& path, std::error_code& error);

// Like readFile, for files a folder of our own trusts: only a regular file is read, never
// through a symbolic link at `path` (std::errc::too_many_symbolic_link_levels) nor anything
// else (std::errc::invalid_argument).
std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::error_code& error);

// Moves a file that could not be understood out of the way, to
// "<name>.unreadable-<UTC time>[-n]" in the same folder, so that nothing overwrites it.
// Returns the new path, or nullopt when the move failed.
std::optional<std::filesystem::path> keepAside(const std::filesystem::path& path);
// Keeps the file under that name too, leaving it where it is, for a file that is replaced only
// once what could be read of it is written back: a second link, which takes no room on a full
// disk, or where the file system has no hard links (FAT, exFAT, many FUSE mounts), a copy. A name
// of that form that is already the same file, or a copy of the same bytes, is reused, so that
// starts which never got as far as replacing it keep one copy. Returns the kept name, or nullopt
// when neither a link nor a copy could be made.
std::optional<std::filesystem::path> keepCopyAside(const std::filesystem::path& path);

}  // namespace quillory::files
