#pragma once
// The state way's transformer: one multifunction model whose "prefill" and "generate" functions
// share the key/value cache as model state (k_cache<i>, v_cache<i>, float16, 512 x 1024 each).
// The engine resets the cache, restores and takes half-precision snapshots of it (a voice),
// prefills conditioning rows 256 at a time and runs one generation step at a time, keeping the
// filled position itself.
//
// One owner at a time (the session); not safe for concurrent use. Failures are StateError for
// state access and missing outputs, PocketTTSError (processingFailed) otherwise; prediction
// errors pass through.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ml/ModelState.h"
#include "speech/tts/pockettts/PocketTtsStateModels.h"
#include "speech/tts/pockettts/PocketTtsVoiceData.h"

namespace sonwick {

class PocketTtsStateEngine {
 public:
  static constexpr std::int64_t capacity = 512;
  static constexpr std::int64_t width = 1024;
  static constexpr std::int64_t latentWidth = 32;
  static constexpr std::int64_t prefillChunk = 256;
  static constexpr std::int64_t bufferValues = capacity * width;  // 524,288 per K or V buffer

  struct Fp16Snapshot {
    std::vector<std::vector<std::uint16_t>> kBuffers;  // per layer, row-major half bit patterns
    std::vector<std::vector<std::uint16_t>> vBuffers;
    float position = 0;
    bool operator==(const Fp16Snapshot&) const = default;
  };

  class StateError : public std::runtime_error {
   public:
    enum class Kind { stateBufferMismatch, unsupportedStateLayout, missingOutput };
    static StateError stateBufferMismatch(const std::string& name, std::int64_t expected, std::int64_t actual);
    static StateError unsupportedStateLayout(const std::string& name);
    static StateError missingOutput(const std::string& name);
    Kind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    std::int64_t expected() const { return expected_; }
    std::int64_t actual() const { return actual_; }

   private:
    StateError(Kind kind, std::string name, std::int64_t expected, std::int64_t actual);
    Kind kind_;
    std::string name_;
    std::int64_t expected_, actual_;
  };

  struct Step {
    std::vector<float> latent;  // 32 values
    float eosLogit = 0;
  };

  // The state is made from the generate function; position 0.
  PocketTtsStateEngine(PocketTtsStateModels models, int layers);

  // Every buffer written, then the position taken; a snapshot with another layer count is refused.
  void restore(const Fp16Snapshot& snapshot);
  void reset();
  Fp16Snapshot snapshot() const;
  // `count` rows of 1024 values (missing values read as zero rows); nothing for count < 1.
  void prefill(std::span<const float> conditioning, std::int64_t count);
  Step generate(std::span<const float> sequence, std::span<const float> latentInit);

  float position() const { return position_; }
  int layers() const { return layers_; }

  // A shipped voice's float32 caches (seqLen rows of keys, then of values, per layer) as a
  // snapshot at the first layer's offset.
  static Fp16Snapshot fromVoiceCache(const std::vector<PocketTtsVoiceCacheSnapshot::LayerCache>& layers,
                                     std::int64_t seqLen, int layerCount);

  static std::string kName(int layer) { return "k_cache" + std::to_string(layer); }
  static std::string vName(int layer) { return "v_cache" + std::to_string(layer); }

 private:
  void write(const std::string& name, std::span<const std::uint16_t> halves);

  PocketTtsStateModels models_;
  quillory::ml::ModelState state_;
  int layers_;
  float position_ = 0;
};

}  // namespace sonwick
