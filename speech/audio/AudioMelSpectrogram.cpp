#include "speech/audio/AudioMelSpectrogram.h"

#include <fftw3.h>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define SONWICK_STREAMING_STORES 1
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "speech/audio/FftwPlanner.h"
#include "speech/audio/VectorLog.h"
#include "speech/audio/VectorLogAvx2.h"
#include "speech/runtime/HugePages.h"

namespace sonwick {
namespace {

constexpr float kMelBreak = 15.000001f;
constexpr float kLogStep = 0.068751775f;
constexpr float kLinearStep = 66.666664f;

float hzToMel(float f) { return f >= 1000.0f ? kMelBreak + std::log(f / 1000.0f) / kLogStep : f / kLinearStep; }

float melToHz(float m) { return m >= kMelBreak ? 1000.0f * std::exp((m - kMelBreak) * kLogStep) : m * kLinearStep; }

// The loops over every sample are compiled once per vector width and picked for the processor
// that runs at the first call; each clone computes the same values (no contraction, no
// reassociation), only in wider registers. The band values have kernels of their own below.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QUILLORY_VECTOR_CLONES [[gnu::target_clones("avx512f", "avx2", "default")]]
#else
#define QUILLORY_VECTOR_CLONES
#endif

constexpr int kLanes = 8;              // frames side by side in one register of floats
constexpr int kFrames = 2 * kLanes;    // AudioMelSpectrogram::kGroup: frames analysed together

// `length` values of the centre-padded, pre-emphasised signal from padded position `from` on:
// zero outside the audio, a[i] - preemph * a[i - 1] within (`last` standing before a[0]).
QUILLORY_VECTOR_CLONES
void preemphasise(const float* a, long count, long pad, float last, float preemph, long from, long length,
                  float* out) {
  // Positions i in [from, from + length) map to audio index q = i - pad.
  const long begin = std::clamp(pad - from, 0L, length);
  const long end = std::clamp(pad + count - from, begin, length);
  long i = 0;
  for (; i < begin; ++i) out[i] = 0.0f;
  const long base = from - pad;
  if (i < end && base + i == 0) {
    out[i] = a[0] - preemph * last;
    ++i;
  }
  for (; i < end; ++i) {
    const float scaled = preemph * a[base + i - 1];
    out[i] = a[base + i] - scaled;
  }
  for (; i < length; ++i) out[i] = 0.0f;
}

QUILLORY_VECTOR_CLONES
void applyWindow(const float* signal, const float* window, int length, float* out) {
  for (int j = 0; j < length; ++j) out[j] = signal[j] * window[j];
}

// The window over a[0] ... a[length - 1] pre-emphasised (a[-1] is read): the same values as
// preemphasise and then applyWindow, in one pass over the audio.
QUILLORY_VECTOR_CLONES
void applyPreemphasisedWindow(const float* a, float preemph, const float* window, int length, float* out) {
  for (int j = 0; j < length; ++j) {
    const float scaled = preemph * a[j - 1];
    out[j] = (a[j] - scaled) * window[j];
  }
}

// |X_k|^2 of kLanes interleaved complex spectra (spectrum g at spectra + g * stride floats) into
// power[k * kFrames + g]: bin k of every spectrum side by side, as the band sums read them.
void powersOfLanesPortable(const float* spectra, std::size_t stride, int bins, float* power) {
  for (int g = 0; g < kLanes; ++g) {
    const float* x = spectra + g * stride;
    for (int k = 0; k < bins; ++k) {
      const float re = x[2 * k] * x[2 * k];
      const float im = x[2 * k + 1] * x[2 * k + 1];
      power[k * kFrames + g] = re + im;
    }
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same in AVX2 registers, four bins of the eight spectra at a time.
// |X_k|^2 of bins k ... k + 3 of two spectra (their complex values at a and b), in the order
// a: k, k + 1, b: k, k + 1 | a: k + 2, k + 3, b: k + 2, k + 3: the real and imaginary parts
// gathered apart, then re * re + im * im fused.
[[gnu::target("avx2,fma"), gnu::always_inline]] inline __m256 powersOfTwoSpectra(const float* a, const float* b) {
  const __m256 x = _mm256_loadu_ps(a), y = _mm256_loadu_ps(b);
  const __m256 re = _mm256_shuffle_ps(x, y, 0x88), im = _mm256_shuffle_ps(x, y, 0xdd);
  return _mm256_fmadd_ps(re, re, _mm256_mul_ps(im, im));
}

[[gnu::target("avx2,fma")]] void powersOfLanesAvx2(const float* spectra, std::size_t stride, int bins, float* power) {
  int k = 0;
  for (; k + 4 <= bins; k += 4) {
    const float* x = spectra + 2 * k;
    const __m256 p01 = powersOfTwoSpectra(x, x + stride), p23 = powersOfTwoSpectra(x + 2 * stride, x + 3 * stride);
    const __m256 p45 = powersOfTwoSpectra(x + 4 * stride, x + 5 * stride);
    const __m256 p67 = powersOfTwoSpectra(x + 6 * stride, x + 7 * stride);
    // Bins k | k + 2 of spectra 0-3 and 4-7 (even), bins k + 1 | k + 3 alike (odd); the halves
    // of each pair joined give one bin of all eight spectra.
    const __m256 even0 = _mm256_shuffle_ps(p01, p23, 0x88), odd0 = _mm256_shuffle_ps(p01, p23, 0xdd);
    const __m256 even4 = _mm256_shuffle_ps(p45, p67, 0x88), odd4 = _mm256_shuffle_ps(p45, p67, 0xdd);
    float* out = power + static_cast<std::size_t>(k) * kFrames;
    _mm256_storeu_ps(out, _mm256_permute2f128_ps(even0, even4, 0x20));
    _mm256_storeu_ps(out + kFrames, _mm256_permute2f128_ps(odd0, odd4, 0x20));
    _mm256_storeu_ps(out + 2 * kFrames, _mm256_permute2f128_ps(even0, even4, 0x31));
    _mm256_storeu_ps(out + 3 * kFrames, _mm256_permute2f128_ps(odd0, odd4, 0x31));
  }
  for (; k < bins; ++k) {
    for (int g = 0; g < kLanes; ++g) {
      const float* x = spectra + g * stride;
      const float re = x[2 * k] * x[2 * k];
      const float im = x[2 * k + 1] * x[2 * k + 1];
      power[k * kFrames + g] = re + im;
    }
  }
}
#endif

// What the band-value kernels read and write: kFrames spectra (spectrum g at spectra + g *
// spectrumStride floats), their power spectra (into power, bin k of frame g at
// power[k * kFrames + g]), the filterbank (nMels rows of bins weights, band m non-zero from bin
// first[m] to last[m]), the floored band energies (energies[m * kFrames + g]) and the log-mel
// values, out[m * stride + g]. `chained`: the bands share bins only with their neighbours (see
// AudioMelSpectrogram::bandsChained_).
struct MelKernelArguments {
  const float* spectra;
  std::size_t spectrumStride;
  int bins, nMels;
  const float* filterbank;
  const int* first;
  const int* last;
  bool chained;
  bool additive;
  float floor;
  float* power;
  float* energies;
  float* out;
  std::size_t stride;
};

// kLanes floats in one value: the band sums below are written on whole lanes, which the compiler
// keeps in one register of the width each clone has (two halves without AVX).
using Lanes = float __attribute__((vector_size(kLanes * sizeof(float))));

// Through memory, so that no function passes a vector in registers whose width differs between
// the clones.
inline void loadLanes(Lanes& v, const float* p) { std::memcpy(&v, p, sizeof v); }
inline void storeLanes(float* p, const Lanes& v) { std::memcpy(p, &v, sizeof v); }

// The floored band energies of kLanes power spectra side by side (bin k at power + k * kFrames)
// into energies[m * kFrames + g].
// Bins outside a band's range have weight zero and add nothing. Four bands are summed at once,
// each on its own register, so that no band waits for the previous one's additions.
void bandEnergiesPortable(const float* filterbank, const int* first, const int* last, int bins, int nMels,
                          const float* power, bool additive, float floor, float* energies) {
  const Lanes floors = Lanes{} + floor;
  Lanes p;
  // Band m's sum on from its bin first[m] + from, floored and stored.
  const auto rest = [&](int m, int from, Lanes& e) {
    const float* row = filterbank + static_cast<std::size_t>(m) * bins;
    for (int k = first[m] + from; k <= last[m]; ++k) {
      loadLanes(p, power + static_cast<std::size_t>(k) * kFrames);
      e += row[k] * p;
    }
    const Lanes floored = additive ? e + floors : (e < floors ? floors : e);
    storeLanes(energies + m * kFrames, floored);
  };
  int m = 0;
  for (; m + 4 <= nMels; m += 4) {
    int common = bins;
    for (int j = 0; j < 4; ++j) common = std::min(common, last[m + j] - first[m + j] + 1);
    const float* w0 = filterbank + static_cast<std::size_t>(m) * bins + first[m];
    const float* w1 = w0 + bins + (first[m + 1] - first[m]);
    const float* w2 = w1 + bins + (first[m + 2] - first[m + 1]);
    const float* w3 = w2 + bins + (first[m + 3] - first[m + 2]);
    const float* p0 = power + static_cast<std::size_t>(first[m]) * kFrames;
    const float* p1 = power + static_cast<std::size_t>(first[m + 1]) * kFrames;
    const float* p2 = power + static_cast<std::size_t>(first[m + 2]) * kFrames;
    const float* p3 = power + static_cast<std::size_t>(first[m + 3]) * kFrames;
    Lanes e0{}, e1{}, e2{}, e3{}, q0, q1, q2, q3;
    for (int i = 0; i < common; ++i) {
      loadLanes(q0, p0 + i * kFrames);
      loadLanes(q1, p1 + i * kFrames);
      loadLanes(q2, p2 + i * kFrames);
      loadLanes(q3, p3 + i * kFrames);
      e0 += w0[i] * q0;
      e1 += w1[i] * q1;
      e2 += w2[i] * q2;
      e3 += w3[i] * q3;
    }
    rest(m, common, e0);
    rest(m + 1, common, e1);
    rest(m + 2, common, e2);
    rest(m + 3, common, e3);
  }
  for (; m < nMels; ++m) {
    Lanes e{};
    rest(m, 0, e);
  }
}

// Each half of the frames on its own.
void melValuesPortable(const MelKernelArguments& a) {
  for (int half = 0; half < kFrames; half += kLanes) {
    powersOfLanesPortable(a.spectra + half * a.spectrumStride, a.spectrumStride, a.bins, a.power + half);
    bandEnergiesPortable(a.filterbank, a.first, a.last, a.bins, a.nMels, a.power + half, a.additive, a.floor,
                         a.energies + half);
  }
  for (int m = 0; m < a.nMels; ++m) {
    float* row = a.out + m * a.stride;
    for (int g = 0; g < kFrames; ++g) row[g] = lnFloat(a.energies[m * kFrames + g]);
  }
}

#ifdef SONWICK_HAS_AVX2_LOG
// A band's sum with the floor applied.
[[gnu::target("avx2,fma"), gnu::always_inline]] inline __m256 flooredAvx2(const MelKernelArguments& a, __m256 sum) {
  const __m256 floors = _mm256_set1_ps(a.floor);
  return a.additive ? _mm256_add_ps(sum, floors) : _mm256_max_ps(sum, floors);
}

// Band m's sums of both halves of the frames on from its bin first[m] + from, floored, into
// energies.
[[gnu::target("avx2,fma"), gnu::always_inline]] inline void finishBandAvx2(const MelKernelArguments& a, int m, int from,
                                                                         __m256 low, __m256 high) {
  const float* row = a.filterbank + static_cast<std::size_t>(m) * a.bins;
  for (int k = a.first[m] + from; k <= a.last[m]; ++k) {
    const __m256 w = _mm256_set1_ps(row[k]);
    const float* p = a.power + static_cast<std::size_t>(k) * kFrames;
    low = _mm256_fmadd_ps(w, _mm256_loadu_ps(p), low);
    high = _mm256_fmadd_ps(w, _mm256_loadu_ps(p + kLanes), high);
  }
  float* e = a.energies + m * kFrames;
  _mm256_storeu_ps(e, flooredAvx2(a, low));
  _mm256_storeu_ps(e + kLanes, flooredAvx2(a, high));
}

// The log-mel values of chained bands in one pass over the bins: each power row is read once for
// the one or two bands it weighs (band m alone up to where band m + 1 begins, then both), and a
// band's logarithms are taken as soon as its last bin is in, while the next band's sum goes on.
// Every band's sum still runs over its bins in order with each product fused, so the values are
// those of the four-bands-at-a-time kernel below.
[[gnu::target("avx2,fma")]] void chainedBandValuesAvx2(const MelKernelArguments& a) {
  const int bins = a.bins, nMels = a.nMels;
  __m256 low = _mm256_setzero_ps(), high = low;  // band m's sums so far
  __m256 nextLow = low, nextHigh = low;         // band m + 1's, over the bins the two share
  int k = a.first[0];
  for (int m = 0; m < nMels; ++m) {
    const float* row = a.filterbank + static_cast<std::size_t>(m) * bins;
    const bool hasNext = m + 1 < nMels;
    const int last = a.last[m];
    const int nextFirst = hasNext ? a.first[m + 1] : bins;
    for (const int alone = std::min(last + 1, nextFirst); k < alone; ++k) {
      const __m256 w = _mm256_set1_ps(row[k]);
      const float* p = a.power + static_cast<std::size_t>(k) * kFrames;
      low = _mm256_fmadd_ps(w, _mm256_loadu_ps(p), low);
      high = _mm256_fmadd_ps(w, _mm256_loadu_ps(p + kLanes), high);
    }
    const float* nextRow = hasNext ? row + bins : row;
    for (; k <= last; ++k) {
      const __m256 w = _mm256_set1_ps(row[k]), v = _mm256_set1_ps(nextRow[k]);
      const float* p = a.power + static_cast<std::size_t>(k) * kFrames;
      const __m256 pLow = _mm256_loadu_ps(p), pHigh = _mm256_loadu_ps(p + kLanes);
      low = _mm256_fmadd_ps(w, pLow, low);
      high = _mm256_fmadd_ps(w, pHigh, high);
      nextLow = _mm256_fmadd_ps(v, pLow, nextLow);
      nextHigh = _mm256_fmadd_ps(v, pHigh, nextHigh);
    }
    float* out = a.out + m * a.stride;
    _mm256_storeu_ps(out, vectorlog::lnAvx2(flooredAvx2(a, low)));
    _mm256_storeu_ps(out + kLanes, vectorlog::lnAvx2(flooredAvx2(a, high)));
    low = nextLow;
    high = nextHigh;
    nextLow = _mm256_setzero_ps();
    nextHigh = nextLow;
    k = std::max(k, nextFirst);
  }
}

// The same in AVX2 registers, with each weight's product and sum fused: chained bands in one pass
// over the bins, any others four bands at a time on registers of their own, each weight applied
// to both halves of the frames, then the logarithms in a pass of their own, where no band's
// waits on another's.
[[gnu::target("avx2,fma")]] void melValuesAvx2(const MelKernelArguments& a) {
  powersOfLanesAvx2(a.spectra, a.spectrumStride, a.bins, a.power);
  powersOfLanesAvx2(a.spectra + kLanes * a.spectrumStride, a.spectrumStride, a.bins, a.power + kLanes);
  if (a.chained) {
    chainedBandValuesAvx2(a);
    return;
  }
  const int bins = a.bins, nMels = a.nMels;
  const float* const power = a.power;
  int m = 0;
  for (; m + 4 <= nMels; m += 4) {
    const int* first = a.first + m;
    const int* last = a.last + m;
    int common = bins;
    for (int j = 0; j < 4; ++j) common = std::min(common, last[j] - first[j] + 1);
    const float* w0 = a.filterbank + static_cast<std::size_t>(m) * bins + first[0];
    const float* w1 = w0 + bins + (first[1] - first[0]);
    const float* w2 = w1 + bins + (first[2] - first[1]);
    const float* w3 = w2 + bins + (first[3] - first[2]);
    const float* p0 = power + static_cast<std::size_t>(first[0]) * kFrames;
    const float* p1 = power + static_cast<std::size_t>(first[1]) * kFrames;
    const float* p2 = power + static_cast<std::size_t>(first[2]) * kFrames;
    const float* p3 = power + static_cast<std::size_t>(first[3]) * kFrames;
    __m256 l0 = _mm256_setzero_ps(), l1 = l0, l2 = l0, l3 = l0, h0 = l0, h1 = l0, h2 = l0, h3 = l0;
    for (int i = 0; i < common; ++i) {
      const std::size_t at = static_cast<std::size_t>(i) * kFrames;
      const __m256 v0 = _mm256_set1_ps(w0[i]), v1 = _mm256_set1_ps(w1[i]);
      const __m256 v2 = _mm256_set1_ps(w2[i]), v3 = _mm256_set1_ps(w3[i]);
      l0 = _mm256_fmadd_ps(v0, _mm256_loadu_ps(p0 + at), l0);
      h0 = _mm256_fmadd_ps(v0, _mm256_loadu_ps(p0 + at + kLanes), h0);
      l1 = _mm256_fmadd_ps(v1, _mm256_loadu_ps(p1 + at), l1);
      h1 = _mm256_fmadd_ps(v1, _mm256_loadu_ps(p1 + at + kLanes), h1);
      l2 = _mm256_fmadd_ps(v2, _mm256_loadu_ps(p2 + at), l2);
      h2 = _mm256_fmadd_ps(v2, _mm256_loadu_ps(p2 + at + kLanes), h2);
      l3 = _mm256_fmadd_ps(v3, _mm256_loadu_ps(p3 + at), l3);
      h3 = _mm256_fmadd_ps(v3, _mm256_loadu_ps(p3 + at + kLanes), h3);
    }
    finishBandAvx2(a, m, common, l0, h0);
    finishBandAvx2(a, m + 1, common, l1, h1);
    finishBandAvx2(a, m + 2, common, l2, h2);
    finishBandAvx2(a, m + 3, common, l3, h3);
  }
  for (; m < nMels; ++m) finishBandAvx2(a, m, 0, _mm256_setzero_ps(), _mm256_setzero_ps());
  const float* const energies = a.energies;
  float* const out = a.out;
  const std::size_t stride = a.stride;
  for (m = 0; m < nMels; ++m) {
    const float* e = energies + m * kFrames;
    _mm256_storeu_ps(out + m * stride, vectorlog::lnAvx2(_mm256_loadu_ps(e)));
    _mm256_storeu_ps(out + m * stride + kLanes, vectorlog::lnAvx2(_mm256_loadu_ps(e + kLanes)));
  }
}
#endif

using MelKernel = void (*)(const MelKernelArguments&);

MelKernel melKernelForThisProcessor() {
#ifdef SONWICK_HAS_AVX2_LOG
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return melValuesAvx2;
#endif
  return melValuesPortable;
}

// A result at least this large is written past the caches: it cannot stay in them, and so its
// lines need not be read in before they are written.
constexpr std::size_t kStreamedResultBytes = std::size_t{16} << 20;

constexpr long kLineFloats = 64 / sizeof(float);

// The frames [from, end) of one band's row (frame f at tile[f - from]), written with stores that
// bypass the caches (made visible by the sfence at the end of the analysis) one whole cache line
// of the row at a time. A line written only in part goes through the cache, since a part-line
// streaming store costs a read at the memory: the row's first one, and its last one when `last`;
// otherwise the values past the last whole line are left for the next block, which begins where
// this call ends. Answers the first frame not written.
long streamRow(float* row, const float* tile, long from, long end, bool last) {
#ifdef SONWICK_STREAMING_STORES
  long f = from;
  for (; f < end && (reinterpret_cast<std::uintptr_t>(row + f) & 63) != 0; ++f) row[f] = tile[f - from];
  for (; f + kLineFloats <= end; f += kLineFloats) {
    const float* in = tile + (f - from);
    _mm_stream_ps(row + f, _mm_loadu_ps(in));
    _mm_stream_ps(row + f + 4, _mm_loadu_ps(in + 4));
    _mm_stream_ps(row + f + 8, _mm_loadu_ps(in + 8));
    _mm_stream_ps(row + f + 12, _mm_loadu_ps(in + 12));
  }
  if (!last) return f;
  for (; f < end; ++f) row[f] = tile[f - from];
  return end;
#else
  (void)last;
  std::memcpy(row + from, tile, sizeof(float) * static_cast<std::size_t>(end - from));
  return end;
#endif
}

// Frames [0, count) of a group's values (band m of frame g at values[m * kFrames + g]) frame after
// frame into `out` (frame g at out + g * nMels). For a result past the caches (`streamed`, `out`
// on a cache line and nMels a multiple of a line) four frames are turned at a time and written
// with stores that bypass the caches, each line of a frame whole before the next; otherwise value
// by value through the caches.
void writeFrames(const float* values, int nMels, int count, bool streamed, float* out) {
  int g = 0;
#ifdef SONWICK_STREAMING_STORES
  if (streamed) {
    for (; g + 4 <= count; g += 4) {
      float* frames = out + static_cast<std::size_t>(g) * nMels;
      for (int m = 0; m < nMels; m += 4) {
        const float* bands = values + static_cast<std::size_t>(m) * kFrames + g;
        __m128 f0 = _mm_loadu_ps(bands), f1 = _mm_loadu_ps(bands + kFrames);
        __m128 f2 = _mm_loadu_ps(bands + 2 * kFrames), f3 = _mm_loadu_ps(bands + 3 * kFrames);
        _MM_TRANSPOSE4_PS(f0, f1, f2, f3);
        _mm_stream_ps(frames + m, f0);
        _mm_stream_ps(frames + nMels + m, f1);
        _mm_stream_ps(frames + 2 * nMels + m, f2);
        _mm_stream_ps(frames + 3 * nMels + m, f3);
      }
    }
  }
#else
  (void)streamed;
#endif
  for (; g < count; ++g) {
    for (int m = 0; m < nMels; ++m) out[static_cast<std::size_t>(g) * nMels + m] = values[m * kFrames + g];
  }
}

// The frame of `row` at or before `frame` (and at most a line before it) where a cache line of the
// row begins; `frame` itself when it is the row's first.
long lineStartAtOrBefore(const float* row, long frame) {
  if (frame == 0) return 0;
  return frame - static_cast<long>((reinterpret_cast<std::uintptr_t>(row + frame) & 63) / sizeof(float));
}

}  // namespace

namespace detail {

// A one-off result is asked for huge pages too: on a virtual machine each small page's first
// write costs a fault the host takes part in, so an hour's 184 MB result written afresh took
// 170-210 ms in small pages (with or without MADV_POPULATE_WRITE ahead of it: 120-130 ms) and
// about 20 ms in huge ones. When the kernel had to compact memory for them first, huge pages cost
// about what small ones do (226 ms against 210 ms for the same result).
void* allocateLargeBuffer(std::size_t bytes) {
  if (bytes >= 4 * kHugePageBytes) {
    const std::size_t rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    void* p = std::aligned_alloc(kHugePageBytes, rounded);
    if (p == nullptr) throw std::bad_alloc();
    adviseHugePages(p, rounded);
    return p;
  }
  void* p = std::malloc(std::max<std::size_t>(bytes, 1));
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void freeLargeBuffer(void* p) noexcept { std::free(p); }

}  // namespace detail

struct AudioMelSpectrogram::Plan {
  fftwf_plan plan = nullptr;
};

AudioMelSpectrogram::AudioMelSpectrogram() : AudioMelSpectrogram(Config{}) {}

AudioMelSpectrogram::AudioMelSpectrogram(Config c)
    : sampleRate_(c.sampleRate),
      nFFT_(c.nFFT),
      hopLength_(c.hopLength),
      winLength_(c.winLength),
      nMels_(c.nMels),
      padTo_(std::max(1, c.padTo)),
      fMin_(0.0f),
      fMax_(static_cast<float>(c.sampleRate) * 0.5f),
      preemph_(c.preemph),
      logFloor_(c.logFloor),
      logFloorMode_(c.logFloorMode),
      windowPeriodic_(c.windowPeriodic),
      vectorKernels_(c.vectorKernels),
      plan_(std::make_unique<Plan>()) {
  if (hopLength_ < 1 || winLength_ < 1 || winLength_ > nFFT_ || nMels_ < 1 || sampleRate_ < 1 ||
      (!windowPeriodic_ && !c.window && winLength_ < 2)) {
    throw std::invalid_argument("mel spectrogram parameters out of range");
  }
  const int bins = nFFT_ / 2 + 1;

  if (c.window) {
    if (static_cast<int>(c.window->size()) != winLength_) throw std::invalid_argument("mel window has the wrong length");
    hannWindow_ = std::move(*c.window);
  } else {
    hannWindow_.resize(static_cast<std::size_t>(winLength_));
    const float denominator = static_cast<float>(windowPeriodic_ ? winLength_ : winLength_ - 1);
    for (int i = 0; i < winLength_; ++i) {
      hannWindow_[i] = 0.5f * (1.0f - std::cos(6.2831855f * static_cast<float>(i) / denominator));
    }
  }

  if (c.filterbank) {
    if (static_cast<int>(c.filterbank->size()) != nMels_ * bins) {
      throw std::invalid_argument("mel filterbank has the wrong size");
    }
    melFilterbankFlat_ = std::move(*c.filterbank);
    for (int m = 0; m < nMels_; ++m) {
      melFilterbank_.emplace_back(melFilterbankFlat_.begin() + m * bins, melFilterbankFlat_.begin() + (m + 1) * bins);
    }
  } else {
    const float melMin = hzToMel(fMin_);
    const float melMax = hzToMel(fMax_);
    std::vector<float> edges(static_cast<std::size_t>(nMels_ + 2));
    for (int i = 0; i < nMels_ + 2; ++i) {
      edges[i] = melToHz(static_cast<float>(i) * (melMax - melMin) / static_cast<float>(nMels_ + 1) + melMin);
    }
    std::vector<float> freqs(static_cast<std::size_t>(bins));
    for (int j = 0; j < bins; ++j) {
      freqs[j] = static_cast<float>(j) * static_cast<float>(sampleRate_) / static_cast<float>(nFFT_);
    }
    melFilterbank_.assign(static_cast<std::size_t>(nMels_), std::vector<float>(static_cast<std::size_t>(bins), 0.0f));
    for (int i = 0; i < nMels_; ++i) {
      const float l = edges[i], ctr = edges[i + 1], u = edges[i + 2];
      const float s = 2.0f / (u - l);
      for (int j = 0; j < bins; ++j) {
        const float f = freqs[j];
        if (l <= f && f < ctr) {
          melFilterbank_[i][j] = (f - l) * s / (ctr - l);
        } else if (ctr <= f && f <= u) {
          melFilterbank_[i][j] = (u - f) * s / (u - ctr);
        }
      }
    }
    melFilterbankFlat_.reserve(static_cast<std::size_t>(nMels_ * bins));
    for (const auto& row : melFilterbank_) melFilterbankFlat_.insert(melFilterbankFlat_.end(), row.begin(), row.end());
  }
  bandFirst_.assign(static_cast<std::size_t>(nMels_), 0);
  bandLast_.assign(static_cast<std::size_t>(nMels_), -1);
  for (int m = 0; m < nMels_; ++m) {
    const float* row = &melFilterbankFlat_[static_cast<std::size_t>(m) * bins];
    int first = 0, last = bins - 1;
    while (first < bins && row[first] == 0.0f) ++first;
    while (last >= first && row[last] == 0.0f) --last;
    bandFirst_[m] = first;
    bandLast_[m] = last;
    if (first > last || (m > 0 && (first < bandFirst_[m - 1] || last < bandLast_[m - 1])) ||
        (m > 1 && first <= bandLast_[m - 2])) {
      bandsChained_ = false;
    }
  }

  powerSpec_.assign(static_cast<std::size_t>(bins) * kGroup, 0.0f);
  frame_ = fftwf_alloc_real(static_cast<std::size_t>(nFFT_));
  spectra_ = fftwf_alloc_real(spectrumStride() * kGroup);
  if (!frame_ || !spectra_) throw std::bad_alloc();
  std::fill(frame_, frame_ + nFFT_, 0.0f);
  std::fill(spectra_, spectra_ + spectrumStride() * kGroup, 0.0f);
  {
    std::lock_guard lock(fftwPlannerMutex());
    plan_->plan =
        fftwf_plan_dft_r2c_1d(nFFT_, frame_, reinterpret_cast<fftwf_complex*>(spectra_), FFTW_ESTIMATE);
  }
}

AudioMelSpectrogram::~AudioMelSpectrogram() {
  if (plan_ && plan_->plan) {
    std::lock_guard lock(fftwPlannerMutex());
    fftwf_destroy_plan(plan_->plan);
  }
  fftwf_free(frame_);
  fftwf_free(spectra_);
}

std::size_t AudioMelSpectrogram::spectrumStride() const {
  // Whole 32-byte steps, so that every lane's spectrum is aligned as the planned one is.
  return (static_cast<std::size_t>(nFFT_ / 2 + 1) * 2 + 7) / 8 * 8;
}

void AudioMelSpectrogram::spectrumOf(const float* frame, float* spectrum) const {
  const int bins = nFFT_ / 2 + 1;
  if (!plan_->plan) {
    std::fill(spectrum, spectrum + 2 * bins, 0.0f);
    return;
  }
  // The real-input transform gives the same unscaled X_k, k = 0 ... N/2, as a complex DFT over
  // the frame with a zero imaginary part.
  fftwf_execute_dft_r2c(plan_->plan, const_cast<float*>(frame), reinterpret_cast<fftwf_complex*>(spectrum));
}

void AudioMelSpectrogram::melValues(const float* spectra, float* power, float* energies, float* out,
                                    std::size_t stride) const {
  static const MelKernel forThisProcessor = melKernelForThisProcessor();
  const MelKernel kernel = vectorKernels_ ? forThisProcessor : melValuesPortable;
  kernel({spectra, spectrumStride(), nFFT_ / 2 + 1, nMels_, melFilterbankFlat_.data(), bandFirst_.data(),
          bandLast_.data(), bandsChained_, logFloorMode_ == LogFloorMode::additive, logFloor_, power, energies, out,
          stride});
}

AudioMelSpectrogram::Result AudioMelSpectrogram::compute(std::span<const float> audio) const {
  Result result;
  const long count = static_cast<long>(audio.size());
  const long frames = (count - winLength_) / hopLength_ + 1;
  if (frames <= 0) return result;
  const int bins = nFFT_ / 2 + 1;
  float* frame = fftwf_alloc_real(static_cast<std::size_t>(nFFT_));
  float* spectra = fftwf_alloc_real(spectrumStride() * kGroup);
  if (!frame || !spectra) {
    fftwf_free(frame);
    fftwf_free(spectra);
    throw std::bad_alloc();
  }
  std::fill(spectra, spectra + spectrumStride() * kGroup, 0.0f);
  std::vector<float> power(static_cast<std::size_t>(bins) * kGroup);
  std::vector<float> energies(static_cast<std::size_t>(nMels_) * kGroup);
  std::vector<float> values(static_cast<std::size_t>(nMels_) * kGroup);
  result.mel.assign(1, std::vector<std::vector<float>>(static_cast<std::size_t>(nMels_),
                                                       std::vector<float>(static_cast<std::size_t>(frames))));
  for (long t = 0; t < frames; ++t) {
    std::fill(frame, frame + nFFT_, 0.0f);
    for (int j = 0; j < winLength_; ++j) {
      const long i = t * hopLength_ + j;
      if (i < count) frame[j] = audio[static_cast<std::size_t>(i)] * hannWindow_[j];
    }
    spectrumOf(frame, spectra);
    melValues(spectra, power.data(), energies.data(), values.data(), kGroup);
    for (int m = 0; m < nMels_; ++m) result.mel[0][m][t] = values[static_cast<std::size_t>(m) * kGroup];
  }
  fftwf_free(frame);
  fftwf_free(spectra);
  result.melLength = static_cast<int>(frames);
  return result;
}

AudioMelSpectrogram::FlatResult AudioMelSpectrogram::computeFlat(std::span<const float> audio, float lastAudioSample) {
  FlatResult result;
  computeFlatImpl(result, audio, lastAudioSample, PaddingMode::center, std::nullopt, false);
  return result;
}

AudioMelSpectrogram::FlatResult AudioMelSpectrogram::computeFlatTransposed(std::span<const float> audio,
                                                                           float lastAudioSample,
                                                                           PaddingMode paddingMode,
                                                                           std::optional<int> expectedFrameCount) {
  FlatResult result;
  computeFlatImpl(result, audio, lastAudioSample, paddingMode, expectedFrameCount, true);
  return result;
}

void AudioMelSpectrogram::computeFlatInto(FlatResult& into, std::span<const float> audio, float lastAudioSample) {
  computeFlatImpl(into, audio, lastAudioSample, PaddingMode::center, std::nullopt, false);
}

void AudioMelSpectrogram::computeFlatTransposedInto(FlatResult& into, std::span<const float> audio,
                                                    float lastAudioSample, PaddingMode paddingMode,
                                                    std::optional<int> expectedFrameCount) {
  computeFlatImpl(into, audio, lastAudioSample, paddingMode, expectedFrameCount, true);
}

void AudioMelSpectrogram::computeFlatImpl(FlatResult& result, std::span<const float> audio, float lastAudioSample,
                                          PaddingMode mode, std::optional<int> expected, bool transposed) {
  const long count = static_cast<long>(audio.size());
  const long h = mode == PaddingMode::center ? nFFT_ / 2 : 0;
  long frames;
  if (mode == PaddingMode::center) {
    const long numerator = count + 2 * h - winLength_;
    frames = numerator < 0 ? 0 : numerator / hopLength_ + 1;
  } else {
    frames = std::max(0L, (count - nFFT_) / hopLength_ + 1);
  }
  if (expected) frames = *expected;

  if (frames < 1 || count == 0) {
    result.mel.assign(static_cast<std::size_t>(nMels_), 0.0f);
    result.melLength = 0;
    result.numFrames = 1;
    return;
  }
  const long paddedFrames = padTo_ * ((frames + padTo_ - 1) / padTo_);
  // Every value up to `frames` is written below; only the frames added by padTo are cleared.
  result.mel.resize(static_cast<std::size_t>(nMels_ * paddedFrames));
  result.melLength = static_cast<int>(frames);
  result.numFrames = static_cast<int>(paddedFrames);
  if (transposed) {
    std::fill(result.mel.begin() + frames * nMels_, result.mel.end(), 0.0f);
  } else {
    for (int m = 0; m < nMels_; ++m) {
      float* row = &result.mel[static_cast<std::size_t>(m * paddedFrames)];
      std::fill(row + frames, row + paddedFrames, 0.0f);
    }
  }

  // A frame wholly inside the audio (past its first sample) is pre-emphasised and windowed from
  // the audio in one pass into frame_, whose zeros around the window are never written; one that
  // reaches into the padding has its samples pre-emphasised into signal_ first. A group's log-mel
  // values come out band after band with one lane per frame. A result that stays in the caches
  // takes them straight into its band-major rows (a copy through a tile cost more than the
  // stores it grouped). A streamed result's block of groups fills the tile logs_ (band m of the
  // block's frame j at m * kTile + kGroup + j), whose rows then go out in whole lines; the values
  // of a band's last line not yet complete stay in the kGroup floats before the block's, to go
  // with the next block. The frame-major layout turns each group's values as they come, past the
  // caches too when the result is streamed (see writeFrames).
  constexpr long kBlock = 4 * kGroup;
  constexpr long kTile = kGroup + kBlock;
  static_assert(kGroup >= kLineFloats && kBlock % kLineFloats == 0);
  const long offset = (nFFT_ - winLength_) / 2;
  const long hop = hopLength_;
  signal_.resize(static_cast<std::size_t>(winLength_));
  energies_.resize(static_cast<std::size_t>(nMels_) * kGroup);
  logs_.resize(static_cast<std::size_t>(nMels_) * kTile);
  const bool streamed = result.mel.size() * sizeof(float) >= kStreamedResultBytes &&
                        (!transposed || (nMels_ % kLineFloats == 0 &&
                                         reinterpret_cast<std::uintptr_t>(result.mel.data()) % 64 == 0));
  for (long first = 0; first < frames; first += kGroup) {
    const int inGroup = static_cast<int>(std::min<long>(kGroup, frames - first));
    const long inBlockAt = first % kBlock;
    for (int g = 0; g < inGroup; ++g) {
      const long from = (first + g) * hop + offset;  // in the padded signal
      const long at = from - h;                      // in the audio
      if (at >= 1 && at + winLength_ <= count) {
        applyPreemphasisedWindow(audio.data() + at, preemph_, hannWindow_.data(), winLength_, frame_ + offset);
      } else {
        preemphasise(audio.data(), count, h, lastAudioSample, preemph_, from, winLength_, signal_.data());
        applyWindow(signal_.data(), hannWindow_.data(), winLength_, frame_ + offset);
      }
      spectrumOf(frame_, spectra_ + g * spectrumStride());
    }
    if (transposed) {
      melValues(spectra_, powerSpec_.data(), energies_.data(), logs_.data(), kGroup);
      writeFrames(logs_.data(), nMels_, inGroup, streamed, &result.mel[static_cast<std::size_t>(first * nMels_)]);
      continue;
    }
    if (!streamed) {
      // Only a last group shorter than kGroup goes through logs_: its lanes past the audio's
      // frames must not reach into the next row.
      if (inGroup == kGroup) {
        // The next group's lines of every row are asked for now, so that its stores find them
        // in the cache rather than wait for each to be read in.
        if (first + 2 * kGroup <= frames) {
          for (int m = 0; m < nMels_; ++m) {
            const float* next = &result.mel[static_cast<std::size_t>(m * paddedFrames + first + kGroup)];
            __builtin_prefetch(next, 1);
            __builtin_prefetch(next + kGroup - 1, 1);
          }
        }
        melValues(spectra_, powerSpec_.data(), energies_.data(), &result.mel[static_cast<std::size_t>(first)],
                  static_cast<std::size_t>(paddedFrames));
        continue;
      }
      melValues(spectra_, powerSpec_.data(), energies_.data(), logs_.data(), kGroup);
      for (int m = 0; m < nMels_; ++m) {
        std::memcpy(&result.mel[m * paddedFrames + first], &logs_[static_cast<std::size_t>(m) * kGroup],
                    sizeof(float) * static_cast<std::size_t>(inGroup));
      }
      continue;
    }
    melValues(spectra_, powerSpec_.data(), energies_.data(), logs_.data() + kGroup + inBlockAt, kTile);
    const long done = inBlockAt + inGroup;
    if (done == kBlock || first + inGroup == frames) {
      const long blockFirst = first - inBlockAt;
      const long end = blockFirst + done;
      for (int m = 0; m < nMels_; ++m) {
        float* row = &result.mel[m * paddedFrames];
        float* tile = &logs_[static_cast<std::size_t>(m) * kTile + kGroup];  // frame blockFirst
        const long from = lineStartAtOrBefore(row, blockFirst);
        const long kept = streamRow(row, tile - (blockFirst - from), from, end, end == frames);
        // What is left (less than a line) goes before the next block's values.
        std::memcpy(tile - (end - kept), tile + (kept - blockFirst), sizeof(float) * static_cast<std::size_t>(end - kept));
      }
    }
  }
#ifdef SONWICK_STREAMING_STORES
  if (streamed) _mm_sfence();
#endif
}

}  // namespace sonwick
