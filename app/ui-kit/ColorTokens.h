#pragma once
// The kit's colour vocabulary as plain values: the appearance-dependent greys, the fixed palette,
// the accent gradient, the contrast-dependent opacities of lines and fills, and the small colour
// rules of icon tiles and settings rows. The QML side reads them through Tokens.
#include <array>
#include <string_view>

namespace quillory::kit {

// sRGB components and opacity, each 0 to 1.
struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
  bool operator==(const Rgba&) const = default;
  // The same colour with its opacity multiplied by `opacity`.
  Rgba withOpacity(double opacity) const { return {r, g, b, a * opacity}; }
};

enum class Appearance { light, dark };

// The appearance a window background implies: dark when its relative luminance is below one half.
Appearance appearanceForBackground(const Rgba& window);

// The dark colour for the dark appearance, the light colour otherwise.
Rgba adaptiveColor(Appearance appearance, const Rgba& dark, const Rgba& light);

enum class Grey { ink, inkSecondary, inkTertiary, canvas, surface, surfaceRaised, controlFill, glass };

// A grey token for an appearance; with Increase Contrast, inkTertiary becomes inkSecondary.
Rgba grey(Grey token, Appearance appearance, bool increaseContrast);

// The label colour of the appearance: black or white at opacity 0.85.
Rgba primary(Appearance appearance);

inline constexpr Rgba accent{0.09, 0.51, 0.98, 1};
inline constexpr Rgba recording{1.0, 0.357, 0.122, 1};
inline constexpr Rgba success{0.243, 0.812, 0.557, 1};
inline constexpr Rgba violet{0.49, 0.35, 0.98, 1};
inline constexpr Rgba warning{0.98, 0.68, 0.16, 1};
inline constexpr Rgba danger{0.95, 0.333, 0.353, 1};
// Violet, pink, amber: the order in which every gradient of the kit runs.
inline constexpr std::array<Rgba, 3> accentGradientColors{
    Rgba{0.545, 0.361, 0.965, 1}, Rgba{0.925, 0.282, 0.6, 1}, Rgba{0.961, 0.62, 0.043, 1}};

// Opacities of the primary colour that Increase Contrast raises.
double hairlineOpacity(bool increaseContrast);     // hairlines, rings, card borders
double strokeOpacity(bool increaseContrast);       // capsule and card strokes
double neutralFillOpacity(bool increaseContrast);  // neutral fills and tracks

// An icon tile's look: a light tint of a colour, a full gradient of it, or a neutral grey.
struct IconTileStyle {
  enum class Kind { soft, solid, neutral };
  Kind kind = Kind::neutral;
  Rgba color;  // unused by neutral
  bool operator==(const IconTileStyle& other) const {
    return kind == other.kind && (kind == Kind::neutral || color == other.color);
  }
};

// The tile's fill (for solid, the colour the gradient is made from) and its symbol colour.
Rgba iconTileFill(const IconTileStyle& style, Appearance appearance);
Rgba iconTileSymbol(const IconTileStyle& style, Appearance appearance);

// The symbol colour of a settings row: danger for a recording or danger tint, warning for an
// "exclamation…" symbol, the tertiary ink otherwise.
Rgba rowSymbolColor(const Rgba& tint, std::string_view icon, Appearance appearance, bool increaseContrast);

}  // namespace quillory::kit
