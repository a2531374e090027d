#pragma once
// Reading the change events of an inotify descriptor made with IN_NONBLOCK.
#include <sys/inotify.h>

#include <functional>

namespace quillory::files {

// Hands every event waiting on `fd` to `handle`, in order, and returns when none is left.
void readInotifyEvents(int fd, const std::function<void(const inotify_event&)>& handle);

}  // namespace quillory::files
