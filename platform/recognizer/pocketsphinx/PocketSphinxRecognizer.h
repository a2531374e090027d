#pragma once
#include <filesystem>
#include <vector>

#include "platform/concurrency/WorkerPool.h"
#include "platform/recognizer/SpeechRecognizer.h"

namespace quillory::recognizer {

// PocketSphinx with the English model of the package pocketsphinx-en-us. Recognition runs
// entirely on the device; only English locales have a recogniser. Needs no authorization.
// Recognitions run on the recogniser's own threads: destroying it stops them and waits for them,
// so the locale recognisers it makes must not outlive it (their tasks may).
class PocketSphinxRecognizer final : public SpeechRecognizer {
 public:
  explicit PocketSphinxRecognizer(
      std::filesystem::path modelFolder = "/usr/share/pocketsphinx/model/en-us");

  Authorization authorizationStatus() override { return Authorization::Authorized; }
  void requestAuthorization(std::function<void(Authorization)> done) override {
    done(Authorization::Authorized);
  }
  std::unique_ptr<LocaleRecognizer> forLocale(const std::string& locale) override;
  std::string currentLocale() override;

  // Recognises 16 kHz mono 16-bit samples; throws std::runtime_error when the model cannot be
  // loaded. Stops early, with what it has, when `stop` is requested.
  static std::string recognizeSamples(const std::filesystem::path& modelFolder,
                                      const std::vector<short>& samples, std::stop_token stop = {});

 private:
  std::filesystem::path modelFolder_;
  WorkerPool recognitions_{"brindle-sphinx", 2};
};

}  // namespace quillory::recognizer
