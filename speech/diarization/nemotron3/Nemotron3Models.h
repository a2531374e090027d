#pragma once
// The loaded Nemotron-3 diarization graph with every array it reads or writes, and one inference
// step per chunk. The monolithic graph takes the chunk's log-mel features beside the speaker cache
// and the FIFO; the split graph takes one packed sequence of pre-encoder embeddings (the valid
// cache frames, the valid FIFO frames, then the chunk projected here with the pre-encode
// projection) with an attention bias and an output mask that hide the padding. Both return
// speaker probabilities of the packed sequence per encoder frame and per 10 ms.
//
// Loading keeps the hub repository "nemotron-3-diarization-coreml" in the model cache under
// "nemotron-3-diarization": the graph of the configuration (under "split" or "monolithic/v2"),
// the silence embedding "learnable_sil_emb.bin" and, for split graphs, the projection
// "pre_encode_proj_t.bin" (raw little-endian float32), with a marker naming the weights' release;
// a cache of another release is replaced whole.
//
// Input arrays, output arrays and prediction options are allocated once and shared by copies of
// the record: one step at a time on a record and its copies.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/diarization/nemotron3/Nemotron3Config.h"
#include "speech/runtime/ANEMemoryUtils.h"
#include "speech/runtime/ComputeUnits.h"
#include "speech/runtime/DownloadConfig.h"

namespace sonwick {

struct Nemotron3Models {
  static constexpr const char* weightsReleaseTag = "ga-2026-09-23";
  static constexpr const char* weightsMarkerFileName = ".sonwick-nemotron3-weights";
  static constexpr const char* silenceFileName = "learnable_sil_emb.bin";
  static constexpr const char* projectionFileName = "pre_encode_proj_t.bin";
  static constexpr std::int64_t projectionRows = 1024;
  static constexpr std::int64_t projectionColumns = 512;

  struct Output {
    std::vector<float> predictions;         // packedFrames x numSpeakers
    std::vector<float> highResPredictions;  // packedFrames x upsampleFactor x numSpeakers
    std::vector<float> chunkEmbeddings;     // chunkEncFrames x preEncoderDims, contexts included
    std::int64_t chunkLength = 0;           // encoder frames of the chunk that hold audio
    double inputPrepSeconds = 0;
    double predictSeconds = 0;
    double readbackSeconds = 0;
  };

  // Allocates the arrays of `config`'s geometry. Throws std::invalid_argument for an invalid
  // configuration, a silence embedding of another size than preEncoderDims, or a split
  // configuration without a 1024 x 512 projection.
  Nemotron3Models(const Nemotron3Config& config, std::shared_ptr<quillory::ml::Model> model,
                  std::vector<float> silenceEmbedding, std::optional<std::vector<float>> preEncodeProjection,
                  double compilationDuration);

  // Keeps the model cache current with the hub and loads from it. `cacheDirectory` is the models
  // root (default: the package's models folder); the progress handler sees the graph's download.
  static Nemotron3Models loadFromHuggingFace(const Nemotron3Config& config,
                                             std::optional<std::filesystem::path> cacheDirectory = std::nullopt,
                                             ComputeUnits computeUnits = ComputeUnits::all,
                                             const ProgressHandler& progressHandler = {},
                                             const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());
  // From a folder that holds the graph (compiled, else its ".mlpackage") and the weight files.
  static Nemotron3Models load(const Nemotron3Config& config, const std::filesystem::path& directory,
                              ComputeUnits computeUnits = ComputeUnits::all,
                              const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());

  // One step of a monolithic graph: the chunk's features (frame-major; missing values are zeros,
  // extra ones ignored), its valid mel frames, and the memories of `state`. Throws
  // Nemotron3Error::invalidState when the lengths exceed the configured sizes,
  // Nemotron3Error::inferenceFailed when an output is missing or smaller than its shape, and the
  // model's own errors unchanged.
  Output run(std::span<const float> chunk, std::int64_t chunkLength, const Nemotron3StreamingState& state);
  // The same through a split graph. Throws Nemotron3Error::invalidState on a record of a
  // monolithic configuration and when the chunk, the lengths or the state do not fit the packed
  // sequence.
  Output runSplit(std::span<const float> chunk, std::int64_t chunkLength, const Nemotron3StreamingState& state);

  const Nemotron3Config& config() const { return config_; }

  std::shared_ptr<quillory::ml::Model> model;
  std::vector<float> silenceEmbedding;
  std::optional<std::vector<float>> preEncodeProjection;
  double compilationDuration = 0;
  std::shared_ptr<ANEMemoryOptimizer> memoryOptimizer;
  quillory::ml::MultiArray chunkArray, chunkLengthArray, spkcacheArray, spkcacheLengthArray, fifoArray,
      fifoLengthArray;
  quillory::ml::MultiArray packedArray, attnBiasArray, outputMaskArray;  // split graphs only
  quillory::ml::MultiArray predsBacking, hiresBacking, embsBacking;     // embsBacking: monolithic only
  // Shared by copies: once a prediction rejected the backings, every later step runs without.
  std::shared_ptr<quillory::ml::PredictionOptions> predictionOptions;

 private:
  quillory::ml::DictionaryFeatureProvider predictWithBackingFallback(const quillory::ml::FeatureProvider& inputs);
  // Runs the graph on the inputs made ready since `prepared` and reads its outputs into `out`.
  void predict(const quillory::ml::DictionaryFeatureProvider& inputs, std::chrono::steady_clock::time_point prepared,
               Output& out);
  // The named output of the result, else its backing; checked to hold `count` values.
  std::vector<float> readOutput(const quillory::ml::DictionaryFeatureProvider& outputs, const char* name,
                                const quillory::ml::MultiArray& backing, std::int64_t count) const;

  Nemotron3Config config_;
};

}  // namespace sonwick
