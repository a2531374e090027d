/*
 * Performs the model calls of one greedy decoding step and turns their raw outputs into checked
 * values. A token and the LSTM state go through runDecoder, prepareDecoderStep brings the
 * resulting projection into the layout the joint network takes, and runJoint adds one encoder
 * frame and returns a JointDecision. The decoder step must therefore be in the joint inputs before
 * runJoint is called. Both model calls share predictionOptions: runDecoder binds output arrays
 * there and runJoint clears them.
 */
#include "speech/asr/parakeet/TdtModelInference.h"

#include <limits>
#include <string>

#include "speech/asr/parakeet/ASRError.h"
#include "speech/asr/parakeet/AsrConstants.h"
#include "speech/runtime/ANEMemoryUtils.h"

namespace sonwick {
namespace ml = quillory::ml;

namespace {

// Error text only: {1, 640, 1} becomes "1x640x1", and an empty shape becomes an empty string.
std::string joinedShape(const ml::Shape& shape) {
  std::string text;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    if (i) text += "x";
    text += std::to_string(shape[i]);
  }
  return text;
}

// An integer output element; a value no integer holds (NaN, huge) is reported, never cast.
int integerOutput(const ml::MultiArray& array, const char* what) {
  const double v = array.value(0);
  // NaN fails both comparisons, so the negated test sends it to the throw as well. Casting an
  // out-of-range double to int would be undefined.
  if (!(v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())) {
    throw ASRError::processingFailed(std::string("Joint decision ") + what + " is not an integer: " + std::to_string(v));
  }
  return static_cast<int>(v);
}

// Bounds a stride before it is multiplied by an index: 639 times any 32-bit value fits easily in
// 64 bits.
bool fitsInt32(std::int64_t v) {
  return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

// Dense buffers: the runtime reads them as they are, where padded rows would be copied on every step.
JointInputs::JointInputs(std::int64_t encoderHiddenSize)
    : encoderStep({1, encoderHiddenSize, 1}, ml::ElementType::float32),
      decoderStep({1, ASRConstants::decoderHiddenSize, 1}, ml::ElementType::float32) {
  // runJoint writes new values into encoderStep and then predicts with this provider without
  // setting it again, so the entries must go on referring to the same storage as the two members.
  provider.set("encoder_step", encoderStep);
  provider.set("decoder_step", decoderStep);
}

DecoderInputs::DecoderInputs() : targets({1, 1}, ml::ElementType::int32), targetLength({1}, ml::ElementType::int32) {
  // Written once here, because runDecoder feeds one token per call and rewrites only targets.
  targetLength.setValue(0, 1);
}

// An absent output and an invalid one are treated alike, and the caller's message tells which
// output was at fault.
ml::MultiArray requiredMultiArray(const ml::FeatureProvider& output, const std::string& name,
                                  const std::string& message) {
  auto value = output.featureValue(name);
  if (!value || !value->valid()) throw ASRError::processingFailed(message);
  return *value;
}

ml::MultiArray TdtModelInference::runDecoder(int token, TdtDecoderState& state, ml::Model& decoderModel,
                                             DecoderInputs& inputs) {
  inputs.targets.setValue(0, token);
  ml::DictionaryFeatureProvider provider({{"targets", inputs.targets},
                                          {"target_length", inputs.targetLength},
                                          {"h_in", state.hiddenState},
                                          {"c_in", state.cellState}});
  // The arrays passed as h_in and c_in are also bound as the destinations of h_out and c_out, so
  // the state is advanced in place and the next call continues from it. The assignment replaces
  // whatever bindings an earlier call left.
  predictionOptions.outputBackings = {{"h_out", state.hiddenState}, {"c_out", state.cellState}};
  const ml::DictionaryFeatureProvider output = decoderModel.predict(provider, predictionOptions);
  state.update(output);
  return requiredMultiArray(output, "decoder", "Invalid decoder output");
}

// Finds which axis holds the 640 values, checks type, shape, strides and storage, and then copies
// element by element, so a padded or transposed projection ends up in the one layout [1, 640, 1].
ml::MultiArray TdtModelInference::prepareDecoderStep(const ml::MultiArray& projection,
                                                     std::optional<ml::MultiArray> buffer) {
  const ml::Shape& shape = projection.shape();
  const std::int64_t width = ASRConstants::decoderHiddenSize;
  if (shape.size() != 3) throw ASRError::processingFailed("Invalid decoder projection rank: " + shapeList(shape));
  if (shape[0] != 1) {
    throw ASRError::processingFailed("Unsupported decoder batch dimension: " + std::to_string(shape[0]));
  }
  if (projection.elementType() != ml::ElementType::float32) {
    throw ASRError::processingFailed("Unsupported decoder projection type: " +
                                     std::to_string(static_cast<int>(projection.elementType())));
  }
  // [1, 1, 640] gives hidden axis 2 and time axis 1; [1, 640, 1] gives the reverse. For [1, 640,
  // 640] the last axis is taken as hidden, and the time check below then rejects the shape.
  int hiddenAxis = 0, timeAxis = 0;
  if (shape[2] == width) {
    hiddenAxis = 2;
    timeAxis = 1;
  } else if (shape[1] == width) {
    hiddenAxis = 1;
    timeAxis = 2;
  } else {
    throw ASRError::processingFailed("Decoder projection hidden size mismatch: " + shapeList(shape));
  }
  if (shape[timeAxis] != 1) {
    throw ASRError::processingFailed("Decoder projection time axis must be 1: " + shapeList(shape));
  }
  ml::MultiArray destination;
  if (buffer) {
    // A given buffer is used as it is, neither reshaped nor converted, so it has to match exactly.
    if (buffer->elementType() != ml::ElementType::float32 || buffer->shape() != ml::Shape{1, width, 1}) {
      throw ASRError::processingFailed("Prepared decoder step shape mismatch: " + joinedShape(buffer->shape()));
    }
    destination = *buffer;
  } else {
    destination = ANEMemoryUtils::createAlignedArray({1, width, 1}, ml::ElementType::float32, true);
  }
  // Strides count elements, not bytes, since they index float pointers below.
  const std::int64_t sourceStride = projection.strides()[hiddenAxis];
  const std::int64_t destinationStride = destination.strides()[1];
  if (!fitsInt32(destinationStride)) throw ASRError::processingFailed("Decoder destination stride exceeds supported range");
  if (!fitsInt32(sourceStride)) throw ASRError::processingFailed("Decoder projection stride exceeds supported range");
  // The projection's storage must hold all 640 values.
  const auto available = static_cast<std::int64_t>(projection.storageBytes() / sizeof(float));
  // The last value read sits at index 639 * stride: stride 1 needs 640 floats, stride 16 needs
  // 10225. A negative stride would read before the start. The range check above has to come first,
  // so that this product cannot overflow.
  if (sourceStride < 0 || (width - 1) * sourceStride >= available) {
    throw ASRError::processingFailed("Decoder projection storage does not cover its shape " + shapeList(shape));
  }
  const float* source = projection.dataAs<const float>();
  float* target = destination.dataAs<float>();
  for (std::int64_t i = 0; i < width; ++i) target[i * destinationStride] = source[i * sourceStride];
  return destination;
}

// An absent or invalid output yields nullopt, as the model need not provide it; one of another
// type is an error. runJoint relies on this difference to tell a model without top-K from a broken
// one.
std::optional<std::vector<int>> TdtModelInference::readInt32Output(const ml::FeatureProvider& output,
                                                                   const std::string& name) {
  auto value = output.featureValue(name);
  if (!value || !value->valid()) return std::nullopt;
  if (value->elementType() != ml::ElementType::int32) {
    throw ASRError::processingFailed("Expected Int32 for " + name + ", got " +
                                     std::to_string(static_cast<int>(value->elementType())));
  }
  std::vector<int> values(static_cast<std::size_t>(value->count()));
  for (std::int64_t i = 0; i < value->count(); ++i) values[static_cast<std::size_t>(i)] = static_cast<int>(value->value(i));
  return values;
}

// Follows the same rule as readInt32Output: absent gives nullopt, a wrong element type throws.
std::optional<std::vector<float>> TdtModelInference::readFloat32Output(const ml::FeatureProvider& output,
                                                                      const std::string& name) {
  auto value = output.featureValue(name);
  if (!value || !value->valid()) return std::nullopt;
  if (value->elementType() != ml::ElementType::float32) {
    throw ASRError::processingFailed("Expected Float32 for " + name + ", got " +
                                     std::to_string(static_cast<int>(value->elementType())));
  }
  return value->toFloats();
}

JointDecision TdtModelInference::runJoint(const EncoderFrameView& view, std::int64_t frame, ml::Model& jointModel,
                                          JointInputs& inputs, bool wantsTopK) {
  // The stride goes along so that the frame's values land where the array's own layout expects
  // them.
  view.copyFrame(frame, inputs.encoderStep.dataAs<float>(), inputs.encoderStep.strides()[1]);
  // The joint's outputs are read from the prediction result; pre-bound buffers would turn a
  // wrongly shaped answer into a copy error instead of the decision's own message.
  predictionOptions.outputBackings.clear();
  // The options may still hold h_out and c_out from runDecoder; without the clear, the decoder's
  // state arrays would stay bound during this prediction.
  const ml::DictionaryFeatureProvider output = jointModel.predict(inputs.provider, predictionOptions);
  const ml::MultiArray token = requiredMultiArray(output, "token_id", "Joint decision output missing token_id");
  const ml::MultiArray prob = requiredMultiArray(output, "token_prob", "Joint decision output missing token_prob");
  const ml::MultiArray duration = requiredMultiArray(output, "duration", "Joint decision output missing duration");
  // Each output must hold exactly one element, because only element 0 is read below.
  if (token.count() != 1 || prob.count() != 1 || duration.count() != 1) {
    throw ASRError::processingFailed("Joint decision returned unexpected tensor shapes");
  }
  JointDecision decision;
  decision.token = integerOutput(token, "token_id");
  decision.probability = static_cast<float>(prob.value(0));
  decision.durationBin = integerOutput(duration, "duration");
  // Without this request both lists stay absent, even if the model returned them.
  if (wantsTopK) {
    auto ids = readInt32Output(output, "top_k_ids");
    auto logits = readFloat32Output(output, "top_k_logits");
    // Neither list being present is accepted, and applyLanguageHint then leaves the token alone.
    // One without the other is an error, since ids cannot be ranked without logits.
    if (ids.has_value() != logits.has_value()) {
      throw ASRError::processingFailed(
          "Joint decision top-K outputs must be present as a pair (top_k_ids + top_k_logits)");
    }
    // Position i must name the same candidate in both lists.
    if (ids && ids->size() != logits->size()) {
      throw ASRError::processingFailed("Joint decision top-K length mismatch: " + std::to_string(ids->size()) +
                                       " vs " + std::to_string(logits->size()));
    }
    decision.topKIds = std::move(ids);
    decision.topKLogits = std::move(logits);
  }
  return decision;
}

}  // namespace sonwick
