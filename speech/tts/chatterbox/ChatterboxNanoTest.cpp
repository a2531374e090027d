#include "speech/tts/chatterbox/ChatterboxNanoManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"
#include "speech/diarization/ToneModelHub.h"
#include "speech/tts/shared/RealModelChecks.h"
#include "speech/tts/chatterbox/ChatterboxError.h"
#include "speech/tts/chatterbox/ChatterboxNanoTokenizer.h"
#include "speech/tts/chatterbox/ChatterboxPrefillRecorder.h"
#include "speech/tts/chatterbox/ChatterboxSampler.h"
#include "speech/tts/chatterbox/SafetensorsFile.h"
#include "speech/tts/chatterbox/ChatterboxToneAudio.h"
#include "tests/support/ErrorMatchers.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
using Capacity = ChatterboxNanoOutputCapacity;
using Kind = ChatterboxError::Kind;
using chatterboxtest::expectSpeech;
using quillory::testing::throwsError;

TEST(ChatterboxNanoCapacity, RawValuesAndBudgets) {
  EXPECT_EQ(ChatterboxNanoCapacity::fromRawValue("standard"), Capacity::standard);
  EXPECT_EQ(ChatterboxNanoCapacity::fromRawValue("extended"), Capacity::extended);
  EXPECT_EQ(ChatterboxNanoCapacity::fromRawValue("Extended"), std::nullopt);
  EXPECT_EQ(ChatterboxNanoCapacity::rawValue(Capacity::standard), "standard");
  EXPECT_EQ(ChatterboxNanoCapacity::rawValue(Capacity::extended), "extended");
  EXPECT_EQ(ChatterboxNanoCapacity::fromRawValue(""), std::nullopt);
  const auto g = ChatterboxNanoGeometry::nano();
  EXPECT_EQ(g.generationBudget(Capacity::standard, 0), 497);
  EXPECT_EQ(g.generationBudget(Capacity::standard, 150), 347);
  EXPECT_EQ(g.generationBudget(Capacity::standard, 497), 0);
  EXPECT_EQ(g.generationBudget(Capacity::standard, 600), 0);
  EXPECT_EQ(g.generationBudget(Capacity::extended, 150), 847);
  EXPECT_EQ(g.melFrameBucket(Capacity::extended), 2000);
}

// Every byte as its own id (the GPT-2 alphabet), "hi", "Ġt" and "Ġth" merged (256 ... 258).
std::string byteVocabulary(bool withoutZ = false) {
  quillory::json::Json vocab = quillory::json::Json::object();
  for (int b = 0; b < 256; ++b) {
    if (!(withoutZ && b == 'z')) vocab[ChatterboxNanoTokenizer::byteCharacter(static_cast<std::uint8_t>(b))] = b;
  }
  vocab["hi"] = 256;
  vocab["\u0120t"] = 257;
  vocab["\u0120th"] = 258;
  return vocab.dump();
}

const std::string merges = "#version: 0.2\nh i\n\u0120 t\n\n\u0120t h\n";

