/*
 * Checks the synthesis steps one by one and then the whole chunk path against fake models. The
 * noise is compared with a second implementation, and the fake acoustic model returns its noise
 * input as audio, so the audio of a chunk can be predicted exactly. Models builds the pair of
 * fakes and chunkError turns an expected throw into a value to inspect. The fakes also record
 * their inputs and count predictions, which shows what reached each model and which refusals came
 * before a model ran.
 */
#include "speech/tts/paradee/ParadeeSynthesisCore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/ml/FakeModel.h"
#include "speech/tts/paradee/ParadeeError.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;
namespace core = ParadeeSynthesisCore;
using Kind = ParadeeError::Kind;

// SplitMix64 and Box-Muller written out from their definitions.
std::vector<float> referenceNoise(std::uint64_t seed, std::size_t count) {
  std::uint64_t s = seed == 0 ? 0x9E3779B97F4A7C15ull : seed;
  // Captures the state by reference, so each call moves the sequence on by one step.
  const auto next = [&s] {
    s += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = s;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  };
  // Copied in as a bit pattern because the results are compared for exact equality. It lies one
  // step below the float nearest to two pi, so a library constant in its place could change
  // values.
  std::uint32_t bits = 0x40C90FDA;
  float twoPi = 0;
  std::memcpy(&twoPi, &bits, 4);
  std::vector<float> out;
  while (out.size() < count) {
    // Dividing by 16777216, which is 2^24, is exact and so gives the same float as a
    // multiplication by 2^-24.
    const float u1 = static_cast<float>((next() >> 40) + 1) / 16777216.0F;
    const float u2 = static_cast<float>((next() >> 40) + 1) / 16777216.0F;
    const float r = std::sqrt(-2.0F * std::log(u1));
    out.push_back(std::cos(u2 * twoPi) * r);
    if (out.size() < count) out.push_back(std::sin(u2 * twoPi) * r);
  }
  return out;
}

TEST(ParadeeSynthesisCore, NoiseDurationsAndExpansion) {
  // The odd count covers the last value, whose sine partner is dropped.
  EXPECT_EQ(core::noise(7, 1001), referenceNoise(7, 1001));
  EXPECT_EQ(core::noise(0, 64), core::noise(0x9E3779B97F4A7C15ull, 64));
  EXPECT_NE(core::noise(7, 64), core::noise(8, 64));
  // 0.4 rounds to 0 and is lifted to 1, 1.5 and 2.5 both go to the even 2, and -3 is lifted to 1.
  EXPECT_EQ(core::frameDurations({0.4F, 1.5F, 2.5F, -3.0F}, 1.0F), (std::vector<int>{1, 2, 2, 1}));
  // The quotients are 2.5 and 1.5, both halfway cases that end at 2.
  EXPECT_EQ(core::frameDurations({1.25F, 0.75F}, 0.5F), (std::vector<int>{2, 2}));
  EXPECT_EQ(core::frameDurations({3.0F}, 2.0F), (std::vector<int>{2}));  // 1.5 to even
  // The rows are {1, 2} and {3, 4}; in each, the first token is repeated twice and the second
  // stands once.
  EXPECT_EQ(core::expandFrames({1, 2, 3, 4}, 2, {2, 1}), (std::vector<float>{1, 1, 2, 3, 3, 4}));
}

TEST(ParadeeSynthesisCore, PhonemeChunks) {
  // 1,200 symbols without breaks: 510, 510 and 180; combining marks count alone.
  const auto chunks = core::phonemeChunks(std::string(1200, 'a'));
  ASSERT_EQ(chunks.size(), 3U);
  EXPECT_EQ(chunks[0].size(), 510U);
  EXPECT_EQ(chunks[2].size(), 180U);
  std::string marked;
  for (int i = 0; i < 300; ++i) marked += "e\u0301";
  // 300 pairs are 600 scalars, more than one chunk holds. Counted as visible characters they would
  // be 300 and fit in one.
  EXPECT_EQ(core::phonemeChunks(marked).size(), 2U);
  // Outer white space is dropped, while the closing full stop stays with its chunk.
  EXPECT_EQ(core::phonemeChunks("  h\u0259\u02C8lo\u028A.  "), (std::vector<std::string>{"h\u0259\u02C8lo\u028A."}));
  EXPECT_TRUE(core::phonemeChunks(" \n ").empty());
}

ml::ModelDescription inputsOf(std::vector<std::pair<std::string, ml::ElementType>> features, bool voice) {
  if (voice) features.emplace_back("voice", ml::ElementType::int32);
  ml::ModelDescription description;
  for (const auto& [name, type] : features) description.inputs.push_back({name, type, {}, {}, {}});
  return description;
}

