#pragma once
// A temporary folder only this user can read (mode 0700), removed with everything in it when
// the object goes away.
#include <filesystem>
#include <string_view>

namespace quillory::files {

class PrivateTempDir {
 public:
  // Creates "<$TMPDIR or /tmp>/<prefix>-XXXXXX". Throws std::system_error on failure.
  explicit PrivateTempDir(std::string_view prefix = "quillory");
  ~PrivateTempDir();
  PrivateTempDir(const PrivateTempDir&) = delete;
  PrivateTempDir& operator=(const PrivateTempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Creates a new empty file with mode 0600 whose name ends in `suffix` (for example ".m4a")
  // and returns its path.
  std::filesystem::path createFile(std::string_view suffix = "") const;

  // The process-wide folder, made on first use and removed at exit.
  static const PrivateTempDir& shared();

 private:
  std::filesystem::path path_;
};

}  // namespace quillory::files
