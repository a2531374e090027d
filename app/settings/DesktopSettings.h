#pragma once
// The desktop's own settings, where the settings window sends the user: the accessibility panel
// of GNOME's or KDE's settings program, when one of them is installed.
#include <functional>

namespace quillory {

// Opens the desktop's accessibility settings; empty when the desktop offers none that we know.
std::function<void()> desktopAccessibilitySettings();

}  // namespace quillory
