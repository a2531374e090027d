/*
 * Turns audio into log-mel frames in two stages. The constructor does the work that doesn't depend
 * on the audio: the window, a dense filter bank, the span of useful bins in each band, and one
 * FFTW plan. `compute` then pads the clip, slides over it hop by hop, and sends each frame through
 * window, transform, power and band sums. It writes only to buffers it allocates itself, so
 * concurrent calls share the plan and tables read-only, while creating and destroying plans goes
 * through the process's planner mutex.
 */
#include "speech/tts/styletts2/StyleTTS2MelExtractor.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "speech/audio/FftwPlanner.h"
#include "speech/tts/styletts2/StyleTTS2Constants.h"

namespace sonwick {
namespace {

namespace c = StyleTTS2Constants;

struct FftwFree {
  void operator()(void* p) const { fftwf_free(p); }
};
// The elements start uninitialised. FFTW requires arrays passed to a new-array execute to be
// aligned like those the plan was made with; taking both from fftwf_malloc meets that.
template <typename T>
std::unique_ptr<T[], FftwFree> fftwBuffer(std::size_t count) {
  return std::unique_ptr<T[], FftwFree>(static_cast<T*>(fftwf_malloc(sizeof(T) * count)));
}

float hzToMel(float f) { return 2595.0F * std::log10(1.0F + f / 700.0F); }
float melToHz(float m) { return 700.0F * (std::pow(10.0F, m / 2595.0F) - 1.0F); }

}  // namespace

struct StyleTTS2MelExtractor::Plan {
  fftwf_plan plan = nullptr;
  // FFTW allows concurrent execution of a plan but not concurrent planning or destruction, hence
  // the lock here and in the constructor.
  ~Plan() {
    if (!plan) return;
    std::lock_guard lock(fftwPlannerMutex());
    fftwf_destroy_plan(plan);
  }
};

StyleTTS2MelExtractor::StyleTTS2MelExtractor()
    : StyleTTS2MelExtractor(c::melNFFT, c::melWinLength, c::melHopLength, c::melNMels, c::melFilterSampleRate,
                            c::melLogMean, c::melLogStd, c::melLogEpsilon) {}

StyleTTS2MelExtractor::StyleTTS2MelExtractor(int nFFT, int winLength, int hopLength, int nMels, int filterSampleRate,
                                             float mean, float std, float logEpsilon)
    : nFFT_(nFFT),
      winLength_(winLength),
      hopLength_(hopLength),
      nMels_(nMels),
      mean_(mean),
      std_(std),
      logEps_(logEpsilon),
      nFreqBins_(nFFT / 2 + 1),
      window_(static_cast<std::size_t>(nFFT), 0.0F),
      filterbank_(static_cast<std::size_t>(nMels) * static_cast<std::size_t>(nFFT / 2 + 1), 0.0F),
      plan_(std::make_unique<Plan>()) {
  // Centres the window in the DFT frame and leaves zeros on both sides: for 2048 and 1200 the
  // offset is 424, so samples 424 to 1623 are written. winLength must not exceed nFFT, or the
  // offset turns negative.
  const int offset = (nFFT - winLength) / 2;
  for (int i = 0; i < winLength; ++i) {
    window_[static_cast<std::size_t>(offset + i)] =
        (1.0F - std::cos(6.283185F * static_cast<float>(i) / static_cast<float>(winLength))) * 0.5F;
  }

  const auto rate = static_cast<float>(filterSampleRate);
  const float melLow = hzToMel(0.0F);
  const float melHigh = hzToMel(rate / 2.0F);
  // Band m spans edges m to m + 2 and peaks at m + 1, so neighbouring triangles overlap by half
  // and nMels bands need nMels + 2 edges.
  std::vector<float> edges(static_cast<std::size_t>(nMels) + 2);
  for (int i = 0; i < nMels + 2; ++i) {
    edges[static_cast<std::size_t>(i)] =
        melToHz(melLow + (melHigh - melLow) * static_cast<float>(i) / static_cast<float>(nMels + 1));
  }
  const float binWidth = rate / static_cast<float>(nFFT);
  for (int m = 0; m < nMels; ++m) {
    const float left = edges[static_cast<std::size_t>(m)];
    const float centre = edges[static_cast<std::size_t>(m) + 1];
    const float right = edges[static_cast<std::size_t>(m) + 2];
    for (int j = 0; j < nFreqBins_; ++j) {
      const float f = static_cast<float>(j) * binWidth;
      float weight = 0.0F;
      if (f >= left && f <= right) {
        if (f <= centre) {
          // The test for a positive width avoids dividing by zero when two edges coincide. Weights
          // rise to at most 1 and are not scaled by the band's width.
          weight = centre - left > 0 ? (f - left) / (centre - left) : 0.0F;
        } else {
          weight = right - centre > 0 ? (right - f) / (right - centre) : 0.0F;
        }
      }
      filterbank_[static_cast<std::size_t>(m) * static_cast<std::size_t>(nFreqBins_) + static_cast<std::size_t>(j)] =
          std::max(weight, 0.0F);
    }
  }

  // Trims the zeros at both ends of each row so `compute` can skip them. A row of zeros gives
  // first = last = nFreqBins, an empty span whose energy stays 0.
  for (int m = 0; m < nMels; ++m) {
    const float* weights = filterbank_.data() + static_cast<std::ptrdiff_t>(m) * nFreqBins_;
    int first = 0;
    while (first < nFreqBins_ && weights[first] == 0.0F) ++first;
    int last = nFreqBins_;
    while (last > first && weights[last - 1] == 0.0F) --last;
    bandBins_.emplace_back(first, last);
  }

  // These two buffers serve planning only and are freed on return; `compute` passes its own to the
  // plan.
  auto frame = fftwBuffer<float>(static_cast<std::size_t>(nFFT));
  auto spectrum = fftwBuffer<fftwf_complex>(static_cast<std::size_t>(nFreqBins_));
  std::lock_guard lock(fftwPlannerMutex());
  plan_->plan = fftwf_plan_dft_r2c_1d(nFFT, frame.get(), spectrum.get(), FFTW_ESTIMATE);
}

StyleTTS2MelExtractor::~StyleTTS2MelExtractor() = default;

StyleTTS2MelExtractor::Spectrogram StyleTTS2MelExtractor::compute(std::span<const float> audio) const {
  const auto n = static_cast<long long>(audio.size());
  const int pad = nFFT_ / 2;
  std::vector<float> padded(static_cast<std::size_t>(n + 2LL * pad), 0.0F);
  if (n > 0) {
    // Mirrors around the first sample without repeating it: the slot just before the audio gets
    // audio[1], the one before that audio[2]. Clips too short to mirror repeat their last sample
    // here, and their first one in the right-hand padding.
    for (int j = 0; j < pad; ++j) {
      padded[static_cast<std::size_t>(j)] = audio[static_cast<std::size_t>(std::min(n - 1, static_cast<long long>(pad - j)))];
    }
    std::copy(audio.begin(), audio.end(), padded.begin() + pad);
    for (int k = 0; k < pad; ++k) {
      padded[static_cast<std::size_t>(n + pad + k)] = audio[static_cast<std::size_t>(std::max(n - 2 - k, 0LL))];
    }
  }
  const auto length = static_cast<long long>(padded.size());
  // Reached only for empty audio with an odd nFFT, where the two halves add up to nFFT - 1. With
  // an even nFFT, empty audio still gives one frame of zeros.
  if (length < nFFT_) return {};
  // For 12000 samples, nFFT 2048 and hop 300, the length is 14048 and the count 1 + 12000 / 300 =
  // 41.
  const int frames = static_cast<int>(1 + (length - nFFT_) / hopLength_);

  Spectrogram result{std::vector<float>(static_cast<std::size_t>(nMels_) * static_cast<std::size_t>(frames)), frames};
  auto frame = fftwBuffer<float>(static_cast<std::size_t>(nFFT_));
  auto spectrum = fftwBuffer<fftwf_complex>(static_cast<std::size_t>(nFreqBins_));
  std::vector<float> power(static_cast<std::size_t>(nFreqBins_));
  for (int t = 0; t < frames; ++t) {
    const float* start = padded.data() + static_cast<std::ptrdiff_t>(t) * hopLength_;
    for (int i = 0; i < nFFT_; ++i) frame[i] = start[i] * window_[static_cast<std::size_t>(i)];
    if (plan_->plan) {
      fftwf_execute_dft_r2c(plan_->plan, frame.get(), spectrum.get());
      for (int k = 0; k < nFreqBins_; ++k) {
        power[static_cast<std::size_t>(k)] = spectrum[k][0] * spectrum[k][0] + spectrum[k][1] * spectrum[k][1];
      }
    }
    for (int m = 0; m < nMels_; ++m) {
      const float* weights = filterbank_.data() + static_cast<std::ptrdiff_t>(m) * nFreqBins_;
      float energy = 0.0F;
      const auto [first, last] = bandBins_[static_cast<std::size_t>(m)];
      for (int k = first; k < last; ++k) energy += weights[k] * power[static_cast<std::size_t>(k)];
      // The epsilon keeps the logarithm finite for zero energy: with 1e-5, mean -4 and deviation
      // 4, silence becomes (-11.513 + 4) / 4 = -1.878.
      result.mel[static_cast<std::size_t>(m) * static_cast<std::size_t>(frames) + static_cast<std::size_t>(t)] =
          (std::log(energy + logEps_) - mean_) / std_;
    }
  }
  return result;
}

}  // namespace sonwick
