/*
 * Writes a bus configuration into the folder and starts dbus-daemon with it through the shell. The
 * daemon goes to the background and prints its address and pid, which the object keeps for its
 * users and for the destructor.
 */
#include "tests/desktop/PrivateSessionBus.h"

#include <signal.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

namespace quillory::testing {

// Blocks until the command closes its output; a command that cannot be started gives an empty
// string.
std::string commandOutput(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return {};
  std::string out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) out += buffer;
  return out;
}

PrivateSessionBus::PrivateSessionBus(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  const auto config = folder / "bus.conf";
  std::ofstream(config) << R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=)" << folder.string() << R"(</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
  std::istringstream started(commandOutput("dbus-daemon --fork --print-address=1 --print-pid=1 --config-file=" +
                                            config.string() + " 2>/dev/null"));
  // The address and pid come on separate lines, and >> skips the break between them. If the daemon
  // printed nothing, the address stays empty and pid_ stays 0, so the destructor signals nothing.
  started >> address_ >> pid_;
}

PrivateSessionBus::~PrivateSessionBus() {
  // Services started on the bus (a keyring daemon) leave when it goes away.
  if (pid_ > 0) ::kill(pid_, SIGTERM);
}

}  // namespace quillory::testing
