#include "speech/tts/pockettts/PocketTtsFlowLM.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include "platform/log/Logger.h"
#include "speech/tts/pockettts/PocketTtsConstants.h"
#include "speech/tts/pockettts/PocketTtsFlowDecode.h"
#include "speech/tts/pockettts/PocketTtsTestModels.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;
namespace flow = PocketTtsFlowLM;

using pockettts_test::combinedKeys;
using pockettts_test::FlowDecoder;
using pockettts_test::Transformer;

// Only the first value of each frame is set, to its number counted from 1, so one element tells
// which frame landed where: frame 249 starts with 250.
std::vector<float> frames(int count) {
  std::vector<float> values(static_cast<std::size_t>(count) * 1024);
  for (int f = 0; f < count; ++f) values[static_cast<std::size_t>(f) * 1024] = static_cast<float>(f + 1);
  return values;
}

// Covers the empty request, the split into chunks with zero padding, and the refusal of a request
// larger than the free space.
TEST(PocketTtsFlowLM, CondPrefillFeedsChunksOf256AndPadsWithZeros) {
  Transformer model(2, false);
  const auto keys = combinedKeys(2, false);
  auto state = PocketTtsKVCacheState::empty(2, false);
  state.positions.clear();  // no counter can be read: frameCount 0 must not try
  flow::runCondPrefill(frames(3), 0, state, model, keys);
  EXPECT_TRUE(model.calls.empty());

  state = PocketTtsKVCacheState::empty(2, false);
  flow::runCondPrefill(frames(250), 257, state, model, keys);  // 7 frames short
  ASSERT_EQ(model.calls.size(), 2u);
  EXPECT_EQ(model.calls[0].at("valid_len").value(0), 256);
  EXPECT_EQ(model.calls[1].at("valid_len").value(0), 1);
  EXPECT_EQ(model.calls[1].at("conditioning").value(0), 0);  // frame 256 lies past the data
  // Frame 249 is the last one with data, and the frame after it is the first padded one, so these
  // two lines pin the border of the copy.
  EXPECT_EQ(model.calls[0].at("conditioning").value(249 * 1024), 250);
  EXPECT_EQ(model.calls[0].at("conditioning").value(250 * 1024), 0);
  EXPECT_EQ(state.currentPosition(), 257);

  // 500 + 20 does not fit: refused before any prediction.
  model.calls.clear();
  const float at500 = 500;
  // Each layer's counter is set, since currentPosition refuses counters that differ and the
  // capacity check would not be reached.
  for (auto& position : state.positions) position = ml::MultiArray::fromFloats({1}, {&at500, 1});
  try {
    flow::runCondPrefill(frames(20), 20, state, model, keys);
    ADD_FAILURE() << "accepted";
  } catch (const PocketTTSError& error) {
    EXPECT_EQ(error.message(),
              "PocketTTS KV cache capacity exceeded: position 500, requested 20 additional position(s), capacity 512");
  }
  EXPECT_TRUE(model.calls.empty());
}

// Runs one step in both cache layouts, then repeats it with an output name missing to see it
// refused before the model is called.
TEST(PocketTtsFlowLM, StepPassesBosEmbOnlyToTheCombinedLayout) {
  const auto bos = ml::MultiArray::fromFloats({32}, std::vector<float>(32, 0.5f));
  const std::vector<float> start(32, 3.0f);
  const auto sequence = ml::MultiArray::fromFloats({1, 1, 32}, start);
  for (const bool split : {false, true}) {
    Transformer model(2, split);
    // The half makes the logit differ from a plain step count or a default of 0; the first step is
    // number 0, hence the 0.5 expected below.
    model.eos = [](int step) { return static_cast<float>(step) + 0.5f; };
    auto keys = split ? PocketTtsLayerKeys::named(2, true) : combinedKeys(2, true);
    auto state = PocketTtsKVCacheState::empty(2, split);
    const auto step = flow::runFlowLMStep(sequence, bos, state, model, keys);
    ASSERT_FALSE(model.calls.empty());
    EXPECT_EQ(model.calls[0].contains("bos_emb"), !split);
    EXPECT_EQ(step.transformerOut.value(0), 3.0f);  // the sequence reached the model
    EXPECT_EQ(step.eosLogit, 0.5f);
    EXPECT_EQ(state.currentPosition(), 1);
    keys.eosLogit.reset();
    // Clears the record of the successful step, so that the check for no calls speaks of the
    // refused one alone.
    model.calls.clear();
    try {
      flow::runFlowLMStep(sequence, bos, state, model, keys);
      ADD_FAILURE() << "accepted";
    } catch (const PocketTTSError& error) {
      EXPECT_EQ(error.message(), "flowlm_step layer keys missing transformer/eos outputs");
    }
    EXPECT_TRUE(model.calls.empty());
  }
}

