#pragma once
// What both unified recognisers do to load: the compute units of each model, the int8 encoder's
// hint when it fails to load, the prompt tensor, the loaded set a recogniser runs, and the
// download-then-load road through the model hub.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>

#include "platform/ml/Model.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/DownloadConfig.h"
#include "speech/streaming/Tokenizer.h"
#include "speech/streaming/unified/UnifiedConfig.h"
#include "speech/streaming/unified/UnifiedMelExtractor.h"
#include "speech/streaming/unified/UnifiedRnntDecoder.h"

namespace sonwick::UnifiedModelLoading {

// Low-precision accumulation allowed, CPU and Neural Engine.
quillory::ml::ModelConfiguration defaultConfiguration();
// The given configuration, except that an int8 encoder asked to run on every unit runs on the
// CPU and Neural Engine.
quillory::ml::ModelConfiguration encoderConfiguration(const quillory::ml::ModelConfiguration& configuration,
                                                      UnifiedEncoderPrecision precision);
// Decoder and joint: CPU only.
quillory::ml::ModelConfiguration decoderConfiguration();

// Loads the encoder; an int8 encoder that fails is logged with the advice to use fp16 before
// the error is thrown.
std::shared_ptr<quillory::ml::Model> loadEncoder(const quillory::ml::ModelLoader& loader,
                                                 const std::filesystem::path& location,
                                                 const quillory::ml::ModelConfiguration& configuration,
                                                 UnifiedEncoderPrecision precision, const AppLogger& logger);

// int32 [1] holding the family's prompt id; none for the English family.
std::optional<quillory::ml::MultiArray> promptIdArray(const UnifiedModelFamily& family);

// What a loaded recogniser runs: the models, the vocabulary, the prompt tensor, the decoder and the
// front end for its window.
struct UnifiedModelSet {
  std::shared_ptr<quillory::ml::Model> encoder, decoder, joint;
  Tokenizer tokenizer;
  std::optional<quillory::ml::MultiArray> promptId;
  std::unique_ptr<UnifiedRnntDecoder> rnntDecoder;
  std::unique_ptr<UnifiedMelExtractor> mel;
  const quillory::ml::MultiArray* promptIdPointer() const { return promptId ? &*promptId : nullptr; }
};

// Loads `encoderFile`, the family's decoder and joint and "vocab.json" from `folder`: the encoder
// with `configuration` (an int8 encoder asked for every unit on the CPU and Neural Engine), the
// others on the CPU. All or nothing: a failure is thrown and nothing is returned.
std::unique_ptr<UnifiedModelSet> loadFolder(const std::filesystem::path& folder, const std::string& encoderFile,
                                            const UnifiedConfig& config, UnifiedEncoderPrecision precision,
                                            const quillory::ml::ModelConfiguration& configuration,
                                            std::int64_t melWindowSamples, const quillory::ml::ModelLoader& loader,
                                            const AppLogger& logger);

// Models folder: `to` or the default one. Fetches the required files of the family's repository
// when missing and runs `load` on the repository folder, once more after a fresh download when
// it fails.
void loadWithRecovery(const UnifiedModelFamily& family, const std::optional<std::filesystem::path>& to,
                      const std::set<std::string>& requiredFiles, const std::optional<std::string>& variant,
                      const ProgressHandler& progressHandler,
                      const std::function<void(const std::filesystem::path& repositoryFolder)>& load,
                      std::stop_token stop);

}  // namespace sonwick::UnifiedModelLoading
