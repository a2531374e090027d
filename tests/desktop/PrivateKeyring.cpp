/*
 * Points this process's environment at a fresh home and a private bus, then starts a keyring
 * daemon there. The order matters: the variables are saved first, and the bus address is set
 * before the daemon starts, because the shell commands inherit it. Since the environment belongs
 * to the whole process, two of these objects must not overlap.
 */
#include "tests/desktop/PrivateKeyring.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace quillory::testing {

PrivateKeyring::PrivateKeyring(const std::filesystem::path& home) {
  for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "DISPLAY",
                           "DBUS_SESSION_BUS_ADDRESS"}) {
    const char* value = std::getenv(name);
    // An unset variable is kept as nullopt, apart from an empty one, so the destructor can unset
    // it again.
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  std::filesystem::create_directories(home / "run");
  // A runtime folder must be open to its owner alone.
  std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
  ::unsetenv("DISPLAY");

  // A bus without service activation, so only the keyring started here can answer.
  bus_ = std::make_unique<PrivateSessionBus>(home / "bus");
  if (bus_->address().empty()) {
    problem_ = "dbus-daemon did not start";
    return;
  }
  ::setenv("DBUS_SESSION_BUS_ADDRESS", bus_->address().c_str(), 1);
  if (std::system("printf 'test-password' | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1") != 0) {
    problem_ = "gnome-keyring-daemon did not start";
  } else if (std::system("gdbus wait --session --timeout 20 org.freedesktop.secrets") != 0) {
    problem_ = "the keyring did not appear on the bus";
  }
}

PrivateKeyring::~PrivateKeyring() {
  bus_.reset();
  for (const auto& [name, value] : saved_) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
}

// Asks the bus which process owns the secrets name. The reply reads like "uint32 1234", so the
// type word is read first and then the pid.
void PrivateKeyring::stop() {
  std::istringstream reply(commandOutput(
      "dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus "
      "org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets"));
  std::string type;
  pid_t pid = 0;
  reply >> type >> pid;
  // Without an owner the pid stays 0, and kill with 0 would signal this process's own group.
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  // Until the bus has seen it go.
  for (int i = 0; i < 100; ++i) {
    const std::string owned = commandOutput(
        "dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus "
        "org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets");
    if (owned.find("true") == std::string::npos) return;
    ::usleep(50'000);
  }
}

}  // namespace quillory::testing
