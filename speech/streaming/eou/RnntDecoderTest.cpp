/*
 * Runs the decoder against scripted networks, so that each expected token, frame and call count
 * can be worked out by hand. `Fakes` supplies the models: the joint or fused one takes its answers
 * from `script`, and the state arrays record how often the state moved on. `encoderOutput`
 * supplies frames whose content tells their index. The tests set the script first, then decode,
 * and compare the result, the recorded inputs and the state left in the decoder.
 */
#include "speech/streaming/eou/RnntDecoder.h"

#include <gtest/gtest.h>

#include <deque>

#include "platform/ml/FakeModel.h"

namespace sonwick {
namespace {

using quillory::ml::ElementType;
using quillory::ml::FakeModel;
using quillory::ml::FeatureDescription;
using quillory::ml::floatFeature;
using quillory::ml::ModelDescription;
using quillory::ml::MultiArray;
using Features = FakeModel::Features;

constexpr int kBlank = RnntDecoder::blankId;
constexpr int kEou = RnntDecoder::eouId;
// The joint and fused fakes declare this depth for `encoder_step`, so the encoder output must be
// built with the same one.
constexpr std::int64_t kDepth = 4;  // encoder features

FeatureDescription intFeature(std::string name, quillory::ml::Shape shape) {
  return {std::move(name), ElementType::int32, std::move(shape), {}};
}

// The joint answers from a script of tokens, one per step; the prediction network counts its
// runs in the state (h grows by one per run) and hands `lastToken` on in its vector.
struct Fakes {
  std::deque<int> script;
  std::int64_t predictionSteps = 1;
  bool fusedWithoutH = false;
  // Compared with a count that starts at 1 and is not reset, so the failure happens once and a
  // later retry gets through.
  int failAtPrediction = 0;  // the n-th run of the prediction network fails (0: none)
  int predictions = 0;
  std::shared_ptr<FakeModel> decoder, joint, fused;

  Fakes() {
    // Works on copies, so the arrays that were passed in keep their values. Element 0 of h counts
    // the steps that led to this state, and element 0 of c holds the token that was fed in.
    auto state = [](const Features& in) {
      MultiArray h = in.at("h_in").copy();
      MultiArray c = in.at("c_in").copy();
      h.setValue(0, h.value(0) + 1);
      c.setValue(0, in.at("targets").value(0));
      return std::pair{h, c};
    };
    // The model callbacks capture `this`, so a `Fakes` object must stay in place and outlive the
    // decoding that uses it.
    decoder = std::make_shared<FakeModel>(
        ModelDescription{{intFeature("targets", {1, 1}), intFeature("target_length", {1}),
                          floatFeature("h_in", {1, 1, 640}), floatFeature("c_in", {1, 1, 640})},
                         {},
                         {}},
        [this, state](const Features& in) {
          if (++predictions == failAtPrediction) throw quillory::ml::ModelError("prediction failed");
          auto [h, c] = state(in);
          // Only the last step carries the token. A decoder that took another column would pass on
          // a different value.
          MultiArray vector({1, 640, predictionSteps}, ElementType::float32);
          vector.setValue(predictionSteps - 1, in.at("targets").value(0));  // (h 0, last step)
          return Features{{"decoder", vector}, {"h_out", h}, {"c_out", c}};
        });
    joint = std::make_shared<FakeModel>(
        ModelDescription{{floatFeature("encoder_step", {1, kDepth, 1}), floatFeature("decoder_step", {1, 640, 1})}, {}, {}},
        [this](const Features&) { return Features{{"token_id", tokenArray()}}; });
    fused = std::make_shared<FakeModel>(
        ModelDescription{{intFeature("targets", {1, 1}), floatFeature("h_in", {1, 1, 640}),
                          floatFeature("c_in", {1, 1, 640}), floatFeature("encoder_step", {1, kDepth, 1})},
                         {},
                         {}},
        [this, state](const Features& in) {
          auto [h, c] = state(in);
          Features out{{"token_id", tokenArray()}, {"c_out", c}};
          // Leaves the output out altogether, to provoke the missing output error.
          if (!fusedWithoutH) out["h_out"] = h;
          return out;
        });
  }

