#pragma once
// A GNOME Keyring of a test's own: a fresh user folder and a private session bus (see
// PrivateSessionBus) with a login keyring unlocked by a password, set into this process's
// environment (HOME, the XDG folders, DBUS_SESSION_BUS_ADDRESS; no DISPLAY) so that the code under
// test finds it and nothing else. The environment is put back when it goes, for the tests after it.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/desktop/PrivateSessionBus.h"

namespace quillory::testing {

class PrivateKeyring {
 public:
  explicit PrivateKeyring(const std::filesystem::path& home);
  ~PrivateKeyring();
  PrivateKeyring(const PrivateKeyring&) = delete;
  PrivateKeyring& operator=(const PrivateKeyring&) = delete;
  // Empty when the keyring answers on the bus; otherwise what went wrong.
  const std::string& problem() const { return problem_; }
  // Ends the keyring daemon: the bus then has no secret service at all.
  void stop();

 private:
  // The variables it changes, with their values before (none: unset).
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
  std::unique_ptr<PrivateSessionBus> bus_;
  std::string problem_;
};

}  // namespace quillory::testing
