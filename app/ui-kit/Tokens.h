#pragma once
// The kit's tokens for QML, as the singleton "Tokens" of the module Quillory.UiKit: the colours
// of the current appearance, the contrast-dependent opacities, the accessibility preferences the
// views follow (from the desktop, DesktopAppearance), the text size and the application font.
#include <QColor>
#include <QFont>
#include <QObject>
#include <QVariantList>

#include "app/ui-kit/AppFonts.h"

namespace quillory {

class DesktopAppearance;

class Tokens : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY changed)
  Q_PROPERTY(double textScale READ textScale WRITE setTextScale NOTIFY changed)
  Q_PROPERTY(bool increaseContrast READ increaseContrast WRITE setIncreaseContrast NOTIFY changed)
  Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY changed)
  Q_PROPERTY(QColor ink READ ink NOTIFY changed)
  Q_PROPERTY(QColor inkSecondary READ inkSecondary NOTIFY changed)
  Q_PROPERTY(QColor inkTertiary READ inkTertiary NOTIFY changed)
  Q_PROPERTY(QColor canvas READ canvas NOTIFY changed)
  Q_PROPERTY(QColor surface READ surface NOTIFY changed)
  Q_PROPERTY(QColor surfaceRaised READ surfaceRaised NOTIFY changed)
  Q_PROPERTY(QColor controlFill READ controlFill NOTIFY changed)
  Q_PROPERTY(QColor glass READ glass NOTIFY changed)
  Q_PROPERTY(QColor primary READ primary NOTIFY changed)
  Q_PROPERTY(QColor hairline READ hairline NOTIFY changed)
  Q_PROPERTY(double hairlineOpacity READ hairlineOpacity NOTIFY changed)
  Q_PROPERTY(double strokeOpacity READ strokeOpacity NOTIFY changed)
  Q_PROPERTY(double neutralFillOpacity READ neutralFillOpacity NOTIFY changed)
  Q_PROPERTY(QColor accent READ accent CONSTANT)
  Q_PROPERTY(QColor recording READ recording CONSTANT)
  Q_PROPERTY(QColor success READ success CONSTANT)
  Q_PROPERTY(QColor violet READ violet CONSTANT)
  Q_PROPERTY(QColor warning READ warning CONSTANT)
  Q_PROPERTY(QColor danger READ danger CONSTANT)
  Q_PROPERTY(QColor accentGreen READ success CONSTANT)
  Q_PROPERTY(QColor accentAmber READ warning CONSTANT)
  Q_PROPERTY(QVariantList accentGradient READ accentGradient CONSTANT)
  // Whether the text size is one of the accessibility sizes.
  Q_PROPERTY(bool accessibilityTextSize READ accessibilityTextSize NOTIFY changed)

 public:
  // Follows `appearance`, the process's one reader unless a test gives its own.
  explicit Tokens(QObject* parent = nullptr);
  explicit Tokens(DesktopAppearance& appearance, QObject* parent = nullptr);

  bool dark() const { return dark_; }
  void setDark(bool on);
  double textScale() const { return textScale_; }
  void setTextScale(double scale);
  bool increaseContrast() const { return increaseContrast_; }
  void setIncreaseContrast(bool on);
  bool reduceMotion() const { return reduceMotion_; }
  void setReduceMotion(bool on);

  QColor ink() const;
  QColor inkSecondary() const;
  QColor inkTertiary() const;
  QColor canvas() const;
  QColor surface() const;
  QColor surfaceRaised() const;
  QColor controlFill() const;
  QColor glass() const;
  QColor primary() const;
  QColor hairline() const;
  double hairlineOpacity() const;
  double strokeOpacity() const;
  double neutralFillOpacity() const;
  QColor accent() const;
  QColor recording() const;
  QColor success() const;
  QColor violet() const;
  QColor warning() const;
  QColor danger() const;
  QVariantList accentGradient() const;
  bool accessibilityTextSize() const;

  // The calls below depend on light or dark; a binding names a property first, so that it follows
  // the desktop's switch while a window shows: `(Tokens.dark, Tokens.primaryAt(0.06))`.
  // The primary colour at an opacity.
  Q_INVOKABLE QColor primaryAt(double opacity) const;
  // The symbol colour of a settings row with this title tint and symbol.
  Q_INVOKABLE QColor rowSymbolColor(const QColor& tint, const QString& icon) const;
  // Fill and symbol colour of an icon tile of style "soft", "solid" or "neutral".
  Q_INVOKABLE QColor iconTileFill(const QString& style, const QColor& color) const;
  Q_INVOKABLE QColor iconTileSymbol(const QString& style, const QColor& color) const;
  // The application font at `size` points and `weight` (QFont::Weight, 100..900): the own Geist
  // faces following the text size, else the system font at exactly `size`.
  Q_INVOKABLE QFont appFont(double size, int weight = 400, bool monospaced = false) const;
  // The calls below depend on the text size; a binding that should follow its changes names the
  // property first: `Tokens.textScale, Tokens.scaled(34)`.
  // A control metric that follows the text size, at most 1.3 times its base.
  Q_INVOKABLE double scaled(double base) const;
  // The system font in a text style ("body", "headline", "subheadline", "caption", "caption2")
  // at the current text size, and that size in points.
  Q_INVOKABLE QFont textStyle(const QString& style, int weight = 400) const;
  Q_INVOKABLE double textStyleSize(const QString& style) const;
  // A dock control's height, symbol size and label font, for size "primary" or "secondary".
  Q_INVOKABLE double dockHeight(const QString& size) const;
  Q_INVOKABLE double dockIconSize(const QString& size) const;
  Q_INVOKABLE QFont dockLabelFont(const QString& size) const;

 signals:
  void changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void followPalette();
  void followDesktop();

  DesktopAppearance& appearance_;
  bool dark_ = false;
  double textScale_ = 1.0;
  AppFontsLease fonts_;  // the own faces, while this engine's windows may use them
  bool increaseContrast_ = false;
  bool reduceMotion_ = false;
};

}  // namespace quillory
