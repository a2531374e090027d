#pragma once
// The unified family's greedy transducer decoder. It walks frames of one encoder output, joins
// each with the prediction network's output through the single-step joint model (up to
// `maxSymbolsPerFrame` tokens per frame, the blank moving on), and keeps the prediction network's
// state between calls: the streaming recogniser carries one hypothesis across its windows, the
// offline recogniser resets it before each window. The stored state is the one *before* the last
// token was fed, so the next call re-derives the prediction output it joins with.
//
// A call changes the stored state only when it completes: after a failure a retry of the same
// frames decodes as a clean run would.
//
// Threading: one call at a time (the owning recogniser serialises them).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ml/FeatureProvider.h"
#include "platform/ml/Model.h"
#include "platform/ml/MultiArray.h"
#include "speech/streaming/unified/UnifiedConfig.h"

namespace sonwick {

// An emitted token's piece as text: every word mark ("\u2581") becomes a space.
std::string unifiedTokenText(std::string piece);

class UnifiedRnntDecoder {
 public:
  struct Emission {
    std::int64_t token = 0;
    std::int64_t frame = 0;  // stream (or recording) encoder frame
    float prob = 0;          // the joint's "token_prob", 0 when it has none
    bool operator==(const Emission&) const = default;
  };

  // Throws std::invalid_argument for a missing model or an invalid configuration.
  UnifiedRnntDecoder(std::shared_ptr<quillory::ml::Model> decoderModel,
                     std::shared_ptr<quillory::ml::Model> jointDecisionModel, UnifiedConfig config);

  // Zero state, the blank as the start symbol.
  void resetState();
  // Decodes local frames [fromFrame, toFrame) of a [1, D, T] encoder output; `frameOffset` makes
  // the frames global. Throws ASRError::processingFailed for a missing decoder or joint output
  // ("Unified decoder failed", "Unified joint decision missing token_id"), std::invalid_argument
  // for an encoder output of another rank or a frame range outside it; model errors pass through.
  std::vector<Emission> decode(const quillory::ml::MultiArray& encoderOutput, std::int64_t fromFrame,
                               std::int64_t toFrame, std::int64_t frameOffset);

  std::int32_t lastToken() const { return lastToken_; }
  const quillory::ml::MultiArray& hState() const { return hState_; }
  const quillory::ml::MultiArray& cState() const { return cState_; }

 private:
  struct Prediction {
    quillory::ml::MultiArray decoderOut, h, c;
  };
  Prediction runDecoder(std::int32_t token, const quillory::ml::MultiArray& h, const quillory::ml::MultiArray& c);

  std::shared_ptr<quillory::ml::Model> decoderModel_;
  std::shared_ptr<quillory::ml::Model> jointModel_;
  UnifiedConfig config_;
  quillory::ml::MultiArray hState_;
  quillory::ml::MultiArray cState_;
  std::int32_t lastToken_ = 0;
};

}  // namespace sonwick
