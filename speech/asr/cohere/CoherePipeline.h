#pragma once
// The Cohere recogniser: 16 kHz mono audio in 14 languages to text with an encoder over a fixed
// 35-second window of log-mel features and an autoregressive decoder whose key/value caches live
// outside the model and are passed in and out at every step. Greedy choice of the next token
// with an optional repetition penalty and n-gram block, within a token budget bound by the cache
// length. Longer audio is decoded in overlapping windows joined on their tokens, or, for
// languages written without spaces, in pieces cut at pauses.
//
// `loadModels` reads compiled models from local folders (downloading is the caller's business)
// and checks that the decoder keeps its cache outside the model.
//
// Threading: the pipeline holds only its immutable front end and every call keeps its own
// state, so any number of calls may run at once, on one pipeline or several, over one loaded
// model set.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/asr/cohere/CohereAsrConfig.h"
#include "speech/asr/cohere/CohereAsrError.h"
#include "speech/asr/cohere/CohereMelSpectrogram.h"

namespace sonwick {

class CoherePipeline {
 public:
  using ComputeUnits = quillory::ml::ComputeUnits;
  using Language = CohereAsrConfig::Language;

  enum class DecoderVariant { v3, v2, v1 };
  // "cohere_decoder_cache_external_v3.mlmodelc", "..._v2.mlmodelc", "cohere_decoder_cache_external.mlmodelc".
  static std::string_view compiledFileName(DecoderVariant variant);
  // v3 and v2 take a self-attention mask as long as the cache at every step; v1 one that grows.
  static bool usesStaticSelfMask(DecoderVariant variant);
  static std::string_view caseName(DecoderVariant variant);  // "v3", "v2", "v1"

  static constexpr ComputeUnits defaultEncoderComputeUnits = ComputeUnits::cpuAndNeuralEngine;
  static constexpr ComputeUnits defaultDecoderComputeUnits = ComputeUnits::cpuAndNeuralEngine;

  struct LoadedModels {
    std::shared_ptr<quillory::ml::Model> encoder;
    std::shared_ptr<quillory::ml::Model> decoder;
    std::unordered_map<std::int64_t, std::string> vocabulary;  // token id -> piece
    DecoderVariant decoderVariant = DecoderVariant::v3;
    std::int64_t cacheLength = 0;  // positions in each key/value cache, at least 1
    quillory::ml::ElementType cacheDataType = quillory::ml::ElementType::float16;  // caches and masks
    ComputeUnits encoderComputeUnits = defaultEncoderComputeUnits;
    ComputeUnits decoderComputeUnits = defaultDecoderComputeUnits;
  };

  struct TranscriptionResult {
    std::string text;
    std::vector<std::int64_t> tokenIds;  // generated ids, without the prompt and the end token
    double encoderSeconds = 0;
    double decoderSeconds = 0;
    double totalSeconds = 0;
    std::int64_t cappedWindows = 0;  // windows or pieces that stopped at the token budget
  };

  explicit CoherePipeline(std::shared_ptr<const CohereMelSpectrogram> mel);

  // "cohere_encoder.mlmodelc" from `encoderDir`, the variant's decoder from `decoderDir` and
  // "vocab.json" from `vocabDir` (one downloaded repository folder serves as all three with v3).
  // Units default to CPU and Neural Engine. Throws CohereAsrError (missing decoder, a decoder
  // that is not cache-external or whose static mask does not fit its cache, a vocabulary that is
  // not an object of texts); load, read and JSON errors pass through.
  static LoadedModels loadModels(const std::filesystem::path& encoderDir, const std::filesystem::path& decoderDir,
                                 const std::filesystem::path& vocabDir, DecoderVariant variant,
                                 std::optional<ComputeUnits> computeUnits = std::nullopt,
                                 std::optional<ComputeUnits> encoderComputeUnits = std::nullopt,
                                 std::optional<ComputeUnits> decoderComputeUnits = std::nullopt,
                                 const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());
  // "cpu-only", "cpu-gpu", "all", "cpu-ane".
  static std::string_view describe(ComputeUnits units);

