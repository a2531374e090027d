/*
 * Exercises the cache state in both layouts: how it starts, fills from a voice snapshot, reports
 * its position, limits growth, adopts outputs and is copied, plus the three helpers that build
 * small arrays. The expected numbers follow from the sizes in play: a position takes 1024 floats
 * of keys and 1024 of values, and a layer holds 512 positions. Refusals go through expectFailure,
 * which pins the exact message, so rewording an error in the state code fails these tests. The
 * tests build their own states and share nothing but the helper functions.
 */
#include "speech/tts/pockettts/PocketTtsKVCacheState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "speech/tts/pockettts/PocketTtsConstants.h"

namespace sonwick {
namespace {

using quillory::ml::DictionaryFeatureProvider;
using quillory::ml::ElementType;
using quillory::ml::MultiArray;
using quillory::ml::Shape;

// Passes when the call throws a PocketTTSError of kind processingFailed with exactly this message.
// A normal return is recorded as a failure; an exception of another type leaves the helper and
// fails the test through GoogleTest.
void expectFailure(const std::function<void()>& call, const std::string& message) {
  try {
    call();
    ADD_FAILURE() << "accepted: " << message;
  } catch (const PocketTTSError& error) {
    EXPECT_EQ(error.kind(), PocketTTSError::Kind::processingFailed);
    EXPECT_EQ(error.message(), message);
  }
}

std::vector<PocketTtsVoiceCacheSnapshot::LayerCache> snapshotLayers(int layers, std::int64_t seqLen,
                                                                   std::int64_t offset) {
  std::vector<PocketTtsVoiceCacheSnapshot::LayerCache> out;
  for (int i = 0; i < layers; ++i) {
    // 2048 floats per position: the keys of the whole length come first, then the values, so 125
    // positions give 256000 floats.
    std::vector<float> cache(static_cast<std::size_t>(seqLen * 2048));
    // Numbering starts at 1 so that no written float looks like an unfilled slot, and a million
    // per layer makes a mixed-up layer show. The numbers stay below 2^24, where a float still
    // holds integers exactly.
    for (std::size_t v = 0; v < cache.size(); ++v) cache[v] = static_cast<float>(i * 1000000 + v + 1);
    out.push_back({cache, offset});
  }
  return out;
}

TEST(PocketTtsKVCacheState, EmptyStatesOfBothLayouts) {
  const auto combined = PocketTtsKVCacheState::empty(6, false);
  ASSERT_EQ(combined.caches.size(), 6u);
  EXPECT_EQ(combined.caches[5].shape(), (Shape{2, 1, 512, 16, 64}));
  EXPECT_FALSE(combined.vCaches);
  EXPECT_EQ(combined.currentPosition(), 0);

  const auto split = PocketTtsKVCacheState::empty(2, true);
  EXPECT_EQ(split.caches[0].shape(), (Shape{1, 512, 16, 64}));
  ASSERT_TRUE(split.vCaches);
  EXPECT_EQ(split.vCaches->size(), 2u);
  // One entry that addInputs has to overwrite and one it has to leave alone.
  std::map<std::string, MultiArray> inputs{{"position0", MultiArray()}, {"other", MultiArray()}};
  split.addInputs(inputs, 2);
  std::vector<std::string> names;
  for (const auto& entry : inputs) names.push_back(entry.first);
  // The order is the map's sorted one, not the order in which addInputs inserts.
  EXPECT_EQ(names, (std::vector<std::string>{"k_cache0", "k_cache1", "other", "position0", "position1", "v_cache0",
                                             "v_cache1"}));
  EXPECT_TRUE(inputs["position0"].valid());  // replaced

  std::map<std::string, MultiArray> combinedInputs;
  // The state has six layers, but asking for one gives a single cache and a single counter.
  combined.addInputs(combinedInputs, 1);
  EXPECT_EQ(combinedInputs.size(), 2u);
  EXPECT_TRUE(combinedInputs.contains("cache0") && combinedInputs.contains("position0"));
}

TEST(PocketTtsKVCacheState, VoiceSnapshotFillsTheStartOfEachHalf) {
  const auto layers = snapshotLayers(2, 125, 125);
  const auto combined = PocketTtsKVCacheState::fromVoiceSnapshot(layers, 125, 2, false);
  EXPECT_EQ(combined.currentPosition(), 125);
  // 125 positions fill 125 * 1024 = 128000 floats of each half. The source packs its values right
  // behind its keys, at 128000, while the combined array starts them at 512 * 1024 = 524288,
  // however short the voice is.
  const float* c = combined.caches[1].dataAs<float>();
  const auto& source = layers[1].cache;
  EXPECT_EQ(c[0], source[0]);
  EXPECT_EQ(c[127999], source[127999]);
  EXPECT_EQ(c[128000], 0.0f);
  EXPECT_EQ(c[524287], 0.0f);
  EXPECT_EQ(c[524288], source[128000]);
  EXPECT_EQ(c[524288 + 127999], source[255999]);
  EXPECT_EQ(c[524288 + 128000], 0.0f);

  const auto split = PocketTtsKVCacheState::fromVoiceSnapshot(layers, 125, 2, true);
  EXPECT_EQ(split.caches[1].dataAs<float>()[127999], source[127999]);
  EXPECT_EQ(split.caches[1].dataAs<float>()[128000], 0.0f);
  // In the split layout the values go to the front of their own array, so index 0 takes what the
  // combined layout puts at 524288.
  EXPECT_EQ(split.vCaches->at(1).dataAs<float>()[0], source[128000]);

  // Each layer keeps its own offset; the cached length is not a position.
  auto uneven = snapshotLayers(2, 1, 3);
  uneven[1].offset = 4;
  expectFailure([&] { PocketTtsKVCacheState::fromVoiceSnapshot(uneven, 1, 2, false).currentPosition(); },
                "PocketTTS KV cache layer positions are inconsistent");
  // A voice that fills the whole capacity is still accepted.
  EXPECT_NO_THROW(PocketTtsKVCacheState::fromVoiceSnapshot(snapshotLayers(1, 512, 512), 512, 1, false));
}

TEST(PocketTtsKVCacheState, RefusesSnapshotsThatDoNotFitTheModel) {
  expectFailure([] { PocketTtsKVCacheState::fromVoiceSnapshot(snapshotLayers(5, 1, 1), 1, 6, false); },
                "voice snapshot layer count 5 != model layer count 6");
  // The layer holds 2048 floats rather than 513 * 2048, so this message also shows that the
  // capacity is checked before the float count.
  expectFailure([] { PocketTtsKVCacheState::fromVoiceSnapshot(snapshotLayers(1, 1, 1), 513, 1, false); },
                "voice snapshot seqLen 513 exceeds model capacity 512");
  auto short1 = snapshotLayers(2, 2, 2);
  // Layer 0 keeps its 2 * 2048 floats, so the message has to name layer 1.
  short1[1].cache.pop_back();
  expectFailure([&] { PocketTtsKVCacheState::fromVoiceSnapshot(short1, 2, 2, true); },
                "voice snapshot layer 1 has 4095 floats, expected 4096");
  // A negative length is below the capacity and gets past that check; the float count stops it,
  // since -1 * 2048 = -2048 does not match 0.
  expectFailure([] { PocketTtsKVCacheState::fromVoiceSnapshot(snapshotLayers(1, 0, 0), -1, 1, false); },
                "voice snapshot layer 0 has 0 floats, expected -2048");
}

TEST(PocketTtsKVCacheState, PositionIsTheCommonTruncatedCounter) {
  auto state = PocketTtsKVCacheState::empty(3, false);
  const auto set = [&](std::vector<float> values) {
    for (std::size_t i = 0; i < values.size(); ++i) state.positions[i].setValue(0, values[i]);
  };
  set({10.0f, 10.9f, 10.2f});
  // 10.9 and 10.2 both truncate to 10: a fraction neither rounds up nor counts as a disagreement
  // between layers.
  EXPECT_EQ(state.currentPosition(), 10);
  // Counters up to 9e18 are taken; the float after it is refused.
  set({9.0e18f, 9.0e18f, 9.0e18f});
  // A float cannot hold 9e18 exactly; the nearest one is this integer, still below 2^63 and so
  // within the range of int64.
  EXPECT_EQ(state.currentPosition(), 9000000202358128640LL);
  set({10, 10, 11});
  expectFailure([&] { state.currentPosition(); }, "PocketTTS KV cache layer positions are inconsistent");
  // Each bad value goes into all three counters, so differing layers cannot be the cause. NaN
  // differs even from itself, so getting this message for it shows that the range is checked
  // before the counters are compared.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f,
                    std::nextafter(9.0e18f, 1e30f), -std::nextafter(9.0e18f, 1e30f)}) {
    set({bad, bad, bad});
    expectFailure([&] { state.currentPosition(); }, "PocketTTS KV cache position counter is not a finite number");
  }
  expectFailure([] { PocketTtsKVCacheState{}.currentPosition(); }, "PocketTTS KV cache state has no position counters");
}

