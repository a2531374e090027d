/*
 * Tests the manager, its store and the synthesizer against a small fixture repository served by a
 * test hub, whose models turn each token id into a tone. Duration and pitch follow from the id, so
 * expected frames, lengths and frequencies can be computed and compared with the result. The main
 * fixture publishes that repository, records which models are loaded, which texts reach the
 * normaliser and what is logged, and hands out managers wired to those recorders. The Mandarin
 * fixture adds its language assets on top. Managers and stores must end before the fixture,
 * because they hold pointers into it.
 */
#include "speech/tts/kokoro/KokoroAneManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include <functional>

#include <cmath>
#include <fstream>
#include <atomic>
#include <future>
#include <numbers>

#include "platform/clock/VirtualScheduler.h"
#include "platform/errors/DomainError.h"
#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"
#include "platform/log/Logger.h"
#include "platform/media/AudioReader.h"
#include "platform/text/Unicode.h"
#include "speech/diarization/ToneModelHub.h"
#include "speech/tts/kokoro/KokoroAneSynthesizer.h"
#include "speech/tts/kokoro/KokoroToneFixtures.h"
#include "speech/tts/shared/KokoroAneError.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
using Kind = KokoroAneError::Kind;
using ::testing::Contains;

using kokorotest::kFrame;
using kokorotest::kRepo;

// The first value of each style input a model was given, by the name of its input.
using StylesSeen = std::vector<std::pair<std::string, float>>;

// A model that notes the style inputs it is given and runs the model it wraps.
class StyleNoting final : public ml::Model {
 public:
  // The mutex is the loader's own, held by reference, so the loader has to outlive each model it
  // returned.
  StyleNoting(std::shared_ptr<ml::Model> model, std::shared_ptr<StylesSeen> seen, std::mutex& mutex)
      : model_(std::move(model)), seen_(std::move(seen)), mutex_(mutex) {}
  const ml::ModelDescription& description() const override { return model_->description(); }
  const ml::ModelConfiguration& configuration() const override { return model_->configuration(); }
  // Notes only the first value of each style input present, under one lock with the loader's
  // lists. A model that takes neither input passes through unnoticed. The lock is released before
  // the wrapped model runs.
  ml::DictionaryFeatureProvider predict(const ml::FeatureProvider& inputs, const ml::PredictionOptions& options) override {
    for (const char* name : {"style_s", "style_timbre"}) {
      if (const auto value = inputs.featureValue(name)) {
        std::lock_guard lock(mutex_);
        seen_->emplace_back(name, static_cast<float>(value->value(0)));
      }
    }
    return model_->predict(inputs, options);
  }

 private:
  std::shared_ptr<ml::Model> model_;
  std::shared_ptr<StylesSeen> seen_;
  std::mutex& mutex_;
};

// The ONNX Runtime loader, remembering what it loaded, with which units, and the style inputs
// its models were given.
class RecordingLoader final : public ml::ModelLoader {
 public:
  // The name is noted before the real load, so an attempt that throws is still listed. Only the
  // file name serves as key: loading a name again adds to the list but overwrites its units. The
  // lock is held throughout, so loads through this recorder run one at a time.
  std::shared_ptr<ml::Model> load(const fs::path& location, const ml::ModelConfiguration& config) const override {
    std::lock_guard lock(mutex);
    loaded.push_back(location.filename().string());
    units[location.filename().string()] = config.computeUnits;
    return std::make_shared<StyleNoting>(ml::onnxLoader().load(location, config), styles, mutex);
  }
  // These members are mutable because the loader interface's load is const.
  mutable std::mutex mutex;
  mutable std::vector<std::string> loaded;
  mutable std::map<std::string, ml::ComputeUnits> units;
  std::shared_ptr<StylesSeen> styles = std::make_shared<StylesSeen>();
};

// Reads the same folder that the fixture publishes to the hub, so expected ids come from the data
// the models were given and not from constants in the tests.
std::map<std::string, int> fixtureVocab() {
  std::error_code error;
  const auto json = quillory::json::parse(*quillory::files::readFile(fs::path(KOKORO_FIXTURES) / "ANE/vocab.json", error));
  std::map<std::string, int> vocab;
  for (const auto& [key, value] : json->items()) vocab[key] = value.get<int>();
  return vocab;
}

// What the tone PostAlbert predicts for an id, as the synthesizer rounds it.
int frames(int id, float speed = 1.0F) {
  // The last digit of the id plus one, divided by the speed. Id 47 gives 8 frames at speed 1 and 4
  // at speed 2; id 0 at speed 2 gives 0.5, which rounds to 1.
  const double value = std::round(static_cast<double>((id % 10) + 1) / speed);
  return static_cast<int>(std::clamp(value, 1.0, 2000.0));
}

using kokorotest::goertzel;
using kokorotest::toneAt;

// Compares with exact zero, so a pause must have been blanked and not merely be quiet. An empty
// span counts as silent, so callers must pass a real length.
bool silent(std::span<const float> samples) {
  return std::all_of(samples.begin(), samples.end(), [](float x) { return x == 0.0F; });
}

// GoogleTest builds a new object of this class for each test, so the hub, its cache folder, the
// loader's lists and the captured log start fresh.
class KokoroAneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { hub_.publish(kRepo, KOKORO_FIXTURES); }

  // The config points at the loader and its normaliser captures this object, so what is built from
  // it must not outlive the test.
  KokoroAneManagerConfig config() const {
    KokoroAneManagerConfig c;
    c.directory = hub_.cache();
    c.computeUnits = KokoroAneComputeUnits::cpuOnly();
    c.loader = &loader_;
    c.textNormalizer = [this](const char* input, const char* language) -> std::optional<std::string> {
      // Notes language and text in that order, the reverse of the parameters. Returning no value
      // leaves the text unchanged, so tests can use the input itself as the expected normalised
      // text.
      normalized_.emplace_back(language, input);
      return std::nullopt;
    };
    return c;
  }
  std::unique_ptr<KokoroAneManager> manager(KokoroAneVariant variant = KokoroAneVariant::english) const {
    return std::make_unique<KokoroAneManager>(variant, config());
  }
  std::size_t hubRequests() const { return hub_.hub.requests().size(); }

  // Runs the action and hands back a copy of its KokoroAneError. Another exception type is not
  // caught and fails the test by itself. If nothing is thrown, a failure is recorded and a
  // downloadFailed error returned, so that the checks after the call can still run.
  template <typename Action>
  static KokoroAneError caught(Action action) {
    try {
      action();
    } catch (const KokoroAneError& error) {
      return error;
    }
    ADD_FAILURE() << "no KokoroAneError";
    return KokoroAneError::downloadFailed("none");
  }

  // Checks each token's segment of a result: its length is its duration in frames, its tone the
  // token's F0 (lower-case letters only: their tones run on across frames).
  void expectSegments(const KokoroAneSynthesisResult& result) const {
    std::size_t start = 0;
    int total = 0;
    for (std::size_t j = 0; j < result.inputIds.size(); ++j) {
      const int id = result.inputIds[j];
      const auto length = static_cast<std::size_t>(result.predictedDurations[j]) * kFrame;
      // Stops this helper before a span is formed past the end of the samples when the durations
      // claim more audio than there is.
      ASSERT_LE(start + length, result.samples.size());
      // Tones are checked for ids 2, 6, 10 and so on up to 102, with id 6 expected at 160 and id
      // 102 at 1120. The other tokens are not listened to but still move the start forward.
      if (id % 4 == 2 && id <= 102) {
        const std::span<const float> segment(result.samples.data() + start, length);
        EXPECT_TRUE(toneAt(segment, 100 + 10 * id)) << "token " << j << " id " << id;
      }
      start += length;
      total += result.predictedDurations[j];
    }
    // Together with the assertion in the loop this shows that the tokens cover the audio exactly,
    // with no samples missing or left over, also after several pieces were joined.
    EXPECT_EQ(start, result.samples.size());
    EXPECT_EQ(total, result.acousticFrames);
  }

  tonetest::ToneModelHub hub_;
  RecordingLoader loader_;
  // Mutable because config() is const while the lambda it creates appends here.
  mutable std::vector<std::pair<std::string, std::string>> normalized_;
  std::map<std::string, int> vocab_ = fixtureVocab();
  quillory::ScopedLogCapture log_;
};

