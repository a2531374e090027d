/*
 * Runs whole windows through the scripted fake models and checks both the tokens that come back
 * and the inputs the models recorded on the way: padded audio, lengths, masks, frame layout and
 * the growing token sequence. The static helpers that choose a token, read the sequence length and
 * turn ids into text are also called directly. A decoder built as a temporary may be gone before
 * the checks run, because the FakeCanary holds its own shared pointers to the models and their
 * records.
 */
#include "speech/asr/canary/CanaryWindowDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>

#include "platform/log/Logger.h"
#include "speech/asr/canary/FakeCanaryModels.h"
#include "speech/asr/parakeet/ASRError.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;
using testing::FakeCanaryScript;

// Must stay ten tokens long: the fake projection counts its script from position 9, the last
// prompt token, so another length would shift the script.
const std::vector<std::int32_t> windowEnglishPrompt(CanaryConfig::promptEnTranscribePnc.begin(),
                                              CanaryConfig::promptEnTranscribePnc.end());

// Counts the ones of a 0/1 mask, and also sums audio. For 240000 samples of 0.5 the float sum is
// exact, since the partial sums are multiples of 0.5 up to 120000.
float maskSum(const ml::MultiArray& mask) {
  const auto values = mask.toFloats();
  return std::accumulate(values.begin(), values.end(), 0.0f);
}

TEST(CanaryWindowDecoder, WritesTheScriptAfterThePromptUntilTheEndToken) {
  const auto fake = testing::fakeCanary({.tokens = {8, 9, 10}});
  CanaryWindowDecoder decoder(fake.models(), windowEnglishPrompt);
  const auto tokens = decoder.decodeWindow(std::vector<float>(16000, 0.1f));
  EXPECT_EQ(tokens, (std::vector<int>{8, 9, 10}));
  EXPECT_EQ(decoder.tokensToText(tokens), "good day.");
  // One decoder run per token and one for the end token; each sees the tokens so far.
  const auto steps = fake.decoder->recordedInputs();
  // The four runs read positions 9, 10, 11 and 12 and yield 8, 9, 10 and the end token 3, which
  // ends the loop and is not returned.
  ASSERT_EQ(steps.size(), 4u);
  const auto& last = steps.back();
  const std::vector<float> ids = last.at("input_ids").toFloats();
  // Ten prompt ids and three tokens fill 13 places; the fourteenth is still 0 and lies outside the
  // mask.
  EXPECT_EQ(std::vector<float>(ids.begin(), ids.begin() + 14),
            (std::vector<float>{16053, 7, 4, 16, 64, 64, 5, 9, 11, 13, 8, 9, 10, 0}));
  EXPECT_EQ(maskSum(last.at("decoder_mask")), 13.0f);

  // With an empty script the very first choice is the end token, so the result is empty.
  EXPECT_TRUE(CanaryWindowDecoder(testing::fakeCanary({}).models(), windowEnglishPrompt).decodeWindow({}).empty());
}

TEST(CanaryWindowDecoder, ThePreprocessorAlwaysSeesAFullZeroPaddedWindow) {
  const auto fake = testing::fakeCanary({});
  // One decoder serves all cases because their order matters: 500 after 240000, and the last 0
  // after 500, pass only if samples left in the kept buffer by the longer window are cleared.
  CanaryWindowDecoder decoder(fake.models(), windowEnglishPrompt);
  quillory::ScopedLogCapture log;
  const struct {
    std::size_t samples;
    std::int32_t length;
    bool warned;
  } cases[] = {{0, 0, false},           {1000, 1000, false}, {240000, 240000, false},
               {240001, 240000, true}, {500, 500, false},   {0, 0, false}};
  for (const auto& c : cases) {
    log.sink().clear();
    decoder.decodeWindow(std::vector<float>(c.samples, 0.5f));
    const auto in = fake.preprocessor->recordedInputs().back();
    EXPECT_EQ(in.at("audio_length").value(0), c.length) << c.samples;
    EXPECT_EQ(maskSum(in.at("audio_signal")), 0.5f * float(c.length)) << c.samples;
    ASSERT_FALSE(fake.encoder->recordedInputs().empty());
    // The fake preprocessor copies audio_length into processed_length, so the encoder must be told
    // the cut length, 240000 and not 240001.
    EXPECT_EQ(fake.encoder->recordedInputs().back().at("features_length").value(0), c.length);
    const std::vector<std::string> warning{"Audio 240001 samples > 15 s window; truncating to 240000"};
    EXPECT_EQ(log.sink().messages(), c.warned ? warning : std::vector<std::string>{}) << c.samples;
  }
}

