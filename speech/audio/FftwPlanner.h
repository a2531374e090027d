#pragma once
// FFTW's planner (making and destroying plans) is not thread-safe; every front end of the
// process that plans holds this one mutex while it does. Executing a plan needs no lock.
#include <mutex>

namespace sonwick {

std::mutex& fftwPlannerMutex();

}  // namespace sonwick
