/*
 * Drives the engine from download to samples over tiny tone models served by a mock hub. The
 * default voice published there selects a plan, the token sequence the decode model follows, so a
 * test can state which tokens must be heard and after how many steps. Most tests publish a plan,
 * build a manager over the fixture's cache and compare the samples or the error's kind and
 * payload. Tests that run several plans make a new hub for each, so no cached voice carries over.
 */
#include "speech/tts/chatterbox/ChatterboxManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "platform/files/AtomicFile.h"
#include "platform/log/Logger.h"
#include "speech/diarization/ToneModelHub.h"
#include "speech/tts/shared/RealModelChecks.h"
#include "speech/models/ModelNames.h"
#include "speech/tts/chatterbox/ChatterboxError.h"
#include "speech/tts/chatterbox/ChatterboxPrefillRecorder.h"
#include "speech/tts/chatterbox/ChatterboxTables.h"
#include "speech/tts/chatterbox/ChatterboxToneAudio.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
using chatterboxtest::expectSpeech;
using Kind = ChatterboxError::Kind;

constexpr const char* kRepo = "Tarnvale/chatterbox-multilingual-coreml";
const fs::path fixtures = CHATTERBOX_FIXTURES;

// The tone models' geometry (tools/make_chatterbox_tone_models.py).
ChatterboxGeometry toneGeometry() {
  // The sizes sit close to their limits: 256 text rows just hold the start id 255, and 32 speech
  // tokens put start at 32 and stop at 33. The 40 logits leave ids 34 to 39, which a plan can emit
  // although they are not speech.
  return {.hiddenSize = 4, .textVocabSize = 256, .outputVocabSize = 40, .speechVocabSize = 32,
          .prefillLength = 24, .maxContext = 64, .layerCount = 2, .kvHeads = 2, .headDim = 4,
          .maxNewTokens = 30, .flowTokenBucket = 20, .melFrameBucket = 40};
}

std::string fileBytes(const fs::path& path) {
  std::error_code error;
  return quillory::files::readFile(path, error).value();
}

// The tone repository on the mock hub, its default voice following plan `plan` of the decode
// model; a fresh cache to load into.
class ChatterboxToneTest : public ::testing::Test {
 protected:
  // Called by the test body rather than in set-up, so a test can choose its plan or leave the hub
  // empty.
  void publish(int plan = 0) {
    hub_.publish(kRepo, fixtures / "chatterbox-multilingual");
    hub_.hub.addFile(kRepo, "tables/voice-default.safetensors",
                     fileBytes(fixtures / "voices" / ("plan-" + std::to_string(plan) + ".safetensors")));
  }
  // Each call makes a manager with no models in memory over the same cache, so a second one
  // reloads from disk. The manager holds a mutex and cannot be moved, so it has to be returned as
  // a temporary.
  ChatterboxManager manager(ChatterboxGeometry geometry = toneGeometry()) {
    return ChatterboxManager({.directory = hub_.cache(), .geometry = geometry});
  }
  fs::path repoDir() const { return hub_.cache() / "chatterbox-multilingual"; }
  int fetchesOf(std::string_view file) const {
    int count = 0;
    for (const auto& request : hub_.hub.requests()) {
      // The match covers the whole path below the revision: "tables.safetensors" would not count a
      // request for "tables/tables.safetensors".
      count += request["path"].get<std::string>().ends_with("/resolve/main/" + std::string(file)) ? 1 : 0;
    }
    return count;
  }

  tonetest::ToneModelHub hub_;
};

