#pragma once
// One NeuTTS request: the speaker's reference and the text become a prompt; the prefill model
// reads it in one call; its key/value cache moves into a fresh decode state as half floats; the
// decode model then advances one token per call while seeded top-k sampling picks each next
// token (the end-of-speech token held back for the first 50), up to the end of speech or the end
// of the context; the speech tokens become codes and the codec turns them into 24 kHz samples.
// Shares only the immutable model set; each request has its own state and random stream.
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/ml/ModelState.h"
#include "platform/ml/MultiArray.h"
#include "speech/tts/neutts/NeuTtsModels.h"

namespace sonwick {

class NeuTtsSynthesizer {
 public:
  struct Result {
    std::vector<float> samples;
    int codeCount = 0;  // before the codec's limit
    double prefillSeconds = 0;
    double decodeSeconds = 0;
    int generatedTokenCount = 0;  // the end-of-speech token included when sampled
    double codecSeconds = 0;
  };

  class SynthesisError : public std::runtime_error {
   public:
    enum class Kind { missingOutput, noSpeechGenerated, invalidArgument };
    static SynthesisError missingOutput(const std::string& text);
    static SynthesisError noSpeechGenerated();
    // A caller's argument outside its range; the payload is the refusal.
    static SynthesisError invalidArgument(const std::string& refusal);
    Kind kind() const { return kind_; }
    const std::string& payload() const { return payload_; }

   private:
    SynthesisError(Kind kind, std::string payload, const std::string& description)
        : std::runtime_error(description), kind_(kind), payload_(std::move(payload)) {}
    Kind kind_;
    std::string payload_;
  };

  // `clock` times the prefill, the decode and the codec.
  explicit NeuTtsSynthesizer(NeuTtsModels models, const quillory::Clock& clock = quillory::SystemClock::instance())
      : models_(std::move(models)), clock_(&clock) {}

  // SynthesisError invalidArgument naming the first argument outside its range: temperature any
  // finite number (0 or below counts as 1e-6), then topK 1 or more (one above the vocabulary
  // counts as the whole vocabulary).
  static void checkArguments(float temperature, int topK);

  // Throws the arguments' error first, then the prompt errors, the reference file's read or
  // decode error, SynthesisError, and the models' errors.
  Result synthesize(const std::string& text, const std::string& speaker, const std::string& emotion, float temperature,
                    int topK, std::uint64_t seed) const;

  // Seeded top-k: the k largest logits (k clamped to the tokens there are to choose from; among
  // equal values the earlier token), weighted by exp((logit - max) / max(temperature, 1e-6)),
  // one SplitMix64 draw walked through them in fill order. `suppressing` is never chosen. The
  // random state is left alone when the weights sum to nothing. Needs a non-empty `logits` and a
  // `topK` of at least 1 (std::invalid_argument).
  static std::int64_t sampleTopK(std::span<const float> logits, int topK, std::optional<std::int64_t> suppressing,
                                 std::uint64_t& rng, float temperature);
  // A float16 or float32 array in memory order; missingOutput "unexpected dataType N" for others.
  static void floats(const quillory::ml::MultiArray& array, std::vector<float>& out);
  static std::vector<float> floats(const quillory::ml::MultiArray& array);
  // Layer i of the prefill cache (values i x layerCacheCount on) into states "kv_k_i" and "kv_v_i".
  void copyKvCache(const quillory::ml::MultiArray& keys, const quillory::ml::MultiArray& values,
                   quillory::ml::ModelState& state) const;
  // The codec over the first maxCodecCodes codes.
  std::vector<float> decodeCodes(const std::vector<std::int64_t>& codes) const;

 private:
  NeuTtsModels models_;
  const quillory::Clock* clock_;
};

}  // namespace sonwick
