/*
 * Checks the manager against a test hub whose tone models give audio that can be worked out by
 * hand. toneChunk() computes the samples expected for a chunk, the tests join such chunks with the
 * expected silence, and expectSamples() compares the result with what the manager returns. Where
 * noise is on, the expected audio comes from a synthesizer called directly. Failures are matched
 * by kind and full message, and the front end's outcome is read from the captured log.
 */
#include "speech/tts/inflect/InflectManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numeric>

#include "platform/log/Logger.h"
#include "speech/tts/inflect/InflectError.h"
#include "speech/tts/inflect/InflectTestHub.h"
#include "tests/support/TestEnvironment.h"

namespace sonwick {
namespace {

using namespace inflectTest;
namespace ml = quillory::ml;
using Kind = InflectError::Kind;
using Ids = std::vector<std::int32_t>;

// Compared as a whole, so a change to the wording in InflectError has to be made here too.
constexpr const char* kNotInitialized = "Inflect backend is not initialized; call initialize() first.";

// What the tone models give a chunk without noise: every id lasts 1 + id mod 4 frames of id / 100,
// then the edges are faded and the samples held to 1.
std::vector<float> toneChunk(const std::string& chunk) {
  std::vector<float> samples;
  for (const auto id : InflectManager::intersperseBlank(InflectManager::tokenIds(chunk))) {
    samples.insert(samples.end(), static_cast<std::size_t>(256 * (1 + id % 4)), static_cast<float>(id) / 100);
  }
  // Half the length is the upper bound so that the two ramps cannot overlap.
  const std::size_t fade = std::min<std::size_t>(120, samples.size() / 2);
  for (std::size_t k = 0; k < fade; ++k) {
    // The factor runs from 0 at the outermost sample to 119/120 at the innermost one.
    samples[k] *= static_cast<float>(k) / static_cast<float>(fade);
    samples[samples.size() - 1 - k] *= static_cast<float>(k) / static_cast<float>(fade);
  }
  // Ids above 100 would pass full scale: the stress mark with id 156 gives 1.56 and is held to 1.
  for (float& sample : samples) sample = std::min(sample, 1.0F);
  return samples;
}

void expectSamples(const std::vector<float>& actual, const std::vector<float>& expected) {
  // The sizes are asserted first so that the loop cannot read past the shorter vector. A failed
  // ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) ASSERT_NEAR(actual[i], expected[i], 1e-5) << i;
}

// Publishes the models before each test and gives the tests a ready manager, an error check and
// the captured log.
class InflectManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { publishAll(hub_); }
  // Noise scale 0 by default, so the audio depends on the ids and not on the seed, as toneChunk()
  // assumes.
  std::unique_ptr<InflectManager> ready(float noiseScale = 0) {
    auto manager = std::make_unique<InflectManager>(InflectVariant::micro, hub_.cache(), ml::ComputeUnits::cpuOnly, noiseScale);
    manager->initialize();
    return manager;
  }
  template <class Action>
  static void expectError(Kind kind, const std::string& message, Action action) {
    // Catches InflectError only; an exception of another type passes through and fails the test.
    try {
      action();
      ADD_FAILURE() << "no error, expected " << message;
    } catch (const InflectError& error) {
      EXPECT_EQ(error.kind(), kind) << error.what();
      EXPECT_EQ(std::string(error.what()), message);
    }
  }

