#pragma once
// The starting latent of one Supertonic-3 synthesis: sized from the predicted durations, filled
// with standard normal noise and masked past each item's own length.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "speech/tts/supertonic3/Supertonic3Config.h"

namespace sonwick {

// Uniform draws of 24 random bits each (values below 2^24), handed out a block at a time. The
// engine reads the system's cryptographically secure source; tests inject a fixed stream, one
// draw per call of a function. A source is used by one thread at a time.
class Supertonic3RandomBits {
 public:
  // One draw per call of `draw`, in order.
  template <class Draw>
    requires(!std::same_as<std::decay_t<Draw>, Supertonic3RandomBits> && std::is_invocable_r_v<std::uint32_t, Draw&>)
  Supertonic3RandomBits(Draw draw)
      : fill_([draw = std::move(draw)](std::span<std::uint32_t> draws) mutable {
          for (std::uint32_t& bits : draws) bits = draw();
        }) {}

  // The system's secure source, read in blocks of many draws (one system call a chunk).
  static Supertonic3RandomBits system();

  // The next draws.size() draws, in order.
  void fill(std::span<std::uint32_t> draws) const { fill_(draws); }

 private:
  explicit Supertonic3RandomBits(std::function<void(std::span<std::uint32_t>)> fill) : fill_(std::move(fill)) {}
  std::function<void(std::span<std::uint32_t>)> fill_;
};

struct Supertonic3NoisyLatent {
  std::vector<float> noise;  // B x C x T, row-major (batch, channel, frame)
  std::vector<float> mask;   // B x T
  std::size_t batch = 0;
  std::size_t channels = 0;
  std::size_t length = 0;  // T, latent frames of the longest item
};

// The most values the noise latent may hold (C x T of all items, 64 MB): a 70-character chunk at
// the default sizes needs well under a million, even when spoken twenty times slower.
inline constexpr std::size_t supertonic3MaxLatentValues = std::size_t{1} << 24;

// Throws Supertonic3Error::inferenceFailed (stage "latent") for a duration that is not finite or
// whose sample count does not fit a signed 64-bit integer, and for a latent that would hold more
// than supertonic3MaxLatentValues values; the noise is drawn only after that check.
Supertonic3NoisyLatent sampleNoisyLatent(const std::vector<float>& durations, const Supertonic3Config& config,
                                         const Supertonic3RandomBits& random);

// B rows of `maxLength` values: 1 for the first min(length, maxLength) positions, 0 after.
std::vector<float> latentMask(const std::vector<std::size_t>& lengths, std::size_t maxLength);

}  // namespace sonwick
