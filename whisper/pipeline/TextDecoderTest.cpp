// The decoder's inputs, the prompt layout of a window and the cache update of one step.
#include "whisper/pipeline/TextDecoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/ErrorMatchers.h"
#include "tests/support/SharedUntilTestsEnd.h"
#include "whisper/core/WhisperError.h"
#include "whisper/pipeline/ToneModels.h"

namespace murmel {
namespace {

using quillory::testing::throwsError;

// These models are shared by the tests below, so a setting changed on their decoder outlasts the
// test that changed it and has to be put back.
auto& decoderModels = quillory::testing::SharedUntilTestsEnd<testing::ToneModels>::make([] { return testing::ToneModels(); });

testing::ToneModels& decoderToneModels() { return decoderModels.get(); }

TEST(TextDecoder, PreparesAndResetsItsInputs) {
  auto& decoder = *decoderToneModels().textDecoder;
  EXPECT_EQ(decoder.logitsSize(), 51865);
  EXPECT_TRUE(decoder.supportsWordTimestamps());
  DecodingInputs inputs = decoder.prepareDecoderInputs({50258});
  // The flat index into this cache is row * 224 + column, so value(5) further down reads row 0,
  // column 5.
  EXPECT_EQ(inputs.keyCache.shape(), (quillory::ml::Shape{1, 64, 1, 224}));
  EXPECT_EQ(inputs.alignmentWeights.shape(), (quillory::ml::Shape{224, 1500}));
  EXPECT_EQ(inputs.kvCacheUpdateMask.value(0), 1);
  EXPECT_EQ(inputs.decoderKeyPaddingMask.value(1), -10000);

  // One step's update lands in column 5; the masks move on; the reset restores them.
  const auto keys = quillory::ml::MultiArray::fromFloats({1, 64, 1, 1}, std::vector<float>(64, 2.0f));
  // A step's slice holds 64 numbers, one for each row of a single column; the same slice serves as
  // keys and values here because only the position matters.
  TextDecoding::updateKVCache(inputs.keyCache, keys, inputs.valueCache, keys, 5);
  EXPECT_EQ(inputs.keyCache.value(5), 2.0);
  EXPECT_EQ(inputs.keyCache.value(4), 0.0);
  // Columns run from 0 to 223, so 224 is the first index that must be refused and 223, checked
  // next, the last that must be accepted.
  EXPECT_THAT([&] { TextDecoding::updateKVCache(inputs.keyCache, keys, inputs.valueCache, keys, 224); },
              throwsError<WhisperError>(WhisperError::Kind::decodingLogitsFailed,
                                        "The model's key/value cache update does not fit the cache"));
  EXPECT_NO_THROW(TextDecoding::updateKVCache(inputs.keyCache, keys, inputs.valueCache, keys, 223));
  // Imitates the state after 57 steps, with the open update position moved from 0 to 57, so that
  // the reset has something to undo.
  inputs.cacheLength.setValue(0, 57);
  inputs.kvCacheUpdateMask.setValue(0, 0);
  inputs.kvCacheUpdateMask.setValue(57, 1);
  inputs.reset(224);
  EXPECT_EQ(inputs.cacheLength.value(0), 0);
  EXPECT_EQ(inputs.kvCacheUpdateMask.value(0), 1);
  EXPECT_EQ(inputs.kvCacheUpdateMask.value(57), 0);
  EXPECT_EQ(inputs.keyCache.value(5), 2.0);  // the caches keep their contents

  // A decoder without a model can report no sizes, and the embedding size is the one named in the
  // error. The message is read in a catch block, with FAIL() covering the case where nothing is
  // thrown.
  TextDecoder empty;
  try {
    empty.prepareDecoderInputs({50258});
    FAIL();
  } catch (const WhisperError& error) {
    EXPECT_EQ(error.message(), "Unable to determine kvCacheEmbedDim");
  }
}

TEST(TextDecoder, CacheUpdateFillsItsColumnInEveryRow) {
  namespace ml = quillory::ml;
  // Every row gets its own number, and keys are positive while values are negative, so mixed-up
  // rows or swapped caches would show. Halves and whole numbers up to 64 are exact in 16 bits,
  // which lets the checks below compare for equality after conversion.
  std::vector<float> keys(64), values(64);
  for (std::size_t j = 0; j < keys.size(); ++j) {
    keys[j] = 0.5f + float(j);
    values[j] = -1.0f - float(j);
  }
  const auto keys32 = ml::MultiArray::fromFloats({1, 64, 1, 1}, keys);
  const auto values32 = ml::MultiArray::fromFloats({1, 64, 1, 1}, values);
  // The model's own 16-bit updates are stored as they are; 32-bit ones are converted.
  for (const ml::ElementType type : {ml::ElementType::float16, ml::ElementType::float32}) {
    // Fresh inputs for each element type keep the first round's writes from satisfying the second
    // round's checks.
    DecodingInputs inputs = decoderToneModels().textDecoder->prepareDecoderInputs({50258});
    TextDecoding::updateKVCache(inputs.keyCache, keys32.converted(type), inputs.valueCache, values32.converted(type), 223);
    for (std::int64_t j = 0; j < 64; ++j) {
      // For j = 2 this reads flat index 2 * 224 + 223 = 671 and expects 2.5 in the key cache.
      EXPECT_EQ(inputs.keyCache.value(j * 224 + 223), keys[static_cast<std::size_t>(j)]) << j;
      EXPECT_EQ(inputs.valueCache.value(j * 224 + 223), values[static_cast<std::size_t>(j)]) << j;
      // The neighbouring column must stay zero, which shows that the write did not spill over
      // within a row.
      EXPECT_EQ(inputs.keyCache.value(j * 224 + 222), 0.0) << j;
    }
  }
}

TEST(TextDecoder, AlignmentWeightsLandInTheRowAfterTheStep) {
  namespace ml = quillory::ml;
  std::vector<float> weights(1500);
  // The weights cycle through 0.25, 1.25, 2.25 and 3.25: exact in 16 bits and never zero, so a
  // zero in the cache means an untouched cell.
  for (std::size_t i = 0; i < weights.size(); ++i) weights[i] = 0.25f + float(i % 4);
  const auto f32 = ml::MultiArray::fromFloats({1, 1500}, weights);
  const ml::MultiArray f16 = f32.converted(ml::ElementType::float16);
  const ml::MultiArray narrow = ml::MultiArray::fromFloats({1, 40}, std::vector<float>(weights.begin(), weights.begin() + 40));
  struct Row {
    ml::ElementType cache;
    const ml::MultiArray* slice;
    std::int64_t columns;
  };
  // The cases cover a conversion from 32 to 16 bits, a plain copy in each width, and a slice
  // narrower than the cache row.
  for (const Row& row : {Row{ml::ElementType::float16, &f32, 1500}, Row{ml::ElementType::float16, &f16, 1500},
                         Row{ml::ElementType::float32, &f32, 1500}, Row{ml::ElementType::float16, &narrow, 40}}) {
    ml::MultiArray cache({224, 1500}, row.cache);
    // Step 6 belongs in row 7, which begins at flat index 7 * 1500 = 10500; row 6 is checked below
    // to have stayed empty.
    TextDecoding::updateAlignmentWeights(cache, *row.slice, 6);
    for (std::int64_t c : {std::int64_t{0}, std::int64_t{1}, std::int64_t{3}, row.columns - 1}) {
      EXPECT_EQ(cache.value(7 * 1500 + c), weights[static_cast<std::size_t>(c)]) << c;
    }
    if (row.columns < 1500) {
      EXPECT_EQ(cache.value(7 * 1500 + row.columns), 0.0);  // nothing past the slice
    }
    EXPECT_EQ(cache.value(6 * 1500), 0.0);
    TextDecoding::updateAlignmentWeights(cache, *row.slice, 0);  // the first step fills row 1
    EXPECT_EQ(cache.value(1500 + 1), weights[1]);
    // Index 223 would mean row 224, one past the end; the call has to return without throwing.
    TextDecoding::updateAlignmentWeights(cache, *row.slice, 223);  // no row after the last: ignored
  }
}

TEST(TextDecoder, LaysOutTheWindowPrompt) {
  auto& decoder = *decoderToneModels().textDecoder;
  DecodingInputs inputs = decoder.prepareDecoderInputs({50258});
  struct Case {
    const char* name;
    std::optional<DecodingOptions> options;
    bool multilingual;
    std::vector<std::int64_t> expected;
  };
  DecodingOptions german;
  german.language = "de";
  german.task = DecodingTask::translate;
  // A language the tokenizer does not know ends up with 50259, the same token as the default
  // options, and leaving out timestamps swaps 50364 for 50363.
  DecodingOptions unknown;
  unknown.language = "xx";
  unknown.withoutTimestamps = true;
  DecodingOptions prompted;
  // Of these 200 tokens 198 stay ordinary text, yet the layout below expects only 109, so the
  // previous text is shortened as well as filtered. As the ordinary ones are all 7, the test does
  // not show which end is kept.
  std::vector<std::int64_t> previous(200, 7);
  previous[195] = 50300;  // special ids among the previous text are dropped, the first of them too
  previous[196] = 50257;
  prompted.promptTokens = previous;
  // The two special ids vanish from the prefix too, leaving 5 and 6 after the timestamp token.
  prompted.prefixTokens = std::vector<std::int64_t>{5, 50259, 50257, 6};
  std::vector<std::int64_t> promptLayout = {50361};
  promptLayout.insert(promptLayout.end(), 109, 7);
  promptLayout.insert(promptLayout.end(), {50258, 50259, 50359, 50364, 5, 6});
  const std::vector<Case> cases = {
      {"no options", std::nullopt, true, {50258}},
      {"defaults", DecodingOptions{}, true, {50258, 50259, 50359, 50364}},
      {"language and task", german, true, {50258, 50261, 50358, 50364}},
      {"unknown language, no timestamps", unknown, true, {50258, 50259, 50359, 50363}},
      {"English-only model", DecodingOptions{}, false, {50258, 50364}},
      {"previous text and prefix", prompted, true, promptLayout},
  };
  // The same inputs serve all cases, so each call must replace the earlier prompt and not append
  // to it.
  for (const auto& c : cases) {
    decoder.setModelMultilingual(c.multilingual);
    decoder.prefillDecoderInputs(inputs, c.options);
    EXPECT_EQ(inputs.initialPrompt, c.expected) << c.name;
  }
  // Undoes the English-only case on the shared decoder.
  decoder.setModelMultilingual(true);
  TextDecoder withoutTokenizer;
  EXPECT_THAT([&] { withoutTokenizer.prefillDecoderInputs(inputs, DecodingOptions{}); },
              throwsError<WhisperError>(WhisperError::Kind::tokenizerUnavailable, "Tokenizer is unavailable"));
}

// The options' suppressed tokens reach the filters only below the first special token.
TEST(TextDecoder, SuppressesOnlyTextTokensTheOptionsName) {
  auto& models = decoderToneModels();
  DecodingOptions options;
  // Blank suppression and timestamps are switched off so that the infinities collected below come
  // from the suppressed list alone.
  options.suppressBlank = false;
  options.withoutTimestamps = true;
  options.suppressTokens = {5, 50256, 50257, 50300};
  // Both positions are 3 to match the three prompt tokens handed to the filters below.
  const auto filters = models.textDecoder->prepareLogitsFilters(options, 3, 3, *models.tokenizer);
  // All logits start at zero, so an infinite one can only have been written by a filter.
  auto logits = quillory::ml::MultiArray::fromFloats({1, 1, 51865}, std::vector<float>(51865, 0.0f));
  for (const auto& filter : filters) filter->filterLogits(logits, {50258, 50259, 50359});
  std::vector<std::int64_t> forbidden;
  const auto values = logits.toFloats();
  for (std::size_t i = 0; i < values.size(); ++i)
    if (std::isinf(values[i])) forbidden.push_back(std::int64_t(i));
  // 50256 is the last id below the special tokens; 50257 and 50300 were requested as well but must
  // stay allowed.
  EXPECT_EQ(forbidden, (std::vector<std::int64_t>{5, 50256}));
}

}  // namespace
}  // namespace murmel