TEST_F(KokoroAneManagerTest, PhonemesBecomeTonesOfTheirDurations) {
  const auto kokoro = manager();
  for (const float speed : {1.0F, 2.0F}) {
    const auto result = kokoro->synthesizeFromPhonemesDetailed("abeg", std::nullopt, speed);
    // Four phonemes become six ids: the encoder puts the boundary id 0 at each end.
    const std::vector<std::int32_t> ids = {0, vocab_["a"], vocab_["b"], vocab_["e"], vocab_["g"], 0};
    EXPECT_EQ(result.inputIds, ids);
    std::vector<std::int32_t> durations;
    // The expected durations are worked out for each speed, so the speed must reach the duration
    // model and not just stretch the audio.
    for (const int id : ids) durations.push_back(frames(id, speed));
    EXPECT_EQ(result.predictedDurations, durations) << speed;
    EXPECT_EQ(result.encoderTokens, 6);
    EXPECT_EQ(result.sampleRate, 24000);
    EXPECT_EQ(result.phonemes, "abeg");
    EXPECT_FALSE(result.normalizedText);
    EXPECT_FALSE(result.usedFastVocoder);
    // These three timings stay zero in the legacy version used here; the total checked below is
    // the sum of its seven stages.
    EXPECT_EQ(result.timings.nativeSource + result.timings.decoder + result.timings.generator, 0);
    EXPECT_GT(result.timings.vocoder, 0);
    const auto& t = result.timings;
    EXPECT_DOUBLE_EQ(t.totalMs(), t.albert + t.postAlbert + t.alignment + t.prosody + t.noise + t.vocoder + t.tail);
    expectSegments(result);
  }
  // Shows that the compute units of the config travel through the store to the loader.
  EXPECT_EQ(loader_.units["KokoroVocoder.mlmodelc"], ml::ComputeUnits::cpuOnly);
}

// A text of n phonemes takes row n - 1 of its voice pack (the fixture's rows carry their number
// and the voice's, the style half negated less one): its style half reaches post-Albert and
// prosody, its timbre half the noise stage and the vocoder.
TEST_F(KokoroAneManagerTest, TheStyleIsTheVoiceRowOfThePhonemeCount) {
  const auto kokoro = manager();
  // One phoneme takes row 0 and four take row 3. The rows of the second voice are numbered from
  // 1000, so a right row from a wrong voice is noticed as well.
  for (const auto& [phonemes, voice, row] : {std::tuple{"a", "af_heart", 0.0F}, {"abeg", "af_heart", 3.0F},
                                              {"abeg", "af_bella", 1003.0F}}) {
    // Cleared for each case, or the styles of the run before would be counted again.
    loader_.styles->clear();
    kokoro->synthesizeFromPhonemesDetailed(phonemes, std::string(voice));
    std::lock_guard lock(loader_.mutex);
    // Two stages take each half of the style, which makes four notes for one run.
    ASSERT_EQ(loader_.styles->size(), 4u) << phonemes;
    for (const auto& [name, first] : *loader_.styles) {
      // The style half of row 3 is -4 and its timbre half 3. The extra minus one keeps the two
      // halves distinct even in row 0, where a plain negation would give zero for both.
      EXPECT_EQ(first, name == "style_s" ? -row - 1 : row) << phonemes << " " << voice << " " << name;
    }
  }
}

TEST_F(KokoroAneManagerTest, PausesAreSilentSpansOfTheirFrames) {
  const auto kokoro = manager();
  kokoro->setPunctuationPauses({{",", std::chrono::milliseconds(500)}});
  const auto result = kokoro->synthesizeFromPhonemesDetailed("ab, e");
  // Tokens: 0 a b , space e 0; the comma and the space make one span of 20 frames, all given to
  // the comma; its first and last frame keep their tone.
  ASSERT_EQ(result.predictedDurations.size(), 7U);
  // 500 ms at 25 ms a frame are 20 frames for the comma and the space together.
  EXPECT_EQ(result.predictedDurations[3] + result.predictedDurations[4], 20);
  // The space keeps the duration the model predicted; the comma takes the rest of the 20.
  EXPECT_EQ(result.predictedDurations[4], frames(vocab_[" "]));
  int before = 0;
  for (int j = 0; j < 3; ++j) before += result.predictedDurations[j];
  // Starts one frame into the span and covers 18 of its 20 frames, leaving out the first and the
  // last, which keep their tone.
  const std::span<const float> pause(result.samples.data() + (before + 1) * kFrame, 18 * kFrame);
  EXPECT_TRUE(silent(pause));
  EXPECT_FALSE(silent(std::span<const float>(result.samples.data() + before * kFrame, kFrame)));
  expectSegments(result);

  kokoro->setPunctuationPauses({});
  // With an empty table the comma is back at its predicted duration, so the settings are read anew
  // for each request.
  EXPECT_EQ(kokoro->synthesizeFromPhonemesDetailed("ab, e").predictedDurations[3], frames(vocab_[","]));
}

