#pragma once
// Test double of the update engine: it keeps every request so that a test answers it when it
// likes, and records the install hand-offs.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/updater/UpdateEngine.h"
#include "app/updater/UpdateError.h"

namespace quillory::testing {

// Keeps every request so that the test answers it when it likes.
struct ScriptedUpdateEngine final : UpdateEngine {
  std::deque<std::function<void(CheckResult)>> checks;
  std::function<void(PrepareResult)> prepared;
  Progress progress;
  int cancels = 0;
  std::vector<bool> installs;  // the relaunch flag of each hand-off
  std::optional<std::string> installFailure;

  void check(std::function<void(CheckResult)> done) override { checks.push_back(std::move(done)); }
  void prepare(const Release&, Progress p, std::function<void(PrepareResult)> done) override {
    progress = std::move(p);
    prepared = std::move(done);
  }
  void cancel() override { ++cancels; }
  void install(const InstalledCopy&, bool relaunch) override {
    if (installFailure) throw UpdateError(*installFailure);
    installs.push_back(relaunch);
  }
  void answer(CheckResult result) {
    ASSERT_FALSE(checks.empty());
    auto done = std::move(checks.front());
    checks.pop_front();
    done(std::move(result));
  }
};

}  // namespace quillory::testing
