/*
 * Runs the decoder on small step models whose frame channels stand for token ids, so the right
 * tokens, times and state can be worked out by hand. `models` builds a set from a bit mask of
 * assets, and the mask settles which step paths a decoder can take. `Frames` holds the channel
 * values and lends them to a chunk as views. Several tests send the same frames through a table of
 * masks and expect one result, committing a chunk only where later checks need the new state.
 * Loaded models are shared between tests; failures come from a wrapper put into one decoder's own
 * set.
 */
#include "speech/streaming/nemotron/NemotronMultilingualDecoder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>

#include "platform/log/Logger.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/streaming/nemotron/SharedNemotronMultilingualModels.h"
#include "tests/support/SharedUntilTestsEnd.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;
namespace fs = std::filesystem;

// The fixture of tools/nemotron_decoder_tones.py: ids 0-11, blank 12, frames of 16 channels.
const fs::path fixture = NEMOTRON_DECODER_FIXTURE;
// The blank has a channel too (12 of 0-15), so a test can push its score down as well as raise a
// token's.
constexpr std::int64_t blank = 12, width = 16;
// An id is also the channel that scores it. Id 3 ("ld") has no name here and appears as a plain
// number in the bias test.
constexpr std::int64_t hel = 0, lo = 1, wor = 2, so = 4, na = 5, the = 7, de = 8, en = 9, x = 10;

// These sizes have to agree with the fixture models: the decoder shapes its h and c states from
// them, here [2, 1, 4]. The tag ids also go to the tokenizer, and decide which emitted ids get no
// timing.
NemotronMultilingualStreamingConfig fixtureConfig() {
  NemotronMultilingualStreamingConfig config;
  config.vocabSize = 12;
  config.blankIdx = blank;
  config.encoderDim = width;
  config.decoderHidden = 4;
  config.decoderLayers = 2;
  config.langTagTokenIds = {de, en};
  return config;
}

auto& loadedDecoderModels = quillory::testing::SharedUntilTestsEnd<std::map<std::string, std::shared_ptr<ml::Model>>>::make(
    [] { return std::map<std::string, std::shared_ptr<ml::Model>>(); });

// Each name gives one shared instance, which `FailedStepLeavesTheDecoderAsItWas` relies on to find
// a slot by pointer. If a load throws, the entry stays null and the next call tries again.
std::shared_ptr<ml::Model> load(const std::string& name) {
  auto& model = loadedDecoderModels.get()[name];
  if (!model) model = ml::onnxLoader().load(fixture / (name + ".mlmodelc"), {});
  return model;
}

// A model that runs another and fails its `failAt`-th prediction (counted from 1), by throwing or
// by leaving out an output.
class FailingModel final : public ml::Model {
 public:
  FailingModel(std::shared_ptr<ml::Model> inner, int failAt, std::optional<std::string> dropOutput)
      : inner_(std::move(inner)), failAt_(failAt), drop_(std::move(dropOutput)) {}
  const ml::ModelDescription& description() const override { return inner_->description(); }
  const ml::ModelConfiguration& configuration() const override { return inner_->configuration(); }
  ml::DictionaryFeatureProvider predict(const ml::FeatureProvider& inputs, const ml::PredictionOptions& options) override {
    // The count runs over the wrapper's whole life, so exactly one prediction fails and later ones
    // pass through. That lets a test run the same chunk again on the same decoder.
    if (++calls_ != failAt_) return inner_->predict(inputs, options);
    if (!drop_) throw ml::ModelError("step model failed");
    auto features = inner_->predict(inputs, options).features();
    // The inner model has run and only one output is missing, so the error comes from the
    // decoder's own check of the outputs and names the step, unlike the thrown `ModelError`, which
    // passes through with its own text.
    features.erase(*drop_);
    return ml::DictionaryFeatureProvider(std::move(features));
  }

 private:
  std::shared_ptr<ml::Model> inner_;
  int calls_ = 0, failAt_;
  std::optional<std::string> drop_;
};

// One bit per asset, so a set is a sum: `dec | jnt` is 24, the bare pair.
enum Asset : unsigned { b1 = 1, b2 = 2, b3 = 4, dec = 8, jnt = 16, batched = 32 };

