#pragma once
// A value the tests of one program share (loaded models, mostly), made at its first use and
// released once the last test has run, while the process still runs normally. A static would
// keep it until the exit handlers, whose order against the libraries' own teardown nothing fixes.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <optional>
#include <utility>

namespace quillory::testing {

template <typename T>
class SharedUntilTestsEnd final : public ::testing::Environment {
 public:
  // Registers the value with the test program, which owns it from then on. Called at namespace
  // scope, before the tests run:
  //   auto& models = testing::SharedUntilTestsEnd<Models>::make([] { return Models::load(folder); });
  static SharedUntilTestsEnd& make(std::function<T()> make) {
    return *static_cast<SharedUntilTestsEnd*>(::testing::AddGlobalTestEnvironment(new SharedUntilTestsEnd(std::move(make))));
  }

  T& get() {
    std::lock_guard lock(mutex_);
    if (!value_) value_.emplace(make_());
    return *value_;
  }

  void TearDown() override {
    std::lock_guard lock(mutex_);
    value_.reset();
  }

 private:
  explicit SharedUntilTestsEnd(std::function<T()> make) : make_(std::move(make)) {}

  std::function<T()> make_;
  std::mutex mutex_;
  std::optional<T> value_;
};

}  // namespace quillory::testing
