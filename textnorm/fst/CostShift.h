#pragma once
// Path costs are 32-bit floats summed byte by byte, and a grammar whose costs fall (or rise) by
// about one a byte would carry them past 2^15 in a long text, where a float no longer tells a
// thousandth apart: paths of other costs would round to one and tie. So once the cheapest cost of
// a layer (the states reached after so many bytes, their arcs that read nothing relaxed) reaches
// `kCostShiftBound` in magnitude, every cost of that layer is lowered by the same multiple of the
// bound, which leaves the cheapest under it. The shift is exact (a multiple of a power of two
// taken from values of that magnitude) and the same for every path through the layer, so it
// changes no order of costs but the ones rounding would have lost.
#include <cmath>

namespace textnorm::fst {

inline constexpr float kCostShiftBound = 4096.0f;

// What to take from every cost of a layer whose cheapest cost is `best` (0 below the bound).
inline float cost_shift(float best) {
  if (!std::isfinite(best) || std::fabs(best) < kCostShiftBound) return 0.0f;
  return std::trunc(best / kCostShiftBound) * kCostShiftBound;
}

}  // namespace textnorm::fst
