// The tray glyphs read on a light and on a dark panel alike: drawn at tray size on either, each
// leaves a clear outline against the panel. The drawings are written under test-output/tray for a
// person to look at.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

namespace quillory {
namespace {

int lightness(QRgb c) { return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000; }

// The pixels that stand out from the panel's colour by more than a third of the range.
int standingOut(const QImage& image, QColor panel) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (std::abs(lightness(image.pixel(x, y)) - lightness(panel.rgb())) > 85) ++count;
    }
  }
  return count;
}

TEST(MenuBarIconsTest, EveryGlyphStandsOutOnLightAndDarkPanels) {
  const QString out = QDir::currentPath() + "/test-output/tray";
  QDir().mkpath(out);
  for (const char* name : {"MenuBarIcon", "MenuBarIconBusy", "MenuBarIconRecording", "MenuBarIconAlert"}) {
    QSvgRenderer glyph(QString(QUILLORY_ICONS "/%1.svg").arg(name));
    ASSERT_TRUE(glyph.isValid()) << name;
    for (QColor panel : {QColor("#f2f2f2"), QColor("#2b2b2b"), QColor("#000000")}) {
      QImage image(44, 44, QImage::Format_RGB32);
      image.fill(panel);
      QPainter painter(&image);
      glyph.render(&painter);
      painter.end();
      image.save(QString("%1/%2-on-%3.png").arg(out, name, panel.name().mid(1)));
      const int outline = standingOut(image, panel);
      // A tenth of the tray square at least, on every panel.
      EXPECT_GT(outline, 44 * 44 / 10) << name << " on " << panel.name().toStdString();
    }
  }
}

}  // namespace
}  // namespace quillory
