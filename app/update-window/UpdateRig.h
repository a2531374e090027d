/*
 * Wires an update controller to a scripted engine, a virtual clock and settings in memory, so a
 * test decides when the engine answers and what it says. The controller owns the engine, while the
 * rig keeps a plain pointer to script it.
 */
#pragma once
// Test support: an update controller over a scripted engine in virtual time, with releases and
// what-is-new screens to show.
#include <memory>

#include "app/updater/ScriptedUpdateEngine.h"
#include "app/updater/UpdateController.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/defaults/MemorySettingsStore.h"

namespace quillory::testing {

inline Release releaseWith(std::int64_t build, std::optional<std::string> notes, std::vector<ReleaseNote> history = {}) {
  return Release{.version = "1." + std::to_string(build), .build = build, .url = "Quillory.zip", .size = 12'000'000,
                 .signature = "c2ln", .notes = std::move(notes), .minimumSystemVersion = std::nullopt,
                 .publishedAt = std::nullopt, .history = std::move(history)};
}

// The terminate callback holds `this`, so a rig must stay where it was made.
struct UpdateRig {
  explicit UpdateRig(bool withEngine = true) {
    // The pointer is taken before ownership moves into the controller; without an engine it stays
    // null.
    auto made = std::make_unique<ScriptedUpdateEngine>();
    engine = withEngine ? made.get() : nullptr;
    updates = std::make_unique<UpdateController>(UpdateController::Services{
        .defaults = defaults,
        .scheduler = clock,
        .engine = withEngine ? std::move(made) : nullptr,
        .unavailableReason = "This copy was not installed from a release, so it cannot update itself.",
        .currentBuild = 100,
        .currentVersion = "1.100",
        .feedHost = "updates.example.org",
        .terminate = [this] { ++terminations; },
    });
  }
  // A user's check answered with `release`: the offer is shown.
  void offer(const Release& release) {
    // The check comes first, so there is a question to answer. Needs a rig made with an engine.
    updates->check(true);
    engine->answer(release);
  }

  // Declared before `updates`, so the clock and the settings are destroyed after it.
  VirtualScheduler clock;
  MemorySettingsStore defaults;
  ScriptedUpdateEngine* engine = nullptr;
  int terminations = 0;
  std::unique_ptr<UpdateController> updates;
};

}  // namespace quillory::testing
