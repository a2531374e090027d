#pragma once
// A whole file mapped read-only into memory, for large data files read in place (dictionaries).
// The bytes stay valid, and unchanged by this process, for the object's life.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace quillory::files {

class MappedFile {
 public:
  // Maps the regular file at `path`. Throws std::system_error when it cannot be opened or mapped
  // (std::errc::no_such_file_or_directory when it does not exist). An empty file maps to no bytes.
  explicit MappedFile(const std::filesystem::path& path);
  MappedFile() = default;  // no file: no bytes
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::span<const std::uint8_t> bytes() const { return {data_, size_}; }
  std::size_t size() const { return size_; }

 private:
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace quillory::files