TEST_F(KokoroAneManagerTest, PauseSettingsInFrames) {
  const auto kokoro = manager();
  using ms = std::chrono::duration<double, std::milli>;
  // 25 ms a frame, halves rounded up, at a short pause and at a long one on either side of a half.
  kokoro->setPunctuationPauses({{",", ms(0)}, {".", ms(400)}, {";", ms(100000)}, {"!", ms(37.5)}, {"?", ms(12.4)},
                                {":", ms(10012.4)}, {"\u2026", ms(10012.6)}});
  // 100000 ms would be 4000 frames and stops at 2000, while 0 ms is raised to 1. 37.5 ms is 1.5
  // frames and becomes 2. 10012.4 ms is 400.496 and 10012.6 ms is 400.504, which fall to either
  // side of the half as 400 and 401.
  EXPECT_EQ(kokoro->punctuationPauses(), (KokoroAnePauseTable{{",", 1}, {".", 16}, {";", 2000}, {"!", 2}, {"?", 1},
                                                               {":", 400}, {"\u2026", 401}}));
  // The default voice is known from the variant alone, before anything is loaded.
  EXPECT_EQ(KokoroAneManager(KokoroAneVariant::japanese, config()).defaultVoice(), "jf_alpha");
  auto named = config();
  named.defaultVoice = "jm_kumo";
  EXPECT_EQ(KokoroAneManager(KokoroAneVariant::japanese, named).defaultVoice(), "jm_kumo");
}

TEST_F(KokoroAneManagerTest, RefusesSpeedsAndPausesOutOfRange) {
  const auto kokoro = manager();
  constexpr float inf = std::numeric_limits<float>::infinity();
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  // Each speed both ways of the half-precision range; the speed wins over a text with nothing to speak.
  for (const float speed : {0.0F, -1.0F, 5.9e-8F, 65505.0F, inf, -inf, nan}) {
    // Covers the two phoneme forms and the two text forms. Two of them get an empty text, which
    // would be refused with another message, so the message check below proves that the speed is
    // tested first.
    for (const auto& action : std::vector<std::function<void()>>{
             [&] { kokoro->synthesizeFromPhonemesDetailed("ab", std::nullopt, speed); },
             [&] { kokoro->synthesizeFromPhonemes("", std::nullopt, speed); },
             [&] { kokoro->synthesizeDetailed("Hello.", std::nullopt, speed); },
             [&] { kokoro->synthesize("", std::nullopt, speed); }}) {
      const auto error = caught(action);
      EXPECT_EQ(error.kind(), Kind::inputProcessingFailed) << speed;
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      EXPECT_EQ(error.message().rfind("speed ", 0), 0U) << error.message();
    }
  }
  EXPECT_EQ(caught([&] { kokoro->synthesizeFromPhonemesDetailed("ab", std::nullopt, 0.0F); }).message(),
            "speed 0.0 is outside 5.9604645e-08 to 65504.0");
  // The highest speed accepted makes each duration round to 0, and the clamp gives one frame to
  // each of the four ids.
  EXPECT_EQ(kokoro->synthesizeFromPhonemesDetailed("ab", std::nullopt, 65504.0F).predictedDurations,
            (std::vector<std::int32_t>{1, 1, 1, 1}));
  // The slowest speed passes its check; its durations then pass the frame cap.
  EXPECT_EQ(caught([&] { kokoro->synthesizeFromPhonemesDetailed("ab", std::nullopt, 5.9604645e-8F); }).kind(),
            Kind::acousticFramesExceedCap);

  using seconds = std::chrono::duration<double>;
  kokoro->setPunctuationPauses({{",", seconds(0.5)}});
  for (const double bad : {-0.001, -1e300, static_cast<double>(inf), static_cast<double>(nan)}) {
    // The refused call also carries a valid pause for the full stop. Afterwards the table must
    // hold just the old comma entry of 20 frames, so nothing of the new table may have been taken
    // over.
    const auto error = caught([&] { kokoro->setPunctuationPauses({{".", seconds(0.1)}, {",", seconds(bad)}}); });
    EXPECT_EQ(error.kind(), Kind::inputProcessingFailed) << bad;
    EXPECT_EQ(kokoro->punctuationPauses(), (KokoroAnePauseTable{{",", 20}})) << bad;  // unchanged
  }
  // Zero is the lowest duration accepted and means the shortest pause, one frame, not the absence
  // of one.
  kokoro->setPunctuationPauses({{",", seconds(0)}});
  EXPECT_EQ(kokoro->punctuationPauses(), (KokoroAnePauseTable{{",", 1}}));
}

TEST_F(KokoroAneManagerTest, ATextWithNothingToSpeakIsRefused) {
  const auto kokoro = manager();
  // The spaces matter here: the space is a vocabulary symbol, yet a string of spaces must still be
  // refused.
  for (const std::string phonemes : {"", "   ", "\U0001F600", "\U0001F600 \U0001F389"}) {
    const auto error = caught([&] { kokoro->synthesizeFromPhonemesDetailed(phonemes); });
    EXPECT_EQ(error.kind(), Kind::inputProcessingFailed) << phonemes;
    EXPECT_EQ(error.message(), "nothing to speak: no phoneme of the vocabulary in the text");
  }
  // The same refusal when the text first goes through the English front end.
  for (const std::string text : {"", " \n ", "\U0001F600\U0001F389"}) {
    EXPECT_EQ(caught([&] { kokoro->synthesizeDetailed(text); }).kind(), Kind::inputProcessingFailed) << text;
  }
  // One symbol is enough, white space around it or not.
  EXPECT_EQ(kokoro->synthesizeFromPhonemesDetailed(" a ").inputIds.size(), 5U);
}

TEST_F(KokoroAneManagerTest, LongTextIsChunkedAndTrimmedChunksAreUsed) {
  // Japanese input made only of phoneme characters is taken as phonemes, so text reaches the chunker.
  const auto kokoro = manager(KokoroAneVariant::japanese);
  std::string text;
  while (text.size() < 1200) text += "abcd, ";
  // The text is 200 repeats of six characters, 1200 in all, so with chunks of at most 510 it needs
  // three or more model runs.
  const auto result = kokoro->synthesizeDetailed(text);
  EXPECT_EQ(result.phonemes, text);
  EXPECT_FALSE(result.normalizedText);
  const auto chunks = KokoroAneManager::chunkPhonemes(text, std::nullopt);
  ASSERT_GE(chunks.size(), 3U);
  // The text is plain ASCII, so the byte size equals the number of scalars.
  for (const auto& chunk : chunks) EXPECT_LE(chunk.phonemes.size(), 510U);
  // Each chunk is encoded by itself and brings its own two boundary ids, so the zeros count the
  // model runs.
  EXPECT_EQ(std::count(result.inputIds.begin(), result.inputIds.end(), 0), 2 * static_cast<long>(chunks.size()));
  expectSegments(result);

  // 500 phonemes with 20 spaces after them are one chunk once trimmed: that chunk is synthesised.
  const std::string padded = std::string(500, 'c') + std::string(20, ' ');
  // 520 scalars exceed the limit but the trimmed 500 do not. The 502 ids are those 500 and the two
  // boundaries, which shows that the trimmed chunk was used.
  const auto one = kokoro->synthesizeDetailed(padded);
  EXPECT_EQ(one.inputIds.size(), 502U);
  // The result still reports the string as it came from the front end, spaces included.
  EXPECT_EQ(one.phonemes, padded);
}

