/*
 * Plays back scripted recognitions: forLocale() hands out a recogniser whose tasks and calls
 * report back into the fake's public fields, so the fake must outlive both.
 */
#include "platform/recognizer/FakeSpeechRecognizer.h"

namespace quillory::recognizer {

namespace {
class FakeTask final : public RecognitionTask {
 public:
  explicit FakeTask(FakeSpeechRecognizer& owner) : owner_(owner) {}
  // Only counts; a held handler can still be called afterwards.
  void cancel() override { ++owner_.cancels; }

 private:
  FakeSpeechRecognizer& owner_;
};

class FakeLocale final : public LocaleRecognizer {
 public:
  FakeLocale(FakeSpeechRecognizer& owner, FakeSpeechRecognizer::LocaleSupport support)
      : owner_(owner), support_(support) {}
  bool isAvailable() const override { return support_.available; }
  bool supportsOnDeviceRecognition() const override { return support_.onDevice; }
  std::unique_ptr<RecognitionTask> recognize(const std::filesystem::path& file,
                                             RecognitionHandler handler) override {
    owner_.filesRecognised.push_back(file);
    if (owner_.holdCalls) {
      // A second recognition replaces the handler held from the first.
      owner_.heldHandler = std::move(handler);
    } else {
      // These calls run before the caller has received its task.
      for (const auto& call : owner_.calls) handler(call.result, call.error);
    }
    return std::make_unique<FakeTask>(owner_);
  }

 private:
  FakeSpeechRecognizer& owner_;
  FakeSpeechRecognizer::LocaleSupport support_;
};
}  // namespace

std::unique_ptr<LocaleRecognizer> FakeSpeechRecognizer::forLocale(const std::string& locale) {
  localesAsked.push_back(locale);
  auto it = locales.find(locale);
  if (it == locales.end()) return nullptr;
  // The support is copied, so later changes to `locales` do not reach this recogniser.
  return std::make_unique<FakeLocale>(*this, it->second);
}

}  // namespace quillory::recognizer
