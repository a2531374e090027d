#pragma once
// Test support: the tone model sets of tools/make_whisper_tone_models.py and audio that plays
// their tones. The tones are 400 Hz " hello", 800 Hz " world", 1200 Hz " again", 1600 Hz " one"
// and 2000 Hz " two".
#include <cmath>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "whisper/pipeline/MLModels.h"
#include "whisper/pipeline/TextDecoder.h"
#include "whisper/tokenizer/WhisperTokenizer.h"

namespace murmel::testing {

inline std::filesystem::path toneFolder(bool flat = false) {
  return std::filesystem::path(QUILLORY_FIXTURES) / "onnx" / "whisper-tone" /
         (flat ? "openai_whisper-tiny-flat" : "openai_whisper-tiny");
}

struct Tone {
  float frequency;
  float start;  // seconds
  float end;
};

// 16 kHz samples of `seconds` seconds holding the tones at amplitude 0.3, silence elsewhere.
inline std::vector<float> toneAudio(float seconds, const std::vector<Tone>& tones) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * 16000), 0.0f);
  for (const auto& tone : tones) {
    for (auto i = static_cast<std::size_t>(tone.start * 16000); i < static_cast<std::size_t>(tone.end * 16000) && i < samples.size(); ++i) {
      samples[i] = 0.3f * static_cast<float>(std::sin(2 * M_PI * tone.frequency * double(i) / 16000.0));
    }
  }
  return samples;
}

struct ToneModels {
  std::shared_ptr<FeatureExtractor> featureExtractor = std::make_shared<FeatureExtractor>();
  std::shared_ptr<AudioEncoder> audioEncoder = std::make_shared<AudioEncoder>();
  std::shared_ptr<TextDecoder> textDecoder = std::make_shared<TextDecoder>();
  std::shared_ptr<WhisperTokenizerWrapper> tokenizer;

  explicit ToneModels(bool flat = false) : ToneModels(toneFolder(flat)) {}
  // The tone models of another folder laid out alike (the benchmarks' models of the real widths).
  explicit ToneModels(const std::filesystem::path& folder) {
    featureExtractor->loadModel(folder / "MelSpectrogram.mlmodelc", quillory::ml::ComputeUnits::cpuOnly);
    audioEncoder->loadModel(folder / "AudioEncoder.mlmodelc", quillory::ml::ComputeUnits::cpuOnly);
    textDecoder->loadModel(folder / "TextDecoder.mlmodelc", quillory::ml::ComputeUnits::cpuOnly);
    tokenizer = std::make_shared<WhisperTokenizerWrapper>(BpeTokenizer::load(folder), folder);
    textDecoder->setTokenizer(tokenizer);
    textDecoder->setModelMultilingual(true);
  }
};

}  // namespace murmel::testing
