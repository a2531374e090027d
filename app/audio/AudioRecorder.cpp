/*
 * Takes a recording from its start to a stopped, cancelled or failed end. start() opens either a
 * live capture, whose stop() returns its outcome at once, or a recorder that reports its end
 * through a callback posted to the main thread. Stopping such a recorder moves it from recorder_
 * to finishing_ and holds the continuation until recorderFinished() or the watchdog uses it,
 * whichever comes first. Serials tie each report to its take, so a late one from an earlier
 * recorder changes nothing.
 */
#include "app/audio/AudioRecorder.h"

#include "app/i18n/Localized.h"

#include <cerrno>
#include <system_error>
#include "platform/audio/AudioFile.h"
#include "platform/audio/CompressedRecorder.h"
#include "platform/audio/Metering.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/json/Uuid.h"
#include "platform/log/Logger.h"

namespace quillory {

namespace {

const Logger& log() {
  static const Logger logger("com.brindle", "recorder");
  return logger;
}

constexpr double kMinimumTake = AudioStore::kMinimumTake;
constexpr double kMeterInterval = 0.05;
// Longest wait, in seconds, for a stopped recorder's report before the file itself is examined.
constexpr double kStopWatchdog = 2.0;

AudioStore::Pending recordedTake(const std::filesystem::path& file, double seconds) {
  AudioStore::Pending take;
  take.file = file.string();
  take.duration = seconds;
  return take;
}

void removeQuietly(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

AudioError microphoneFailed(const std::string& detail) {
  log().error("microphone: " + detail);
  // The sound server refuses clients that the system's access rules keep from the microphone.
  if (detail.find("Access denied") != std::string::npos) return AudioError::microphoneDenied();
  return AudioError::server(localized("The microphone could not be started."));
}

AudioError recordingFailed(const std::string& detail, const std::filesystem::path& folder) {
  log().error("recording: " + detail);
  // A disk that refuses the take is named as such, not as the microphone.
  for (const int disk : {ENOSPC, EDQUOT, EROFS, EIO}) {
    // The failure arrives only as text, so a disk error is recognised by searching for the
    // system's wording of each code. ENOSPC, for example, reads "No space left on device", which
    // serves both as the match and as the reason shown.
    const std::string reason = std::generic_category().message(disk);
    if (detail.find(reason) == std::string::npos) continue;
    return AudioError::server(localizedQ("Recording stopped because the take could not be written to %1: %2.")
                                  .arg(QString::fromStdString(folder.string()), QString::fromStdString(reason))
                                  .toStdString());
  }
  return AudioError::server(localized("Recording stopped because the microphone or the encoder failed."));
}

}  // namespace

AudioRecorder::AudioRecorder(audio::AudioInput& input, Scheduler& scheduler, PostToMain post,
                             std::filesystem::path tempFolder, RecorderFactory makeRecorder,
                             QObject* parent)
    : QObject(parent), input_(input), scheduler_(scheduler), post_(std::move(post)),
      tempFolder_(std::move(tempFolder)), makeRecorder_(std::move(makeRecorder)) {
  if (tempFolder_.empty()) tempFolder_ = files::PrivateTempDir::shared().path();
  if (!makeRecorder_) {
    // memoryFolder_ is read when a take is made, so a folder set after construction applies from
    // the next take on.
    makeRecorder_ = [this](const std::filesystem::path& url,
                           std::function<void(bool, const std::string&)> onFinished) {
      return std::make_unique<audio::CompressedRecorder>(
          input_, url, audio::EncoderSettings::compressedTake(), std::move(onFinished),
          memoryFolder_);
    };
  }
}

void AudioRecorder::keepRefusedTakesIn(const std::filesystem::path& memoryFolder) { memoryFolder_ = memoryFolder; }

AudioRecorder::~AudioRecorder() {
  meterTimer_.reset();
  stopWatchdog_.reset();
  // A take still recording (the program quits) is completed and left where it is recorded: the
  // next start offers it, as it does a take of a program that was killed.
  if (recorder_) recorder_->stop();
  if (liveCapture_) liveCapture_->stop();
}

void AudioRecorder::releaseInBackground(std::unique_ptr<audio::TakeRecorder> recorder) {
  if (!recorder) return;
  // A shared_ptr keeps the lambda copyable, which a captured unique_ptr would not. The recorder is
  // destroyed on the worker, where waiting for it holds up nobody.
  releaser_.submit([held = std::shared_ptr<audio::TakeRecorder>(std::move(recorder))](std::stop_token) mutable {
    held.reset();
  });
}

void AudioRecorder::warmUp(audio::AudioInput& input) {
  try {
    input.defaultInputDevice();
  } catch (const std::exception&) {
  }
}

std::filesystem::path AudioRecorder::newTakeUrl(const char* extension, bool practice) const {
  return tempFolder_ / AudioStore::newTakeName(extension, practice);
}

std::optional<AudioError> AudioRecorder::start(LiveAudioCapture::ChunkHandler onAudio, bool practice) {
  if (onAudio) {
    auto capture = std::make_unique<LiveAudioCapture>(input_, newTakeUrl("wav", practice), std::move(onAudio));
    // A capture that did not start is never stored, so a failed start leaves no live take behind.
    if (auto error = capture->start()) return error;
    liveCapture_ = std::move(capture);
  } else {
    std::filesystem::path url = newTakeUrl("m4a", practice);
    // The serial is fixed before the recorder exists, because the callback handed to its maker
    // must already carry it.
    std::uint64_t serial = ++takeSerial_;
    auto onFinished = [this, alive = guard_.token(), serial, post = post_](bool success,
                                                                          const std::string& failure) {
      post(alive.guard([this, serial, success, failure] { recorderFinished(serial, success, failure); }));
    };
    std::unique_ptr<audio::TakeRecorder> recorder;
    try {
      recorder = makeRecorder_(url, onFinished);
    } catch (const audio::NoMicrophoneError& error) {
      log().error(std::string("microphone: ") + error.what());
      removeQuietly(url);
      return AudioError::noMicrophone();
    } catch (const std::exception& error) {
      removeQuietly(url);
      return microphoneFailed(error.what());
    }
    if (!recorder->record()) {
      // The recorder is destroyed before its file is removed, so that it no longer works on that
      // path.
      recorder.reset();
      removeQuietly(url);
      return microphoneFailed("the capture stream did not start");
    }
    recorder_ = std::move(recorder);
  }
  // The take's state is set only after the device has started; every failure above returns with
  // isRecording_ untouched.
  startedAt_ = scheduler_.now();
  isRecording_ = true;
  elapsed_ = 0;
  isPaused_ = false;
  pauseReason_.reset();
  pausedTotal_ = 0;
  pausedAt_.reset();
  scheduleMeter();
  emit changed();
  return std::nullopt;
}

void AudioRecorder::scheduleMeter() {
  meterTimer_ = ScheduledTask(scheduler_, Seconds(kMeterInterval), [this] {
    meterTick();
    scheduleMeter();
  });
}

double AudioRecorder::currentElapsed() const {
  if (!startedAt_) return 0;
  SteadyTime now = scheduler_.now();
  // Finished pauses and one still running are both left out. After 3.55 s on the clock with a
  // finished pause of 1 s and a running one of 0.5 s, the take counts 2.05 s.
  double paused = pausedTotal_ + (pausedAt_ ? Seconds(now - *pausedAt_).count() : 0);
  return std::max(0.0, Seconds(now - *startedAt_).count() - paused);
}

void AudioRecorder::meterTick() {
  if (isPaused_) return;
  if (liveCapture_) {
    LiveAudioCapture::Snapshot snap = liveCapture_->snapshot();
    level_ = snap.level;
    // A live take takes its length from the capture, not from the clock used for compressed takes.
    elapsed_ = snap.seconds;
  } else {
    float power = recorder_ ? recorder_->averagePowerDb() : -60.0f;
    level_ = audio::meterLevel(power);
    elapsed_ = currentElapsed();
  }
  emit changed();
}

// Leaves the recorder, the capture and a waiting continuation alone, so cancel() can show the take
// as ended while its recorder is still finishing.
void AudioRecorder::resetState() {
  meterTimer_.reset();
  isRecording_ = false;
  isPaused_ = false;
  level_ = 0;
  elapsed_ = 0;
  pauseReason_.reset();
  startedAt_.reset();
  pausedAt_.reset();
  pausedTotal_ = 0;
  emit changed();
}

void AudioRecorder::stop(std::function<void(StopResult)> done) {
  if (liveCapture_) {
    // The capture is moved out first, so listeners to changed() and the caller's `done` already
    // find no live take here.
    std::unique_ptr<LiveAudioCapture> capture = std::move(liveCapture_);
    std::variant<double, AudioError> outcome = capture->stop();
    resetState();
    if (auto* error = std::get_if<AudioError>(&outcome)) {
      removeQuietly(capture->url());
      return done(*error);
    }
    double seconds = std::get<double>(outcome);
    // The comparison is strict: a take of exactly the minimum length is discarded as empty.
    if (seconds > kMinimumTake) return done(recordedTake(capture->url(), seconds));
    removeQuietly(capture->url());
    return done(AudioError::emptyRecording());
  }
  if (recorder_) {
    // Measured before the recorder is told to stop, so the wait for its report does not lengthen
    // the take.
    double duration = currentElapsed();
    // Only the meter ends here. isRecording_ stays true until the recorder has reported or the
    // watchdog has run.
    meterTimer_.reset();
    level_ = 0;
    emit changed();
    std::filesystem::path url = recorder_->url();
    stopRecorderAndWait([this, duration, url, done](bool success, std::optional<AudioError> error) {
      resetState();
      // The finished file can lie elsewhere than the one asked for, when the take went on in
      // memory. After the watchdog there is no such report, and the original path applies.
      const std::filesystem::path recording = finishedRecording_.value_or(url);
      if (success && duration > kMinimumTake) return done(recordedTake(recording, duration));
      // A file the watchdog declared unfinished is spared, since the user is told that its audio
      // is kept. A take that succeeded but was too short is removed and, having no error of its
      // own, reported as empty.
      if (!unfinishedTake_ || *unfinishedTake_ != recording) removeQuietly(recording);
      done(error.value_or(AudioError::emptyRecording()));
    });
    return;
  }
  done(AudioError::emptyRecording());
}

void AudioRecorder::stopRecorderAndWait(
    std::function<void(bool success, std::optional<AudioError>)> done) {
  stopContinuation_ = std::move(done);
  // Cleared so that the file of an earlier take cannot be mistaken for this one's.
  finishedRecording_.reset();
  finishing_ = std::move(recorder_);
  // Remembered separately because the next start() advances takeSerial_.
  finishingSerial_ = takeSerial_;
  finishing_->stop();
  stopWatchdog_ = ScheduledTask(scheduler_, Seconds(kStopWatchdog), [this] {
    if (!stopContinuation_) return;
    // The continuation is taken and cleared before it is called, so a late report finds none and
    // it runs only once.
    auto continuation = std::move(stopContinuation_);
    stopContinuation_ = nullptr;
    std::unique_ptr<audio::TakeRecorder> recorder = std::move(finishing_);
    std::filesystem::path url = recorder->url();
    releaseInBackground(std::move(recorder));
    // The recorder never said it finished: hand the file on only when it is complete audio.
    if (audio::isReadableAudioFile(url)) return continuation(true, std::nullopt);
    log().error("the recorder did not complete " + url.filename().string() + "; the file is kept");
    // Set before the continuation runs, because stop() compares against it when deciding whether
    // to delete the file.
    unfinishedTake_ = url;
    continuation(false, AudioError::server(
                            localized("The recording could not be finished, so it cannot be "
                                      "transcribed. The audio recorded so far is kept.")));
  });
}

void AudioRecorder::recorderFinished(std::uint64_t serial, bool success, const std::string& failure) {
  // Only the recorder being stopped may complete the stop; the serial rules out a report that
  // belongs to an earlier take.
  if (stopContinuation_ && finishing_ && serial == finishingSerial_) {
    auto continuation = std::move(stopContinuation_);
    stopContinuation_ = nullptr;
    stopWatchdog_.reset();
    // Both answers are read from the recorder before it is destroyed below.
    finishedRecording_ = finishing_->recording();
    const std::string keptBecause = finishing_->keptInMemoryBecause();
    finishing_.reset();
    if (success && onTakeKeptInMemory) {
      onTakeKeptInMemory(keptBecause.empty()
                             ? QString()
                             : localizedQ("The take could not be written to %1 (%2), so Quillory kept it in memory "
                                          "to transcribe it.")
                                   .arg(QString::fromStdString(tempFolder_.string()), QString::fromStdString(keptBecause)));
    }
    if (success) return continuation(true, std::nullopt);
    return continuation(false, recordingFailed(failure, tempFolder_));
  }
  // A failure without a stop under way ends the running take. A success report in that situation
  // is ignored.
  if (!success && recorder_ && serial == takeSerial_) failRecording(recordingFailed(failure, tempFolder_));
}

void AudioRecorder::failRecording(const AudioError& error) {
  if (!isRecording_) return;
  meterTimer_.reset();
  if (recorder_) {
    std::filesystem::path url = recorder_->url();
    recorder_.reset();
    removeQuietly(url);
  }
  stopContinuation_ = nullptr;
  resetState();
  // Called last, when the state is already reset, so the handler sees an idle recorder.
  if (onRecordingFailure) onRecordingFailure(error);
}

void AudioRecorder::cancel(std::function<void()> done) {
  if (liveCapture_) {
    // The path is copied because stop() destroys the capture. For a live take stop() finishes
    // before it returns, and it keeps a take that is long enough, hence the removal afterwards.
    std::filesystem::path url = liveCapture_->url();
    stop([](StopResult) {});
    removeQuietly(url);
    if (done) done();
    return;
  }
  if (isRecording_ || recorder_) {
    // The state is reset before the recorder has finished, so the take shows as ended at once;
    // `done` still waits for the file's removal.
    resetState();
    if (recorder_) {
      std::filesystem::path url = recorder_->url();
      stopRecorderAndWait([url, done](bool, std::optional<AudioError>) {
        removeQuietly(url);
        if (done) done();
      });
      return;
    }
  }
  if (done) done();
}

void AudioRecorder::pause(PauseReason reason) {
  // The first reason stands. Accepting a second pause would move pausedAt_ forward and count the
  // time paused so far as recorded.
  if (!isRecording_ || isPaused_) return;
  if (recorder_) recorder_->pause();
  if (liveCapture_) liveCapture_->pause();
  pausedAt_ = scheduler_.now();
  isPaused_ = true;
  pauseReason_ = reason;
  level_ = 0;
  if (onPauseStateChanged) onPauseStateChanged();
  emit changed();
}

void AudioRecorder::resume() {
  if (!isRecording_ || !isPaused_) return;
  // The device is asked first: if it refuses, nothing below runs, the take stays paused and the
  // pause goes on being left out.
  if (liveCapture_) {
    if (!liveCapture_->resume()) return;
  } else if (!recorder_ || !recorder_->record()) {
    return;
  }
  // The pause is added to the total before its start is cleared; otherwise the elapsed time would
  // jump ahead by its length.
  if (pausedAt_) pausedTotal_ += Seconds(scheduler_.now() - *pausedAt_).count();
  pausedAt_.reset();
  isPaused_ = false;
  pauseReason_.reset();
  if (onPauseStateChanged) onPauseStateChanged();
  emit changed();
}

}  // namespace quillory
