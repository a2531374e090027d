#include "platform/concurrency/SerialQueue.h"

#include <gtest/gtest.h>

#include <string>

namespace quillory {
namespace {

TEST(SerialQueue, RunsInOrderRunsSyncOnItselfAtOnceAndFinishesWhatIsQueuedWhenDestroyed) {
  std::string order;
  {
    SerialQueue queue("test-serial");
    queue.async([&] { order += "a"; });
    queue.sync([&] {
      EXPECT_TRUE(queue.onQueue());
      queue.sync([&] { order += "b"; });  // on the queue: runs at once instead of waiting for itself
    });
    EXPECT_EQ(order, "ab");
    EXPECT_FALSE(queue.onQueue());
    for (char c : std::string("cde")) queue.async([&order, c] { order += c; });
  }
  EXPECT_EQ(order, "abcde");
}

}  // namespace
}  // namespace quillory