TEST(CanaryWindowDecoder, TheEncoderLengthMarksTheValidFrames) {
  // The reported length is clamped to 1..188: none means all 188 frames, 0 and -4 still leave one
  // frame, and 500 is cut to 188.
  const std::vector<std::pair<std::optional<std::int32_t>, float>> cases{
      {std::nullopt, 188}, {100, 100}, {0, 1}, {-4, 1}, {188, 188}, {500, 188}};
  for (const auto& [length, valid] : cases) {
    const auto fake = testing::fakeCanary({.tokens = {}, .encoderLength = length});
    CanaryWindowDecoder(fake.models(), windowEnglishPrompt).decodeWindow(std::vector<float>(100));
    ASSERT_FALSE(fake.decoder->recordedInputs().empty());
    EXPECT_EQ(maskSum(fake.decoder->recordedInputs().front().at("encoder_mask")), valid) << length.value_or(-1);
  }
}

TEST(CanaryWindowDecoder, EncoderFramesReachTheDecoderFramesFirstWhateverTheirLayout) {
  for (const auto type : {ml::ElementType::float32, ml::ElementType::float16}) {
    const auto fake = testing::fakeCanary({});
    // Stored frames first ([188][1024]) but described channels first through the strides.
    fake.encoder->setHandler([type](const ml::FakeModel::Features&) {
      ml::MultiArray rows({188, 1024}, ml::ElementType::float32);
      // The value tells channel and frame apart, so a transposed copy shows up. The largest, 15 *
      // 100 + 187 = 1687, is below 2048, so float16 holds every value exactly.
      for (std::int64_t t = 0; t < 188; ++t) {
        for (std::int64_t h = 0; h < 1024; ++h) rows.dataAs<float>()[t * 1024 + h] = float((h % 16) * 100 + t);
      }
      const auto stored = rows.converted(type);
      // The strides put channel h of frame t at h + 1024 * t: channel 5 of frame 1 is element
      // 1029, value 501. Code that ignored them would read element 5 * 188 + 1 = 941, value 1300.
      // The owner goes along because `stored` is local to the handler.
      return ml::FakeModel::Features{
          {"encoder", ml::MultiArray::wrap(stored.data(), stored.storageBytes(), {1, 1024, 188}, type,
                                           {188 * 1024, 1, 1024}, stored.owner())}};
    });
    CanaryWindowDecoder(fake.models(), windowEnglishPrompt).decodeWindow({});
    const auto embeddings = fake.decoder->recordedInputs().front().at("encoder_embeddings");
    for (const std::int64_t t : {0, 1, 187}) {
      for (const std::int64_t h : {0, 5, 1023}) {
        const std::int64_t index[] = {0, t, h};
        EXPECT_EQ(embeddings.at(index), double((h % 16) * 100 + t)) << t << " " << h;
      }
    }
  }
}

TEST(CanaryWindowDecoder, TheDeclaredSequenceLengthBoundsTheTokens) {
  const auto fake = testing::fakeCanary({.tokens = {}, .endless = true, .inputIdsShape = {1, 64}});
  // 64 places less the ten of the prompt leave 54 tokens; the endless script never gives the end
  // token, so only the length stops the loop.
  EXPECT_EQ(CanaryWindowDecoder(fake.models(), windowEnglishPrompt).decodeWindow({}).size(), 54u);
  // A prompt that fills the sequence leaves no room for a token and runs no decoder.
  const auto full = testing::fakeCanary({.tokens = {}, .endless = true, .inputIdsShape = {1, 10}});
  EXPECT_TRUE(CanaryWindowDecoder(full.models(), windowEnglishPrompt).decodeWindow({}).empty());
  EXPECT_EQ(full.decoder->predictionCount(), 0);
  EXPECT_THROW(CanaryWindowDecoder(full.models(), {}), std::invalid_argument);

  const auto lengthOf = [](std::vector<ml::FeatureDescription> inputs) {
    ml::ModelDescription description;
    description.inputs = std::move(inputs);
    return CanaryWindowDecoder::decoderSequenceLength(ml::FakeModel(description, {}));
  };
  EXPECT_EQ(lengthOf({{"input_ids", ml::ElementType::int32, {1, 96}, {}}}), 96);
  EXPECT_EQ(lengthOf({{"input_ids", ml::ElementType::int32, {}, {}}}), 128);
  EXPECT_EQ(lengthOf({{"input_ids", ml::ElementType::int32, {1, -1}, {}}}), 128);
  EXPECT_EQ(lengthOf({{"input_ids", ml::ElementType::int32, {1, 0}, {}}}), 128);  // no room declared: not a length
  EXPECT_EQ(lengthOf({{"input_ids", ml::ElementType::int32, {1, 1}, {}}}), 1);
  EXPECT_EQ(lengthOf({}), 128);
}

