#pragma once
// A serial work queue on its own thread: work items run one at a time, in the order queued.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace quillory {

class SerialQueue {
 public:
  explicit SerialQueue(std::string name);
  // Runs what is queued, then ends the thread.
  ~SerialQueue();
  SerialQueue(const SerialQueue&) = delete;
  SerialQueue& operator=(const SerialQueue&) = delete;

  void async(std::function<void()> work);
  // Runs `work` on the queue and waits for it (runs it at once when called on the queue).
  void sync(const std::function<void()>& work);
  bool onQueue() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  void loop();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> items_;
  bool ending_ = false;
  std::string name_;
  std::thread thread_;
};

}  // namespace quillory
