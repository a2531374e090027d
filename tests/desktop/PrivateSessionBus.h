#pragma once
// A D-Bus session bus of a test's own, without service activation: only what the test starts
// itself answers on it (no keyring, no accessibility bus launched on demand).
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace quillory::testing {

// What a shell command prints on its standard output.
std::string commandOutput(const std::string& command);

class PrivateSessionBus {
 public:
  // Starts the bus listening in `folder`; address() is empty when it did not start.
  explicit PrivateSessionBus(const std::filesystem::path& folder);
  ~PrivateSessionBus();
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

  const std::string& address() const { return address_; }

 private:
  std::string address_;
  pid_t pid_ = 0;
};

}  // namespace quillory::testing
