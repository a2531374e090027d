#include "platform/ml/OnnxSessionOptions.h"

#include "platform/ml/Runtime.h"

namespace quillory::ml {

Ort::SessionOptions programSessionOptions(const ModelConfiguration& config) {
  Ort::SessionOptions options;
  options.SetIntraOpNumThreads(intraOpThreads(config.intraOpThreads));
  options.SetInterOpNumThreads(1);
  // Worker threads that spin after a run hold cores while the caller works on the result
  // between runs (a decoder's sampling, for one): on a desktop with other programs busy, the
  // Whisper tone models ran ten times slower with spinning than without.
  options.AddConfigEntry("session.intra_op.allow_spinning", "0");
  options.SetExecutionMode(ExecutionMode::ORT_SEQUENTIAL);
  options.SetGraphOptimizationLevel(GraphOptimizationLevel::ORT_ENABLE_ALL);
  return options;
}

}  // namespace quillory::ml
