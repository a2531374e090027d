// The record toggle with its held presses, the start and stop of a take, the hands-free stop,
// discarding a take and cancelling its transcription.
#include <cstdio>

#include "app/dictation/AppModel.h"
#include "app/i18n/Localized.h"
#include "app/notes-model/UsageStatistics.h"
#include "platform/audio/Leveling.h"
#include "platform/log/Logger.h"

namespace quillory {
namespace {

const Logger& hotkeyLog() {
  static const Logger log("com.brindle", "hotkey");
  return log;
}

std::string seconds2(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace

void AppModel::toggleDictation(std::optional<Transcript> note, std::optional<AudioStore::Pending::Purpose> purpose) {
  const bool transcribing = phase_.is(Phase::Kind::transcribing);
  if (isHandlingToggle_) {
    queuedStart_.hold(x_.scheduler.now());
    hotkeyLog().debug(std::string("press held: a start or stop is still in flight (transcribing ") +
                      (transcribing ? "true" : "false") + ")");
    return;
  }
  if (isCapturing_) {
    isCapturing_ = false;
    isHandlingToggle_ = true;
    emit statusChanged();
    later([this] { stopRecording(); });
    return;
  }
  if (!transcribing) {
    isHandlingToggle_ = true;
    isCapturing_ = true;
    emit statusChanged();
    later([this, note = std::move(note), purpose] { startRecording(note, purpose); });
    return;
  }
  queuedStart_.hold(x_.scheduler.now());
  hotkeyLog().debug("press held: a transcription is still running");
}

void AppModel::endOfWork() {
  isHandlingToggle_ = false;
  queuedStart_.markReady(x_.scheduler.now());
  replayHeldPress();
}

void AppModel::replayHeldPress() {
  const SteadyTime now = x_.scheduler.now();
  double age = 0;
  if (auto from = queuedStart_.readyAt() ? queuedStart_.readyAt() : queuedStart_.pressedAt()) {
    age = Seconds(now - *from).count();
  }
  const auto decision =
      queuedStart_.resolve(now, isCapturing_, phase_.is(Phase::Kind::transcribing), isHandlingToggle_);
  if (!decision) return;
  switch (*decision) {
    case QueuedStartPolicy::Decision::KeepHolding:
      hotkeyLog().debug("held press still blocked; keeping it held");
      break;
    case QueuedStartPolicy::Decision::DropStale:
      hotkeyLog().debug("held press dropped: " + seconds2(age) + "s stale");
      break;
    case QueuedStartPolicy::Decision::DropRecording:
      hotkeyLog().debug("held press dropped: a recording is already running");
      break;
    case QueuedStartPolicy::Decision::Replay:
      hotkeyLog().debug("replaying a press held for " + seconds2(age) + "s");
      toggleDictation(std::nullopt, std::nullopt);
      break;
  }
}

void AppModel::startDictationAtOnce() {
  if (isHandlingToggle_ || isCapturing_ || phase_.is(Phase::Kind::transcribing)) {
    return toggleDictation(std::nullopt, std::nullopt);
  }
  isHandlingToggle_ = true;
  isCapturing_ = true;
  emit statusChanged();
  startRecording(std::nullopt, std::nullopt);
}

void AppModel::discardTake() {
  if (!x_.recorder.isRecording()) return;
  isHandlingToggle_ = true;
  isCapturing_ = false;
  continuing_.reset();
  didExtendNote_ = false;
  setPhase(Phase::idle());
  live_.cancel();
  x_.recorder.cancel([this, alive = guard_.token()] {
    if (!alive) return;
    if (x_.feedback != nullptr) x_.feedback->stopped();
    endOfWork();
  });
}

void AppModel::cancelDictation() {
  if (phase_.is(Phase::Kind::transcribing) && live_.isOpen()) {
    // The stop waiting for the live session's final text ends the take with the same message.
    setPhase(Phase::failure(localized("Cancelled.")));
    live_.closeWhileFinishing();
    return;
  }
  if (!phase_.is(Phase::Kind::transcribing) || !activeTranscriptionTask_) return;
  auto run = activeTranscriptionTask_;
  activeTranscriptionTask_.reset();
  live_.setLiveText({});
  setPhase(Phase::failure(localized("Cancelled.")));
  run->cancel();
}

void AppModel::startRecording(std::optional<Transcript> note, std::optional<AudioStore::Pending::Purpose> purpose) {
  continuing_ = note ? std::optional<Uuid>(note->id) : std::nullopt;
  capturePurpose_ = note ? purpose : std::nullopt;
  recordingPractice_ = permissions_.isOnboardingShown();
  // The microphone starts first: asking the desktop for the target (accessibility calls that an
  // application can hold up), closing a window and the rest must not cost the first words.
  if (auto failure = beginCapture()) {
    isCapturing_ = false;
    continuing_.reset();
    setPhase(Phase::failure(failure->message));
    endOfWork();
    return;
  }
  commandBar_.closePalette();
  delivery_.forgetPasteCheck();
  captureTarget();
  didExtendNote_ = false;
  captureSelectedText();
  // The chosen on-device model loads while the take runs, so that its transcription finds it ready.
  if (s_.transcriptionRoute != TranscriptionRoute::cloud && s_.localModelID != kSystemRecognizerID &&
      x_.onDevice.isInstalled(s_.localModelID)) {
    x_.onDevice.prepareModel(s_.localModelID);
  }
  recordingCaret_ = continuing_ ? std::nullopt : x_.desktop.caretRect();
  if (x_.feedback != nullptr) x_.feedback->started();
  setPhase(Phase::recording());
  endOfWork();
}

std::optional<Failure> AppModel::beginCapture() {
  live_.reset();
  // A key stored since it was last read (with the keyring's own tools) is there by the time the
  // take is sent.
  if (s_.transcriptionRoute != TranscriptionRoute::local && transcriptionTarget().apiKey.empty()) {
    settings_.rereadKeys();
  }
  if (s_.transcriptionSettings.delivery != TranscriptDelivery::live || isCloudActive()) {
    return x_.recorder.start(nullptr, recordingPractice_);
  }
  if (!live_.canUseLiveTranscription()) {
    // Live text needs a realtime session against OpenAI's own API; no plain take instead.
    return Failure{localizedQ("Live transcription requires OpenAI cloud processing at %1.")
                       .arg(QString::fromStdString(x_.cloud.openAIHost()))
                       .toStdString()};
  }
  if (auto failure = live_.open(transcriptionPrompt(continuing_))) return failure;
  if (auto failure = x_.recorder.start(live_.audioHandler(), recordingPractice_)) {
    live_.cancel();
    return failure;
  }
  return std::nullopt;
}

void AppModel::captureTarget() {
  const auto app = x_.desktop.frontmost();
  if (!app) {
    // Nothing says who is in front: no earlier target is assumed.
    destination_ = DictationDestination::unknown();
    return;
  }
  if (!delivery_.mayReceive(*app)) {
    // Started from a window of this program or over a system prompt: the text goes to the
    // application the user worked in before.
    destination_ = delivery_.lastExternalApp().value_or(DictationDestination::unknown());
    return;
  }
  DictationDestination destination;
  if (!app->identifier.empty()) destination.bundleIdentifier = app->identifier;
  destination.appName = app->name.empty() ? DictationDestination::unknown().appName : app->name;
  destination_ = std::move(destination);
}

void AppModel::captureSelectedText() {
  if (destination_.bundleIdentifier) destination_.selectedText = x_.desktop.selectedText();
}

void AppModel::recordingFailed(const Failure& failure) {
  // The take is over: its live session must not be finished by a later take's stop.
  live_.cancel();
  isCapturing_ = false;
  continuing_.reset();
  setPhase(Phase::failure(failure.message));
}

void AppModel::watchSilence(double elapsed) {
  if (s_.stopAfterSilence > 0 && isCapturing_ && x_.recorder.isRecording() && !x_.recorder.isPaused() &&
      !isHandlingToggle_) {
    if (!silenceDetector_ || elapsed < 0.1) silenceDetector_.emplace(s_.stopAfterSilence, 1.0);
    if (silenceDetector_->feed(x_.recorder.level(), elapsed)) {
      silenceDetector_.reset();
      char line[96];
      std::snprintf(line, sizeof line, "hands-free: stopping after %fs of silence", s_.stopAfterSilence);
      hotkeyLog().debug(line);
      toggleDictation(std::nullopt, std::nullopt);
    }
  } else if (!isCapturing_) {
    silenceDetector_.reset();
  }
}

void AppModel::stopRecording() {
  stoppedAt_ = x_.scheduler.now();
  x_.recorder.stop([this, alive = guard_.token()](Result<AudioStore::Pending> result) {
    if (!alive) return;
    if (auto* failure = std::get_if<Failure>(&result)) {
      stoppedAt_.reset();
      live_.cancel();
      setPhase(Phase::failure(failure->message));
      continuing_.reset();
      endOfWork();
      return;
    }
    stopped(std::move(std::get<AudioStore::Pending>(result)));
  });
}

void AppModel::stopped(AudioStore::Pending take) {
  if (x_.feedback != nullptr) x_.feedback->stopped();
  if (!s_.quietSpeech || live_.isOpen()) return keepStoppedTake(take);
  // Levels the quiet recording in place, away from the main thread; its gain is not needed.
  offMainThread(
      [file = take.file] {
        try {
          audio::boostQuietRecording(file);
        } catch (...) {
        }
      },
      [this, take] { keepStoppedTake(take); });
}

void AppModel::keepStoppedTake(AudioStore::Pending take) {
  take.id = Uuid::random();
  take.target = continuing_;
  take.purpose = continuing_ ? capturePurpose_ : std::nullopt;
  take.recordedAt = x_.scheduler.wallNow();
  take.practice = recordingPractice_;
  // A take that cannot be moved into the store (a full disk) stays where the recorder left it.
  const std::filesystem::path recording = take.file;
  take.file = x_.audio.adoptTake(recording).value_or(recording.filename().string());
  x_.audio.savePending(take);
  x_.usage.recordRecording(take.duration);
  pendingQueue_.push_back(take);
  emit pendingChanged();
  if (live_.isOpen()) return endLiveTake(take);
  runProcessing(take, [this, take] { endTake(take); });
}

void AppModel::endTake(const AudioStore::Pending& take) {
  // A practice take that failed is tried again from the first-run window, never delivered later.
  if (take.practice && std::erase_if(pendingQueue_, [&](const AudioStore::Pending& p) { return p.id == take.id; }) > 0) {
    x_.audio.removePending(take);
    emit pendingChanged();
  }
  endOfWork();
}

void AppModel::endLiveTake(const AudioStore::Pending& take) {
  setPhase(Phase::transcribing());
  live_.finish(take, [this, take](Result<LiveResult> result) {
    if (std::holds_alternative<LiveResult>(result)) {
      return runProcessing(take, [this, take] { endTake(take); });
    }
    // The take stays pending; a retry transcribes its recording.
    const Failure& failure = std::get<Failure>(result);
    setPhase(Phase::failure(failure.cancelled ? localized("Cancelled.") : failure.message));
    endTake(take);
  });
}

}  // namespace quillory
