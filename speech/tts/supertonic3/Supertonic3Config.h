#pragma once
// The Supertonic-3 model configuration read from the repository's "tts.json", and the choice of
// vector-estimator model with its weight quantization.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Json.h"

namespace sonwick {

struct Supertonic3Config {
  struct AEConfig {
    int sampleRate = 44100;
    int baseChunkSize = 512;
    bool operator==(const AEConfig&) const = default;
  };
  struct TTLConfig {
    int chunkCompressFactor = 6;
    int latentDim = 24;
    bool operator==(const TTLConfig&) const = default;
  };

  AEConfig ae;
  TTLConfig ttl;

  static Supertonic3Config defaults() { return {}; }
  // The values a model can have: each one sizes or divides the latent and the pause, so a value
  // outside these would crash the engine or ask for gigabytes.
  static constexpr int minSampleRate = 8000, maxSampleRate = 192000;
  static constexpr int maxBaseChunkSize = 8192;
  static constexpr int maxChunkCompressFactor = 64;
  static constexpr int maxLatentDim = 1024;

  // Every one of the four keys is required and must be a JSON integer; other keys are ignored.
  // Throws quillory::json::DecodeError naming the member when one is missing or not an integer,
  // and Supertonic3Error configLoadFailed naming it when its value lies outside its range (the
  // sample rate minSampleRate to maxSampleRate, the other three 1 to their maximum).
  static Supertonic3Config decode(const quillory::json::Json& json);
  quillory::json::Json encode() const;

  bool operator==(const Supertonic3Config&) const = default;
};

enum class Supertonic3Quantization { int8, int6, int4 };

namespace Supertonic3Quantizations {
inline constexpr std::array<Supertonic3Quantization, 3> allCases = {
    Supertonic3Quantization::int8, Supertonic3Quantization::int6, Supertonic3Quantization::int4};
std::string_view rawValue(Supertonic3Quantization quantization);
std::optional<Supertonic3Quantization> fromRawValue(std::string_view raw);  // exact, case-sensitive
}  // namespace Supertonic3Quantizations

// Which vector-estimator model runs: one dynamic-length model with quantized weights, a set of
// fixed-length models per latent bucket for the Neural Engine, or the base 16-bit float model.
struct Supertonic3VectorEstimator {
  enum class Form { dynamic, aneBucketed, fp16Dynamic };

  Form form = Form::aneBucketed;
  Supertonic3Quantization quantization = Supertonic3Quantization::int4;  // unused by fp16Dynamic

  static Supertonic3VectorEstimator dynamic(Supertonic3Quantization q) { return {Form::dynamic, q}; }
  static Supertonic3VectorEstimator aneBucketed(Supertonic3Quantization q) { return {Form::aneBucketed, q}; }
  static Supertonic3VectorEstimator fp16Dynamic() { return {Form::fp16Dynamic, Supertonic3Quantization::int4}; }
  static Supertonic3VectorEstimator defaultOption() { return aneBucketed(Supertonic3Quantization::int4); }

  // The variant the download asks for: "dyn-" or "ane-" + the quantization; none for fp16Dynamic.
  std::optional<std::string> veVariant() const;

  bool operator==(const Supertonic3VectorEstimator& other) const {
    return form == other.form && (form == Form::fp16Dynamic || quantization == other.quantization);
  }
};

}  // namespace sonwick