  // `maxNewTokens` absent: as many tokens as the cache allows; a penalty of 1 and an n-gram size
  // below 1 switch those off. Audio past one window goes to `transcribeLong`.
  TranscriptionResult transcribe(std::span<const float> audio, const LoadedModels& models, Language language,
                                 std::optional<std::int64_t> maxNewTokens = std::nullopt,
                                 float repetitionPenalty = 1.0f, std::int64_t noRepeatNgram = 0) const;
  // Any length: one window up to 35 s; beyond, 35 s windows every 30 s joined on their tokens,
  // or, for Japanese and Chinese, pieces of at most 20 s cut at pauses.
  TranscriptionResult transcribeLong(std::span<const float> audio, const LoadedModels& models, Language language,
                                     std::optional<std::int64_t> maxNewTokens = std::nullopt,
                                     float repetitionPenalty = 1.0f, std::int64_t noRepeatNgram = 0) const;

  // The encoder output and its valid frame count, from features fitted to 3500 frames.
  std::pair<quillory::ml::MultiArray, std::int64_t> runEncoder(const std::vector<std::vector<float>>& mel,
                                                               std::int64_t featureLength,
                                                               quillory::ml::Model& encoder) const;
  struct DecoderRun {
    std::vector<std::int64_t> tokens;
    bool hitBudget = false;  // stopped at the budget or the cache's end, not at the end token
  };
  DecoderRun runDecoder(const quillory::ml::MultiArray& encoderHidden, std::int64_t encoderValid, Language language,
                        std::int64_t budget, std::int64_t noRepeatNgram, quillory::ml::Model& decoder,
                        float repetitionPenalty, std::int64_t cacheLength, quillory::ml::ElementType cacheDataType,
                        bool staticSelfMask) const;

  // max(1, min(encoderSeqLen, ceil(featureLength * encoderFrames / melFrames))).
  static std::int64_t encoderValidFrames(std::int64_t featureLength, std::int64_t encoderSeqLen, std::int64_t melFrames,
                                         std::int64_t encoderFrames);
  // The tokens one window may produce: min(cacheLength - 9, maxNewTokens), never below 0.
  static std::int64_t tokenBudget(std::int64_t cacheLength, std::optional<std::int64_t> maxNewTokens);
  // Seen ids' scores: x >= 0 becomes x / p, x < 0 becomes x * p (nothing when p is 1).
  static void applyRepetitionPenalty(std::span<float> scores, std::span<const std::int64_t> history, float penalty);
  // Bans (-1e9) every id that would repeat an n-gram of size `size` already in the history.
  static void applyNgramBlock(std::span<float> scores, std::span<const std::int64_t> history, std::int64_t size);
  // Pieces joined, "<0xNN>" byte pieces decoded as UTF-8 (invalid sequences as U+FFFD), ids
  // below 5 and "<|...|>" pieces skipped, "▁" read as a space, spaces and tabs trimmed.
  static std::string decodeTokens(std::span<const std::int64_t> ids,
                                  const std::unordered_map<std::int64_t, std::string>& vocabulary);
  // `next` joined onto `previous` at the longest run of at least `shortestRun` tokens shared by
  // the last and first `span` tokens, taken once; without one, the two lists one after the other.
  static std::vector<std::int64_t> mergeOverlappingTokens(std::vector<std::int64_t> previous,
                                                          std::span<const std::int64_t> next, std::int64_t span = 48,
                                                          std::int64_t shortestRun = 4);

 private:
  struct WindowRun;
  // One window of at most 35 s: features, encoder, decoder loop; logs the cap warning.
  WindowRun decodeWindow(std::span<const float> audio, const LoadedModels& models, Language language,
                         std::optional<std::int64_t> maxNewTokens, float repetitionPenalty,
                         std::int64_t noRepeatNgram) const;
  TranscriptionResult transcribeWindow(std::span<const float> audio, const LoadedModels& models, Language language,
                                       std::optional<std::int64_t> maxNewTokens, float repetitionPenalty,
                                       std::int64_t noRepeatNgram) const;
  TranscriptionResult transcribeByPauses(std::span<const float> audio, const LoadedModels& models, Language language,
                                         std::optional<std::int64_t> maxNewTokens, float repetitionPenalty,
                                         std::int64_t noRepeatNgram, std::chrono::steady_clock::time_point start) const;

  std::shared_ptr<const CohereMelSpectrogram> mel_;
};

}  // namespace sonwick
