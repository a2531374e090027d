#pragma once
// What the action palette's window is made with: the clock, the keys, the caret and the
// clipboard.
#include <functional>
#include <optional>
#include <string>

#include "app/dictation/DictationPorts.h"
#include "platform/clock/Clock.h"
#include "platform/input/GlobalKeys.h"

namespace quillory {

struct ActionPaletteWindowParts {
  Scheduler& scheduler;
  GlobalKeys* keys = nullptr;  // Escape in other applications; none: only in the palette
  std::function<std::optional<Rect>()> caretRect;
  std::function<std::optional<std::string>()> clipboardText;
};

}  // namespace quillory
