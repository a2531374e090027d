#include "platform/gobject/GObjectLibrary.h"

namespace quillory::gobject {

// The soname of the library the build compiled against (see CMakeLists.txt).
const LazyLibrary& gobjectLibrary() {
  static const LazyLibrary library({QUILLORY_GOBJECT_SONAME});
  return library;
}

}  // namespace quillory::gobject
