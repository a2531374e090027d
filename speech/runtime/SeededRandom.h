#pragma once
// The seeded integer generators behind every reproducible synthesis: the SplitMix64 step,
// xoshiro256** seeded by SplitMix64, and the unbiased bounded draw (Lemire's multiply method).
// Only the 64-bit streams live here; each engine turns them into uniforms and Gaussians its own
// way (24- or 53-bit uniforms, seed 0 handling, spare values and precision differ between them).
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace sonwick {

// `count` bytes of the system's cryptographically secure random source. Throws std::system_error
// when the source fails.
void systemRandomBytes(unsigned char* bytes, std::size_t count);
// 8 bytes of the system's random source: the seed of an unseeded request. Throws
// std::system_error when the source fails.
std::uint64_t systemRandomSeed();

inline constexpr std::uint64_t splitMix64Increment = 0x9E3779B97F4A7C15ull;

// Advances `state` by one SplitMix64 step and returns that step's output.
constexpr std::uint64_t splitMix64Next(std::uint64_t& state) {
  state += splitMix64Increment;
  std::uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// xoshiro256**, its four words filled by the first four SplitMix64 outputs from the seed. A plain
// value: a copy continues the same stream, so its holder stores the advanced value back.
class Xoshiro256StarStar {
 public:
  explicit constexpr Xoshiro256StarStar(std::uint64_t seed) {
    for (auto& word : state_) word = splitMix64Next(seed);
  }

  constexpr std::uint64_t next() {
    auto& s = state_;
    const std::uint64_t result = std::rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = std::rotl(s[3], 45);
    return result;
  }

  constexpr const std::array<std::uint64_t, 4>& state() const { return state_; }

 private:
  std::array<std::uint64_t, 4> state_{};
};

// A uniform integer in [0, bound) from the low 32 bits of the generator's 64-bit outputs: the
// product r * bound keeps its high half unless its low half falls below 2^32 mod bound, when the
// draw is repeated. `Generator` is anything with a `std::uint64_t next()`. Throws
// std::invalid_argument for a bound of 0.
template <class Generator>
std::uint32_t boundedDraw(Generator& generator, std::uint32_t bound) {
  if (bound == 0) throw std::invalid_argument("bounded draw needs a bound above 0");
  std::uint64_t product = (generator.next() & 0xFFFFFFFFull) * bound;
  if (static_cast<std::uint32_t>(product) < bound) {
    const std::uint32_t threshold = static_cast<std::uint32_t>(-bound) % bound;  // (2^32 - bound) mod bound
    while (static_cast<std::uint32_t>(product) < threshold) {
      product = (generator.next() & 0xFFFFFFFFull) * bound;
    }
  }
  return static_cast<std::uint32_t>(product >> 32);
}

}  // namespace sonwick
