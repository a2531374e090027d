/*
 * Turns one text into samples by a single pass: check, tokenize, prefill, sample and decode token
 * by token, then render. The prefill result supplies both the scores for the first token and the
 * cache the decode model continues from. All changing state (cache, histories, random generator)
 * is local to the call, which is why synthesize is const and can run beside others over the same
 * models.
 */
#include "speech/tts/chatterbox/ChatterboxNanoSynthesizer.h"

#include <chrono>

#include "platform/ml/ModelState.h"
#include "platform/text/Unicode.h"
#include "speech/runtime/ArgumentRange.h"
#include "speech/tts/chatterbox/ChatterboxError.h"
#include "speech/tts/chatterbox/ChatterboxMultiArray.h"
#include "speech/tts/chatterbox/ChatterboxStages.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;
using Clock = std::chrono::steady_clock;
using ChatterboxStages::outputFloats;
using ChatterboxStages::requiredOutput;

double nanoSeconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

void ChatterboxNanoSynthesizer::checkArguments(const ChatterboxNanoSampling& sampling) {
  // The scores are multiplied by 1 / temperature, which a positive temperature below 1e-6 can
  // take past the largest float.
  const float t = sampling.temperature;
  // NaN is not greater than 0, so it takes the finite() branch and is refused there, as is
  // negative infinity; positive infinity is refused by atLeast. Zero and finite negative values
  // pass.
  const auto temperature = t > 0 ? ArgumentRange::atLeast(1e-6F) : ArgumentRange::finite();
  // All three checks are evaluated before the loop, but the first refusal in list order is the one
  // thrown.
  for (const auto& refusal : {
           temperature.outside("temperature", t),
           ArgumentRange::between(0, 1).outside("topP", sampling.topP),
           ArgumentRange::between(0.01F, 100).outside("repetitionPenalty", sampling.repetitionPenalty),
       }) {
    if (refusal) throw ChatterboxError::processingFailed(*refusal);
  }
}