// A conditioning step and a generating step each take one position: the last one is taken, and
// a full cache is refused before any prediction.
TEST(PocketTtsFlowLM, EachStepTakesOneFreePosition) {
  // The four cases are each step kind at 511, where one of the 512 positions is free, and at 512,
  // where none is.
  const auto bos = ml::MultiArray::fromFloats({32}, std::vector<float>(32, 0.5f));
  const auto sequence = ml::MultiArray::fromFloats({1, 1, 32}, std::vector<float>(32, 3.0f));
  const auto frame = ml::MultiArray::fromFloats({1, 1, 1024}, std::vector<float>(1024, 1.0f));
  for (const bool generating : {false, true}) {
    for (const float at : {511.0f, 512.0f}) {
      SCOPED_TRACE(std::string(generating ? "flowlm_step" : "cond_step") + " at " + std::to_string(at));
      Transformer model(2, false);
      const auto keys = combinedKeys(2, generating);
      auto state = PocketTtsKVCacheState::empty(2, false);
      for (auto& position : state.positions) position = ml::MultiArray::fromFloats({1}, {&at, 1});
      try {
        if (generating) {
          flow::runFlowLMStep(sequence, bos, state, model, keys);
        } else {
          flow::runCondStep(frame, state, model, keys);
        }
        // Reached only when nothing was thrown, so it fails if the full cache was accepted. The
        // matching check in the handler fails if the last free position was refused.
        EXPECT_EQ(at, 511.0f) << "accepted";
        EXPECT_EQ(model.calls.size(), 1u);
        EXPECT_EQ(state.currentPosition(), 512);
      } catch (const PocketTTSError& error) {
        EXPECT_EQ(at, 512.0f) << error.message();
        EXPECT_EQ(error.message(),
                  "PocketTTS KV cache capacity exceeded: position 512, requested 1 additional position(s), capacity 512");
        EXPECT_TRUE(model.calls.empty());
      }
    }
  }
}

// Compares the stepwise and chunked ways on the same voice and text, then covers text without a
// voice, a snapshot voice and the refused inputs.
TEST(PocketTtsFlowLM, PrefillPutsTheVoiceBeforeTheText) {
  const auto keys = combinedKeys(2, false);
  // The first values tell the sources apart: -1 for the start row, 1 to 3 for the prompt frames
  // and 9 for the text.
  PocketTtsVoiceData cloned{frames(3), 3, std::nullopt};
  const std::vector<std::vector<float>> text(5, std::vector<float>(1024, 9.0f));
  const std::vector<float> bos(1024, -1.0f);

  // Frame by frame: the start row, three prompt frames, five tokens.
  Transformer step(2, false);
  flow::CondModels perFrame{&step, &keys};
  quillory::ScopedLogCapture capture;
  auto state = flow::prefillKVCache(cloned, text, bos, perFrame);
  ASSERT_EQ(step.calls.size(), 9u);
  EXPECT_EQ(step.calls[0].at("conditioning").value(0), -1.0f);
  EXPECT_EQ(step.calls[1].at("conditioning").value(0), 1.0f);
  // Calls 1 to 3 hold the prompt, so call 4 is the first text row.
  EXPECT_EQ(step.calls[4].at("conditioning").value(0), 9.0f);
  EXPECT_EQ(state.currentPosition(), 9);
  ASSERT_FALSE(capture.sink().messages().empty());
  EXPECT_EQ(capture.sink().messages().back(), "KV cache prefilled to position 9");

  // Chunked: one prediction for the voice, one for the text.
  Transformer prefill(2, false);
  // The step model is still supplied, but the predictions are expected on the prefill model: 4
  // voice rows and 5 text rows again end at position 9.
  flow::CondModels chunked{&step, &keys, &prefill, &keys, true};
  state = flow::prefillKVCache(cloned, text, bos, chunked);
  ASSERT_EQ(prefill.calls.size(), 2u);
  EXPECT_EQ(prefill.calls[0].at("valid_len").value(0), 4);
  // Row 0 is the start row, which puts the third prompt frame, starting with 3, in row 3.
  EXPECT_EQ(prefill.calls[0].at("conditioning").value(3 * 1024), 3.0f);
  EXPECT_EQ(state.currentPosition(), 9);

  // Neither snapshot nor prompt: the text alone.
  state = flow::prefillKVCache(PocketTtsVoiceData{}, std::vector<std::vector<float>>(4, bos), std::nullopt, perFrame);
  EXPECT_EQ(state.currentPosition(), 4);

  // A shipped voice starts at its offset and never needs the start row.
  PocketTtsVoiceCacheSnapshot snapshot;
  snapshot.cacheSeqLen = 2;
  // Two positions take 2 * 1024 floats for the keys and as many for the values. The offset of 2
  // plus five text rows gives the 7 expected below.
  snapshot.layers.assign(2, {std::vector<float>(2 * 2 * 1024, 0.25f), 2});
  state = flow::prefillKVCache(PocketTtsVoiceData{{}, 0, snapshot}, text, std::nullopt, perFrame);
  EXPECT_EQ(state.currentPosition(), 7);

  const std::vector<std::pair<std::optional<std::vector<float>>, std::string>> refusals = {
      {std::nullopt,
       "PocketTTS v1 cloned-voice prefill requires bos_before_voice constant. Re-download the language pack to get "
       "constants_bin/bos_before_voice.bin (added in the Sonwick #592 fix)."},
      {std::vector<float>(512), "bos_before_voice has 512 floats, expected 1024"},
  };
  for (const auto& [constant, message] : refusals) {
    // The step model already holds calls from the runs above, so the check compares counts instead
    // of expecting an empty list.
    const std::size_t before = step.calls.size();
    try {
      flow::prefillKVCache(cloned, text, constant, perFrame);
      ADD_FAILURE() << message;
    } catch (const PocketTTSError& error) {
      EXPECT_EQ(error.message(), message);
    }
    EXPECT_EQ(step.calls.size(), before);
  }
  // A prompt shorter than its frame count is refused, never read past its end.
  PocketTtsVoiceData shortPrompt{frames(2), 3, std::nullopt};
  // Two frames hold 2048 floats where three need 3072.
  EXPECT_THROW(flow::prefillKVCache(shortPrompt, text, bos, perFrame), PocketTTSError);
}

