#pragma once
// Log-mel features of mono float audio, computed on the processor with FFTW (single precision).
//
// One instance serves one configuration: the analysis window, the mel filterbank and the DFT plan
// are made once. `compute` may run on several threads at once; the flat paths reuse the
// instance's scratch buffers and must not run concurrently on one instance.
#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <vector>

namespace sonwick {

namespace detail {
// Memory for a buffer of `bytes`; a large one is aligned to and asks the kernel for huge pages,
// so that writing it the first time faults once per 2 MiB instead of once per 4 KiB.
void* allocateLargeBuffer(std::size_t bytes);
void freeLargeBuffer(void* p) noexcept;
}  // namespace detail

// Leaves new elements of a vector uninitialised, so that a buffer about to be written whole is
// not cleared first.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
  using value_type = T;
  UninitializedAllocator() = default;
  template <class U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
  template <class U>
  struct rebind {
    using other = UninitializedAllocator<U>;
  };
  T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(detail::allocateLargeBuffer(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t) noexcept { detail::freeLargeBuffer(p); }
  template <class U>
  bool operator==(const UninitializedAllocator<U>&) const noexcept {
    return true;
  }
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// Log-mel values; growing the buffer does not clear it.
using MelBuffer = std::vector<float, UninitializedAllocator<float>>;

class AudioMelSpectrogram {
 public:
  enum class LogFloorMode { additive, clamped };  // ln(e + floor) or ln(max(e, floor))
  enum class PaddingMode { center, prePadded };   // pad N/2 zeros on both sides, or already padded

  static constexpr float defaultPreemph = 0.97f;

  struct Config {
    int sampleRate = 16000;
    int nMels = 128;
    int nFFT = 512;
    int hopLength = 160;
    int winLength = 400;
    float preemph = defaultPreemph;
    int padTo = 1;
    float logFloor = 5.9604645e-08f;  // 2^-24
    LogFloorMode logFloorMode = LogFloorMode::additive;
    bool windowPeriodic = false;
    std::optional<std::vector<float>> window;      // winLength values
    std::optional<std::vector<float>> filterbank;  // nMels x (nFFT/2 + 1), row after row
    // The processor's vector kernels where it has them (AVX2 and FMA); false takes the portable
    // loops that run elsewhere. Both give every value within a few units in the last place.
    bool vectorKernels = true;
  };

  // Throws std::invalid_argument outside hop >= 1, 1 <= winLength <= nFFT (>= 2 for a
  // symmetric window), nMels >= 1, sampleRate >= 1, or for a window or filterbank of the wrong
  // size.
  AudioMelSpectrogram();
  explicit AudioMelSpectrogram(Config config);
  ~AudioMelSpectrogram();
  AudioMelSpectrogram(const AudioMelSpectrogram&) = delete;
  AudioMelSpectrogram& operator=(const AudioMelSpectrogram&) = delete;

  struct Result {
    std::vector<std::vector<std::vector<float>>> mel;  // [0][band][frame]; empty without frames
    int melLength = 0;
  };
  struct FlatResult {
    MelBuffer mel;
    int melLength = 0;  // frames computed (T)
    int numFrames = 0;  // frames stored (T rounded up to padTo), or 1 without frames
  };

  // No pre-emphasis, no padding: the window sits at the start of each N-sample frame.
  Result compute(std::span<const float> audio) const;
  // Centre-padded and pre-emphasised; band-major (band m, frame t at m * numFrames + t).
  FlatResult computeFlat(std::span<const float> audio, float lastAudioSample = 0);
  // As computeFlat, frame-major (frame t, band m at t * nMels + m); `expectedFrameCount`
  // replaces the computed frame count when given.
  FlatResult computeFlatTransposed(std::span<const float> audio, float lastAudioSample = 0,
                                   PaddingMode paddingMode = PaddingMode::center,
                                   std::optional<int> expectedFrameCount = std::nullopt);
  // As computeFlat and computeFlatTransposed, into `into`, whose buffer is reused: a caller that
  // analyses piece after piece allocates once.
  void computeFlatInto(FlatResult& into, std::span<const float> audio, float lastAudioSample = 0);
  void computeFlatTransposedInto(FlatResult& into, std::span<const float> audio, float lastAudioSample = 0,
                                 PaddingMode paddingMode = PaddingMode::center,
                                 std::optional<int> expectedFrameCount = std::nullopt);

  const std::vector<std::vector<float>>& getFilterbank() const { return melFilterbank_; }
  const std::vector<float>& getHannWindow() const { return hannWindow_; }
  int sampleRate() const { return sampleRate_; }
  int nFFT() const { return nFFT_; }
  int hopLength() const { return hopLength_; }
  int winLength() const { return winLength_; }
  int nMels() const { return nMels_; }
  int padTo() const { return padTo_; }

 private:
  struct Plan;
  void computeFlatImpl(FlatResult& result, std::span<const float> audio, float lastAudioSample, PaddingMode mode,
                       std::optional<int> expected, bool transposed);
  // Frames whose band energies are summed side by side, one per vector lane.
  static constexpr int kGroup = 16;
  // Floats between the spectra of two frames of a group (N/2 + 1 complex values each, padded).
  std::size_t spectrumStride() const;
  // The unscaled spectrum of `frame` (N values) into `spectrum`.
  void spectrumOf(const float* frame, float* spectrum) const;
  // The M log-mel values of the kGroup spectra (spectrum g at spectra + g * spectrumStride()) into
  // out[m * stride + g], the frames side by side, by way of their power spectra (into `power`,
  // bin k of frame g at power[k * kGroup + g]) and band energies (into `energies` where the
  // processor has no vector kernel). All kGroup lanes of out are written; lanes past the frames
  // of a short group hold the values of what their spectra held.
  void melValues(const float* spectra, float* power, float* energies, float* out, std::size_t stride) const;

  int sampleRate_, nFFT_, hopLength_, winLength_, nMels_, padTo_;
  float fMin_, fMax_, preemph_, logFloor_;
  LogFloorMode logFloorMode_;
  bool windowPeriodic_;
  bool vectorKernels_;
  std::vector<float> hannWindow_;
  std::vector<std::vector<float>> melFilterbank_;
  std::vector<float> melFilterbankFlat_;
  std::vector<int> bandFirst_, bandLast_;  // non-zero bin range of each band
  // Every band has a weight, and each shares bins only with its neighbours: it begins and ends no
  // earlier than the band before and after the one two before has ended (as triangular filters
  // on rising centres do), so that one pass over the bins sums them all.
  bool bandsChained_ = true;
  std::unique_ptr<Plan> plan_;
  std::vector<float> powerSpec_;  // kGroup power spectra, bin after bin
  std::vector<float> signal_;    // the pre-emphasised samples of a frame at an end of the audio
  std::vector<float> energies_;  // the portable kernel's band energies of a group
  std::vector<float> logs_;      // and their logarithms
  float* frame_ = nullptr;    // FFTW-aligned scratch
  float* spectra_ = nullptr;  // a group's spectra, FFTW-aligned
};

}  // namespace sonwick
