// The recogniser's window inference, token helpers and sliding-window merge over fake models.
#include "speech/asr/parakeet/AsrManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/log/Logger.h"
#include "platform/ml/Runtime.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/asr/parakeet/FakeTdtModels.h"
#include "speech/asr/parakeet/WordBoundaryMark.h"
#include "speech/runtime/Errors.h"
#include "speech/runtime/MLArrayCache.h"

namespace sonwick {
namespace {

using namespace sonwick::testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Policy = AsrManager::InferenceLengthPolicy;
// Blank id the v3 scripts answer with. A script also sees it as `last` until the first token is
// emitted, so `last == kBlank` means nothing has been decoded yet.
constexpr int kBlank = 8192;
using testing::M;

// A fake model set: the preprocessor reports mel_length = audio_length / 160 + 1 over 1501 mel
// frames; the encoder marks its frames (+1000) when told the full mel length.
struct FakeSet {
  // The set keeps its own handles next to `models`, so a test can read recorded inputs and
  // prediction counts after the manager has been given the models.
  std::shared_ptr<ml::FakeModel> preprocessor, encoder, decoder = fakeDecoder(), joint;
  AsrModels models;
  // Told the name of each model ("preprocessor", "encoder") as it predicts.
  std::function<void(std::string_view)> onPredict;

