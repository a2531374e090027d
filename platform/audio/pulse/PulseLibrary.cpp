#include "platform/audio/pulse/PulseLibrary.h"

namespace quillory::audio::lib {

// The sonames of the libraries the build compiled against (see CMakeLists.txt).
const LazyLibrary& pulseLibrary() {
  static const LazyLibrary library({QUILLORY_PULSE_SONAME});
  return library;
}

const LazyLibrary& pulseSimpleLibrary() {
  static const LazyLibrary library({QUILLORY_PULSE_SIMPLE_SONAME});
  return library;
}

}  // namespace quillory::audio::lib
