#pragma once
// A headless KDE Plasma session of a test's own (kwin/session.sh): KWin, the desktop portal with
// KDE's backend and an accessibility bus, on a session bus of their own, with their own HOME and
// runtime folder. It runs only while the object lives, so that its portal never serves anything
// while other tests run, and it costs only the tests that use it.
#include <sys/types.h>

#include <QDBusConnection>
#include <filesystem>
#include <string>

namespace quillory::testing {

class KWinSession {
 public:
  // Starts the session in `folder` and waits until KWin, the portal and the accessibility bus
  // answer (or it gave up).
  explicit KWinSession(const std::filesystem::path& folder);
  ~KWinSession();
  KWinSession(const KWinSession&) = delete;
  KWinSession& operator=(const KWinSession&) = delete;

  // Empty while the session runs; else why it does not (a package missing, KWin refused to start).
  const std::string& problem() const { return problem_; }
  // True when what is missing is a package, not a fault of this machine's compositor.
  bool missingPackages() const { return problem_.rfind("missing:", 0) == 0; }
  // The compositor's socket, an absolute path.
  std::string display() const { return (folder_ / "run" / "wayland-kwin").string(); }
  const std::string& busAddress() const { return address_; }
  // A connection of this process to the session's bus, closed with the session.
  QDBusConnection bus() const;

 private:
  std::filesystem::path folder_;
  std::string problem_;
  std::string address_;
  pid_t group_ = 0;
};

}  // namespace quillory::testing
