/*
 * Picks and computes colours without keeping any state: each result depends only on the arguments
 * and the constants. Greys and the label colour pass through adaptiveColor, which chooses between
 * a dark and a light value. Icon tiles and settings rows build on those results, so a changed grey
 * or label opacity reaches them too.
 */
#include "app/ui-kit/ColorTokens.h"

#include <cmath>

namespace quillory::kit {
namespace {

// Undoes the sRGB transfer curve, because luminance weights apply to linear light and not to
// stored channel values.
double linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// Colours that went through 8- or 16-bit channels still count as the same colour.
bool sameColor(const Rgba& x, const Rgba& y) {
  // Rounding to 8 bits moves a channel by at most half a step, about 0.00196; opacity must match
  // as closely.
  constexpr double tolerance = 0.5 / 255;
  return std::abs(x.r - y.r) <= tolerance && std::abs(x.g - y.g) <= tolerance && std::abs(x.b - y.b) <= tolerance &&
         std::abs(x.a - y.a) <= tolerance;
}

Rgba white(double level, double alpha = 1) { return {level, level, level, alpha}; }

}  // namespace

Appearance appearanceForBackground(const Rgba& window) {
  double luminance = 0.2126 * linear(window.r) + 0.7152 * linear(window.g) + 0.0722 * linear(window.b);
  // The threshold is on linear light, so a grey of 0.7 has a luminance near 0.45 and still counts
  // as dark.
  return luminance < 0.5 ? Appearance::dark : Appearance::light;
}

Rgba adaptiveColor(Appearance appearance, const Rgba& dark, const Rgba& light) {
  return appearance == Appearance::dark ? dark : light;
}

Rgba grey(Grey token, Appearance appearance, bool increaseContrast) {
  // Takes the light level first, whereas adaptiveColor takes dark first; swapping them here would
  // invert the greys.
  auto pick = [&](double light, double dark, double alpha = 1) {
    return adaptiveColor(appearance, white(dark, alpha), white(light, alpha));
  };
  switch (token) {
    case Grey::ink: return pick(0.09, 0.93);
    case Grey::inkSecondary: return pick(0.37, 0.63);
    case Grey::inkTertiary:
      // The inner call passes false and asks for another token, so the recursion ends after one
      // step.
      return increaseContrast ? grey(Grey::inkSecondary, appearance, false) : pick(0.43, 0.54);
    case Grey::canvas: return pick(0.957, 0.039);
    case Grey::surface: return pick(1.0, 0.039);
    case Grey::surfaceRaised: return pick(1.0, 0.067);
    case Grey::controlFill: return pick(0.98, 0.086);
    case Grey::glass: return pick(1.0, 0.094, 0.78);
  }
  return {};
}

Rgba primary(Appearance appearance) { return adaptiveColor(appearance, white(1, 0.85), white(0, 0.85)); }

double hairlineOpacity(bool increaseContrast) { return increaseContrast ? 0.22 : 0.08; }
double strokeOpacity(bool increaseContrast) { return increaseContrast ? 0.32 : 0.14; }
double neutralFillOpacity(bool increaseContrast) { return increaseContrast ? 0.14 : 0.075; }

Rgba iconTileFill(const IconTileStyle& style, Appearance appearance) {
  switch (style.kind) {
    case IconTileStyle::Kind::soft: return style.color.withOpacity(0.14);
    case IconTileStyle::Kind::solid: return style.color;
    // Opacities multiply: 0.85 * 0.06 gives 0.051.
    case IconTileStyle::Kind::neutral: return primary(appearance).withOpacity(0.06);
  }
  return {};
}

Rgba iconTileSymbol(const IconTileStyle& style, Appearance appearance) {
  switch (style.kind) {
    case IconTileStyle::Kind::soft: return style.color;
    case IconTileStyle::Kind::solid: return white(1);
    case IconTileStyle::Kind::neutral: return primary(appearance).withOpacity(0.75);
  }
  return {};
}

Rgba rowSymbolColor(const Rgba& tint, std::string_view icon, Appearance appearance, bool increaseContrast) {
  // The tint is tested before the icon, so a danger tint wins over an "exclamation" symbol.
  if (sameColor(tint, recording) || sameColor(tint, danger)) return danger;
  if (icon.starts_with("exclamation")) return warning;
  return grey(Grey::inkTertiary, appearance, increaseContrast);
}

}  // namespace quillory::kit
