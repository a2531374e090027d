/*
 * Checks the virtual scheduler's order, cancellation and wall time without real waiting.
 */
#include "platform/clock/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <string>

namespace quillory {
namespace {

TEST(VirtualScheduler, RunsTasksInDueOrderAtTheirTime) {
  VirtualScheduler scheduler;
  const auto start = scheduler.now();
  std::string order;
  std::vector<double> times;
  scheduler.schedule(Seconds(0.5), [&] {
    order += "b";
    times.push_back(scheduler.secondsSince(start));
  });
  scheduler.schedule(Seconds(0.15), [&] {
    order += "a";
    times.push_back(scheduler.secondsSince(start));
    // A task scheduled from a task runs in the same advance when it falls due in time.
    scheduler.schedule(Seconds(0.1), [&] { order += "c"; });
  });
  const auto dropped = scheduler.schedule(Seconds(0.2), [&] { order += "x"; });
  scheduler.cancel(dropped);

  scheduler.advance(Seconds(0.1));
  EXPECT_EQ(order, "");
  // Moves from 0.1 to 0.6 s: a runs at 0.15 and schedules c for 0.25, which comes before b at 0.5.
  scheduler.advance(Seconds(0.5));
  EXPECT_EQ(order, "acb");
  EXPECT_DOUBLE_EQ(times[0], 0.15);
  EXPECT_DOUBLE_EQ(times[1], 0.5);
  EXPECT_NEAR(scheduler.secondsSince(start), 0.6, 1e-9);
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST(VirtualScheduler, ScheduledTaskHandleCancelsOnReset) {
  VirtualScheduler scheduler;
  int runs = 0;
  {
    // Leaving the scope destroys the handle, which cancels the task before its time.
    ScheduledTask task(scheduler, Seconds(1), [&] { ++runs; });
    EXPECT_TRUE(task.active());
  }
  ScheduledTask kept(scheduler, Seconds(1), [&] { ++runs; });
  // The move empties kept, so its destructor cannot cancel what restarted now holds.
  ScheduledTask restarted = std::move(kept);
  // Assigning cancels the 1 s task taken from kept; only the 2 s one is left, so runs ends at 10,
  // not 11.
  restarted = ScheduledTask(scheduler, Seconds(2), [&] { runs += 10; });
  scheduler.runAll();
  EXPECT_EQ(runs, 10);
}

TEST(VirtualScheduler, WallTimeMovesWithVirtualTime) {
  VirtualScheduler scheduler(WallTime(std::chrono::seconds(100)));
  scheduler.advance(Seconds(2.5));
  EXPECT_EQ(scheduler.wallNow(), WallTime(std::chrono::milliseconds(102500)));
}

}  // namespace
}  // namespace quillory