TEST(PocketTtsKVCacheState, CapacityTable) {
  struct Case {
    std::int64_t position, requested;
    bool fits;
  };
  // 512 is a legal position as long as nothing more is requested, while 513 is refused even with a
  // request of 0. Negative numbers are refused on either side, although their sums are below 512.
  for (const Case& c : std::vector<Case>{{511, 1, true},
                                         {511, 2, false},
                                         {512, 0, true},
                                         {512, 1, false},
                                         {0, 512, true},
                                         {0, 513, false},
                                         {0, -1, false},
                                         {-1, 0, false},
                                         {513, 0, false},
                                         {0, std::numeric_limits<std::int64_t>::max(), false}}) {
    SCOPED_TRACE(std::to_string(c.position) + " + " + std::to_string(c.requested));
    if (c.fits) {
      EXPECT_NO_THROW(PocketTtsKVCacheState::checkCapacity(c.position, c.requested));
    } else {
      expectFailure([&] { PocketTtsKVCacheState::checkCapacity(c.position, c.requested); },
                    "PocketTTS KV cache capacity exceeded: position " + std::to_string(c.position) + ", requested " +
                        std::to_string(c.requested) + " additional position(s), capacity 512");
    }
  }
}

TEST(PocketTtsKVCacheState, UpdateAdoptsOutputsUntilOneIsMissing) {
  auto state = PocketTtsKVCacheState::empty(2, true);
  const auto keys = PocketTtsLayerKeys::named(2, true);
  DictionaryFeatureProvider result;
  std::vector<MultiArray> outputs;
  // Everything for two layers except new_v_cache1. The arrays have one element each, because the
  // test follows which array lands where and not what it holds.
  for (const char* name : {"new_k_cache0", "new_v_cache0", "new_position0", "new_k_cache1", "new_position1"}) {
    outputs.emplace_back(Shape{1}, ElementType::float32);
    result.set(name, outputs.back());
  }
  expectFailure([&] { state.update(result, keys, "flowlm_step"); },
                "Missing flowlm_step v-cache output: new_v_cache1");
  // Equal data pointers show that the output arrays themselves are adopted, not copies of them.
  EXPECT_EQ(state.caches[0].data(), outputs[0].data());
  EXPECT_EQ(state.vCaches->at(0).data(), outputs[1].data());
  // Layer 1 is left half updated: its key cache and counter are already the new ones when the
  // missing value cache is noticed. A state whose update threw therefore mixes two steps.
  EXPECT_EQ(state.caches[1].data(), outputs[3].data());
  EXPECT_EQ(state.positions[1].data(), outputs[4].data());

  DictionaryFeatureProvider noPosition;
  noPosition.set("new_cache_1_k", outputs[0]);
  auto combined = PocketTtsKVCacheState::empty(1, false);
  expectFailure([&] { combined.update(noPosition, {{"new_cache_1_k"}, std::nullopt, {"p0"}, {}, {}}, "cond_prefill"); },
                "Missing cond_prefill position output: p0");
  // Neither output exists here and the cache is the one reported, so it is looked up before the
  // counter.
  expectFailure([&] { combined.update(noPosition, {{"c0"}, std::nullopt, {"p0"}, {}, {}}, "cond_prefill"); },
                "Missing cond_prefill cache output: c0");
}

