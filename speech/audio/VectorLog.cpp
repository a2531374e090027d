/*
 * Picks the AVX2 or the one-by-one loop at the first call and sends every later call through the
 * same function pointer.
 */
#include "speech/audio/VectorLog.h"

#include "speech/audio/VectorLogAvx2.h"

namespace sonwick {
namespace {

void logarithmsPortable(const float* in, float* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) out[i] = lnFloat(in[i]);
}

#ifdef SONWICK_HAS_AVX2_LOG
// The target attribute lets this one function use AVX2 and FMA while the rest of the file builds
// for the baseline processor.
[[gnu::target("avx2,fma")]] void logarithmsAvx2(const float* in, float* out, std::size_t count) {
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) _mm256_storeu_ps(out + i, vectorlog::lnAvx2(_mm256_loadu_ps(in + i)));
  // The last count % 8 values, so 3 of 11, go through the scalar version.
  for (; i < count; ++i) out[i] = lnFloat(in[i]);
}
#endif

using Logarithms = void (*)(const float*, float*, std::size_t);

Logarithms logarithmsForThisProcessor() {
#ifdef SONWICK_HAS_AVX2_LOG
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return logarithmsAvx2;
#endif
  return logarithmsPortable;
}

}  // namespace

void logarithms(const float* in, float* out, std::size_t count) {
  // Initialising a local static is thread-safe, so concurrent first calls are fine.
  static const Logarithms chosen = logarithmsForThisProcessor();
  chosen(in, out, count);
}

}  // namespace sonwick
