/*
 * Pins the colour rules to literal values, so a changed level, opacity or precedence shows up as a
 * failure. Most expectations use exact equality on Rgba, which works because the code hands
 * constants through unchanged or multiplies them just as the expected value does.
 */
#include "app/ui-kit/ColorTokens.h"

#include <gtest/gtest.h>

namespace quillory::kit {
namespace {

TEST(ColorTokensTest, GreysFollowAppearanceAndContrast) {
  struct Case {
    Grey token;
    bool increaseContrast;
    Rgba light, dark;
  };
  // inkTertiary appears with both contrast settings because its result depends on the flag; canvas
  // and glass are asked with the flag raised to show that they keep their ordinary values.
  const Case cases[] = {
      {Grey::ink, false, {0.09, 0.09, 0.09, 1}, {0.93, 0.93, 0.93, 1}},
      {Grey::inkSecondary, false, {0.37, 0.37, 0.37, 1}, {0.63, 0.63, 0.63, 1}},
      {Grey::inkTertiary, false, {0.43, 0.43, 0.43, 1}, {0.54, 0.54, 0.54, 1}},
      {Grey::inkTertiary, true, {0.37, 0.37, 0.37, 1}, {0.63, 0.63, 0.63, 1}},
      {Grey::canvas, true, {0.957, 0.957, 0.957, 1}, {0.039, 0.039, 0.039, 1}},
      {Grey::surface, false, {1, 1, 1, 1}, {0.039, 0.039, 0.039, 1}},
      {Grey::glass, true, {1, 1, 1, 0.78}, {0.094, 0.094, 0.094, 0.78}},
  };
  for (const Case& c : cases) {
    // Adds the token's number to a failure message; both inkTertiary rows print 2, so the expected
    // values tell them apart.
    SCOPED_TRACE(static_cast<int>(c.token));
    EXPECT_EQ(grey(c.token, Appearance::light, c.increaseContrast), c.light);
    EXPECT_EQ(grey(c.token, Appearance::dark, c.increaseContrast), c.dark);
  }
}

TEST(ColorTokensTest, AppearanceComesFromTheWindowBackground) {
  EXPECT_EQ(appearanceForBackground({0.94, 0.94, 0.94, 1}), Appearance::light);
  EXPECT_EQ(appearanceForBackground({0.12, 0.12, 0.14, 1}), Appearance::dark);
  // Two unrelated colours make a swapped argument visible: the dark value comes first.
  EXPECT_EQ(adaptiveColor(Appearance::dark, recording, success), recording);
  EXPECT_EQ(adaptiveColor(Appearance::light, recording, success), success);
}

TEST(ColorTokensTest, ContrastRaisesLinesAndFills) {
  EXPECT_DOUBLE_EQ(hairlineOpacity(false), 0.08);
  EXPECT_DOUBLE_EQ(hairlineOpacity(true), 0.22);
  EXPECT_DOUBLE_EQ(strokeOpacity(false), 0.14);
  EXPECT_DOUBLE_EQ(strokeOpacity(true), 0.32);
  EXPECT_DOUBLE_EQ(neutralFillOpacity(false), 0.075);
  EXPECT_DOUBLE_EQ(neutralFillOpacity(true), 0.14);
  // withOpacity scales the existing 0.85 instead of replacing it, hence 0.425.
  EXPECT_EQ(primary(Appearance::dark).withOpacity(0.5), (Rgba{1, 1, 1, 0.425}));
}

TEST(ColorTokensTest, IconTileStylesCompareAndColour) {
  using Kind = IconTileStyle::Kind;
  EXPECT_EQ((IconTileStyle{Kind::soft, accent}), (IconTileStyle{Kind::soft, accent}));
  EXPECT_NE((IconTileStyle{Kind::soft, accent}), (IconTileStyle{Kind::soft, violet}));
  EXPECT_NE((IconTileStyle{Kind::soft, accent}), (IconTileStyle{Kind::solid, accent}));
  // A neutral tile ignores its colour, so differing colours still compare equal.
  EXPECT_EQ((IconTileStyle{Kind::neutral, accent}), (IconTileStyle{Kind::neutral, violet}));

  EXPECT_EQ(iconTileFill({Kind::soft, violet}, Appearance::light), violet.withOpacity(0.14));
  EXPECT_EQ(iconTileSymbol({Kind::soft, violet}, Appearance::light), violet);
  EXPECT_EQ(iconTileSymbol({Kind::solid, violet}, Appearance::dark), (Rgba{1, 1, 1, 1}));
  // The expected opacity is written as a product so that it rounds exactly as the code's own
  // multiplication does.
  EXPECT_EQ(iconTileFill({Kind::neutral, {}}, Appearance::light), (Rgba{0, 0, 0, 0.85 * 0.06}));
  EXPECT_EQ(iconTileSymbol({Kind::neutral, {}}, Appearance::dark), (Rgba{1, 1, 1, 0.85 * 0.75}));
}

TEST(ColorTokensTest, RowSymbolColourFollowsTintThenSymbolName) {
  // Black at 0.85 is near neither the recording nor the danger colour, so the icon decides.
  const Rgba ordinary = primary(Appearance::light);
  // A tint that went through 8-bit channels still counts as the recording colour.
  const Rgba roundedRecording{255 / 255.0, 91 / 255.0, 31 / 255.0, 1};
  // Green 91/255 is about 0.3569 against 0.357, well inside the tolerance, and the answer is
  // danger, not the recording tint itself.
  EXPECT_EQ(rowSymbolColor(roundedRecording, "mic", Appearance::light, false), danger);
  // Both rules match here; the tint is the one that must win.
  EXPECT_EQ(rowSymbolColor(danger, "exclamationmark.triangle.fill", Appearance::light, false), danger);
  EXPECT_EQ(rowSymbolColor(ordinary, "exclamationmark.triangle.fill", Appearance::light, false), warning);
  EXPECT_EQ(rowSymbolColor(ordinary, "waveform", Appearance::dark, false), grey(Grey::inkTertiary, Appearance::dark, false));
  // Raised contrast must equal the secondary ink asked for without it.
  EXPECT_EQ(rowSymbolColor(ordinary, "waveform", Appearance::dark, true), grey(Grey::inkSecondary, Appearance::dark, false));
  EXPECT_EQ(rowSymbolColor(accent, "waveform", Appearance::light, false), grey(Grey::inkTertiary, Appearance::light, false));
}

}  // namespace
}  // namespace quillory::kit
