/*
 * Runs the KWin session script in a process group of its own and learns how it went through files
 * in the session folder. The script leaves the bus address in "bus" or a reason in "problem"; the
 * constructor polls for either, and bus() connects to the address. The destructor ends the whole
 * group.
 */
#include "tests/desktop/KWinSession.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace quillory::testing {
namespace {

// Trailing newlines are dropped, so that the bus address can be used as it is.
std::string contents(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace

KWinSession::KWinSession(const std::filesystem::path& folder) : folder_(folder) {
  std::filesystem::create_directories(folder_);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A process group of its own, bus included, that stops as one.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  const std::string script = QUILLORY_KWIN_SESSION;
  const std::string where = folder_.string();
  char* arguments[] = {const_cast<char*>("sh"), const_cast<char*>(script.c_str()), const_cast<char*>(where.c_str()),
                       nullptr};
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, "sh", nullptr, &attributes, arguments, environ);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) {
    problem_ = "the KWin session's script could not be started";
    return;
  }
  // The child leads its own session, so its pid is also its group's id; the destructor negates it
  // to signal the whole group.
  group_ = pid;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(45);
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::filesystem::exists(folder_ / "bus")) {
      address_ = contents(folder_ / "bus");
      return;
    }
    if (std::filesystem::exists(folder_ / "problem")) {
      problem_ = contents(folder_ / "problem");
      return;
    }
    // This waitpid has reaped the script, so its pid may be reused; clearing group_ keeps the
    // destructor from signalling it.
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      group_ = 0;
      problem_ = std::filesystem::exists(folder_ / "problem")
                     ? contents(folder_ / "problem")
                     : "the KWin session ended at once: " + contents(folder_ / "kwin.log");
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  problem_ = "the KWin session did not start within 45 s: " + contents(folder_ / "kwin.log");
}

// The folder's path names the connection, and the destructor closes it by the same name.
QDBusConnection KWinSession::bus() const {
  return QDBusConnection::connectToBus(QString::fromStdString(address_), QString::fromStdString(folder_.string()));
}

// After SIGTERM the script has up to 100 × 50 ms, 5 seconds, to end; SIGKILL then takes whatever
// is left in the group.
KWinSession::~KWinSession() {
  QDBusConnection::disconnectFromBus(QString::fromStdString(folder_.string()));
  if (group_ <= 0) return;
  ::kill(-group_, SIGTERM);
  // Gone before the next test starts its own clients.
  for (int i = 0; i < 100 && waitpid(group_, nullptr, WNOHANG) != group_; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(-group_, SIGKILL);
}

}  // namespace quillory::testing