TEST(PocketTtsKVCacheState, DeepCopyIsIndependentAndKeepsTheType) {
  auto state = PocketTtsKVCacheState::empty(1, true);
  // Swapping in a float16 cache shows that the copy takes each array's own type. 1.5 and 2.0 are
  // exact in float16, so the comparisons need no tolerance.
  state.caches[0] = MultiArray({1, 512, 16, 64}, ElementType::float16);
  state.caches[0].setValue(7, 1.5);
  const auto copy = state.deepCopy();
  EXPECT_EQ(copy.caches[0].elementType(), ElementType::float16);
  EXPECT_EQ(copy.caches[0].value(7), 1.5);
  state.caches[0].setValue(7, 2.0);
  state.positions[0].setValue(0, 9);
  EXPECT_EQ(copy.caches[0].value(7), 1.5);
  EXPECT_EQ(copy.currentPosition(), 0);
  EXPECT_TRUE(copy.vCaches && copy.vCaches->size() == 1);
  EXPECT_FALSE(PocketTtsKVCacheState::empty(1, false).deepCopy().vCaches);
}

TEST(PocketTtsKVCacheState, ArraysFromValues) {
  const std::vector<float> values{1, 2, 3, 4, 5};
  const auto frame = makeFrameArray(values, 1, 3);
  EXPECT_EQ(frame.shape(), (Shape{1, 1, 3}));
  EXPECT_EQ(frame.toFloats(), (std::vector<float>{2, 3, 4}));
  // Start 3 plus count 3 reaches 6, one past the 5 values.
  expectFailure([&] { makeFrameArray(values, 3, 3); }, "PocketTTS frame of 3 values at 3 exceeds its 5 values");

  const auto half = MultiArray::fromFloats({1, 1, 4}, std::span(values).first(4)).converted(ElementType::float16);
  // The source is float16 with shape [1, 1, 4]; the row comes out as float32 with shape [1, 3], so
  // neither the type nor the shape carries over.
  const auto row = makeRowArray(half, 3);
  EXPECT_EQ(row.shape(), (Shape{1, 3}));
  EXPECT_EQ(row.elementType(), ElementType::float32);
  EXPECT_EQ(row.toFloats(), (std::vector<float>{1, 2, 3}));
  expectFailure([&] { makeRowArray(half, 5); }, "PocketTTS row of 5 values exceeds its 4 source values");

  const auto zero = makeZeroArray({2, 3});
  EXPECT_EQ(zero.toFloats(), std::vector<float>(6, 0.0f));
}

}  // namespace
}  // namespace sonwick
