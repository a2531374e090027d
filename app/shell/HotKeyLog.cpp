/*
 * Creates one logger on the first call and keeps returning it.
 */
#include "app/shell/HotKeyLog.h"

namespace quillory {

const Logger& hotKeyLog() {
  static const Logger log("com.brindle", "hotkey");
  return log;
}

}  // namespace quillory
