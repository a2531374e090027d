#include "app/ui-kit/AppFonts.h"

#include <QFileInfo>
#include <QFontDatabase>

namespace quillory {
namespace {

// The faces ship as resources of the kit's QML module.
constexpr const char* kResourceFolder = ":/qt-project.org/imports/Quillory/UiKit";

// Sizes are given in logical pixels; points at the standard 96 dots per inch match them.
double points(double size) { return size * 72.0 / 96.0; }

}  // namespace

QString appFontName(int weight) {
  if (weight >= QFont::Bold) return QStringLiteral("Geist-Bold");
  if (weight >= QFont::DemiBold) return QStringLiteral("Geist-SemiBold");
  if (weight >= QFont::Medium) return QStringLiteral("Geist-Medium");
  return QStringLiteral("Geist-Regular");
}

QString appMonoFontName(int weight) {
  return weight >= QFont::Medium ? QStringLiteral("GeistMono-Medium") : QStringLiteral("GeistMono-Regular");
}

bool registerAppFonts(const QString& folder, std::vector<int>* ids) {
  bool semibold = false;
  for (const QString& face : kAppFontFaces) {
    QString file;
    for (const QString& candidate : {folder + "/" + face + ".ttf", folder + "/Fonts/" + face + ".ttf"}) {
      if (QFileInfo::exists(candidate)) {
        file = candidate;
        break;
      }
    }
    if (file.isEmpty()) continue;
    const int id = QFontDatabase::addApplicationFont(file);
    if (id >= 0 && ids != nullptr) ids->push_back(id);
    if (id >= 0 && face == QLatin1String("Geist-SemiBold")) {
      semibold = QFontDatabase::applicationFontFamilies(id).contains(QLatin1String("Geist"));
    }
  }
  return semibold;
}

namespace {

struct LeasedFonts {
  int leases = 0;
  bool available = false;
  std::vector<int> ids;
};

LeasedFonts& leasedFonts() {
  static LeasedFonts fonts;
  return fonts;
}

}  // namespace

AppFontsLease::AppFontsLease() {
  LeasedFonts& fonts = leasedFonts();
  if (fonts.leases++ == 0) fonts.available = registerAppFonts(QString::fromLatin1(kResourceFolder), &fonts.ids);
}

AppFontsLease::~AppFontsLease() {
  LeasedFonts& fonts = leasedFonts();
  if (--fonts.leases > 0) return;
  for (const int id : fonts.ids) QFontDatabase::removeApplicationFont(id);
  fonts.ids.clear();
  fonts.available = false;
}

bool AppFontsLease::available() const { return leasedFonts().available; }

QFont appFont(double size, int weight, bool monospaced, double textScale, bool ownFaces) {
  if (!ownFaces) {
    QFont font = QFontDatabase::systemFont(monospaced ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont);
    font.setPointSizeF(points(size));
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
  }
  // Each face is a family member of its own weight; the family name and the weight select it.
  QFont font(monospaced ? QStringLiteral("Geist Mono") : QStringLiteral("Geist"));
  const QString face = monospaced ? appMonoFontName(weight) : appFontName(weight);
  const int faceWeight = face.endsWith(QLatin1String("Bold"))       ? QFont::Bold
                         : face.endsWith(QLatin1String("SemiBold")) ? QFont::DemiBold
                         : face.endsWith(QLatin1String("Medium"))   ? QFont::Medium
                                                                    : QFont::Normal;
  font.setWeight(static_cast<QFont::Weight>(faceWeight));
  font.setStyleHint(monospaced ? QFont::Monospace : QFont::SansSerif);
  font.setPointSizeF(points(size) * textScale);
  return font;
}

}  // namespace quillory
