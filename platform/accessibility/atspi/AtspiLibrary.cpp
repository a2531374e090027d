#include "platform/accessibility/atspi/AtspiLibrary.h"

namespace quillory::libatspi {

// The soname of the library the build compiled against (see CMakeLists.txt).
const LazyLibrary& atspiLibrary() {
  static const LazyLibrary library({QUILLORY_ATSPI_SONAME});
  return library;
}

}  // namespace quillory::libatspi
