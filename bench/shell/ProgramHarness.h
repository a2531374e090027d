#pragma once
// What the benchmarks that start the program share: waiting on the event loop, a name on the
// session bus, and a home of its own for the program.
#include <stdlib.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/files/PrivateTempDir.h"

namespace quillory::bench {

// Runs the event loop until `condition` holds (true) or `seconds` passed (false).
inline bool waitUntil(const std::function<bool()>& condition, double seconds, int sliceMs = 10) {
  QElapsedTimer waited;
  waited.start();
  while (!condition()) {
    if (waited.elapsed() > seconds * 1000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, sliceMs);
  }
  return true;
}

inline bool serving(const char* name) {
  return QDBusConnection::sessionBus().interface()->isServiceRegistered(name).value();
}

// A home of its own, so that the program (and what it starts) writes only there; onboarding done.
struct ScratchHome {
  files::PrivateTempDir folder;
  explicit ScratchHome(const char* name) : folder(name) {
    ::setenv("HOME", folder.path().c_str(), 1);
    ::setenv("XDG_DATA_HOME", (folder.path() / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (folder.path() / "cache").c_str(), 1);
    std::filesystem::create_directories(folder.path() / "config" / "Quillory");
    std::ofstream(folder.path() / "config" / "Quillory" / "settings.json") << R"({"hasCompletedOnboarding": true})";
  }
};

}  // namespace quillory::bench