// The real model's numbers, which the tone geometry replaces everywhere else.
TEST(ChatterboxConstants, TheRealModel) {
  const auto real = ChatterboxGeometry::multilingual();
  ttstest::expectRealNumbers({
      {"hiddenSize", real.hiddenSize, 1024},       {"textVocabSize", real.textVocabSize, 2454},
      {"outputVocabSize", real.outputVocabSize, 8194}, {"speechVocabSize", real.speechVocabSize, 6561},
      {"startSpeechToken", real.startSpeechToken(), 6561}, {"stopSpeechToken", real.stopSpeechToken(), 6562},
      {"prefillLength", real.prefillLength, 256},  {"maxContext", real.maxContext, 1024},
      {"layerCount", real.layerCount, 30},         {"kvHeads", real.kvHeads, 16},
      {"headDim", real.headDim, 64},               {"maxNewTokens", real.maxNewTokens, 1000},
      {"flowTokenBucket", real.flowTokenBucket, 500}, {"melFrameBucket", real.melFrameBucket, 1000},
      {"layerCacheCount", real.layerCacheCount(), 2 * 16 * 1024 * 64},
      {"startTextToken", ChatterboxConstants::startTextToken, 255},
      {"stopTextToken", ChatterboxConstants::stopTextToken, 0},
      {"condLength", ChatterboxConstants::condLength, 34},
      {"hiftHarmonics", ChatterboxConstants::hiftHarmonics, 9},
      {"audio sampleRate", ChatterboxManager::Audio{}.sampleRate, 24'000},
      {"samplesPerMelFrame", ChatterboxConstants::samplesPerMelFrame, 480},
  });
  // Compares every geometry field at once through the defaulted equality.
  EXPECT_EQ(ChatterboxManagerConfig{}.geometry, real);  // a manager runs the real model unless told otherwise
}

// Every model is loaded on the CPU and GPU.
TEST_F(ChatterboxToneTest, EachModelsComputeUnits) {
  publish(0);
  // Passed straight to the model set, without a manager, since only the load matters here.
  ttstest::UnitsRecordingLoader loader;
  ChatterboxModels::downloadAndLoad(hub_.cache(), {}, loader, toneGeometry());
  using U = quillory::ml::ComputeUnits;
  // Comparing the whole map also catches a model that is missing or loaded in addition.
  EXPECT_EQ(loader.units, (std::map<std::string, U>{{"T3-Prefill-T256-M1024-fp16.mlmodelc", U::cpuAndGPU},
                                                     {"T3-Decode-M1024-fp16-stateful.mlmodelc", U::cpuAndGPU},
                                                     {"Flow-N500-fp16.mlmodelc", U::cpuAndGPU},
                                                     {"HiFT-T1000-fp16.mlmodelc", U::cpuAndGPU}}));
}

TEST_F(ChatterboxToneTest, SpeaksThePlannedTokensAndRepeatsBySeed) {
  publish(0);
  quillory::ScopedLogCapture log;
  auto chatterbox = manager();
  // The upper-case language must work like the "en" used below.
  const auto audio = chatterbox.synthesize("Hi", "EN", 0.5F, 0.8F, 2.0F, 0.05F, 1.0F, 7);
  EXPECT_EQ(audio.sampleRate, 24000);
  // Eight spoken tokens take nine decode steps, the last one drawing the stop token.
  expectSpeech(audio.samples, {3, 5, 7, 9, 11, 13, 15, 17}, 9, 7);
  const auto messages = log.sink().messages();
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Chatterbox Multilingual models ready"), messages.end());

  // Same manager and same seed: equal samples also show that the first synthesis left no state
  // behind that changes the second.
  EXPECT_EQ(chatterbox.synthesize("Hi", "en", 0.5F, 0.8F, 2.0F, 0.05F, 1.0F, 7).samples, audio.samples);
  const auto other = chatterbox.synthesize("Hi", "en", 0.5F, 0.8F, 2.0F, 0.05F, 1.0F, 8).samples;
  // The plan fixes the tokens, so a new seed may change the samples but not what is spoken, which
  // the next check confirms.
  EXPECT_NE(other, audio.samples);
  expectSpeech(other, {3, 5, 7, 9, 11, 13, 15, 17}, 9, 8);
}

// Both guidance entries start with the voice's conditioning rows and end with two start rows;
// between them the conditional entry has each text token's embedding plus its position, the
// unconditioned one the position alone. Rows past them are zero.
TEST_F(ChatterboxToneTest, ThePrefillEntriesDifferOnlyByTheTextEmbeddings) {
  publish(5);
  // Declared before the manager, which keeps only a pointer to it, so it is destroyed after the
  // manager.
  chatterboxtest::PrefillRecordingLoader loader;
  ChatterboxManager chatterbox({.directory = hub_.cache(), .geometry = toneGeometry(), .loader = &loader});
  chatterbox.synthesize("Hi", "en", 0.5F, 0.8F, 2.0F, 0.05F, 1.0F, 7);
  ASSERT_TRUE(loader.embeds);
  const auto& embeds = *loader.embeds;
  // Two guidance entries, a window of 24 rows, and a width of 4.
  ASSERT_EQ(embeds.shape(), (quillory::ml::Shape{2, 24, 4}));
  // Read from the fixture rather than the cache, so the expected sums do not depend on the
  // download.
  const auto tables = ChatterboxTables::load(fixtures / "chatterbox-multilingual" / "tables" / "tables.safetensors");
  // The start text token, "[en]", "hi", the full stop the text is given, the stop text token.
  const std::vector<std::int64_t> ids = {255, 3, 50, 40, 0};
  const auto at = [&](std::int64_t entry, std::int64_t row, std::int64_t column) {
    return chatterboxtest::embedAt(embeds, entry, row, column);
  };
  // The nine used rows are 2 of conditioning (0 and 1), 5 of text (2 to 6) and 2 of start (7 and
  // 8).
  for (std::int64_t entry = 0; entry < 2; ++entry) {
    for (std::int64_t column = 0; column < 4; ++column) {
      const std::string where = "entry " + std::to_string(entry) + " column " + std::to_string(column);
      // The voice of plan 5: its first value is the plan, the rest zero.
      EXPECT_EQ(at(entry, 0, column), column == 0 ? 5.0F : 0.0F) << where;
      EXPECT_EQ(at(entry, 1, column), 0.0F) << where;
      for (std::size_t i = 0; i < ids.size(); ++i) {
        // Text positions count from 0 at the start text token, not from the row in the window:
        // "hi" is the third id, so it takes position 2 but lies in row 4.
        const float position = tables.textPos.row(static_cast<std::int64_t>(i))[column];
        const float text = entry == 0 ? tables.textEmb.row(ids[i])[column] : 0.0F;
        EXPECT_FLOAT_EQ(at(entry, 2 + static_cast<std::int64_t>(i), column), text + position) << where << " text " << i;
      }
      // Row 32 is the start token, the first id after the 32 speech tokens. Both start rows use
      // speech position 0, so they are equal.
      const float start = tables.speechEmb.row(32)[column] + tables.speechPos.row(0)[column];
      EXPECT_FLOAT_EQ(at(entry, 7, column), start) << where;
      EXPECT_FLOAT_EQ(at(entry, 8, column), start) << where;
      // Padding must be exactly zero, so these rows are compared without the tolerance used for
      // the sums.
      for (std::int64_t row = 9; row < 24; ++row) EXPECT_EQ(at(entry, row, column), 0.0F) << where << " row " << row;
    }
  }
}

// Each case tells spoken tokens from decode steps. Plan 5 needs five steps for two spoken tokens,
// because the start token, 35 and the stop token each take one. In plan 6 the tokens fed back are
// start, 3, 3, and the third step sees the repeat and draws the end.
TEST_F(ChatterboxToneTest, PlansEndAsTheirTokensSay) {
  const struct {
    int plan;
    std::vector<int> speech;
    int steps;
  } cases[] = {
      {2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, 18},  // prompt + speech = the bucket
      {5, {3, 5}, 5},  // the start token and 35 are fed back but never spoken
      {6, {3, 3}, 3},  // the second repeat forces the end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plan);
    // The fixture's own hub stays unused here: a shared cache would keep the first plan's voice,
    // since files already present are not fetched again.
    tonetest::ToneModelHub hub;
    hub.publish(kRepo, fixtures / "chatterbox-multilingual");
    hub.hub.addFile(kRepo, "tables/voice-default.safetensors",
                    fileBytes(fixtures / "voices" / ("plan-" + std::to_string(c.plan) + ".safetensors")));
    ChatterboxManager chatterbox({.directory = hub.cache(), .geometry = toneGeometry()});
    expectSpeech(chatterbox.synthesize("Hi", "en", 0.5F, 0.8F, 2.0F, 0.05F, 1.0F, 3).samples, c.speech, c.steps, 3);
  }
}

// Returns the ChatterboxError that `action` throws, so kind and payload can be checked afterwards.
// An exception of another type passes through and fails the test.
ChatterboxError failure(const std::function<void()>& action) {
  try {
    action();
  } catch (const ChatterboxError& e) {
    return e;
  }
  ADD_FAILURE() << "no ChatterboxError";
  // Reached only when nothing was thrown; the failure is already recorded, and this value lets the
  // caller's checks finish.
  return ChatterboxError::processingFailed("none");
}

// The bucket of 20 less the voice's 3 prompt tokens leaves 17 speech tokens. Plan 1 stops at the
// limit of 30 tokens because the context would allow more: "Hi" fills 9 rows, leaving 64 - 1 - 9 =
// 54 steps.
TEST_F(ChatterboxToneTest, BudgetsFailAtTheirBoundaries) {
  const struct {
    int plan;
    Kind kind;
    std::string payload;
  } cases[] = {
      {3, Kind::generationTooLong, "18/17"},  // one past the flow bucket
      {1, Kind::generationTooLong, "30/17"},  // never ends: maxNewTokens, then the bucket
      {4, Kind::processingFailed, "no speech tokens generated"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plan);
    tonetest::ToneModelHub hub;
    hub.publish(kRepo, fixtures / "chatterbox-multilingual");
    hub.hub.addFile(kRepo, "tables/voice-default.safetensors",
                    fileBytes(fixtures / "voices" / ("plan-" + std::to_string(c.plan) + ".safetensors")));
    ChatterboxManager chatterbox({.directory = hub.cache(), .geometry = toneGeometry()});
    const auto error = failure([&] { chatterbox.synthesize("Hi"); });
    EXPECT_EQ(error.kind(), c.kind);
    EXPECT_EQ(error.payload(), c.payload);
  }
}

TEST_F(ChatterboxToneTest, TheDecodeLoopStopsAtTheContextOrTheTokenLimitWhicheverComesFirst) {
  // Plan 9 speaks one token and never ends. A full window (h = 24) leaves 64 - 1 - 24 = 39 steps.
  publish(9);
  // At 38 the token limit ends the loop, at 39 both limits meet, and from 40 on the context does.
  for (const auto& [maxNewTokens, steps] : {std::pair{38, 38}, {39, 39}, {40, 39}, {1000, 39}}) {
    SCOPED_TRACE(maxNewTokens);
    auto geometry = toneGeometry();
    geometry.maxNewTokens = maxNewTokens;
    // The managers share one cache, so only the first has to download; the sizes changed here are
    // not part of the models' shapes.
    expectSpeech(manager(geometry).synthesize("abcdfgjklmnopqsu", "en", 0.5F, 0.8F, 2.0F, 0.05F, 1.0F, 3).samples, {3},
                 steps, 3);
  }
}

TEST_F(ChatterboxToneTest, TextAndLanguageAreCheckedFirst) {
  publish(0);
  auto chatterbox = manager();
  // "[en]", 16 letters and "." with the start and end ids: 20 ids, h = 2 + 20 + 2 = the window.
  EXPECT_NO_THROW(chatterbox.synthesize("abcdfgjklmnopqsu"));
  // The seventeenth letter adds one id. The budget of 20 is the window of 24 less two conditioning
  // rows and two start rows.
  const auto long_ = failure([&] { chatterbox.synthesize("abcdfgjklmnopqsuv"); });
  EXPECT_EQ(long_.kind(), Kind::textTooLong);
  EXPECT_EQ(long_.payload(), "21/20");
  const auto language = failure([&] { chatterbox.synthesize("Hi", "ZH"); });
  EXPECT_EQ(language.kind(), Kind::unsupportedLanguage);
  // The payload is in lower case, so the code is folded before it is looked up.
  EXPECT_EQ(language.payload(), "zh");
  // A text without a letter or a digit has nothing to speak; the language is checked before it.
  for (const std::string text : {"", " . ", "\U0001F600 \U0001F389"}) {
    // The language is left at its default, which is supported, so only the text can be refused.
    const auto empty = failure([&] { chatterbox.synthesize(text); });
    EXPECT_EQ(empty.kind(), Kind::processingFailed) << text;
    EXPECT_EQ(empty.payload(), "the text has nothing to speak");
  }
  // Both arguments are bad here, and the kind tells which check ran first.
  EXPECT_EQ(failure([&] { chatterbox.synthesize("\U0001F600", "ZH"); }).kind(), Kind::unsupportedLanguage);
}

TEST_F(ChatterboxToneTest, ArgumentsOutsideTheirRangesAreRefusedBeforeTheModelsLoad) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float inf = std::numeric_limits<float>::infinity();
  constexpr float largest = std::numeric_limits<float>::max();
  // The neighbouring float in the given direction, so each refused value misses its range by the
  // smallest possible step: past(100, inf) prints as 100.00001 and past(0, -1) as -1e-45.
  const auto past = [](float v, float direction) { return std::nextafter(v, direction); };
  // `refusal` is the exact payload expected, or nullopt when the values must be accepted.
  struct Case {
    float cfgWeight, temperature, repetitionPenalty, minP, topP;
    std::optional<std::string> refusal;
  } cases[] = {
      {0, 0.8F, 2, 0.05F, 1, std::nullopt},
      {100, -largest, 100, 0, 0, std::nullopt},  // a temperature of 0 or below counts as 1e-6
      {1, largest, 0.01F, 1, 1, std::nullopt},
      {past(0, -1), 0.8F, 2, 0.05F, 1, "cfgWeight -1e-45 is outside 0.0 to 100.0"},
      {past(100, inf), 0.8F, 2, 0.05F, 1, "cfgWeight 100.00001 is outside 0.0 to 100.0"},
      {nan, 0.8F, 2, 0.05F, 1, "cfgWeight nan is outside 0.0 to 100.0"},
      {0.5F, inf, 2, 0.05F, 1, "temperature inf is outside finite numbers"},
      {0.5F, -inf, 2, 0.05F, 1, "temperature -inf is outside finite numbers"},
      {0.5F, nan, 2, 0.05F, 1, "temperature nan is outside finite numbers"},
      {0.5F, 0.8F, past(0.01F, 0), 0.05F, 1, "repetitionPenalty 0.009999999 is outside 0.01 to 100.0"},
      {0.5F, 0.8F, past(100, inf), 0.05F, 1, "repetitionPenalty 100.00001 is outside 0.01 to 100.0"},
      {0.5F, 0.8F, nan, 0.05F, 1, "repetitionPenalty nan is outside 0.01 to 100.0"},
      {0.5F, 0.8F, 2, past(0, -1), 1, "minP -1e-45 is outside 0.0 to 1.0"},
      {0.5F, 0.8F, 2, past(1, 2), 1, "minP 1.0000001 is outside 0.0 to 1.0"},
      {0.5F, 0.8F, 2, inf, 1, "minP inf is outside 0.0 to 1.0"},
      {0.5F, 0.8F, 2, 0.05F, past(0, -1), "topP -1e-45 is outside 0.0 to 1.0"},
      {0.5F, 0.8F, 2, 0.05F, past(1, 2), "topP 1.0000001 is outside 0.0 to 1.0"},
      {0.5F, 0.8F, 2, 0.05F, nan, "topP nan is outside 0.0 to 1.0"},
      // Several at once: the first in the argument list.
      {nan, nan, nan, nan, nan, "cfgWeight nan is outside 0.0 to 100.0"},
      {0.5F, 0.8F, 0, 2, -1, "repetitionPenalty 0.0 is outside 0.01 to 100.0"},
  };
  {
    auto empty = manager();  // nothing published: a load would fail
    for (const auto& c : cases) {
      if (!c.refusal) continue;
      const auto error = failure(
          [&] { empty.synthesize("Hi", "en", c.cfgWeight, c.temperature, c.repetitionPenalty, c.minP, c.topP); });
      EXPECT_EQ(error.kind(), Kind::processingFailed);
      EXPECT_EQ(error.payload(), *c.refusal);
    }
    // No request at all shows that the refusal came before the download, not merely before the
    // synthesis.
    EXPECT_TRUE(hub_.hub.requests().empty());
  }
  publish(0);
  auto chatterbox = manager();
  for (const auto& c : cases) {
    if (c.refusal) continue;
    EXPECT_NO_THROW(chatterbox.synthesize("Hi", "en", c.cfgWeight, c.temperature, c.repetitionPenalty, c.minP, c.topP))
        << c.cfgWeight << " " << c.temperature << " " << c.repetitionPenalty;
  }
  // An argument out of range wins over a language and a text that would be refused.
  const auto first = failure([&] { chatterbox.synthesize("\U0001F600", "ZH", nan); });
  // Language and text are wrong as well, so this pins the order: arguments, then language, then
  // text.
  EXPECT_EQ(first.payload(), "cfgWeight nan is outside 0.0 to 100.0");
}

