#pragma once
// Stand-ins for the PocketTTS models in unit tests: a transformer of the IO way over the
// combined cache layout, a flow decoder, a Mimi decoder with a one-value streaming state, the
// state way's two functions, and a SentencePiece model of single-character pieces.
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ml/FakeModel.h"
#include "platform/ml/Model.h"
#include "speech/tts/frontend/sentencepiece/SentencePieceTokenizer.h"
#include "speech/tts/pockettts/PocketTtsLayerKeys.h"
#include "speech/tts/pockettts/PocketTtsStateEngine.h"

namespace sonwick::pockettts_test {

namespace ml = quillory::ml;

// Counts the flow-LM steps since the last conditioning prediction, shared by the models of one set.
struct StepClock {
  int sinceConditioning = 0;
};

// Passes its caches through, advances every counter by the frames fed ("valid_len", else 1) and,
// given a "sequence", answers a transformer output of `hidden` and the logit `eos` gives for the
// steps since conditioning; records every call's inputs.
class Transformer final : public ml::Model {
 public:
  Transformer(int layers, bool split, std::shared_ptr<StepClock> clock = std::make_shared<StepClock>())
      : layers_(layers), split_(split), clock_(std::move(clock)) {}
  const ml::ModelDescription& description() const override { return description_; }
  const ml::ModelConfiguration& configuration() const override { return configuration_; }
  ml::DictionaryFeatureProvider predict(const ml::FeatureProvider& inputs, const ml::PredictionOptions&) override {
    if (failAfter >= 0 && static_cast<int>(calls.size()) >= failAfter) throw ml::ModelError("transformer failed");
    calls.push_back({});
    for (const auto& name : inputs.featureNames()) calls.back()[name] = *inputs.featureValue(name);
    const auto& in = calls.back();
    const float advance = in.contains("valid_len") ? static_cast<float>(in.at("valid_len").value(0)) : 1.0f;
    ml::DictionaryFeatureProvider out;
    for (int i = 0; i < layers_; ++i) {
      const std::string layer = std::to_string(i);
      if (split_) {
        out.set("new_k_cache" + layer, in.at("k_cache" + layer));
        out.set("new_v_cache" + layer, in.at("v_cache" + layer));
      } else {
        out.set("new_cache" + layer, in.at("cache" + layer));
      }
      const float position = static_cast<float>(in.at("position" + layer).value(0)) + advance;
      out.set("new_position" + layer, ml::MultiArray::fromFloats({1}, {&position, 1}));
    }
    if (!in.contains("sequence")) {
      clock_->sinceConditioning = 0;
      return out;
    }
    std::vector<float> values(1024, hidden);
    if (echoSequence) values[0] = static_cast<float>(in.at("sequence").value(0));
    out.set("transformer_out", ml::MultiArray::fromFloats({1, 1, 1024}, values));
    const float logit = eos(clock_->sinceConditioning++);
    out.set("is_eos", ml::MultiArray::fromFloats({1, 1, 1}, {&logit, 1}));
    return out;
  }

  std::vector<std::map<std::string, ml::MultiArray>> calls;
  float hidden = 0;
  bool echoSequence = true;  // the sequence's first value as the output's first
  std::function<float(int step)> eos = [](int) { return -10.0f; };
  int failAfter = -1;  // calls before every later one fails

 private:
  int layers_;
  bool split_;
  std::shared_ptr<StepClock> clock_;
  ml::ModelDescription description_;
  ml::ModelConfiguration configuration_;
};

inline PocketTtsLayerKeys combinedKeys(int layers, bool flow) {
  PocketTtsLayerKeys keys;
  for (int i = 0; i < layers; ++i) {
    keys.cacheKeys.push_back("new_cache" + std::to_string(i));
    keys.positionKeys.push_back("new_position" + std::to_string(i));
  }
  if (flow) {
    keys.transformerOut = "transformer_out";
    keys.eosLogit = "is_eos";
  }
  return keys;
}

// "latent_final" = the first values of "transformer_out" plus "latent_init" (the noise); with an
// empty name the decoder answers nothing. Remembers the last noise.
class FlowDecoder final : public ml::Model {
 public:
  explicit FlowDecoder(std::string outputName = "latent_final") : outputName_(std::move(outputName)) {}
  const ml::ModelDescription& description() const override { return description_; }
  const ml::ModelConfiguration& configuration() const override { return configuration_; }
  ml::DictionaryFeatureProvider predict(const ml::FeatureProvider& inputs, const ml::PredictionOptions&) override {
    ml::DictionaryFeatureProvider out;
    if (outputName_.empty()) return out;
    const auto hidden = inputs.featureValue("transformer_out")->toFloats();
    auto noise = inputs.featureValue("latent_init")->toFloats();
    lastNoise = noise;
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] += hidden[i];
    out.set(outputName_, ml::MultiArray::fromFloats({1, 32}, noise));
    return out;
  }
  std::vector<float> lastNoise;

 private:
  std::string outputName_;
  ml::ModelDescription description_;
  ml::ModelConfiguration configuration_;
};

