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

void openPulseAhead() {
  try {
#define QUILLORY_LOOK_UP(library, name) name.address();
    QUILLORY_PULSE_FUNCTIONS(QUILLORY_LOOK_UP)
#undef QUILLORY_LOOK_UP
  } catch (const LibraryUnavailable&) {
    // Reported by the first take, as a sound server out of reach.
  }
}

}  // namespace quillory::audio::lib
