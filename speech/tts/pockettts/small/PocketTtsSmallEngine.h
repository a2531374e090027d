#pragma once
// The small variant's models and the engine that runs them: one multifunction state model whose
// "prefill" and "generate" (fp32) or "generate_decode" (fp16Fused) functions share the key/value
// cache as model state, and the Mimi decoder, stand-alone (fp32) or fused. An engine owns one
// model state and the decoder's convolution state: it loads a voice into the cache, feeds text
// conditioning and makes one frame per step.
//
// One owner at a time; not safe for concurrent use. The models are shared by every engine of a
// manager. Errors: EngineError, PocketTTSError (modelNotFound, processingFailed); model errors
// pass through.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ml/ModelState.h"
#include "speech/tts/pockettts/PocketTtsStateEngine.h"
#include "speech/tts/pockettts/small/PocketTtsSmallConstants.h"
#include "speech/tts/pockettts/small/PocketTtsSmallStateInfo.h"

namespace sonwick {

struct PocketTtsSmallModels {
  using ModelPtr = std::shared_ptr<quillory::ml::Model>;
  PocketTtsSmallMimiPrecision mimiPrecision = PocketTtsSmallMimiPrecision::fp32;
  ModelPtr prefill;
  ModelPtr generate;        // fp32
  ModelPtr generateDecode;  // fp16Fused
  ModelPtr mimiDecoder;     // fp32
  ModelPtr stateSource;     // the function whose state the engine makes

  // The stand-alone decoder always runs on the CPU.
  static PocketTtsSmallModels load(const std::filesystem::path& directory, quillory::ml::ComputeUnits computeUnits,
                                   PocketTtsSmallMimiPrecision mimiPrecision,
                                   const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());
};

class PocketTtsSmallEngine {
 public:
  class EngineError : public std::runtime_error {
   public:
    enum class Kind {
      missingOutput,
      stateBufferMismatch,
      unsupportedStateLayout,
      perFrameModelMissing,
      unexpectedInput,
      outputShapeMismatch,
    };
    static EngineError missingOutput(const std::string& name);
    static EngineError stateBufferMismatch(const std::string& name, std::int64_t expected, std::int64_t actual);
    static EngineError unsupportedStateLayout(const std::string& name);
    static EngineError perFrameModelMissing(PocketTtsSmallMimiPrecision precision);
    static EngineError unexpectedInput(const std::string& name);
    static EngineError outputShapeMismatch(const std::string& name, std::int64_t expected, std::int64_t actual);
    Kind kind() const { return kind_; }

   private:
    EngineError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind kind_;
  };

  struct Step {
    std::vector<float> latent;  // ldim values
    float eos{};
    std::vector<float> audio;  // frameSize samples
  };

  PocketTtsSmallEngine(PocketTtsSmallModels models, std::shared_ptr<const PocketTtsSmallConstants> constants);

  void resetMimiState();
  void restoreKVCache(const std::vector<std::vector<std::uint16_t>>& kBuffers,
                      const std::vector<std::vector<std::uint16_t>>& vBuffers, float position);
  void resetKVCache();
  PocketTtsStateEngine::Fp16Snapshot snapshotKVCache() const;
  void prefill(std::span<const float> conditioning, std::int64_t count);
  Step generateStep(std::span<const float> sequence, std::span<const float> latentInit);
  PocketTtsStateEngine::Fp16Snapshot voiceSnapshot(const PocketTtsSmallVoice& voice) const;

  float position() const { return position_; }
  std::int64_t mimiFrame() const { return mimiFrame_; }

 private:
  std::int64_t bufferValues() const;
  void write(const std::string& name, std::span<const std::uint16_t> halves);
  std::vector<std::uint16_t> read(const std::string& name) const;
  void zeroConvState();
  std::vector<float> take(const quillory::ml::MultiArray& array, const std::string& name, std::int64_t n) const;

  std::shared_ptr<const PocketTtsSmallConstants> constants_;
  PocketTtsSmallModels models_;
  quillory::ml::ModelState state_;
  float position_ = 0;
  std::int64_t mimiFrame_ = 0;
  std::map<std::string, quillory::ml::Shape> convSpec_;  // sorted by name
  std::map<std::string, quillory::ml::MultiArray> convState_;
};

}  // namespace sonwick