TEST_F(KokoroAneManagerTest, ChunkBoundaries) {
  EXPECT_EQ(KokoroAneManager::chunkPhonemes(std::string(510, 'a'), std::nullopt).size(), 1U);
  // Without a break or white space to cut at, the chunk is cut hard at the limit and one letter is
  // left for the second.
  const auto split = KokoroAneManager::chunkPhonemes(std::string(511, 'a'), std::nullopt);
  ASSERT_EQ(split.size(), 2U);
  EXPECT_EQ(split[1].phonemes, "a");
  EXPECT_TRUE(KokoroAneManager::chunkPhonemes("   ", std::nullopt).empty());
  // Nasal vowels count two scalars each; the map follows the chunk's scalars.
  std::string french;
  // 300 vowels of two scalars make 600, cut into 510 and 90. The mark at 511 is the second scalar
  // of the second chunk, so its key there is 1.
  for (int i = 0; i < 300; ++i) french += "\u0251\u0303";
  const auto chunks = KokoroAneManager::chunkPhonemes(french, KokoroAnePunctuationMap{{511, ","}});
  ASSERT_EQ(chunks.size(), 2U);
  EXPECT_EQ(*chunks[1].punctuation, (KokoroAnePunctuationMap{{1, ","}}));
  // The first chunk has a map without entries, not an absent one.
  EXPECT_TRUE(chunks[0].punctuation->empty());
}

TEST_F(KokoroAneManagerTest, OverCapSegmentSplitsAtItsMiddlePause) {
  const auto kokoro = manager();
  kokoro->setPunctuationPauses({{",", std::chrono::milliseconds(100)}});
  // "e" lasts 9 frames: 120 of them, a pause, 120 more is over 2000 frames.
  const std::string half(120, 'e');
  // Each half is 1080 frames, so both together with the pause pass 2000 while one alone fits.
  const auto result = kokoro->synthesizeFromPhonemesDetailed(half + ", " + half);
  EXPECT_EQ(result.phonemes, half + ", " + half);
  // Four boundary ids mean two model runs, one for each half.
  EXPECT_EQ(std::count(result.inputIds.begin(), result.inputIds.end(), 0), 4);
  // The cap applies to one run; the joined result may be longer.
  EXPECT_GT(result.acousticFrames, 2000);
  expectSegments(result);

  // A chunk of a long text that is over the cap: its halves' audio lands in the joined result, in
  // order between the other chunks'.
  const auto japanese = manager(KokoroAneVariant::japanese);
  japanese->setPunctuationPauses({{",", std::chrono::milliseconds(100)}});
  const std::string text = "abcd, " + half + ", " + half + ", " + std::string(300, 'c') + ", abcd";
  // The text has 556 scalars, so the chunker makes two chunks, and the one that holds both long
  // halves is over the frame cap.
  ASSERT_EQ(KokoroAneManager::chunkPhonemes(text, std::nullopt).size(), 2U);
  const auto joined = japanese->synthesizeDetailed(text);
  // Three runs in all: the two halves of the split chunk and the other chunk.
  EXPECT_EQ(std::count(joined.inputIds.begin(), joined.inputIds.end(), 0), 6);
  expectSegments(joined);

  // There is no pause to split at, so the cap error itself arrives, with the frames that were
  // needed: 250 times 9 and one for each boundary, 2252.
  const auto error = caught([&] { kokoro->synthesizeFromPhonemesDetailed(std::string(250, 'e')); });
  EXPECT_EQ(error.kind(), Kind::acousticFramesExceedCap);
  EXPECT_EQ(error.have(), 250 * 9 + 2);
  // The cap itself is allowed: 222 e of 9 frames and the two boundary ids of 1 make 2000; one c
  // (1 frame) more is past it.
  EXPECT_EQ(kokoro->synthesizeFromPhonemesDetailed(std::string(222, 'e')).acousticFrames, 2000);
  const auto past = caught([&] { kokoro->synthesizeFromPhonemesDetailed(std::string(222, 'e') + "c"); });
  EXPECT_EQ(past.kind(), Kind::acousticFramesExceedCap);
  EXPECT_EQ(past.have(), 2001);
  // Phonemes given directly are not chunked, so one scalar past 510 is refused instead of being
  // cut.
  EXPECT_EQ(caught([&] { kokoro->synthesizeFromPhonemesDetailed(std::string(511, 'a')); }).kind(),
            Kind::phonemeSequenceTooLong);
}

TEST_F(KokoroAneManagerTest, WavBytesReadBack) {
  const auto kokoro = manager();
  const auto bytes = kokoro->synthesizeFromPhonemes("abe");
  quillory::files::PrivateTempDir folder("kokoro-wav-test");
  const fs::path file = folder.path() / "out.wav";
  // The stream is a temporary and closes at the end of this statement, so the file is complete
  // before it is probed.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  const auto info = quillory::media::probeMedia(file);
  EXPECT_EQ(info.sampleRate, 24000);
  EXPECT_EQ(info.channels, 1);
  EXPECT_EQ(info.codec, "pcm_s16le");
  // Not normalised: the tone's peak of 0.5 stays at half scale.
  std::int16_t peak = 0;
  // The samples start behind the 44-byte WAV header, low byte first. Only positive values can
  // raise the peak, which is enough for a symmetric tone.
  for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
    peak = std::max<std::int16_t>(peak, static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8)));
  }
  // Half of 32767 is about 16383; normalised audio would come out near full scale.
  EXPECT_NEAR(peak, 16383, 40);
}