// An asset whose bit is clear stays a null pointer, and that is how the decoder sees it as absent.
// The folder is a separate choice because it lets the decoder load "decoder_joint" later, even
// when the `b1` bit is clear.
SharedNemotronMultilingualModels models(unsigned assets, bool withFolder = false) {
  SharedNemotronMultilingualModels m;
  m.config = fixtureConfig();
  m.tokenizer = std::make_shared<NemotronMultilingualTokenizer>(fixture / "tokenizer.json", m.config.langTagTokenIds);
  if (withFolder) m.modelDirectory = fixture;
  if (assets & b1) m.decoderJoint = load("decoder_joint");
  if (assets & b2) m.decoderJointArgmax = load("decoder_joint_argmax");
  if (assets & b3) m.decoderJointNoEncProj = load("decoder_joint_noencproj");
  if (assets & dec) m.decoder = load("decoder");
  if (assets & jnt) m.joint = load("joint");
  if (assets & batched) m.jointNoEncProjBatched = load("joint_noencproj_batched");
  return m;
}

// Frames of a chunk: each set channel given, every other channel 0; the projection repeats a
// frame's channels at the start of its 640 values.
struct Frames {
  // Inside the initialisers `count` is the parameter, not the member, so it does not matter that
  // `values` is declared and built before the member `count`.
  explicit Frames(std::int64_t count) : values(static_cast<std::size_t>(count * width)), count(count) {}
  Frames& set(std::int64_t frame, std::int64_t channel, float value) {
    values[static_cast<std::size_t>(frame * width + channel)] = value;
    return *this;
  }
  // The chunk only views `values` and `projection`, so this object must outlive it, and a later
  // call rewrites the projection that earlier chunks look at. The projection is filled in either
  // case; without it the chunk merely gets an empty view.
  NemotronEncodedChunk chunk(bool withProjection, std::int64_t base = 0) {
    projection.assign(static_cast<std::size_t>(count * 640), 0.0f);
    for (std::int64_t t = 0; t < count; ++t) {
      // Frame 2, channel 7 is value 2 * 16 + 7 = 39 of the frames and value 2 * 640 + 7 = 1287 of
      // the projection. Equal channels in both are what make the encoder and projection paths
      // comparable.
      std::copy_n(values.begin() + t * width, width, projection.begin() + t * 640);
    }
    return {values, count, width, withProjection ? std::span<const float>(projection) : std::span<const float>(),
            base};
  }
  std::vector<float> values, projection;
  std::int64_t count;
};

NemotronMultilingualDecoder decoderOf(unsigned assets, bool speculative = true) {
  return NemotronMultilingualDecoder(models(assets), {false, speculative});
}

// Only the choice is tested; no step runs. A bias leaves B3 in place, since it returns logits, but
// moves the choice off B2 to B1 or bare. B3 without a projection and a decoder without a joint
// each give no path.
TEST(NemotronMultilingualDecoder, StepPathChoice) {
  const CustomVocabularyTerm sonata("sonata");
  struct Case {
    unsigned assets;
    bool bias, projection, folder;
    std::optional<NemotronStepPath> path;
  } cases[] = {
      {b1 | b2 | b3 | dec | jnt, false, true, false, NemotronStepPath::b3},
      {b1 | b2 | b3 | dec | jnt, true, true, false, NemotronStepPath::b3},
      {b1 | b2 | b3 | dec | jnt, false, false, false, NemotronStepPath::b2},
      {b1 | b2, true, false, false, NemotronStepPath::b1},
      {b2 | dec | jnt, false, false, false, NemotronStepPath::b2},
      {b2 | dec | jnt, true, false, false, NemotronStepPath::bare},
      // Only the argmax step: the bias cannot be built unless the folder has decoder_joint.
      {b2, true, false, false, NemotronStepPath::b2},
      {b2, true, false, true, NemotronStepPath::b1},
      {b1, false, true, false, NemotronStepPath::b1},
      {dec | jnt, true, true, false, NemotronStepPath::bare},
      {b3, false, false, false, std::nullopt},
      {dec, false, false, false, std::nullopt},
  };
  for (const auto& c : cases) {
    NemotronMultilingualDecoder decoder(models(c.assets, c.folder), {});
    // The bias has to be set before the path is asked for: the choice depends on it, and with a
    // folder this call may also add "decoder_joint", which turns B2 into B1 in the folder case.
    if (c.bias) decoder.setCustomVocabulary({sonata});
    EXPECT_EQ(decoder.stepPath(c.projection), c.path)
        << "assets " << c.assets << " bias " << c.bias << " projection " << c.projection << " folder " << c.folder;
  }
}

