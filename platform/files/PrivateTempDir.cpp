/*
 * Makes a uniquely named folder, creates empty files inside it and deletes the whole tree on
 * destruction. A returned file path therefore holds only as long as the folder object lives.
 */
#include "platform/files/PrivateTempDir.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace quillory::files {

PrivateTempDir::PrivateTempDir(std::string_view prefix) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = (base != nullptr && base[0] == '/') ? base : "/tmp";
  pattern += "/" + std::string(prefix) + "-XXXXXX";
  // mkdtemp replaces the X's in place, so `pattern` holds the real name afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "cannot create a temporary folder");
  }
  path_ = pattern;  // mkdtemp makes the folder with mode 0700
}

PrivateTempDir::~PrivateTempDir() {
  std::error_code ignored;
  // The error_code overload reports a failed removal without throwing, which a destructor must not
  // do.
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path PrivateTempDir::createFile(std::string_view suffix) const {
  std::string pattern = (path_ / "tmp-XXXXXX").string() + std::string(suffix);
  // The length tells mkstemps how many characters follow the X's: 4 for ".m4a".
  int fd = ::mkstemps(pattern.data(), static_cast<int>(suffix.size()));  // mode 0600
  if (fd < 0) {
    throw std::system_error(errno, std::generic_category(), "cannot create a temporary file");
  }
  ::close(fd);
  return pattern;
}

const PrivateTempDir& PrivateTempDir::shared() {
  static const PrivateTempDir folder;
  return folder;
}

}  // namespace quillory::files
