#pragma once
// One line describing the host, written once per process before the first model load.
#include <string>

#include "speech/runtime/AppLogger.h"

namespace sonwick::SystemInfo {

// Operating system, architecture, processor, core count and physical memory.
std::string summary();

// The first call logs "Host environment: " + summary() at info level; later calls do nothing.
void logOnce(const AppLogger& logger);

}  // namespace sonwick::SystemInfo
