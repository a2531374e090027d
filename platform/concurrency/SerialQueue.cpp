/*
 * Callers append work under the mutex and a single thread takes it from the front, running each
 * item outside the lock so that work can queue more.
 */
#include "platform/concurrency/SerialQueue.h"

#include <future>
#include <pthread.h>

namespace quillory {

SerialQueue::SerialQueue(std::string name) : name_(std::move(name)) {
  thread_ = std::thread([this] { loop(); });
  // Linux allows 16 bytes with the terminator; a longer name would be refused whole.
  pthread_setname_np(thread_.native_handle(), name_.substr(0, 15).c_str());
}

SerialQueue::~SerialQueue() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SerialQueue::async(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(work));
  }
  wake_.notify_one();
}

void SerialQueue::sync(const std::function<void()>& work) {
  if (onQueue()) {
    work();
    return;
  }
  std::promise<void> done;
  async([&] {
    work();
    done.set_value();
  });
  done.get_future().wait();
}

void SerialQueue::loop() {
  while (true) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return ending_ || !items_.empty(); });
      // Tests the queue rather than ending_, so two items left at destruction both run before the
      // thread ends.
      if (items_.empty()) return;
      work = std::move(items_.front());
      items_.pop_front();
    }
    work();
  }
}

}  // namespace quillory
