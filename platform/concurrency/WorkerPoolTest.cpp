#include "platform/concurrency/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/concurrency/LifetimeGuard.h"

namespace quillory {
namespace {

// Counts events and lets a test wait for a count without a time limit of its own.
class Counter {
 public:
  void add() {
    std::lock_guard lock(mutex_);
    ++count_;
    changed_.notify_all();
  }
  void waitFor(int count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return count_ >= count; });
  }
  int count() {
    std::lock_guard lock(mutex_);
    return count_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int count_ = 0;
};

// Blocks a job until the gate opens or the job is asked to stop.
class Gate {
 public:
  // True when the gate opened, false when the job was stopped first.
  bool pass(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    return opened_.wait(lock, stop, [&] { return open_; });
  }
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    opened_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable_any opened_;
  bool open_ = false;
};

TEST(WorkerPool, RunsNoMoreJobsAtOnceThanItsBound) {
  Gate gate;
  Counter started, finished;
  WorkerPool pool("test-pool", 2);
  for (int i = 0; i < 3; ++i) {
    pool.submit([&](std::stop_token stop) {
      started.add();
      gate.pass(stop);
      finished.add();
    });
  }
  started.waitFor(2);
  EXPECT_EQ(started.count(), 2);  // both threads are held at the gate; the third job waits
  gate.open();
  finished.waitFor(3);
  EXPECT_EQ(started.count(), 3);
}

TEST(WorkerPool, DestructionStopsRunningJobsWaitsForThemAndDropsQueuedOnes) {
  Counter started;
  Gate neverOpened;
  std::atomic<bool> sawStop{false};
  std::atomic<bool> queuedRan{false};
  std::stop_source queued;
  {
    WorkerPool pool("test-pool", 1);
    pool.submit([&](std::stop_token stop) {
      started.add();
      sawStop = !neverOpened.pass(stop);
    });
    queued = pool.submit([&](std::stop_token) { queuedRan = true; });
    started.waitFor(1);
  }
  EXPECT_TRUE(sawStop);  // the running job saw the stop and ended before the pool did
  EXPECT_FALSE(queuedRan);
  EXPECT_TRUE(queued.stop_requested());
}

TEST(WorkerPool, CancelsOneJobThroughItsStopSource) {
  Counter started, finished;
  Gate neverOpened;
  WorkerPool pool("test-pool", 1);
  std::stop_source own;
  std::atomic<bool> cancelled{false};
  pool.submit(
      [&](std::stop_token stop) {
        started.add();
        cancelled = !neverOpened.pass(stop);
        finished.add();
      },
      own);
  pool.submit([&](std::stop_token stop) {
    EXPECT_FALSE(stop.stop_requested());  // the next job has a token of its own
    finished.add();
  });
  started.waitFor(1);
  own.request_stop();
  finished.waitFor(2);
  EXPECT_TRUE(cancelled);
}

// An owner in the shape the application uses: work runs on its pool and reports through a
// guarded callback posted to a main thread that the test drains.
class Owner {
 public:
  Owner(std::deque<std::function<void()>>& mainThread, std::mutex& mainMutex, int& results)
      : main_(mainThread), mainMutex_(mainMutex), results_(results) {}
  void start(Counter& started, Gate& gate) {
    pool_.submit(
        [this, &started, &gate, report = guard_.guard([this] { ++results_; })](std::stop_token stop) {
          started.add();
          gate.pass(stop);
          std::lock_guard lock(mainMutex_);
          main_.push_back(report);
        });
  }

 private:
  std::deque<std::function<void()>>& main_;
  std::mutex& mainMutex_;
  int& results_;
  LifetimeGuard guard_;
  WorkerPool pool_{"test-owner"};
};

TEST(WorkerPool, NoResultReachesAnOwnerDestroyedWhileItsJobRuns) {
  std::deque<std::function<void()>> mainThread;
  std::mutex mainMutex;
  int results = 0;
  Counter started;
  Gate gate;
  auto owner = std::make_unique<Owner>(mainThread, mainMutex, results);
  owner->start(started, gate);
  started.waitFor(1);
  owner.reset();  // stops the job, which still posts its report before the pool ends
  ASSERT_EQ(mainThread.size(), 1u);
  for (auto& work : mainThread) work();
  EXPECT_EQ(results, 0);
}

}  // namespace
}  // namespace quillory