TEST(ChatterboxNanoTokenizer, ByteLevelPiecesAndAddedTokens) {
  EXPECT_EQ(ChatterboxNanoTokenizer::byteCharacter(0), "\u0100");
  EXPECT_EQ(ChatterboxNanoTokenizer::byteCharacter(32), "\u0120");
  EXPECT_EQ(ChatterboxNanoTokenizer::byteCharacter(173), "\u0143");
  EXPECT_EQ(ChatterboxNanoTokenizer::byteCharacter(65), "A");
  const auto tokenizer = ChatterboxNanoTokenizer::fromText(byteVocabulary(), merges, R"({"[STOP]": 299})");
  const struct {
    const char* text;
    std::vector<std::int64_t> ids;
  } cases[] = {
      {"hi there", {256, 258, 'e', 'r', 'e'}},     // the space stays with the word
      {"\u00E9", {0xC3, 0xA9}},                    // two bytes, two symbols
      {"ab[STOP]cd", {'a', 'b', 299, 'c', 'd'}},   // cut out inside a word
      {"a  the", {'a', 32, 258, 'e'}},             // a run of spaces leaves its last to the word
      {"don't 42", {'d', 'o', 'n', '\'', 't', 32, '4', '2'}},
  };
  for (const auto& c : cases) EXPECT_EQ(tokenizer.encode(c.text), c.ids) << c.text;
  // A symbol the vocabulary lacks is dropped.
  EXPECT_EQ(ChatterboxNanoTokenizer::fromText(byteVocabulary(true), merges, "{}").encode("zoo"),
            (std::vector<std::int64_t>{'o', 'o'}));
  // An added token of no content matches nothing, and one longer than the text left is no match.
  const auto withEmpty = ChatterboxNanoTokenizer::fromText(byteVocabulary(), merges, R"({"": 298, "[STOP]": 299})");
  EXPECT_EQ(withEmpty.encode("ab"), (std::vector<std::int64_t>{'a', 'b'}));
  EXPECT_EQ(withEmpty.encode("a[STOP"), (std::vector<std::int64_t>{'a', '[', 'S', 'T', 'O', 'P'}));
  // CR LF line ends make one line: no merge applies.
  EXPECT_EQ(ChatterboxNanoTokenizer::fromText(byteVocabulary(), "h i\r\n\u0120 t\r\n", "{}").encode("hi"),
            (std::vector<std::int64_t>{'h', 'i'}));
}

TEST(ChatterboxNanoTokenizer, KeysAndAddedTokensMatchUnderCanonicalEquivalence) {
  // Byte 0xC3 stands for U+00C3; a vocabulary that spells it "A" + U+0303 names the same symbol,
  // and so does a merge spelled that way.
  auto vocab = quillory::json::parse(byteVocabulary()).value();
  vocab.erase("\u00C3");
  vocab["A\u0303"] = 0xC3;
  vocab["\u00C3\u00A9"] = 260;
  const auto tokenizer =
      ChatterboxNanoTokenizer::fromText(vocab.dump(), "A\u0303 \u00A9\n", R"({"[caf\u00E9]": 299})");
  EXPECT_EQ(tokenizer.encode("\u00E9"), (std::vector<std::int64_t>{260}));
  // The added token matches the decomposed spelling of its content too.
  EXPECT_EQ(tokenizer.encode("a[cafe\u0301]"), (std::vector<std::int64_t>{'a', 299}));
}

TEST(ChatterboxNanoTokenizer, FaultsNameTheFile) {
  const auto fault = [](std::string_view vocab, std::string_view added, std::int64_t n) {
    try {
      ChatterboxNanoTokenizer::fromText(vocab, "", added).validate(n);
      return std::string();
    } catch (const ChatterboxError& e) {
      return e.payload();
    }
  };
  EXPECT_EQ(fault("[]", "{}", 4), "vocab.json: not an object");
  EXPECT_EQ(fault(R"({"a": 3.5})", "{}", 4), "vocab.json: non-integer id for 'a'");
  EXPECT_EQ(fault("{}", R"({"x": "y"})", 4), "added_tokens.json: non-integer id for 'x'");
  EXPECT_EQ(fault(R"({"a": 4})", "{}", 4), "vocab id 4 for 'a' outside 0..<4");
  EXPECT_EQ(fault(R"({"a": 3})", R"({"[x]": 4})", 4), "added-token id 4 for '[x]' outside 0..<4");
  EXPECT_EQ(fault(R"({"a": 3})", R"({"[x]": 3})", 4), "");
  // Both ends of the table and just past them, for vocabulary and added-token ids alike.
  for (const std::int64_t id : {-1, 0, 3, 4}) {
    const std::string n = std::to_string(id);
    const bool inside = id >= 0 && id < 4;
    EXPECT_EQ(fault(R"({"a": )" + n + "}", "{}", 4), inside ? "" : "vocab id " + n + " for 'a' outside 0..<4");
    EXPECT_EQ(fault(R"({"a": 0})", R"({"[x]": )" + n + "}", 4),
              inside ? "" : "added-token id " + n + " for '[x]' outside 0..<4");
  }
}

