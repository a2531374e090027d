/*
 * Turns text and a speaker name into audio samples through three models, with synthesize as the
 * driver of the other methods. Each stage hands plain vectors to the next: prompt ids, logits,
 * generated tokens, codes. One logits buffer and one random state live through the whole
 * generation loop, where sampleTopK and the decode model take turns. The cache must be in the
 * state before the first decode call, since that call continues from the prompt it holds.
 */
#include "speech/tts/neutts/NeuTtsSynthesizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "speech/runtime/ArgumentRange.h"
#include "speech/runtime/SeededRandom.h"
#include "speech/tts/neutts/NeuTtsPrompt.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;
using NeuTtsPrompt::PromptError;

// Returns the output called `name`, or throws with `missing` as the reported text. The two are
// separate so that several outputs can share one message, as the three prefill outputs do.
ml::MultiArray requiredOutput(const ml::DictionaryFeatureProvider& outputs, const char* name, const char* missing) {
  auto value = outputs.featureValue(name);
  if (!value || !value->valid()) throw NeuTtsSynthesizer::SynthesisError::missingOutput(missing);
  return *value;
}

// Half floats of `source` over the whole of state `name`.
void writeHalves(std::span<const float> source, ml::ModelState& state, const std::string& name) {
  // The reference is const, yet dataAs yields writable elements, so the loop below changes the
  // state in place.
  const ml::MultiArray& target = state.mutableValue(name);
  // Type and count are both checked before the first write, so a mismatch leaves this array as it
  // was.
  if (target.elementType() != ml::ElementType::float16) {
    throw ml::StateAccessError(ml::StateAccessError::Kind::notFloat16, name);
  }
  if (target.count() != static_cast<std::int64_t>(source.size())) {
    throw ml::StateAccessError(ml::StateAccessError::Kind::countMismatch, name,
                               static_cast<std::int64_t>(source.size()), target.count());
  }
  auto* halves = target.dataAs<std::uint16_t>();
  for (std::size_t i = 0; i < source.size(); ++i) halves[i] = ml::floatToHalf(source[i]);
}

}  // namespace

NeuTtsSynthesizer::SynthesisError NeuTtsSynthesizer::SynthesisError::missingOutput(const std::string& text) {
  return {Kind::missingOutput, text, "Model output '" + text + "' missing or has unexpected type"};
}

NeuTtsSynthesizer::SynthesisError NeuTtsSynthesizer::SynthesisError::noSpeechGenerated() {
  return {Kind::noSpeechGenerated, {}, "The language model produced no speech tokens"};
}

// The payload keeps the bare refusal and only what() gets the prefix: a topK of 0 reads "NeuTTS
// topK 0 is outside 1 or more".
NeuTtsSynthesizer::SynthesisError NeuTtsSynthesizer::SynthesisError::invalidArgument(const std::string& refusal) {
  return {Kind::invalidArgument, refusal, "NeuTTS " + refusal};
}

void NeuTtsSynthesizer::checkArguments(float temperature, int topK) {
  // sampleTopK does not check for this itself: an infinite temperature would make its inverse 0
  // and weigh finite logits all alike.
  if (const auto refusal = ArgumentRange::finite().outside("temperature", temperature)) {
    throw SynthesisError::invalidArgument(*refusal);
  }
  if (topK < 1) throw SynthesisError::invalidArgument("topK " + std::to_string(topK) + " is outside 1 or more");
}