TEST_F(KokoroAneManagerTest, LoadsOnceCachesAndReloadsAfterCleanup) {
  const auto kokoro = manager(KokoroAneVariant::japanese);
  EXPECT_FALSE(kokoro->isAvailable());
  // Voices cannot be asked for before the store has loaded its repository.
  EXPECT_EQ(caught([&] { kokoro->store()->voicePack("jf_alpha"); }).message(), "voice pack (repo not initialized)");
  // Two threads initialise the same manager at once. The count of seven loads below shows that
  // they shared one load. get() also rethrows an error from either thread.
  auto first = std::async(std::launch::async, [&] { kokoro->initialize(std::set<std::string>{}); });
  auto second = std::async(std::launch::async, [&] { kokoro->initialize(); });
  first.get();
  second.get();
  EXPECT_TRUE(kokoro->isAvailable());
  EXPECT_EQ(loader_.loaded.size(), 7U);

  // A second manager on the same cache makes no request.
  const std::size_t requests = hubRequests();
  // The new manager loads its models again, but from files that the first one left in the cache
  // folder, so the hub sees no further request.
  const auto again = manager(KokoroAneVariant::japanese);
  again->initialize();
  (void)again->synthesizeFromPhonemesDetailed("ab");
  EXPECT_EQ(hubRequests(), requests);

  kokoro->cleanup();
  EXPECT_FALSE(kokoro->isAvailable());
  EXPECT_EQ(caught([&] { kokoro->store()->voicePack("jf_alpha"); }).message(), "voice pack (repo not initialized)");
  // After a cleanup the voice pack is refused again until something loads the store; a synthesis
  // does so by itself.
  EXPECT_FALSE(kokoro->synthesizeFromPhonemesDetailed("ab").samples.empty());
  EXPECT_TRUE(kokoro->isAvailable());
  // An unknown name among the voices to preload makes initialize itself fail.
  EXPECT_EQ(caught([&] { kokoro->initialize(std::set<std::string>{"jf_nobody"}); }).kind(), Kind::voiceNotFound);
}

TEST_F(KokoroAneManagerTest, FailedLoadIsTriedAgain) {
  // The rule answers the first request for the vocabulary with 404 and then no longer applies, so
  // the second attempt finds the file.
  hub_.hub.control({{"rules", nlohmann::json::array({{{"match", "ANE-ja/vocab.json"}, {"status", 404}, {"times", 1}}})}});
  const auto kokoro = manager(KokoroAneVariant::japanese);
  EXPECT_ANY_THROW(kokoro->initialize());
  // A failed load must leave the store unloaded, or the retry below would have nothing to do.
  EXPECT_FALSE(kokoro->isAvailable());
  kokoro->initialize();
  EXPECT_TRUE(kokoro->isAvailable());
}

TEST_F(KokoroAneManagerTest, VoicesJsonFallbackPrecisionAndUnknownVoices) {
  auto c = config();
  c.vocoderPrecision = KokoroAneVocoderPrecision::float32;
  KokoroAneManager kokoro(KokoroAneVariant::english, c);
  const auto result = kokoro.synthesizeFromPhonemesDetailed("abe", "am_adam");
  EXPECT_TRUE(fs::exists(hub_.cache() / "kokoro-82m-coreml/ANE/am_adam.bin"));
  // The precision setting selects another vocoder file, which is seen by its name and, below, by
  // its loudness.
  EXPECT_THAT(loader_.loaded, Contains("KokoroVocoder_v2.mlmodelc"));
  const float peak = *std::max_element(result.samples.begin(), result.samples.end());
  EXPECT_NEAR(peak, 0.25F, 0.01F);  // the float32 vocoder of the fixtures renders half as loud

  const auto unknown = caught([&] { kokoro.synthesizeFromPhonemesDetailed("ab", "af_nobody"); });
  EXPECT_EQ(unknown.kind(), Kind::voiceNotFound);
  // The error lists the voices that could have been chosen.
  EXPECT_EQ(unknown.available(), KokoroAneConstants::englishVoices());
  // Takes effect on the next request that names no voice; the pack can then be had from the store.
  kokoro.setDefaultVoice("af_bella");
  EXPECT_FALSE(kokoro.synthesizeFromPhonemesDetailed("ab").samples.empty());
  EXPECT_TRUE(kokoro.store()->voicePack("af_bella") != nullptr);
}

TEST_F(KokoroAneManagerTest, CancelledRequestsEndBeforeTheirModels) {
  const auto kokoro = manager(KokoroAneVariant::japanese);
  std::stop_source stop;
  // Stopped before the first call, so both requests must end at the first place where the token is
  // polled.
  stop.request_stop();
  EXPECT_THROW(kokoro->synthesizeFromPhonemesDetailed("ab", std::nullopt, 1.0F, stop.get_token()),
               quillory::CancelledError);
  std::string text;
  while (text.size() < 700) text += "abcd, ";
  // The text has 702 characters and therefore needs more than one chunk, which takes the request
  // through the chunk loop with its own check of the token.
  EXPECT_THROW(kokoro->synthesizeDetailed(text, std::nullopt, 1.0F, stop.get_token()), quillory::CancelledError);
}

TEST_F(KokoroAneManagerTest, SynthesizerChecksStylesAndDurations) {
  const auto kokoro = manager(KokoroAneVariant::japanese);
  // The synthesizer is called directly below and does not go through synthesizeSegment, which
  // would otherwise load the store.
  kokoro->initialize();
  const std::vector<float> s127(127), s128(128), t100(100), t129(129);
  // Both vectors have a wrong length here; the message names the style, so that one is checked
  // first.
  EXPECT_EQ(caught([&] { KokoroAneSynthesizer::synthesize({0, 2, 0}, s127, t100, 1, {}, *kokoro->store()); }).message(),
            "style_s must be length 128, got 127");
  EXPECT_EQ(caught([&] { KokoroAneSynthesizer::synthesize({0, 2, 0}, s128, t129, 1, {}, *kokoro->store()); }).message(),
            "style_timbre must be length 128, got 129");

  const float values[] = {0.2F, 0.5F, 1.5F, 2.5F, -3.0F, 2500.7F};
  // 0.5 becomes 1 and 2.5 becomes 3, so halves go away from zero and not to the nearest even
  // number. 0.2 and -3 are raised to 1, and 2500.7 is held at 2000.
  EXPECT_EQ(KokoroAneSynthesizer::roundDurations(values), (std::vector<std::int32_t>{1, 1, 2, 3, 1, 2000}));
  const float nan[] = {1.0F, std::nanf("")};
  // A NaN has no place in the range and is reported with the stage and the output it came from,
  // instead of being clamped.
  const auto error = caught([&] { KokoroAneSynthesizer::roundDurations(nan); });
  EXPECT_EQ(error.kind(), Kind::nonFiniteModelOutput);
  EXPECT_EQ(error.message(), "postAlbert");
  EXPECT_EQ(error.detail(), "duration");
}