// Over many seeds, the token is the one the cumulative `probabilities` put the first draw in.
void expectNanoDraws(const std::vector<float>& logits, const std::vector<float>& probabilities,
                     const ChatterboxNanoSampling& settings, const std::vector<int>& history = {}) {
  for (std::uint64_t seed = 0; seed < 300; ++seed) {
    ChatterboxRandom random(seed);
    ChatterboxRandom copy(seed);
    const auto u = static_cast<float>(copy.nextUniform());
    int expected = 0;
    float sum = 0;
    for (std::size_t i = 0; i < probabilities.size(); ++i) {
      if (probabilities[i] <= 0) continue;
      expected = static_cast<int>(i);
      sum += probabilities[i];
      if (u <= sum) break;
    }
    EXPECT_EQ(sampleNanoToken(logits, history, random, settings), expected) << "seed " << seed;
    EXPECT_EQ(random.state(), copy.state());
  }
}

TEST(ChatterboxNanoSampler, TopKKeepsTiesTopPAndPenaltyAfterTheCuts) {
  // Temperature 0 changes nothing (no greedy choice).
  expectNanoDraws({0.0F, std::log(3.0F)}, {0.25F, 0.75F}, {0.0F, 0, 1.0F, 1.0F});
  // top-k 1 keeps both scores equal to the threshold.
  expectNanoDraws({1.0F, 3.0F, 3.0F, 2.0F}, {0, 0.5F, 0.5F, 0}, {1.0F, 1, 1.0F, 1.0F});
  // top-p 0.5 over two equal halves keeps the lower index only.
  expectNanoDraws({0.0F, 0.0F}, {1, 0}, {1.0F, 0, 0.5F, 1.0F});
  // The penalty acts on what the cuts left: 2 / 2 = 1 falls to the level of index 1.
  expectNanoDraws({2.0F, 1.0F, -5.0F}, {0.5F, 0.5F, 0}, {1.0F, 2, 1.0F, 2.0F}, {0, 2});
  // top-k 20 of 40 scattered scores keeps exactly the 20 highest.
  std::vector<float> scattered(40);
  std::vector<float> kept(40, 0.0F);
  float total = 0;
  for (std::size_t i = 0; i < scattered.size(); ++i) {
    scattered[i] = static_cast<float>(i * 7 % 40) * 0.1F;
    if (i * 7 % 40 >= 20) total += kept[i] = std::exp(scattered[i]);
  }
  for (float& p : kept) p /= total;
  expectNanoDraws(scattered, kept, {1.0F, 20, 1.0F, 1.0F});
  ChatterboxRandom random(1);
  EXPECT_EQ(sampleNanoToken({}, {}, random, {}), 0);
  EXPECT_NE(random.state(), 1U);
}

constexpr const char* kNanoRepo = "Tarnvale/chatterbox-nano-coreml";
const fs::path nanoFixtures = CHATTERBOX_FIXTURES;

ChatterboxNanoGeometry nanoToneGeometry() {
  return {.hiddenSize = 4, .textVocabSize = 300, .outputVocabSize = 40, .speechVocabSize = 32,
          .prefillLength = 24, .maxContext = 64, .layerCount = 2, .kvHeads = 2, .headDim = 4,
          .maxNewTokens = 30, .flowTokenBucket = 20, .silenceToken = 20};
}

// A Nano manager over the tone repository on a mock hub, its voice following `plan`.
struct NanoTone {
  NanoTone(int plan, Capacity capacity) {
    std::error_code error;
    hub.publish(kNanoRepo, nanoFixtures / "chatterbox-nano");
    hub.hub.addFile(kNanoRepo, "tables/voice-default.safetensors",
                    quillory::files::readFile(nanoFixtures / "voices" / ("plan-" + std::to_string(plan) + ".safetensors"),
                                              error)
                        .value());
    manager.emplace(ChatterboxNanoManagerConfig{capacity, hub.cache(), nanoToneGeometry()});
  }
  tonetest::ToneModelHub hub;
  std::optional<ChatterboxNanoManager> manager;
};

