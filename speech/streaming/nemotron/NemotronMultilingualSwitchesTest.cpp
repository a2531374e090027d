/*
 * Checks how environment text becomes switch values, using a lookup handed to `from` in place of
 * the process environment, so the tests neither read nor change real variables. One test leaves
 * everything unset, the other sets one variable at a time and compares the result with the parsed
 * value or the default.
 */
#include "speech/streaming/nemotron/NemotronMultilingualSwitches.h"

#include <gtest/gtest.h>

#include <map>

namespace sonwick {
namespace {

// Answers for one name and reports every other variable as unset. An empty `value` still counts as
// set, which the cases with "" depend on.
NemotronMultilingualSwitches with(const std::string& name, const std::string& value) {
  return NemotronMultilingualSwitches::from([&](const std::string& asked) -> std::optional<std::string> {
    return asked == name ? std::optional<std::string>(value) : std::nullopt;
  });
}

TEST(NemotronMultilingualSwitchesTest, UnsetGivesTheDefaults) {
  const auto none = NemotronMultilingualSwitches::from([](const std::string&) { return std::nullopt; });
  EXPECT_TRUE(none.blankRescueActive());
  EXPECT_FLOAT_EQ(none.rescueRmsThreshold, 0.0025f);
  EXPECT_EQ(none.vadRmsThreshold, 0.0f);  // the speech gate off
  EXPECT_EQ(none.vadHangoverChunks, 2);
  EXPECT_TRUE(none.decoder.speculativeWindows);
  EXPECT_FALSE(none.decoder.tokenPreallocDisabled);
  EXPECT_FALSE(none.tripleStageDisabled);
}

TEST(NemotronMultilingualSwitchesTest, ValuesParseOrFallBackToTheDefault) {
  const std::string rescue = "SONWICK_DISABLE_BLANK_RESCUE";
  for (const std::string& off : {"1", "true", "yes", ""}) EXPECT_FALSE(with(rescue, off).blankRescueActive()) << off;
  for (const std::string& on : {"0", "false", "FALSE", "No"}) EXPECT_TRUE(with(rescue, on).blankRescueActive()) << on;

  // "0" and "-1" parse, so they are kept and switch the rescue off. " 0.01" and "0.01x" are not
  // whole numbers, so they fall back to 0.0025 and the rescue stays active.
  const std::map<std::string, float> rescueThresholds{
      {"0", 0.0f}, {"-1", -1.0f}, {"abc", 0.0025f}, {" 0.01", 0.0025f}, {"0.01x", 0.0025f}, {"1e-3", 0.001f}};
  for (const auto& [text, value] : rescueThresholds) {
    const auto switches = with("SONWICK_RESCUE_RMS_THRESHOLD", text);
    EXPECT_FLOAT_EQ(switches.rescueRmsThreshold, value) << text;
    EXPECT_EQ(switches.blankRescueActive(), value > 0) << text;
  }
  // Both ends of the range are excluded: "1" gives 0, just as "1.5" does.
  const std::map<std::string, float> gateThresholds{{"0.5", 0.5f}, {"1", 0}, {"1.5", 0}, {"0", 0}, {"-0.2", 0}};
  for (const auto& [text, value] : gateThresholds) {
    EXPECT_FLOAT_EQ(with("SONWICK_VAD_RMS_THRESHOLD", text).vadRmsThreshold, value) << text;
  }
  // "0" and "-3" are integers but not positive, hence the default 2; a leading plus is accepted, a
  // leading space is not.
  const std::map<std::string, std::int64_t> hangovers{{"0", 2}, {"-3", 2}, {"abc", 2}, {" 4", 2}, {"+4", 4}, {"7", 7}};
  for (const auto& [text, value] : hangovers) {
    EXPECT_EQ(with("SONWICK_VAD_HANGOVER_CHUNKS", text).vadHangoverChunks, value) << text;
  }
  // "off" is not one of the recognised off words, so it leaves the windows on.
  for (const std::string& on : {"1", "yes", "off", ""}) EXPECT_TRUE(with("SONWICK_ENABLE_SMART_SPECULATIVE", on).decoder.speculativeWindows);
  for (const std::string& off : {"0", "FALSE", "No"}) EXPECT_FALSE(with("SONWICK_ENABLE_SMART_SPECULATIVE", off).decoder.speculativeWindows);
  // Being set is what counts here, so even "0" and "false" set both flags.
  for (const std::string& any : {"", "0", "false", "1"}) {
    EXPECT_TRUE(with("SONWICK_DISABLE_TRIPLE_STAGE", any).tripleStageDisabled) << any;
    EXPECT_TRUE(with("SONWICK_DISABLE_TOKEN_PREALLOC", any).decoder.tokenPreallocDisabled) << any;
  }
}

}  // namespace
}  // namespace sonwick
