/*
 * Tests a float against a range and words the refusal. outside decides through contains, so the
 * message and the check cannot disagree.
 */
#include "speech/runtime/ArgumentRange.h"

#include <cmath>

#include "speech/runtime/StringUtils.h"

namespace sonwick {

bool ArgumentRange::contains(float value) const {
  // The finiteness test matters when a bound is itself infinite, since infinity would then pass
  // the comparisons.
  if (!std::isfinite(value) || value > high_) return false;
  return lowIncluded_ ? value >= low_ : value > low_;
}

std::string ArgumentRange::description() const {
  constexpr float largest = std::numeric_limits<float>::max();
  const std::string low = StringUtils::shortestDecimal(low_);
  const std::string high = StringUtils::shortestDecimal(high_);
  // The largest float as upper bound means no limit and is left out of the text.
  if (!lowIncluded_) return "above " + low + (high_ == largest ? "" : " to " + high);
  if (low_ == std::numeric_limits<float>::lowest()) return "finite numbers";
  return high_ == largest ? low + " or more" : low + " to " + high;
}

std::optional<std::string> ArgumentRange::outside(std::string_view name, float value) const {
  if (contains(value)) return std::nullopt;
  return std::string(name) + " " + StringUtils::shortestDecimal(value) + " is outside " + description();
}

}  // namespace sonwick
