#include "speech/runtime/SeededRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <cstddef>
#include <system_error>

namespace sonwick {

std::uint64_t systemRandomSeed() {
  std::uint64_t seed = 0;
  auto* bytes = reinterpret_cast<unsigned char*>(&seed);
  for (std::size_t got = 0; got < sizeof seed;) {
    const ssize_t n = getrandom(bytes + got, sizeof seed - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "getrandom");
    }
    got += static_cast<std::size_t>(n);
  }
  return seed;
}

}  // namespace sonwick
