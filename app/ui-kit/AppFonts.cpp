#include "app/ui-kit/AppFonts.h"

#include <sys/mman.h>
#include <unistd.h>

#include <QFileInfo>
#include <QFontDatabase>
#include <QResource>
#include <cstdint>

namespace quillory {
namespace {

// The faces ship as resources of the kit's QML module, in a resource file of their own
// (ui_kit_fonts.qrc), so that their data lies together in the program's file.
constexpr const char* kResourceFolder = ":/qt-project.org/imports/Quillory/UiKit";

// Qt reads a face out of its resource into copies of its own (at its registration, and for each
// font engine made from it). Once the faces are removed, the resource's pages, mapped from the
// program's file, would stay resident for the rest of the process: the whole pages inside a face's
// data are dropped from the mapping then (read again from the file, should the faces be
// registered again).
void releaseResourcePages(const QString& path) {
  const QResource resource(path);
  if (!resource.isValid() || resource.data() == nullptr) return;
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(resource.data());
  const std::uintptr_t first = (begin + page - 1) / page * page;
  const std::uintptr_t last = (begin + static_cast<std::uintptr_t>(resource.size())) / page * page;
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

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
  for (const QString& face : kAppFontFaces) releaseResourcePages(QString::fromLatin1(kResourceFolder) + "/Fonts/" + face + ".ttf");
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
