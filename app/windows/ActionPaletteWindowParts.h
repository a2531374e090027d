#pragma once
// What the action palette's window is made with: the clock, the keys, the caret, the clipboard
// and whether the window stays out of the window manager's hands or is a layer surface.
#include <functional>
#include <optional>
#include <string>

#include "app/dictation/DictationPorts.h"
#include "platform/clock/Clock.h"
#include "platform/input/GlobalKeys.h"

namespace quillory {

class WaylandConnection;

struct ActionPaletteWindowParts {
  Scheduler& scheduler;
  GlobalKeys* keys = nullptr;  // Escape in other applications; none: only in the palette
  std::function<std::optional<Rect>()> caretRect;
  std::function<std::optional<std::string>()> clipboardText;
  // In a Wayland session the program's windows are XWayland's: a managed window there is tiled
  // (sway) or given the focus (KWin) whatever it asks. Unmanaged, the palette floats over the
  // target and takes the keyboard only when clicked.
  bool unmanaged = false;
  // Where this connection's compositor offers the layer shell (sway, KWin), the palette is a layer
  // surface of its own instead: never tiled, never activated, given the keyboard only while its
  // field is typed into. None: a window.
  WaylandConnection* wayland = nullptr;
};

}  // namespace quillory