TEST_F(ChatterboxToneTest, DamagedSideFilesAreFetchedAgainOnceAndKeptOffline) {
  publish(0);
  // This temporary manager only fills the cache; the one made below must read the files from disk
  // again.
  manager().initialize();  // the whole repository in the cache
  // A safetensors file opens with an 8-byte header length, so 7 bytes end one short of it.
  quillory::files::writeAtomically(repoDir() / "tables/tables.safetensors", std::string(7, '\0'));

  ModelHub::setOfflineMode(true);
  quillory::ScopedLogCapture log;
  auto chatterbox = manager();
  const auto offline = failure([&] { chatterbox.initialize(); });
  // The mode is shared by the whole process, so it is switched back before the checks and before
  // the online part.
  ModelHub::setOfflineMode(false);
  EXPECT_EQ(offline.payload(), "tables.safetensors: truncated header");
  // Still 7 bytes: offline the damaged file is not deleted, as it could not be fetched again.
  EXPECT_EQ(fileBytes(repoDir() / "tables/tables.safetensors").size(), 7U);

  // Forgets the requests of the first download, so the counts below cover the repair alone.
  hub_.hub.control({{"clear_requests", true}});
  // The same manager that failed offline; its failed load left no models, so this call starts a
  // new one.
  EXPECT_NO_THROW(chatterbox.synthesize("Hi"));  // loads again, repairs, speaks
  // One damaged file causes the whole list to be fetched, each file once.
  for (const auto& file : ModelNames::Chatterbox::auxFiles()) EXPECT_EQ(fetchesOf(file), 1) << file;
  EXPECT_EQ(fileBytes(repoDir() / "tables/tables.safetensors"),
            fileBytes(fixtures / "chatterbox-multilingual/tables/tables.safetensors"));
  bool warned = false;
  // The offline warning is in this log too, but it starts differently, so a match can only come
  // from the online repair.
  for (const auto& message : log.sink().messages()) warned |= message.starts_with("Aux assets failed to load (");
  EXPECT_TRUE(warned);
}

