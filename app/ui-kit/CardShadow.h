#pragma once
// The shadow under the kit's floating cards, as a canvas draws a rounded rectangle of black at
// `strength` with a shadow: the shape moved `offsetY` down and blurred (a Gaussian of deviation
// blur / 2, here three box blurs of about that spread), and the shape itself over it, within the
// item with the card `margin` in from each side. Made with running sums, so its cost does not
// grow with the blur, once per size and look, and kept until either changes. Main thread.
#include <QImage>
#include <QQuickPaintedItem>

namespace quillory {

struct CardShadowLook {
  double radius = 0;    // of the card's corners
  double blur = 0;      // as a canvas's shadowBlur
  double offsetY = 0;   // down
  double strength = 0;  // the shadow's opacity under the card
  double margin = 0;    // from each side of the image to the card
  bool operator==(const CardShadowLook&) const = default;
};

// The shadow of a card in an image of `size` device pixels at `scale` device pixels per point,
// black with premultiplied alpha.
QImage cardShadowImage(QSize size, double scale, const CardShadowLook& look);

class CardShadow : public QQuickPaintedItem {
  Q_OBJECT
  Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY lookChanged)
  Q_PROPERTY(double blur READ blur WRITE setBlur NOTIFY lookChanged)
  Q_PROPERTY(double offsetY READ offsetY WRITE setOffsetY NOTIFY lookChanged)
  Q_PROPERTY(double strength READ strength WRITE setStrength NOTIFY lookChanged)
  Q_PROPERTY(double margin READ margin WRITE setMargin NOTIFY lookChanged)
 public:
  explicit CardShadow(QQuickItem* parent = nullptr);

  double radius() const { return look_.radius; }
  double blur() const { return look_.blur; }
  double offsetY() const { return look_.offsetY; }
  double strength() const { return look_.strength; }
  double margin() const { return look_.margin; }
  void setRadius(double value) { change(look_.radius, value); }
  void setBlur(double value) { change(look_.blur, value); }
  void setOffsetY(double value) { change(look_.offsetY, value); }
  void setStrength(double value) { change(look_.strength, value); }
  void setMargin(double value) { change(look_.margin, value); }

  void paint(QPainter* painter) override;

 signals:
  void lookChanged();

 private:
  void change(double& field, double value);

  CardShadowLook look_;
  QImage image_;  // for imageLook_ at the image's size
  CardShadowLook imageLook_;
  double imageScale_ = 0;
};

}  // namespace quillory
