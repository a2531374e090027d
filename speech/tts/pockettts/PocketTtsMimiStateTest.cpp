/*
 * Checks how the decoder's state is first filled from files and then handed from frame to frame.
 * The file test writes small binary files into a temporary folder and compares the loaded tensors
 * with them. The decoding tests share a fixture whose fake model computes its audio from the state
 * it receives, so a state that was lost, stale or stored under the wrong name shows up as a wrong
 * sample or a particular error message.
 */
#include "speech/tts/pockettts/PocketTtsMimiState.h"

#include <gtest/gtest.h>

#include "platform/files/PrivateTempDir.h"
#include "platform/ml/FakeModel.h"
#include "speech/tts/pockettts/PocketTtsConstants.h"
#include "speech/tts/pockettts/PocketTtsTestFiles.h"

namespace sonwick {
namespace {

using quillory::ml::ElementType;
using quillory::ml::FakeModel;
using quillory::ml::floatFeature;
using quillory::ml::ModelDescription;
using quillory::ml::MultiArray;
using quillory::ml::Shape;

TEST(PocketTtsMimiState, InitialStateComesFromFilesOfExactlyTheRightSize) {
  quillory::files::PrivateTempDir dir("pockettts-mimi");
  const auto folder = dir.path() / "constants_bin" / "mimi_init_state";
  pockettts_test::writeBytes(folder / "conv0_prev.bin", pockettts_test::floatBytes({1, 2, 3, 4}));
  pockettts_test::writeBytes(folder / "attn0_cache.bin", pockettts_test::floatBytes({1, 2, 3}));  // one short
  // The shape {1, 0, 8} holds no values, so loadInitial never reads this 4-byte file and still
  // returns an entry, which is why four tensors come back.
  pockettts_test::writeBytes(folder / "empty.bin", pockettts_test::floatBytes({9}));
  const auto tensors = PocketTtsMimiState::loadInitial(
      dir.path(), {{"conv0_prev", {1, 4}}, {"attn0_cache", {2, 2}}, {"absent", {3}}, {"empty", {1, 0, 8}}});
  ASSERT_EQ(tensors.size(), 4u);
  EXPECT_EQ(tensors.at("conv0_prev").toFloats(), (std::vector<float>{1, 2, 3, 4}));
  EXPECT_EQ(tensors.at("attn0_cache").toFloats(), std::vector<float>(4, 0.0f));
  EXPECT_EQ(tensors.at("absent").toFloats(), std::vector<float>(3, 0.0f));
  EXPECT_EQ(tensors.at("empty").count(), 0);
}

// A decoder whose audio is the latent's first value plus the state, and whose next state is the
// state plus one: each frame shows the state the one before it left.
class PocketTtsMimiDecoder : public ::testing::Test {
 public:
  ElementType audioType = ElementType::float32;
  bool dropStateOutput = false;
  // The callback reads audioType and dropStateOutput through this at each prediction, so a test
  // can change them after the fixture is built and the next frame follows.
  FakeModel model{description(), [this](const FakeModel::Features& in) {
                    const float state = in.at("upsample_partial").toFloats()[0];
                    const float first = in.at("latent").toFloats()[0];
                    std::vector<float> audio(1920);
                    // Adding the index makes every sample distinct: with first 0.5 and state 1,
                    // sample 1919 is 1920.5.
                    for (std::size_t i = 0; i < audio.size(); ++i) audio[i] = first + state + static_cast<float>(i);
                    FakeModel::Features out{{"audio", MultiArray::fromFloats({1, 1, 1920}, audio).converted(audioType)}};
                    if (!dropStateOutput) out["var_7"] = MultiArray::fromFloats({1, 2}, std::vector<float>{state + 1, 0});
                    out["var_9"] = MultiArray::fromFloats({3}, std::vector<float>{5, 5, 5});
                    return out;
                  }};
  // Must stay declared after model, since members are initialised in declaration order and
  // discover reads the model. The shapes pair upsample_partial with var_7 and conv0_prev with
  // var_9.
  PocketTtsMimiKeys keys = PocketTtsMimiKeys::discover(model);

