#pragma once
// The loaded models of a StreamingNemotronAsrManager, replaced whole by a load. Internal to the
// recogniser's sources.
#include <memory>
#include <optional>

#include "platform/ml/Model.h"
#include "platform/ml/ModelState.h"
#include "speech/streaming/nemotron/NemotronMelExtractor.h"
#include "speech/streaming/nemotron/NemotronStreamingConfig.h"
#include "speech/streaming/nemotron/StreamingNemotronAsrManager.h"

namespace sonwick {

struct StreamingNemotronAsrManager::Models {
  NemotronStreamingConfig config;
  NemotronMelExtractor melExtractor;
  std::shared_ptr<quillory::ml::Model> encoder, decoder, joint;
  std::shared_ptr<quillory::ml::Model> decoderJoint;  // the fused path when present
  // The encoder's own state tensors and their zero values, when it declares any.
  std::optional<quillory::ml::ModelState> encoderState;
};

}  // namespace sonwick
