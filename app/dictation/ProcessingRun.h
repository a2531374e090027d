#pragma once
// The processing of one take (or of an imported piece, or a spoken instruction), from
// transcription to delivery, as a chain of steps on the main thread of which at most one waits
// at a time: for a cloud request or an on-device engine.
//
// Each run has a stop source. A stop (the user cancels, or the owner ends) ends the waiting step
// at once with a cancellation, cancels the engine and drops the request; an answer that arrives
// after that (an engine that ignored its cancellation) is dropped. `ProcessingRuns` owns every
// run the controller starts: ending it detaches each run and stops it, so that no step of a run
// touches the controller once it is gone. The steps run on the main thread, which also ends the
// owner, so there is no thread of a run left to wait for; the engines' threads belong to the
// engines, which end them.
#include <functional>
#include <memory>
#include <stop_token>
#include <vector>

#include "app/dictation/DictationPorts.h"
#include "platform/clock/Clock.h"

namespace quillory {

class ProcessingRun {
 public:
  explicit ProcessingRun(Scheduler& scheduler) : scheduler(scheduler) {}
  ProcessingRun(const ProcessingRun&) = delete;
  ProcessingRun& operator=(const ProcessingRun&) = delete;

  std::stop_token stopToken() const { return stop_.get_token(); }
  bool cancelled() const { return stop_.stop_requested(); }
  // Requests the stop: the waiting step ends with a cancellation.
  void cancel() { stop_.request_stop(); }
  // The owner is going away: drops every continuation, then stops the work.
  void detach() {
    detached = true;
    abort = nullptr;
    done = nullptr;
    ticker.reset();
    stop_.request_stop();
  }
  // Lets go of a finished request later: its own handler may be running right now.
  void retireOperation() {
    if (!operation) return;
    auto finished = std::shared_ptr<CloudOperation>(std::move(operation));
    scheduler.schedule(Seconds(0), [finished] {});
  }

  Scheduler& scheduler;
  bool ended = false;
  bool detached = false;                      // nothing of the run may touch the controller any more
  std::unique_ptr<CloudOperation> operation;  // the request being waited for
  OnDeviceEngines::Cancel cancelEngine;       // the on-device work being waited for
  ScheduledTask limit;                        // the time limit of the waiting step
  ScheduledTask ticker;                       // the progress text
  int tickerCount = 0;
  bool keyringAsked = false;  // the keyring's unlock prompt was shown for this run
  bool practice = false;      // a practice take of the first-run window: nothing of it is kept
  std::function<void()> abort;  // ends the waiting step with a cancellation
  std::function<void()> done;   // told once when the run has ended

 private:
  // Runs on the thread that requests the stop (the main thread), once.
  void halt() {
    limit.reset();
    if (auto stop = std::exchange(cancelEngine, nullptr)) stop();
    operation.reset();
    if (auto end = std::exchange(abort, nullptr)) end();
  }

  std::stop_source stop_;
  std::stop_callback<std::function<void()>> onStop_{stop_.get_token(), [this] { halt(); }};
};

// The owner of the controller's runs.
class ProcessingRuns {
 public:
  explicit ProcessingRuns(Scheduler& scheduler) : scheduler_(scheduler) {}
  ~ProcessingRuns() {
    for (const auto& weak : runs_) {
      if (auto run = weak.lock()) run->detach();
    }
  }
  ProcessingRuns(const ProcessingRuns&) = delete;
  ProcessingRuns& operator=(const ProcessingRuns&) = delete;

  // A new run, held by the continuations of its steps until it ends.
  std::shared_ptr<ProcessingRun> start() {
    std::erase_if(runs_, [](const std::weak_ptr<ProcessingRun>& run) { return run.expired(); });
    auto run = std::make_shared<ProcessingRun>(scheduler_);
    runs_.push_back(run);
    return run;
  }

 private:
  Scheduler& scheduler_;
  std::vector<std::weak_ptr<ProcessingRun>> runs_;
};

// Wraps the continuation of a step: it runs once, either with the step's answer or with a
// cancellation when the run is stopped first.
template <typename T>
std::function<void(Result<T>)> awaitStep(const std::shared_ptr<ProcessingRun>& run,
                                         std::function<void(Result<T>)> then) {
  auto fired = std::make_shared<bool>(false);
  run->abort = [fired, then] {
    if (*fired) return;
    *fired = true;
    then(Failure::cancellation());
  };
  return [weak = std::weak_ptr<ProcessingRun>(run), fired, then](Result<T> result) {
    if (*fired) return;
    *fired = true;
    auto held = weak.lock();
    if (held && held->detached) return;
    if (auto run = held) {
      run->abort = nullptr;
      run->cancelEngine = nullptr;
      run->limit.reset();
      run->retireOperation();
    }
    then(std::move(result));
  };
}

}  // namespace quillory
