#pragma once
// The desktop's own settings, where the program sends the user: the accessibility or sound panel
// of GNOME's or KDE's settings program, when one of them is installed.
#include <functional>

namespace quillory {

// Opens the desktop's accessibility settings; empty when the desktop offers none that we know.
std::function<void()> desktopAccessibilitySettings();
// Opens the desktop's sound settings (input devices); empty when the desktop offers none.
std::function<void()> desktopSoundSettings();

}  // namespace quillory
