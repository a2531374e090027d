/*
 * Checks the two ways a token dies, the guard leaving scope and an explicit revoke, by watching
 * both the token and the recorded effects of a guarded callback.
 */
#include "platform/concurrency/LifetimeGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillory {
namespace {

TEST(LifetimeGuard, TokensAndGuardedCallbacksDieWithTheOwner) {
  std::vector<std::string> ran;
  std::function<void(const std::string&)> later;
  AliveToken token;
  EXPECT_FALSE(token);  // a token of no owner
  {
    LifetimeGuard guard;
    token = guard.token();
    later = guard.guard([&ran](const std::string& what) { ran.push_back(what); });
    EXPECT_TRUE(token);
    later("while alive");
  }
  EXPECT_FALSE(token);
  later("after the owner");
  EXPECT_EQ(ran, std::vector<std::string>{"while alive"});
}

TEST(LifetimeGuard, RevokeEndsEarlierAndLaterTokens) {
  LifetimeGuard guard;
  AliveToken before = guard.token();
  int runs = 0;
  auto work = guard.guard([&runs] { ++runs; });
  guard.revoke();
  // The callback was wrapped while the owner lived, yet does nothing now: the token is tested at
  // each call, not at wrapping.
  work();
  EXPECT_FALSE(before);
  EXPECT_FALSE(guard.token());
  EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace quillory
