#pragma once
// A QCoreApplication for test programs whose objects need an event loop or an application
// instance; made once, on first use, and kept until the process ends.
#include <QCoreApplication>

namespace quillory::testing {

inline void ensureCoreApplication() {
  static int argc = 1;
  static char name[] = "tests";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
}

}  // namespace quillory::testing