// A text model answering `durations` and features of the token ids; an acoustic model answering
// its noise as audio (or `audioShape` of zeros when given). With `voice` both take a voice input.
struct Models {
  // The lambdas capture the durations and the shape by value, because the fakes call them after
  // the constructor's arguments are gone.
  explicit Models(std::vector<float> durations, ml::Shape audioShape = {}, bool voice = false)
      : text(inputsOf({{"input_ids", ml::ElementType::int32}}, voice), [durations](const ml::FakeModel::Features& in) {
          const auto n = in.at("input_ids").shape()[1];
          std::vector<float> d(static_cast<std::size_t>(n), 1.0F);
          // Copies no more durations than there are tokens; tokens past the list keep 1.0, which
          // is one frame at speed 1.
          std::copy(durations.begin(), durations.begin() + std::min<std::int64_t>(n, durations.size()), d.begin());
          // "d" has a leading axis of 1 and "asr_tok" has none, so a chunk run takes both layouts
          // through readFloatOutput.
          return ml::FakeModel::Features{
              {"duration", ml::MultiArray::fromFloats({1, n}, d)},
              {"d", ml::MultiArray::fromFloats({1, 224, n}, std::vector<float>(static_cast<std::size_t>(224 * n), 0.5F))},
              {"asr_tok", ml::MultiArray::fromFloats({512, n}, std::vector<float>(static_cast<std::size_t>(512 * n)))}};
        }),
        acoustic(inputsOf({{"en", ml::ElementType::float32}, {"asr", ml::ElementType::float32},
                         {"noise", ml::ElementType::float32}},
                        voice),
                 [audioShape](const ml::FakeModel::Features& in) {
          const auto& noise = in.at("noise");
          if (!audioShape.empty()) return ml::FakeModel::Features{{"audio", ml::MultiArray(audioShape, ml::ElementType::float32)}};
          return ml::FakeModel::Features{{"audio", noise.copy()}};
        }) {}
  ml::FakeModel text;
  ml::FakeModel acoustic;
};

// Only a ParadeeError is caught; another exception leaves the helper and fails the test. When
// nothing is thrown the failure is recorded, and the last return merely supplies a value.
ParadeeError chunkError(Models& m, const std::vector<std::int32_t>& ids, float speed) {
  try {
    core::synthesizeChunk(ids, std::nullopt, 1, m.text, m.acoustic, speed);
  } catch (const ParadeeError& e) {
    return e;
  }
  ADD_FAILURE() << "no error";
  return ParadeeError::notInitialized();
}

TEST(ParadeeSynthesisCore, ChunksThroughBothModels) {
  // At speed 1 these become 2, 1 and 3 frames: 2.4 rounds down and 0.2 is lifted to one.
  Models m({2.4F, 0.2F, 3.0F}, {}, true);
  const auto audio = core::synthesizeChunk({0, 5, 0}, 6, 9, m.text, m.acoustic, 1.0F);
  EXPECT_EQ(audio, referenceNoise(9, 6 * 600));  // 2 + 1 + 3 frames
  const auto acousticIn = m.acoustic.recordedInputs().at(0);
  EXPECT_EQ(acousticIn.at("en").shape(), (ml::Shape{1, 224, 6}));
  EXPECT_EQ(acousticIn.at("asr").shape(), (ml::Shape{1, 512, 6}));
  EXPECT_EQ(acousticIn.at("voice").dataAs<std::int32_t>()[0], 6);
  EXPECT_EQ(m.text.recordedInputs().at(0).at("voice").dataAs<std::int32_t>()[0], 6);
  // Without a voice index neither model is given one: models that take a voice input refuse.
  EXPECT_EQ(std::string(chunkError(m, {0, 5, 0}, 1.0F).what()),
            "Paradee CoreML prediction failed: missing input 'voice'");

  // Exactly 4000 frames pass; 4001 overflow.
  Models full({3998.0F});
  EXPECT_EQ(core::synthesizeChunk({0, 1, 0}, std::nullopt, 1, full.text, full.acoustic, 1.0F).size(), 2'400'000U);
  Models over({3999.0F});
  const auto overflow = chunkError(over, {0, 1, 0}, 1.0F);
  EXPECT_EQ(overflow.kind(), Kind::durationOverflow);
  EXPECT_EQ(overflow.payload(), "4001/4000");
  // The total is refused after the text model has answered but before the acoustic model runs.
  EXPECT_EQ(over.acoustic.predictionCount(), 0);
}

