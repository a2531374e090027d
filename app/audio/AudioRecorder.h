#pragma once
// Records one take at a time from the default microphone, either into a compressed file (AAC in
// ".m4a") or, with a chunk handler, as a live take (16-bit 24 kHz mono ".wav") whose chunks are
// handed on while the user speaks. Publishes whether a take runs, whether it is paused and why,
// the input level and the elapsed time. Lives on the main thread.
#include <QObject>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "app/audio/AudioError.h"
#include "app/audio/AudioStore.h"
#include "app/audio/LiveAudioCapture.h"
#include "app/audio/MainThread.h"
#include "platform/clock/Clock.h"
#include "platform/concurrency/LifetimeGuard.h"
#include "platform/concurrency/WorkerPool.h"

namespace quillory {

namespace audio {
class AudioInput;
class TakeRecorder;
}  // namespace audio

class AudioRecorder : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool isRecording READ isRecording NOTIFY changed)
  Q_PROPERTY(bool isPaused READ isPaused NOTIFY changed)
  Q_PROPERTY(float level READ level NOTIFY changed)
  Q_PROPERTY(double elapsed READ elapsed NOTIFY changed)

 public:
  enum class PauseReason { UserInitiated, Interrupted, DeviceRemoved };
  // A stopped take is handed over as the record it is kept under while it waits for its text,
  // with only `file` (the recording as written here) and `duration` filled in.
  using StopResult = std::variant<AudioStore::Pending, AudioError>;
  // Makes the recorder of a compressed take for a file; throws on a device or file failure. The
  // default records `input` through audio::CompressedRecorder.
  using RecorderFactory = std::function<std::unique_ptr<audio::TakeRecorder>(
      const std::filesystem::path&, std::function<void(bool, const std::string&)> onFinished)>;

  // Takes are written to `tempFolder`; empty means the process's private temporary folder.
  AudioRecorder(audio::AudioInput& input, Scheduler& scheduler, PostToMain post,
                std::filesystem::path tempFolder, RecorderFactory makeRecorder = nullptr,
                QObject* parent = nullptr);
  ~AudioRecorder() override;

  // Primes the sound system (connects once and reads the default input); failures are ignored.
  static void warmUp(audio::AudioInput& input);

  // Where a compressed take goes on when the takes folder's disk refuses it (full, or failing): a
  // private folder of its own made in `memoryFolder`, a file system in memory (tmpfs). Without
  // one, such a take ends with the disk's failure.
  void keepRefusedTakesIn(const std::filesystem::path& memoryFolder);

  // Starts a take; with `onAudio` a live take; `practice` names its file as the first-run
  // window's practice. Fails with the error to show.
  std::optional<AudioError> start(LiveAudioCapture::ChunkHandler onAudio = nullptr, bool practice = false);
  // Ends the take and hands over (file, duration), or the failure; `done` runs on the main thread,
  // at once for a live take, after the file is complete (at most about 2 s) for a compressed one.
  void stop(std::function<void(StopResult)> done);
  // Ends the take and deletes its file; `done` (optional) runs when it is gone.
  void cancel(std::function<void()> done = nullptr);
  void pause(PauseReason reason);
  void resume();

  bool isRecording() const { return isRecording_; }
  bool isPaused() const { return isPaused_; }
  std::optional<PauseReason> pauseReason() const { return pauseReason_; }
  float level() const { return level_; }
  double elapsed() const { return elapsed_; }

  // The file of the last take whose recorder never completed it and that is not a readable audio
  // file: kept (not deleted) so that its audio is not lost.
  const std::optional<std::filesystem::path>& unfinishedTake() const { return unfinishedTake_; }

  std::function<void(const AudioError&)> onRecordingFailure;
  std::function<void()> onPauseStateChanged;
  // After each compressed take that stopped well, before it is handed over: when the takes
  // folder's disk refused it and it was kept in memory, what to tell the user (naming the folder
  // and the disk's reason), else empty.
  std::function<void(const QString&)> onTakeKeptInMemory;

 signals:
  void changed();

 private:
  double currentElapsed() const;
  void meterTick();
  void scheduleMeter();
  void resetState();
  void stopRecorderAndWait(std::function<void(bool success, std::optional<AudioError>)> done);
  void recorderFinished(std::uint64_t serial, bool success, const std::string& failure);
  // Releases a recorder that is still busy off the main thread, so that waiting for it never
  // blocks the interface.
  void releaseInBackground(std::unique_ptr<audio::TakeRecorder> recorder);
  void failRecording(const AudioError& error);
  std::filesystem::path newTakeUrl(const char* extension, bool practice) const;

  audio::AudioInput& input_;
  Scheduler& scheduler_;
  PostToMain post_;
  std::filesystem::path tempFolder_;
  RecorderFactory makeRecorder_;

  bool isRecording_ = false;
  bool isPaused_ = false;
  std::optional<PauseReason> pauseReason_;
  float level_ = 0;
  double elapsed_ = 0;
  std::unique_ptr<audio::TakeRecorder> recorder_;
  std::unique_ptr<audio::TakeRecorder> finishing_;  // stopped, waiting for its file
  std::uint64_t takeSerial_ = 0;
  std::uint64_t finishingSerial_ = 0;
  std::optional<std::filesystem::path> unfinishedTake_;
  std::filesystem::path memoryFolder_;
  std::optional<std::filesystem::path> finishedRecording_;  // the stopped take's file, once finished
  std::unique_ptr<LiveAudioCapture> liveCapture_;
  ScheduledTask meterTimer_;
  std::optional<SteadyTime> startedAt_;
  double pausedTotal_ = 0;
  std::optional<SteadyTime> pausedAt_;
  std::function<void(bool, std::optional<AudioError>)> stopContinuation_;
  ScheduledTask stopWatchdog_;
  LifetimeGuard guard_;
  WorkerPool releaser_{"brindle-release"};  // last: waits for the recorders it releases
};

}  // namespace quillory
