#pragma once
// The system speech recogniser: on-device recognition of a whole audio file for one language.
// The Linux backend is PocketSphinx with Debian's English model; FakeSpeechRecognizer is the test
// double.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>

namespace quillory::recognizer {

// What the recogniser reports: a failure with a domain, a code and a description (the system's
// own text), or a result, or both.
struct RecognitionError {
  std::string domain;
  int code = 0;
  std::string description;
};

struct RecognitionResult {
  bool isFinal = false;
  std::string bestTranscription;
};

// Called any number of times, from any thread, until the recognition ends.
using RecognitionHandler =
    std::function<void(const std::optional<RecognitionResult>&, const std::optional<RecognitionError>&)>;

class RecognitionTask {
 public:
  virtual ~RecognitionTask() = default;
  virtual void cancel() = 0;
};

class LocaleRecognizer {
 public:
  virtual ~LocaleRecognizer() = default;
  virtual bool isAvailable() const = 0;
  virtual bool supportsOnDeviceRecognition() const = 0;
  // Starts recognising the file without partial results; returns the running task at once.
  virtual std::unique_ptr<RecognitionTask> recognize(const std::filesystem::path& file,
                                                     RecognitionHandler handler) = 0;
};

enum class Authorization { NotDetermined, Denied, Restricted, Authorized };

class SpeechRecognizer {
 public:
  virtual ~SpeechRecognizer() = default;
  virtual Authorization authorizationStatus() = 0;
  // Asks once; the answer may come on any thread.
  virtual void requestAuthorization(std::function<void(Authorization)> done) = 0;
  // A recogniser for the locale (for example "en_US" or "en"), or none when the locale is not
  // supported.
  virtual std::unique_ptr<LocaleRecognizer> forLocale(const std::string& locale) = 0;
  // The locale of the session ("en_US" from LANG=en_US.UTF-8), "en_US" when none is set.
  virtual std::string currentLocale() = 0;
};

}  // namespace quillory::recognizer
