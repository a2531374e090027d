// The model records: feature names, by-name lookup and optional alignment weights.
#include "whisper/pipeline/ModelRecords.h"

#include <gtest/gtest.h>

namespace murmel {
namespace {

namespace ml = quillory::ml;

TEST(ModelRecords, NamesAndLookups) {
  // Two clearly different arrays, so a lookup that returned the wrong one would show.
  const ml::MultiArray one({1}, ml::ElementType::int32), cache({1, 4, 1, 8}, ml::ElementType::float16);
  const TextDecoderInput input(one, one, cache, cache, one, cache, one);
  EXPECT_EQ(input.featureNames().size(), 7u);
  // Equal data pointers prove that the record shares the array instead of copying it.
  EXPECT_EQ(input.featureValue("key_cache")->data(), cache.data());
  // Lookup is exact: a different case or a trailing space finds nothing.
  EXPECT_FALSE(input.featureValue("Key_cache"));
  EXPECT_FALSE(input.featureValue("key_cache "));

  const auto logits = ml::MultiArray::fromFloats({1, 1, 2}, std::vector<float>{0.5f, 1.5f});
  const TextDecoderOutput output(logits, cache, cache);
  EXPECT_EQ(output.featureNames(), (std::set<std::string>{"key_cache_updates", "logits", "value_cache_updates"}));
  EXPECT_FALSE(output.alignment_heads_weights());
  EXPECT_FALSE(output.alignment_heads_weightsShapedArray());
  EXPECT_EQ(output.logitsShapedArray().elementType(), ml::ElementType::float16);
  // 1.5 has an exact 16-bit float form, so the conversion allows a strict comparison.
  EXPECT_EQ(output.logitsShapedArray().value(1), 1.5);
  // Building the record over an empty provider succeeds; the read is what throws.
  EXPECT_THROW(MelSpectrogramOutput(ml::DictionaryFeatureProvider{}).melspectrogramFeatures(), ml::ModelError);
}

}  // namespace
}  // namespace murmel
