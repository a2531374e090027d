/*
 * Runs the session factory, and the synthesizer entries beside it, over fake models and a small
 * language pack written to a temporary folder. The fixture writes the constants, registers the
 * fakes with a loader under the pack's paths and loads a store for the wanted placement. Tests
 * then open sessions, feed them text and drain the frames. They judge the result by the inputs the
 * fakes recorded, the number of frames, the log and the exact error texts.
 */
#include "speech/tts/pockettts/PocketTtsSessionFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "speech/models/ModelHub.h"
#include "speech/tts/pockettts/PocketTtsSynthesizer.h"
#include "speech/tts/pockettts/PocketTtsTestFiles.h"
#include "speech/tts/pockettts/PocketTtsTestModels.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
using namespace pockettts_test;

// A german pack on disk for the ane placement (named split caches) or the state placement, whose
// models the loader serves.
class PocketTtsSessionFactoryTest : public ::testing::Test {
 protected:
  // Has to match the folder the store derives from base_ for the german language, since both the
  // files and the loader's entries are placed by this path.
  fs::path pack() const { return base_.path() / "Models" / "pocket-tts" / "v2.1" / "german"; }

  // With withBos false the pack lacks the start row, so a voice given as prompt rows cannot be
  // conditioned. Everything is written and registered before loadIfNeeded runs.
  std::unique_ptr<PocketTtsModelStore> loadedStore(PocketTtsModelPlacement placement, bool withBos = true) {
    const fs::path constants = pack() / "constants_bin";
    writeBytes(constants / "bos_emb.bin", floatBytes(std::vector<float>(32, 0.5f)));
    writeBytes(constants / "text_embed_table.bin", floatBytes(std::vector<float>(128 * 1024, 0.25f)));
    writeBytes(constants / "tokenizer.model", "");
    // The value -1 differs from the 0.5 used for prompt rows, so a test can see which of the two
    // came first in the conditioning input.
    if (withBos) writeBytes(constants / "bos_before_voice.bin", floatBytes(std::vector<float>(1024, -1.0f)));
    // The loader answers with the same shared object whatever the configuration, so calls made
    // through the store show up in the fixture's own cond_ and step_.
    const auto serve = [&](const std::string& name, std::shared_ptr<ml::Model> model) {
      fs::create_directories(pack() / name);
      loader_.add(pack() / name, [model](const ml::ModelConfiguration&) { return model; });
    };
    serve("mimi_decoder.mlmodelc", mimiDecoder());
    if (placement == PocketTtsModelPlacement::aneState) {
      fs::create_directories(pack() / "pocket_state.mlmodelc");
      // Both functions come from one make() call and live under one model folder; the loader tells
      // them apart by function name. The shared pointer keeps the pair alive in both lambdas.
      auto functions = std::make_shared<PocketTtsStateModels>(state_.make());
      loader_.addFunction(pack() / "pocket_state.mlmodelc", "prefill",
                          [functions](const ml::ModelConfiguration&) { return functions->prefill; });
      loader_.addFunction(pack() / "pocket_state.mlmodelc", "generate",
                          [functions](const ml::ModelConfiguration&) { return functions->generate; });
    } else {
      serve("cond_prefill_ane.mlmodelc", cond_);
      serve("flowlm_step_ane.mlmodelc", step_);
      serve("flow_decoder_fused.mlmodelc", std::make_shared<FlowDecoder>());
    }
    auto store = std::make_unique<PocketTtsModelStore>(PocketTtsLanguage::german, base_.path(),
                                                       PocketTtsPrecision::fp16, placement,
                                                       PocketTtsComputeUnits::defaults(), loader_);
    store->loadIfNeeded();
    return store;
  }

  quillory::files::PrivateTempDir base_{"pocket-factory"};
  ml::FakeModelLoader loader_;
  std::shared_ptr<Transformer> cond_ = std::make_shared<Transformer>(6, true);
  std::shared_ptr<Transformer> step_ = std::make_shared<Transformer>(6, true);
  StateFunctions state_{6};
};

// Only a PocketTTSError is turned into text; another exception escapes and fails the test. A call
// that succeeds gives "no error", which matches none of the expected messages.
std::string errorMessageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const PocketTTSError& error) {
    return error.message();
  }
  return "no error";
}

