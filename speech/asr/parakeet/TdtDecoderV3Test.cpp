/*
 * Drives the decoder with scripted fake networks and checks what it records, which frames it
 * visits and what state it leaves behind. The decoding tests build a Harness whose script maps a
 * frame and the last fed token to a joint decision, adjust its config, request or state, and then
 * decode. Since a script can depend on the last token, it also shows whether tokens were fed back.
 * The final two tests check projection shapes and state copies without decoding.
 */
#include "speech/asr/parakeet/TdtDecoderV3.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "speech/asr/parakeet/ASRError.h"
#include "speech/asr/parakeet/FakeTdtModels.h"

namespace sonwick {
namespace {

using namespace sonwick::testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr int kHidden = 4;
constexpr int kBlankToken = 8192;

// decode builds a new decoder from config when called, so a test may change config, request, state
// or joint after construction. The script's second argument is the last token given to the
// decoder, which is the blank after priming.
struct Harness {
  ASRConfig config;
  std::shared_ptr<ml::FakeModel> decoder = fakeDecoder();
  std::shared_ptr<ml::FakeModel> joint;
  TdtDecoderState state = TdtDecoderState::make(2);
  TdtDecodeRequest request;

  Harness(int frames, JointScript script) : joint(fakeJoint(kHidden, std::move(script))) {
    config.encoderHiddenSize = kHidden;
    request.encoderOutput = framedEncoderOutput(kHidden, frames);
    request.encoderSequenceLength = frames;
    request.actualAudioFrames = frames;
  }
  TdtHypothesis decode() { return TdtDecoderV3(config).decodeWithTimings(request, *decoder, *joint, state); }
  std::vector<int> jointFrames() const {
    std::vector<int> frames;
    // The encoder vectors carry their frame number, so the first input element tells which frame
    // the joint was shown.
    for (const auto& in : joint->recordedInputs()) frames.push_back(static_cast<int>(in.at("encoder_step").value(0)));
    return frames;
  }
};

// The argument is a bin index. The expected frames in these tests rely on bins 0, 1, 2 and 4
// standing for as many frames.
ScriptedDecision blankStep(int bin = 1) { return {kBlankToken, 0.9f, bin}; }

TEST(TdtDecoder, BlankRunsJumpByTheirDurationAndOnlyPrimeTheDecoder) {
  Harness h(10, [](int, int) { return blankStep(4); });
  const TdtHypothesis hyp = h.decode();
  EXPECT_TRUE(hyp.ySequence.empty());
  // Each blank adds 4, so the cursor ends at 12 and the joint is not asked after frame 8.
  EXPECT_THAT(h.jointFrames(), ElementsAre(0, 4, 8));
  EXPECT_EQ(h.decoder->predictionCount(), 1);  // priming with the blank
  EXPECT_EQ(h.state.timeJump, 2);              // 12 - 10
  EXPECT_FALSE(h.state.lastToken.has_value());
}

TEST(TdtDecoder, TokensCarryFramesDurationsAndTheZeroDurationRule) {
  // Frame 0: token 5 for 2 frames; frame 2: blank; frame 3: 6 with duration 0 keeps time, then 7
  // with duration 0 at the same frame moves time by one; then blanks.
  Harness h(8, [](int frame, int last) -> ScriptedDecision {
    if (frame == 0 && last == kBlankToken) return {5, 0.8f, 2};
    if (frame == 3 && last == 5) return {6, 1.5f, 0};
    if (frame == 3 && last == 6) return {7, 0.5f, 0};
    return blankStep();
  });
  h.request.globalFrameOffset = 100;
  const TdtHypothesis hyp = h.decode();
  EXPECT_THAT(hyp.ySequence, ElementsAre(5, 6, 7));
  EXPECT_THAT(hyp.timestamps, ElementsAre(100, 103, 103));
  // The third token is scripted with duration 0 but recorded with 1: the main loop stores the jump
  // it made, not the bin's value.
  EXPECT_THAT(hyp.tokenDurations, ElementsAre(2, 0, 1));
  EXPECT_THAT(hyp.tokenConfidences, ElementsAre(0.8f, 1.0f, 0.5f));  // clamped to [0, 1]
  // The sum 0.8 + 1.0 + 0.5 uses the clamped confidence, not the scripted 1.5.
  EXPECT_FLOAT_EQ(hyp.score, 2.3f);
  EXPECT_EQ(h.decoder->predictionCount(), 4);  // priming + three tokens
  EXPECT_EQ(h.state.lastToken, 7);
  EXPECT_EQ(hyp.lastToken, 7);
  // The LSTM state went through every decoder run.
  EXPECT_FLOAT_EQ(static_cast<float>(h.state.hiddenState.value(0)), 4.0f);
}

TEST(TdtDecoder, SymbolsPerStepCapForcesTimeForward) {
  Harness h(6, [](int frame, int last) -> ScriptedDecision {
    if (frame == 0 && (last == kBlankToken || last < 2)) return {last == kBlankToken ? 1 : last + 1, 1, 0};
    return blankStep();
  });
  h.config.tdtConfig.maxSymbolsPerStep = 2;
  const TdtHypothesis hyp = h.decode();
  // 1 at frame 0 keeps time; 2 at frame 0 reaches the cap and moves time to min(last, 1 + 1).
  EXPECT_THAT(hyp.ySequence, ElementsAre(1, 2));
  EXPECT_THAT(hyp.timestamps, ElementsAre(0, 0));
  // Frame 1 is missing because the second token's jump from 0 to 1 is pushed one further by the
  // cap; the zero-duration rule alone would have stopped there.
  EXPECT_THAT(h.jointFrames(), ElementsAre(0, 0, 2, 3, 4, 5));
}

TEST(TdtDecoder, TokenCapEndsTheMainLoopAndATokenBeyondTheWindowIsNotRecorded) {
  Harness h(20, [](int frame, int last) -> ScriptedDecision { return {frame % 7, 1, 1}; });
  // Frames 0 to 2 give tokens 0 to 2. The decision at frame 3 is the fourth and breaks the loop
  // before it is recorded.
  h.config.tdtConfig.maxTokensPerChunk = 3;
  EXPECT_THAT(h.decode().ySequence, ElementsAre(0, 1, 2));

  // A token at the last frame whose jump reaches the end is dropped without a flush.
  Harness last(4, [](int frame, int) -> ScriptedDecision { return frame == 3 ? ScriptedDecision{9, 1, 2} : blankStep(); });
  EXPECT_TRUE(last.decode().ySequence.empty());
  // Token 9 jumps from frame 3 to 5, and 5 - 4 leaves 1 although the token was dropped.
  EXPECT_EQ(last.state.timeJump, 1);
}

TEST(TdtDecoder, FlushRecordsTheUndecidedTailAndStopsAfterTheBlankLimit) {
  Harness h(4, [](int frame, int last) -> ScriptedDecision {
    if (frame == 3 && last == kBlankToken) return {9, 0.7f, 2};  // jumps past the end in the main loop
    return blankStep();
  });
  h.request.isLastChunk = true;
  const TdtHypothesis hyp = h.decode();
  EXPECT_THAT(hyp.ySequence, ElementsAre(9));
  // The flush starts at min(5, 4) = 4, one past the window, and the recorded frame is clamped back
  // to 3.
  EXPECT_THAT(hyp.timestamps, ElementsAre(3));
  EXPECT_THAT(hyp.tokenDurations, ElementsAre(2));
  // Main loop: frames 0..3; flush: one token, then five blanks in a row.
  EXPECT_EQ(h.joint->predictionCount(), 4 + 1 + 5);
  EXPECT_FALSE(h.state.timeJump.has_value());
  EXPECT_FALSE(h.state.predictorOutput.has_value());
}

TEST(TdtDecoder, FlushOfAWindowThatIsNotLastKeepsOnlyWordContinuations) {
  const Vocabulary vocabulary{{1, "\xE2\x96\x81start"}, {2, "ing"}, {3, "."}};
  const std::set<int> punctuation{3};
  struct Case {
    int token;
    bool withVocabulary;
    bool recorded;
  };
  // Token 1 opens a word and token 2 continues one, while token 3 passes through the punctuation
  // set. Without a vocabulary nothing shows that token 2 continues a word, so it is dropped.
  for (const Case c : {Case{1, true, false}, Case{2, true, true}, Case{3, true, true}, Case{2, false, false}}) {
    Harness h(3, [&](int frame, int last) -> ScriptedDecision {
      if (last == kBlankToken && frame >= 2) return {c.token, 1, 1};
      // The blank at frame 0 jumps 4, past all 3 frames, so the main loop ends after one decision
      // and the flush is the first to see frame 2.
      return blankStep(4);
    });
    h.request.finalizeTail = true;
    if (c.withVocabulary) h.request.vocabulary = &vocabulary;
    if (c.token == 3) h.request.punctuationTokenIds = &punctuation;
    EXPECT_EQ(h.decode().ySequence.size(), c.recorded ? 1u : 0u) << c.token;
  }
  // finalizeTail false overrides a last chunk: no flush.
  Harness none(3, [](int frame, int last) -> ScriptedDecision {
    return last == kBlankToken && frame >= 2 ? ScriptedDecision{2, 1, 4} : blankStep(4);
  });
  // The flush of a last chunk would keep token 2 without asking whether it continues a word, so an
  // empty result proves that no flush ran.
  none.request.isLastChunk = true;
  none.request.finalizeTail = false;
  EXPECT_TRUE(none.decode().ySequence.empty());
}

// A window that ends on sentence punctuation hands the next window no predictor output; which
// tokens count is the request's set, the standard ids only when the request has none.
TEST(TdtDecoder, TheRequestsPunctuationIdsEndTheCarriedPrediction) {
  const std::set<int> own{3};
  struct Case {
    int token;
    const std::set<int>* punctuation;
    bool carried;
  };
  // Two ids are crossed with two sets: 3 is only in the request's set and 7883 only in the
  // standard one, so each result tells which set was used.
  for (const Case c : {Case{3, &own, false}, Case{3, nullptr, true}, Case{7883, &own, true}, Case{7883, nullptr, false}}) {
    Harness h(3, [&](int frame, int last) -> ScriptedDecision {
      if (frame == 0 && last == kBlankToken) return {c.token, 1, 1};
      return blankStep();
    });
    h.request.punctuationTokenIds = c.punctuation;
    EXPECT_THAT(h.decode().ySequence, ElementsAre(c.token));
    EXPECT_EQ(h.state.predictorOutput.has_value(), c.carried) << c.token << (c.punctuation ? " own set" : "");
  }
}

TEST(TdtDecoder, StartFrameFollowsTheTimeJumpContextAndOverride) {
  struct Case {
    std::optional<int> timeJump;
    int context;
    std::optional<int> from;
    int expectedFirstFrame;
  };
  // A zero jump without context gives the overlap of 25; 3 + 25 is 28; -40 + 25 is negative and
  // becomes 0; with no stored jump the context of 7 counts alone; an explicit 0 overrides the 28.
  for (const Case c : {Case{0, 0, std::nullopt, 25}, Case{3, 25, std::nullopt, 28}, Case{-40, 25, std::nullopt, 0},
                       Case{std::nullopt, 7, std::nullopt, 7}, Case{3, 25, 0, 0}}) {
    Harness h(40, [](int, int) { return blankStep(4); });
    h.state.timeJump = c.timeJump;
    h.request.contextFrameAdjustment = c.context;
    h.request.decodeFromFrame = c.from;
    h.decode();
    EXPECT_EQ(h.jointFrames().front(), c.expectedFirstFrame);
  }
  Harness beyond(10, [](int, int) { return blankStep(); });
  // A start equal to the frame count returns before priming and before any joint call.
  beyond.request.decodeFromFrame = 10;
  beyond.state.timeJump = 5;
  EXPECT_TRUE(beyond.decode().ySequence.empty());
  EXPECT_EQ(beyond.joint->predictionCount(), 0);
  EXPECT_EQ(beyond.state.timeJump, 5);  // untouched
}

TEST(TdtDecoder, TokensBeforeTheSuppressionFrameAreWithheldButFedAndPunctuationClearsTheProjection) {
  Harness h(20, [](int frame, int last) -> ScriptedDecision {
    if (frame == 5 && last == kBlankToken) return {7883, 1, 1};
    // This decision needs 7883 as the last token, so token 11 can appear only if the withheld
    // token was still fed to the decoder.
    if (frame == 15 && last == 7883) return {11, 1, 1};
    if (frame == 16 && last == 11) return {7883, 1, 1};
    return blankStep();
  });
  // With offset 90, window frame 5 is global frame 95 and withheld, while frames 15 and 16 become
  // 105 and 106 and are kept.
  h.request.globalFrameOffset = 90;
  h.request.suppressBeforeFrame = 100;
  const TdtHypothesis hyp = h.decode();
  EXPECT_THAT(hyp.suppressedTokens, ElementsAre(7883));
  EXPECT_THAT(hyp.suppressedTimestamps, ElementsAre(95));
  EXPECT_THAT(hyp.ySequence, ElementsAre(11, 7883));
  EXPECT_EQ(h.state.lastToken, 7883);
  EXPECT_FALSE(h.state.predictorOutput.has_value());
}

TEST(TdtDecoder, ScriptHintReplacesATokenOutsideTheLanguageWithTheBestTopKCandidate) {
  const Vocabulary vocabulary{{1, "\xE2\x96\x81hello"}, {2, "\xE2\x96\x81\xD0\xBF\xD1\x80\xD0\xB8"}, {3, "\xE2\x82\xAC"}};
  struct Case {
    std::optional<Language> language;
    int decided;
    int expected;
    float confidence;
  };
  // About 0.269. A replacement takes its share of the top K as confidence, while the cases that
  // keep their token keep the joint's 0.6.
  const float share = 1.0f / (1.0f + std::exp(1.0f));  // softmax share of logit 1 against logit 2
  // Russian moves token 1 to candidate 2, no language leaves it, and token 2 already fits. Under
  // English, token 3 stays although candidate 1 was on offer.
  for (const Case c : {Case{Language::russian, 1, 2, share}, Case{std::nullopt, 1, 1, 0.6f},
                       Case{Language::russian, 2, 2, 0.6f}, Case{Language::english, 3, 3, 0.6f}}) {
    Harness h(3, [&](int frame, int last) -> ScriptedDecision {
      if (frame == 0 && last == kBlankToken) return {c.decided, 0.6f, 1, std::vector<int>{1, 2}, std::vector<float>{2, 1}};
      return {kBlankToken, 1, 1, std::vector<int>{1}, std::vector<float>{0}};
    });
    h.request.language = c.language;
    h.request.vocabulary = &vocabulary;
    const TdtHypothesis hyp = h.decode();
    ASSERT_EQ(hyp.ySequence.size(), 1u);
    EXPECT_EQ(hyp.ySequence[0], c.expected);
    EXPECT_FLOAT_EQ(hyp.tokenConfidences[0], c.confidence);
  }
}

TEST(TdtDecoder, FrenchHintReplacesListedTokensByTheBestLatinCandidate) {
  // The first literal is split because a hex escape takes in every hex digit that follows, and the
  // d and e of the text would be read as part of it.
  const Vocabulary vocabulary{{506, "\xE2\x96\x81" "de"}, {547, "\xE2\x96\x81la"}, {2, "\xD0\xB4\xD0\xB0"},
                              {3, "\xE2\x96\x81le"}, {4, "\xE2\x96\x81un"}};
  // The first expected confidence is about 0.090 and the third about 0.107. In the second case 506
  // and 547 are both listed and token 2 is not Latin, so the joint's 0.6 stays.
  const float e1 = std::exp(1.0f), e2 = std::exp(2.0f), e3 = std::exp(3.0f);
  struct Case {
    std::vector<int> ids;
    std::vector<float> logits;
    int expected;
    float confidence;
  };
  // The listed id first, then a Cyrillic token, then a Latin one: the Latin one wins with its
  // softmax share of all candidates; with only listed or non-Latin candidates the token stays;
  // of two Latin candidates with equal logits the earlier wins.
  for (const Case& c : {Case{{506, 2, 3}, {3, 2, 1}, 3, e1 / (e3 + e2 + e1)}, Case{{506, 2, 547}, {3, 2, 1}, 506, 0.6f},
                        Case{{506, 3, 4}, {3, 1, 1}, 3, e1 / (e3 + 2 * e1)}}) {
    Harness h(3, [&](int frame, int last) -> ScriptedDecision {
      // Token 506 is already Latin text, so the script hint leaves it and a change can come only
      // from the French list.
      if (frame == 0 && last == kBlankToken) return {506, 0.6f, 1, c.ids, c.logits};
      return {kBlankToken, 1, 1, std::vector<int>{3}, std::vector<float>{0}};
    });
    h.request.language = Language::french;
    h.request.vocabulary = &vocabulary;
    const TdtHypothesis hyp = h.decode();
    ASSERT_EQ(hyp.ySequence.size(), 1u);
    EXPECT_EQ(hyp.ySequence[0], c.expected);
    EXPECT_FLOAT_EQ(hyp.tokenConfidences[0], c.confidence);
  }
}

TEST(TdtDecoder, OutputsOutsideTheContractFailWithAClearMessage) {
  struct Case {
    std::string name;
    std::function<void(Harness&)> setUp;
    std::string message;
  };
  // Each entry breaks one thing in a harness of 10 frames and width 4. Replacing the joint after
  // construction works because decode reads the pointer when it is called.
  const std::vector<Case> cases = {
      {"token id beyond the blank", [](Harness& h) { h.joint = fakeJoint(kHidden, [](int, int) { return ScriptedDecision{9000, 1, 1}; }); },
       "Joint decision token id out of range: 9000"},
      {"negative token id", [](Harness& h) { h.joint = fakeJoint(kHidden, [](int, int) { return ScriptedDecision{-1, 1, 1}; }); },
       "Joint decision token id out of range: -1"},
      {"duration class beyond the bins", [](Harness& h) { h.joint = fakeJoint(kHidden, [](int, int) { return ScriptedDecision{kBlankToken, 1, 5}; }); },
       "Duration bin index out of range: 5"},
      {"encoder length beyond the output", [](Harness& h) { h.request.encoderSequenceLength = 12; h.request.actualAudioFrames = 12; },
       "Encoder length 12 exceeds the 10 frames of the encoder output"},
      {"encoder width", [](Harness& h) { h.config.encoderHiddenSize = 1024; },
       "Encoder hidden size mismatch: [1, 4, 10], expected 1024"},
      {"batch of two", [](Harness& h) { h.request.encoderOutput = ml::MultiArray({2, kHidden, 10}, ml::ElementType::float32); },
       "Unsupported batch dimension: 2"},
      {"half-precision encoder", [](Harness& h) { h.request.encoderOutput = ml::MultiArray({1, kHidden, 10}, ml::ElementType::float16); },
       "Unsupported encoder output type: 65552"},
      {"top-k ids without logits", [](Harness& h) {
         // The language is set so that the joint step is asked for top-K outputs, of which the
         // script then supplies only the ids.
         h.request.language = Language::english;
         h.joint = fakeJoint(kHidden, [](int, int) { return ScriptedDecision{kBlankToken, 1, 1, std::vector<int>{1}, std::nullopt}; });
       }, "top-K outputs must be present as a pair"},
  };
  for (const auto& c : cases) {
    Harness h(10, [](int, int) { return blankStep(); });
    c.setUp(h);
    try {
      h.decode();
      ADD_FAILURE() << c.name;
    } catch (const ASRError& e) {
      EXPECT_EQ(e.kind(), ASRError::Kind::processingFailed);
      EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.name;
    }
  }
}

TEST(TdtDecoder, DecoderProjectionShapesAreChecked) {
  const auto prepared = [](ml::Shape shape) {
    ml::MultiArray p(shape, ml::ElementType::float32);
    // Ascending values make a changed element order visible when the two layouts are compared.
    for (int i = 0; i < 640; ++i) p.setValue(i, i);
    return TdtModelInference::prepareDecoderStep(p, std::nullopt);
  };
  EXPECT_EQ(prepared({1, 1, 640}).toFloats(), prepared({1, 640, 1}).toFloats());
  // The inner catch checks the text and rethrows, so EXPECT_THROW still sees the exception; if
  // nothing is thrown, EXPECT_THROW is what fails.
  EXPECT_THROW(
      {
        try {
          prepared({1, 2, 640});
        } catch (const ASRError& e) {
          EXPECT_STREQ(e.what(), "ASR processing failed: Decoder projection time axis must be 1: [1, 2, 640]");
          throw;
        }
      },
      ASRError);
  // A supplied destination buffer must already have the right shape; this one has two columns
  // instead of one.
  ml::MultiArray wrongBuffer({1, 640, 2}, ml::ElementType::float32);
  EXPECT_THROW(
      {
        try {
          TdtModelInference::prepareDecoderStep(ml::MultiArray({1, 640, 1}, ml::ElementType::float32), wrongBuffer);
        } catch (const ASRError& e) {
          EXPECT_STREQ(e.what(), "ASR processing failed: Prepared decoder step shape mismatch: 1x640x2");
          throw;
        }
      },
      ASRError);
}

TEST(TdtDecoder, StateCopyIsIndependent) {
  TdtDecoderState state = TdtDecoderState::make(2);
  EXPECT_EQ(state.hiddenState.count(), 1280);
  state.lastToken = 42;
  state.timeJump = 3;
  state.predictorOutput = ml::MultiArray({1, 640, 1}, ml::ElementType::float32);
  state.hiddenState.setValue(5, 2.5);
  TdtDecoderState copy = TdtDecoderState::copy(state);
  EXPECT_EQ(copy.lastToken, 42);
  EXPECT_EQ(copy.timeJump, 3);
  // A decode from the copy would therefore first run the decoder on token 42 to get a projection.
  EXPECT_FALSE(copy.predictorOutput.has_value());
  EXPECT_EQ(copy.hiddenState.value(5), 2.5);
  // Writing to the copy is the real proof, since a shared array would show 7 in the original too.
  copy.hiddenState.setValue(5, 7);
  EXPECT_EQ(state.hiddenState.value(5), 2.5);
}

}  // namespace
}  // namespace sonwick