// A mostly blank chunk with single tokens, a language tag and a frame that never decodes to blank.
Frames mixedFrames() {
  Frames frames(20);
  // With windows of 4 that start again after each hit, these frames hit every position: 0-3 at its
  // last frame, 4-7 at its first, 5-8 at its second, 7-10 at its third. The 0.5 for `x` on frame 9
  // is a runner-up that must not come out, neither in place of "▁wor" nor after it.
  frames.set(3, hel, 1).set(4, lo, 1).set(6, en, 1).set(9, wor, 1).set(9, x, 0.5f);
  frames.set(13, x, 1).set(13, blank, -10);  // the blank never wins: ten tokens
  // Frame 13 ends the window 10-13, 14-17 is blank, and this token falls in the short last window
  // 18-19, so a run that dropped the remainder would lose it.
  frames.set(19, so, 1);
  return frames;
}

TEST(NemotronMultilingualDecoder, EveryPathAndWindowsGiveTheSameTokensAndTimings) {
  std::vector<int> expected{hel, lo, en, wor};
  // The limit of ten tokens per frame is what ends frame 13; without it the steps there would go
  // on for ever.
  for (int i = 0; i < 10; ++i) expected.push_back(x);
  expected.push_back(so);

  struct Case {
    const char* name;
    unsigned assets;
    bool projection;
  } cases[] = {
      {"B1", b1, false},
      {"B2", b2, false},
      {"B3", b3, true},
      {"bare", dec | jnt, false},
      {"windows, B1 drains", dec | batched | b1, true},
      {"windows, B2 drains", dec | batched | b2, true},
      {"windows, B3 drains", dec | batched | b3, true},
      {"windows, bare drains", dec | batched | jnt, true},
  };
  for (const auto& c : cases) {
    // Each case needs a fresh decoder, because the end of the loop commits and the next case must
    // start from the blank again.
    auto decoder = decoderOf(c.assets);
    Frames frames = mixedFrames();
    const auto chunk = frames.chunk(c.projection, 100);
    // The projection alone is not enough: B3 has one but no batched joint, so it must step frame
    // by frame.
    EXPECT_EQ(decoder.usesSpeculativeWindows(chunk), (c.assets & batched) != 0) << c.name;
    const auto result = decoder.decodeChunk(chunk, decoder.state());
    EXPECT_EQ(result.tokenIds, expected) << c.name;
    // The tag has no timing; the others sit on their frames after 100 earlier frames.
    ASSERT_EQ(result.timings.size(), expected.size() - 1) << c.name;
    EXPECT_EQ(result.timings[0], (TokenTiming{"\u2581hel", hel, 103 * 0.08, 103 * 0.08 + 0.08, 1.0f})) << c.name;
    // Timings skip the tag, so index 2 is "▁wor" (fourth id) on frame 100 + 9, not the tag on
    // frame 6.
    EXPECT_DOUBLE_EQ(result.timings[2].startTime, 109 * 0.08) << c.name;
    // Times depend on the frame alone, so the ten tokens of frame 13 share one start.
    for (int i = 3; i < 13; ++i) EXPECT_DOUBLE_EQ(result.timings[i].startTime, 113 * 0.08) << c.name;
    EXPECT_EQ(result.timings.back().token, "\u2581so") << c.name;
    EXPECT_EQ(result.state.lastToken, so) << c.name;
    EXPECT_EQ(result.state.firstDetectedLanguage, "en") << c.name;
    // "c_out" adds the fed token: the state went through every emitted token but the last.
    float fed = static_cast<float>(blank);
    // The sum is 12 + 0 + 1 + 9 + 2 + 10 * 10 = 124. "▁so" is missing because the step that fed it
    // gave a blank, and a blank step's state is thrown away. Keeping the state of blank steps
    // would add the last token again on each blank frame.
    for (std::size_t i = 0; i + 1 < expected.size(); ++i) fed += static_cast<float>(expected[i]);
    EXPECT_FLOAT_EQ(result.state.cState.value(0), fed) << c.name;
    // The decoder itself is unchanged until the chunk is committed.
    EXPECT_EQ(decoder.state().lastToken, blank) << c.name;
    decoder.commit(result);
    EXPECT_EQ(decoder.state().lastToken, so) << c.name;
  }
}

