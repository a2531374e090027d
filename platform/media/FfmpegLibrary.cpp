#include "platform/media/FfmpegLibrary.h"

namespace quillory::media::ff {

// The sonames of the libraries the build compiled against (see CMakeLists.txt).
const LazyLibrary& avformatLibrary() {
  static const LazyLibrary library({QUILLORY_AVFORMAT_SONAME});
  return library;
}

const LazyLibrary& swresampleLibrary() {
  static const LazyLibrary library({QUILLORY_SWRESAMPLE_SONAME});
  return library;
}

}  // namespace quillory::media::ff
