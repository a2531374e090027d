#include "speech/tts/supertonic3/Supertonic3Latent.h"

#include <algorithm>
#include <span>
#include <cmath>

#include "speech/runtime/SeededRandom.h"
#include "speech/tts/supertonic3/Supertonic3Error.h"

namespace sonwick {
namespace {

// Samples of one item: duration x rate in single precision, cut towards zero.
std::int64_t wavLength(float duration, int sampleRate) {
  const float samples = duration * static_cast<float>(sampleRate);
  // 2^63 is exactly representable; anything from it upwards does not fit.
  if (!std::isfinite(samples) || samples >= 9.223372036854775808e18F || samples < -9.223372036854775808e18F) {
    throw Supertonic3Error::inferenceFailed("latent", "duration " + std::to_string(duration) +
                                                          " s cannot be sized in samples");
  }
  return static_cast<std::int64_t>(samples);
}

std::size_t framesFor(std::int64_t samples, std::int64_t chunkSize) {
  if (samples <= 0) return 0;
  return static_cast<std::size_t>((samples + chunkSize - 1) / chunkSize);
}

// The draws of one block of noise values: enough for the kernel's source to be read once for a
// chunk of ordinary length (a ten-second chunk needs 41,472 draws), few enough to stay in cache.
constexpr std::size_t drawsPerBlock = 1U << 16;

}  // namespace

Supertonic3RandomBits Supertonic3RandomBits::system() {
  return Supertonic3RandomBits([](std::span<std::uint32_t> draws) {
    // 3 bytes a draw, all of a block from one call to the source.
    std::vector<unsigned char> bytes(3 * std::min(draws.size(), drawsPerBlock));
    for (std::size_t at = 0; at < draws.size();) {
      const std::size_t count = std::min(draws.size() - at, drawsPerBlock);
      systemRandomBytes(bytes.data(), 3 * count);
      for (std::size_t i = 0; i < count; ++i) {
        draws[at + i] = (std::uint32_t{bytes[3 * i]} << 16) | (std::uint32_t{bytes[3 * i + 1]} << 8) | bytes[3 * i + 2];
      }
      at += count;
    }
  });
}

Supertonic3NoisyLatent sampleNoisyLatent(const std::vector<float>& durations, const Supertonic3Config& config,
                                         const Supertonic3RandomBits& random) {
  const std::int64_t chunkSize =
      static_cast<std::int64_t>(config.ae.baseChunkSize) * config.ttl.chunkCompressFactor;
  std::vector<std::size_t> lengths;
  lengths.reserve(durations.size());
  for (const float duration : durations) lengths.push_back(framesFor(wavLength(duration, config.ae.sampleRate), chunkSize));
  const float longest = durations.empty() ? 0.0F : *std::max_element(durations.begin(), durations.end());

  Supertonic3NoisyLatent latent;
  latent.batch = durations.size();
  latent.channels = static_cast<std::size_t>(config.ttl.chunkCompressFactor) * config.ttl.latentDim;
  latent.length = framesFor(wavLength(longest, config.ae.sampleRate), chunkSize);
  const std::size_t T = latent.length;
  const std::size_t rows = latent.batch * latent.channels;
  if (rows != 0 && T > supertonic3MaxLatentValues / rows) {
    throw Supertonic3Error::inferenceFailed("latent", std::to_string(T) + " frames of " + std::to_string(rows) +
                                                          " rows exceed " +
                                                          std::to_string(supertonic3MaxLatentValues) + " values");
  }
  latent.noise.resize(latent.batch * latent.channels * T);
  // Two draws a value, u1 before u2, a block of draws at a time.
  constexpr float scale = 1.0F / 16777216.0F;  // 2^-24
  std::vector<std::uint32_t> draws(std::min(2 * latent.noise.size(), drawsPerBlock));
  for (std::size_t at = 0; at < latent.noise.size();) {
    const std::size_t count = std::min(latent.noise.size() - at, draws.size() / 2);
    random.fill(std::span(draws.data(), 2 * count));
    float* values = latent.noise.data() + at;
    for (std::size_t i = 0; i < count; ++i) {
      const float u1 = std::max(0.0001F, static_cast<float>(draws[2 * i] & 0xFFFFFFU) * scale);
      const float u2 = static_cast<float>(draws[2 * i + 1] & 0xFFFFFFU) * scale;
      values[i] = std::cos(u2 * 6.283185F) * std::sqrt(-2.0F * std::log(u1));
    }
    at += count;
  }
  latent.mask = latentMask(lengths, T);
  for (std::size_t item = 0; item < latent.batch; ++item) {
    for (std::size_t channel = 0; channel < latent.channels; ++channel) {
      float* row = latent.noise.data() + (item * latent.channels + channel) * T;
      std::fill(row + std::min(lengths[item], T), row + T, 0.0F);
    }
  }
  return latent;
}

std::vector<float> latentMask(const std::vector<std::size_t>& lengths, std::size_t maxLength) {
  std::vector<float> mask(lengths.size() * maxLength, 0.0F);
  for (std::size_t item = 0; item < lengths.size(); ++item) {
    std::fill_n(mask.begin() + static_cast<std::ptrdiff_t>(item * maxLength), std::min(lengths[item], maxLength), 1.0F);
  }
  return mask;
}

}  // namespace sonwick
