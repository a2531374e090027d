#include "platform/net/CurlLibrary.h"

namespace quillory::net::lib {

// The soname of the library the build compiled against (see CMakeLists.txt).
const LazyLibrary& curlLibrary() {
  static const LazyLibrary library({QUILLORY_CURL_SONAME});
  return library;
}

}  // namespace quillory::net::lib
