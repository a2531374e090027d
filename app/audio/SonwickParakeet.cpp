// The Parakeet package of this build: the speech package's recogniser over a downloaded
// Parakeet TDT 0.6B v3 model set (int8 encoder), in the ONNX layout of the model cache.
#include "app/audio/SpeechPackages.h"
#include "speech/asr/parakeet/AsrManager.h"

namespace quillory {
namespace {

class SonwickRecognizer final : public ParakeetRecognizer {
 public:
  explicit SonwickRecognizer(sonwick::AsrModels models) : manager_(sonwick::ASRConfig::defaults(), std::move(models)) {}

  std::string transcribe(const std::filesystem::path& file) override {
    sonwick::TdtDecoderState state = sonwick::TdtDecoderState::make(2);
    return manager_.transcribe(file, state).text;
  }

 private:
  sonwick::AsrManager manager_;
};

class SonwickParakeet final : public ParakeetPackage {
 public:
  std::shared_ptr<ParakeetRecognizer> load(const std::filesystem::path& folder) override {
    return std::make_shared<SonwickRecognizer>(sonwick::AsrModels::load(
        folder, std::nullopt, sonwick::AsrModelVersion::v3, sonwick::ParakeetEncoderPrecision::int8));
  }
  void download(const std::filesystem::path& folder, std::stop_token stop) override {
    sonwick::AsrModels::download(folder, false, sonwick::AsrModelVersion::v3, sonwick::ParakeetEncoderPrecision::int8,
                                 std::nullopt, {}, stop);
  }
};

}  // namespace

std::shared_ptr<ParakeetPackage> sonwickParakeetPackage() { return std::make_shared<SonwickParakeet>(); }

}  // namespace quillory
