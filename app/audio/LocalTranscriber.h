#pragma once
// Transcribes a finished recording with the system speech recogniser, strictly on the device
// (the on-device model "apple").
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "app/audio/AudioError.h"
#include "app/audio/MainThread.h"
#include "platform/recognizer/SpeechRecognizer.h"

namespace quillory {

class LocalTranscriber {
 public:
  using Result = std::variant<std::string, AudioError>;

  LocalTranscriber(recognizer::SpeechRecognizer& recognizer, PostToMain post);

  // Transcribes the file; `language` is a locale identifier or exactly "auto" (the session's
  // locale). `done` runs once on the main thread. The returned function cancels the recognition.
  std::function<void()> transcribe(const std::filesystem::path& file, const std::string& language,
                                   std::function<void(Result)> done);

  // The recogniser's failure as the user sees it: the dictation help for a disabled-dictation
  // failure, else the recogniser's own description.
  static AudioError mapError(const recognizer::RecognitionError& error);
  static std::string dictationDisabledMessage();

 private:
  void recognize(const std::filesystem::path& file, const std::string& language,
                 std::function<void(Result)> done, std::shared_ptr<struct TaskBox> box);

  recognizer::SpeechRecognizer& recognizer_;
  PostToMain post_;
};

}  // namespace quillory
