#include "speech/runtime/SeededRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <cstddef>
#include <system_error>

namespace sonwick {

void systemRandomBytes(unsigned char* bytes, std::size_t count) {
  // A large request may come back short when a signal arrives: ask again for the rest.
  for (std::size_t got = 0; got < count;) {
    const ssize_t n = getrandom(bytes + got, count - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "getrandom");
    }
    got += static_cast<std::size_t>(n);
  }
}

std::uint64_t systemRandomSeed() {
  std::uint64_t seed = 0;
  systemRandomBytes(reinterpret_cast<unsigned char*>(&seed), sizeof seed);
  return seed;
}

}  // namespace sonwick
