/*
 * Recognises an installed copy on disk and reads what its metadata says of it. running() turns the
 * program's path into a folder and hands it to read(), which tests the file types first and parses
 * the JSON only then. Each failure these functions handle gives an empty result without a reason.
 */
#include "app/updater/InstalledCopy.h"

#include <sys/stat.h>

#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"

namespace quillory {

namespace {

// A regular file reached without following a link on the way (the folder itself excepted).
bool isPlainFile(const std::filesystem::path& folder, const std::filesystem::path& relative, bool executable) {
  std::filesystem::path at = folder;
  for (const auto& part : relative) {
    // Tests each step in turn, for example bin and then bin/quillory. lstat() describes a link
    // itself where stat() would follow it, so a linked bin folder is caught as well as a linked
    // program.
    at /= part;
    struct stat info {};
    if (::lstat(at.c_str(), &info) != 0 || S_ISLNK(info.st_mode)) return false;
  }
  struct stat info {};
  if (::lstat(at.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  return !executable || (info.st_mode & S_IXUSR) != 0;
}

}  // namespace

std::optional<InstalledCopy> InstalledCopy::read(const std::filesystem::path& folder) {
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  if (!isPlainFile(folder, kMetadataName, false) || !isPlainFile(folder, kProgramPath, true)) return std::nullopt;
  std::error_code error;
  const auto text = files::readFile(folder / kMetadataName, error);
  if (!text) return std::nullopt;
  const auto parsed = json::parse(*text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const auto build = parsed->find("build");
  if (build == parsed->end() || !build->is_number_integer()) return std::nullopt;
  try {
    return InstalledCopy{.folder = folder,
                         .identifier = json::requireString(*parsed, "identifier"),
                         .version = json::requireString(*parsed, "version"),
                         .build = build->get<std::int64_t>()};
  } catch (const json::DecodeError&) {
    return std::nullopt;
  }
}

std::optional<InstalledCopy> InstalledCopy::running(const std::filesystem::path& programPath) {
  std::error_code error;
  // Links are resolved first, so a program started through one is traced to its real place:
  // /opt/Quillory/bin/quillory gives /opt/Quillory.
  const std::filesystem::path program = std::filesystem::canonical(programPath, error);
  if (error) return std::nullopt;
  return read(program.parent_path().parent_path());
}

}  // namespace quillory