// Compares the cost of the two ways on one chunk with a single token. The third decoder has the
// windows' assets but the switch off, so its 21 predictions show that the switch, and not the set,
// decides.
TEST(NemotronMultilingualDecoder, WindowsPassOverBlankFramesWithFewerPredictions) {
  Frames frames(20);
  frames.set(17, hel, 1);
  auto perFrame = decoderOf(b1);
  auto windows = decoderOf(dec | batched | b1);
  auto switchedOff = decoderOf(dec | batched | b1, false);
  const auto chunk = frames.chunk(true);
  const auto a = perFrame.decodeChunk(chunk, perFrame.state());
  const auto b = windows.decodeChunk(chunk, windows.state());
  const auto c = switchedOff.decodeChunk(chunk, switchedOff.state());
  EXPECT_EQ(a.tokenIds, std::vector<int>{hel});
  EXPECT_EQ(b.tokenIds, a.tokenIds);
  EXPECT_EQ(b.timings, a.timings);
  EXPECT_EQ(c.tokenIds, a.tokenIds);
  // Per frame: 21 steps (one blank step a frame, two on the token's frame).
  EXPECT_EQ(a.counters.stepPredictions, 21);
  EXPECT_EQ(c.counters.stepPredictions, 21);
  // Windows of 4 at 0, 4, 8, 12 (blank), 16 (hit on frame 17, one drain step), then 18-19.
  EXPECT_EQ(windows.windowSize(), 4);
  EXPECT_EQ(b.counters.specWindowsTotal, 6);
  EXPECT_EQ(b.counters.specWindowsAllBlank, 5);
  EXPECT_EQ(b.counters.specWindowsHitNonBlank, 1);
  // That is 13 predictions against 21: a decoder and a joint call for each window, and one B1 step
  // to find that frame 17 has no second token. The hit itself costs nothing more, as it is read
  // from the window's scores.
  EXPECT_EQ(b.counters.stepPredictions, 6 * 2 + 1);
}

// The set has both kinds of step: seeding needs the bare decoder, while the chunk afterwards goes
// through B1. The state must therefore fit both.
TEST(NemotronMultilingualDecoder, ForcedLanguageTagAndDetectedLanguage) {
  auto decoder = decoderOf(b1 | dec | jnt);
  const auto seeded = decoder.seeded(decoder.state(), de);
  ASSERT_TRUE(seeded);
  EXPECT_EQ(seeded->lastToken, de);
  EXPECT_EQ(seeded->firstDetectedLanguage, "de");
  // The value is 8, not 12 + 8: the tag is fed in place of the blank, onto zero states.
  EXPECT_FLOAT_EQ(seeded->cState.value(0), static_cast<float>(de));
  EXPECT_EQ(decoder.state().lastToken, blank);
  // `seeded` only returns a state, as the check above shows; the decoder starts from the tag once
  // it is restored.
  decoder.restore(*seeded);

  // A later tag is emitted without a timing and leaves the first language.
  Frames frames(2);
  frames.set(0, en, 1).set(1, hel, 1);
  const auto result = decoder.decodeChunk(frames.chunk(false), decoder.state());
  EXPECT_EQ(result.tokenIds, (std::vector<int>{en, hel}));
  // Two ids but one timing, so indexes into the two lists differ after a tag.
  ASSERT_EQ(result.timings.size(), 1u);
  EXPECT_EQ(result.timings[0].tokenId, hel);
  EXPECT_EQ(result.state.firstDetectedLanguage, "de");

  // Without a bare decoder there is nothing to seed with.
  auto fusedOnly = decoderOf(b1);
  EXPECT_FALSE(fusedOnly.seeded(fusedOnly.state(), de));
}

