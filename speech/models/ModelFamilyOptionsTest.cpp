/*
 * Checks that each placement and its raw text convert into each other, and that near misses such
 * as other letter case, an underscore, a trailing space or the enumerator's own name give no
 * placement.
 */
#include "speech/models/ModelFamilyOptions.h"

#include <gtest/gtest.h>

namespace sonwick {
namespace {

TEST(ModelFamilyOptions, PocketTtsPlacementsByRawValue) {
  const std::pair<PocketTtsModelPlacement, std::string_view> rows[] = {
      {PocketTtsModelPlacement::gpu, "gpu"}, {PocketTtsModelPlacement::ane, "ane"}, {PocketTtsModelPlacement::aneState, "ane-state"}};
  for (const auto& [placement, raw] : rows) {
    EXPECT_EQ(rawValue(placement), raw);
    EXPECT_EQ(pocketTtsModelPlacement(raw), placement) << raw;
  }
  for (const char* raw : {"aneState", "GPU", "Ane", "ane_state", "ane-state ", "", "cpu"}) {
    EXPECT_EQ(pocketTtsModelPlacement(raw), std::nullopt) << raw;
  }
}

}  // namespace
}  // namespace sonwick
