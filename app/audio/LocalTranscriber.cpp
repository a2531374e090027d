/*
 * Runs one recognition of an audio file and reduces the recogniser's reports to a single answer. A
 * request passes the permission check, asking the user if need be, then picks a recogniser for the
 * locale and starts it with a handler that filters its reports. Refusals found before the start go
 * straight to the callback, while the handler posts its outcome to the main thread. A shared box
 * ties the running task to the cancel function that the caller receives.
 */
#include "app/audio/LocalTranscriber.h"

#include <atomic>
#include <mutex>

#include "app/i18n/Localized.h"
#include "platform/text/Unicode.h"

namespace quillory {

using recognizer::Authorization;

// The running recognition, shared between the step that starts it and the cancellation, which
// may come from another thread.
struct TaskBox {
  // Guards task and cancelled. The handler uses only the atomic, so a recogniser that answers from
  // inside cancel() cannot deadlock on this lock.
  std::mutex mutex;
  std::unique_ptr<recognizer::RecognitionTask> task;
  bool cancelled = false;
  std::atomic<bool> answered{false};
};

LocalTranscriber::LocalTranscriber(recognizer::SpeechRecognizer& recognizer, PostToMain post)
    : recognizer_(recognizer), post_(std::move(post)) {}

std::string LocalTranscriber::dictationDisabledMessage() {
  return localized(
      "Turn on Dictation in System Settings › Keyboard › Dictation to use on-device transcription.");
}

AudioError LocalTranscriber::mapError(const recognizer::RecognitionError& error) {
  // Both sides are case-folded and the phrases are searched as substrings, so "Sorry: SIRI AND
  // DICTATION ARE DISABLED now" matches.
  std::string folded = text::caseFolded(error.description);
  bool disabled = (error.domain == "kAFAssistantErrorDomain" && error.code == 201) ||
                  folded.find(text::caseFolded("Siri and Dictation are disabled")) != std::string::npos ||
                  folded.find(text::caseFolded("Siri or Dictation is disabled")) != std::string::npos;
  if (disabled) return AudioError::server(dictationDisabledMessage());
  return AudioError::server(error.description);
}

std::function<void()> LocalTranscriber::transcribe(const std::filesystem::path& file,
                                                   const std::string& language,
                                                   std::function<void(Result)> done) {
  auto box = std::make_shared<TaskBox>();
  // Before a task exists this only sets the flag, which recognize() checks after storing the task.
  // Cancelling gives no answer of its own: done still waits for the recogniser's report.
  auto cancel = [box] {
    std::lock_guard lock(box->mutex);
    box->cancelled = true;
    if (box->task) box->task->cancel();
  };
  Authorization status = recognizer_.authorizationStatus();
  if (status == Authorization::NotDetermined) {
    // The callback captures this, so the transcriber must outlive the prompt and the work posted
    // after it.
    recognizer_.requestAuthorization([this, file, language, done, box, post = post_](Authorization answer) {
      post([this, file, language, done, box, answer] {
        if (answer != Authorization::Authorized) {
          return done(AudioError::server(localized("Allow Speech Recognition to use on-device dictation.")));
        }
        recognize(file, language, done, box);
      });
    });
    return cancel;
  }
  if (status != Authorization::Authorized) {
    // Here done runs before transcribe() returns, so the caller does not hold the cancel function
    // yet.
    done(AudioError::server(localized("Allow Speech Recognition to use on-device dictation.")));
    return cancel;
  }
  recognize(file, language, std::move(done), box);
  return cancel;
}

void LocalTranscriber::recognize(const std::filesystem::path& file, const std::string& language,
                                 std::function<void(Result)> done, std::shared_ptr<TaskBox> box) {
  std::string locale = language == "auto" ? recognizer_.currentLocale() : language;
  std::unique_ptr<recognizer::LocaleRecognizer> recognizer = recognizer_.forLocale(locale);
  if (!recognizer || !recognizer->isAvailable() || !recognizer->supportsOnDeviceRecognition()) {
    return done(AudioError::server(localized("On-device transcription is unavailable for this language.")));
  }
  auto handler = [box, done, post = post_](const std::optional<recognizer::RecognitionResult>& result,
                                           const std::optional<recognizer::RecognitionError>& error) {
    if (box->answered.load()) return;
    std::optional<Result> outcome;
    // An error wins over a result delivered in the same call. Partial results leave the handler
    // without using up the one answer.
    if (error) {
      outcome = mapError(*error);
    } else if (result && result->isFinal) {
      std::string text = text::trimmed(result->bestTranscription);
      if (text.empty()) {
        // Nothing was heard (a silent take): not an unreadable answer.
        outcome = AudioError::emptyRecording();
      } else {
        outcome = text;
      }
    } else {
      return;
    }
    // The load above is just an early exit; when two calls race past it, this exchange lets one
    // through.
    if (box->answered.exchange(true)) return;  // exactly one call acts
    post([done, outcome = std::move(*outcome)] { done(outcome); });
  };
  std::unique_ptr<recognizer::RecognitionTask> task = recognizer->recognize(file, handler);
  std::lock_guard lock(box->mutex);
  box->task = std::move(task);
  // A cancel that came earlier found no task to stop, so it is carried out now. The lock ensures
  // that either the cancel function sees the task or this line sees the flag.
  if (box->cancelled && box->task) box->task->cancel();
}

}  // namespace quillory
