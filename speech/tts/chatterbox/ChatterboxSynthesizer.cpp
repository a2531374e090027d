/*
 * Runs one request from text to samples. synthesize builds a two-entry batch, one entry with the
 * text embeddings and one without, prefills the cache from it, then alternates between selecting a
 * token from the latest logits and decoding that token to get the next ones. The collected speech
 * tokens go to ChatterboxStages::render. The cache state, the logits and the random generator
 * carry over from step to step, so the order of the calls matters.
 */
#include "speech/tts/chatterbox/ChatterboxSynthesizer.h"

#include <chrono>
#include <cmath>

#include "platform/ml/ModelState.h"
#include "platform/text/Unicode.h"
#include "speech/runtime/ArgumentRange.h"
#include "speech/tts/chatterbox/ChatterboxAlignmentAnalyzer.h"
#include "speech/tts/chatterbox/ChatterboxError.h"
#include "speech/tts/chatterbox/ChatterboxMultiArray.h"
#include "speech/tts/chatterbox/ChatterboxStages.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;
using Clock = std::chrono::steady_clock;
namespace C = ChatterboxConstants;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The length comes from a; b and target must hold at least as many values.
void addRow(float* target, std::span<const float> a, std::span<const float> b) {
  for (std::size_t i = 0; i < a.size(); ++i) target[i] = a[i] + b[i];
}

}  // namespace

void ChatterboxSynthesizer::checkArguments(float cfgWeight, const ChatterboxSampling& sampling) {
  // All five checks are evaluated before the loop starts, and the first refusal in list order is
  // the one reported.
  for (const auto& refusal : {
           ArgumentRange::between(0, 100).outside("cfgWeight", cfgWeight),
           ArgumentRange::finite().outside("temperature", sampling.temperature),
           ArgumentRange::between(0.01F, 100).outside("repetitionPenalty", sampling.repetitionPenalty),
           ArgumentRange::between(0, 1).outside("minP", sampling.minP),
           ArgumentRange::between(0, 1).outside("topP", sampling.topP),
       }) {
    if (refusal) throw ChatterboxError::processingFailed(*refusal);
  }
}

