#pragma once
// Plays the kept recordings of one note one after another as a single queue, and publishes
// whether it plays, which note, and how far playback has come over all of that note's
// recordings. Lives on the main thread; stopping forgets the position.
#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/audio/MainThread.h"
#include "platform/audio/AudioOutput.h"
#include "platform/clock/Clock.h"
#include "platform/concurrency/LifetimeGuard.h"
#include "platform/concurrency/WorkerPool.h"
#include "platform/json/Uuid.h"

namespace quillory {

class AudioPlayback : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY changed)
  Q_PROPERTY(double progress READ progress NOTIFY changed)
  Q_PROPERTY(QString noteId READ noteIdText NOTIFY changed)

 public:
  // Seconds of a recording; 0 (or not finite) when unknown. Runs off the main thread.
  using DurationReader = std::function<double(const std::filesystem::path&)>;

  AudioPlayback(audio::AudioOutput& output, Scheduler& scheduler, PostToMain post,
                DurationReader durationOf = nullptr, QObject* parent = nullptr);
  ~AudioPlayback() override;

  void toggle(const std::vector<std::filesystem::path>& files, const Uuid& noteId);
  void play(const std::vector<std::filesystem::path>& files, const Uuid& noteId);
  void stop();

  bool isPlaying() const { return isPlaying_; }
  double progress() const { return progress_; }
  const std::optional<Uuid>& noteId() const { return noteId_; }
  QString noteIdText() const { return noteId_ ? QString::fromStdString(noteId_->string()) : QString(); }

 signals:
  void changed();

 private:
  void startQueue(const std::vector<std::filesystem::path>& files, const Uuid& noteId,
                  std::vector<double> durations);
  void updateProgress();
  void scheduleProgress();

  audio::AudioOutput& output_;
  Scheduler& scheduler_;
  PostToMain post_;
  DurationReader durationOf_;

  bool isPlaying_ = false;
  double progress_ = 0;
  std::optional<Uuid> noteId_;
  std::unique_ptr<audio::PlaybackQueue> player_;
  ScheduledTask observer_;
  std::uint64_t queueSerial_ = 0;
  double totalDuration_ = 0;
  std::vector<double> itemDurations_;
  LifetimeGuard guard_;
  WorkerPool measuring_{"brindle-measure"};  // last: stops before the rest goes
};

}  // namespace quillory
