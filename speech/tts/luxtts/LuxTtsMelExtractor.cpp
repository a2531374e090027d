/*
 * Turns audio samples into frames of log-mel values. The constructor makes one FFTW plan; extract
 * then pads the signal, windows and transforms each frame, sums the magnitudes per mel band and
 * takes logarithms last. While extract runs it only reads the plan and the shared tables, and
 * writes to buffers of its own.
 */
#include "speech/tts/luxtts/LuxTtsMelExtractor.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "speech/audio/FftwPlanner.h"
#include "speech/audio/VectorLog.h"
#include "speech/tts/luxtts/LuxTtsConstants.h"
#include "speech/tts/luxtts/LuxTtsMelTables.h"

namespace sonwick {
namespace {

namespace c = LuxTtsConstants;
constexpr int kBins = c::nFFT / 2 + 1;

struct FftwFree {
  void operator()(void* p) const { fftwf_free(p); }
};
// A plan run on arrays other than those it was made with needs them equally aligned, which
// fftwf_malloc ensures.
template <typename T>
std::unique_ptr<T[], FftwFree> fftwBuffer(std::size_t count) {
  return std::unique_ptr<T[], FftwFree>(static_cast<T*>(fftwf_malloc(sizeof(T) * count)));
}

}  // namespace

struct LuxTtsMelExtractor::Plan {
  fftwf_plan plan = nullptr;
  ~Plan() {
    if (!plan) return;
    // FFTW's planner is not thread-safe, and destroying a plan counts as planner work, so it takes
    // the same mutex as creation. Executing a plan needs no lock.
    std::lock_guard lock(fftwPlannerMutex());
    fftwf_destroy_plan(plan);
  }
};

LuxTtsMelExtractor::LuxTtsMelExtractor() : plan_(std::make_unique<Plan>()) {
  // Builds the tables now if no one has yet, so that the first extract does not pay for it.
  LuxTtsMelTables::shared();
  auto frame = fftwBuffer<float>(c::nFFT);
  auto spectrum = fftwBuffer<fftwf_complex>(kBins);
  std::lock_guard lock(fftwPlannerMutex());
  // FFTW_ESTIMATE leaves the arrays untouched, so uninitialised scratch buffers suffice, and they
  // may go once the plan exists.
  plan_->plan = fftwf_plan_dft_r2c_1d(c::nFFT, frame.get(), spectrum.get(), FFTW_ESTIMATE);
}

// Defined here because unique_ptr needs the complete Plan to delete it.
LuxTtsMelExtractor::~LuxTtsMelExtractor() = default;

int LuxTtsMelExtractor::frameCount(long long sampleCount) {
  return static_cast<int>((std::max(sampleCount, 0LL) + c::hopLength / 2) / c::hopLength);
}

std::vector<std::vector<float>> LuxTtsMelExtractor::extract(std::span<const float> audio) const {
  const long long n = static_cast<long long>(audio.size());
  const int frames = frameCount(n);
  if (frames == 0 || !plan_->plan) return {};
  const LuxTtsMelTables& tables = LuxTtsMelTables::shared();
  const int pad = c::nFFT / 2;
  std::vector<float> padded(static_cast<std::size_t>(n + c::nFFT));
  // The edge sample is not repeated: padded[0] is audio[512] and padded[511] is audio[1]. Input
  // shorter than the padding clamps to its far end, so 128 samples give audio[127] for padded[0].
  for (int j = 0; j < pad; ++j) padded[static_cast<std::size_t>(j)] = audio[static_cast<std::size_t>(std::min(n - 1, static_cast<long long>(pad - j)))];
  std::copy(audio.begin(), audio.end(), padded.begin() + pad);
  for (int k = 0; k < pad; ++k) {
    padded[static_cast<std::size_t>(n + pad + k)] = audio[static_cast<std::size_t>(std::max(n - 2 - k, 0LL))];
  }
  auto frame = fftwBuffer<float>(c::nFFT);
  auto spectrum = fftwBuffer<fftwf_complex>(kBins);
  std::vector<float> magnitude(kBins);
  std::vector<std::vector<float>> mel(static_cast<std::size_t>(frames), std::vector<float>(c::nMels));
  for (int t = 0; t < frames; ++t) {
    // The padding puts sample t * 256 at the middle of frame t. The last frame stays inside: 384
    // samples give 2 frames, the second ending at 1280 of 1408.
    const float* start = padded.data() + static_cast<std::ptrdiff_t>(t) * c::hopLength;
    for (int i = 0; i < c::nFFT; ++i) frame[i] = start[i] * tables.window[static_cast<std::size_t>(i)];
    fftwf_execute_dft_r2c(plan_->plan, frame.get(), spectrum.get());
    for (int j = 0; j < kBins; ++j) {
      magnitude[static_cast<std::size_t>(j)] = std::sqrt(spectrum[j][0] * spectrum[j][0] + spectrum[j][1] * spectrum[j][1]);
    }
    std::vector<float>& out = mel[static_cast<std::size_t>(t)];
    for (int b = 0; b < c::nMels; ++b) {
      const float* weights = tables.filterbank.data() + static_cast<std::ptrdiff_t>(b) * kBins;
      float sum = 0;
      for (int j = tables.bandBins[static_cast<std::size_t>(b)].first; j < tables.bandBins[static_cast<std::size_t>(b)].second; ++j) {
        sum += weights[j] * magnitude[static_cast<std::size_t>(j)];
      }
      // Flooring before the logarithm keeps silent bands finite.
      out[static_cast<std::size_t>(b)] = std::max(sum, c::logMelFloor);
    }
    logarithmsInPlace(out.data(), c::nMels);
  }
  return mel;
}

}  // namespace sonwick
