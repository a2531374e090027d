/*
 * Checks PocketTtsStateEngine against fake prefill and generate models whose answers are simple
 * arithmetic on their inputs, so each expected number can be worked out by hand. StateModels
 * describes and builds the pair, records what prefill was fed and lets a test vary element types
 * or answers. The fake handlers point back at their StateModels, so it has to outlive the engine
 * and stay where it is. Tests drive the engine through prefill, generate, reset, snapshot and
 * restore, then read either the recorded inputs or the engine's position and buffers. Refused
 * calls are also checked for leaving the position as it was.
 */
#include "speech/tts/pockettts/PocketTtsStateEngine.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/ml/FakeModel.h"
#include "speech/tts/pockettts/PocketTtsConstants.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;
using Features = ml::FakeModel::Features;
using StateError = PocketTtsStateEngine::StateError;

constexpr int kLayers = 2;
// 512 positions of 16 x 64 = 1024 values each, so the values of position p start at flat index p *
// 1024. The buffer checks below rely on this.
const ml::Shape kState{1, 512, 16, 64};

// Prefill writes each row's first value at its position into k_cache0 (as half floats) and
// answers the new position when asked to; generate answers a latent of position + index and an
// end-of-speech logit of the position, as float32 or float16.
struct StateModels {
  // Read by describe() and again by the prefill handler, so it has to be set before make(): the
  // description is fixed there.
  bool answersPosition = true;
  ml::ElementType latentType = ml::ElementType::float32;
  ml::ElementType stateType = ml::ElementType::float16;
  std::vector<Features> prefillInputs;
  // Read at each prediction rather than in make(), so a test can change it on an engine that is
  // already built.
  std::optional<float> newPosition;  // overrides the answer

  // Turns each "in_<state>" into "out_<state>" and drops the other inputs, such as position. The
  // states are copied, which gives the prefill handler an array of its own to write row marks
  // into.
  static Features passStates(const Features& in) {
    Features out;
    for (const auto& [name, value] : in) {
      if (name.starts_with("in_")) out["out_" + name.substr(3)] = value.copy();
    }
    return out;
  }

  // Both functions declare the same states and differ only in their plain inputs and outputs. The
  // conditioning input has a fixed 256 rows, so a shorter chunk has to be padded and valid_len
  // tells how many rows count.
  ml::ModelDescription describe(bool prefill) const {
    ml::ModelDescription d;
    for (int i = 0; i < kLayers; ++i) {
      ml::declareState(d, PocketTtsStateEngine::kName(i), stateType, kState);
      ml::declareState(d, PocketTtsStateEngine::vName(i), stateType, kState);
    }
    d.inputs.push_back(ml::floatFeature("position", {1}));
    if (prefill) {
      d.inputs.push_back(ml::floatFeature("conditioning", {1, 256, 1024}));
      d.inputs.push_back(ml::floatFeature("valid_len", {1}));
      if (answersPosition) d.outputs.push_back(ml::floatFeature("new_position", {1}));
    } else {
      d.inputs.push_back(ml::floatFeature("sequence", {1, 1, 32}));
      d.inputs.push_back(ml::floatFeature("latent_init", {1, 32}));
      d.outputs.push_back({"latent_final", latentType, {1, 32}, {}, {}});
      d.outputs.push_back(ml::floatFeature("is_eos", {1, 1}));
    }
    return d;
  }

  // Both handlers capture this, so they see later changes to the fields, and a StateModels that
  // moved or died would leave them dangling.
  PocketTtsStateModels make() {
    auto prefill = std::make_shared<ml::FakeModel>(describe(true), [this](const Features& in) {
      prefillInputs.push_back(in);
      Features out = passStates(in);
      const float position = static_cast<float>(in.at("position").value(0));
      const float valid = static_cast<float>(in.at("valid_len").value(0));
      if (stateType == ml::ElementType::float16) {
        auto& k = out.at("out_k_cache0");
        // Stops at valid_len, so padding rows leave no mark in the cache. A chunk at position 256
        // with 44 valid rows puts its row 33 at index (256 + 33) * 1024.
        for (int row = 0; row < static_cast<int>(valid); ++row) {
          k.setValue((static_cast<std::int64_t>(position) + row) * 1024, in.at("conditioning").value(row * 1024));
        }
      }
      if (answersPosition) {
        const float answer = newPosition.value_or(position + valid);
        out["new_position"] = ml::MultiArray::fromFloats({1}, std::vector<float>{answer});
      }
      return out;
    });
    auto generate = std::make_shared<ml::FakeModel>(describe(false), [this](const Features& in) {
      Features out = passStates(in);
      const float position = static_cast<float>(in.at("position").value(0));
      ml::MultiArray latent({1, 32}, latentType);
      // Steps of 0.5 from a small whole position are exact in half precision too, which lets a
      // test compare float16 and float32 latents for equality.
      for (int i = 0; i < 32; ++i) latent.setValue(i, position + i * 0.5);
      out["latent_final"] = latent;
      out["is_eos"] = ml::MultiArray::fromFloats({1, 1}, std::vector<float>{position});
      return out;
    });
    return {prefill, generate};
  }
};

