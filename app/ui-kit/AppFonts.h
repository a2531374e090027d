#pragma once
// The program's own typeface: the Geist faces (proportional and monospaced) that ship with the
// kit, registered for this process only. Without them every text uses the system font at the
// requested size and weight.
#include <QFont>
#include <QString>
#include <QStringList>
#include <vector>

namespace quillory {

// The six faces, in the order they are registered.
inline const QStringList kAppFontFaces = {"Geist-Regular",     "Geist-Medium",     "Geist-SemiBold",
                                          "Geist-Bold",        "GeistMono-Regular", "GeistMono-Medium"};

// The proportional face for a weight (QFont::Weight, 100..900).
QString appFontName(int weight);
// The monospaced face for a weight.
QString appMonoFontName(int weight);

// Registers the faces found in `folder` (top level first, then its "Fonts" folder); a face found
// in neither is skipped and a failed registration is ignored. The faces count as usable exactly
// when the semibold face came through. The registrations' ids are added to `ids` when given.
bool registerAppFonts(const QString& folder, std::vector<int>* ids = nullptr);

// The kit's own faces, registered while any lease is held: each window's engine holds one (through
// its Tokens), and the end of the last one removes them, so that a program whose windows are closed
// keeps neither the faces' data nor their font engines. Main thread.
class AppFontsLease {
 public:
  AppFontsLease();
  ~AppFontsLease();
  AppFontsLease(const AppFontsLease&) = delete;
  AppFontsLease& operator=(const AppFontsLease&) = delete;
  // Whether the faces are usable.
  bool available() const;
};

// The font for `size` points (at the default text size) and `weight`, monospaced or not.
// `textScale` is the desktop's text size relative to the default: the own faces follow it, the
// system-font fallback keeps exactly `size`.
QFont appFont(double size, int weight, bool monospaced, double textScale, bool ownFaces);

}  // namespace quillory
