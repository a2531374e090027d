/*
 * Plays a list of recordings as one queue and reports progress over their summed length. play()
 * measures the lengths on a worker and posts them back, and startQueue() then opens the output.
 * From there a repeating task reads the position until stop(). A posted start is dropped when
 * noteId_ no longer matches, and queueSerial_ tells the end of the current queue from that of an
 * earlier one.
 */
#include "app/audio/AudioPlayback.h"

#include <cmath>

#include "platform/audio/AudioFile.h"

namespace quillory {

namespace {
constexpr double kProgressInterval = 0.1;
}

AudioPlayback::AudioPlayback(audio::AudioOutput& output, Scheduler& scheduler, PostToMain post,
                             DurationReader durationOf, QObject* parent)
    : QObject(parent), output_(output), scheduler_(scheduler), post_(std::move(post)),
      durationOf_(std::move(durationOf)) {
  if (!durationOf_) {
    durationOf_ = [](const std::filesystem::path& file) {
      auto info = audio::probeAudioFile(file);
      return info ? info->duration : 0.0;
    };
  }
}

AudioPlayback::~AudioPlayback() {
  observer_.reset();
  player_.reset();
}

void AudioPlayback::toggle(const std::vector<std::filesystem::path>& files, const Uuid& noteId) {
  if (isPlaying_ && noteId_ == noteId) return stop();
  play(files, noteId);
}

void AudioPlayback::play(const std::vector<std::filesystem::path>& files, const Uuid& noteId) {
  // Stopping first clears the former note, so an empty list still ends what was playing.
  stop();
  if (files.empty()) return;
  noteId_ = noteId;
  emit changed();
  // Measure the recordings off the main thread, then start if nothing else was asked meanwhile.
  measuring_.submit([this, alive = guard_.token(), files, noteId, durationOf = durationOf_,
                     post = post_](std::stop_token stop) {
    std::vector<double> durations;
    for (const auto& file : files) {
      if (stop.stop_requested()) return;
      double seconds = 0;
      try {
        seconds = durationOf(file);
      } catch (const std::exception&) {
      }
      // A length that failed or is not finite counts as 0 but keeps its place, because
      // updateProgress() relies on one entry per file.
      durations.push_back(std::isfinite(seconds) ? seconds : 0);
    }
    post(alive.guard([this, files, noteId, durations = std::move(durations)] {
      startQueue(files, noteId, durations);
    }));
  });
}

void AudioPlayback::startQueue(const std::vector<std::filesystem::path>& files, const Uuid& noteId,
                               std::vector<double> durations) {
  if (noteId_ != noteId) return;  // another note was toggled, or playback stopped
  itemDurations_ = std::move(durations);
  totalDuration_ = 0;
  for (double d : itemDurations_) totalDuration_ += d;
  std::uint64_t serial = ++queueSerial_;
  player_ = output_.play(files, [this, alive = guard_.token(), serial, post = post_] {
    post(alive.guard([this, serial] {
      if (serial == queueSerial_ && player_) stop();
    }));
  });
  isPlaying_ = true;
  progress_ = 0;
  scheduleProgress();
  emit changed();
}

void AudioPlayback::scheduleProgress() {
  observer_ = ScheduledTask(scheduler_, Seconds(kProgressInterval), [this] {
    updateProgress();
    scheduleProgress();
  });
}

void AudioPlayback::updateProgress() {
  // With every length unknown the total is 0; progress then stays at 0 instead of being divided by
  // zero.
  if (!player_ || !(totalDuration_ > 0)) return;
  audio::PlaybackQueue::Position position = player_->position();
  std::size_t remaining = position.remainingItems;
  // The item being played counts as remaining. For lengths 10, 20 and 30 with 2 remaining, one is
  // finished; 5 s into the second gives (10 + 5) / 60 = 0.25.
  std::size_t finished = itemDurations_.size() > remaining ? itemDurations_.size() - remaining : 0;
  double played = 0;
  for (std::size_t i = 0; i < finished; ++i) played += itemDurations_[i];
  double at = position.secondsInItem + played;
  if (!std::isfinite(at)) return;
  progress_ = std::clamp(at / totalDuration_, 0.0, 1.0);
  emit changed();
}

void AudioPlayback::stop() {
  observer_.reset();
  if (player_) player_->stop();
  player_.reset();
  // An end report already posted by the old queue now carries an outdated serial, so it cannot
  // stop the next queue.
  ++queueSerial_;
  isPlaying_ = false;
  progress_ = 0;
  noteId_.reset();
  emit changed();
}

}  // namespace quillory
