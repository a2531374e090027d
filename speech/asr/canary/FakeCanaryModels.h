#pragma once
// Test support: a Canary model set of fake models that records what it is given. The decoder
// puts the position p into value 0 of the hidden state at p (0 elsewhere); the projection reads
// it back and writes the script's tokens in turn after the ten-token prompt, then the end token.
#include <memory>
#include <optional>
#include <vector>

#include "platform/ml/FakeModel.h"
#include "speech/asr/canary/CanaryModels.h"

namespace sonwick::testing {

struct FakeCanaryScript {
  std::vector<int> tokens;
  bool endless = false;  // after the script, token 20 for ever instead of the end token
  std::optional<std::int32_t> encoderLength = 188;
  quillory::ml::Shape inputIdsShape{1, 24};
};

struct FakeCanary {
  std::shared_ptr<quillory::ml::FakeModel> preprocessor, encoder, decoder, projection;

  CanaryModels models() const {
    return {preprocessor, encoder, decoder, projection, {{8, "\u2581good"}, {9, "\u2581day"}, {10, "."}}};
  }
};

inline FakeCanary fakeCanary(FakeCanaryScript script) {
  namespace ml = quillory::ml;
  using Features = ml::FakeModel::Features;
  FakeCanary fake;
  ml::ModelDescription pre;
  pre.inputs = {ml::floatFeature("audio_signal", {1, 240000}), {"audio_length", ml::ElementType::int32, {1}, {}}};
  fake.preprocessor = std::make_shared<ml::FakeModel>(pre, [](const Features& in) {
    return Features{{"processed", ml::MultiArray({1, 128, 4}, ml::ElementType::float32)},
                    {"processed_length", in.at("audio_length").copy()}};
  });
  ml::ModelDescription enc;
  enc.inputs = {ml::floatFeature("features", {1, 128, 4}), {"features_length", ml::ElementType::int32, {1}, {}}};
  fake.encoder = std::make_shared<ml::FakeModel>(enc, [length = script.encoderLength](const Features&) {
    Features out{{"encoder", ml::MultiArray({1, 1024, 188}, ml::ElementType::float32)}};
    if (length) out["encoder_length"] = ml::MultiArray::fromInts({1}, std::vector<std::int32_t>{*length});
    return out;
  });
  ml::ModelDescription dec;
  dec.inputs = {{"input_ids", ml::ElementType::int32, script.inputIdsShape, {}},
                ml::floatFeature("decoder_mask", {1, script.inputIdsShape.back()}),
                ml::floatFeature("encoder_embeddings", {1, 188, 1024}), ml::floatFeature("encoder_mask", {1, 188})};
  fake.decoder = std::make_shared<ml::FakeModel>(dec, [](const Features& in) {
    const auto length = in.at("input_ids").shape().back();
    ml::MultiArray out({1, length, 1024}, ml::ElementType::float32);
    for (std::int64_t p = 0; p < length; ++p) out.dataAs<float>()[p * 1024] = static_cast<float>(p);
    return Features{{"decoder", out}};
  });
  ml::ModelDescription proj;
  proj.inputs = {ml::floatFeature("hidden", {1, 1024})};
  fake.projection = std::make_shared<ml::FakeModel>(proj, [script](const Features& in) {
    const auto step = static_cast<std::size_t>(in.at("hidden").dataAs<const float>()[0]) - 9;
    const int token = step < script.tokens.size() ? script.tokens[step] : script.endless ? 20 : 3;
    ml::MultiArray logits({1, 128}, ml::ElementType::float32);
    logits.dataAs<float>()[token] = 1.0f;
    return Features{{"logits", logits}};
  });
  return fake;
}

}  // namespace sonwick::testing
