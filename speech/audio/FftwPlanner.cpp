/*
 * Holds the process's single planner mutex, built on the first call.
 */
#include "speech/audio/FftwPlanner.h"

namespace sonwick {

std::mutex& fftwPlannerMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace sonwick
