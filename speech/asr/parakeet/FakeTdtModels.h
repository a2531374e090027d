#pragma once
// Test support: fake decoder and joint networks whose decisions a test scripts. The fake encoder
// output carries its frame index in element 0 of every frame; the fake decoder's projection
// carries the token it was fed in element 0, and its LSTM state counts the decoder runs.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ml/FakeModel.h"
#include "speech/asr/parakeet/AsrConstants.h"

namespace sonwick::testing {

namespace ml = quillory::ml;

struct ScriptedDecision {
  ScriptedDecision(int token, float probability = 1.0f, int durationBin = 1,
                   std::optional<std::vector<int>> topKIds = std::nullopt,
                   std::optional<std::vector<float>> topKLogits = std::nullopt)
      : token(token), probability(probability), durationBin(durationBin), topKIds(std::move(topKIds)),
        topKLogits(std::move(topKLogits)) {}
  int token = 0;
  float probability = 1.0f;
  int durationBin = 1;
  std::optional<std::vector<int>> topKIds;
  std::optional<std::vector<float>> topKLogits;
};

// Decides from the frame index and the last token fed to the decoder.
using JointScript = std::function<ScriptedDecision(int frame, int lastToken)>;

inline ml::FeatureDescription int32Feature(std::string name, ml::Shape shape) {
  ml::FeatureDescription d = ml::floatFeature(std::move(name), std::move(shape));
  d.elementType = ml::ElementType::int32;
  return d;
}

inline std::shared_ptr<ml::FakeModel> fakeDecoder(int layers = 2) {
  ml::ModelDescription d;
  const ml::Shape state{layers, 1, ASRConstants::decoderHiddenSize};
  d.inputs = {int32Feature("targets", {1, 1}), int32Feature("target_length", {1}), ml::floatFeature("h_in", state),
              ml::floatFeature("c_in", state)};
  return std::make_shared<ml::FakeModel>(d, [](const ml::FakeModel::Features& in) {
    ml::FakeModel::Features out;
    ml::MultiArray projection({1, ASRConstants::decoderHiddenSize, 1}, ml::ElementType::float32);
    projection.setValue(0, in.at("targets").value(0));
    out["decoder"] = projection;
    for (const char* name : {"h", "c"}) {
      ml::MultiArray next = in.at(std::string(name) + "_in").copy();
      for (std::int64_t i = 0; i < next.count(); ++i) next.setValue(i, next.value(i) + 1);
      out[std::string(name) + "_out"] = next;
    }
    return out;
  });
}

inline std::shared_ptr<ml::FakeModel> fakeJoint(int hidden, JointScript script) {
  ml::ModelDescription d;
  d.inputs = {ml::floatFeature("encoder_step", {1, hidden, 1}),
              ml::floatFeature("decoder_step", {1, ASRConstants::decoderHiddenSize, 1})};
  return std::make_shared<ml::FakeModel>(d, [script](const ml::FakeModel::Features& in) {
    const ScriptedDecision s = script(static_cast<int>(in.at("encoder_step").value(0)),
                                      static_cast<int>(in.at("decoder_step").value(0)));
    ml::FakeModel::Features out;
    const std::int32_t token = s.token, bin = s.durationBin;
    out["token_id"] = ml::MultiArray::fromInts({1, 1, 1}, std::span(&token, 1));
    out["token_prob"] = ml::MultiArray::fromFloats({1, 1, 1}, std::span(&s.probability, 1));
    out["duration"] = ml::MultiArray::fromInts({1, 1, 1}, std::span(&bin, 1));
    if (s.topKIds) {
      std::vector<std::int32_t> ids(s.topKIds->begin(), s.topKIds->end());
      out["top_k_ids"] = ml::MultiArray::fromInts({1, static_cast<std::int64_t>(ids.size())}, ids);
    }
    if (s.topKLogits) {
      out["top_k_logits"] = ml::MultiArray::fromFloats({1, static_cast<std::int64_t>(s.topKLogits->size())}, *s.topKLogits);
    }
    return out;
  });
}

// [1, hidden, frames] with the frame index in element 0 of every frame.
inline ml::MultiArray framedEncoderOutput(int hidden, int frames) {
  ml::MultiArray out({1, hidden, frames}, ml::ElementType::float32);
  for (int f = 0; f < frames; ++f) out.setValue(f, f);
  return out;
}

}  // namespace sonwick::testing