// Row r starts with base + r + 1 and is zero elsewhere. The + 1 keeps row 0 apart from a
// zero-filled row when base is 0.
std::vector<float> rows(int count, float base = 0) {
  std::vector<float> values(static_cast<std::size_t>(count) * 1024);
  for (int r = 0; r < count; ++r) values[static_cast<std::size_t>(r) * 1024] = base + static_cast<float>(r) + 1;
  return values;
}

TEST(PocketTtsStateEngine, PrefillFeedsRowsInChunksOf256AndFollowsThePosition) {
  StateModels models;
  PocketTtsStateEngine engine(models.make(), kLayers);
  // The count decides, not the data: ten rows are handed over, but with a count of 0 no prediction
  // runs.
  engine.prefill(rows(10), 0);
  EXPECT_TRUE(models.prefillInputs.empty());
  EXPECT_EQ(engine.position(), 0.0f);

  // 300 rows asked for, 290 given: the missing rows are zeros.
  engine.prefill(std::span<const float>(rows(290)), 300);
  ASSERT_EQ(models.prefillInputs.size(), 2u);
  EXPECT_EQ(models.prefillInputs[0].at("valid_len").value(0), 256);
  EXPECT_EQ(models.prefillInputs[1].at("valid_len").value(0), 44);
  EXPECT_EQ(models.prefillInputs[1].at("position").value(0), 256);
  const auto& second = models.prefillInputs[1].at("conditioning");
  EXPECT_EQ(second.value(0), 257);            // row 256
  EXPECT_EQ(second.value(33 * 1024), 290);    // row 289, the last given
  EXPECT_EQ(second.value(34 * 1024), 0);      // rows past the data
  EXPECT_EQ(second.value(44 * 1024), 0);      // padding rows
  EXPECT_EQ(engine.position(), 300.0f);
  // Row 299 was counted as valid though no data was given for it, so its place in the cache holds
  // zero and the position still reaches 300.
  EXPECT_EQ(ml::halfToFloat(engine.snapshot().kBuffers[0][299 * 1024]), 0.0f);
  EXPECT_EQ(ml::halfToFloat(engine.snapshot().kBuffers[0][289 * 1024]), 290.0f);

  // A row given in part, down to a single value: the values given are fed, the rest are zeros.
  StateModels partial;
  PocketTtsStateEngine cut(partial.make(), kLayers);
  auto values = rows(257);
  // Leaves 256 full rows and only the first value of row 256, which is 257.
  values.resize(256 * 1024 + 1);
  cut.prefill(values, 257);
  ASSERT_EQ(partial.prefillInputs.size(), 2u);
  EXPECT_EQ(partial.prefillInputs[1].at("conditioning").value(0), 257);
  EXPECT_EQ(partial.prefillInputs[1].at("conditioning").value(1), 0);

  // A model without the counter output advances by the rows fed; one that answers is followed.
  StateModels silent;
  silent.answersPosition = false;
  PocketTtsStateEngine counting(silent.make(), kLayers);
  counting.prefill(rows(300), 300);
  EXPECT_EQ(counting.position(), 300.0f);
  StateModels answering;
  answering.newPosition = 7;
  PocketTtsStateEngine following(answering.make(), kLayers);
  following.prefill(rows(3), 3);
  EXPECT_EQ(following.position(), 7.0f);
  // Takes effect on the existing engine. A counter that is not a number is refused, and the
  // position stays at the 7 answered before.
  answering.newPosition = std::numeric_limits<float>::quiet_NaN();
  EXPECT_THROW(following.prefill(rows(3), 3), PocketTTSError);
  EXPECT_EQ(following.position(), 7.0f);
}