// Uses generators with equal seeds to tell both which noise was drawn and how far a call moved the
// stream.
TEST(PocketTtsFlowDecode, NoiseComesFromTheSeededStreamScaledByTheTemperature) {
  std::vector<float> hidden(1024);
  // Distinct values show that the result at temperature 0 follows the first 32 inputs, in order.
  for (std::size_t i = 0; i < hidden.size(); ++i) hidden[i] = static_cast<float>(i);
  const auto transformer = ml::MultiArray::fromFloats({1, 1, 1024}, hidden);
  FlowDecoder decoder("latent_final");
  PocketTtsSeededRng rng(42), twin(42), reference(42);
  const auto cold = PocketTtsSynthesizer::flowDecode(transformer, decoder, rng, 0.0f);
  EXPECT_EQ(cold, std::vector<float>(hidden.begin(), hidden.begin() + 32));
  // Makes the same draw on a second generator; equal next values then prove that both streams
  // stand at the same place.
  reference.latentNoise(32, 0.0f);
  EXPECT_EQ(rng.next(), reference.next());  // advanced by the draws even at temperature 0

  const auto warm = PocketTtsSynthesizer::flowDecode(transformer, decoder, twin, 0.7f);
  EXPECT_EQ(decoder.lastNoise, PocketTtsSeededRng(42).latentNoise(32, 0.7f));
  EXPECT_NE(warm, cold);

  FlowDecoder renamed("out");
  PocketTtsSeededRng again(42);
  // The same seed, input and temperature must give the same latent even though the output has
  // another name.
  EXPECT_EQ(PocketTtsSynthesizer::flowDecode(transformer, renamed, again, 0.7f), warm);
  FlowDecoder silent("");
  try {
    PocketTtsSynthesizer::flowDecode(transformer, silent, again, 0.7f);
    ADD_FAILURE() << "accepted";
  } catch (const PocketTTSError& error) {
    EXPECT_EQ(error.message(), "Missing fused flow decoder latent_final output");
  }
  // A temperature below 0 or not finite is refused before any draw or prediction.
  for (const float temperature : {std::nextafter(0.0f, -1.0f), std::numeric_limits<float>::infinity()}) {
    FlowDecoder unused("latent_final");
    PocketTtsSeededRng untouched(42);
    EXPECT_THROW(PocketTtsSynthesizer::flowDecode(transformer, unused, untouched, temperature), PocketTTSError);
    // An empty record shows that the decoder never ran, and the next line that the generator did
    // not move.
    EXPECT_TRUE(unused.lastNoise.empty());
    EXPECT_EQ(untouched.next(), PocketTtsSeededRng(42).next());
  }
}

}  // namespace
}  // namespace sonwick