TEST(ParadeeSynthesisCore, ChunkFaults) {
  Models m({1.0F});
  const struct {
    std::vector<std::int32_t> ids;
    float speed;
    const char* message;
  } cases[] = {
      {{0, 0}, 1.0F, "Paradee input processing failed: token count 2 out of range (3...512)"},
      {std::vector<std::int32_t>(513), 1.0F, "Paradee input processing failed: token count 513 out of range (3...512)"},
      {{0, 1, 0}, 0.0F, "Paradee input processing failed: speed 0.0 is outside above 0.0"},
      {{0, 1, 0}, -1.5F, "Paradee input processing failed: speed -1.5 is outside above 0.0"},
      {{0, 1, 0}, std::nanf(""), "Paradee input processing failed: speed nan is outside above 0.0"},
      {{0, 1, 0}, INFINITY, "Paradee input processing failed: speed inf is outside above 0.0"},
      {{0, 1, 0}, -INFINITY, "Paradee input processing failed: speed -inf is outside above 0.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(std::string(chunkError(m, c.ids, c.speed).what()), c.message);
  // All the refusals above come before the first prediction, so the text model has not been
  // called.
  EXPECT_EQ(m.text.predictionCount(), 0);

  // Audio of [1, 1, F x 600] and of [F x 600] are read; [1, F x 600 + 1] is refused.
  for (const ml::Shape& shape : {ml::Shape{1, 1, 1800}, ml::Shape{1800}}) {
    // Three tokens of one frame each at 600 samples a frame make the 1800 samples expected here.
    Models shaped({1.0F}, shape);
    EXPECT_EQ(core::synthesizeChunk({0, 1, 0}, std::nullopt, 1, shaped.text, shaped.acoustic, 1.0F).size(), 1800U);
  }
  Models wrong({1.0F}, {1, 1801});
  EXPECT_EQ(std::string(chunkError(wrong, {0, 1, 0}, 1.0F).what()),
            "Paradee CoreML prediction failed: output 'audio' has shape [1, 1801], expected 1\u00D71800");
  // The fake's failure has to come back as a ParadeeError that carries its text.
  m.text.failNextPrediction("boom");
  EXPECT_EQ(std::string(chunkError(m, {0, 1, 0}, 1.0F).what()), "Paradee CoreML prediction failed: boom");

  // An output that is missing, empty or of another type.
  const auto outputError = [](const ml::DictionaryFeatureProvider& outputs) {
    try {
      core::readFloatOutput(outputs, "d", 1, 3);
    } catch (const ParadeeError& e) {
      return std::string(e.what());
    }
    return std::string("read");
  };
  ml::DictionaryFeatureProvider outputs;
  EXPECT_EQ(outputError(outputs), "Paradee CoreML prediction failed: missing output 'd'");
  // A default-made array is present under its name but not valid, and is reported in the same way
  // as an absent one.
  outputs.set("d", ml::MultiArray());
  EXPECT_EQ(outputError(outputs), "Paradee CoreML prediction failed: missing output 'd'");
  // The shape is the right one, so only the element type can be the cause.
  outputs.set("d", ml::MultiArray({1, 3}, ml::ElementType::int32));
  EXPECT_EQ(outputError(outputs), "Paradee CoreML prediction failed: output 'd' is not float32");
  outputs.set("d", ml::MultiArray::fromFloats({1, 3}, std::vector<float>{1, 2, 3}));
  EXPECT_EQ(core::readFloatOutput(outputs, "d", 1, 3), (std::vector<float>{1, 2, 3}));
  // Rows padded past their length, and channels laid out innermost, are read by their strides.
  auto storage = std::make_shared<std::vector<float>>(std::vector<float>{1, 2, 3, -1, 4, 5, 6, -1});
  // Strides count elements: the second row starts at element 4, and the -1 that pads each row must
  // not be read.
  outputs.set("d", ml::MultiArray::wrap(storage->data(), 8 * sizeof(float), {1, 2, 3}, ml::ElementType::float32,
                                        {8, 4, 1}, storage));
  EXPECT_EQ(core::readFloatOutput(outputs, "d", 2, 3), (std::vector<float>{1, 2, 3, 4, 5, 6}));
  // The same numbers with the channels interleaved: row 0 takes elements 0, 2 and 4, row 1 takes
  // 1, 3 and 5. Here the -1 at element 3 is data.
  outputs.set("d", ml::MultiArray::wrap(storage->data(), 6 * sizeof(float), {1, 2, 3}, ml::ElementType::float32,
                                        {6, 1, 2}, storage));
  EXPECT_EQ(core::readFloatOutput(outputs, "d", 2, 3), (std::vector<float>{1, 3, 4, 2, -1, 5}));
}

}  // namespace
}  // namespace sonwick
