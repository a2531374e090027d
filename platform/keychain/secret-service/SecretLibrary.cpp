#include "platform/keychain/secret-service/SecretLibrary.h"

namespace quillory::libsecret {

// The soname of the library the build compiled against (see CMakeLists.txt).
const LazyLibrary& secretLibrary() {
  static const LazyLibrary library({QUILLORY_SECRET_SONAME});
  return library;
}

}  // namespace quillory::libsecret
