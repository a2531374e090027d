/*
 * Turns a base length and the desktop's text scale into the size a control is drawn at. The
 * constructors store the uncapped products and the accessors apply the cap on reading, so a scaled
 * field can be larger than what its accessor returns.
 */
#include "app/ui-kit/DockMetrics.h"

#include <algorithm>

namespace quillory::kit {
namespace {

struct DockTable {
  double height, heightCap, icon, iconCap;
};

constexpr DockTable kPrimary{52, 67.6, 15, 19.5};
constexpr DockTable kSecondary{48, 62.4, 14, 18.2};
constexpr double kLabelSize = 16;
constexpr double kLabelCap = 20.8;

const DockTable& table(DockSize size) { return size == DockSize::primary ? kPrimary : kSecondary; }

}  // namespace

double textStyleSize(TextStyle style) {
  switch (style) {
    case TextStyle::body:
    case TextStyle::headline:
      return 13;
    case TextStyle::callout:
      return 12;
    case TextStyle::subheadline:
      return 11;
    case TextStyle::footnote:
    case TextStyle::caption:
    case TextStyle::caption2:
      return 10;
  }
  return 13;
}

ScaledDockSize::ScaledDockSize(DockSize size, double textScale)
    : scaledHeight(table(size).height * textScale),
      scaledFontSize(kLabelSize * textScale),
      scaledIconSize(table(size).icon * textScale),
      base(size) {}

// At a text scale of 1.5 a primary control would be 52 * 1.5 = 78 high and is held at 67.6.
double ScaledDockSize::height() const { return std::min(scaledHeight, table(base).heightCap); }

double ScaledDockSize::iconSize() const { return std::min(scaledIconSize, table(base).iconCap); }

double ScaledDockSize::labelFontSize() const {
  // Dividing by the base label size gives the text scale back: at 1.5 this is 11 * 24 / 16 = 16.5.
  if (base == DockSize::secondary) return textStyleSize(TextStyle::subheadline) * scaledFontSize / kLabelSize;
  return std::min(scaledFontSize, kLabelCap);
}

double ScaledControlSize::value() const { return std::min(scaled, base * 1.3); }

}  // namespace quillory::kit
