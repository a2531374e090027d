#pragma once
// Hands work from a platform thread back to the application's main thread.
#include <functional>

namespace quillory {

using PostToMain = std::function<void(std::function<void()>)>;

// Queues the work on the Qt main thread's event loop.
PostToMain qtMainThread();

}  // namespace quillory