TEST_F(KokoroAneManagerTest, LanguageRoutes) {
  // Japanese: phoneme characters pass; kana and digits go to the converter (which needs its
  // dictionary, absent from the tone repository).
  const auto japanese = manager(KokoroAneVariant::japanese);
  const auto passed = japanese->prepareInput("ko\u0274nit\u0255iwa");
  EXPECT_EQ(passed.phonemes, "ko\u0274nit\u0255iwa");
  EXPECT_FALSE(passed.normalizedText);
  // The pass-through skips the normaliser too.
  EXPECT_TRUE(normalized_.empty());
  // A tab is below the first character of the set, so it sends a text to the converter just as
  // kana or digits do.
  for (const char* input : {"こんにちは", "123", "a\tb"}) EXPECT_TRUE(KokoroAneManager::containsNonPhonemeCharacters(input));
  EXPECT_FALSE(KokoroAneManager::containsNonPhonemeCharacters(""));
  EXPECT_FALSE(KokoroAneManager::containsNonPhonemeCharacters("\u00ab\u02c8\u0303\u2026\u203a"));
  // Each range of the phoneme set at both ends, and one past each end.
  for (const auto& [c, phoneme] : std::vector<std::pair<char32_t, bool>>{
           {0x1F, false}, {0x20, true}, {U'/', true}, {U'0', false}, {U'9', false}, {U':', true}, {0x7E, true},
           {0x7F, false}, {0xAA, false}, {0xAB, true}, {0xAC, false}, {0xBA, false}, {0xBB, true}, {0xBC, false},
           {0xBF, false}, {0xC0, true}, {0x3FF, true}, {0x400, false}, {0x1CFF, false}, {0x1D00, true},
           {0x1DBF, true}, {0x1DC0, false}, {0x200F, false}, {0x2010, true}, {0x2027, true}, {0x2028, false},
           {0x2038, false}, {0x2039, true}, {0x203A, true}, {0x203B, false}}) {
    // The leading letter is in the set, so the answer depends on the appended scalar alone.
    std::string text = "a";
    quillory::text::appendUtf8(text, c);
    EXPECT_EQ(KokoroAneManager::containsNonPhonemeCharacters(text), !phoneme) << std::hex << static_cast<int>(c);
  }
  // The converter fails for want of its dictionary, but only after the normaliser was called; the
  // recorded pair shows that the text got that far.
  EXPECT_ANY_THROW(japanese->prepareInput("123"));
  ASSERT_FALSE(normalized_.empty());
  EXPECT_EQ(normalized_.back(), (std::pair<std::string, std::string>{"ja", "123"}));
  // The front end's pre-pass: half-width runs composed, a full-width tilde before a decimal digit of
  // any script made a wave dash, every other scalar kept.
  const std::pair<const char*, const char*> folds[] = {
      {"\uFF76\uFF9E1\uFF5E2\uFF5E", "\u30AC1\u301C2\uFF5E"},
      {"\uFF5E1", "\u301C1"},
      {"1\uFF5E", "1\uFF5E"},
      {"1\uFF5Ea", "1\uFF5Ea"},
      {"a\uFF5E\uFF11", "a\u301C\uFF11"},
      {"\uFF5E\u0663", "\u301C\u0663"},
      {"\uFF5E\uFF5E9", "\uFF5E\u301C9"},
      {"\uFF61\uFF9F", "\u3002\u309A"},
      {"\uFF60\uFFA0", "\uFF60\uFFA0"},
  };
  // In the first pair the tilde between 1 and 2 changes while the one at the end stays, and in a
  // row of two only the one directly before the digit changes.
  for (const auto& [text, folded] : folds) EXPECT_EQ(KokoroAneManager::foldJapaneseText(text), folded) << text;
  EXPECT_ANY_THROW(japanese->prepareInput("\uFF76\uFF5E1"));
  // Proves the order of the two steps: the normaliser receives the text already folded.
  EXPECT_EQ(normalized_.back(), (std::pair<std::string, std::string>{"ja", "\u30AB\u301C1"}));  // the folded text

  // Mandarin: text without Chinese characters after normalisation is taken as phonemes.
  const auto mandarin = manager(KokoroAneVariant::mandarin);
  // The digits are tone numbers here and must survive, since the whole string is used as phonemes.
  const auto pinyin = mandarin->prepareInput("ni2 hao3");
  EXPECT_EQ(pinyin.phonemes, "ni2 hao3");
  EXPECT_FALSE(pinyin.normalizedText);
  EXPECT_EQ(normalized_.back().first, "zh");
  EXPECT_EQ(caught([&] { mandarin->store()->frenchG2PPipeline(); }).message(),
            "French G2P requested on a non-french store");

  // Spanish: rules alone without the lexicon, and a result without letters is refused.
  const auto spanish = manager(KokoroAneVariant::spanish);
  // The message quotes the text of the caller and not the phonemes, which here hold no letter.
  EXPECT_EQ(caught([&] { spanish->prepareInput("¡¿?!"); }).errorDescription(),
            "KokoroAne input processing failed: G2P produced no phonemes for '¡¿?!'.");
  EXPECT_EQ(normalized_.back(), (std::pair<std::string, std::string>{"es", "¡¿?!"}));
  EXPECT_FALSE(spanish->prepareInput("hola").phonemes.empty());
}

TEST_F(KokoroAneManagerTest, FrenchRouteNeedsLetters) {
  // Published before the manager is made, so the converter finds this one word in its lexicon.
  hub_.hub.addFile(kRepo, "fr_lexicon_cache.json", R"({"lower": {"oui": ["w", "i"]}, "caseSensitive": {}, "hAspire": []})");
  const auto french = manager(KokoroAneVariant::french);
  EXPECT_EQ(caught([&] { french->prepareInput("..."); }).message(), "G2P produced no phonemes for '...'.");
  ASSERT_FALSE(normalized_.empty());
  EXPECT_EQ(normalized_.back().first, "fr");
  // The entry holds only "w" and "i"; the stress mark is added by the converter.
  EXPECT_EQ(french->prepareInput("oui").phonemes, "w\u02c8i");
}

