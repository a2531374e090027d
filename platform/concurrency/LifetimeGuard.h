#pragma once
// Tells work that outlives a call whether the object that started it still lives.
//
// The owner keeps a `LifetimeGuard` as a member; callbacks that may run later (posted to the
// main thread, scheduled, handed to a service) carry an `AliveToken` or are wrapped with
// `guard()`. Once the owner is destroyed, or calls `revoke()`, every token reports false and
// every guarded callback does nothing. Check a token on the thread that destroys the owner
// (normally the main thread): a check elsewhere can race with the destruction.
#include <atomic>
#include <memory>
#include <utility>

namespace quillory {

class AliveToken {
 public:
  // A token of no owner: never alive.
  AliveToken() = default;

  bool alive() const { return flag_ && flag_->load(std::memory_order_acquire); }
  explicit operator bool() const { return alive(); }

  // `work` wrapped so that it runs (with any arguments) only while the owner lives.
  template <typename Work>
  auto guard(Work work) const {
    return [token = *this, work = std::move(work)](auto&&... args) mutable {
      if (token) work(std::forward<decltype(args)>(args)...);
    };
  }

 private:
  friend class LifetimeGuard;
  explicit AliveToken(std::shared_ptr<const std::atomic<bool>> flag) : flag_(std::move(flag)) {}
  std::shared_ptr<const std::atomic<bool>> flag_;
};

class LifetimeGuard {
 public:
  LifetimeGuard() = default;
  ~LifetimeGuard() { revoke(); }
  LifetimeGuard(const LifetimeGuard&) = delete;
  LifetimeGuard& operator=(const LifetimeGuard&) = delete;

  AliveToken token() const { return AliveToken(flag_); }
  template <typename Work>
  auto guard(Work work) const {
    return token().guard(std::move(work));
  }
  // Ends the owner's lifetime early (a cancelled operation): the tokens handed out so far, and
  // any handed out later, report false.
  void revoke() { flag_->store(false, std::memory_order_release); }

 private:
  std::shared_ptr<std::atomic<bool>> flag_ = std::make_shared<std::atomic<bool>>(true);
};

}  // namespace quillory