std::int64_t NeuTtsSynthesizer::sampleTopK(std::span<const float> logits, int topK,
                                           std::optional<std::int64_t> suppressing, std::uint64_t& rng,
                                           float temperature) {
  if (topK < 1) throw std::invalid_argument("topK must be at least 1");
  const auto n = static_cast<std::int64_t>(logits.size());
  // An id outside the vocabulary suppresses nothing and must not lower the count. With 3 logits,
  // suppressing 7 leaves 3 candidates, while suppressing 1 leaves 2 and cuts a topK of 1000 to k =
  // 2.
  const bool suppressedInside = suppressing && *suppressing >= 0 && *suppressing < n;
  const std::int64_t candidates = n - (suppressedInside ? 1 : 0);
  if (candidates < 1) throw std::invalid_argument("no token to sample from");
  const auto k = static_cast<std::size_t>(std::min<std::int64_t>(topK, candidates));

  struct Slot {
    float value;
    std::int64_t token;
  };
  // Empty slots hold minus infinity and token -1. From here on `cursor` points at the slot with
  // the smallest value, the one to be replaced next.
  std::vector<Slot> slots(k, Slot{-std::numeric_limits<float>::infinity(), -1});
  std::size_t cursor = 0;
  for (std::int64_t t = 0; t < n; ++t) {
    if (suppressedInside && t == *suppressing) continue;
    const float v = logits[static_cast<std::size_t>(t)];
    // Written as a negation so that NaN is skipped too, because every comparison with NaN is
    // false.
    if (!(v > slots[cursor].value)) continue;
    slots[cursor] = {v, t};
    // Finds the smallest slot again; the strict comparison prefers the leftmost, so empty slots
    // fill from left to right. For [2, 7, 3, 5] with k = 2, the 2 takes slot 0 and the 7 slot 1,
    // then 3 and later 5 replace slot 0, leaving tokens 3 and 1 in that order.
    cursor = 0;
    for (std::size_t s = 1; s < k; ++s) {
      if (slots[s].value < slots[cursor].value) cursor = s;
    }
  }
  // Logits that never beat minus infinity (all -inf or NaN) leave slots without a token; the
  // first candidate stands in for them so that no invalid id comes out.
  const std::int64_t fallback = suppressedInside && *suppressing == 0 ? 1 : 0;
  for (auto& slot : slots) {
    if (slot.token < 0) slot.token = fallback;
  }

  // Subtracting the maximum makes the largest exponent 0 and its weight 1, so exp cannot overflow;
  // distant logits merely underflow to 0.
  float m = slots[0].value;
  for (const auto& slot : slots) m = std::max(m, slot.value);
  const float inverse = 1.0F / std::max(temperature, 0.000001F);
  std::vector<float> weights(k);
  float sum = 0;
  for (std::size_t s = 0; s < k; ++s) {
    weights[s] = std::exp((slots[s].value - m) * inverse);
    sum += weights[s];
  }
  // If all slots are still minus infinity, the subtraction above gives NaN and so does the sum,
  // which this negated test catches as well. It has to come before the draw, which would advance
  // `rng`.
  if (!(sum > 0)) return slots[0].token;
  for (auto& w : weights) w /= sum;
  // The upper 53 bits fit a double exactly, which gives a value from 0 to just below 1 before the
  // narrowing to float.
  float u = static_cast<float>(static_cast<double>(splitMix64Next(rng) >> 11) * 0x1.0p-53);
  // Each weight takes its share off the draw until nothing is left. With weights 0.25 and 0.75, a
  // draw of 0.6 leaves 0.35 after slot 0 and falls on slot 1; a draw of exactly 0.25 falls on slot
  // 0.
  for (std::size_t s = 0; s < k; ++s) {
    u -= weights[s];
    if (!(u > 0)) return slots[s].token;
  }
  return slots[k - 1].token;
}

void NeuTtsSynthesizer::floats(const ml::MultiArray& array, std::vector<float>& out) {
  const auto type = array.elementType();
  if (type != ml::ElementType::float16 && type != ml::ElementType::float32) {
    throw SynthesisError::missingOutput("unexpected dataType " + std::to_string(static_cast<int>(type)));
  }
  const auto n = static_cast<std::size_t>(array.count());
  // Resizing the caller's vector lets the generation loop reuse its memory from step to step.
  out.resize(n);
  // The two direct reads below walk the storage as one packed run, so an array with gaps goes
  // through toFloats instead.
  if (!array.isContiguous()) {
    out = array.toFloats();
  } else if (type == ml::ElementType::float32) {
    std::copy_n(array.dataAs<const float>(), n, out.data());
  } else {
    const auto* halves = array.dataAs<const std::uint16_t>();
    for (std::size_t i = 0; i < n; ++i) out[i] = ml::halfToFloat(halves[i]);
  }
}

std::vector<float> NeuTtsSynthesizer::floats(const ml::MultiArray& array) {
  std::vector<float> out;
  floats(array, out);
  return out;
}

void NeuTtsSynthesizer::copyKvCache(const ml::MultiArray& keys, const ml::MultiArray& values,
                                    ml::ModelState& state) const {
  const NeuTtsGeometry& g = models_.geometry;
  // This is the number of values in one layer, whereas g.layerCount is the number of layers. With
  // 3 layers of 10 values, 30 are needed and layer 2 starts at value 20.
  const auto layerCount = static_cast<std::size_t>(g.layerCacheCount());
  const std::size_t needed = layerCount * static_cast<std::size_t>(g.layerCount);
  for (const auto& [array, side] : {std::pair{&keys, "kv_k"}, std::pair{&values, "kv_v"}}) {
    const auto all = floats(*array);
    // Checked before slicing, since subspan past the end is undefined. Surplus values are ignored.
    // The keys are already in the state when the values are checked.
    if (all.size() < needed) {
      throw SynthesisError::missingOutput(std::string(side) + " holds " + std::to_string(all.size()) +
                                          " values, expected " + std::to_string(needed));
    }
    for (int layer = 0; layer < g.layerCount; ++layer) {
      writeHalves(std::span<const float>(all).subspan(static_cast<std::size_t>(layer) * layerCount, layerCount), state,
                  std::string(side) + "_" + std::to_string(layer));
    }
  }
}

std::vector<float> NeuTtsSynthesizer::decodeCodes(const std::vector<std::int64_t>& codes) const {
  // Codes beyond the limit are dropped, not decoded in a second call.
  const std::size_t n = std::min(codes.size(), static_cast<std::size_t>(models_.geometry.maxCodecCodes));
  std::vector<std::int32_t> used(codes.begin(), codes.begin() + static_cast<std::ptrdiff_t>(n));
  const auto out = models_.codec->predict(
      ml::DictionaryFeatureProvider({{"codes", ml::MultiArray::fromInts({1, static_cast<std::int64_t>(n)}, used)}}));
  return floats(requiredOutput(out, "audio", "audio"));
}