TEST_F(KokoroAneManagerTest, StoreFrontEndsRefuseOtherVariantsAndSpanishWaitsBeforeRetrying) {
  quillory::VirtualScheduler clock;
  // The store is built directly, with a virtual clock, so that the waiting time before a retry can
  // be stepped through without sleeping.
  KokoroAneModelStore english(hub_.cache(), KokoroAneComputeUnits::cpuOnly(), KokoroAneVariant::english,
                              KokoroAneVersion::legacy, KokoroAneVocoderPrecision::float16, loader_, clock);
  EXPECT_EQ(caught([&] { english.mandarinG2PPipeline(); }).message(), "Mandarin G2P requested on a non-mandarin store");
  EXPECT_EQ(caught([&] { english.japaneseG2PPipeline(); }).message(), "Japanese G2P requested on a non-japanese store");
  KokoroAneModelStore mandarin(hub_.cache(), KokoroAneComputeUnits::cpuOnly(), KokoroAneVariant::mandarin,
                               KokoroAneVersion::legacy, KokoroAneVocoderPrecision::float16, loader_, clock);
  // The right variant is not enough: the converter also needs the store to be loaded.
  EXPECT_EQ(caught([&] { mandarin.mandarinG2PPipeline(); }).message(), "Mandarin G2P (repo not initialized)");

  const auto warnings = [&] {
    int count = 0;
    for (const auto& message : log_.sink().messages()) count += message.rfind("Spanish lexicon unavailable (", 0) == 0;
    return count;
  };
  // A missing Spanish lexicon is no error. The lexicon comes back empty with one warning, even
  // from a store of another variant.
  EXPECT_TRUE(english.spanishLexicon().lower().empty());
  EXPECT_EQ(warnings(), 1);
  const std::size_t requests = hubRequests();
  // One second short of the 300 s wait, so the empty answer must come without asking the hub
  // again.
  clock.advance(quillory::Seconds(299));
  EXPECT_TRUE(english.spanishLexicon().lower().empty());
  EXPECT_EQ(hubRequests(), requests);
  hub_.hub.addFile(kRepo, "es_lexicon_cache.json", R"({"lower": {"hola": ["ˈ", "o", "l", "a"]}})");
  // Reaches 300 s, and the file published meanwhile is now fetched. The warning count stays at one
  // because this attempt succeeds.
  clock.advance(quillory::Seconds(1));
  EXPECT_EQ(english.spanishLexicon().lower().size(), 1U);
  EXPECT_EQ(warnings(), 1);
}

TEST_F(KokoroAneManagerTest, EnglishOverridesRebuildThePhonemizer) {
  // The tone repository has no English lexicon: the phonemizer runs on the overrides alone.
  const auto kokoro = manager();
  kokoro->setEnglishCustomLexicon({{"hello", "abe"}});
  EXPECT_EQ(kokoro->phonemes("hello"), "abe");
  // Replaces the word after it has been used once, so the answers below can only be right if the
  // cached phonemizer was not used again.
  kokoro->setEnglishCustomLexicon({{"hello", "\u027Ea"}});
  const auto prepared = kokoro->prepareInput("hello");
  EXPECT_EQ(prepared.phonemes, "Ta");
  EXPECT_EQ(prepared.normalizedText, "hello");
  const auto result = kokoro->synthesizeDetailed("hello");
  EXPECT_EQ(result.phonemes, "Ta");
  EXPECT_EQ(result.normalizedText, "hello");
}

TEST_F(KokoroAneManagerTest, AnEnglishLexiconPublishedAfterAFirstCallWithoutOneIsUsed) {
  // The first call finds no lexicon and speaks through the overrides alone (the tone repository
  // has no G2P to fall back on), without keeping that phonemizer; the next finds the lexicon.
  const auto kokoro = manager();
  kokoro->setEnglishCustomLexicon({{"hello", "abe"}});
  EXPECT_EQ(kokoro->phonemes("hello"), "abe");
  // Published between two calls on the same manager; no cleanup or new setting is needed for it to
  // be found.
  hub_.hub.addFile(kRepo, "us_lexicon_cache.json", R"({"lower": {"cat": ["k", "\u00E6", "t"]}, "caseSensitive": {}})");
  EXPECT_EQ(kokoro->phonemes("cat"), "k\u00E6t");
  EXPECT_EQ(kokoro->phonemes("hello"), "abe");  // the overrides still come first
}

TEST_F(KokoroAneManagerTest, TheNormalisedTextIsTheNormalisersNotTheCallers) {
  auto c = config();
  // Changes one word only and returns the rest as it came, as a library that rewrites text would.
  c.textNormalizer = [](const char* input, const char*) -> std::optional<std::string> {
    return std::string(input) == "hi" ? "hello" : input;
  };
  KokoroAneManager kokoro(KokoroAneVariant::english, c);
  // The override for "hi" is a trap: phonemes of "ha" would show that the words were looked up
  // before normalisation.
  kokoro.setEnglishCustomLexicon({{"hello", "abe"}, {"hi", "ha"}});
  const auto prepared = kokoro.prepareInput("hi");
  EXPECT_EQ(prepared.normalizedText, "hello");
  EXPECT_EQ(prepared.phonemes, "abe");
  const auto result = kokoro.synthesizeDetailed("hi");
  EXPECT_EQ(result.normalizedText, "hello");
  EXPECT_EQ(result.phonemes, "abe");
}

TEST_F(KokoroAneManagerTest, WarnsOnTheSystemBuildWithTheKnownCrash) {
  const auto warned = [&](int major, int minor) {
    // The log is shared by all the calls in this test, so it is emptied first and the count
    // belongs to one start.
    log_.sink().clear();
    auto c = config();
    c.systemVersion = {major, minor};
    KokoroAneManager(KokoroAneVariant::japanese, c).initialize();
    int count = 0;
    for (const auto& message : log_.sink().messages()) count += message.find("known Apple BNNS bug") != std::string::npos;
    return count;
  };
  // One initialize logs the warning once on 26.4 and 26.5; 26.6 and later versions stay quiet.
  EXPECT_EQ(warned(26, 4), 1);
  EXPECT_EQ(warned(26, 5), 1);
  EXPECT_EQ(warned(26, 6), 0);
  EXPECT_EQ(warned(27, 0), 0);
}

TEST_F(KokoroAneManagerTest, CleanupDuringALoadStoresNothing) {
  // A loader that holds its first load until released.
  struct HeldLoader final : ml::ModelLoader {
    std::shared_ptr<ml::Model> load(const fs::path& location, const ml::ModelConfiguration& config) const override {
      // The exchange lets only the first load signal and wait. Later ones, including those of the
      // second attempt at the end, run straight through.
      if (!entered.exchange(true)) {
        started.set_value();
        go.wait();
      }
      return ml::onnxLoader().load(location, config);
    }
    mutable std::atomic<bool> entered{false};
    mutable std::promise<void> started;
    std::shared_future<void> go;
  } held;
  std::promise<void> release;
  held.go = release.get_future().share();
  KokoroAneModelStore store(hub_.cache(), KokoroAneComputeUnits::cpuOnly(), KokoroAneVariant::japanese,
                            KokoroAneVersion::legacy, KokoroAneVocoderPrecision::float16, held);
  auto loading = std::async(std::launch::async, [&] { store.loadIfNeeded(); });
  // Waits until the load is really under way, so the cleanup falls in the middle of it and not
  // before or after.
  held.started.get_future().wait();
  store.cleanup();
  // Has to happen before the loading thread is waited for, which would otherwise never return.
  release.set_value();
  // The interrupted load ends with an error and must not put its models into the store that was
  // just cleaned.
  EXPECT_THROW(loading.get(), quillory::CancelledError);
  EXPECT_FALSE(store.isLoaded());
  store.loadIfNeeded();  // a later call starts a new attempt
  EXPECT_TRUE(store.isLoaded());
}

