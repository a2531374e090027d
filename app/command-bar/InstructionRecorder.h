#pragma once
// Records one short spoken instruction for the command bar into a compressed file
// ("brindle-instruction-<UUID>.m4a" in the process's private temporary folder) and publishes the
// input level, about twenty times a second, for the microphone button. One take at a time. Lives
// on the main thread; the recorder's own thread only reports the end of the file.
#include <QObject>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/audio/MainThread.h"
#include "platform/audio/CompressedRecorder.h"
#include "platform/clock/Clock.h"
#include "platform/concurrency/LifetimeGuard.h"

namespace quillory {

class InstructionRecorder final : public QObject {
  Q_OBJECT
  Q_PROPERTY(float level READ level NOTIFY levelChanged)
 public:
  struct Take {
    std::filesystem::path file;
    double duration = 0;  // seconds
  };
  // The microphone would not record: the message to show.
  struct StartError : std::runtime_error {
    using std::runtime_error::runtime_error;
  };
  // Opens the microphone and creates the file; throws with the system's message when it cannot.
  using RecorderFactory = std::function<std::unique_ptr<audio::TakeRecorder>(
      const std::filesystem::path& file, audio::TakeRecorder::FinishHandler onFinished)>;

  // An empty folder is the process's private temporary folder.
  InstructionRecorder(RecorderFactory makeRecorder, Scheduler& scheduler, PostToMain post,
                      std::filesystem::path folder = {}, QObject* parent = nullptr);
  ~InstructionRecorder() override;

  // Drops any take, then starts a new one. Throws StartError.
  void start();
  // Ends the take; `done` receives it once its file is complete, or none when nothing records.
  void stop(std::function<void(std::optional<Take>)> done);
  // Ends the take and deletes its file.
  void discard();

  bool isRecording() const { return recorder_ != nullptr; }
  float level() const { return level_; }
  // The level shown for an average power: −50 dB and below 0, 0 dB and above 1, linear between.
  static float levelFor(float decibels);

 signals:
  void levelChanged();

 private:
  struct Finishing;
  void meter();
  void setLevel(float level);

  RecorderFactory makeRecorder_;
  Scheduler& scheduler_;
  PostToMain post_;
  std::filesystem::path folder_;
  std::unique_ptr<audio::TakeRecorder> recorder_;
  std::shared_ptr<Finishing> finishing_;  // of the running take
  SteadyTime startedAt_{};
  float level_ = 0;
  ScheduledTask meter_;
  LifetimeGuard guard_;
};

}  // namespace quillory
