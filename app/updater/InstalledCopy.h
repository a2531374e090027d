#pragma once
// An installed copy of the program: one folder "Quillory" holding bin/quillory, its libraries and
// resources, and "release.json", which names the program's identifier, its version text and its
// build number. An update archive holds exactly one such folder. A program run from a build tree
// has no such file and cannot update itself.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace quillory {

struct InstalledCopy {
  static constexpr const char* kFolderName = "Quillory";
  static constexpr const char* kMetadataName = "release.json";
  static constexpr const char* kProgramPath = "bin/quillory";

  std::filesystem::path folder;
  std::string identifier;
  std::string version;
  std::int64_t build = 0;

  // Reads the copy in `folder`: its metadata must be a readable file and the program a regular,
  // executable file, none of them reached through a symbolic link. None otherwise.
  static std::optional<InstalledCopy> read(const std::filesystem::path& folder);
  // The copy the running program belongs to (the folder above the program's own folder); none
  // when it runs from a build tree.
  static std::optional<InstalledCopy> running(const std::filesystem::path& programPath);
};

}  // namespace quillory
