#pragma once
// One loaded set of the multilingual Nemotron streaming models, shared by every recogniser that
// installs it, and the model cache operations that produce it.
//
// The models come in variants, one per language group ("latin" or "multilingual") and chunk
// size, each a folder of the repository `Repo::nemotronMultilingual` mirrored in the model cache
// as <root>/nemotron-multilingual/<group>/<chunkMs>ms/: metadata.json (the geometry),
// tokenizer.json, the encoder ("encoder_v2.mlmodelc", else "encoder.mlmodelc") and the step
// models of the decoder. The split encoder (three models in a row) lives in
// <root>/nemotron-multilingual/encoder-split/2240ms/.
//
// The encoder is one of: a stateful model (state tensors "in_X" / "out_X" carried by a
// quillory::ml::ModelState), a cache-in/cache-out model (with or without the "encoder_proj"
// output), or the split encoder. The decoder's step models are each optional; a set holds at
// least one decode path: "decoder_joint", "decoder_joint_argmax", "decoder_joint_noencproj", or
// "decoder" with "joint".
//
// A set is immutable after it is made: copies share the models and the tokenizer and may cross
// threads. The models themselves run one prediction at a time per caller's own options and
// arrays, as every recogniser keeps its own. The static operations keep no state beyond the
// cache folder; two calls on the same variant folder at once are not coordinated.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "platform/ml/Model.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/DownloadConfig.h"
#include "speech/streaming/nemotron/NemotronMultilingualTokenizer.h"
#include "speech/streaming/nemotron/NemotronSplitEncoder.h"
#include "speech/streaming/nemotron/NemotronStreamingConfig.h"

namespace sonwick {

struct SharedNemotronMultilingualModels {
  // The chunk size of the only split encoder.
  static constexpr int splitEncoderChunkMs = 2240;

  NemotronMultilingualStreamingConfig config;
  std::shared_ptr<const NemotronMultilingualTokenizer> tokenizer;
  // The variant folder the set was loaded from (where the vocabulary loader finds the logits
  // step model when only the argmax one is installed).
  std::filesystem::path modelDirectory;
  quillory::ml::ModelConfiguration mlConfiguration;

  // Exactly one of the two encoders is set.
  std::shared_ptr<quillory::ml::Model> encoderModel;
  std::shared_ptr<const NemotronSplitEncoder> splitEncoder;
  // The single encoder model declares state tensors (always false for the split encoder).
  bool encoderIsStateful = false;

  // The optional step models of the decoder; absent assets are null.
  std::shared_ptr<quillory::ml::Model> decoder, joint;           // "decoder", "joint"
  std::shared_ptr<quillory::ml::Model> decoderJoint;             // "decoder_joint": logits
  std::shared_ptr<quillory::ml::Model> decoderJointArgmax;       // "decoder_joint_argmax": the token
  std::shared_ptr<quillory::ml::Model> decoderJointNoEncProj;    // "decoder_joint_noencproj": logits
  std::shared_ptr<quillory::ml::Model> jointNoEncProjBatched;    // "joint_noencproj_batched"

  // The encoder as the chunk step runs it.
  NemotronMultilingualEncoder encoder() const;
  // Whether some decode path is complete.
  bool hasDecodePath() const;

  // ---- Loading ----

  // Loads a variant folder: metadata.json, tokenizer.json with the configuration's language-tag
  // ids, the encoder ("encoder_v2.mlmodelc" when complete, else "encoder.mlmodelc"; or the split
  // encoder of `splitEncoderDirectory` when given), and each step model present, compiled or as a
  // package (resolveCompiledModel). Without a configuration the models are set for the CPU and
  // Neural Engine. ASRError processingFailed when no encoder or no decode path is found; errors of
  // reading the files and of the model runtime pass through.
  static SharedNemotronMultilingualModels preloadShared(
      const std::filesystem::path& variantFolder,
      const std::optional<quillory::ml::ModelConfiguration>& configuration = std::nullopt,
      const std::optional<std::filesystem::path>& splitEncoderDirectory = std::nullopt,
      const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());

  // downloadVariant with the encoder, then preloadShared of its folder.
  static SharedNemotronMultilingualModels downloadAndPreloadShared(
      const std::string& languageCode, int chunkMs, const std::optional<std::filesystem::path>& to = std::nullopt,
      const std::optional<quillory::ml::ModelConfiguration>& configuration = std::nullopt,
      const ProgressHandler& progressHandler = {}, std::stop_token stop = {},
      const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());

  // The compiled model "<folder>/<compiledName>", else the package "<folder>/<packageName>"
  // compiled once into "<package stem>.mlmodelc" beside it (kept for later calls; where the folder
  // cannot be written, the compiled model is used from where the compiler left it). ASRError
  // processingFailed "Could not find ... or ... in <folder>" when neither exists.
  static std::filesystem::path resolveCompiledModel(const std::filesystem::path& folder, std::string_view compiledName,
                                                    std::string_view packageName);

  // ---- The model cache ----

  // "latin" for codes beginning (case-insensitively) with en, es, fr, it, pt or de; else
  // "multilingual".
  static std::string languageDirectory(std::string_view languageCode);

  // Makes sure the variant of the language and chunk size is in the cache below `to` (default:
  // the package's model cache) and returns its folder. A variant counts as cached only when every
  // file the loader needs is there and complete; otherwise the folder is downloaded again, which
  // fetches only what is missing. `includeEncoder` fetches the encoder too: for the chunk sizes
  // with a second-generation encoder only that one (keeping a cached older encoder when its
  // download fails). A vocabulary with a stray "<blank>" is set aside and fetched anew. Download
  // errors pass through.
  static std::filesystem::path downloadVariant(const std::string& languageCode, int chunkMs,
                                               const std::optional<std::filesystem::path>& to, bool includeEncoder,
                                               const ProgressHandler& progressHandler = {}, std::stop_token stop = {});

  // Makes sure the split encoder is in <root>/nemotron-multilingual/encoder-split/2240ms and
  // returns that folder. Download errors pass through.
  static std::filesystem::path downloadSplitEncoder(const std::optional<std::filesystem::path>& to = std::nullopt,
                                                    const ProgressHandler& progressHandler = {},
                                                    std::stop_token stop = {});

  // Whether tokenizer.json holds "<blank>" under a numeric id other than metadata.json's blank id.
  // Any failure to read either file gives false.
  static bool tokenizerHasCorruptBlank(const std::filesystem::path& tokenizerFile,
                                       const std::filesystem::path& metadataFile);
};

}  // namespace sonwick