TEST_F(ChatterboxToneTest, ASecondFailureAfterTheFetchIsThrown) {
  publish(0);
  manager().initialize();
  quillory::files::writeAtomically(repoDir() / "tables/tables.safetensors", std::string(7, '\0'));
  // The hub now serves a voice where the tables belong.
  hub_.hub.addFile(kRepo, "tables/tables.safetensors", fileBytes(fixtures / "voices/plan-0.safetensors"));
  auto chatterbox = manager();
  EXPECT_EQ(failure([&] { chatterbox.initialize(); }).payload(), "missing tensor 'text_emb'");
}

// Each size may be as small as its other rules allow; 0 is refused by the size rule itself.
TEST(ChatterboxManagerConfig, GeometrySizesFrom1) {
  using G = ChatterboxGeometry;
  const std::string tooSmall = "Chatterbox geometry sizes must be at least 1";
  for (int G::*size : {&G::hiddenSize, &G::textVocabSize, &G::outputVocabSize, &G::speechVocabSize,
                       &G::prefillLength, &G::maxContext, &G::layerCount, &G::kvHeads, &G::headDim,
                       &G::maxNewTokens, &G::flowTokenBucket}) {
    ChatterboxManagerConfig config{.geometry = toneGeometry()};
    // One size is zeroed at a time. A zero output vocabulary or flow bucket breaks a later rule
    // too, so the exact message shows that the size rule is checked first.
    config.geometry.*size = 0;
    try {
      config.validate();
      ADD_FAILURE() << "a size of 0 accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(std::string(error.what()), tooSmall);
    }
  }
  // Three sizes are left out because other rules hold them higher: the text vocabulary must exceed
  // 255, the output vocabulary needs 34, and the flow bucket is tied to the mel bucket.
  for (int G::*size : {&G::hiddenSize, &G::speechVocabSize, &G::prefillLength, &G::maxContext, &G::layerCount,
                       &G::kvHeads, &G::headDim, &G::maxNewTokens}) {
    ChatterboxManagerConfig config{.geometry = toneGeometry()};
    config.geometry.*size = 1;
    EXPECT_NO_THROW(config.validate());
  }
  ChatterboxManagerConfig smallest{.geometry = toneGeometry()};
  smallest.geometry.flowTokenBucket = 1;
  // Both buckets shrink together, as one must stay twice the other.
  smallest.geometry.melFrameBucket = 2;
  EXPECT_NO_THROW(smallest.validate());
  // The output vocabulary holds the speech tokens, the start and the stop token: 34 of 32 + 2.
  ChatterboxManagerConfig tokens{.geometry = toneGeometry()};
  tokens.geometry.outputVocabSize = 34;
  EXPECT_NO_THROW(tokens.validate());
  tokens.geometry.outputVocabSize = 33;
  EXPECT_THROW(tokens.validate(), std::invalid_argument);
}

TEST_F(ChatterboxToneTest, ModelsOfAnotherGeometryAreRefused) {
  publish(0);
  // This geometry is valid in itself, so construction succeeds and the mismatch appears only when
  // the models are loaded.
  auto chatterbox = manager(ChatterboxGeometry::multilingual());
  const auto error = failure([&] { chatterbox.initialize(); });
  EXPECT_EQ(error.kind(), Kind::modelNotFound);
  // The file name is the same for both geometries, so the shape gives the mismatch away: two
  // guidance entries by window by width.
  EXPECT_EQ(error.payload(),
            "T3-Prefill-T256-M1024-fp16.mlmodelc input inputs_embeds [2, 24, 4], expected [2, 256, 1024]");
  ChatterboxManagerConfig uneven;
  // One frame short of twice the 500 flow tokens; the constructor refuses it before any load.
  uneven.geometry.melFrameBucket = 999;
  EXPECT_THROW(ChatterboxManager{uneven}, std::invalid_argument);
}

}  // namespace
}  // namespace sonwick