TEST(NemotronMultilingualDecoder, VocabularyBiasFlipsNearTiesOnEveryLogitsPath) {
  // "▁the" leads "▁so" narrowly on frame 0 and clearly on frame 1; on the next chunk "ld" leads
  // "na" narrowly, and "na" continues "▁so".
  Frames first(2), second(1);
  first.set(0, the, 1).set(0, so, 0.95f).set(1, the, 1);
  second.set(0, 3, 1).set(0, na, 0.95f);
  // B1 and bare have the argmax model beside them on purpose: without a bias B2 would run there,
  // and its token choice cannot be biased.
  struct Case {
    const char* name;
    unsigned assets;
    bool projection;
  } cases[] = {{"B1", b1 | b2, false},
               {"bare", b2 | dec | jnt, false},
               {"B3", b3, true},
               {"windows", dec | batched | jnt, true}};
  for (const auto& c : cases) {
    auto decoder = decoderOf(c.assets);
    decoder.setCustomVocabulary({CustomVocabularyTerm("Sonata")});
    ASSERT_TRUE(decoder.hasVocabularyBias()) << c.name;
    auto a = decoder.decodeChunk(first.chunk(c.projection), decoder.state());
    // A lead of 0.05 in the frame values is turned round by the bonus, a lead of 1 is not. The
    // bias may settle near ties but must not put the word where another is clear.
    EXPECT_EQ(a.tokenIds, (std::vector<int>{so, the})) << c.name;
    EXPECT_EQ(a.state.biasTail, U"\u2581so\u2581the") << c.name;
    decoder.commit(a);
    // The committed tail no longer ends in "▁so": "ld" stays.
    EXPECT_EQ(decoder.decodeChunk(second.chunk(c.projection), decoder.state()).tokenIds, std::vector<int>{3})
        << c.name;
    // Only the text tail differs from the committed state; the last token and the h and c states
    // stay those after "▁the". The change from 3 to `na` therefore comes from the tail alone,
    // which must be carried from chunk to chunk for a word split between them.
    auto afterSo = decoder.state();
    afterSo.biasTail = U"\u2581so";
    EXPECT_EQ(decoder.decodeChunk(second.chunk(c.projection), afterSo).tokenIds, std::vector<int>{na}) << c.name;
  }
  // Without a vocabulary, or with one cleared, the plain choice stands.
  auto plain = decoderOf(b1);
  plain.setCustomVocabulary({CustomVocabularyTerm("Sonata")});
  // A term is set first so that the empty list has something to clear.
  plain.setCustomVocabulary({});
  EXPECT_FALSE(plain.hasVocabularyBias());
  // (A token right after itself on the next frame is blank in these models.)
  EXPECT_EQ(plain.decodeChunk(first.chunk(false), plain.state()).tokenIds, std::vector<int>{the});
}

// A search that let a later equal score win would give 7 here, and paths that broke ties
// differently would disagree on the same audio. B2 is left out of the table because its model
// makes the choice itself.
TEST(NemotronMultilingualDecoder, EqualScoresGiveTheFirstToken) {
  // "▁so" (4) and "▁the" (7) score alike on the frame: every path takes the lower id.
  Frames tied(1);
  tied.set(0, the, 1).set(0, so, 1);
  struct Case {
    const char* name;
    unsigned assets;
    bool projection;
  } cases[] = {{"B1", b1, false}, {"bare", dec | jnt, false}, {"B3", b3, true}, {"windows", dec | batched | jnt, true}};
  for (const auto& c : cases) {
    auto decoder = decoderOf(c.assets);
    EXPECT_EQ(decoder.decodeChunk(tied.chunk(c.projection), decoder.state()).tokenIds, std::vector<int>{so}) << c.name;
  }
}