TEST(CanaryWindowDecoder, MissingOutputsFailTheWindow) {
  using Features = ml::FakeModel::Features;
  const struct {
    const char* model;
    const char* message;
  } cases[] = {{"preprocessor", "Canary preprocessor produced no `processed`"},
               {"encoder", "Canary encoder produced no `encoder`"},
               {"decoder", "Canary decoder produced no `decoder`"},
               {"projection", "Canary projection produced no `logits`"}};
  // Just the named model returns nothing while the others keep working, so the error has to come
  // from that stage and carry its message.
  for (const auto& c : cases) {
    const auto fake = testing::fakeCanary({});
    const std::map<std::string, std::shared_ptr<ml::FakeModel>> byName{{"preprocessor", fake.preprocessor},
                                                                       {"encoder", fake.encoder},
                                                                       {"decoder", fake.decoder},
                                                                       {"projection", fake.projection}};
    byName.at(c.model)->setHandler([](const Features&) { return Features{}; });
    try {
      CanaryWindowDecoder(fake.models(), windowEnglishPrompt).decodeWindow({});
      // Reached only when nothing was thrown; an exception of another type is not caught here and
      // fails the test by itself.
      ADD_FAILURE() << c.model;
    } catch (const ASRError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("ASR processing failed: ") + c.message);
    }
  }
  // Too few frames for the decoder's 188 is a failure, not a read past the array.
  const auto fake = testing::fakeCanary({});
  fake.encoder->setHandler(
      [](const Features&) { return Features{{"encoder", ml::MultiArray({1, 1024, 100}, ml::ElementType::float32)}}; });
  EXPECT_THROW(CanaryWindowDecoder(fake.models(), windowEnglishPrompt).decodeWindow({}), ASRError);
}

TEST(CanaryWindowDecoder, TheFirstLargestLogitWins) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float lowest = std::numeric_limits<float>::lowest();
  const float inf = std::numeric_limits<float>::infinity();
  // A leading NaN must not become the running maximum, since 0.5 > NaN is false and index 1 could
  // then not win. Where no value stands out, as with all NaN or all -inf, index 0 is expected.
  const std::vector<std::pair<std::vector<float>, std::int64_t>> cases{
      {{0.1f, 0.7f, 0.7f, 0.2f}, 1}, {{nan, 0.5f, nan}, 1}, {{lowest, lowest}, 0}, {{-inf, -inf}, 0},
      {{nan, nan}, 0},               {{-3.0f, -1.0f}, 1},   {{inf, inf}, 0}};
  for (const auto& [values, index] : cases) {
    EXPECT_EQ(CanaryWindowDecoder::selectToken(ml::MultiArray::fromFloats({1, 1, std::int64_t(values.size())}, values)).first,
              index);
  }
  // 1, 3 and 2 are exact in float16, so the selected value can be compared for equality.
  const std::vector<float> halves{1.0f, 3.0f, 2.0f};
  const auto selected = CanaryWindowDecoder::selectToken(ml::MultiArray::fromFloats({3}, halves).converted(ml::ElementType::float16));
  EXPECT_EQ(selected, (std::pair<std::int64_t, float>{1, 3.0f}));
}

TEST(CanaryWindowDecoder, TokensBecomeTrimmedTextWithoutTags) {
  const PieceVocabulary vocabulary{{1, "\u2581Good"}, {2, "\u2581day"}, {3, "."}, {4, "<|en|>"}, {5, "\u2581"},
                                   {6, "<|a|b|>"}, {7, "\t"}, {8, "<|"}, {9, "\n"}, {10, "\u3000"}};
  // In the third case the pieces join to " Good", two lone spaces and " day" once the tag is gone,
  // which leaves three spaces between the words; only the outer one is trimmed. Piece 10, the
  // ideographic space, is trimmed at the end just like the tab.
  const std::vector<std::pair<std::vector<int>, std::string>> cases{
      {{1, 2, 3}, "Good day."},
      {{4, 1, 2}, "Good day"},
      {{1, 5, 4, 5, 2}, "Good   day"},  // the spaces around a tag stay
      {{1, 99, 2}, "Good day"},           // ids without a piece are skipped
      {{6, 1}, "<|a|b|> Good"},           // a "|" inside is no tag
      {{8, 1, 2}, "<| Good day"},
      {{7, 1, 7, 10}, "Good"},
      {{9, 1, 9}, "\n Good\n"},           // line breaks are not trimmed
      {{5, 4, 5}, ""},
      {{}, ""}};
  for (const auto& [tokens, text] : cases) {
    EXPECT_EQ(CanaryWindowDecoder::tokensToText(tokens, vocabulary), text) << text;
  }
}

}  // namespace
}  // namespace sonwick