  static ModelDescription description() {
    ModelDescription d;
    d.inputs = {floatFeature("latent", {1, 32}), floatFeature("upsample_partial", {1, 2}),
                floatFeature("conv0_prev", {3})};
    d.outputs = {floatFeature("audio", {1, 1, 1920}), floatFeature("var_7", {1, 2}), floatFeature("var_9", {3})};
    return d;
  }
  // Both arrays start at zero, so the first frame's audio begins at the latent's own first value.
  PocketTtsMimiState initial() const {
    return {{{"upsample_partial", MultiArray({1, 2}, ElementType::float32)},
             {"conv0_prev", MultiArray({3}, ElementType::float32)}}};
  }
};

TEST_F(PocketTtsMimiDecoder, EachFrameGetsTheStateThePreviousOneLeft) {
  auto state = initial();
  std::vector<float> latent(40, 0.0f);
  latent[0] = 0.5f;
  latent[32] = 100.0f;  // beyond the latent's 32 values
  const auto first = decodeMimiFrame(latent, state, model, keys);
  // The first frame left 0 + 1 in upsample_partial, so this one starts at 0.5 + 1 = 1.5 for the
  // same latent.
  const auto second = decodeMimiFrame(latent, state, model, keys);
  ASSERT_EQ(first.size(), 1920u);
  EXPECT_EQ(first[0], 0.5f);
  EXPECT_EQ(second[0], 1.5f);
  EXPECT_EQ(second[1919], 1.5f + 1919);
  ASSERT_FALSE(model.recordedInputs().empty());
  EXPECT_EQ(model.recordedInputs()[0].at("latent").shape(), (Shape{1, 32}));
  EXPECT_EQ(state.tensors.at("conv0_prev").toFloats(), (std::vector<float>{5, 5, 5}));

  // Half precision takes the element-by-element path of floatValues. It holds 0.5 and 3.5 exactly,
  // whereas from 1024 upwards its steps are whole numbers, so only early samples are compared.
  audioType = ElementType::float16;  // the same values in half precision read the same
  auto halfState = initial();
  const auto half = decodeMimiFrame(latent, halfState, model, keys);
  EXPECT_EQ(half[0], 0.5f);
  EXPECT_EQ(half[3], 3.5f);
}

TEST_F(PocketTtsMimiDecoder, FailsWithoutAStateTensorOrOutput) {
  PocketTtsMimiState missing{{{"conv0_prev", MultiArray({3}, ElementType::float32)}}};
  try {
    decodeMimiFrame(std::vector<float>(32), missing, model, keys);
    ADD_FAILURE() << "accepted";
  } catch (const PocketTTSError& error) {
    EXPECT_EQ(error.message(), "Mimi state missing tensor 'upsample_partial'");
  }
  // The tensor is looked up while the inputs are gathered, so the model never ran, and the failed
  // lookup added no entry to the map.
  EXPECT_EQ(model.predictionCount(), 0);
  EXPECT_EQ(missing.tensors.size(), 1u);

  // The prediction now succeeds but var_7 is absent, so the failure comes from the step that
  // adopts the state outputs, and its message names both sides of the pair.
  dropStateOutput = true;
  auto state = initial();
  try {
    decodeMimiFrame(std::vector<float>(32), state, model, keys);
    ADD_FAILURE() << "accepted";
  } catch (const PocketTTSError& error) {
    EXPECT_EQ(error.message(), "Missing Mimi state output: var_7 (for upsample_partial)");
  }
  // One value short of a latent; the length is checked before an input is built.
  EXPECT_THROW(decodeMimiFrame(std::vector<float>(31), state, model, keys), PocketTTSError);
}

}  // namespace
}  // namespace sonwick
