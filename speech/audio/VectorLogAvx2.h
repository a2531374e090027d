#pragma once
// The logarithm of eight floats in AVX2 and FMA registers, for loops compiled for those (a
// function with [[gnu::target("avx2,fma")]]) that take logarithms among other work. The same
// polynomial as lnFloat (VectorLog.h), its products and sums fused.
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

#include "speech/audio/VectorLog.h"

#define SONWICK_HAS_AVX2_LOG 1

namespace sonwick::vectorlog {

// The logarithm of eight positive normal floats times 2^extra (as eight 32-bit integers).
[[gnu::target("avx2,fma"), gnu::always_inline]] inline __m256 lnNormalScaledAvx2(__m256 x, __m256i extra) {
  const __m256i bits = _mm256_castps_si256(x);
  const __m256i k = _mm256_srai_epi32(_mm256_sub_epi32(bits, _mm256_set1_epi32(static_cast<int>(kSqrtHalfBits))), 23);
  const __m256 m = _mm256_castsi256_ps(_mm256_sub_epi32(bits, _mm256_slli_epi32(k, 23)));
  const __m256 f = _mm256_sub_ps(m, _mm256_set1_ps(1.0f));
  // P by Estrin's scheme: four independent pairs, then two, then one, so that a value waits on
  // three fused steps rather than seven.
  const __m256 f2 = _mm256_mul_ps(f, f);
  const __m256 f4 = _mm256_mul_ps(f2, f2);
  const __m256 p01 = _mm256_fmadd_ps(_mm256_set1_ps(kP1), f, _mm256_set1_ps(kP0));
  const __m256 p23 = _mm256_fmadd_ps(_mm256_set1_ps(kP3), f, _mm256_set1_ps(kP2));
  const __m256 p45 = _mm256_fmadd_ps(_mm256_set1_ps(kP5), f, _mm256_set1_ps(kP4));
  const __m256 p67 = _mm256_fmadd_ps(_mm256_set1_ps(kP7), f, _mm256_set1_ps(kP6));
  const __m256 p = _mm256_fmadd_ps(_mm256_fmadd_ps(p67, f2, p45), f4, _mm256_fmadd_ps(p23, f2, p01));
  const __m256 r = _mm256_fmadd_ps(_mm256_mul_ps(f2, f), p, _mm256_fnmadd_ps(_mm256_set1_ps(0.5f), f2, f));
  const __m256 kf = _mm256_cvtepi32_ps(_mm256_add_epi32(k, extra));
  return _mm256_fmadd_ps(kf, _mm256_set1_ps(kLn2High), _mm256_fmadd_ps(kf, _mm256_set1_ps(kLn2Low), r));
}

// Lanes that are not positive normal numbers: all bits set.
[[gnu::target("avx2,fma"), gnu::always_inline]] inline __m256i notPositiveNormalAvx2(__m256 x) {
  const __m256i biased = _mm256_add_epi32(_mm256_castps_si256(x), _mm256_set1_epi32(static_cast<int>(kNormalBias)));
  return _mm256_cmpgt_epi32(biased, _mm256_set1_epi32(kNormalLimit - 1));
}

// The values the polynomial does not cover, in the lanes `outside` marks; `ln` holds the others.
[[gnu::target("avx2,fma"), gnu::noinline]] inline __m256 lnOutsideAvx2(__m256 x, __m256 ln, __m256i outside) {
  const __m256 subnormal = _mm256_and_ps(_mm256_cmp_ps(x, _mm256_setzero_ps(), _CMP_GT_OQ),
                                         _mm256_cmp_ps(x, _mm256_set1_ps(std::numeric_limits<float>::min()), _CMP_LT_OQ));
  const __m256 scaled = _mm256_mul_ps(x, _mm256_set1_ps(kSubnormalScale));
  const __m256 ofSubnormal = lnNormalScaledAvx2(scaled, _mm256_set1_epi32(-23));
  // +inf and NaN are their own logarithms, negatives give NaN, zeros -inf.
  __m256 special = _mm256_blendv_ps(x, _mm256_set1_ps(std::numeric_limits<float>::quiet_NaN()),
                                    _mm256_cmp_ps(x, _mm256_setzero_ps(), _CMP_LT_OQ));
  special = _mm256_blendv_ps(special, _mm256_set1_ps(-std::numeric_limits<float>::infinity()),
                             _mm256_cmp_ps(x, _mm256_setzero_ps(), _CMP_EQ_OQ));
  const __m256 fixed = _mm256_blendv_ps(special, ofSubnormal, subnormal);
  return _mm256_blendv_ps(ln, fixed, _mm256_castsi256_ps(outside));
}

// ln x of eight floats.
[[gnu::target("avx2,fma"), gnu::always_inline]] inline __m256 lnAvx2(__m256 x) {
  const __m256 ln = lnNormalScaledAvx2(x, _mm256_setzero_si256());
  const __m256i outside = notPositiveNormalAvx2(x);
  if (_mm256_testz_si256(outside, outside)) [[likely]] return ln;
  return lnOutsideAvx2(x, ln, outside);
}

}  // namespace sonwick::vectorlog

#endif
