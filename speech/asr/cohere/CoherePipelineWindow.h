#pragma once
// Inside the pipeline: what one decoded window or piece hands back, and the pipeline's logger.
#include <cstdint>
#include <vector>

#include "speech/asr/cohere/CoherePipeline.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick {

struct CoherePipeline::WindowRun {
  std::vector<std::int64_t> tokens;
  double encoderSeconds = 0;
  double decoderSeconds = 0;
  bool hitBudget = false;
};

// The category "CoherePipeline", shared by every pipeline.
const AppLogger& coherePipelineLogger();

}  // namespace sonwick
