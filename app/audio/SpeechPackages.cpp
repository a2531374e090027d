/*
 * Supplies a Whisper package with no engine behind it. Its load and download ignore their
 * arguments and throw at once.
 */
#include "app/audio/SpeechPackages.h"

#include <stdexcept>

#include "app/i18n/Localized.h"

namespace quillory {

namespace {

class MissingWhisper final : public WhisperPackage {
 public:
  std::shared_ptr<WhisperPipeline> load(const std::filesystem::path&, const std::filesystem::path&) override {
    // WhisperEngine::makePipeline catches this and returns it as a load error, so callers of the
    // wrapper see an AudioError and no exception.
    throw std::runtime_error(localized("This build has no on-device Whisper engine."));
  }
  void download(const std::string&, const std::filesystem::path&, const std::string&, std::function<void(double)>,
                std::stop_token) override {
    throw std::runtime_error(localized("This build has no on-device Whisper engine."));
  }
};

}  // namespace

std::shared_ptr<WhisperPackage> unavailableWhisperPackage() { return std::make_shared<MissingWhisper>(); }

}  // namespace quillory