TEST(PocketTtsStateEngine, PrefillChunksAtEachBoundary) {
  // Rows asked for -> the rows of each prediction; 512 fills the cache exactly.
  const std::pair<int, std::vector<float>> cases[] = {
      {0, {}}, {1, {1}}, {2, {2}}, {255, {255}}, {256, {256}}, {257, {256, 1}}, {511, {256, 255}}, {512, {256, 256}}};
  for (const auto& [count, chunks] : cases) {
    SCOPED_TRACE(count);
    StateModels models;
    PocketTtsStateEngine engine(models.make(), kLayers);
    engine.prefill(rows(count), count);
    std::vector<float> fed;
    for (const auto& input : models.prefillInputs) fed.push_back(input.at("valid_len").value(0));
    EXPECT_EQ(fed, chunks);
    EXPECT_EQ(engine.position(), static_cast<float>(count));
    if (count > 0) {
      const auto& last = models.prefillInputs.back().at("conditioning");
      // The last valid row of the last chunk has to carry the value count: for 257 that is row 0
      // of the second chunk, for 512 its row 255.
      EXPECT_EQ(last.value(static_cast<std::int64_t>(chunks.back() - 1) * 1024), static_cast<float>(count));
    }
  }
}

TEST(PocketTtsStateEngine, CapacityIsCheckedBeforeAnyPrediction) {
  StateModels models;
  PocketTtsStateEngine engine(models.make(), kLayers);
  // Leaves exactly one free position. The step takes it, seeing position 511, so its logit is 511
  // and latent[3] is 511 + 3 * 0.5 = 512.5.
  engine.prefill(rows(511), 511);
  const auto step = engine.generate(std::vector<float>(32, 0.0f), std::vector<float>(32, 0.0f));
  EXPECT_EQ(step.eosLogit, 511.0f);
  EXPECT_EQ(step.latent[3], 512.5f);
  EXPECT_EQ(engine.position(), 512.0f);
  try {
    engine.generate(std::vector<float>(32), std::vector<float>(32));
    ADD_FAILURE() << "accepted";
  } catch (const PocketTTSError& error) {
    EXPECT_EQ(error.message(),
              "PocketTTS KV cache capacity exceeded: position 512, requested 1 additional position(s), capacity 512");
  }
  engine.reset();
  // Counted after the successful prefill above, so an equal count later shows that 513 rows are
  // refused as a whole, without first feeding a chunk of 256.
  const std::size_t before = models.prefillInputs.size();
  EXPECT_THROW(engine.prefill(rows(513), 513), PocketTTSError);
  EXPECT_EQ(models.prefillInputs.size(), before);
  EXPECT_EQ(engine.position(), 0.0f);
}

TEST(PocketTtsStateEngine, HalfAndSingleLatentsReadAlikeAndMissingOutputsKeepThePosition) {
  StateModels single, half;
  half.latentType = ml::ElementType::float16;
  PocketTtsStateEngine a(single.make(), kLayers), b(half.make(), kLayers);
  const std::vector<float> noise(32, 0.0f);
  EXPECT_EQ(a.generate(noise, noise).latent, b.generate(noise, noise).latent);

  auto models = single.make();
  // The cast holds because make() builds FakeModel objects. The local models keeps the object
  // alive while the raw pointer is used.
  auto* generate = static_cast<ml::FakeModel*>(models.generate.get());
  PocketTtsStateEngine engine(models, kLayers);
  // The description still declares latent_final; only the answer lacks it. The step fails after
  // the prediction, yet the position must not advance.
  generate->setHandler([](const Features& in) {
    Features out = StateModels::passStates(in);
    out["is_eos"] = ml::MultiArray::fromFloats({1, 1}, std::vector<float>{0});
    return out;
  });
  try {
    engine.generate(noise, noise);
    ADD_FAILURE() << "accepted";
  } catch (const StateError& error) {
    EXPECT_EQ(error.kind(), StateError::Kind::missingOutput);
    EXPECT_EQ(error.name(), "latent_final");
  }
  EXPECT_EQ(engine.position(), 0.0f);
}