TEST_F(PocketTtsSessionFactoryTest, APromptVoiceIsConditionedOnceBehindItsStartRow) {
  auto store = loadedStore(PocketTtsModelPlacement::ane);
  // Has to be in place before makeSession, which writes the position line while it conditions the
  // voice.
  quillory::ScopedLogCapture capture;
  PocketTtsVoiceData voice{std::vector<float>(125 * 1024, 0.5f), 125, std::nullopt};
  auto session = PocketTtsSessionFactory::makeSession(*store, voice, std::nullopt, 3, PocketTtsLanguage::german);
  ASSERT_EQ(cond_->calls.size(), 1u);  // cond_prefill: 126 rows in one window
  // The 125 prompt rows plus the start row make 126, and the -1 checked next shows that the start
  // row leads.
  EXPECT_EQ(cond_->calls[0].at("valid_len").value(0), 126);
  EXPECT_EQ(cond_->calls[0].at("conditioning").value(0), -1.0f);
  const auto messages = capture.sink().messages();
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Session voice prefill at position 126"), messages.end());
  session->enqueue("Hallo.");
  // Closing the input is what lets the drain loop below end; without it the producer would go on
  // waiting for text.
  session->finish();
  auto frames = session->frames();
  int count = 0;
  while (frames->next()) ++count;
  EXPECT_EQ(count, 37);  // no end of speech: the one-word budget
  // The chunk starts from the voice (the pack's empty tokenizer gives the text no tokens).
  ASSERT_FALSE(step_->calls.empty());
  EXPECT_EQ(step_->calls[0].at("position0").value(0), 126);

  // An empty prompt needs no start row and no prediction.
  cond_->calls.clear();
  // The session is dropped at the end of this statement, and its destructor cancels and joins the
  // waiting producer.
  PocketTtsSessionFactory::makeSession(*store, {}, 0.5f, 3, PocketTtsLanguage::german);
  EXPECT_TRUE(cond_->calls.empty());
}

TEST_F(PocketTtsSessionFactoryTest, RefusesVoicesThatCannotBeConditioned) {
  auto store = loadedStore(PocketTtsModelPlacement::ane, false);
  PocketTtsVoiceData prompt{std::vector<float>(3 * 1024), 3, std::nullopt};
  EXPECT_EQ(errorMessageOf([&] { PocketTtsSessionFactory::makeSession(*store, prompt, {}, 1, PocketTtsLanguage::german); }),
            "PocketTTS v1 cloned-voice prefill requires bos_before_voice constant. Re-download the language pack to "
            "get constants_bin/bos_before_voice.bin (added in the Sonwick #592 fix).");
  // A shipped voice needs no start row, but one ending at 511 leaves no room.
  PocketTtsVoiceCacheSnapshot full;
  full.cacheSeqLen = 511;
  // Six layers, as in the fixture's transformers, each filled up to position 511, so one position
  // of the 512 is left.
  full.layers.assign(6, {std::vector<float>(511 * 2048), 511});
  EXPECT_EQ(errorMessageOf([&] {
              PocketTtsSessionFactory::makeSession(*store, {{}, 0, full}, {}, 1, PocketTtsLanguage::german);
            }),
            "PocketTTS voice conditioning uses 511 of 512 cache positions, leaving too little room for generation");
  // The store was loaded for the ane placement. The state models are asked for before the voice is
  // looked at, so an empty voice is enough to reach this error.
  EXPECT_EQ(errorMessageOf([&] { PocketTtsSessionFactory::makeStateSession(*store, {}, {}, 1, 512, PocketTtsLanguage::german); }),
            "PocketTTS state models not loaded");
}

