#pragma once
// The processing of one take, from transcription to delivery, as a chain of steps of which at
// most one waits at a time. Cancelling ends the waiting step at once with a cancellation; an
// answer that arrives after that (an engine that ignored its cancellation) is dropped.
#include <functional>
#include <memory>

#include "app/dictation/AppModel.h"

namespace quillory {

struct AppModel::Run {
  explicit Run(Scheduler& scheduler) : scheduler(scheduler) {}

  Scheduler& scheduler;
  bool cancelled = false;
  bool ended = false;
  bool detached = false;  // the model is gone: nothing of the run may touch it any more
  std::unique_ptr<CloudOperation> operation;  // the request being waited for
  OnDeviceEngines::Cancel cancelEngine;       // the on-device work being waited for
  ScheduledTask limit;                        // the on-device time limit
  ScheduledTask ticker;                       // the progress text
  int tickerCount = 0;
  std::function<void()> abort;  // ends the waiting step with a cancellation
  std::function<void()> done;   // told once when the run has ended

  void cancel() {
    cancelled = true;
    limit.reset();
    if (auto stop = std::exchange(cancelEngine, nullptr)) stop();
    operation.reset();
    if (auto end = std::exchange(abort, nullptr)) end();
  }

  // The model is going away: stops the work and drops every continuation.
  void detach() {
    detached = true;
    abort = nullptr;
    done = nullptr;
    limit.reset();
    ticker.reset();
    operation.reset();
    if (auto stop = std::exchange(cancelEngine, nullptr)) stop();
  }

  // Lets go of a finished request later: its own handler may be running right now.
  void retireOperation() {
    if (!operation) return;
    auto finished = std::shared_ptr<CloudOperation>(std::move(operation));
    scheduler.schedule(Seconds(0), [finished] {});
  }
};

// Wraps the continuation of a step: it runs once, either with the step's answer or with a
// cancellation when the run is cancelled first.
template <typename T>
std::function<void(Result<T>)> awaitStep(const std::shared_ptr<AppModel::Run>& run,
                                         std::function<void(Result<T>)> then) {
  auto fired = std::make_shared<bool>(false);
  run->abort = [fired, then] {
    if (*fired) return;
    *fired = true;
    then(Failure::cancellation());
  };
  return [weak = std::weak_ptr<AppModel::Run>(run), fired, then](Result<T> result) {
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