  MultiArray tokenArray() {
    // An exhausted script answers blank, so further frames yield no tokens.
    const std::int32_t token[] = {script.empty() ? kBlank : script.front()};
    if (!script.empty()) script.pop_front();
    return MultiArray::fromInts({1}, token);
  }
};

// A [1, D, T] encoder output whose frame t holds t + 0.5 in feature 0, stored transposed so
// that the strides are read.
MultiArray encoderOutput(std::int64_t frames) {
  MultiArray dense({1, frames, kDepth}, ElementType::float32);
  for (std::int64_t t = 0; t < frames; ++t) dense.setValue(t * kDepth, static_cast<double>(t) + 0.5);
  // Element (d, t) lies at d + 4t: feature 0 of frame 1 is at offset 4 and holds 1.5. Code that
  // assumed a dense [1, D, T] layout would read offset 1 instead. `dense` goes out of scope here,
  // so its owner is handed on with the view.
  return MultiArray::wrap(dense.data(), dense.storageBytes(), {1, kDepth, frames}, ElementType::float32,
                          {frames * kDepth, 1, kDepth}, dense.owner());
}

TEST(RnntDecoder, DecodeCases) {
  struct Case {
    const char* name;
    std::deque<int> script;
    std::int64_t frames, skip;
    std::optional<std::int64_t> valid;
    std::vector<int> tokens, tokenFrames;
    bool eou;
    // Counts steps, blanks and the end-of-utterance token included. In "two at a frame", frame 0
    // takes 5 and 6 and hits the cap, and frame 1 takes 7 and a blank, which makes 4.
    int jointCalls;
  } cases[] = {
      {"skip at the end", {}, 3, 3, std::nullopt, {}, {}, false, 0},
      {"skip beyond", {}, 3, 9, std::nullopt, {}, {}, false, 0},
      {"valid beyond T", {kBlank, kBlank, kBlank}, 3, 0, 10, {}, {}, false, 3},
      {"valid cuts", {kBlank, kBlank}, 3, 0, 2, {}, {}, false, 2},
      {"eou first", {kEou}, 3, 0, std::nullopt, {}, {}, true, 1},
      {"two at a frame", {5, 6, 7, kBlank}, 2, 0, std::nullopt, {5, 6, 7}, {0, 0, 1}, false, 4},
      {"token then blank", {5, kBlank, kBlank}, 2, 0, std::nullopt, {5}, {0}, false, 3},
      {"eou stops", {5, kBlank, kEou, 9}, 4, 1, std::nullopt, {5}, {1}, true, 3},
  };
  for (const auto& c : cases) {
    Fakes fakes;
    fakes.script = c.script;
    RnntDecoder decoder(fakes.decoder, fakes.joint);
    const auto result = decoder.decodeWithEOU(encoderOutput(c.frames), c.skip, c.valid);
    EXPECT_EQ(result.tokenIds, c.tokens) << c.name;
    EXPECT_EQ(result.tokenFrames, c.tokenFrames) << c.name;
    EXPECT_EQ(result.eouDetected, c.eou) << c.name;
    EXPECT_EQ(fakes.joint->predictionCount(), c.jointCalls) << c.name;
    // Neither blank nor the end-of-utterance token replaces the last emitted token.
    EXPECT_EQ(decoder.lastToken(), c.tokens.empty() ? kBlank : c.tokens.back()) << c.name;
    // The state is the one after the last token: one prediction run per emitted token.
    EXPECT_EQ(decoder.hState().value(0), static_cast<double>(c.tokens.size())) << c.name;
  }
}

TEST(RnntDecoder, FeedsFramesTokensAndTheLastPredictionStep) {
  Fakes fakes;
  fakes.predictionSteps = 3;
  // With frame 0 skipped, frame 1 emits 5 and 6 and reaches the cap, and frame 2 gives the blank.
  // That makes three prediction runs, fed with blank, 5 and 6.
  fakes.script = {5, 6, kBlank};
  RnntDecoder decoder(fakes.decoder, fakes.joint);
  decoder.decodeWithEOU(encoderOutput(3), 1, std::nullopt);
  const auto targets = fakes.decoder->recordedInputs();
  ASSERT_EQ(targets.size(), 3u);
  EXPECT_EQ(targets[0].at("targets").value(0), kBlank);
  EXPECT_EQ(targets[1].at("targets").value(0), 5);
  EXPECT_EQ(targets[2].at("targets").value(0), 6);  // the second token carries on at the next frame
  EXPECT_EQ(targets[0].at("target_length").value(0), 1);
  const auto joints = fakes.joint->recordedInputs();
  EXPECT_EQ(joints[0].at("encoder_step").value(0), 1.5);      // frame 1, read through the strides
  EXPECT_EQ(joints[1].at("decoder_step").value(0), 5.0);      // the third step of [1, 640, 3]
  EXPECT_EQ(joints[1].at("decoder_step").shape(), (quillory::ml::Shape{1, 640, 1}));

  // Without the reset the next call would start from token 6 and an h of 2, one for each emitted
  // token.
  decoder.resetState();
  fakes.script = {kBlank};
  decoder.decodeWithEOU(encoderOutput(1), 0, std::nullopt);
  const auto afterReset = fakes.decoder->recordedInputs().back();
  EXPECT_EQ(afterReset.at("targets").value(0), kBlank);
  EXPECT_EQ(afterReset.at("h_in").value(0), 0.0);
}

TEST(RnntDecoder, FusedStepAndItsMissingOutput) {
  Fakes fakes;
  // Frame 0 takes 7 and a blank and frame 1 ends the utterance, so the fused network runs 3 times.
  // The two separate networks are supplied as well but must stay idle.
  fakes.script = {7, kBlank, kEou};
  RnntDecoder decoder(fakes.decoder, fakes.joint, fakes.fused);
  const auto result = decoder.decodeWithEOU(encoderOutput(3), 0, std::nullopt);
  EXPECT_EQ(result.tokenIds, (std::vector<int>{7}));
  EXPECT_TRUE(result.eouDetected);
  EXPECT_EQ(fakes.fused->predictionCount(), 3);
  EXPECT_EQ(fakes.decoder->predictionCount() + fakes.joint->predictionCount(), 0);

  fakes.fusedWithoutH = true;
  // The token itself is present, so the error has to come from the missing state and name `h_out`.
  fakes.script = {8};
  try {
    decoder.decodeWithEOU(encoderOutput(1), 0, std::nullopt);
    FAIL() << "expected a missing output";
  } catch (const RnntDecoderError& error) {
    EXPECT_EQ(error.outputName(), "h_out");
    EXPECT_STREQ(error.what(), "RNNT decoder missing expected output: h_out");
  }
}

TEST(RnntDecoder, AFailedCallLeavesTheStateOfBefore) {
  // Over three frames this gives 5 at frame 0, 6 and 7 at frame 1, and 8 at frame 2, leaving 8 as
  // the last token and an h of 4.
  const std::deque<int> script = {5, kBlank, 6, 7, 8, kBlank};
  Fakes clean;
  clean.script = script;
  RnntDecoder reference(clean.decoder, clean.joint);
  const auto expected = reference.decodeWithEOU(encoderOutput(3), 0, std::nullopt);

  // The third prediction fails, after a token was already emitted in this call.
  Fakes faulty;
  // The third run is the first step of frame 1. By then the call has emitted 5 and moved its local
  // state on to an h of 1, all of which must vanish with the exception.
  faulty.failAtPrediction = 3;
  faulty.script = script;
  RnntDecoder decoder(faulty.decoder, faulty.joint);
  EXPECT_THROW(decoder.decodeWithEOU(encoderOutput(3), 0, std::nullopt), quillory::ml::ModelError);
  EXPECT_EQ(decoder.lastToken(), kBlank);
  EXPECT_EQ(decoder.hState().value(0), 0.0);

  // The failed call already took two answers from the script, so it is filled again for the retry.
  faulty.script = script;
  const auto again = decoder.decodeWithEOU(encoderOutput(3), 0, std::nullopt);
  EXPECT_EQ(again.tokenIds, expected.tokenIds);
  EXPECT_EQ(again.tokenFrames, expected.tokenFrames);
  EXPECT_EQ(decoder.lastToken(), reference.lastToken());
  EXPECT_EQ(decoder.hState().value(0), reference.hState().value(0));
}

}  // namespace
}  // namespace sonwick