// The entries below the manager take the caller's temperature too: each refuses one below 0 or
// not finite before anything else (here a voice that cannot be conditioned, a voice no pack has,
// the state models that are not loaded).
TEST_F(PocketTtsSessionFactoryTest, EveryEntryRefusesATemperatureBelowZeroOrNotFiniteFirst) {
  auto store = loadedStore(PocketTtsModelPlacement::ane, false);
  // The setting is static and outlasts this test, so it is switched back at the end.
  ModelHub::setOfflineMode(true);  // a voice the pack lacks is never fetched
  quillory::WorkerPool pool("pocket-factory-test");
  const PocketTtsVoiceData prompt{std::vector<float>(3 * 1024), 3, std::nullopt};
  constexpr float inf = std::numeric_limits<float>::infinity();
  // The first row is the negative float closest to zero, which pins the limit at exactly 0. The
  // text beside each value is how the message prints it.
  const struct {
    float temperature;
    const char* shown;
  } refused[] = {{std::nextafter(0.0F, -1.0F), "-1e-45"}, {-inf, "-inf"}, {inf, "inf"},
                 {std::numeric_limits<float>::quiet_NaN(), "nan"}};
  for (const auto& c : refused) {
    PocketTtsSynthesizer::Request request;
    request.text = "Hallo.";
    request.temperature = c.temperature;
    const auto german = PocketTtsLanguage::german;
    // Built by hand for the last call in the list, which goes to the session's constructor without
    // passing through the factory.
    PocketTtsSession::Settings settings;
    settings.constants = store->constants();
    settings.temperature = c.temperature;
    // The lambdas capture by reference and run within this pass of the loop, while request and
    // settings still exist.
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { PocketTtsSessionFactory::makeSession(*store, prompt, c.temperature, 1, german); },
             [&] { PocketTtsSessionFactory::makeStateSession(*store, prompt, c.temperature, 1, 512, german); },
             [&] { PocketTtsSynthesizer::synthesizeStreaming(*store, pool, request, prompt); },
             [&] { PocketTtsSynthesizer::synthesizeStreaming(*store, pool, request, "nobody"); },
             [&] { PocketTtsSynthesizer::synthesize(*store, pool, request, prompt, false); },
             [&] { PocketTtsSynthesizer::synthesize(*store, pool, request, "nobody", false); },
             [&] { PocketTtsSession(settings, PocketTtsSession::StateBackend{}); }}) {
      EXPECT_EQ(errorMessageOf(call), std::string("PocketTTS temperature ") + c.shown + " is outside 0.0 or more");
    }
  }
  ModelHub::setOfflineMode(false);
}

// A request's seed gives the streaming path the draws a session of that seed makes, a fresh one
// at every step: the latents fed back to the flow model are the same both ways, step by step.
TEST_F(PocketTtsSessionFactoryTest, TheStreamingPathDrawsFreshNoiseAtEveryStepAsASessionDoes) {
  auto store = loadedStore(PocketTtsModelPlacement::ane);
  const PocketTtsVoiceData voice{std::vector<float>(3 * 1024, 0.5f), 3, std::nullopt};
  // Collects the sequence inputs recorded so far, passing over calls that have none, and clears
  // the record so that the next use sees only the other path's steps.
  const auto fedBack = [&] {
    std::vector<std::vector<float>> sequences;
    for (const auto& call : step_->calls) {
      if (call.contains("sequence")) sequences.push_back(call.at("sequence").toFloats());
    }
    step_->calls.clear();
    return sequences;
  };
  auto session = PocketTtsSessionFactory::makeSession(*store, voice, 0.7f, 7, PocketTtsLanguage::german);
  session->enqueue("Hallo.");
  session->finish();
  // Draining to the end makes sure the steps have run before fedBack reads them.
  for (auto frames = session->frames(); frames->next();) {
  }
  const auto expected = fedBack();

  quillory::WorkerPool pool("pocket-factory-test");
  // Text, voice, temperature, seed and language repeat the session's, leaving the path taken as
  // the only difference.
  PocketTtsSynthesizer::Request request;
  request.text = "Hallo.";
  request.temperature = 0.7f;
  request.seed = 7;
  request.language = PocketTtsLanguage::german;
  for (auto stream = PocketTtsSynthesizer::synthesizeStreaming(*store, pool, request, voice); stream->next();) {
  }
  // One sequence for each of the 37 frames that this text gives when no end of speech comes.
  ASSERT_EQ(expected.size(), 37u);
  EXPECT_EQ(fedBack(), expected);
  // Equality alone would also hold if both paths reused a single draw at every step; two
  // neighbouring steps that differ rule that out.
  EXPECT_NE(expected[2], expected[3]);
}

// Goes through makeSession, so the choice by placement is tested too. The empty voice and the
// one-word text give the same 37 frames as the ane placement.
TEST_F(PocketTtsSessionFactoryTest, TheStatePlacementGetsAStateSession) {
  auto store = loadedStore(PocketTtsModelPlacement::aneState);
  auto session = PocketTtsSessionFactory::makeSession(*store, {}, {}, 5, PocketTtsLanguage::german);
  session->enqueue("Hallo.");
  session->finish();
  auto frames = session->frames();
  int count = 0;
  while (frames->next()) ++count;
  EXPECT_EQ(count, 37);
  EXPECT_TRUE(cond_->calls.empty());
}

}  // namespace
}  // namespace sonwick