ChatterboxNanoSynthesizer::Result ChatterboxNanoSynthesizer::synthesize(const std::string& text,
                                                                        const ChatterboxNanoSampling& sampling,
                                                                        std::uint64_t seed) const {
  checkArguments(sampling);
  const ChatterboxNanoGeometry& g = models_.geometry;
  const auto& tables = *models_.assets.tables;
  const auto& voice = *models_.assets.voice;
  const auto hidden = static_cast<std::size_t>(g.hiddenSize);
  const int stop = g.stopSpeechToken();
  const int start = g.startSpeechToken();

  // 1. Text ids. Without a letter or a digit (emoji alone) the model would make speech up.
  if (!quillory::text::hasLetterOrNumber(text)) throw ChatterboxError::processingFailed("the text has nothing to speak");
  const auto ids = models_.assets.tokenizer->encode(ChatterboxNanoTokenizer::normalizePunctuation(text));
  const int t = static_cast<int>(ids.size());
  const int c = static_cast<int>(voice.condEmb.rows);
  // The last 1 is the start-of-speech row. With 24 prefill rows and 2 conditioning rows, 21 text
  // ids just fit (2 + 21 + 1 = 24); 22 are refused and reported as 22/21.
  const int length = c + t + 1;
  if (length > g.prefillLength) throw ChatterboxError::textTooLong(t, g.prefillLength - 1 - c);

  // 2. Prefill embeddings: conditioning, text, start of speech, zeros.
  ml::MultiArray embeds({1, g.prefillLength, g.hiddenSize}, ml::ElementType::float32);
  float* rows = embeds.dataAs<float>();
  std::copy(voice.condEmb.values.begin(), voice.condEmb.values.end(), rows);
  for (int i = 0; i < t; ++i) {
    const auto row = tables.textEmb.row(ids[static_cast<std::size_t>(i)]);
    std::copy(row.begin(), row.end(), rows + static_cast<std::size_t>(c + i) * hidden);
  }
  const auto startRow = tables.speechEmb.row(start);
  std::copy(startRow.begin(), startRow.end(), rows + static_cast<std::size_t>(c + t) * hidden);

  // 3. Prefill.
  Result result;
  // The array always has prefillLength rows, so the model must be told how many are filled, the
  // start row included.
  const std::vector<std::int32_t> filled{length};
  auto clock = Clock::now();
  const auto prefilled = models_.prefill->predict(ml::DictionaryFeatureProvider(
      {{"inputs_embeds", embeds}, {"input_len", ml::MultiArray::fromInts({1}, filled)}}));
  constexpr const char* prefillMissing = "prefill outputs missing";
  const auto prefillLogits = requiredOutput(prefilled, "logits", prefillMissing);
  const auto keys = requiredOutput(prefilled, "kv_k", prefillMissing);
  const auto values = requiredOutput(prefilled, "kv_v", prefillMissing);
  result.prefillSeconds = nanoSeconds(clock);

  // 4. The key/value cache moves into the decode state.
  ml::ModelState state(models_.decode, ml::keyValueCacheBytes(g.layerCount, g.layerCacheCount(), ml::ElementType::float16));
  {
    // Values in one layer's cache: heads times context times head size. With 2 heads, 64 positions
    // and size 4 that is 512, so layer 1 begins at offset 512 of the stacked output.
    const std::int64_t layerCount = g.layerCacheCount();
    const auto keyValues = outputFloats(keys, "prefill", "kv_k", layerCount * g.layerCount, true);
    const auto valueValues = outputFloats(values, "prefill", "kv_v", layerCount * g.layerCount, true);
    for (int layer = 0; layer < g.layerCount; ++layer) {
      const auto offset = static_cast<std::size_t>(layer * layerCount);
      const auto span = static_cast<std::size_t>(layerCount);
      writeFloat16(std::span<const float>(keyValues).subspan(offset, span), state, "kv_k_" + std::to_string(layer));
      writeFloat16(std::span<const float>(valueValues).subspan(offset, span), state, "kv_v_" + std::to_string(layer));
    }
  }
  // Restarted here, so the time spent copying the cache counts neither as prefill nor as decode.
  clock = Clock::now();

  // 5. Loop set-up.
  const auto vocab = static_cast<std::int64_t>(g.outputVocabSize);
  // The first token is drawn from the prefill scores, before any decode call. Exactly vocab scores
  // are kept, so a sampled index is also a valid row of the speech table.
  std::vector<float> logits = outputFloats(prefillLogits, "prefill", "logits", vocab);
  logits.resize(static_cast<std::size_t>(vocab));
  ChatterboxRandom random(seed);
  std::vector<int> history;
  std::vector<int> speech;
  ml::MultiArray step({1, 1, g.hiddenSize}, ml::ElementType::float32);
  ml::MultiArray position({1}, ml::ElementType::int32);
  // The context left after the prefill rows also limits the loop: 64 - 1 - 24 = 39 steps, even if
  // maxNewTokens is 40.
  const int maxSteps = std::min(g.maxContext - 1 - length, g.maxNewTokens);
  // Room left in the flow's token bucket after the voice prompt and the closing silence: 500 - 150
  // - 3 = 347, and never below 0.
  const int budget = g.generationBudget(models_.capacity, static_cast<int>(voice.promptTokens.size()));
  const std::vector<int> seeded{start};

  // 6. The token loop.
  for (int k = 0;; ++k) {
    // For the first draw the start token stands in as history for the repetition penalty; it is
    // not stored, so later draws see sampled tokens only.
    const int x = sampleNanoToken(logits, history.empty() ? std::span<const int>(seeded) : std::span<const int>(history),
                                  random, sampling);
    history.push_back(x);
    if (x == stop) {
      result.decodeSteps = k + 1;
      break;
    }
    // A sampled start token is not speech: it is fed back and counts as a step, but is left out of
    // the audio and the budget.
    if (x < start) speech.push_back(x);
    // Overlong speech is an error, not cut short: with a budget of 14, the fifteenth speech token
    // throws.
    if (static_cast<int>(speech.size()) > budget) {
      throw ChatterboxError::generationTooLong(static_cast<int>(speech.size()), budget);
    }
    const auto row = tables.speechEmb.row(x);
    std::copy(row.begin(), row.end(), step.dataAs<float>());
    // The first decoded token goes right behind the prefilled rows: after 6 rows, the positions
    // are 6, 7, 8 and so on.
    position.dataAs<std::int32_t>()[0] = length + k;
    const auto decoded = models_.decode->predict(
        ml::DictionaryFeatureProvider({{"inputs_embeds", step}, {"cur_len", position}}), state);
    logits = outputFloats(requiredOutput(decoded, "logits", "decode outputs missing"), "decode", "logits", vocab);
    logits.resize(static_cast<std::size_t>(vocab));
    // Reaching the limit is a normal end: the last token is already in speech, and the scores just
    // computed go unused.
    if (k + 1 == maxSteps) {
      result.decodeSteps = maxSteps;
      break;
    }
  }
  result.decodeSeconds = nanoSeconds(clock);

  // 9. End of generation: three silence tokens close the speech.
  if (speech.empty()) throw ChatterboxError::processingFailed("no speech tokens generated");
  // Added only after the test for empty speech, which it would otherwise defeat. The budget has
  // kept these places free, so prompt, speech and silence together still fit the bucket.
  speech.insert(speech.end(), ChatterboxNanoConstants::silenceTokenCount, g.silenceToken);
  result.speechTokenCount = static_cast<int>(speech.size());
  // The generator carries on from where sampling left it, so the samples depend on the seed and on
  // the draws already made; an extra draw earlier would change the sound.
  auto rendered = ChatterboxStages::render(*models_.flow, *models_.vocoder, voice, speech,
                                           g.tokenBucket(models_.capacity), g.melFrameBucket(models_.capacity), random);
  result.samples = std::move(rendered.samples);
  result.flowSeconds = rendered.flowSeconds;
  result.vocoderSeconds = rendered.vocoderSeconds;
  return result;
}

}  // namespace sonwick
