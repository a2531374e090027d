/*
 * Ties a read-only mapping of a regular file to one object. The constructor opens, checks and
 * maps, and closes the descriptor on success and failure alike, since a mapping outlives it. Moves
 * pass pointer and size on together, and the destructor unmaps. A null pointer with size zero
 * means no mapping, as for an empty file or a moved-from object.
 */
#include "platform/files/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace quillory::files {

namespace {

[[noreturn]] void fail(int error, const std::filesystem::path& path, const char* what) {
  throw std::system_error(error, std::generic_category(), std::string(what) + " " + path.string());
}

}  // namespace

MappedFile::MappedFile(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(errno, path, "cannot open");
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    // Saved first, because close may overwrite errno.
    int error = errno;
    ::close(fd);
    fail(error, path, "cannot read");
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    fail(S_ISDIR(info.st_mode) ? EISDIR : EINVAL, path, "not a regular file:");
  }
  size_ = static_cast<std::size_t>(info.st_size);
  // mmap refuses a length of zero, so an empty file keeps the null pointer.
  if (size_ > 0) {
    void* mapped = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED) {
      int error = errno;
      ::close(fd);
      size_ = 0;
      fail(error, path, "cannot map");
    }
    data_ = static_cast<const std::uint8_t*>(mapped);
  }
  ::close(fd);
}

MappedFile::~MappedFile() {
  if (data_ != nullptr) ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  // A self-move would otherwise unmap the bytes it should keep.
  if (this != &other) {
    if (data_ != nullptr) ::munmap(const_cast<std::uint8_t*>(data_), size_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

}  // namespace quillory::files
