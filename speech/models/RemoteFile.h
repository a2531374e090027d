#pragma once
// One file of a hub repository listing.
#include <cstdint>
#include <optional>
#include <string>

namespace sonwick {

struct RemoteFile {
  struct ContentID {
    enum class Kind { lfsSHA256, gitBlobSHA1 };
    Kind kind;
    std::string hash;  // hex text exactly as the hub gave it
    bool operator==(const ContentID&) const = default;
  };

  std::string path;         // from the repository root, "/"-separated
  std::int64_t size = -1;   // -1 when the hub gave none
  std::optional<ContentID> contentID;
  bool operator==(const RemoteFile&) const = default;
};

}  // namespace sonwick