// The lines are compared word for word and in order, so a changed log text must be changed here
// too. Weight 6.0 is still within the limit, which is why three terms give a count of 2. A short
// term and one of weight 0 leave nothing usable, and an empty list clears without a line.
TEST(NemotronMultilingualDecoder, VocabularyGuardsAndTheirLogLines) {
  const std::string heavy =
      "Custom vocabulary: 2 term(s) with weight > 6.0 use the 4.5 default instead (a weight that large is a CTC "
      "rescoring value, not a per-token logit bonus)";
  const std::string preferring =
      "Custom vocabulary active: preferring the logits-producing step decoder over the fused-argmax "
      "(decoder_joint_argmax) asset so emissions can be biased";
  const std::string loaded =
      "Loaded decoder_joint for custom vocabulary \u2014 the fused-argmax (B2) path exposes no logits, so biased "
      "decoding uses B1";
  const std::string disabled =
      "Custom vocabulary requires a logits-producing step decoder, but only the fused-argmax (decoder_joint_argmax) "
      "asset is loaded. Vocabulary biasing is DISABLED. Ship the decoder_joint_noencproj or decoder_joint asset to "
      "enable it.";
  const std::string unusable = "Custom vocabulary: no usable terms after length/weight guards";
  struct Case {
    const char* name;
    unsigned assets;
    bool folder;
    std::vector<CustomVocabularyTerm> terms;
    bool bias;
    std::vector<std::string> lines;
  } cases[] = {
      {"heavy weights", b1, false,
       {CustomVocabularyTerm("sonata", 7.0f), CustomVocabularyTerm("hello", 20.0f), CustomVocabularyTerm("world", 6.0f)},
       true, {heavy}},
      {"nothing usable", b1, false, {CustomVocabularyTerm("ai"), CustomVocabularyTerm("sonata", 0.0f)}, false,
       {unusable}},
      {"empty", b1, false, {}, false, {}},
      {"argmax beside decoder_joint", b1 | b2, false, {CustomVocabularyTerm("sonata")}, true, {preferring}},
      {"argmax beside noencproj", b2 | b3, false, {CustomVocabularyTerm("sonata")}, true, {}},
      {"argmax alone, folder", b2, true, {CustomVocabularyTerm("sonata")}, true, {loaded, preferring}},
      {"argmax alone", b2, false, {CustomVocabularyTerm("sonata")}, false, {disabled}},
  };
  for (const auto& c : cases) {
    NemotronMultilingualDecoder decoder(models(c.assets, c.folder), {});
    // Capture starts after the decoder is built, so only lines logged by `setCustomVocabulary` are
    // compared.
    quillory::ScopedLogCapture log;
    decoder.setCustomVocabulary(c.terms);
    EXPECT_EQ(decoder.hasVocabularyBias(), c.bias) << c.name;
    EXPECT_EQ(log.sink().messages(), c.lines) << c.name;
  }
}

// Each case breaks one prediction partway through a chunk and checks that nothing of the chunk
// reaches the decoder. The counts follow from the windows: the third one starts at frame 5, after
// hits on 3 and 4, so two tokens have been decoded when it fails. With a bare drain, decoder call
// 1 belongs to the first window and call 2 to the drain of frame 3.
TEST(NemotronMultilingualDecoder, FailedStepLeavesTheDecoderAsItWas) {
  Frames frames = mixedFrames();
  struct Case {
    const char* name;
    unsigned assets;
    const char* failing;  // asset whose prediction fails
    int failAt;
    std::optional<std::string> drop;
    std::string message;
  } cases[] = {
      // Frames 0-2 take a step each, frame 3 two ("▁hel", blank), frame 4 fails after "lo".
      {"fused step", b1, "decoder_joint", 7, "c_out", "ASR processing failed: Fused decoder_joint failed"},
      {"fused step throws", b2, "decoder_joint_argmax", 7, std::nullopt, "step model failed"},
      {"bare joint", dec | jnt, "joint", 7, "logits", "ASR processing failed: Joint failed"},
      // Frame 3 is the first hit; its drain step is the first B1 prediction.
      {"drain", dec | batched | b1, "decoder_joint", 1, "c_out", "ASR processing failed: Drain B1 failed"},
      {"drain decoder", dec | batched | jnt, "decoder", 2, "h_out", "ASR processing failed: Drain decoder failed"},
      {"window", dec | batched | b1, "joint_noencproj_batched", 3, "logits",
       "ASR processing failed: Speculative joint_noencproj_batched failed"},
      {"window decoder", dec | batched | b1, "decoder", 3, std::nullopt, "step model failed"},
  };
  for (const auto& c : cases) {
    auto set = models(c.assets);
    for (auto* slot : {&set.decoderJoint, &set.decoderJointArgmax, &set.decoder, &set.joint,
                       &set.jointNoEncProjBatched}) {
      // `load` returns the cached instance, so equal pointers mean the asset named by the case.
      // The wrapper goes only into this local set; the cache, and with it the clean decoder, keeps
      // the working model.
      if (*slot && *slot == load(c.failing)) *slot = std::make_shared<FailingModel>(*slot, c.failAt, c.drop);
    }
    // The decoder has decoded "▁wor" before.
    Frames before(1);
    before.set(0, wor, 1);
    auto clean = decoderOf(c.assets);
    clean.setCustomVocabulary({CustomVocabularyTerm("hello")});
    clean.commit(clean.decodeChunk(before.chunk(true), clean.state()));
    NemotronMultilingualDecoder decoder(set, {});
    decoder.setCustomVocabulary({CustomVocabularyTerm("hello")});
    // Taking the state from the clean decoder, not decoding "▁wor" here, keeps the wrapper's count
    // at zero, so `failAt` counts from the first prediction of the chunk under test.
    decoder.restore(clean.state());
    // `state()` returns a reference, so a separate object is needed; otherwise the checks would
    // compare the state with itself.
    const NemotronDecoderState committed = decoder.state();
    const auto counters = decoder.counters();
    const auto chunk = frames.chunk(true, 1);
    try {
      decoder.decodeChunk(chunk, decoder.state());
      // This records a failure without leaving the test, so the state checks below still run for
      // the case.
      ADD_FAILURE() << c.name << ": no failure";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.name;
    }
    EXPECT_EQ(decoder.state().lastToken, committed.lastToken) << c.name;
    EXPECT_EQ(decoder.state().hState.data(), committed.hState.data()) << c.name;
    EXPECT_EQ(decoder.state().cState.data(), committed.cState.data()) << c.name;
    EXPECT_EQ(decoder.state().biasTail, committed.biasTail) << c.name;
    EXPECT_EQ(decoder.state().firstDetectedLanguage, committed.firstDetectedLanguage) << c.name;
    EXPECT_EQ(decoder.counters().stepPredictions, counters.stepPredictions) << c.name;
    // Running the chunk again gives its tokens once, as a clean decoder does.
    const auto again = decoder.decodeChunk(chunk, decoder.state());
    // The clean decoder still holds the state after "▁wor", since this call's result is not
    // committed either, so both start alike.
    EXPECT_EQ(again.tokenIds, clean.decodeChunk(chunk, clean.state()).tokenIds) << c.name;
  }
}