// The real model's numbers, which the tone geometry replaces everywhere else.
TEST(ChatterboxNanoConstants, TheRealModel) {
  const auto real = ChatterboxNanoGeometry::nano();
  ttstest::expectRealNumbers({
      {"hiddenSize", real.hiddenSize, 768},
      {"textVocabSize", real.textVocabSize, 50276},
      {"outputVocabSize", real.outputVocabSize, 6563},
      {"speechVocabSize", real.speechVocabSize, 6561},
      {"startSpeechToken", real.startSpeechToken(), 6561},
      {"stopSpeechToken", real.stopSpeechToken(), 6562},
      {"prefillLength", real.prefillLength, 512},
      {"maxContext", real.maxContext, 1536},
      {"layerCount", real.layerCount, 12},
      {"kvHeads", real.kvHeads, 12},
      {"headDim", real.headDim, 64},
      {"maxNewTokens", real.maxNewTokens, 1000},
      {"silenceToken", real.silenceToken, 4299},
      {"standard tokens", real.tokenBucket(Capacity::standard), 500},
      {"standard mel frames", real.melFrameBucket(Capacity::standard), 1000},
      {"extended tokens", real.tokenBucket(Capacity::extended), 1000},
      {"layerCacheCount", real.layerCacheCount(), 12 * 1536 * 64},
      {"silenceTokenCount", ChatterboxNanoConstants::silenceTokenCount, 3},
      {"audio sampleRate", ChatterboxNanoManager::Audio{}.sampleRate, 24'000},
      {"topK", ChatterboxNanoConstants::topK, 1000},
  });
  EXPECT_EQ(ChatterboxNanoConstants::temperature, 0.8F);
  EXPECT_EQ(ChatterboxNanoConstants::topP, 0.95F);
  EXPECT_EQ(ChatterboxNanoConstants::repetitionPenalty, 1.2F);
  EXPECT_EQ(ChatterboxNanoManagerConfig{}.geometry, real);  // a manager runs the real model unless told otherwise
}

// Every model of either capacity is loaded on the CPU and GPU; the capacity picks the flow and
// vocoder files.
TEST(ChatterboxNanoModels, EachModelsComputeUnits) {
  using U = quillory::ml::ComputeUnits;
  for (const auto& [capacity, flow, vocoder] :
       std::vector<std::tuple<Capacity, std::string, std::string>>{
           {Capacity::standard, "FlowMean-N500-fp16.mlmodelc", "HiFT-T1000-fp16.mlmodelc"},
           {Capacity::extended, "FlowMean-N1000-fp16.mlmodelc", "HiFT-T2000-fp16.mlmodelc"}}) {
    NanoTone tone(0, capacity);
    ttstest::UnitsRecordingLoader loader;
    ChatterboxNanoModels::downloadAndLoad(tone.hub.cache(), capacity, {}, loader, nanoToneGeometry());
    EXPECT_EQ(loader.units, (std::map<std::string, U>{{"T3Nano-Prefill-T512-M1536-fp16.mlmodelc", U::cpuAndGPU},
                                                       {"T3Nano-Decode-M1536-fp16-stateful.mlmodelc", U::cpuAndGPU},
                                                       {flow, U::cpuAndGPU},
                                                       {vocoder, U::cpuAndGPU}}));
  }
}

// A cache missing one model or side file of the capacity is fetched again.
TEST(ChatterboxNanoModels, ACacheMissingAFileIsFetchedAgain) {
  for (const std::string missing : {"T3Nano-Decode-M1536-fp16-stateful.mlmodelc", "FlowMean-N1000-fp16.mlmodelc",
                                    "tokenizer/vocab.json"}) {
    SCOPED_TRACE(missing);
    NanoTone tone(0, Capacity::extended);
    ttstest::UnitsRecordingLoader loader;
    ChatterboxNanoModels::downloadAndLoad(tone.hub.cache(), Capacity::extended, {}, loader, nanoToneGeometry());
    const auto repository = tone.hub.cache() / "chatterbox-nano";
    ASSERT_TRUE(fs::exists(repository / missing));
    fs::remove_all(repository / missing);
    ChatterboxNanoModels::downloadAndLoad(tone.hub.cache(), Capacity::extended, {}, loader, nanoToneGeometry());
    EXPECT_TRUE(fs::exists(repository / missing));
  }
}

// The prefill is given the voice's conditioning rows, each text token's embedding (no position
// table), the start row, then zeros.
TEST(ChatterboxNanoManager, ThePrefillRowsFollowTheirRule) {
  NanoTone tone(5, Capacity::standard);
  chatterboxtest::PrefillRecordingLoader loader;
  ChatterboxNanoManager nano({Capacity::standard, tone.hub.cache(), nanoToneGeometry(), &loader});
  nano.synthesize("Hi", 0.8F, 1000, 0.95F, 1.2F, 11);
  ASSERT_TRUE(loader.embeds);
  const auto& embeds = *loader.embeds;
  ASSERT_EQ(embeds.shape(), (quillory::ml::Shape{1, 24, 4}));
  const SafetensorsFile tables(nanoFixtures / "chatterbox-nano" / "tables" / "tables.safetensors");
  const auto textEmb = tables.table("text_emb");
  const auto speechEmb = tables.table("speech_emb");
  // "H", "i" and the full stop the text is given, as bytes.
  const std::vector<std::int64_t> ids = {72, 105, 46};
  for (std::int64_t column = 0; column < 4; ++column) {
    // The voice of plan 5: its first value is the plan, the rest zero.
    EXPECT_EQ(chatterboxtest::embedAt(embeds, 0, 0, column), column == 0 ? 5.0F : 0.0F) << column;
    EXPECT_EQ(chatterboxtest::embedAt(embeds, 0, 1, column), 0.0F) << column;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      EXPECT_EQ(chatterboxtest::embedAt(embeds, 0, 2 + static_cast<std::int64_t>(i), column), textEmb.row(ids[i])[column])
          << column << " text " << i;
    }
    const auto start = 2 + static_cast<std::int64_t>(ids.size());
    EXPECT_EQ(chatterboxtest::embedAt(embeds, 0, start, column), speechEmb.row(32)[column]) << column;
    for (std::int64_t row = start + 1; row < 24; ++row) EXPECT_EQ(chatterboxtest::embedAt(embeds, 0, row, column), 0.0F) << row;
  }
}

