#pragma once
// Paraformer: 16 kHz mono audio to Chinese text without autoregression. The preprocessor makes
// feature frames, the encoder encoder frames, the CIF alphas model a firing weight per frame;
// integrate-and-fire condenses the frames into one acoustic embedding per token, and one decoder
// pass gives every token's logits at once. The timestamp form times each token as well.
//
// The decoder holds at most 512 encoder frames and 128 embeddings. Longer audio, or audio with
// more tokens, is cut at pauses into pieces under both limits; their texts are joined in order and
// their segments' times offset by each piece's start.
//
// Threading: calls on one manager run one at a time (a second caller waits); managers share
// nothing but their immutable models.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "speech/asr/paraformer/ParaformerModels.h"
#include "speech/asr/paraformer/ParaformerTimestamps.h"

namespace sonwick {

class ParaformerManager {
 public:
  explicit ParaformerManager(ParaformerModels models);

  static std::unique_ptr<ParaformerManager> load(
      ParaformerPrecision precision, const ProgressHandler& progress = {},
      const std::optional<std::filesystem::path>& cacheRoot = std::nullopt, std::stop_token stop = {},
      const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());

  std::string transcribe(const std::filesystem::path& audioFile);
  std::string transcribe(std::span<const float> audio);
  std::vector<TimestampedSegment> transcribeWithTimestamps(const std::filesystem::path& audioFile);
  std::vector<TimestampedSegment> transcribeWithTimestamps(std::span<const float> audio);

  // Continuous integrate-and-fire over T rows of `width` values and their T weights.
  static std::vector<std::vector<float>> integrateAndFire(std::span<const float> rows, std::int64_t width,
                                                          std::span<const float> alphas);
  // Pieces of the ids 3 and above, "▁" as a space, trimmed; "@@" marks stay.
  static std::string decodeText(const std::vector<int>& ids, const PieceVocabulary& vocabulary);

 private:
  struct Recognition {
    std::string text;
    std::vector<TimestampedSegment> segments;
  };

  Recognition recognise(std::span<const float> audio, bool timestamps);
  Recognition recogniseInPieces(std::span<const float> audio, std::int64_t longestPiece, bool timestamps);
  quillory::ml::MultiArray runPreprocessor(std::span<const float> audio);
  quillory::ml::MultiArray runEncoder(const quillory::ml::MultiArray& features, std::int64_t frames,
                                      std::int64_t bucket);
  std::vector<float> runCifAlphas(const quillory::ml::MultiArray& encoderOutput, std::int64_t frames);
  quillory::ml::MultiArray runDecoder(std::span<const float> encoderRows, std::int64_t frames,
                                      const std::vector<std::vector<float>>& embeddings);

  ParaformerModels models_;
  std::vector<float> waveform_;  // scaled samples of the current call
  std::vector<float> rows_;      // its encoder rows
  quillory::ml::MultiArray decoderFrames_, decoderEmbeddings_;
  std::mutex mutex_;
};

}  // namespace sonwick
