#pragma once
// The options of every ONNX Runtime session the program opens for a model, also for benchmark
// baselines that open bare sessions of the same files. Call after loadOnnxRuntime().
#include <onnxruntime_cxx_api.h>

#include "platform/ml/Model.h"

namespace quillory::ml {

Ort::SessionOptions programSessionOptions(const ModelConfiguration& config);

}  // namespace quillory::ml