// The step models of a multilingual tone variant, whose frames have no blank channel.
TEST(NemotronMultilingualDecoder, DecodesAToneVariantsFrames) {
  const auto set = SharedNemotronMultilingualModels::preloadShared(
      fs::path(NEMOTRON_MULTILINGUAL_FIXTURES) / "latin" / "1120ms");
  const std::int64_t channels = set.config.encoderDim;
  std::vector<float> frames(static_cast<std::size_t>(8 * channels)), projection(8 * 640);
  // "<de>" (21) on frame 0, "▁hello" (0) on frame 2, "▁wor" (1) and "ld" (2) on frames 5 and 6.
  for (const auto& [frame, token] : {std::pair{0, 21}, {2, 0}, {5, 1}, {6, 2}}) {
    frames[static_cast<std::size_t>(frame * channels + token)] = 1;
    projection[static_cast<std::size_t>(frame * 640 + token)] = 1;
  }
  for (const bool windows : {false, true}) {
    NemotronMultilingualDecoder decoder(set, {false, windows});
    const NemotronEncodedChunk chunk{frames, 8, channels, projection, 0};
    EXPECT_EQ(decoder.usesSpeculativeWindows(chunk), windows);
    const auto result = decoder.decodeChunk(chunk, decoder.state());
    EXPECT_EQ(result.tokenIds, (std::vector<int>{21, 0, 1, 2})) << windows;
    EXPECT_EQ(result.state.firstDetectedLanguage, "de") << windows;
    ASSERT_EQ(result.timings.size(), 3u) << windows;
    EXPECT_EQ(result.timings[0].token, "\u2581hello") << windows;
    // Index 2 is "ld" on frame 6, at 0.48 s; the tag on frame 0 takes no place in the timings.
    EXPECT_DOUBLE_EQ(result.timings[2].startTime, 6 * 0.08) << windows;
  }
}

// A missing path is an error only when there is a frame to decode, so the same decoder throws for
// one frame and returns an empty result for none.
TEST(NemotronMultilingualDecoder, NoDecodePath) {
  auto decoder = decoderOf(dec);
  Frames frames(1);
  try {
    decoder.decodeChunk(frames.chunk(false), decoder.state());
    ADD_FAILURE() << "no failure";
  } catch (const ASRError& e) {
    EXPECT_EQ(std::string(e.what()),
              "ASR processing failed: No decode path: need a fused decoder_joint (B1/B3/B2) or bare decoder+joint");
  }
  // No frames: nothing runs.
  const auto empty = decoder.decodeChunk(Frames(0).chunk(false), decoder.state());
  EXPECT_TRUE(empty.tokenIds.empty());
  EXPECT_EQ(empty.counters.stepPredictions, 0);
}

}  // namespace
}  // namespace sonwick
