#include "platform/gobject/GioLibrary.h"

namespace quillory::gio {

// The soname of the library the build compiled against (see CMakeLists.txt).
const LazyLibrary& gioLibrary() {
  static const LazyLibrary library({QUILLORY_GIO_SONAME});
  return library;
}

}  // namespace quillory::gio
