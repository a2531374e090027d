// The unified front end and greedy decoder over fake models.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/ml/FakeModel.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/streaming/unified/UnifiedMelExtractor.h"
#include "speech/streaming/unified/UnifiedRnntDecoder.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;

TEST(UnifiedMelExtractor, ValidFramesAndNormalisation) {
  UnifiedMelExtractor mel(128, 16000);
  ASSERT_EQ(mel.totalFrames(), 101);
  std::vector<float> audio(16000);
  for (std::size_t i = 0; i < audio.size(); ++i) audio[i] = static_cast<float>(0.1 * std::sin(i * 0.3) + 0.01 * (i % 7));
  struct Case {
    std::int64_t valid;
    std::int32_t frames;
  };
  for (const auto& c : std::vector<Case>{{0, 0}, {159, 0}, {160, 1}, {8000, 50}, {16000, 100}, {99999, 101}}) {
    const auto f = mel.extract(audio, c.valid);
    EXPECT_EQ(f.mel.shape(), (ml::Shape{1, 128, 101}));
    EXPECT_EQ(f.melLength.value(0), c.frames) << c.valid;
    const auto values = f.mel.toFloats();
    for (std::int64_t m = 0; m < 128; ++m) {
      double sum = 0;
      for (std::int64_t t = 0; t < 101; ++t) {
        const float v = values[static_cast<std::size_t>(m * 101 + t)];
        if (t >= c.frames) {
          ASSERT_EQ(v, 0.0f) << "frame past the valid ones, case " << c.valid;
        }
        sum += v;
      }
      // Each band has zero mean over the valid frames (and one valid frame normalises to 0).
      EXPECT_NEAR(sum, 0.0, 1e-3) << c.valid;
    }
  }
}

ml::ModelDescription decoderDescription() {
  ml::ModelDescription d;
  d.inputs = {{"targets", ml::ElementType::int32, {1, 1}, {}},
              {"target_length", ml::ElementType::int32, {1}, {}},
              ml::floatFeature("h_in", {2, 1, 640}),
              ml::floatFeature("c_in", {2, 1, 640})};
  return d;
}

ml::ModelDescription jointDescription() {
  ml::ModelDescription d;
  d.inputs = {ml::floatFeature("encoder_step", {1, -1, 1}), ml::floatFeature("decoder_step", {1, 1, 1})};
  return d;
}

TEST(UnifiedMelExtractor, FramesReusedAcrossOverlappingWindowsMatchAFreshExtraction) {
  // Windows of 96 frames of 1,280 samples moving 13 frames at a time over a varied signal, the
  // first ones shorter than a window, the last one short of its end.
  const std::int64_t window = 96 * 1280, step = 13 * 1280;
  std::vector<float> stream(static_cast<std::size_t>(window + 9 * step));
  for (std::size_t i = 0; i < stream.size(); ++i) {
    stream[i] = static_cast<float>(0.2 * std::sin(static_cast<double>(i) * (0.01 + 1e-7 * static_cast<double>(i))) +
                                   0.01 * static_cast<double>((i * 7919) % 13) / 13.0);
  }
  UnifiedMelExtractor reusing(128, window), fresh(128, window);
  for (std::int64_t end = 26 * 1280; end <= static_cast<std::int64_t>(stream.size()) + step; end += step) {
    const std::int64_t last = std::min<std::int64_t>(end, static_cast<std::int64_t>(stream.size()) - 5000);
    const std::int64_t start = (std::max<std::int64_t>(0, last - window) + 1279) / 1280 * 1280;
    std::vector<float> buffer(static_cast<std::size_t>(window), 0.0f);
    std::copy(stream.begin() + start, stream.begin() + last, buffer.begin());
    const auto a = reusing.extract(buffer, last - start, start / 160).mel.toFloats();
    const auto b = fresh.extract(buffer, last - start).mel.toFloats();
    ASSERT_EQ(a, b) << "window ending at " << last;
  }
}

