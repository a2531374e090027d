/*
 * Reads the four model sizes from JSON, refusing bad ones before a latent is sized from them, and
 * maps the quantization and model form to their names. Decoding checks each member on its own
 * first and then the four together, since the combined check divides by values that must already
 * be at least 1. A missing or non-integer member gives a DecodeError, an unusable number a
 * configLoadFailed.
 */
#include "speech/tts/supertonic3/Supertonic3Config.h"

#include "speech/tts/supertonic3/Supertonic3Error.h"
#include "speech/tts/supertonic3/Supertonic3Latent.h"

namespace sonwick {
namespace {

namespace json = quillory::json;

int requireInteger(const json::Json& object, std::string_view key, int lowest, int highest) {
  const auto member = object.find(key);
  if (member == object.end() || !member->is_number_integer()) {
    throw json::DecodeError("expected an integer at '" + std::string(key) + "'");
  }
  const auto value = json::wholeInteger(*member);
  // An integer for which no value comes back is reported as out of range as well. The message
  // prints the JSON text, so the number appears as the file has it.
  if (!value || *value < lowest || *value > highest) {
    throw Supertonic3Error::configLoadFailed("'" + std::string(key) + "' is " + member->dump() + ", outside " +
                                             std::to_string(lowest) + " to " + std::to_string(highest));
  }
  // The bounds are ints, so the narrowing cannot lose anything after the check above.
  return static_cast<int>(*value);
}

// Values each in range can still size a latent too large for one second of speech (a high rate
// over a chunk of one sample and a wide latent); such a model could never speak.
void requireOneSecond(const Supertonic3Config& config) {
  // Needs range-checked members: a zero factor would divide by zero here. The defaults give a
  // chunk of 512 x 6 = 3072 samples, 44100 / 3072 rounded up = 15 frames, and 6 x 24 = 144 rows.
  const std::size_t chunk = static_cast<std::size_t>(config.ae.baseChunkSize) * config.ttl.chunkCompressFactor;
  const std::size_t frames = (static_cast<std::size_t>(config.ae.sampleRate) + chunk - 1) / chunk;
  const std::size_t rows = static_cast<std::size_t>(config.ttl.chunkCompressFactor) * config.ttl.latentDim;
  // Dividing the limit gives the same answer as comparing frames x rows with it, without forming a
  // product that could overflow.
  if (frames > supertonic3MaxLatentValues / rows) {
    throw Supertonic3Error::configLoadFailed(
        "'sample_rate' " + std::to_string(config.ae.sampleRate) + ", 'base_chunk_size' " +
        std::to_string(config.ae.baseChunkSize) + ", 'chunk_compress_factor' " +
        std::to_string(config.ttl.chunkCompressFactor) + " and 'latent_dim' " + std::to_string(config.ttl.latentDim) +
        " cannot produce one second of speech: " + std::to_string(frames) + " frames of " + std::to_string(rows) +
        " rows exceed " + std::to_string(supertonic3MaxLatentValues) + " values");
  }
}

// Indexed by the enumerator's value, so the order must follow the enum: int8, int6, int4.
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
  requireOneSecond(config);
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
    // Searching through rawValue keeps both directions on the one table of names.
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
  // Reached only by a form value outside the enumerators.
  return std::nullopt;
}

}  // namespace sonwick