ChatterboxSynthesizer::Result ChatterboxSynthesizer::synthesize(const std::string& text, const std::string& language,
                                                                float cfgWeight, const ChatterboxSampling& sampling,
                                                                std::uint64_t seed) const {
  checkArguments(cfgWeight, sampling);
  const ChatterboxGeometry& g = models_.geometry;
  const auto& tables = *models_.assets.tables;
  const auto& voice = *models_.assets.voice;
  const auto hidden = static_cast<std::size_t>(g.hiddenSize);
  const auto vocab = static_cast<std::size_t>(g.outputVocabSize);
  const auto context = static_cast<std::size_t>(g.maxContext);
  const int stop = g.stopSpeechToken();
  const int start = g.startSpeechToken();

  // 1. Language and text ids.
  const std::string lang = quillory::text::toLower(language);
  // The lookup uses the lowercased code, so "EN" and "en" are the same language.
  if (!C::supportedLanguages().contains(lang)) throw ChatterboxError::unsupportedLanguage(lang);
  // Without a letter or a digit (emoji alone) the model would make speech up.
  if (!quillory::text::hasLetterOrNumber(text)) throw ChatterboxError::processingFailed("the text has nothing to speak");
  std::vector<std::int64_t> ids{C::startTextToken};
  for (const auto id : models_.assets.tokenizer->encode(ChatterboxTokenizer::normalizePunctuation(text), lang)) {
    ids.push_back(id);
  }
  ids.push_back(C::stopTextToken);
  const int f = static_cast<int>(ids.size());
  const int condRows = static_cast<int>(voice.condEmb.rows);
  // The 2 counts the start-of-speech rows. For example, 34 conditioning rows and 20 ids, the two
  // text markers included, give h = 56.
  const int h = condRows + f + 2;
  // Must come before the embeddings are filled: the row writes below rely on h fitting in
  // prefillLength. The error gives the number of ids and the room left for them.
  if (h > g.prefillLength) throw ChatterboxError::textTooLong(f, g.prefillLength - condRows - 2);

  // 2. Prefill embeddings: entry 0 conditional, entry 1 without the text-token embeddings.
  ml::MultiArray embeds({2, g.prefillLength, g.hiddenSize}, ml::ElementType::float32);
  float* rows = embeds.dataAs<float>();
  std::vector<float> startRow(hidden);
  // Both start rows use speech position 0, so the first generated token takes position 1 in the
  // loop below.
  addRow(startRow.data(), tables.speechEmb.row(start), tables.speechPos.row(0));
  for (std::size_t b = 0; b < 2; ++b) {
    float* entry = rows + b * static_cast<std::size_t>(g.prefillLength) * hidden;
    std::copy(voice.condEmb.values.begin(), voice.condEmb.values.end(), entry);
    for (int i = 0; i < f; ++i) {
      float* row = entry + static_cast<std::size_t>(condRows + i) * hidden;
      const auto position = tables.textPos.row(i);
      if (b == 0) {
        addRow(row, tables.textEmb.row(ids[static_cast<std::size_t>(i)]), position);
      } else {
        // The second entry keeps the text positions but not the words. The difference between the
        // two entries' logits is what guidance amplifies.
        std::copy(position.begin(), position.end(), row);
      }
    }
    for (int r = condRows + f; r < h; ++r) std::copy(startRow.begin(), startRow.end(), entry + static_cast<std::size_t>(r) * hidden);
  }

  // 3. Prefill.
  Result result;
  // Gives the model the number of rows filled; the array itself has prefillLength rows.
  const std::vector<std::int32_t> length{h};
  auto clock = Clock::now();
  const auto prefilled = models_.prefill->predict(ml::DictionaryFeatureProvider(
      {{"inputs_embeds", embeds}, {"input_len", ml::MultiArray::fromInts({1}, length)}}));
  result.prefillSeconds = secondsSince(clock);
  constexpr const char* prefillMissing = "prefill outputs missing";
  const auto prefillLogits = ChatterboxStages::requiredOutput(prefilled, "logits", prefillMissing);
  const auto prefillAttention = ChatterboxStages::requiredOutput(prefilled, "align_attn", prefillMissing);
  const auto keys = ChatterboxStages::requiredOutput(prefilled, "kv_k", prefillMissing);
  const auto values = ChatterboxStages::requiredOutput(prefilled, "kv_v", prefillMissing);

  // 4. The key/value cache moves into the decode state, one layer buffer at a time.
  ml::ModelState state(models_.decode, ml::keyValueCacheBytes(g.layerCount, g.layerCacheCount(), ml::ElementType::float16));
  {
    // Values in one layer's buffer. The exact size check matters because the layers are cut out by
    // offset. The inner scope frees both float copies before decoding starts.
    const std::int64_t layerCount = g.layerCacheCount();
    const auto keyValues = ChatterboxStages::outputFloats(keys, "prefill", "kv_k", layerCount * g.layerCount, true);
    const auto valueValues = ChatterboxStages::outputFloats(values, "prefill", "kv_v", layerCount * g.layerCount, true);
    for (int layer = 0; layer < g.layerCount; ++layer) {
      const auto offset = static_cast<std::size_t>(layer * layerCount);
      const auto span = static_cast<std::size_t>(layerCount);
      writeFloat16(std::span<const float>(keyValues).subspan(offset, span), state, "kv_k_" + std::to_string(layer));
      writeFloat16(std::span<const float>(valueValues).subspan(offset, span), state, "kv_v_" + std::to_string(layer));
    }
  }
  // Restarted here, so moving the cache counts towards neither the prefill nor the decode time.
  clock = Clock::now();

  // 5. Loop set-up.
  ChatterboxAlignmentAnalyzer analyzer(condRows, condRows + f, stop);
  ChatterboxRandom random(seed);
  // The first vocab values belong to the entry with text, the next vocab values to the entry
  // without it.
  std::vector<float> logits = ChatterboxStages::outputFloats(prefillLogits, "prefill", "logits", static_cast<std::int64_t>(2 * vocab));
  const auto attention = ChatterboxStages::outputFloats(prefillAttention, "prefill", "align_attn", static_cast<std::int64_t>(6 * context));
  std::vector<std::vector<float>> newRows =
      ChatterboxAlignmentAnalyzer::prefillRows(attention, context, static_cast<std::size_t>(h));
  // Seeded with the start token so that the first selection already has a previous token to pass
  // on. It is subtracted again from decodeSteps.
  std::vector<int> generated{start};
  std::vector<int> speech;
  ml::MultiArray step({2, 1, g.hiddenSize}, ml::ElementType::float32);
  ml::MultiArray position({1}, ml::ElementType::int32);
  // Caps new tokens by the context left after the prefill as well as by the configured limit. With
  // a context of 1000 and h = 56, the first bound is 943.
  const int maxNew = std::min(g.maxContext - 1 - h, g.maxNewTokens);

  std::vector<float> guided(vocab);
  // Reads logits and newRows by reference, so it must run once after each refresh of them that is
  // to yield a token. Guidance moves away from the textless entry: with weight 0.5, scores 2 and 1
  // give 2.5. The analyzer is stepped before sampling, on the guided scores.
  const auto select = [&] {
    for (std::size_t k = 0; k < vocab; ++k) {
      const float c = logits[k];
      guided[k] = (c - logits[vocab + k]) * cfgWeight + c;
    }
    analyzer.step(guided, newRows, generated.back());
    const int token = sampleToken(guided, generated, random, sampling);
    generated.push_back(token);
    return token;
  };

  // 6. The token loop.
  int token = select();
  // k is both the number of the decode call and the speech position of the token it feeds. At most
  // maxNew tokens are selected: the first from the prefill, then one after each decode call before
  // the last.
  for (int k = 1;; ++k) {
    if (token == stop) break;
    // Ids from the start token up are still decoded, which keeps the context in step, but they are
    // not passed on as speech.
    if (token < start) speech.push_back(token);
    float* entry = step.dataAs<float>();
    addRow(entry, tables.speechEmb.row(token), tables.speechPos.row(k));
    // Both entries receive the same token row; what sets them apart is the cache filled by the
    // prefill.
    std::copy(entry, entry + hidden, entry + hidden);
    // The first decode call continues right after the prefill: with h = 56, rows 0 to 55 are
    // filled and k = 1 gives 56.
    position.dataAs<std::int32_t>()[0] = h + k - 1;
    const auto decoded = models_.decode->predict(
        ml::DictionaryFeatureProvider({{"inputs_embeds", step}, {"cur_len", position}}), state);
    constexpr const char* decodeMissing = "decode outputs missing";
    const auto decodedLogits = ChatterboxStages::requiredOutput(decoded, "logits", decodeMissing);
    const auto decodedAttention = ChatterboxStages::requiredOutput(decoded, "align_attn", decodeMissing);
    logits = ChatterboxStages::outputFloats(decodedLogits, "decode", "logits", static_cast<std::int64_t>(2 * vocab));
    const auto row = ChatterboxStages::outputFloats(decodedAttention, "decode", "align_attn", static_cast<std::int64_t>(3 * context));
    // h + k counts the rows filled so far, this token included. The new row replaces the earlier
    // ones.
    newRows = {ChatterboxAlignmentAnalyzer::decodeRow(row, context, static_cast<std::size_t>(h + k))};
    if (k == maxNew) break;
    token = select();
  }
  result.decodeSteps = static_cast<int>(generated.size()) - 1;
  result.decodeSeconds = secondsSince(clock);

  // 8. Budget.
  const int p = static_cast<int>(voice.promptTokens.size());
  const int s = static_cast<int>(speech.size());
  // Reached when the end of speech is the first token selected, or when no selected id was below
  // the start token.
  if (s == 0) throw ChatterboxError::processingFailed("no speech tokens generated");
  // Prompt and speech share the flow bucket, and render copies both without checking. A bucket of
  // 1000 with 250 prompt tokens leaves 750 for speech.
  if (p + s > g.flowTokenBucket) throw ChatterboxError::generationTooLong(s, g.flowTokenBucket - p);
  result.speechTokenCount = s;
  auto rendered = ChatterboxStages::render(*models_.flow, *models_.vocoder, voice, speech, g.flowTokenBucket,
                                           g.melFrameBucket, random);
  result.samples = std::move(rendered.samples);
  result.flowSeconds = rendered.flowSeconds;
  result.vocoderSeconds = rendered.vocoderSeconds;
  return result;
}

}  // namespace sonwick