TEST(PocketTtsStateEngine, SnapshotsRestoreBitForBitAndWrongBuffersAreRefused) {
  StateModels models;
  PocketTtsStateEngine engine(models.make(), kLayers);
  // A base of 0.25 gives marks from 1.25 to 5.25, all exact as half floats.
  engine.prefill(rows(5, 0.25f), 5);
  const auto taken = engine.snapshot();
  EXPECT_EQ(taken.position, 5.0f);
  engine.generate(std::vector<float>(32), std::vector<float>(32));
  engine.reset();
  EXPECT_EQ(engine.position(), 0.0f);
  EXPECT_EQ(engine.snapshot().kBuffers[0], std::vector<std::uint16_t>(PocketTtsStateEngine::bufferValues, 0));
  engine.restore(taken);
  EXPECT_EQ(engine.snapshot(), taken);

  auto shortSnapshot = taken;
  shortSnapshot.vBuffers[1].resize(100);
  // A different position in the bad snapshot would show up below if restore took the position
  // before checking the buffers.
  shortSnapshot.position = 9;
  try {
    engine.restore(shortSnapshot);
    ADD_FAILURE() << "accepted";
  } catch (const StateError& error) {
    EXPECT_EQ(error.kind(), StateError::Kind::stateBufferMismatch);
    EXPECT_EQ(error.name(), "v_cache1");
    // expected() carries the length found in the snapshot, actual() the engine's own buffer
    // length.
    EXPECT_EQ(error.expected(), 100);
    EXPECT_EQ(error.actual(), PocketTtsStateEngine::bufferValues);
  }
  EXPECT_EQ(engine.position(), 5.0f);  // unchanged by the failed restore
  auto oneLayer = taken;
  oneLayer.kBuffers.pop_back();
  EXPECT_THROW(engine.restore(oneLayer), PocketTTSError);

  StateModels single;
  single.stateType = ml::ElementType::float32;
  // Construction stands outside the try: a float32 state is accepted here and refused only once
  // reset() touches the buffers.
  PocketTtsStateEngine floats(single.make(), kLayers);
  try {
    floats.reset();
    ADD_FAILURE() << "accepted";
  } catch (const StateError& error) {
    EXPECT_EQ(error.kind(), StateError::Kind::unsupportedStateLayout);
    EXPECT_EQ(error.name(), "k_cache0");
  }
}

TEST(PocketTtsStateEngine, VoiceCachesBecomeHalfSnapshotsAtTheFirstOffset) {
  std::vector<PocketTtsVoiceCacheSnapshot::LayerCache> layers(2);
  for (auto& layer : layers) {
    // Three positions of keys followed by three of values, 1024 floats per position in each half:
    // 3 * 2048 = 6144 floats, with the values starting at 3 * 1024.
    layer.cache.assign(3 * 2048, 0.0f);
    layer.cache[0] = 1.0f;
    layer.cache[3 * 1024] = -2.0f;       // the first value
    layer.cache[3 * 2048 - 1] = 0.1f;    // rounds to nearest
    layer.offset = 4;
  }
  // The layers disagree on purpose; the snapshot's position comes from layer 0.
  layers[1].offset = 9;
  const auto snapshot = PocketTtsStateEngine::fromVoiceCache(layers, 3, 2);
  EXPECT_EQ(snapshot.position, 4.0f);
  // Half-float bit patterns: 0x3C00 is 1.0, 0xC000 is -2.0 and 0x2E66 is the half nearest to 0.1.
  EXPECT_EQ(snapshot.kBuffers[1][0], 0x3C00);
  EXPECT_EQ(snapshot.vBuffers[1][0], 0xC000);
  EXPECT_EQ(snapshot.vBuffers[0][3 * 1024 - 1], 0x2E66);
  EXPECT_EQ(snapshot.kBuffers[0].size(), static_cast<std::size_t>(PocketTtsStateEngine::bufferValues));
  // The first key slot past the three given positions is zero, so the values half of the source
  // did not run on into the keys.
  EXPECT_EQ(snapshot.kBuffers[0][3 * 1024], 0);

  std::vector<PocketTtsVoiceCacheSnapshot::LayerCache> empty(2);
  empty[0].offset = 6;
  // A length of 0 with empty caches is valid: the buffers are all zero, but the position still
  // comes from the first offset.
  const auto zero = PocketTtsStateEngine::fromVoiceCache(empty, 0, 2);
  EXPECT_EQ(zero.position, 6.0f);
  EXPECT_EQ(zero.vBuffers[1], std::vector<std::uint16_t>(PocketTtsStateEngine::bufferValues, 0));

  auto shortLayer = layers;
  shortLayer[1].cache.pop_back();
  // The 513 case uses empty caches, whose size would be wrong as well, so the length limit has to
  // be reported ahead of the float count.
  const std::vector<std::pair<std::function<void()>, std::string>> refusals = {
      {[&] { PocketTtsStateEngine::fromVoiceCache(layers, 3, 6); }, "voice snapshot layer count 2 != model layer count 6"},
      {[&] { PocketTtsStateEngine::fromVoiceCache(empty, 513, 2); }, "voice snapshot seqLen 513 exceeds capacity 512"},
      {[&] { PocketTtsStateEngine::fromVoiceCache(shortLayer, 3, 2); },
       "voice snapshot layer 1 has 6143 floats, expected 6144"},
  };
  for (const auto& [call, message] : refusals) {
    try {
      call();
      ADD_FAILURE() << message;
    } catch (const PocketTTSError& error) {
      EXPECT_EQ(error.errorDescription(), "Processing failed: " + message);
    }
  }
}

}  // namespace
}  // namespace sonwick
