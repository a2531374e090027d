#pragma once
// The two small models of a TDT recogniser as the greedy decoder calls them at every step: the
// decoder (an LSTM over the previous token, "targets", "target_length", "h_in", "c_in" in;
// "decoder", "h_out", "c_out" out) and the joint network ("encoder_step", "decoder_step" in;
// "token_id", "token_prob", "duration" and optionally "top_k_ids" and "top_k_logits" out).
// Every output is checked before it is read; a model that answers with other shapes or types
// fails with ASRError::processingFailed.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/asr/parakeet/EncoderFrameView.h"
#include "speech/asr/parakeet/TdtDecoderState.h"

namespace sonwick {

struct JointDecision {
  int token = 0;
  float probability = 0;
  int durationBin = 0;
  std::optional<std::vector<int>> topKIds;
  std::optional<std::vector<float>> topKLogits;
};

// The joint network's two inputs, written in place before each prediction.
struct JointInputs {
  quillory::ml::MultiArray encoderStep;  // float32 [1, hidden, 1]
  quillory::ml::MultiArray decoderStep;  // float32 [1, 640, 1]
  quillory::ml::DictionaryFeatureProvider provider;

  JointInputs(std::int64_t encoderHiddenSize);
};

// The decoder's token input, reused for every step of one decode.
struct DecoderInputs {
  quillory::ml::MultiArray targets;       // int32 [1, 1]
  quillory::ml::MultiArray targetLength;  // int32 [1], holds 1

  DecoderInputs();
};

struct TdtModelInference {
  quillory::ml::PredictionOptions predictionOptions;

  // Feeds `token` to the decoder: the new LSTM state is written into the state's own arrays and
  // the "decoder" projection returned.
  quillory::ml::MultiArray runDecoder(int token, TdtDecoderState& state, quillory::ml::Model& decoderModel,
                                      DecoderInputs& inputs);
  // Copies the [1, 1, 640] or [1, 640, 1] projection into the joint's decoder-step buffer (a new
  // aligned one when none is given) and returns the buffer.
  static quillory::ml::MultiArray prepareDecoderStep(const quillory::ml::MultiArray& projection,
                                                     std::optional<quillory::ml::MultiArray> buffer);
  // Copies encoder frame `frame` into the joint input and runs the joint network.
  JointDecision runJoint(const EncoderFrameView& view, std::int64_t frame, quillory::ml::Model& jointModel,
                         JointInputs& inputs, bool wantsTopK);

  static std::optional<std::vector<int>> readInt32Output(const quillory::ml::FeatureProvider& output,
                                                         const std::string& name);
  static std::optional<std::vector<float>> readFloat32Output(const quillory::ml::FeatureProvider& output,
                                                            const std::string& name);
};

// The named output as an array, else ASRError::processingFailed(message).
quillory::ml::MultiArray requiredMultiArray(const quillory::ml::FeatureProvider& output, const std::string& name,
                                            const std::string& message);

}  // namespace sonwick
