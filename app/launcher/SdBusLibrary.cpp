#include "app/launcher/SdBusLibrary.h"

namespace quillory::lib {

// The soname of the library the build compiled against (see CMakeLists.txt).
const LazyLibrary& sdBusLibrary() {
  static const LazyLibrary library({QUILLORY_SYSTEMD_SONAME});
  return library;
}

}  // namespace quillory::lib
