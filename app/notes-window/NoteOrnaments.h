#pragma once
// The small shared pieces of the note views that are not drawing alone: the words for how a
// dictation was delivered, and the icons of the applications notes went to (looked up once per
// application identifier for the life of the program, hits and misses alike).
#include <QImage>
#include <QQuickImageProvider>
#include <QString>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "app/notes-model/Transcript.h"

namespace quillory {

// "Arrived", "Pasted", "Copied", "Didn't land".
QString deliveryStatusLabel(Transcript::Delivery::Result result);
// One sentence on what happened to the text.
QString deliveryStatusDetail(Transcript::Delivery::Result result);

// The icon of an installed application by its identifier (the desktop entry's name, such as
// "org.gnome.TextEditor"): the entry's Icon in the icon theme, or an image file it names.
class AppIcons {
 public:
  static AppIcons& shared();
  // Empty for no identifier or an application that is not installed; asks the system once per
  // identifier.
  std::optional<QImage> icon(const std::string& identifier);
  int lookups() const { return lookups_; }

 private:
  std::map<std::string, QImage> found_;
  std::set<std::string> missing_;
  int lookups_ = 0;
};

// "image://appicon/<identifier>" for the views' NoteAppGlyph; an empty image when there is none.
class AppIconProvider final : public QQuickImageProvider {
 public:
  AppIconProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
  QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

}  // namespace quillory
