#pragma once
// A GNOME Keyring of a test's own: a fresh user folder and a private session bus (see
// PrivateSessionBus) with a login keyring unlocked by a password, set into this process's
// environment (HOME, the XDG folders, DBUS_SESSION_BUS_ADDRESS; no DISPLAY) so that the code under
// test finds it and nothing else.
#include <filesystem>
#include <memory>
#include <string>

#include "tests/desktop/PrivateSessionBus.h"

namespace quillory::testing {

class PrivateKeyring {
 public:
  explicit PrivateKeyring(const std::filesystem::path& home);
  // Empty when the keyring answers on the bus; otherwise what went wrong.
  const std::string& problem() const { return problem_; }
  // Ends the keyring daemon: the bus then has no secret service at all.
  void stop();

 private:
  std::unique_ptr<PrivateSessionBus> bus_;
  std::string problem_;
};

}  // namespace quillory::testing