// Frame n of a stream (its state counts the frames) is 1920 samples of n, but for sample 1, which
// is the latent's first value.
inline std::shared_ptr<ml::FakeModel> mimiDecoder() {
  ml::ModelDescription d;
  d.inputs = {ml::floatFeature("latent", {1, 32}), ml::floatFeature("upsample_partial", {1})};
  d.outputs = {ml::floatFeature("audio", {1, 1, 1920}), ml::floatFeature("upsample_partial", {1})};
  return std::make_shared<ml::FakeModel>(d, [](const ml::FakeModel::Features& in) {
    const float count = static_cast<float>(in.at("upsample_partial").value(0));
    const float first = static_cast<float>(in.at("latent").value(0));
    const float next = count + 1;
    std::vector<float> audio(1920, count);
    audio[1] = first;
    return ml::FakeModel::Features{
        {"audio", ml::MultiArray::fromFloats({1, 1, 1920}, audio)},
        {"upsample_partial", ml::MultiArray::fromFloats({1}, {&next, 1})}};
  });
}

// The state way's functions over k_cache<i>/v_cache<i>: prefill advances the position by the rows
// (or answers nothing when `answersPosition` is false), generate answers the noise as the latent
// and the logit `eos` gives for the steps since the last prefill.
struct StateFunctions {
  int layers = 1;
  std::function<float(int step)> eos = [](int) { return -10.0f; };
  std::shared_ptr<StepClock> clock = std::make_shared<StepClock>();

  static ml::FakeModel::Features passStates(const ml::FakeModel::Features& in) {
    ml::FakeModel::Features out;
    for (const auto& [name, value] : in) {
      if (name.starts_with("in_")) out["out_" + name.substr(3)] = value;
    }
    return out;
  }
  ml::ModelDescription describe(bool prefill) const {
    ml::ModelDescription d;
    for (int i = 0; i < layers; ++i) {
      ml::declareState(d, PocketTtsStateEngine::kName(i), ml::ElementType::float16, {1, 512, 1024});
      ml::declareState(d, PocketTtsStateEngine::vName(i), ml::ElementType::float16, {1, 512, 1024});
    }
    d.inputs.push_back(ml::floatFeature("position", {1}));
    if (prefill) {
      d.inputs.push_back(ml::floatFeature("conditioning", {1, 256, 1024}));
      d.inputs.push_back(ml::floatFeature("valid_len", {1}));
    } else {
      d.inputs.push_back(ml::floatFeature("sequence", {1, 1, 32}));
      d.inputs.push_back(ml::floatFeature("latent_init", {1, 32}));
    }
    return d;
  }
  PocketTtsStateModels make() {
    auto clockRef = clock;
    auto prefill = std::make_shared<ml::FakeModel>(describe(true), [clockRef](const ml::FakeModel::Features& in) {
      clockRef->sinceConditioning = 0;
      auto out = passStates(in);
      const float next = static_cast<float>(in.at("position").value(0) + in.at("valid_len").value(0));
      out["new_position"] = ml::MultiArray::fromFloats({1}, {&next, 1});
      return out;
    });
    auto eosOf = eos;
    auto generate = std::make_shared<ml::FakeModel>(describe(false), [clockRef, eosOf](const ml::FakeModel::Features& in) {
      auto out = passStates(in);
      out["latent_final"] = in.at("latent_init").copy();
      const float logit = eosOf(clockRef->sinceConditioning++);
      out["is_eos"] = ml::MultiArray::fromFloats({1, 1}, {&logit, 1});
      return out;
    });
    return {prefill, generate};
  }
};

// A SentencePiece model of "▁" and the printable ASCII characters as pieces: a text's token count
// is its character count plus one. Piece ids: 0 <unk>, 1 "▁", then '!' .. '~' from 2.
inline std::vector<std::uint8_t> characterTokenizerModel() {
  using Bytes = std::vector<std::uint8_t>;
  const auto varint = [](Bytes& out, std::uint64_t v) {
    do {
      std::uint8_t byte = v & 0x7f;
      v >>= 7;
      if (v != 0) byte |= 0x80;
      out.push_back(byte);
    } while (v != 0);
  };
  const auto field = [&](Bytes& out, int number, const Bytes& body) {
    varint(out, static_cast<std::uint64_t>(number) * 8 + 2);
    varint(out, body.size());
    out.insert(out.end(), body.begin(), body.end());
  };
  const auto piece = [&](const std::string& text, int type) {
    Bytes body;
    field(body, 1, Bytes(text.begin(), text.end()));
    body.push_back(2 * 8 + 5);
    const float score = -1.0f;
    std::uint32_t bits;
    std::memcpy(&bits, &score, 4);
    for (int i = 0; i < 4; ++i) body.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    body.push_back(3 * 8 + 0);
    varint(body, static_cast<std::uint64_t>(type));
    return body;
  };
  Bytes model;
  field(model, 1, piece("<unk>", 2));
  field(model, 1, piece("\u2581", 1));
  for (char c = '!'; c <= '~'; ++c) field(model, 1, piece(std::string(1, c), 1));
  return model;
}

inline SentencePieceTokenizer characterTokenizer() { return SentencePieceTokenizer(characterTokenizerModel()); }

}  // namespace sonwick::pockettts_test
