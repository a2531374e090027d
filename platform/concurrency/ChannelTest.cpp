/*
 * Checks the channel's delivery order, its three ways to end and the interruption of a waiting
 * pop.
 */
#include "platform/concurrency/Channel.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace quillory {
namespace {

TEST(Channel, DeliversInOrderThenEndsOrThrows) {
  Channel<int> channel;
  std::jthread producer([&] {
    for (int i = 0; i < 1000; ++i) channel.push(i);
    // The error queues behind the values: the consumer must still get all 1000 before pop()
    // throws.
    channel.finish(std::make_exception_ptr(std::runtime_error("segmentation failed")));
  });
  int expected = 0;
  try {
    while (auto v = channel.pop()) EXPECT_EQ(*v, expected++);
    ADD_FAILURE() << "the producer's error was not thrown";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "segmentation failed");
  }
  EXPECT_EQ(expected, 1000);

  Channel<int> normal;
  normal.push(1);
  normal.finish();
  EXPECT_EQ(normal.pop(), 1);
  EXPECT_EQ(normal.pop(), std::nullopt);
  // A finished channel refuses values just as a terminated one does.
  EXPECT_FALSE(normal.push(2));
}

TEST(Channel, TerminateRefusesPushesAndStopEndsAWait) {
  Channel<int> channel;
  channel.terminate();
  EXPECT_FALSE(channel.push(1));
  EXPECT_EQ(channel.pop(), std::nullopt);

  Channel<int> waiting;
  std::stop_source stop;
  std::jthread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stop.request_stop();
  });
  // Nothing is pushed or finished, so only the stop request after 20 ms can end this wait.
  EXPECT_THROW(waiting.pop(stop.get_token()), CancelledError);
}

}  // namespace
}  // namespace quillory