  // Both model callbacks capture `this`, so a FakeSet has to stay where it was built for as long
  // as a manager may predict with it; a copy's models would still call into the first object.
  FakeSet(JointScript script, AsrModelVersion version = AsrModelVersion::v3, int melChannels = 4) {
    ml::ModelDescription p;
    p.inputs = {ml::floatFeature("audio_signal", {1, -1}), int32Feature("audio_length", {1})};
    preprocessor = std::make_shared<ml::FakeModel>(p, [this, melChannels](const ml::FakeModel::Features& in) {
      if (onPredict) onPredict("preprocessor");
      ml::FakeModel::Features out;
      out["mel"] = ml::MultiArray({1, melChannels, 1501}, ml::ElementType::float32);
      // Integer division: 240,000 samples give 1500 + 1 = 1501, the whole mel width, while 127,840
      // give 800.
      const std::int32_t length = static_cast<std::int32_t>(in.at("audio_length").value(0)) / 160 + 1;
      out["mel_length"] = ml::MultiArray::fromInts({1}, std::span(&length, 1));
      return out;
    });
    ml::ModelDescription e;
    e.inputs = {ml::floatFeature("mel", {1, melChannels, -1}), int32Feature("mel_length", {1})};
    encoder = std::make_shared<ml::FakeModel>(e, [this](const ml::FakeModel::Features& in) {
      if (onPredict) onPredict("encoder");
      const auto& mel = in.at("mel");
      // Compares with the frame axis of the mel actually passed in, so a mel cut to fewer frames
      // would count as full at its own width.
      const bool full = in.at("mel_length").value(0) == static_cast<double>(mel.shape()[2]);
      ml::FakeModel::Features out;
      out["encoder"] = framedEncoderOutput(1024, 188);
      if (full) {
        // Element f carries the number of frame f, and the joint reads it back as the first value
        // of `encoder_step`. Frame 3 thus reaches the script as 1003 when the encoder was told the
        // full length, and as 3 otherwise.
        for (int f = 0; f < 188; ++f) out["encoder"].setValue(f, f + 1000);
      }
      const std::int32_t length = 188;
      out["encoder_length"] = ml::MultiArray::fromInts({1}, std::span(&length, 1));
      return out;
    });
    joint = fakeJoint(1024, std::move(script));
    models.preprocessor = preprocessor;
    models.encoder = encoder;
    models.decoder = decoder;
    models.joint = joint;
    models.version = version;
    models.vocabulary = {{5, M + "five"}, {6, "six"}, {7, M + "seven"}, {8, M + "eight"}, {9, "<unk>"}, {11, "."}};
  }
  // `call` counts preprocessor predictions from 0 over the whole life of the set, so a test that
  // runs several windows has to pass the index of the run it means.
  int audioLength(int call = 0) const {
    return static_cast<int>(preprocessor->recordedInputs().at(static_cast<std::size_t>(call)).at("audio_length").value(0));
  }
  // The window frame of the last joint call (without the encoder's full-length mark).
  int lastJointFrame() const {
    // The modulo takes the mark off again. It loses nothing, because a window has 188 frames and
    // so frame numbers stay below 1000.
    const auto inputs = joint->recordedInputs();
    return static_cast<int>(inputs.back().at("encoder_step").value(0)) % 1000;
  }
};

ScriptedDecision blank() { return {kBlank, 1, 1}; }

// Without `unpadded` the whole buffer counts as valid audio; with it, samples from that index on
// are padding.
AsrManager::WindowRequest window(const std::vector<float>& samples, std::optional<int> unpadded = std::nullopt) {
  AsrManager::WindowRequest r;
  r.samples = samples;
  r.unpaddedLength = unpadded;
  r.isLastChunk = false;
  return r;
}

TEST(AsrManagerInference, PolicyDescriptionsAndPadding) {
  EXPECT_EQ(Policy{}.description(), "actual");
  // The raw value is a set of flags. 7 names all three, 5 lacks only preprocessorFull, so that
  // flag is 2; no flags at all reads as "actual".
  EXPECT_EQ(Policy{7}.description(), "encoderFull+preprocessorFull+trimmedTail");
  EXPECT_EQ(Policy{5}.description(), "encoderFull+trimmedTail");
  std::vector<int> order;
  for (const auto& p : Policy::fallbackOrder()) order.push_back(p.rawValue);
  // The fallback list is ordered, and the combinations 3 and 7 are not among its five entries.
  EXPECT_THAT(order, ElementsAre(1, 2, 4, 5, 6));

  struct Case {
    std::size_t count;
    bool enabled;
    std::size_t size;
    int length;
  };
  // An encoder frame is 1280 samples. 1000 grows to one frame and 2560 is already two. 239,361 is
  // one sample over 187 frames, but 188 frames would be 240,640 samples, more than the 240,000 of
  // a window, so it stays as it is.
  for (const Case c : {Case{1000, true, 1280, 1280}, Case{2560, true, 2560, 2560}, Case{1000, false, 1000, 1000},
                       Case{239361, true, 239361, 239361}}) {
    const auto [samples, length] = AsrManager::padToWholeEncoderFrames(std::vector<float>(c.count, 1.0f), c.enabled);
    EXPECT_EQ(samples.size(), c.size);
    EXPECT_EQ(length, c.length);
  }
}

TEST(AsrManagerInference, LengthPoliciesTellTheModelsTheValidAudio) {
  FakeSet set([](int, int) { return blank(); });
  AsrManager manager(ASRConfig::defaults(), set.models);
  std::vector<float> samples(240000, 0.5f);
  TdtDecoderState state = TdtDecoderState::make(2);

  manager.runWindowInference(window(samples), {Policy::trimmedTail}, state);
  // The trim takes 3200 samples off the end: 240,000 - 3200 = 236,800, which is exactly 185 frames
  // of 1280.
  EXPECT_EQ(set.audioLength(), 236800);
  EXPECT_EQ(set.lastJointFrame(), 184);  // 185 frames decoded
  const auto audio = set.preprocessor->recordedInputs()[0].at("audio_signal");
  EXPECT_EQ(audio.value(236799), 0.5);
  // Reporting a shorter length is not enough for this policy: the samples behind the cut are also
  // zeroed in the model's input.
  EXPECT_EQ(audio.value(236800), 0.0);
  EXPECT_EQ(samples[236800], 0.5f);  // the caller's window is not changed

  manager.runWindowInference(window(samples, 100000), {Policy::preprocessorFull}, state);
  EXPECT_EQ(set.audioLength(1), 240000);
  // The preprocessor is told the full window here, yet decoding still stops at the valid audio:
  // 100,000 / 1280 = 78.1, rounded up to 79 frames.
  EXPECT_EQ(set.lastJointFrame(), 78);  // 79 frames

  manager.runWindowInference(window(samples, 33000), {Policy::trimmedTail}, state);
  // 33,000 - 3200 would be 29,800, so the floor of 32,000 applies. Samples 32,000 to 32,999 are
  // valid audio behind the cut and are silenced.
  EXPECT_EQ(set.audioLength(2), 32000);
  EXPECT_EQ(set.preprocessor->recordedInputs()[2].at("audio_signal").value(32000), 0.0);
}

// Under 32,000 valid samples the cut lies past the valid audio: nothing is silenced, and a window
// shorter than the cut reports only the samples it has.
TEST(AsrManagerInference, TrimmedTailHandlesEveryShortLength) {
  // The reported length is the valid length minus 3200, at least 32,000, and at most the window
  // itself. 35,200 lands exactly on the floor; 36,480 gives 33,280, which is 26 frames, so the
  // last is 25. A window of 20,000 samples reports 20,000, a started 16th frame, so the last is
  // 15.
  const struct {
    std::size_t windowSamples;
    std::optional<int> unpadded;
    int audioLength;
    int lastFrame;
  } cases[] = {
      {240000, 20000, 32000, 24},  {240000, 31999, 32000, 24}, {240000, 32000, 32000, 24},
      {240000, 35199, 32000, 24},  {240000, 35200, 32000, 24}, {240000, 36480, 33280, 25},
      {20000, std::nullopt, 20000, 15}, {1, std::nullopt, 1, 0},
  };
  for (const auto& c : cases) {
    // A new set for each case keeps its window at call 0, which is what audioLength() reads by
    // default.
    FakeSet set([](int, int) { return blank(); });
    AsrManager manager(ASRConfig::defaults(), set.models);
    std::vector<float> samples(c.windowSamples, 0.5f);
    TdtDecoderState state = TdtDecoderState::make(2);
    manager.runWindowInference(window(samples, c.unpadded), {Policy::trimmedTail}, state);
    EXPECT_EQ(set.audioLength(), c.audioLength) << c.windowSamples << " " << c.unpadded.value_or(-1);
    EXPECT_EQ(set.lastJointFrame(), c.lastFrame) << c.windowSamples << " " << c.unpadded.value_or(-1);
    const auto audio = set.preprocessor->recordedInputs()[0].at("audio_signal");
    // Looks at the last sample certain to be valid: index 19,999 when a valid length is given,
    // index 0 otherwise. It must come through unsilenced even where the reported length is larger
    // than the valid one.
    EXPECT_EQ(audio.value(static_cast<std::size_t>(std::min<int>(c.unpadded.value_or(1), 20000) - 1)), 0.5);
  }
}

TEST(AsrManagerInference, EncoderLadderPicksTheShortestFunctionThatFits) {
  FakeSet set([](int, int) { return blank(); });
  auto ladderEncoder = [] {
    ml::ModelDescription e;
    // Unlike the set's own encoder, these ask for `audio_length`, a name the preprocessor takes as
    // input but does not put out.
    e.inputs = {ml::floatFeature("mel", {1, 4, -1}), int32Feature("audio_length", {1})};
    return std::make_shared<ml::FakeModel>(e, [](const ml::FakeModel::Features&) {
      ml::FakeModel::Features out;
      out["encoder"] = framedEncoderOutput(1024, 188);
      const std::int32_t length = 188;
      out["encoder_length"] = ml::MultiArray::fromInts({1}, std::span(&length, 1));
      return out;
    });
  };
  const auto f500 = ladderEncoder(), f1000 = ladderEncoder();
  // Each rung gives its seconds, the mel frames it accepts and its model. The set's ordinary
  // encoder serves as the top rung, so its prediction count tells when no shorter one fitted.
  set.models.encoderLadder = {{5, 500, f500}, {10, 1000, f1000}, {15, 1501, set.encoder}};
  AsrManager manager(ASRConfig::defaults(), set.models);
  EXPECT_THAT(manager.encoderLadderSeconds(), ElementsAre(5, 10, 15));
  std::vector<float> samples(240000, 0.0f);
  TdtDecoderState state = TdtDecoderState::make(2);
  // 127,840 / 160 + 1 = 800 and 159,840 / 160 + 1 = 1000 both go to the 1000-frame rung, which
  // shows that an exact fit is enough. 1500 exceeds it and needs the 1501-frame rung.
  for (const int unpadded : {127840, 159840, 255840 - 16000}) {  // mel_length 800, 1000, 1500
    manager.runWindowInference(window(samples, unpadded), {}, state);
  }
  ASSERT_EQ(f1000->predictionCount(), 2);
  const auto cut = f1000->recordedInputs()[0];
  // The preprocessor always gives 1501 mel frames here, so the mel has to be cut to the width of
  // the chosen function.
  EXPECT_EQ(cut.at("mel").shape(), (ml::Shape{1, 4, 1000}));
  // An input the preprocessor output lacks comes from the preprocessor input.
  EXPECT_EQ(cut.at("audio_length").value(0), 127840);
  EXPECT_EQ(f500->predictionCount(), 0);
  EXPECT_EQ(set.encoder->predictionCount(), 1);
  ASSERT_FALSE(set.encoder->recordedInputs().empty());
  // The top rung is as wide as the mel itself, so the 1501 frames arrive uncut although only 1500
  // are valid.
  EXPECT_EQ(set.encoder->recordedInputs()[0].at("mel").shape(), (ml::Shape{1, 4, 1501}));

  // 900 frames are fewer than the 1000 asked for. Slicing only shortens: it reports an error
  // rather than padding the mel.
  ml::DictionaryFeatureProvider narrow({{"mel", ml::MultiArray({1, 128, 900}, ml::ElementType::float32)}});
  try {
    AsrManager::sliceMel(narrow, 1000);
    FAIL();
  } catch (const ASRError& e) {
    EXPECT_STREQ(e.what(), "ASR processing failed: Cannot slice mel [1, 128, 900] of type 65568 to 1000 frames");
  }
  ml::ModelDescription needsMore;
  needsMore.inputs = {ml::floatFeature("mel", {1, 4, -1}), ml::floatFeature("speaker", {1})};
  // The model gets no prediction callback because the error has to come from comparing input
  // names, before anything is predicted.
  const ml::FakeModel wants(needsMore, nullptr);
  try {
    AsrManager::makeEncoderInput(wants, narrow, ml::DictionaryFeatureProvider({{"audio_length", ml::MultiArray({1}, ml::ElementType::int32)}}));
    FAIL();
  } catch (const ASRError& e) {
    EXPECT_STREQ(e.what(),
                 "ASR processing failed: Missing required encoder input: speaker. Available inputs: mel, fallback "
                 "inputs: audio_length");
  }
}

TEST(AsrManagerInference, EmptyDecodeOfSpeechIsRecoveredOnlyForTheV3Family) {
  // Only the encoderFull policy marks the frames, and only marked frames carry tokens.
  const auto scriptFor = [](int blankId) -> JointScript {
    // The `last` checks make each token come once: 5 only while nothing has been emitted, then 7
    // from the second marked frame on, then blanks. On unmarked frames, which are below 1000, the
    // script gives blanks alone.
    return [blankId](int frame, int last) -> ScriptedDecision {
      if (frame >= 1000 && last == blankId) return {5, 0.8f, 1};
      if (frame >= 1001 && last == 5) return {7, 0.8f, 1};
      return {blankId, 1, 1};
    };
  };
  const JointScript script = scriptFor(kBlank);
  std::vector<float> speech(240000, 0.0f);
  // 3.5 s at amplitude 0.01 is above both limits of the energy gate, 32,000 samples and an RMS of
  // 0.003. The zeros after it are padding and do not lower the average, which is taken over the
  // valid length.
  std::fill(speech.begin(), speech.begin() + 56000, 0.01f);
  {
    FakeSet set(script);
    AsrManager manager(ASRConfig::defaults(), set.models);
    quillory::ScopedLogCapture capture;
    TdtDecoderState state = TdtDecoderState::make(2);
    const auto [h, length] = manager.runWindowInferenceWithRecovery(window(speech, 56000), state);
    // Two tokens with a mean confidence of 0.8 pass hypothesisConfidence, which wants at least two
    // tokens and 0.7.
    EXPECT_THAT(h.ySequence, ElementsAre(5, 7));
    EXPECT_EQ(length, 188);
    EXPECT_EQ(state.lastToken, 7);  // the accepted retry's state
    bool logged = false;
    for (const auto& m : capture.sink().messages()) {
      logged |= m.find("Empty decode of 3.5 s of speech recovered with the encoderFull length policy (#909): 2 tokens") !=
                std::string::npos;
    }
    EXPECT_TRUE(logged);
  }
  for (const auto version : {AsrModelVersion::v2, AsrModelVersion::tdtJa}) {
    // The script must use the blank id of the version under test; with another id its "blanks"
    // would be decoded as tokens and the result would not be empty.
    FakeSet set(scriptFor(asrModelVersion::blankId(version)), version);
    AsrManager manager(ASRConfig::defaults(), set.models);
    TdtDecoderState state = TdtDecoderState::make(2);
    EXPECT_TRUE(manager.runWindowInferenceWithRecovery(window(speech, 56000), state).first.ySequence.empty());
    // Each attempt runs the preprocessor once, so a count of 1 proves that no retry took place.
    EXPECT_EQ(set.preprocessor->predictionCount(), 1);
  }
  // Too little speech, or a quiet window: no retry either.
  FakeSet short_(script);
  AsrManager manager(ASRConfig::defaults(), short_.models);
  TdtDecoderState state = TdtDecoderState::make(2);
  // 31,000 samples are loud enough but fall below the 32,000 minimum; the next window is long
  // enough but its RMS of 0.001 is too low. Each limit is thereby tested alone.
  manager.runWindowInferenceWithRecovery(window(speech, 31000), state);
  std::vector<float> quiet(240000, 0.001f);
  manager.runWindowInferenceWithRecovery(window(quiet, 56000), state);
  EXPECT_EQ(short_.preprocessor->predictionCount(), 2);

  // A retry with one confident token is rejected; every policy is tried from the snapshot.
  FakeSet lonely([](int frame, int last) -> ScriptedDecision {
    // After token 5 `last` is no longer blank, so each marked decode ends with a single token,
    // which is too few however confident it is.
    return frame >= 1000 && last == kBlank ? ScriptedDecision{5, 0.99f, 1} : blank();
  });
  AsrManager lonelyManager(ASRConfig::defaults(), lonely.models);
  TdtDecoderState fresh = TdtDecoderState::make(2);
  EXPECT_TRUE(lonelyManager.runWindowInferenceWithRecovery(window(speech, 56000), fresh).first.ySequence.empty());
  // One first run and one for each of the five fallback policies.
  EXPECT_EQ(lonely.preprocessor->predictionCount(), 6);
  // Rejected retries did emit token 5, so an empty lastToken shows that their decoder state was
  // thrown away.
  EXPECT_FALSE(fresh.lastToken.has_value());
}

TEST(AsrManagerLongAudio, AFailingWindowEndsTheRecognitionWithItsError) {
  // This setting is global to the process and is put back to 1 further down, so that later tests
  // do not run with it.
  quillory::ml::setExpectedParallelModels(4);
  FakeSet set([](int, int) { return blank(); });
  AsrManager manager(ASRConfig::defaults(), set.models);
  // Only one prediction fails. The second transcription of the same samples can therefore succeed
  // and show that the error left nothing behind in the manager.
  set.preprocessor->failNextPrediction("preprocessor down");
  // 600,000 samples exceed the 240,000 of one window, so the audio is split and the error has to
  // travel out of one window of several.
  std::vector<float> samples(600000, 0.0f);
  TdtDecoderState state = TdtDecoderState::make(2);
  try {
    manager.transcribe(std::span<const float>(samples), state);
    // ADD_FAILURE carries on where FAIL would return at once and skip the reset of the global
    // setting below.
    ADD_FAILURE();
  } catch (const ml::ModelError& e) {
    EXPECT_STREQ(e.what(), "preprocessor down");
  }
  quillory::ml::setExpectedParallelModels(1);
  // The manager stays usable.
  EXPECT_EQ(manager.transcribe(std::span<const float>(samples), state).text, "");
}

// A stop requested at any checkpoint of a window's recognition ends it there: no model after the
// checkpoint predicts, and the window's buffer goes back to the cache.
TEST(AsrManagerInference, ACancelAtEachCheckpointEndsTheRunThere) {
  // The numbers are the predictions expected of each model. A model that requests the stop still
  // finishes its own call, so it is counted, and those after it stay at 0.
  const struct {
    std::string_view stopAfter;  // empty: before the run
    int preprocessor, encoder, joint;
  } cases[] = {{"", 0, 0, 0}, {"preprocessor", 1, 0, 0}, {"encoder", 1, 1, 0}, {"joint", 1, 1, 3}};
  for (const auto& c : cases) {
    std::stop_source stop;
    int jointCalls = 0;
    FakeSet set([&](int, int) {
      // The stop falls inside the third joint call, so a count of exactly 3 shows that the decoder
      // checks between joint calls and not just before its loop.
      if (c.stopAfter == "joint" && ++jointCalls == 3) stop.request_stop();
      return blank();
    });
    set.onPredict = [&](std::string_view model) {
      // Matches for "preprocessor" and "encoder" only; the joint stops through its script and the
      // empty case before the run starts.
      if (model == c.stopAfter) stop.request_stop();
    };
    if (c.stopAfter.empty()) stop.request_stop();
    AsrManager manager(ASRConfig::defaults(), set.models);
    std::vector<float> samples(240000, 0.0f);
    auto request = window(samples);
    request.stop = stop.get_token();
    TdtDecoderState state = TdtDecoderState::make(2);
    // The cache is shared by the whole process and may hold arrays from other tests, so the count
    // is compared with its value just before the run and not with a fixed number.
    const std::size_t idle = MLArrayCache::shared().idleCount({1, 240000}, ml::ElementType::float32);
    EXPECT_THROW(manager.runWindowInference(request, {}, state), CancelledError) << c.stopAfter;
    EXPECT_EQ(set.preprocessor->predictionCount(), c.preprocessor) << c.stopAfter;
    EXPECT_EQ(set.encoder->predictionCount(), c.encoder) << c.stopAfter;
    EXPECT_EQ(set.joint->predictionCount(), c.joint) << c.stopAfter;
    EXPECT_EQ(MLArrayCache::shared().idleCount({1, 240000}, ml::ElementType::float32), idle) << c.stopAfter;
  }
}

TEST(AsrManagerTokens, SpeechEnergyAndHypothesisConfidence) {
  EXPECT_FALSE(AsrManager::hasMinimumSpeechEnergy(std::vector<float>(31999, 1.0f), 31999));
  EXPECT_TRUE(AsrManager::hasMinimumSpeechEnergy(std::vector<float>(32000, 0.004f), 32000));
  EXPECT_FALSE(AsrManager::hasMinimumSpeechEnergy(std::vector<float>(32000, 0.002f), 32000));
  // The stated length of 40,000 goes past the 35,000 samples there are; the smaller number counts,
  // for both the minimum and the mean.
  EXPECT_TRUE(AsrManager::hasMinimumSpeechEnergy(std::vector<float>(35000, 0.004f), 40000));
  TdtHypothesis h;
  h.ySequence = {1};
  h.tokenConfidences = {1.0f};
  EXPECT_FALSE(AsrManager::hypothesisConfidence(h));
  h.ySequence = {1, 2};
  h.tokenConfidences = {0.7f, 0.7f};
  // The limit is inclusive: a mean of exactly 0.7 is accepted.
  EXPECT_TRUE(AsrManager::hypothesisConfidence(h));
  h.tokenConfidences.clear();
  EXPECT_FALSE(AsrManager::hypothesisConfidence(h));
}

TEST(AsrManagerTokens, UnknownTokensTimingsAndConfidence) {
  FakeSet set([](int, int) { return blank(); });
  AsrManager manager(ASRConfig::defaults(), set.models);
  // Id 9 is "<unk>" in the fake vocabulary. Its frame and confidence must go with it, or the lists
  // would no longer line up; the empty durations stay empty.
  const auto kept = manager.removeUnknownTokens({{5, 9, 5}, {1, 2, 3}, {0.5f, 0.6f, 0.7f}, {}});
  EXPECT_THAT(kept.ids, ElementsAre(5, 5));
  EXPECT_THAT(kept.timestamps, ElementsAre(1, 3));
  EXPECT_THAT(kept.confidences, ElementsAre(0.5f, 0.7f));
  EXPECT_TRUE(kept.durations.empty());

  ::unsetenv("TDT_EMISSION_DELAY_FRAMES");
  // Input is out of frame order on purpose. With the default delay of one frame, token 42 at frame
  // 0 is held at 0 s and token 5 at frame 3 starts at 2 × 0.08 = 0.16 s.
  auto timings = manager.createTokenTimings({{5, 42}, {3, 0}, {0.9f, 0.8f}, {}});
  ASSERT_EQ(timings.size(), 2u);
  EXPECT_EQ(timings[0].token, "token_42");  // sorted by frame
  EXPECT_DOUBLE_EQ(timings[0].startTime, 0.0);
  EXPECT_DOUBLE_EQ(timings[0].endTime, 0.16);  // up to the next token's start
  EXPECT_EQ(timings[1].token, " five");
  EXPECT_DOUBLE_EQ(timings[1].startTime, 0.16);
  EXPECT_DOUBLE_EQ(timings[1].endTime, 0.24);
  timings = manager.createTokenTimings({{5, 7}, {5, 5}, {1, 1}, {}});
  // Both tokens lie on frame 5, so the next start equals this one and the minimum length of one
  // frame applies.
  EXPECT_DOUBLE_EQ(timings[0].endTime, timings[0].startTime + 0.08);
  timings = manager.createTokenTimings({{5}, {5}, {1}, {3}});
  EXPECT_DOUBLE_EQ(timings[0].endTime, 0.32 + 0.24);
  // A duration of at least one frame sets the end; below that the next token's start does.
  for (const auto& [duration, end] : std::vector<std::pair<int, double>>{{-1, 0.64}, {0, 0.64}, {1, 0.40}, {2, 0.48}}) {
    // Token 5 starts at 4 × 0.08 = 0.32 s and the next at 8 × 0.08 = 0.64 s. Durations -1 and 0
    // run up to that start; 1 and 2 end at 0.40 and 0.48 s.
    timings = manager.createTokenTimings({{5, 6}, {5, 9}, {1, 1}, {duration, 1}});
    EXPECT_DOUBLE_EQ(timings[0].endTime, end) << duration;
  }
  // One frame for two ids cannot be assigned, so there are no timings at all rather than partial
  // ones.
  EXPECT_TRUE(manager.createTokenTimings({{5, 6}, {1}, {1, 1}, {}}).empty());
  for (const auto& [value, start] : std::vector<std::pair<const char*, double>>{
           {"0", 0.8}, {"+2", 0.64}, {"-1", 0.88}, {"two", 0.72}, {" 1", 0.72}, {"+-1", 0.72}}) {
    ::setenv("TDT_EMISSION_DELAY_FRAMES", value, 1);
    // Frame 10 with delay 0 starts at 0.8 s, with 2 at 8 × 0.08 = 0.64 s, and a negative delay
    // moves it later, to 11 × 0.08 = 0.88 s. Text that is not a plain integer falls back to a
    // delay of 1, hence 0.72 s.
    EXPECT_DOUBLE_EQ(manager.createTokenTimings({{5}, {10}, {1}, {}})[0].startTime, start) << value;
  }
  ::unsetenv("TDT_EMISSION_DELAY_FRAMES");

  // In order: empty text gives the floor of 0.1 whatever the confidences, a count that does not
  // match gives 0.5, a proper list gives its mean, and a mean of 0.05 is raised to the floor.
  EXPECT_FLOAT_EQ(manager.calculateConfidence(2, true, std::vector<float>{1, 1}), 0.1f);
  EXPECT_FLOAT_EQ(manager.calculateConfidence(3, false, std::vector<float>{1, 1}), 0.5f);
  EXPECT_FLOAT_EQ(manager.calculateConfidence(2, false, std::vector<float>{1, 1}), 1.0f);
  EXPECT_FLOAT_EQ(manager.calculateConfidence(2, false, std::vector<float>{0.05f, 0.05f}), 0.1f);

  // A negative frame means unknown and matches any frame, even with tolerance 0.
  EXPECT_TRUE(AsrManager::timedTokensMatch({7, -1}, {7, 100}, 0));
  EXPECT_FALSE(AsrManager::timedTokensMatch({7, 1}, {8, 1}, 100));
  EXPECT_TRUE(AsrManager::timedTokensMatch({7, 10}, {7, 20}, 10));
  EXPECT_FALSE(AsrManager::timedTokensMatch({7, 10}, {7, 21}, 10));
  const std::vector<int> ids{1, 2};
  // One frame for two ids: both become unknown, since a partial assignment could attach a frame to
  // the wrong token.
  EXPECT_EQ(AsrManager::makeTimedTokens(ids, std::vector<int>{4}),
            (std::vector<AsrManager::TimedToken>{{1, -1}, {2, -1}}));
}

TEST(AsrManagerState, PropertiesFollowTheInstalledSet) {
  AsrManager empty;
  EXPECT_EQ(empty.decoderLayerCount(), 2);
  EXPECT_TRUE(empty.melChunkContextEnabled());
  // Without a vocabulary the manager falls back to fixed ids; once one is installed, the ids come
  // from its pieces, here "." with id 11.
  EXPECT_EQ(empty.punctuationTokenIds(), (std::set<int>{7883, 7956, 8020}));
  FakeSet set([](int, int) { return blank(); });
  AsrManager v3(ASRConfig::defaults(), set.models);
  EXPECT_FALSE(v3.melChunkContextEnabled());
  EXPECT_EQ(v3.punctuationTokenIds(), (std::set<int>{11}));
  set.models.encoder.reset();
  // A v3 set needs its separate encoder to count as available, while tdtCtc110m is available
  // without one.
  EXPECT_FALSE(AsrManager(ASRConfig::defaults(), set.models).isAvailable());
  set.models.version = AsrModelVersion::tdtCtc110m;
  AsrManager fused(ASRConfig::defaults(), set.models);
  EXPECT_TRUE(fused.isAvailable());
  EXPECT_EQ(fused.decoderLayerCount(), 1);
  ASRConfig forced = ASRConfig::defaults();
  // An empty manager has the context enabled by default, so the false below can only come from the
  // override.
  forced.melChunkContextOverride = false;
  EXPECT_FALSE(AsrManager(forced).melChunkContextEnabled());
}

// Decodes one window whose joint emits `tokens` at window frames 10, 12, 14... and merges it.
AsrManager::SlidingWindowResult slide(const std::vector<int>& tokens, const std::vector<int>& previous,
                                      std::optional<std::vector<int>> previousFrames, int windowStart,
                                      TdtDecoderState& state, Vocabulary vocabulary = {},
                                      AsrModelVersion version = AsrModelVersion::v3) {
  const int blankId = asrModelVersion::blankId(version);
  FakeSet set(
      [tokens, blankId](int frame, int last) -> ScriptedDecision {
        for (std::size_t i = 0; i < tokens.size(); ++i) {
          const int at = 10 + 2 * static_cast<int>(i);
          // Requiring the preceding token as `last` emits the list in order and each entry once.
          // The duration of 2 takes the decoder from frame 10 straight to 12, where the next entry
          // waits.
          const int before = i == 0 ? blankId : tokens[i - 1];
          if (frame == at && last == before) return {tokens[i], 0.9f, 2};
        }
        return {blankId, 1, 1};
      },
      version);
  set.models.vocabulary = std::move(vocabulary);
  AsrManager manager(ASRConfig::defaults(), set.models);
  // 120,000 samples are 94 encoder frames, plenty for the longest list used here, whose eighth
  // token lies at frame 24.
  std::vector<float> samples(120000, 0.0f);
  // Absent frames and a list of the wrong length are different cases for the merge, so nullopt is
  // passed on as such. The span looks into the by-value parameter, which lives until the call
  // returns.
  std::optional<std::span<const int>> frames;
  if (previousFrames) frames = *previousFrames;
  return manager.transcribeSlidingWindow(samples, state, previous, frames, windowStart, false, std::nullopt, 0, 0);
}

TEST(AsrManagerSlidingWindow, OverlapWithThePreviousOutputIsRemoved) {
  // In the first case 6 and 7 lie at frames 100 and 102 in both outputs, so only 8 is new. In the
  // second the shared run 2, 3 starts neither list; everything up to its end goes, including the 9
  // before it, and 5 remains.
  struct Case {
    std::string name;
    std::vector<int> current, previous;
    std::optional<std::vector<int>> previousFrames;
    std::vector<int> expected;
  };
  // The window starts at frame 90, so its tokens lie at global frames 100, 102, 104...
  const std::vector<Case> cases = {
      {"suffix-prefix overlap", {6, 7, 8}, {5, 6, 7}, std::vector<int>{98, 100, 102}, {8}},
      {"contiguous run", {9, 2, 3, 5}, {1, 2, 3, 4}, std::vector<int>{99, 102, 104, 110}, {5}},
      {"frames far apart do not match", {6, 7, 8}, {5, 6, 7}, std::vector<int>{40, 50, 60}, {6, 7, 8}},
      {"previous without frames compares ids only", {6, 7, 8}, {5, 6, 7}, std::nullopt, {8}},
      {"first window", {6, 7}, {}, std::nullopt, {6, 7}},
  };
  for (const auto& c : cases) {
    TdtDecoderState state = TdtDecoderState::make(2);
    const auto r = slide(c.current, c.previous, c.previousFrames, 90, state);
    EXPECT_EQ(r.tokens, c.expected) << c.name;
    // Tokens and frames have to be trimmed together, because the caller appends both lists to its
    // output.
    EXPECT_EQ(r.timestamps.size(), r.tokens.size()) << c.name;
    EXPECT_EQ(r.droppedPreviousCount, 0) << c.name;
  }
}

TEST(AsrManagerSlidingWindow, CutRestartsTheDecoderAndWithholdsEarlierTokens) {
  // Previous frames that do not match the tokens in count: fallback cut at the largest frame, a
  // fresh state from window frame 0, and the decoder withholds tokens more than 5 frames before
  // the cut (window frames 10 and 12 here).
  TdtDecoderState state = TdtDecoderState::make(2);
  // Leftovers of an earlier window. If they were carried over, `last` would be 99, the script
  // would never see its blank and no token would come out.
  state.lastToken = 99;
  state.timeJump = 3;
  auto r = slide({8, 9}, {5, 6, 7}, std::vector<int>{100, 104}, 90, state);
  EXPECT_EQ(r.tokens, (std::vector<int>{8, 9}));
  // Timestamps are frames within the window; the caller adds the window's start, here 90, to get
  // global ones.
  EXPECT_THAT(r.timestamps, ElementsAre(10, 12));
  EXPECT_EQ(state.lastToken, 9);
  EXPECT_EQ(state.timeJump, 0);
  // The cut is at 120, window frame 30, so tokens before window frame 25 are withheld and both are
  // lost. In the run above the cut at 104 is window frame 14, whose limit of 9 lets frame 10
  // through.
  r = slide({8, 9}, {5, 6, 7}, std::vector<int>{100, 120}, 90, state);
  EXPECT_TRUE(r.tokens.empty());
  // Miscounted frames match any frame: the repeated tail goes.
  EXPECT_TRUE(slide({6, 7}, {5, 6, 7}, std::vector<int>{100, 104}, 90, state).tokens.empty());

  // tdtJa cuts by frames: with previous frames 100, 110, 118, 125 and a window from frame 110 the
  // cut is at index 3 (the first frame of at least max(110 + 12, 125 - 12)).
  const auto ja = AsrModelVersion::tdtJa;
  const std::vector<int> previous{1, 2, 3, 4}, frames{100, 110, 118, 125};
  // New tokens at frames 120 to 126 reach no more than 5 frames past the old output: the leading
  // ones up to frame 125 go.
  auto japanese = slide({7, 8, 9, 10}, previous, frames, 110, state, {}, ja);
  // The new output ends at 126, within 125 + 5. The tokens at 120, 122 and 124 are dropped and the
  // one at 126 stays.
  EXPECT_EQ(japanese.tokens, (std::vector<int>{10}));
  EXPECT_EQ(japanese.droppedPreviousCount, 0);
  // Reaching frame 134, the new window replaces the previous tail from the cut.
  japanese = slide({11, 12, 13, 14, 15, 16, 17, 18}, previous, frames, 110, state, {}, ja);
  EXPECT_EQ(japanese.tokens.size(), 8u);
  // The cut at index 3 of four previous tokens leaves one for the caller to remove from the end of
  // its output before appending.
  EXPECT_EQ(japanese.droppedPreviousCount, 1);

  // A repeated sentence-final punctuation token at the seam is dropped.
  TdtDecoderState other = TdtDecoderState::make(2);
  const Vocabulary vocabulary{{11, "."}, {12, M + "next"}};
  // The previous output ends with "." and the new window begins with it, so just "next" is added.
  EXPECT_EQ(slide({11, 12}, {12, 11}, std::nullopt, 90, other, vocabulary).tokens, (std::vector<int>{12}));
}

}  // namespace
}  // namespace sonwick