// Adds the Mandarin dictionaries and the polyphone model to the published repository. The emission
// table is read but held back, so that each test can publish it whole or damaged.
class KokoroAneMandarinTest : public KokoroAneManagerTest {
 protected:
  void SetUp() override {
    KokoroAneManagerTest::SetUp();
    const fs::path assets(MANDARIN_FIXTURES);
    std::error_code error;
    const auto read = [&](const char* name) { return *quillory::files::readFile(assets / name, error); };
    for (const char* name : {"pinyin_single.bin", "pinyin_phrases.bin", "jieba_hmm_start.bin", "jieba_hmm_trans.bin"}) {
      hub_.hub.addFile(kRepo, std::string("ANE-zh/assets/") + name, read(name));
    }
    hub_.hub.addFile(kRepo, "ANE-zh/g2pw/vocab.txt", read("vocab.txt"));
    hub_.hub.addFile(kRepo, "ANE-zh/g2pw/POLYPHONIC_CHARS.txt", read("POLYPHONIC_CHARS.txt"));
    hub_.hub.addFile(kRepo, "ANE-zh/g2pw/g2pw.mlmodelc/model.onnx", read("g2pw.mlmodelc/model.onnx"));
    emit_ = read("jieba_hmm_emit.bin");
  }
  // True when any message logged so far in the test starts with the prefix.
  bool logged(const std::string& prefix) {
    for (const auto& message : log_.sink().messages()) {
      if (message.rfind(prefix, 0) == 0) return true;
    }
    return false;
  }
  std::string emit_;
};

TEST_F(KokoroAneMandarinTest, HanziGetPhonemesAndAPunctuationMapWhosePausesApply) {
  hub_.hub.addFile(kRepo, "ANE-zh/assets/jieba_hmm_emit.bin", emit_);
  const auto kokoro = manager(KokoroAneVariant::mandarin);
  const auto prepared = kokoro->prepareInput("你好，世界");
  EXPECT_EQ(prepared.normalizedText, "你好，世界");
  ASSERT_FALSE(normalized_.empty());
  EXPECT_EQ(normalized_.back().first, "zh");
  ASSERT_TRUE(prepared.punctuation);
  ASSERT_EQ(prepared.punctuation->size(), 1U);
  // The key of the single entry is where the comma stands in the phoneme string; the span below
  // must begin at the same scalar.
  const auto [offset, mark] = *prepared.punctuation->begin();
  EXPECT_EQ(mark, "，");
  EXPECT_TRUE(logged("Loaded Mandarin G2P (phrases="));
  EXPECT_TRUE(logged("Loaded jieba HMM tables (emit chars="));
  bool full = false;
  for (const auto& message : log_.sink().messages()) full |= message.ends_with(", jieba=true, g2pw=on)");
  EXPECT_TRUE(full);

  // The pause of the full-width comma applies where the map puts it.
  kokoro->setPunctuationPauses({{"，", std::chrono::milliseconds(500)}});
  const auto result = kokoro->synthesizeDetailed("你好，世界");
  // Works out the spans separately from the same phonemes, map and pauses, to know which tokens
  // the pause should cover.
  const auto spans = KokoroAnePauses::spans(prepared.phonemes, *kokoro->store()->vocabulary(), prepared.punctuation,
                                            kokoro->punctuationPauses());
  ASSERT_EQ(spans.size(), 1U);
  EXPECT_EQ(spans[0].scalars.lower, offset);
  int span = 0;
  // The token range is half open. Its durations add up to 20 frames, the 500 ms set above.
  for (int j = spans[0].tokens.lower; j < spans[0].tokens.upper; ++j) span += result.predictedDurations[j];
  EXPECT_EQ(span, 20);

  // A new custom lexicon reaches the converter already built, without a reload.
  const auto before = kokoro->store()->mandarinG2PPipeline();
  // Checked first, so that the change seen below comes from the new lexicon.
  EXPECT_TRUE(before->customLexicon().isEmpty());
  kokoro->setMandarinCustomLexicon(MandarinCustomLexicon::fromTokenTexts({{"世界", {"shi4", "jie4"}}}));
  EXPECT_FALSE(kokoro->store()->mandarinG2PPipeline()->customLexicon().isEmpty());
}

TEST_F(KokoroAneMandarinTest, BrokenJiebaTablesDisableSegmentationOnly) {
  // Only the first seven bytes are published, so the table arrives but cannot be parsed.
  hub_.hub.addFile(kRepo, "ANE-zh/assets/jieba_hmm_emit.bin", emit_.substr(0, 7));
  const auto kokoro = manager(KokoroAneVariant::mandarin);
  EXPECT_FALSE(kokoro->prepareInput("你好").phonemes.empty());
  EXPECT_TRUE(logged("Jieba HMM tables failed to parse ("));
  bool disabled = false;
  for (const auto& message : log_.sink().messages()) {
    disabled |= message.rfind("Jieba HMM tables failed to parse (", 0) == 0 && message.ends_with("HMM segmentation disabled.");
  }
  EXPECT_TRUE(disabled);
  bool off = false;
  // The summary line shows that segmentation is off while the polyphone model still works; the
  // damage stays with the one part.
  for (const auto& message : log_.sink().messages()) off |= message.ends_with(", jieba=false, g2pw=on)");
  EXPECT_TRUE(off);
}

TEST(KokoroAneComputeUnitsTest, DefaultsFollowTheSystemVersion) {
  // The tail stage goes to the GPU on version 26 and when no version is given, and to the CPU from
  // 27 on.
  EXPECT_EQ(KokoroAneComputeUnits::defaultUnits({26, 0}), KokoroAneComputeUnits::aneTailGpu());
  EXPECT_EQ(KokoroAneComputeUnits::defaultUnits({27, 0}), KokoroAneComputeUnits::aneTailCpu());
  EXPECT_EQ(KokoroAneComputeUnits::defaultUnits(), KokoroAneComputeUnits::aneTailGpu());
  // The default preset follows the system version in the same way, while the explicit preset at
  // the end is checked without one.
  EXPECT_EQ(KokoroAneComputeUnits::fromPreset(TtsComputeUnitPreset::default_, {27, 1}), KokoroAneComputeUnits::aneTailCpu());
  EXPECT_EQ(KokoroAneComputeUnits::aneTailCpu().tail, ComputeUnits::cpuOnly);
  EXPECT_EQ(KokoroAneComputeUnits::aneTailGpu().noise, ComputeUnits::cpuAndGPU);
  EXPECT_EQ(KokoroAneComputeUnits::fromPreset(TtsComputeUnitPreset::cpuAndGpu), KokoroAneComputeUnits::cpuAndGpu());
}

}  // namespace
}  // namespace sonwick
