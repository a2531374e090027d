#include "speech/tts/supertonic3/Supertonic3Config.h"

#include "speech/tts/supertonic3/Supertonic3Error.h"

namespace sonwick {
namespace {

namespace json = quillory::json;

int requireInteger(const json::Json& object, std::string_view key, int lowest, int highest) {
  const auto member = object.find(key);
  if (member == object.end() || !member->is_number_integer()) {
    throw json::DecodeError("expected an integer at '" + std::string(key) + "'");
  }
  const auto value = json::wholeInteger(*member);
  if (!value || *value < lowest || *value > highest) {
    throw Supertonic3Error::configLoadFailed("'" + std::string(key) + "' is " + member->dump() + ", outside " +
                                             std::to_string(lowest) + " to " + std::to_string(highest));
  }
  return static_cast<int>(*value);
}

constexpr std::array<std::string_view, 3> kQuantizationNames = {"int8", "int6", "int4"};

}  // namespace

Supertonic3Config Supertonic3Config::decode(const json::Json& value) {
  if (!value.is_object()) throw json::DecodeError("expected a JSON object");
  const json::Json& ae = json::requireObject(value, "ae");
  const json::Json& ttl = json::requireObject(value, "ttl");
  Supertonic3Config config;
  config.ae.sampleRate = requireInteger(ae, "sample_rate", minSampleRate, maxSampleRate);
  config.ae.baseChunkSize = requireInteger(ae, "base_chunk_size", 1, maxBaseChunkSize);
  config.ttl.chunkCompressFactor = requireInteger(ttl, "chunk_compress_factor", 1, maxChunkCompressFactor);
  config.ttl.latentDim = requireInteger(ttl, "latent_dim", 1, maxLatentDim);
  return config;
}

json::Json Supertonic3Config::encode() const {
  return {{"ae", {{"sample_rate", ae.sampleRate}, {"base_chunk_size", ae.baseChunkSize}}},
          {"ttl", {{"chunk_compress_factor", ttl.chunkCompressFactor}, {"latent_dim", ttl.latentDim}}}};
}

namespace Supertonic3Quantizations {

std::string_view rawValue(Supertonic3Quantization quantization) {
  return kQuantizationNames[static_cast<std::size_t>(quantization)];
}

std::optional<Supertonic3Quantization> fromRawValue(std::string_view raw) {
  for (const auto quantization : allCases) {
    if (rawValue(quantization) == raw) return quantization;
  }
  return std::nullopt;
}

}  // namespace Supertonic3Quantizations

std::optional<std::string> Supertonic3VectorEstimator::veVariant() const {
  const std::string quantized(Supertonic3Quantizations::rawValue(quantization));
  switch (form) {
    case Form::dynamic: return "dyn-" + quantized;
    case Form::aneBucketed: return "ane-" + quantized;
    case Form::fp16Dynamic: return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace sonwick