// Each size may be as small as 1; 0 is refused.
TEST(ChatterboxNanoManager, GeometrySizesFrom1) {
  using G = ChatterboxNanoGeometry;
  for (int G::*size : {&G::hiddenSize, &G::textVocabSize, &G::prefillLength, &G::maxContext, &G::layerCount,
                       &G::kvHeads, &G::headDim, &G::maxNewTokens, &G::flowTokenBucket}) {
    ChatterboxNanoManagerConfig config{.geometry = nanoToneGeometry()};
    config.geometry.*size = 1;
    EXPECT_NO_THROW(config.validate());
    config.geometry.*size = 0;
    EXPECT_THROW(config.validate(), std::invalid_argument);
  }
  ChatterboxNanoManagerConfig config{.geometry = nanoToneGeometry()};
  config.geometry.speechVocabSize = 1;
  config.geometry.silenceToken = 0;
  config.geometry.outputVocabSize = 3;
  EXPECT_NO_THROW(config.validate());
  // The silence token is a speech token: 0 ... speechVocabSize - 1.
  for (const int silence : {-1, 1}) {
    auto outside = config;
    outside.geometry.silenceToken = silence;
    EXPECT_THROW(outside.validate(), std::invalid_argument) << silence;
  }
  config.geometry.outputVocabSize = 2;
  EXPECT_THROW(config.validate(), std::invalid_argument);
  config.geometry.outputVocabSize = 3;
  config.geometry.speechVocabSize = 0;
  config.geometry.outputVocabSize = 2;
  EXPECT_THROW(config.validate(), std::invalid_argument);
}

