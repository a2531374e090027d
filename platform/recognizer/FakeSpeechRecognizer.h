#pragma once
// Test double of SpeechRecognizer: the test sets the authorization, the locales that have a
// recogniser, and the calls the recognition makes to its handler (made at once, on the calling
// thread, unless `holdCalls` keeps them for the test to send).
#include <map>
#include <vector>

#include "platform/recognizer/SpeechRecognizer.h"

namespace quillory::recognizer {

class FakeSpeechRecognizer final : public SpeechRecognizer {
 public:
  struct Call {
    std::optional<RecognitionResult> result;
    std::optional<RecognitionError> error;
  };
  struct LocaleSupport {
    bool available = true;
    bool onDevice = true;
  };

  Authorization status = Authorization::Authorized;
  Authorization answerWhenAsked = Authorization::Authorized;
  std::map<std::string, LocaleSupport> locales{{"en_US", {}}};
  std::string systemLocale = "en_US";
  std::vector<Call> calls;
  bool holdCalls = false;

  // What happened, for the test to check.
  int authorizationRequests = 0;
  std::vector<std::string> localesAsked;
  std::vector<std::filesystem::path> filesRecognised;
  int cancels = 0;
  RecognitionHandler heldHandler;

  Authorization authorizationStatus() override { return status; }
  void requestAuthorization(std::function<void(Authorization)> done) override {
    ++authorizationRequests;
    status = answerWhenAsked;
    done(status);
  }
  std::unique_ptr<LocaleRecognizer> forLocale(const std::string& locale) override;
  std::string currentLocale() override { return systemLocale; }
};

}  // namespace quillory::recognizer
