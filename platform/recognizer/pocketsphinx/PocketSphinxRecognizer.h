#pragma once
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/concurrency/WorkerPool.h"
#include "platform/recognizer/SpeechRecognizer.h"

namespace quillory::recognizer {

// PocketSphinx with the English model of the package pocketsphinx-en-us. Recognition runs
// entirely on the device; only English locales have a recogniser. Needs no authorization.
// Recognitions run on the recogniser's own threads: destroying it stops them and waits for them,
// so the locale recognisers it makes must not outlive it (their tasks may). The decoder loaded
// for the first take is kept and reset for each further one (a second is loaded only while two
// takes are recognised at once): loading takes a second and a fresh decoder per take made the
// process grow with every take.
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

  ~PocketSphinxRecognizer() override;

  // Recognises 16 kHz mono 16-bit samples; throws std::runtime_error when the model cannot be
  // loaded. Stops early with no text when `stop` is requested. Safe from any thread.
  std::string recognizeSamples(const std::vector<short>& samples, std::stop_token stop = {});

  // For the program's end: the loaded decoders are left to the system rather than freed when the
  // recogniser goes (freeing a model's hundreds of thousands of small allocations took about a
  // tenth of a second of every quit after a take). They stay reachable until the process ends.
  void leaveDecodersToTheProcessEnd() { leaveDecoders_ = true; }

 private:
  struct Decoder;
  std::unique_ptr<Decoder> takeDecoder();
  void returnDecoder(std::unique_ptr<Decoder> decoder);

  std::filesystem::path modelFolder_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Decoder>> idle_;  // loaded decoders between recognitions
  bool leaveDecoders_ = false;
  WorkerPool recognitions_{"brindle-sphinx", 2};  // last: its jobs use the decoders
};

}  // namespace quillory::recognizer
