/*
 * Turns mono samples into one row of log-mel values per band, normalised over the frames that hold
 * audio. The constructor prepares the padded window, the band filters and the FFT plan; compute()
 * only reads these and works in buffers of its own. padOrTruncate then fits the rows to a fixed
 * frame count and carries the number of valid frames along. Creating and destroying plans takes
 * the shared planner mutex, while executing one needs no lock.
 */
#include "speech/asr/cohere/CohereMelSpectrogram.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "speech/asr/cohere/CohereAsrConfig.h"
#include "speech/audio/FftwPlanner.h"
#include "speech/audio/VectorLog.h"

namespace sonwick {
namespace {

// The scale is linear up to 1000 Hz, which is mel 15 (1000 / 66.67), and logarithmic above. So 500
// Hz is mel 7.5 and 8000 Hz is 15 + ln(8) / 0.06875, about 45.25. Both functions must use the same
// two steps to stay inverse.
constexpr float kLinearStep = 66.666664f;
constexpr float kLogStep = 0.068751775f;

float hzToMel(float f) { return f < 1000.0f ? f / kLinearStep : 15.0f + std::log(f / 1000.0f) / kLogStep; }
float melToHz(float m) { return m < 15.0f ? m * kLinearStep : 1000.0f * std::exp((m - 15.0f) * kLogStep); }

// Memory from fftwf_alloc_* must go back through fftwf_free, not delete.
struct FftwFree {
  void operator()(void* p) const { fftwf_free(p); }
};

}  // namespace

struct CohereMelSpectrogram::Plan {
  fftwf_plan plan = nullptr;
};

CohereMelSpectrogram::Config CohereMelSpectrogram::forModel() {
  namespace spec = CohereAsrConfig::MelSpec;
  // The values are given by position, so they must follow the order of Config's fields.
  return {CohereAsrConfig::sampleRate, 400, spec::hopLength, spec::nMels, spec::fMin, spec::fMax, spec::preemphasis,
          2.0f, 5.9604645e-08f, 1e-5f};
}

CohereMelSpectrogram::CohereMelSpectrogram(Config config) : config_(config), plan_(std::make_unique<Plan>()) {
  // The hop length is a divisor in validFrameCount() and compute(), so zero is refused too. The
  // lengths below may be zero, but a negative one would become a huge size_t in the allocations.
  if (config_.hopLength < 1) throw std::invalid_argument("The mel hop length must be positive");
  if (config_.winLength < 0 || config_.nMels < 0) {
    throw std::invalid_argument("The mel window length and band count must not be negative");
  }
  const std::int64_t winLength = config_.winLength;
  while (nFFT_ < winLength) nFFT_ *= 2;

  std::vector<float> window(static_cast<std::size_t>(winLength), 0.0f);
  // Symmetric Hann window: dividing by winLength - 1 makes both ends zero. A length of 1 would
  // divide by zero, so it is skipped and the window stays zero.
  if (winLength > 1) {
    for (std::int64_t i = 0; i < winLength; ++i) {
      window[i] = 0.5f * (1.0f - std::cos(6.283185f * static_cast<float>(i) / static_cast<float>(winLength - 1)));
    }
  }
  if (winLength >= nFFT_) {
    paddedWindow_ = std::move(window);
  } else {
    paddedWindow_.assign(static_cast<std::size_t>(nFFT_), 0.0f);
    // Centres the window in the FFT length: 400 samples in 512 get 56 zeros on each side.
    std::copy(window.begin(), window.end(), paddedWindow_.begin() + (nFFT_ - winLength) / 2);
  }

  // Slaney mel scale with area normalisation, in 32-bit floats.
  const std::int64_t bins = nFFT_ / 2 + 1;
  const auto nMels = config_.nMels;
  const float melMin = hzToMel(config_.fMin), melMax = hzToMel(config_.fMax);
  // Band j spans edges j to j + 2 with its peak at j + 1, so n bands need n + 2 edges and
  // neighbours overlap.
  std::vector<float> edges(static_cast<std::size_t>(nMels + 2));
  for (std::int64_t i = 0; i < nMels + 2; ++i) {
    edges[i] = melToHz(melMin + static_cast<float>(i) * (melMax - melMin) / static_cast<float>(nMels + 1));
  }
  melFilter_.assign(static_cast<std::size_t>(nMels), std::vector<float>(static_cast<std::size_t>(bins), 0.0f));
  bandFirst_.assign(static_cast<std::size_t>(nMels), 0);
  bandEnd_.assign(static_cast<std::size_t>(nMels), 0);
  for (std::int64_t j = 0; j < nMels; ++j) {
    const float lower = edges[j], centre = edges[j + 1], upper = edges[j + 2];
    // The height 2 / width gives each triangle unit area; a width of practically zero is treated
    // as 1e-10, hence 2e10.
    const float scale = upper - lower <= 1e-10f ? 2e10f : 2.0f / (upper - lower);
    // Start values for a band that no bin falls into: it ends as the empty range 0..0, and its
    // energy stays zero.
    std::int64_t first = bins, end = 0;
    for (std::int64_t k = 0; k < bins; ++k) {
      const float f = static_cast<float>(k) * static_cast<float>(config_.sampleRate) / static_cast<float>(nFFT_);
      if (f < lower || f > upper) continue;
      const float weight = f <= centre ? (f - lower) / std::max(centre - lower, 1e-10f)
                                       : (upper - f) / std::max(upper - centre, 1e-10f);
      melFilter_[j][k] = weight * scale;
      first = std::min(first, k);
      end = k + 1;
    }
    bandFirst_[j] = std::min(first, end);
    bandEnd_[j] = end;
  }

  std::unique_ptr<float, FftwFree> frame(fftwf_alloc_real(static_cast<std::size_t>(nFFT_)));
  std::unique_ptr<fftwf_complex, FftwFree> spectrum(fftwf_alloc_complex(static_cast<std::size_t>(bins)));
  if (frame && spectrum) {
    // FFTW's planner is not thread-safe. The buffers here serve planning only and are freed at the
    // end of the constructor; if either is missing, the plan stays null and the check below
    // throws.
    std::lock_guard lock(fftwPlannerMutex());
    plan_->plan = fftwf_plan_dft_r2c_1d(static_cast<int>(nFFT_), frame.get(), spectrum.get(), FFTW_ESTIMATE);
  }
  if (!plan_->plan) throw std::runtime_error("FFT setup failed for n=" + std::to_string(nFFT_));
}

CohereMelSpectrogram::~CohereMelSpectrogram() {
  // Destroying a plan touches planner state as well, so it needs the same lock.
  std::lock_guard lock(fftwPlannerMutex());
  fftwf_destroy_plan(plan_->plan);
}

std::int64_t CohereMelSpectrogram::validFrameCount(std::int64_t samples) const {
  return std::max<std::int64_t>(samples, 0) / config_.hopLength;
}

CohereMelSpectrogram::Output CohereMelSpectrogram::compute(std::span<const float> audio) const {
  const auto n = static_cast<std::int64_t>(audio.size());
  const std::int64_t hop = config_.hopLength, half = nFFT_ / 2, bins = nFFT_ / 2 + 1;
  const std::int64_t valid = validFrameCount(n);
  // With an even FFT length this is n / hop + 1, one more than the valid count: 16000 samples at
  // hop 160 give 101 frames, 100 of them valid. Empty audio still gives one frame.
  const std::int64_t frames = (n + 2 * half - nFFT_) / hop + 1;
  const float preemph = n > 1 ? config_.preemph : 0.0f;
  // Sample i of the centred, pre-emphasised signal (zeros outside the audio).
  auto sample = [&](std::int64_t i) -> float {
    const std::int64_t at = i - half;
    if (at < 0 || at >= n) return 0.0f;
    return at == 0 || preemph == 0.0f ? audio[at] : audio[at] - preemph * audio[at - 1];
  };

  Output out;
  out.validFrames = valid;
  out.mel.assign(static_cast<std::size_t>(config_.nMels), std::vector<float>(static_cast<std::size_t>(frames), 0.0f));
  // Allocated per call, so that concurrent calls share no scratch memory. fftwf_alloc_* also gives
  // the alignment the plan was made with, which executing it on other arrays requires.
  std::unique_ptr<float, FftwFree> frame(fftwf_alloc_real(static_cast<std::size_t>(nFFT_)));
  std::unique_ptr<fftwf_complex, FftwFree> spectrum(fftwf_alloc_complex(static_cast<std::size_t>(bins)));
  if (!frame || !spectrum) throw std::bad_alloc();
  const std::int64_t nMels = config_.nMels;
  // Frames are analysed in groups whose spectra sit side by side (bin k of frame g at
  // k * group + g), so that every band's weighted sum runs across the group in vector lanes.
  constexpr std::int64_t group = 8;
  std::vector<float> magnitudes(static_cast<std::size_t>(bins * group));
  std::vector<float> bandValues(static_cast<std::size_t>(nMels * group));  // frame-major
  std::vector<double> sums(static_cast<std::size_t>(nMels), 0.0), squares(sums);
  const bool power = config_.magPower == 2.0f;
  const std::int64_t windowLength = static_cast<std::int64_t>(paddedWindow_.size());
  for (std::int64_t first = 0; first < frames; first += group) {
    // The last group may be short: 101 frames make twelve groups of 8 and one of 5.
    const std::int64_t count = std::min(group, frames - first);
    for (std::int64_t g = 0; g < count; ++g) {
      const std::int64_t start = (first + g) * hop;
      float* x = frame.get();
      // The strict > keeps a[-1] inside the audio for the pre-emphasis. With hop 160 and FFT
      // length 512, frame 2 (start 320) is the first to qualify: it reads from sample 64 and needs
      // 576 samples.
      if (start > half && start + windowLength - half <= n) {
        // Wholly inside the audio, past its first sample: no checks per sample.
        const float* a = audio.data() + (start - half);
        for (std::int64_t i = 0; i < windowLength; ++i) x[i] = (a[i] - preemph * a[i - 1]) * paddedWindow_[i];
      } else {
        for (std::int64_t i = 0; i < windowLength; ++i) x[i] = sample(start + i) * paddedWindow_[i];
      }
      std::fill(x + windowLength, x + nFFT_, 0.0f);
      fftwf_execute_dft_r2c(plan_->plan, x, spectrum.get());
      const fftwf_complex* X = spectrum.get();
      for (std::int64_t k = 0; k < bins; ++k) {
        const float squared = X[k][0] * X[k][0] + X[k][1] * X[k][1];
        magnitudes[k * group + g] = power ? squared : std::pow(std::sqrt(squared), config_.magPower);
      }
    }
    for (std::int64_t b = 0; b < nMels; ++b) {
      const float* weights = melFilter_[b].data();
      float energy[group] = {};
      for (std::int64_t k = bandFirst_[b]; k < bandEnd_[b]; ++k) {
        // Runs over all 8 lanes even in a short group; the spare ones hold old magnitudes, and the
        // loops after this use only the first `count`.
        for (std::int64_t g = 0; g < group; ++g) energy[g] += weights[k] * magnitudes[k * group + g];
      }
      // The guard keeps the logarithm of a silent band finite.
      for (std::int64_t g = 0; g < group; ++g) bandValues[g * nMels + b] = energy[g] + config_.logZeroGuard;
    }
    logarithmsInPlace(bandValues.data(), static_cast<std::size_t>(count * nMels));
    for (std::int64_t b = 0; b < nMels; ++b) {
      for (std::int64_t g = 0; g < count; ++g) out.mel[b][first + g] = bandValues[g * nMels + b];
    }
    // Each band's sums over the frames with audio, side by side across the bands.
    for (std::int64_t g = 0; g < count && first + g < valid; ++g) {
      const float* values = bandValues.data() + g * nMels;
      for (std::int64_t b = 0; b < nMels; ++b) {
        sums[b] += values[b];
        squares[b] += static_cast<double>(values[b]) * values[b];
      }
    }
  }

  for (std::int64_t b = 0; b < config_.nMels; ++b) {
    auto& row = out.mel[b];
    // The deviation divides by n - 1, so a single valid frame keeps its plain log values.
    if (valid > 1) {
      const double n = static_cast<double>(valid);
      const double mean = sums[b] / n;
      // Sample deviation from the running sums: values 1, 2, 3 give sums 6 and 14, so (14 - 3 * 4)
      // / 2 = 1. Rounding can push the difference slightly below zero, hence the max before the
      // root.
      double deviation = std::sqrt(std::max(0.0, squares[b] - n * mean * mean) / (n - 1));
      if (!std::isfinite(deviation)) deviation = 0;
      const auto mu = static_cast<float>(mean);
      // The epsilon avoids a division by zero for a band that never changes.
      const float scale = static_cast<float>(deviation) + config_.cmvnEpsilon;
      for (std::int64_t t = 0; t < valid; ++t) row[t] = (row[t] - mu) / scale;
    }
    // Frames past the valid count were left out of the statistics and are set to zero, the same
    // value padOrTruncate pads with.
    std::fill(row.begin() + std::min(valid, frames), row.end(), 0.0f);
  }
  return out;
}

// Needs rows of equal length, as the first one sets the column count. 560000 samples at hop 160
// give 3501 columns, 3500 of them valid; fitting them to 3500 drops only the zeroed last one. The
// returned count never exceeds fixedFrames.
std::pair<std::vector<std::vector<float>>, std::int64_t> CohereMelSpectrogram::padOrTruncate(
    std::vector<std::vector<float>> mel, std::int64_t validFrames, std::int64_t fixedFrames) {
  if (mel.empty()) return {std::move(mel), 0};
  const auto columns = static_cast<std::int64_t>(mel.front().size());
  if (fixedFrames != columns) {
    for (auto& row : mel) {
      if (fixedFrames < columns) {
        row.resize(static_cast<std::size_t>(fixedFrames));
      } else {
        row.insert(row.end(), static_cast<std::size_t>(fixedFrames - columns), 0.0f);
      }
    }
  }
  return {std::move(mel), std::min(fixedFrames, validFrames)};
}

}  // namespace sonwick
