/*
 * Holds four values, dark, contrast, motion and text scale, and computes colours, opacities, sizes
 * and fonts from them at each read, so nothing derived can go stale. The values come from the
 * desktop's preferences through followDesktop(), or for dark from the application palette when the
 * desktop states no appearance; the setters can replace them. A change emits the one signal
 * changed(), on which QML bindings read their properties again. The helpers at the top translate
 * between Qt's types and the kit's.
 */
#include "app/ui-kit/Tokens.h"

#include <QEvent>
#include <algorithm>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>

#include "app/ui-kit/AppFonts.h"
#include "app/ui-kit/DockMetrics.h"
#include "app/ui-kit/ColorTokens.h"
#include "app/ui-kit/DesktopAppearance.h"

namespace quillory {
namespace {

QColor toQColor(const kit::Rgba& c) { return QColor::fromRgbF(float(c.r), float(c.g), float(c.b), float(c.a)); }
kit::Rgba fromQColor(const QColor& c) { return {c.redF(), c.greenF(), c.blueF(), c.alphaF()}; }

// The comparison is exact and case-sensitive: "Secondary" gives the primary size, as does any
// unknown name.
kit::DockSize dockSize(const QString& size) {
  return size == QLatin1String("secondary") ? kit::DockSize::secondary : kit::DockSize::primary;
}

// An unknown name falls back to body instead of failing, so a misspelt style in QML shows up only
// as body text.
kit::TextStyle textStyleNamed(const QString& style) {
  if (style == QLatin1String("headline")) return kit::TextStyle::headline;
  if (style == QLatin1String("subheadline")) return kit::TextStyle::subheadline;
  if (style == QLatin1String("callout")) return kit::TextStyle::callout;
  if (style == QLatin1String("footnote")) return kit::TextStyle::footnote;
  if (style == QLatin1String("caption")) return kit::TextStyle::caption;
  if (style == QLatin1String("caption2")) return kit::TextStyle::caption2;
  return kit::TextStyle::body;
}

// The system face at `size` kit points.
QFont systemFace(double size, int weight) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  // Kit points become Qt point sizes here and nowhere else in these helpers: 16 kit points give a
  // 12 pt font. Callers pass sizes unconverted, with the text scale already applied.
  font.setPointSizeF(size * 0.75);
  font.setWeight(static_cast<QFont::Weight>(weight));
  return font;
}

// A style other than "soft" or "solid" is neutral; the colour is passed along for that kind too.
kit::IconTileStyle tileStyle(const QString& style, const QColor& color) {
  using Kind = kit::IconTileStyle::Kind;
  Kind kind = style == QLatin1String("soft") ? Kind::soft : style == QLatin1String("solid") ? Kind::solid : Kind::neutral;
  return {kind, fromQColor(color)};
}

}  // namespace

Tokens::Tokens(QObject* parent) : Tokens(DesktopAppearance::shared(), parent) {}

Tokens::Tokens(DesktopAppearance& appearance, QObject* parent) : QObject(parent), appearance_(appearance) {
  // Values are read once before connecting, so the object is complete before its first reader.
  followDesktop();
  connect(&appearance_, &DesktopAppearance::changed, this, &Tokens::followDesktop);
  // Palette changes reach the application object as events, hence the filter. Qt drops it when
  // this object is destroyed.
  if (qApp != nullptr) qApp->installEventFilter(this);
}

void Tokens::followDesktop() {
  const DesktopPreferences& p = appearance_.preferences();
  // The old values are kept so that a notification that alters none of the four emits nothing.
  const bool before[] = {dark_, increaseContrast_, reduceMotion_};
  const double scaleBefore = textScale_;
  increaseContrast_ = p.increaseContrast;
  reduceMotion_ = p.reduceMotion;
  textScale_ = p.textScale;
  if (p.appearanceKnown) {
    dark_ = p.dark;
  } else {
    // This may emit changed() itself, so contrast, motion and scale must already be stored when it
    // runs: listeners read them at once.
    followPalette();
  }
  if (before[0] != dark_ || before[1] != increaseContrast_ || before[2] != reduceMotion_ || scaleBefore != textScale_) {
    emit changed();
  }
}

bool Tokens::eventFilter(QObject* watched, QEvent* event) {
  // A filter on the application sees the events of its other objects too, so the target is
  // checked. A stated desktop appearance outranks the palette. The event is passed on, not
  // consumed.
  if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange &&
      !appearance_.preferences().appearanceKnown) {
    followPalette();
  }
  return QObject::eventFilter(watched, event);
}

void Tokens::followPalette() {
  bool dark = false;
  // Without a GUI application there is no palette to ask, and the result stays light.
  if (qobject_cast<QGuiApplication*>(qApp) != nullptr) {
    dark = kit::appearanceForBackground(fromQColor(QGuiApplication::palette().color(QPalette::Window))) ==
           kit::Appearance::dark;
  }
  if (dark == dark_) return;
  dark_ = dark;
  emit changed();
}

// The value holds until the next desktop or palette update writes dark_ again. Setting an equal
// value emits nothing, which keeps bindings from running in circles.
void Tokens::setDark(bool on) {
  if (on == dark_) return;
  dark_ = on;
  emit changed();
}

void Tokens::setTextScale(double scale) {
  // The comparison is exact, so even a tiny difference emits and has bound fonts and sizes
  // computed again.
  if (scale == textScale_) return;
  textScale_ = scale;
  emit changed();
}

