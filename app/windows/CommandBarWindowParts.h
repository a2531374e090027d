#pragma once
// What the command bar's window is made with: the bar's host, the keys, the caret and the
// recorder of spoken instructions.
#include <functional>
#include <optional>

#include "app/command-bar/CommandBarHost.h"
#include "app/command-bar/InstructionRecorder.h"
#include "app/dictation/DictationPorts.h"
#include "platform/input/GlobalKeys.h"

namespace quillory {

struct CommandBarWindowParts {
  CommandBarHost& host;
  GlobalKeys* keys = nullptr;  // none: no hold-to-speak, keys by their Qt codes only
  std::function<std::optional<Rect>()> caretRect;
  InstructionRecorder::RecorderFactory makeRecorder;
  PostToMain post;
};

}  // namespace quillory
