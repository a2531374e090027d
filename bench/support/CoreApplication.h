#pragma once
// The benchmark program's Qt core application, made at its first use and kept for the process.
#include <QCoreApplication>

namespace quillory::bench {

inline QCoreApplication& coreApplication() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication instance(argc, argv);
  return instance;
}

}  // namespace quillory::bench