  // Declared first, so it is in force before the hub is built and until after the hub is
  // destroyed.
  quillory::testing::ScopedEnv ci_{"CI", std::nullopt};
  tonetest::ToneModelHub hub_;
  quillory::ScopedLogCapture log_;
};

TEST(InflectSymbolsTest, IdsBlanksAndPauses) {
  EXPECT_EQ(InflectManager::phonemeSymbols().size(), 178U);
  // The letter "h" is the eighth lower-case letter: 17 + 26 + 7 = 50.
  EXPECT_EQ(InflectManager::tokenIds("h\u0259\u02C8lo\u028A"), (Ids{50, 83, 156, 54, 57, 135}));
  // Every symbol by its id: the pad and the punctuation, the letters, then the IPA run, whose first
  // apostrophe takes the id of its second.
  EXPECT_EQ(InflectManager::tokenIds("_;:,.!?\u00A1\u00BF\u2014\u2026\"\u00AB\u00BB\u201C\u201D "),
            (Ids{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
  // The 52 letters follow the pad and 16 punctuation marks, so they take 17 to 68.
  Ids letters(52);
  std::iota(letters.begin(), letters.end(), 17);
  EXPECT_EQ(InflectManager::tokenIds("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), letters);
  // The 105 scalars before the first apostrophe take 69 to 173. That apostrophe stands at 174 but
  // gives 176, so 174 never comes out of tokenIds().
  Ids ipa(105);
  std::iota(ipa.begin(), ipa.end(), 69);
  ipa.insert(ipa.end(), {176, 175, 176, 177});
  EXPECT_EQ(InflectManager::tokenIds("ɑɐɒæɓʙβɔɕçɗɖðʤəɘɚɛɜɝɞɟʄɡɠɢʛɦɧħɥʜɨɪʝɭɬɫɮʟɱɯɰŋɳɲɴøɵɸθœɶʘɹɺɾɻʀʁɽʂʃʈʧʉʊʋⱱʌɣɤʍχʎʏʑʐʒʔʡʕʢǀǁǂǃˈˌːˑʼʴʰʱʲʷˠˤ˞↓↑→↗↘'̩'ᵻ"),
            ipa);
  EXPECT_EQ(InflectManager::intersperseBlank({50, 83}), (Ids{0, 50, 0, 83, 0}));
  EXPECT_EQ(InflectManager::intersperseBlank({}), (Ids{0}));
  // The apostrophe is listed twice and keeps its last id; unknown scalars are dropped.
  EXPECT_EQ(InflectManager::tokenIds("'1\u1D7B\u02CC\u02D0"), (Ids{176, 177, 157, 158}));
  // In "a. \t" the space and tab are trimmed and the full stop decides. In "a.\n" the line break
  // stays as the last character and gives the default, as does a chunk of blanks alone.
  struct Case {
    std::string chunk;
    int samples;
  } pauses[] = {{"a?", 6720}, {"a!", 5760}, {"a. \t", 5280}, {"a;", 3840}, {"a:", 3120},
                {"a,", 2160}, {"ab", 1920}, {" \t", 1920}, {"a.\n", 1920}};
  for (const auto& c : pauses) EXPECT_EQ(InflectManager::pauseSamples(c.chunk), c.samples) << c.chunk;
}

TEST_F(InflectManagerTest, SpeaksIpaChunksJoinedByPauses) {
  auto manager = ready();
  EXPECT_TRUE(manager->isAvailable());
  expectSamples(manager->synthesizeIpa("h\u0259", 1), toneChunk("h\u0259"));
  std::string schwas;
  // Two runs of 150 and the space between them are 301 characters, over the limit of 240, while
  // one run fits. The text is therefore cut into exactly two chunks.
  for (int i = 0; i < 150; ++i) schwas += "\u0259";
  struct Case {
    std::string end;
    int pause;
  } cases[] = {{"?", 6720}, {"!", 5760}, {".", 5280}, {";", 3840}, {":", 3120}, {",", 2160}, {"", 1920}};
  for (const auto& c : cases) {
    const std::string first = schwas + c.end;
    auto expected = toneChunk(first);
    expected.insert(expected.end(), static_cast<std::size_t>(c.pause), 0.0F);
    const auto second = toneChunk(schwas);
    expected.insert(expected.end(), second.begin(), second.end());
    // The expected audio has no token for the space: the cut there removes it from both chunks.
    expectSamples(manager->synthesizeIpa(first + " " + schwas, 1), expected);
  }
  // A first chunk without a known symbol gives no audio but still its pause.
  auto expected = std::vector<float>(1920, 0.0F);
  const auto spoken = toneChunk("\u0259\u0259");
  expected.insert(expected.end(), spoken.begin(), spoken.end());
  // 239 digits, a space and two schwas are 242 characters, so the cut falls at the space. The
  // digits have no ids, and their chunk ends in none of the listed marks, which gives 1920 samples
  // of silence.
  expectSamples(manager->synthesizeIpa(std::string(239, '1') + " \u0259\u0259", 1), expected);

  // The space has an id, so this text is refused for being white space, not for lacking known
  // symbols.
  expectError(Kind::inputProcessingFailed, "Inflect input processing failed: no speakable phonemes in input",
              [&] { manager->synthesizeIpa(" \n ", 1); });
  expectError(Kind::inputProcessingFailed, "Inflect input processing failed: no speakable phonemes in input",
              [&] { manager->synthesizeIpa("123\U0001F600", 1); });
  expectError(Kind::inputProcessingFailed, "Inflect input processing failed: no speakable phonemes in input",
              [&] { manager->synthesizeIpa("\U0001F600 \U0001F389", 1); });
}

TEST_F(InflectManagerTest, ChunksAreCutSoThatTheirIdsFitTheEncoder) {
  auto manager = ready();
  // "n" and the syllabic mark under it are one character and two ids.
  const auto syllabic = [](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "n\u0329";
    return text;
  };
  // The counts in the cases below rest on this pair giving two ids.
  ASSERT_EQ(InflectManager::tokenIds(syllabic(1)).size(), 2U);
  // 240 syllabics fit the 240-character limit but give 480 ids. The second pass cuts after 255
  // scalars, which is 127 pairs and an "n", and leaves 225: the stranded mark and 112 pairs. In
  // the last case the space lies within the first 255 scalars, so the cut is made there and no
  // pair is split.
  struct Case {
    std::string ipa;
    std::vector<std::string> chunks;
  } cases[] = {
      {syllabic(127) + "n", {syllabic(127) + "n"}},                     // 255 ids: one chunk of 511 tokens
      {syllabic(128), {syllabic(127) + "n", "\u0329"}},                 // 256 ids: cut at 255 scalars
      {syllabic(240), {syllabic(127) + "n", "\u0329" + syllabic(112)}},  // 480 ids in one 240-character chunk
      {syllabic(100) + " " + syllabic(100), {syllabic(100), syllabic(100)}},  // cut at the space
  };
  for (const auto& c : cases) {
    std::vector<float> expected;
    for (std::size_t i = 0; i < c.chunks.size(); ++i) {
      // No chunk in these cases ends in punctuation, so the pause is the default.
      if (i > 0) expected.insert(expected.end(), 1920, 0.0F);
      const auto chunk = toneChunk(c.chunks[i]);
      expected.insert(expected.end(), chunk.begin(), chunk.end());
    }
    expectSamples(manager->synthesizeIpa(c.ipa, 1), expected);
  }
}

TEST_F(InflectManagerTest, RefusesANoiseScaleOrSpeedOutsideItsRange) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  // nextafter() gives the closest float outside the range, so these cases pin both limits of the
  // noise scale exactly. Negative zero is refused as a speed just like zero.
  const struct {
    float noiseScale, speed;
    std::string refusal;
  } cases[] = {
      {0, 0.0F, "speed 0.0 is outside above 0.0"},
      {0, -1.0F, "speed -1.0 is outside above 0.0"},
      {0, -0.0F, "speed -0.0 is outside above 0.0"},
      {0, inf, "speed inf is outside above 0.0"},
      {0, -inf, "speed -inf is outside above 0.0"},
      {0, nan, "speed nan is outside above 0.0"},
      {std::nextafter(0.0F, -1.0F), 1, "noiseScale -1e-45 is outside 0.0 to 100.0"},
      {std::nextafter(100.0F, inf), 1, "noiseScale 100.00001 is outside 0.0 to 100.0"},
      {nan, 1, "noiseScale nan is outside 0.0 to 100.0"},
      {inf, 0, "noiseScale inf is outside 0.0 to 100.0"},  // both: the noise scale first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refusal);
    // Building the manager with such values must not throw; the refusal belongs to the requests.
    InflectManager manager(InflectVariant::micro, hub_.cache(), ml::ComputeUnits::cpuOnly, c.noiseScale, c.speed);
    // Not initialized wins; then the arguments win over a text with nothing to speak.
    expectError(Kind::notInitialized, kNotInitialized, [&] { manager.synthesizeIpa("\u0259", 1); });
    manager.initialize();
    // The blank text would fail with "no speakable phonemes" if the arguments were not checked
    // first.
    for (const std::string ipa : {"\u0259", " "}) {
      expectError(Kind::inputProcessingFailed, "Inflect input processing failed: " + c.refusal,
                  [&] { manager.synthesizeIpa(ipa, 1); });
    }
    expectError(Kind::inputProcessingFailed, "Inflect input processing failed: " + c.refusal,
                [&] { manager.synthesize("Hello.", 1); });
  }
  // 100 is itself allowed: the upper limit is inclusive.
  InflectManager loud(InflectVariant::micro, hub_.cache(), ml::ComputeUnits::cpuOnly, 100, 1);
  loud.initialize();
  EXPECT_FALSE(loud.synthesizeIpa("\u0259", 1).empty());
  // The smallest positive speed is taken: its frames pass the largest bucket.
  InflectManager slow(InflectVariant::micro, hub_.cache(), ml::ComputeUnits::cpuOnly, 0, 1e-30F);
  slow.initialize();
  EXPECT_THROW(slow.synthesizeIpa("\u0259", 1), InflectError);
  // A finite speed has no upper limit, and even at 1e30 some audio must come out.
  InflectManager fast(InflectVariant::micro, hub_.cache(), ml::ComputeUnits::cpuOnly, 0, 1e30F);
  fast.initialize();
  EXPECT_FALSE(fast.synthesizeIpa("\u0259", 1).empty());
}

TEST_F(InflectManagerTest, EachChunkTakesTheNextSeedWrappingAround) {
  auto manager = ready(0.667F);
  EXPECT_EQ(manager->noiseScale(), 0.667F);
  std::string schwas;
  for (int i = 0; i < 150; ++i) schwas += "\u0259";
  // A second store on the same cache gives reference audio without going through the manager's
  // chunking.
  auto store = std::make_shared<InflectModelStore>(InflectVariant::micro, hub_.cache(), ml::ComputeUnits::cpuOnly);
  store->loadIfNeeded();
  const InflectSynthesizer synthesizer(store, InflectVariant::micro);
  const auto ids = InflectManager::intersperseBlank(InflectManager::tokenIds(schwas));
  // This seed is the largest 64-bit value, so the second chunk's seed wraps to 0, the one used for
  // the second reference below.
  auto expected = synthesizer.synthesize(ids, 18446744073709551615ull, 0.667F, 1.0F);
  expected.insert(expected.end(), 1920, 0.0F);
  const auto second = synthesizer.synthesize(ids, 0, 0.667F, 1.0F);
  expected.insert(expected.end(), second.begin(), second.end());
  // Compared exactly, since both sides run the same models with the same ids and seeds.
  EXPECT_EQ(manager->synthesizeIpa(schwas + " " + schwas, 18446744073709551615ull), expected);
  EXPECT_NE(manager->synthesizeIpa(schwas, 1), manager->synthesizeIpa(schwas, 2));
  // A chunk with nothing to speak still counts: the chunk after it takes the seed after its own.
  auto afterSkipped = std::vector<float>(1920, 0.0F);
  // The request below starts at seed 6. Its digit chunk has index 0 and is skipped, so the schwas
  // at index 1 take 6 + 1 = 7.
  const auto spoken = synthesizer.synthesize(InflectManager::intersperseBlank(InflectManager::tokenIds("\u0259\u0259")), 7,
                                             0.667F, 1.0F);
  afterSkipped.insert(afterSkipped.end(), spoken.begin(), spoken.end());
  EXPECT_EQ(manager->synthesizeIpa(std::string(239, '1') + " \u0259\u0259", 6), afterSkipped);
}

TEST_F(InflectManagerTest, TextGoesThroughTheEnglishFrontEnd) {
  auto manager = ready();
  // The front end puts a space before the full stop, and the IPA has to match that because the
  // space is a token of its own.
  EXPECT_EQ(manager->synthesize("Hello world.", 4), manager->synthesizeIpa("h\u0259lo\u028A w\u025C\u0279ld .", 4));
  // Emoji have nothing to speak: the front end finds no word.
  try {
    manager->synthesize("\U0001F600 \U0001F389", 4);
    ADD_FAILURE() << "spoken";
  } catch (const InflectError& error) {
    EXPECT_EQ(error.kind(), Kind::phonemizationFailed) << error.what();
  }
  bool ready = false;
  // The log holds records from other parts too, so all are searched. The two entries show that the
  // hub's lexicon was read and not the empty fallback.
  for (const auto& record : log_.sink().records()) {
    ready |= record.category == "InflectManager" && record.message == "Inflect micro ready \u2014 lexicon 2 entries, compute cpuOnly";
  }
  EXPECT_TRUE(ready);
}

TEST_F(InflectManagerTest, AmountsAndPercentagesAreSpokenAsWords) {
  // Has to come before ready(), because initialize() reads the lexicon once and the phonemizer
  // keeps those tables.
  hub_.hub.addFile(kKokoroRepo, "us_lexicon_cache.json", kNumberWordsLexicon);
  auto manager = ready();
  EXPECT_EQ(manager->synthesize("$5 and 20%.", 4), manager->synthesizeIpa(kNumberWordsIpa, 4));
}

TEST_F(InflectManagerTest, LifecycleAndAFailedFrontEnd) {
  InflectManager manager(InflectVariant::micro, hub_.cache(), ml::ComputeUnits::cpuOnly);
  EXPECT_FALSE(manager.isAvailable());
  expectError(Kind::notInitialized, kNotInitialized, [&] { manager.synthesize("Hello", 1); });
  expectError(Kind::notInitialized, kNotInitialized, [&] { manager.synthesizeIpa("h", 1); });
  // There is no store yet, so this must pass without doing anything.
  manager.cleanup();

  // Without a lexicon on the hub the engine still starts and speaks IPA.
  hub_.hub.control({{"rules", nlohmann::json::array({nlohmann::json{{"match", "us_lexicon_cache"}, {"status", 404}}})}});
  manager.initialize();
  EXPECT_TRUE(manager.isAvailable());
  bool warned = false;
  for (const auto& record : log_.sink().records()) {
    // rfind() with position 0 tests whether the message starts with the text. The error between
    // the two fixed parts is left open.
    warned |= record.category == "InflectManager" && record.level == quillory::LogLevel::Warning &&
              record.message.rfind("English frontend load failed (", 0) == 0 &&
              record.message.find("); text synthesis unavailable, use synthesize(ipa:). Detail: ") != std::string::npos;
  }
  EXPECT_TRUE(warned);
  EXPECT_FALSE(manager.synthesizeIpa("h\u0259", 1).empty());

  // A failure of the front end is not retried while ready; after cleanup() it is.
  hub_.hub.control({{"rules", nlohmann::json::array()}});
  // Needed before the retry: while a synthesizer is set, initialize() returns at once and would
  // keep the fallback phonemizer.
  manager.cleanup();
  EXPECT_FALSE(manager.isAvailable());
  expectError(Kind::notInitialized, kNotInitialized, [&] { manager.synthesize("Hello", 1); });
  expectError(Kind::notInitialized, kNotInitialized, [&] { manager.synthesizeIpa("h", 1); });
  manager.initialize();
  // This manager uses the default noise scale, so both calls need the same seed to give equal
  // audio.
  EXPECT_EQ(manager.synthesize("hello", 3), manager.synthesizeIpa("h\u0259lo\u028A", 3));

  // Covers the other variant and the default noise scale and speed that downloadAndCreate() leaves
  // in place.
  const auto created = InflectManager::downloadAndCreate(InflectVariant::nano, hub_.cache(), ml::ComputeUnits::cpuOnly);
  EXPECT_TRUE(created->isAvailable());
  EXPECT_EQ(created->noiseScale(), 0.667F);
  EXPECT_EQ(created->speed(), 1.0F);
}

}  // namespace
}  // namespace sonwick