std::vector<int> withSilence(std::vector<int> tokens) {
  tokens.insert(tokens.end(), 3, 20);
  return tokens;
}

TEST(ChatterboxNanoManager, SpeaksPlansWithinTheCapacitysBudget) {
  const std::vector<int> counting14{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  std::vector<int> alternating;
  for (int i = 0; i < 30; ++i) alternating.push_back(i % 2 == 0 ? 4 : 6);
  const struct {
    int plan;
    Capacity capacity;
    std::vector<int> speech;
    int steps;
  } cases[] = {
      {0, Capacity::standard, {3, 5, 7, 9, 11, 13, 15, 17}, 9},
      {7, Capacity::standard, counting14, 15},  // the whole budget
      {1, Capacity::extended, alternating, 30},  // never ends: the step limit, in the wider buckets
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plan);
    NanoTone tone(c.plan, c.capacity);
    const auto audio = tone.manager->synthesize("Hi", 0.8F, 1000, 0.95F, 1.2F, 11);
    EXPECT_EQ(audio.sampleRate, 24000);
    expectSpeech(audio.samples, withSilence(c.speech), c.steps, 11);
    if (c.plan == 0) {
      EXPECT_EQ(tone.manager->synthesize("Hi", 0.8F, 1000, 0.95F, 1.2F, 11).samples, audio.samples);
      EXPECT_NE(tone.manager->synthesize("Hi", 0.8F, 1000, 0.95F, 1.2F, 12).samples, audio.samples);
    }
  }
}

TEST(ChatterboxNanoManager, TheDecodeLoopStopsAtTheContextOrTheTokenLimitWhicheverComesFirst) {
  // Plan 9 speaks one token and never ends. A full window (2 + 21 + 1 = 24 rows) leaves
  // 64 - 1 - 24 = 39 steps of context.
  for (const auto& [maxNewTokens, steps] : {std::pair{38, 38}, {39, 39}, {40, 39}, {1000, 39}}) {
    SCOPED_TRACE(maxNewTokens);
    NanoTone tone(9, Capacity::standard);
    auto geometry = nanoToneGeometry();
    geometry.maxNewTokens = maxNewTokens;
    tone.manager.emplace(ChatterboxNanoManagerConfig{Capacity::standard, tone.hub.cache(), geometry});
    expectSpeech(tone.manager->synthesize("abcdefgjklmnopqsuvwx", 0.8F, 1000, 0.95F, 1.2F, 5).samples, withSilence({3}),
                 steps, 5);
  }
}

TEST(ChatterboxNanoManager, FailsAtTheBoundaries) {
  const struct {
    int plan;
    Capacity capacity;
    std::string text;
    Kind kind;
    std::string payload;
  } cases[] = {
      {8, Capacity::standard, "Hi", Kind::generationTooLong, "15/14"},
      {1, Capacity::standard, "Hi", Kind::generationTooLong, "15/14"},
      {4, Capacity::standard, "Hi", Kind::processingFailed, "no speech tokens generated"},
      // 21 letters and "." after two conditioning rows and before the start row: 25 > 24.
      {0, Capacity::standard, "abcdefgjklmnopqsuvwxy", Kind::textTooLong, "22/21"},
      // Nothing to speak, however long.
      {0, Capacity::standard, "\U0001F600 \U0001F389", Kind::processingFailed, "the text has nothing to speak"},
      {0, Capacity::standard, std::string(100, '.'), Kind::processingFailed, "the text has nothing to speak"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plan);
    NanoTone tone(c.plan, c.capacity);
    try {
      tone.manager->synthesize(c.text);
      ADD_FAILURE() << "no error";
    } catch (const ChatterboxError& e) {
      EXPECT_EQ(e.kind(), c.kind);
      EXPECT_EQ(e.payload(), c.payload);
    }
  }
  NanoTone fits(0, Capacity::standard);
  EXPECT_NO_THROW(fits.manager->synthesize("abcdefgjklmnopqsuvwx"));  // 21 ids fill the window
}

