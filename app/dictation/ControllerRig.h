#pragma once
// The controller built on its doubles, in virtual time: shared by the tests and the benchmark.
#include <QCoreApplication>
#include <memory>

#include "app/dictation/ControllerDoubles.h"
#include "app/notes-model/CloudSync.h"
#include "platform/defaults/MemorySettingsStore.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory::testing {

struct ControllerRig {
  explicit ControllerRig(const char* folderPrefix) : dir(folderPrefix) {
    static int argc = 1;
    static char name[] = "quillory-controller";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
  }

  // Made on first use, so that settings and doubles can be arranged before the model reads them.
  AppModel& model() {
    if (!model_) {
      HistoryStore::Options options;
      options.file = dir.path() / "notes.json";
      options.clock = &scheduler;
      history = std::make_unique<HistoryStore>(std::move(options));
      audio = std::make_unique<AudioStore>(dir.path() / "store");
      usage = std::make_unique<UsageStatistics>(defaults, scheduler);
      log = std::make_unique<RequestLog>(defaults);
      model_ = std::make_unique<AppModel>(AppModel::Services{
          .defaults = defaults,
          .keychain = keychain,
          .scheduler = scheduler,
          .recorder = recorder,
          .audio = *audio,
          .history = *history,
          .usage = *usage,
          .requestLog = *log,
          .cloud = cloud,
          .onDevice = onDevice,
          .desktop = desktop,
          .palette = hasPalette ? &palette : nullptr,
          .loginItem = loginItem,
          .cloudAccount = cloudAccount,
          .cloudSync = sync.get(),
          .onboarding = onboarding,
          .background = background,
          .toMain = toMain,
          .commandBar = &commandBar,
          .live = liveSessions != nullptr ? liveSessions : &live,
      });
    }
    return *model_;
  }

  // A note in the store, as if dictated earlier.
  Transcript storedNote(const std::string& text) {
    model();
    Transcript note = Transcript::make(text, scheduler.wallNow(), 2, "whisper-1");
    history->add(note);
    return note;
  }

  // One press to start, one to stop, then everything runs to its end.
  void dictate(double speak = 3.0) {
    model().toggleDictation();
    scheduler.advance(Seconds(speak));
    model().toggleDictation();
    scheduler.runAll();
  }

  files::PrivateTempDir dir;
  VirtualScheduler scheduler;
  MemorySettingsStore defaults;
  MemorySecretStore keychain;
  FakeRecorder recorder{scheduler, dir.path()};
  FakeCloud cloud{scheduler};
  FakeOnDevice onDevice{scheduler};
  FakeDesktop desktop{scheduler};
  FakePalette palette;
  bool hasPalette = true;  // false: the program has no palette window
  FakeCommandBar commandBar;
  FakeLiveSessions live{scheduler};
  std::unique_ptr<HistoryStore> history;
  std::unique_ptr<AudioStore> audio;
  std::unique_ptr<UsageStatistics> usage;
  std::unique_ptr<RequestLog> log;
  std::unique_ptr<CloudSync> sync;  // set by tests of the settings sync
  LoginItem* loginItem = nullptr;
  OnboardingWindow* onboarding = nullptr;  // set by tests of the first-run window
  CloudAccount* cloudAccount = nullptr;  // set by tests of the own cloud service
  // The worker and the way back to the main thread; empty: at once.
  std::function<void(std::function<void()>)> background;
  std::function<void(std::function<void()>)> toMain;
  LiveSessions* liveSessions = nullptr;  // in place of the fake `live`
  std::unique_ptr<AppModel> model_;
};

}  // namespace quillory::testing
