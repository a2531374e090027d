// The model cache on disk: confined paths, revision marker, content verification, inventory and
// reconciliation of folders that predate the marker.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

#include "platform/files/AtomicFile.h"
#include "platform/files/SafePath.h"
#include "platform/text/Unicode.h"
#include "speech/models/ContentDigest.h"
#include "speech/models/ModelHub.h"
#include "speech/runtime/Errors.h"

namespace sonwick::ModelHub {
namespace {

// The error code is dropped, so a marker that is absent and one that cannot be read look the same
// to ensureCacheRevision: no marker.
std::optional<std::string> readMarker(const fs::path& folder) {
  std::error_code ec;
  auto bytes = quillory::files::readRegularFile(folder / std::string(revisionMarkerName), ec);
  if (!bytes) return std::nullopt;
  return bytes;
}

bool isUtf8(std::string_view s) { return quillory::text::sanitizedUtf8(s) == s; }

// The newline added here is harmless to the later comparison, because ensureCacheRevision trims
// the marker first.
void writeMarker(const fs::path& folder, std::string_view revision) {
  quillory::files::writeAtomically(folder / std::string(revisionMarkerName), std::string(revision) + "\n",
                                   fs::perms::owner_read | fs::perms::owner_write);
}

void throwIfNotFound(const std::error_code& ec) {
  if (ec && ec != std::errc::no_such_file_or_directory) throw fs::filesystem_error("remove", ec);
}

}  // namespace

// This check is purely textual and looks at each part between slashes. "a//b" and "a/" fail on an
// empty part, "a/../x" on the dots. Links on disk are left to pathInside.
bool isSafeRelativePath(std::string_view relative) {
  if (relative.empty() || relative.front() == '/' || relative.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  while (true) {
    const auto slash = relative.find('/', start);
    const auto part = relative.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

// The textual check runs first, then resolveInside looks at the real folder. Both must agree,
// since a harmless looking name can still lead out through a link. Failure throws, so callers
// never get an unusable path back.
fs::path pathInside(const fs::path& folder, std::string_view relative) {
  if (isSafeRelativePath(relative)) {
    if (auto inside = quillory::files::resolveInside(folder, relative)) return *inside;
  }
  throw DomainError(errorDomain::system, systemErrorCode::fileReadCorruptFile,
                    "Refusing a path outside the model cache: " + quillory::text::sanitizedUtf8(relative),
                    (folder / "").string());
}

std::string hexString(const unsigned char* digest, size_t length) {
  std::string out;
  out.reserve(length * 2);
  // Room for two hex digits and the terminating zero. The byte 0x0a becomes "0a", keeping its
  // leading zero, so the result is exactly twice the input length.
  char pair[3];
  for (size_t i = 0; i < length; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    out += pair;
  }
  return out;
}

std::optional<std::int64_t> fileSize(const fs::path& file) {
  std::error_code ec;
  // symlink_status does not follow links, so a link has no size here even if it points at a
  // regular file.
  if (!fs::is_regular_file(fs::symlink_status(file, ec))) return std::nullopt;
  const auto size = fs::file_size(file, ec);
  if (ec) return std::nullopt;
  return static_cast<std::int64_t>(size);
}

void removeUnlessRegular(const fs::path& path) {
  std::error_code ec;
  const auto status = fs::symlink_status(path, ec);
  // A path that is missing or whose status cannot be read is left alone without an error; only a
  // failed removal throws.
  if (ec || !fs::exists(status) || fs::is_regular_file(status)) return;
  logger().warning("Removing " + path.filename().string() + " from the model cache: not a plain file");
  fs::remove_all(path, ec);  // a link goes, never what it points at
  throwIfNotFound(ec);
}

void createFolders(const fs::path& folder) {
  std::error_code ec;
  quillory::files::createPrivateFolders(folder, ec);
  if (ec) throw fs::filesystem_error("create folder", folder, ec);
}

void createEmptyFile(const fs::path& path) {
  // O_TRUNC empties an existing file, and O_NOFOLLOW makes the open fail on a link instead of
  // emptying its target.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) throw fs::filesystem_error("create", path, std::error_code(errno, std::generic_category()));
  ::close(fd);
}

// Follows the chain of underlying errors until one settles the question. A DomainError with
// another code passes the search on to its cause; a system error or an unknown exception ends it.
bool isFileNotFound(const std::exception_ptr& error) {
  std::exception_ptr current = error;
  // The depth limit ends the walk even if the chain is very long or loops back on itself.
  for (int depth = 0; current && depth < 32; ++depth) {
    try {
      std::rethrow_exception(current);
    } catch (const DomainError& e) {
      if (e.domain() == errorDomain::system &&
          (e.code() == systemErrorCode::fileNoSuchFile || e.code() == systemErrorCode::fileReadNoSuchFile)) {
        return true;
      }
      current = e.underlying();
    } catch (const std::system_error& e) {
      return e.code() == std::errc::no_such_file_or_directory;
    } catch (...) {
      return false;
    }
  }
  return false;
}

// An absent file, a link, a wrong size or a wrong hash gives false, and so does a missing content
// ID, since nothing can then be proved. A failed read throws instead, which stops reconcileCache
// before it deletes a file it could not judge.
bool verifyFile(std::int64_t expectedSize, const std::optional<RemoteFile::ContentID>& contentID, const fs::path& file) {
  if (!contentID) return false;
  std::error_code ec;
  const auto status = fs::symlink_status(file, ec);
  if (ec || status.type() == fs::file_type::not_found) {
    if (!ec || ec == std::errc::no_such_file_or_directory) return false;
    throw fs::filesystem_error("verify", file, ec);
  }
  if (status.type() != fs::file_type::regular) return false;
  const auto size = fs::file_size(file, ec);
  if (ec) return false;
  // A negative expected size means unknown, and the hash alone decides.
  if (expectedSize >= 0 && static_cast<std::uintmax_t>(expectedSize) != size) return false;

  // The digest gets the size on disk up front because a git blob hash covers a header with the
  // length before the first content byte.
  auto digest = ContentDigest::forFile(contentID, static_cast<std::int64_t>(size));
  if (!digest) return false;
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // The file may have vanished or become a link since the status check. Both count as not
    // verified, like the same findings above.
    if (errno == ENOENT || errno == ELOOP) return false;
    throw fs::filesystem_error("verify", file, std::make_error_code(std::errc::permission_denied));
  }
  std::vector<char> buffer(1 << 20);
  ssize_t got = 0;
  while ((got = ::read(fd, buffer.data(), buffer.size())) != 0) {
    if (got < 0 && errno == EINTR) continue;
    // Leaving the loop with a negative count lets the descriptor be closed before the throw below.
    if (got < 0) break;
    digest->update(std::string_view(buffer.data(), static_cast<size_t>(got)));
  }
  ::close(fd);
  if (got < 0) throw fs::filesystem_error("verify", file, std::make_error_code(std::errc::io_error));
  return digest->finish() == digest->expected();
}

// No value means there is nothing to reconcile: the revision is "main", the folder already has a
// marker, or it is not a directory.
std::optional<LocalInventory> localInventory(const fs::path& folder, std::string_view revision) {
  if (revision == "main") return std::nullopt;
  std::error_code ec;
  if (fs::exists(fs::symlink_status(folder / std::string(revisionMarkerName), ec))) return std::nullopt;
  if (!fs::is_directory(folder, ec)) return std::nullopt;
  LocalInventory inventory;
  // The empty string stands for the folder itself when that is the compiled model. Its contents
  // are still walked and listed as files.
  if (folder.filename().extension() == ".mlmodelc") inventory.compiledModels.insert("");
  fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec);
  if (ec) return inventory;
  for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const auto& entry = *it;
    const auto relative = entry.path().lexically_relative(folder).generic_string();
    if (entry.path().extension() == ".mlmodelc") {
      inventory.compiledModels.insert(relative);
      // A compiled model is kept or removed as a whole, so its contents are not listed one by one.
      it.disable_recursion_pending();
      continue;
    }
    // Partial downloads are left out because reconcileCache removes them together with the file
    // they belong to.
    if (relative.ends_with(".partial") || relative.ends_with(".partial.etag")) continue;
    std::error_code statusError;
    const auto status = entry.symlink_status(statusError);
    if (statusError) {
      if (statusError == std::errc::no_such_file_or_directory) continue;
      throw fs::filesystem_error("inventory", entry.path(), statusError);
    }
    // Links count as files, so that reconciliation removes them rather than following them.
    if (status.type() == fs::file_type::regular || status.type() == fs::file_type::symlink) {
      inventory.files.insert(relative);
    }
  }
  return inventory;
}

// Sorts listed and local entries into verified and to be removed, then deletes, then marks the
// folder. One bad or absent file condemns its whole compiled model, while a loose file falls
// alone. Anything local that the listing lacks goes too.
void reconcileCache(const fs::path& folder, std::string_view revision, const std::vector<RemoteFile>& listing,
                    const std::optional<std::string>& subDirectory) {
  const auto inventory = localInventory(folder, revision);
  if (!inventory) return;
  const bool folderIsModel = folder.filename().extension() == ".mlmodelc";

  std::set<std::string> expectedCompiled, expectedFiles, brokenCompiled;
  std::vector<std::string> doomed;
  std::vector<std::pair<std::string, std::optional<std::string>>> verified;
  for (const auto& entry : listing) {
    std::string local = entry.path;
    if (subDirectory && local.size() > subDirectory->size() && local.starts_with(*subDirectory + "/")) {
      local = local.substr(subDirectory->size() + 1);
    }
    // Skipped here because pathInside would throw and abandon the whole run over one odd listing
    // entry.
    if (!isSafeRelativePath(local)) continue;
    std::optional<std::string> compiled;
    if (folderIsModel) {
      compiled = "";
    } else {
      std::string joined;
      size_t start = 0;
      // Finds the outermost compiled model holding the entry: "x/E.mlmodelc/a/w.bin" gives
      // "x/E.mlmodelc". This matches the inventory, which does not look inside such a folder.
      while (start < local.size()) {
        const auto slash = local.find('/', start);
        const auto piece = local.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!piece.empty()) {
          joined += (joined.empty() ? "" : "/") + piece;
          if (piece.ends_with(".mlmodelc")) {
            compiled = joined;
            break;
          }
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
      }
    }
    if (compiled) expectedCompiled.insert(*compiled);
    expectedFiles.insert(local);
    if (verifyFile(entry.size, entry.contentID, pathInside(folder, local))) {
      verified.emplace_back(local, compiled);
    } else if (compiled) {
      brokenCompiled.insert(*compiled);
    } else {
      doomed.push_back(local);
    }
  }
  for (const auto& compiled : inventory->compiledModels) {
    if (!expectedCompiled.count(compiled)) brokenCompiled.insert(compiled);
  }
  for (const auto& file : inventory->files) {
    if (!expectedFiles.count(file)) doomed.push_back(file);
  }

  std::vector<fs::path> removals;
  // The empty name has to be mapped to the folder by hand, as pathInside refuses an empty path.
  for (const auto& compiled : brokenCompiled) removals.push_back(compiled.empty() ? folder : pathInside(folder, compiled));
  for (const auto& file : doomed) removals.push_back(pathInside(folder, file));
  for (const auto& file : doomed) {
    removals.push_back(pathInside(folder, file + ".partial"));
    removals.push_back(pathInside(folder, file + ".partial.etag"));
  }
  for (const auto& [file, compiled] : verified) {
    // The whole model is already due for removal, including any partial files in it.
    if (compiled && brokenCompiled.count(*compiled)) continue;
    removals.push_back(pathInside(folder, file + ".partial"));
    removals.push_back(pathInside(folder, file + ".partial.etag"));
  }
  // Every path was resolved before this point, so a refused one throws while the cache is still
  // untouched.
  for (const auto& path : removals) {
    std::error_code ec;
    fs::remove_all(path, ec);
    throwIfNotFound(ec);
  }
  createFolders(folder);
  // The marker is written last. If a removal fails, the folder stays unmarked and a later call
  // reconciles it again.
  writeMarker(folder, revision);
}

// Keeps the folder if it belongs to the revision and otherwise empties it. An unmarked folder
// counts as "main", so for a pinned revision reconcileCache has to run first if older files are to
// survive. The marker "abc\n" matches "abc"; asking for "main" then wipes the folder.
void ensureCacheRevision(const fs::path& folder, std::string_view revision) {
  const auto marker = readMarker(folder);
  bool keep;
  if (!marker) {
    keep = revision == "main";
  } else if (!isUtf8(*marker)) {
    keep = false;
  } else {
    keep = quillory::text::trimmed(*marker) == revision;
  }
  if (keep) {
    createFolders(folder);
    return;
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
  throwIfNotFound(ec);
  createFolders(folder);
  // "main" gets no marker, which is what lets the next call recognise the folder as "main".
  if (revision != "main") writeMarker(folder, revision);
}

}  // namespace sonwick::ModelHub
