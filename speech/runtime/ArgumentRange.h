#pragma once
// The range a caller's number must lie in before an engine uses it. NaN and the infinities lie
// outside every range. `outside` words the refusal, naming the argument ("temperature nan is
// outside 0.0 to 1.0"); each engine throws it as its own error.
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace sonwick {

class ArgumentRange {
 public:
  static ArgumentRange finite() { return {}; }
  // low to high, both included
  static ArgumentRange between(float low, float high) { return {low, high, true}; }
  static ArgumentRange atLeast(float low) { return {low, std::numeric_limits<float>::max(), true}; }
  // above low (not included) to high
  static ArgumentRange above(float low, float high = std::numeric_limits<float>::max()) { return {low, high, false}; }

  bool contains(float value) const;
  // "finite numbers", "0.0 to 1.0", "0.0 or more", "above 0.0", "above 0.0 to 100.0".
  std::string description() const;
  // None when the value lies in the range; else "<name> <value> is outside <description>".
  std::optional<std::string> outside(std::string_view name, float value) const;

 private:
  ArgumentRange() = default;
  ArgumentRange(float low, float high, bool lowIncluded) : low_(low), high_(high), lowIncluded_(lowIncluded) {}

  float low_ = std::numeric_limits<float>::lowest();
  float high_ = std::numeric_limits<float>::max();
  bool lowIncluded_ = true;
};

}  // namespace sonwick
