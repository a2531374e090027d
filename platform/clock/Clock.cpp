/*
 * Holds the shared SystemClock, built on the first call to instance().
 */
#include "platform/clock/Clock.h"

namespace quillory {

SystemClock& SystemClock::instance() {
  static SystemClock clock;
  return clock;
}

}  // namespace quillory
