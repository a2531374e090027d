#pragma once
// The states a window of the X server holds in its _NET_WM_STATE, read as another client reads
// them ("_NET_WM_STATE_SKIP_TASKBAR", ...).
#include <string>
#include <vector>

namespace quillory::testing {

// The names of the window's states, in their order; empty when it has none or cannot be read.
std::vector<std::string> windowStates(unsigned long window);

}  // namespace quillory::testing
