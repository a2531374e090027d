#include "app/ui-kit/Tokens.h"

#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlEngine>

#include "app/ui-kit/ColorTokens.h"

static void initUiKitResources() { Q_INIT_RESOURCE(ui_kit); }

namespace quillory {
namespace {

QColor toQColor(const kit::Rgba& c) { return QColor::fromRgbF(float(c.r), float(c.g), float(c.b), float(c.a)); }
kit::Rgba fromQColor(const QColor& c) { return {c.redF(), c.greenF(), c.blueF(), c.alphaF()}; }

kit::IconTileStyle tileStyle(const QString& style, const QColor& color) {
  using Kind = kit::IconTileStyle::Kind;
  Kind kind = style == QLatin1String("soft") ? Kind::soft : style == QLatin1String("solid") ? Kind::solid : Kind::neutral;
  return {kind, fromQColor(color)};
}

}  // namespace

Tokens::Tokens(QObject* parent) : QObject(parent) {
  followPalette();
  if (qApp != nullptr) qApp->installEventFilter(this);
}

bool Tokens::eventFilter(QObject* watched, QEvent* event) {
  if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) followPalette();
  return QObject::eventFilter(watched, event);
}

void Tokens::followPalette() {
  bool dark = false;
  if (qobject_cast<QGuiApplication*>(qApp) != nullptr) {
    dark = kit::appearanceForBackground(fromQColor(QGuiApplication::palette().color(QPalette::Window))) ==
           kit::Appearance::dark;
  }
  if (dark == dark_) return;
  dark_ = dark;
  emit changed();
}

void Tokens::setIncreaseContrast(bool on) {
  if (on == increaseContrast_) return;
  increaseContrast_ = on;
  emit changed();
}

void Tokens::setReduceMotion(bool on) {
  if (on == reduceMotion_) return;
  reduceMotion_ = on;
  emit changed();
}

static kit::Appearance appearanceOf(bool dark) { return dark ? kit::Appearance::dark : kit::Appearance::light; }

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
QColor Tokens::hairline() const { return primaryAt(hairlineOpacity()); }
double Tokens::hairlineOpacity() const { return kit::hairlineOpacity(increaseContrast_); }
double Tokens::strokeOpacity() const { return kit::strokeOpacity(increaseContrast_); }
double Tokens::neutralFillOpacity() const { return kit::neutralFillOpacity(increaseContrast_); }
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

QColor Tokens::iconTileFill(const QString& style, const QColor& color) const {
  return toQColor(kit::iconTileFill(tileStyle(style, color), appearanceOf(dark_)));
}

QColor Tokens::iconTileSymbol(const QString& style, const QColor& color) const {
  return toQColor(kit::iconTileSymbol(tileStyle(style, color), appearanceOf(dark_)));
}

QFont Tokens::appFont(double size, int weight, bool monospaced) const {
  // No typeface of our own ships with the program: the system's font in the requested design.
  QFont font = QFontDatabase::systemFont(monospaced ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont);
  // Sizes are given in logical pixels; points at the standard 96 dots per inch match them.
  font.setPointSizeF(size * 72.0 / 96.0);
  font.setWeight(static_cast<QFont::Weight>(weight));
  return font;
}

void registerUiKit() {
  static const bool registered = [] {
    initUiKitResources();
    qmlRegisterSingletonType<Tokens>("Quillory.UiKit", 1, 0, "Tokens",
                                     [](QQmlEngine*, QJSEngine*) -> QObject* { return new Tokens; });
    return true;
  }();
  (void)registered;
}

}  // namespace quillory
