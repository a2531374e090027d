#pragma once
// The metrics of the dock controls at the bottom of a screen and of the circle buttons. Each
// base length follows the reader's text size as the body text does (the desktop's text scale)
// and stops at 1.3 times its base; below the default size it shrinks with no lower bound. The
// caps are the table's own constants, not products taken at run time.
namespace quillory::kit {

enum class DockSize { primary, secondary };
// `fill` stretches over the width offered; `square` is as wide as it is high.
enum class DockWidth { fill, square };

// Text scales from this one on count as the accessibility text sizes: a header stacks its
// buttons over its title and chips wrap onto a second line.
inline constexpr double kAccessibilityTextScale = 1.5;
inline bool isAccessibilityTextSize(double textScale) { return textScale >= kAccessibilityTextScale; }

// The system's text styles the kit names, with their point sizes at the default text size; each
// follows the text size without a cap.
enum class TextStyle { body, headline, subheadline, callout, footnote, caption, caption2 };
double textStyleSize(TextStyle style);

struct ScaledDockSize {
  ScaledDockSize(DockSize size, double textScale);

  double scaledHeight;
  double scaledFontSize;
  double scaledIconSize;
  DockSize base;

  double height() const;
  double iconSize() const;
  // The label's point size: the capped 16-point label of a primary control, the uncapped
  // subheadline of a secondary one.
  double labelFontSize() const;
};

struct ScaledControlSize {
  ScaledControlSize(double base, double textScale) : scaled(base * textScale), base(base) {}

  double scaled;
  double base;

  double value() const;
};

}  // namespace quillory::kit