// Decoder: "decoder" holds the token fed; h and c pass through. Joint: the handler decides.
struct FakeTransducer {
  UnifiedConfig config = UnifiedConfig::english(13, 13);
  std::shared_ptr<ml::FakeModel> decoder = std::make_shared<ml::FakeModel>(
      decoderDescription(), [](const ml::FakeModel::Features& in) {
        const float token = static_cast<float>(in.at("targets").value(0));
        return ml::FakeModel::Features{{"decoder", ml::MultiArray::fromFloats({1, 1, 1}, std::vector<float>{token})},
                                       {"h_out", in.at("h_in").copy()},
                                       {"c_out", in.at("c_in").copy()}};
      });
  std::shared_ptr<ml::FakeModel> joint;
  explicit FakeTransducer(std::function<int(float frameValue, float lastToken)> choose) {
    joint = std::make_shared<ml::FakeModel>(jointDescription(), [choose](const ml::FakeModel::Features& in) {
      const std::int32_t id = choose(static_cast<float>(in.at("encoder_step").value(0)),
                                     static_cast<float>(in.at("decoder_step").value(0)));
      return ml::FakeModel::Features{{"token_id", ml::MultiArray::fromInts({1, 1, 1}, std::vector<std::int32_t>{id})},
                                     {"token_prob", ml::MultiArray::fromFloats({1, 1, 1}, std::vector<float>{0.5f})}};
    });
  }
};

// [1, 2, T] with the frame's value in channel 0.
ml::MultiArray encoderOutput(const std::vector<float>& frames) {
  const auto t = static_cast<std::int64_t>(frames.size());
  std::vector<float> values(frames);
  values.resize(frames.size() * 2, 0.0f);
  return ml::MultiArray::fromFloats({1, 2, t}, values);
}

TEST(UnifiedRnntDecoder, GreedySteps) {
  {
    FakeTransducer f([](float, float) { return 1024; });
    UnifiedRnntDecoder d(f.decoder, f.joint, f.config);
    EXPECT_TRUE(d.decode(encoderOutput({1, 2, 3}), 0, 3, 50).empty());
    EXPECT_EQ(d.lastToken(), 1024);
  }
  {
    FakeTransducer f([](float, float) { return 7; });  // never blank
    UnifiedRnntDecoder d(f.decoder, f.joint, f.config);
    const auto e = d.decode(encoderOutput({1, 2}), 1, 2, 100);
    ASSERT_EQ(e.size(), 10u);
    for (const auto& x : e) EXPECT_EQ(x, (UnifiedRnntDecoder::Emission{7, 101, 0.5f}));
  }
  {
    // No symbols allowed per frame: every frame is skipped, even where the joint has a token.
    FakeTransducer f([](float, float last) { return last == 7 ? 1024 : 7; });
    f.config.maxSymbolsPerFrame = 0;
    UnifiedRnntDecoder d(f.decoder, f.joint, f.config);
    EXPECT_TRUE(d.decode(encoderOutput({1, 2}), 0, 2, 0).empty());
  }
  {
    // A frame's value is its token, emitted once (the last token fed suppresses a repeat).
    FakeTransducer f([](float frame, float last) { return frame > 0 && frame != last ? static_cast<int>(frame) : 1024; });
    UnifiedRnntDecoder d(f.decoder, f.joint, f.config);
    const auto first = d.decode(encoderOutput({5, 5, 6, 0}), 0, 3, 0);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].token, 5);
    EXPECT_EQ(first[1], (UnifiedRnntDecoder::Emission{6, 2, 0.5f}));
    EXPECT_EQ(d.lastToken(), 6);
    // The next call continues the hypothesis: token 6 is not emitted again.
    EXPECT_TRUE(d.decode(encoderOutput({6, 6}), 0, 2, 3).empty());
    // A failing joint leaves the state as it was; the retry decodes as a clean run.
    f.joint->failNextPrediction("joint down");
    EXPECT_THROW(d.decode(encoderOutput({8, 9}), 0, 2, 5), ml::ModelError);
    EXPECT_EQ(d.lastToken(), 6);
    EXPECT_EQ(d.decode(encoderOutput({8, 9}), 0, 2, 5).size(), 2u);
  }
  {
    FakeTransducer f([](float, float) { return 1; });
    f.joint->setHandler([](const ml::FakeModel::Features&) { return ml::FakeModel::Features{}; });
    UnifiedRnntDecoder d(f.decoder, f.joint, f.config);
    try {
      d.decode(encoderOutput({1}), 0, 1, 0);
      FAIL();
    } catch (const ASRError& e) {
      EXPECT_STREQ(e.what(), "ASR processing failed: Unified joint decision missing token_id");
    }
    f.decoder->setHandler([](const ml::FakeModel::Features&) { return ml::FakeModel::Features{}; });
    EXPECT_THROW(d.decode(encoderOutput({1}), 0, 1, 0), ASRError);
  }
}

}  // namespace
}  // namespace sonwick
