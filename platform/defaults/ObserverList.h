#pragma once
// Callbacks registered through RAII subscriptions, for stores that tell observers about changes
// without depending on Qt.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace quillory {

// Ends an observation when reset, reassigned or destroyed. Safe to outlive the observed object.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      reset();
      cancel_ = std::exchange(other.cancel_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { reset(); }

  void reset() {
    if (cancel_) std::exchange(cancel_, nullptr)();
  }
  bool active() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

// Callbacks are called in the order they were added, on the thread that calls notify(). A
// callback may add or end subscriptions while it runs; one ended during a notification is not
// called after that.
template <typename... Args>
class ObserverList {
 public:
  using Callback = std::function<void(Args...)>;

  [[nodiscard]] Subscription add(Callback callback) {
    std::lock_guard lock(state_->mutex);
    const auto id = state_->nextId++;
    state_->callbacks.emplace(id, std::make_shared<Callback>(std::move(callback)));
    return Subscription([weak = std::weak_ptr<State>(state_), id] {
      if (auto state = weak.lock()) {
        std::lock_guard lock(state->mutex);
        state->callbacks.erase(id);
      }
    });
  }

  void notify(Args... args) const {
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Callback>>> current;
    {
      std::lock_guard lock(state_->mutex);
      current.assign(state_->callbacks.begin(), state_->callbacks.end());
    }
    for (const auto& [id, callback] : current) {
      bool stillThere = false;
      {
        std::lock_guard lock(state_->mutex);
        stillThere = state_->callbacks.count(id) != 0;
      }
      if (stillThere) (*callback)(args...);
    }
  }

  bool empty() const {
    std::lock_guard lock(state_->mutex);
    return state_->callbacks.empty();
  }

 private:
  struct State {
    std::mutex mutex;
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, std::shared_ptr<Callback>> callbacks;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace quillory