NeuTtsSynthesizer::Result NeuTtsSynthesizer::synthesize(const std::string& text, const std::string& speaker,
                                                        const std::string& emotion, float temperature, int topK,
                                                        std::uint64_t seed) const {
  // Arguments, speaker, prompt and end token are all settled before the first model call, so a bad
  // request fails without the cost of a prefill.
  checkArguments(temperature, topK);
  const NeuTtsGeometry& g = models_.geometry;
  const auto& tokenizer = *models_.tokenizer;
  const auto& speakers = NeuTtsConstants::speakers;
  // The name becomes part of a file path below, so only names from the fixed list get that far.
  if (std::find(speakers.begin(), speakers.end(), speaker) == speakers.end()) throw PromptError::unknownSpeaker(speaker);
  const auto reference = NeuTtsPrompt::SpeakerReference::load(models_.repoDir / "samples" / (speaker + ".json"));
  const auto prompt = NeuTtsPrompt::build(tokenizer, text, reference, emotion, g.prefillLength);
  const int length = static_cast<int>(prompt.size());
  const auto endOfSpeech = tokenizer.tokenId(NeuTtsPrompt::speechGenerationEnd);
  if (!endOfSpeech) throw PromptError::missingSpecialToken(std::string(NeuTtsPrompt::speechGenerationEnd));

  // Prefill.
  Result result;
  auto started = clock_->now();
  ml::MultiArray ids({1, g.prefillLength}, ml::ElementType::int32);
  std::int32_t* idData = ids.dataAs<std::int32_t>();
  // The input has a fixed length: zeros fill the rest, and input_len tells the model where the
  // prompt ends. The copy relies on the prompt staying within prefillLength, the limit given to
  // build.
  std::fill(idData, idData + g.prefillLength, 0);
  std::copy(prompt.begin(), prompt.end(), idData);
  const std::vector<std::int32_t> filled{length};
  const auto prefilled =
      models_.prefill->predict(ml::DictionaryFeatureProvider({{"input_ids", ids}, {"input_len", ml::MultiArray::fromInts({1}, filled)}}));
  constexpr const char* prefillMissing = "logits_last/kv_k/kv_v";
  const auto logitsLast = requiredOutput(prefilled, "logits_last", prefillMissing);
  const auto keys = requiredOutput(prefilled, "kv_k", prefillMissing);
  const auto values = requiredOutput(prefilled, "kv_v", prefillMissing);
  result.prefillSeconds = clock_->secondsSince(started);

  // The cache moves into a fresh decode state.
  ml::ModelState state(models_.decode, ml::keyValueCacheBytes(g.layerCount, g.layerCacheCount(), ml::ElementType::float16));
  copyKvCache(keys, values, state);

  // Generation.
  started = clock_->now();
  std::uint64_t rng = seed;
  std::vector<std::int64_t> generated;
  std::vector<float> logits;
  floats(logitsLast, logits);
  // Decoding uses positions from `length` up to last - 1. With maxContext 10 and a prompt of 6,
  // these are 6, 7 and 8, so at most three tokens are sampled. A prompt that already reaches
  // `last` generates none.
  const int last = g.maxContext - 1;
  if (length < last) {
    if (logits.empty()) throw SynthesisError::missingOutput("logits_last");
    ml::MultiArray token({1, 1}, ml::ElementType::int32);
    ml::MultiArray position({1}, ml::ElementType::int32);
    // Built once for all steps: the loop rewrites token and position in place and relies on the
    // provider sharing their storage.
    const ml::DictionaryFeatureProvider inputs({{"input_ids", token}, {"cur_len", position}});
    int at = length;
    while (true) {
      const bool early = static_cast<int>(generated.size()) < NeuTtsConstants::minNewTokens;
      const auto next = sampleTopK(logits, topK, early ? endOfSpeech : std::nullopt, rng, temperature);
      generated.push_back(next);
      // The end token is never fed to the decode model, but it is already in `generated` and so
      // reaches extractCodes.
      if (next == *endOfSpeech) break;
      token.dataAs<std::int32_t>()[0] = static_cast<std::int32_t>(next);
      position.dataAs<std::int32_t>()[0] = at;
      const auto decoded = models_.decode->predict(inputs, state);
      floats(requiredOutput(decoded, "logits", "logits"), logits);
      if (logits.empty()) throw SynthesisError::missingOutput("logits");
      // The logits of the final allowed position are read but not sampled.
      if (++at == last) break;
    }
  }
  result.decodeSeconds = clock_->secondsSince(started);
  result.generatedTokenCount = static_cast<int>(generated.size());

  // Codes and codec.
  const auto codes = NeuTtsPrompt::extractCodes(generated, tokenizer);
  // Checked on the codes, not on the tokens, because tokens may have been generated without any
  // code among them.
  if (codes.empty()) throw SynthesisError::noSpeechGenerated();
  result.codeCount = static_cast<int>(codes.size());
  started = clock_->now();
  result.samples = decodeCodes(codes);
  result.codecSeconds = clock_->secondsSince(started);
  return result;
}

}  // namespace sonwick
