#pragma once
// The hash a hub listing publishes for a file, computed as the bytes go by: SHA-256 for large
// (LFS) files, the git blob SHA-1 ("blob <size>\0" then the bytes) for the others. A download
// hashes while it writes, so a finished file is checked without reading it again.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "speech/models/RemoteFile.h"

namespace sonwick {

class ContentDigest {
 public:
  // None when the file has no hash that can be checked: no content id, a malformed one, or a
  // git blob id without the size it covers.
  static std::optional<ContentDigest> forFile(const std::optional<RemoteFile::ContentID>& contentID,
                                              std::int64_t size);

  ContentDigest(ContentDigest&&) noexcept;
  ContentDigest& operator=(ContentDigest&&) noexcept;
  ~ContentDigest();

  // Starts over, as for a transfer that begins again from the first byte.
  void restart();
  void update(std::string_view bytes);
  // Hashes the first `length` bytes of a file (the part of a download kept from before a resume).
  // False when the file holds fewer or cannot be read.
  bool updateFromFile(const std::filesystem::path& file, std::int64_t length);
  // The lower-case hex digest of what was hashed; ends the digest until restart().
  std::string finish();
  // The published hash, lower-case.
  const std::string& expected() const { return expected_; }
  RemoteFile::ContentID contentID() const { return {kind_, expected_}; }

 private:
  struct Context;
  ContentDigest(RemoteFile::ContentID::Kind kind, std::string expected, std::int64_t size);

  RemoteFile::ContentID::Kind kind_;
  std::string expected_;
  std::int64_t size_;
  std::unique_ptr<Context> context_;
};

// The SHA-256 a resolve reply names in X-Linked-Etag (quoted, maybe weak), when it is one.
std::optional<RemoteFile::ContentID> linkedContentID(std::optional<std::string> etag);

}  // namespace sonwick