void Tokens::setIncreaseContrast(bool on) {
  if (on == increaseContrast_) return;
  increaseContrast_ = on;
  emit changed();
}

// No colour or size here depends on this value; it is kept for views to read.
void Tokens::setReduceMotion(bool on) {
  if (on == reduceMotion_) return;
  reduceMotion_ = on;
  emit changed();
}

static kit::Appearance appearanceOf(bool dark) { return dark ? kit::Appearance::dark : kit::Appearance::light; }

// The greys depend on both appearance and contrast, so either change must emit changed().
QColor Tokens::ink() const { return toQColor(kit::grey(kit::Grey::ink, appearanceOf(dark_), increaseContrast_)); }
QColor Tokens::inkSecondary() const {
  return toQColor(kit::grey(kit::Grey::inkSecondary, appearanceOf(dark_), increaseContrast_));
}
QColor Tokens::inkTertiary() const {
  return toQColor(kit::grey(kit::Grey::inkTertiary, appearanceOf(dark_), increaseContrast_));
}
QColor Tokens::canvas() const { return toQColor(kit::grey(kit::Grey::canvas, appearanceOf(dark_), increaseContrast_)); }
QColor Tokens::surface() const {
  return toQColor(kit::grey(kit::Grey::surface, appearanceOf(dark_), increaseContrast_));
}
QColor Tokens::surfaceRaised() const {
  return toQColor(kit::grey(kit::Grey::surfaceRaised, appearanceOf(dark_), increaseContrast_));
}
QColor Tokens::controlFill() const {
  return toQColor(kit::grey(kit::Grey::controlFill, appearanceOf(dark_), increaseContrast_));
}
QColor Tokens::glass() const { return toQColor(kit::grey(kit::Grey::glass, appearanceOf(dark_), increaseContrast_)); }
QColor Tokens::primary() const { return toQColor(kit::primary(appearanceOf(dark_))); }
// Follows the appearance through the primary colour and the contrast through its opacity.
QColor Tokens::hairline() const { return primaryAt(hairlineOpacity()); }
double Tokens::hairlineOpacity() const { return kit::hairlineOpacity(increaseContrast_); }
double Tokens::strokeOpacity() const { return kit::strokeOpacity(increaseContrast_); }
double Tokens::neutralFillOpacity() const { return kit::neutralFillOpacity(increaseContrast_); }
// From here to danger() the colours ignore appearance and contrast, which is what lets their
// properties be CONSTANT.
QColor Tokens::accent() const { return toQColor(kit::accent); }
QColor Tokens::recording() const { return toQColor(kit::recording); }
QColor Tokens::success() const { return toQColor(kit::success); }
QColor Tokens::violet() const { return toQColor(kit::violet); }
QColor Tokens::warning() const { return toQColor(kit::warning); }
QColor Tokens::danger() const { return toQColor(kit::danger); }

QVariantList Tokens::accentGradient() const {
  QVariantList colors;
  for (const kit::Rgba& c : kit::accentGradientColors) colors.append(toQColor(c));
  return colors;
}

QColor Tokens::primaryAt(double opacity) const { return toQColor(kit::primary(appearanceOf(dark_)).withOpacity(opacity)); }

QColor Tokens::rowSymbolColor(const QColor& tint, const QString& icon) const {
  return toQColor(kit::rowSymbolColor(fromQColor(tint), icon.toStdString(), appearanceOf(dark_), increaseContrast_));
}

// Unlike the row symbol colour, tile colours take no account of contrast, only of appearance.
QColor Tokens::iconTileFill(const QString& style, const QColor& color) const {
  return toQColor(kit::iconTileFill(tileStyle(style, color), appearanceOf(dark_)));
}

QColor Tokens::iconTileSymbol(const QString& style, const QColor& color) const {
  return toQColor(kit::iconTileSymbol(tileStyle(style, color), appearanceOf(dark_)));
}

QFont Tokens::appFont(double size, int weight, bool monospaced) const {
  // The namespace is needed: the member of the same name would hide the free function. Whether the
  // own faces are available is asked at each call.
  return quillory::appFont(size, weight, monospaced, textScale_, fonts_.available());
}

double Tokens::scaled(double base) const { return kit::ScaledControlSize(base, textScale_).value(); }

bool Tokens::accessibilityTextSize() const { return kit::isAccessibilityTextSize(textScale_); }

QFont Tokens::textStyle(const QString& style, int weight) const { return systemFace(textStyleSize(style), weight); }

double Tokens::textStyleSize(const QString& style) const {
  // A style of 16 at scale 1.5 gives 24 kit points, which textStyle() then turns into an 18 pt
  // font.
  return kit::textStyleSize(textStyleNamed(style)) * textScale_;
}

// Height, symbol and label size come from the same scaled dock size, so they grow together with
// the text scale.
double Tokens::dockHeight(const QString& size) const { return kit::ScaledDockSize(dockSize(size), textScale_).height(); }

double Tokens::dockIconSize(const QString& size) const {
  return kit::ScaledDockSize(dockSize(size), textScale_).iconSize();
}

QFont Tokens::dockLabelFont(const QString& size) const {
  // The label size already includes the text scale; multiplying by it again would enlarge the
  // label twice.
  return systemFace(kit::ScaledDockSize(dockSize(size), textScale_).labelFontSize(), QFont::DemiBold);
}


}  // namespace quillory
