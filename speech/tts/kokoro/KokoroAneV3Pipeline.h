#pragma once
// The bucketed (v3) Kokoro pipeline: the seven base stage models of the "base" folder, the text
// encoder in static-shape buckets ("fast/KokoroAlbert_<n>") chosen by token count and padded to,
// and, when the tail runs on CPU and GPU, a fast path that replaces the noise and vocoder models
// by a bucketed decoder ("decoder/KokoroDecoderPre_<n>"), the CPU harmonic source and a
// source-generator model. Every model is compiled from its package on first use into the
// ".mlmodelc" folder beside it, through a private staging folder moved into place, so that
// processes compiling the same package at once leave one complete result.
//
// Threading: fixed after construction. `synthesize` blocks its caller and must run with `lock`
// held, so runs on one pipeline never overlap; a stop request ends a run before the next model
// with CancelledError.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/tts/kokoro/KokoroAneComputeUnits.h"
#include "speech/tts/kokoro/KokoroAnePauses.h"
#include "speech/tts/kokoro/KokoroAneV3NativeSource.h"

namespace sonwick {

class KokoroAneV3Pipeline {
 public:
  using Timings = std::map<std::string, double>;

  struct Output {
    std::vector<float> samples;  // 600 x acousticFrames, all finite
    int acousticFrames = 0;
    std::vector<std::int32_t> predictedDurations;
    Timings timings;  // milliseconds per model key, and "NativeSource"
    bool usedFastVocoder = false;
  };

  // KokoroAneV3Error::missingModel("Static buckets") for a folder without bucketed models,
  // invalidInput for a bucket past 512 tokens (text encoder) or 2000 frames (decoder), or with
  // the file name of a model that is neither compiled nor a package; load, compile and native
  // source errors as they come.
  KokoroAneV3Pipeline(const std::filesystem::path& baseDirectory, const std::filesystem::path& fastDirectory,
                      const std::filesystem::path& decoderDirectory, const KokoroAneComputeUnits& computeUnits,
                      const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());

  // `style` is the 256-value row (timbre half first); the caller has checked ids, style and speed.
  Output synthesize(std::span<const std::int32_t> inputIds, std::span<const float> style,
                    const std::vector<KokoroAnePauses::Span>& pauses, float speed, std::stop_token stop = {});

  // One model call: inputs converted to the element types the model declares, the time stored
  // under the key. missingModel with the key when it is not loaded.
  quillory::ml::DictionaryFeatureProvider predict(const std::string& key,
                                                  std::map<std::string, quillory::ml::MultiArray> inputs,
                                                  Timings& timings, std::stop_token stop = {});

  // A new fp16 array with the last axis cut or zero-padded to `length`; invalidInput("Invalid
  // resize shape") unless the array is fp16 of rank 2 or 3 with a first axis of 1.
  static quillory::ml::MultiArray resized(const quillory::ml::MultiArray& array, std::int64_t length);
  // The ascending distinct n of "<prefix><n>.mlpackage" and "<prefix><n>.mlmodelc" in the folder;
  // invalidInput naming the file for an n outside 1 to `largest`.
  static std::vector<int> bucketSizes(const std::filesystem::path& folder, const std::string& prefix, int largest);

  const std::vector<int>& albertBuckets() const { return albertBuckets_; }
  const std::vector<int>& decoderBuckets() const { return decoderBuckets_; }
  const std::optional<KokoroAneV3NativeSource>& source() const { return source_; }
  bool hasModel(const std::string& key) const { return models_.contains(key); }

  std::mutex lock;

 private:
  std::shared_ptr<quillory::ml::Model> loadModel(const std::filesystem::path& folder, const std::string& name,
                                                 quillory::ml::ComputeUnits units, bool allowLowPrecision);

  const quillory::ml::ModelLoader& loader_;
  std::map<std::string, std::shared_ptr<quillory::ml::Model>> models_;
  std::vector<int> albertBuckets_;
  std::vector<int> decoderBuckets_;
  std::optional<KokoroAneV3NativeSource> source_;
};

}  // namespace sonwick
