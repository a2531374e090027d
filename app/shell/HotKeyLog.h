#pragma once
#include "platform/log/Logger.h"

namespace quillory {

// The log of the global shortcuts, shared by the hot keys, push-to-talk, the wiring and the
// dictation controller's toggle.
const Logger& hotKeyLog();

}  // namespace quillory