TEST(ChatterboxNanoManager, ArgumentsOutsideTheirRangesAreRefusedBeforeTheModelsLoad) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float inf = std::numeric_limits<float>::infinity();
  constexpr float largest = std::numeric_limits<float>::max();
  const auto past = [](float v, float direction) { return std::nextafter(v, direction); };
  struct Case {
    float temperature, topP, repetitionPenalty;
    std::optional<std::string> refusal;
  } cases[] = {
      {0.8F, 0.95F, 1.2F, std::nullopt},
      {-largest, 0, 0.01F, std::nullopt},  // 0 or below leaves the scores as they are
      {0, 1, 100, std::nullopt},
      {1e-6F, 1, 1, std::nullopt},
      {largest, 1, 1, std::nullopt},
      {past(1e-6F, 0), 1, 1, "temperature 9.999999e-07 is outside 1e-06 or more"},
      {past(0, 1), 1, 1, "temperature 1e-45 is outside 1e-06 or more"},
      {inf, 1, 1, "temperature inf is outside 1e-06 or more"},
      {-inf, 1, 1, "temperature -inf is outside finite numbers"},
      {nan, 1, 1, "temperature nan is outside finite numbers"},
      {0.8F, past(0, -1), 1, "topP -1e-45 is outside 0.0 to 1.0"},
      {0.8F, past(1, 2), 1, "topP 1.0000001 is outside 0.0 to 1.0"},
      {0.8F, nan, 1, "topP nan is outside 0.0 to 1.0"},
      {0.8F, 1, past(0.01F, 0), "repetitionPenalty 0.009999999 is outside 0.01 to 100.0"},
      {0.8F, 1, past(100, inf), "repetitionPenalty 100.00001 is outside 0.01 to 100.0"},
      {0.8F, 1, -inf, "repetitionPenalty -inf is outside 0.01 to 100.0"},
      // Several at once: the first in the argument list.
      {nan, 2, 0, "temperature nan is outside finite numbers"},
      {0.8F, 2, 0, "topP 2.0 is outside 0.0 to 1.0"},
  };
  {
    tonetest::ToneModelHub empty;  // nothing published: a load would fail
    ChatterboxNanoManager manager(ChatterboxNanoManagerConfig{Capacity::standard, empty.cache(), nanoToneGeometry()});
    for (const auto& c : cases) {
      if (!c.refusal) continue;
      EXPECT_THAT([&] { manager.synthesize("Hi", c.temperature, 1000, c.topP, c.repetitionPenalty); },
                  throwsError<ChatterboxError>(Kind::processingFailed, "Chatterbox synthesis failed: " + *c.refusal));
    }
    EXPECT_TRUE(empty.hub.requests().empty());
  }
  NanoTone tone(0, Capacity::standard);
  for (const auto& c : cases) {
    if (c.refusal) continue;
    try {
      tone.manager->synthesize("Hi", c.temperature, 1000, c.topP, c.repetitionPenalty);
    } catch (const ChatterboxError& e) {  // the largest temperature draws past the budget
      EXPECT_EQ(e.kind(), Kind::generationTooLong) << c.temperature << " " << c.topP << " " << c.repetitionPenalty;
    }
  }
  // An argument out of range wins over a text with nothing to speak.
  EXPECT_THAT([&] { tone.manager->synthesize("\U0001F600", nan); },
              throwsError<ChatterboxError>(Kind::processingFailed,
                                           "Chatterbox synthesis failed: temperature nan is outside finite numbers"));
}

}  // namespace
}  // namespace sonwick
