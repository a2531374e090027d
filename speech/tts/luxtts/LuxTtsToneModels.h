#pragma once
// Test support for the LuxTTS engine over the tone repository (tools/make_luxtts_tone_models.py):
// a loader that records every prediction and can script the vocoder's audio or fail a call,
// prompt files, and the tone vocabulary's ids.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/audio/AudioWAV.h"

namespace sonwick::luxttstest {

namespace ml = quillory::ml;

// Ids of tokens.txt in the tone repository.
inline constexpr int kSpace = 1, kComma = 2, kSilence = 9, kLoud = 10, kPhone = 11;
inline constexpr const char* kRepo = "Tarnvale/luxtts-coreml";

struct Call {
  std::string model;  // the model folder's name
  std::map<std::string, ml::MultiArray> inputs;  // copies
};

class ScriptedLoader;

class ScriptedModel final : public ml::Model {
 public:
  ScriptedModel(std::shared_ptr<ml::Model> inner, std::string name, const ScriptedLoader& owner)
      : inner_(std::move(inner)), name_(std::move(name)), owner_(owner) {}
  const ml::ModelDescription& description() const override { return inner_->description(); }
  const ml::ModelConfiguration& configuration() const override { return inner_->configuration(); }
  ml::DictionaryFeatureProvider predict(const ml::FeatureProvider& inputs, const ml::PredictionOptions& options) override;
  using ml::Model::predict;

 private:
  std::shared_ptr<ml::Model> inner_;
  std::string name_;
  const ScriptedLoader& owner_;
};

// The ONNX Runtime loader, remembering the folders and units it loaded and every prediction.
class ScriptedLoader final : public ml::ModelLoader {
 public:
  std::shared_ptr<ml::Model> load(const std::filesystem::path& location, const ml::ModelConfiguration& config) const override {
    loaded.push_back(location.parent_path().filename().string() + "/" + location.filename().string());
    units.push_back(config.computeUnits);
    return std::make_shared<ScriptedModel>(ml::onnxLoader().load(location, config), location.filename().string(), *this);
  }
  std::vector<Call> callsOf(const std::string& model) const {
    std::vector<Call> found;
    for (const auto& call : calls) {
      if (call.model == model) found.push_back(call);
    }
    return found;
  }
  mutable std::vector<Call> calls;
  mutable std::vector<std::string> loaded;
  mutable std::vector<ml::ComputeUnits> units;
  // Called with the vocoder's call number (from 0) and its audio, which it may change.
  std::function<void(int, std::vector<float>&)> vocoderScript;
  // A model folder whose outputs are handed on in half precision.
  std::string halfModel;
  // A model folder whose prediction number `failAt` (from 0) throws.
  std::string failModel;
  int failAt = -1;
  mutable std::map<std::string, int> counts;
};

inline ml::DictionaryFeatureProvider ScriptedModel::predict(const ml::FeatureProvider& inputs,
                                                            const ml::PredictionOptions& options) {
  Call call{name_, {}};
  for (const auto& name : inputs.featureNames()) call.inputs[name] = inputs.featureValue(name)->copy();
  owner_.calls.push_back(call);
  const int index = owner_.counts[name_]++;
  if (name_ == owner_.failModel && index == owner_.failAt) throw ml::ModelError("scripted failure");
  auto outputs = inner_->predict(inputs, options);
  if (name_.rfind("Vocoder", 0) == 0 && owner_.vocoderScript) {
    const auto audio = *outputs.featureValue("audio");
    std::vector<float> samples = audio.toFloats();
    owner_.vocoderScript(owner_.counts["vocoder script"]++, samples);
    outputs.set("audio", ml::MultiArray::fromFloats(audio.shape(), samples));
  }
  if (name_ == owner_.halfModel) {
    for (const auto& [output, value] : outputs.features()) outputs.set(output, value.converted(ml::ElementType::float16));
  }
  return outputs;
}

// Writes `samples` at 24 kHz as a 16-bit WAV file.
inline void writePrompt(const std::filesystem::path& path, const std::vector<float>& samples) {
  const auto bytes = AudioWAV::data(samples, 24000, false);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// A 24 kHz sine of `amplitude`: RMS amplitude / sqrt 2.
inline std::vector<float> tone(std::size_t count, float amplitude = 0.5F) {
  std::vector<float> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    samples[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * 220.0 * static_cast<double>(i) / 24000));
  }
  return samples;
}

// Silences `count` 100 ms gaps, evenly placed, in the first half of `samples` (48 kHz), which
// the passes of the tests keep whole.
inline void carveGaps(std::vector<float>& samples, int count) {
  for (int g = 0; g < count; ++g) {
    const std::size_t at = samples.size() * static_cast<std::size_t>(g + 1) / (2 * static_cast<std::size_t>(count + 1));
    for (std::size_t i = at; i < std::min(samples.size(), at + 4800); ++i) samples[i] = 0;
  }
}

}  // namespace sonwick::luxttstest
