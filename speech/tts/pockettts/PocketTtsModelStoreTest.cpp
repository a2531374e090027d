#include "speech/tts/pockettts/PocketTtsModelStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "platform/ml/FakeModel.h"
#include "speech/tts/pockettts/PocketTtsTestFiles.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
using namespace pockettts_test;
using Placement = PocketTtsModelPlacement;
using Precision = PocketTtsPrecision;

std::shared_ptr<ml::Model> fake(ml::ModelDescription description, const ml::ModelConfiguration& config) {
  return std::make_shared<ml::FakeModel>(std::move(description), nullptr, config);
}

// The outputs a transformer model of the combined cache layout declares.
ml::ModelDescription transformer(int layers, bool flowOutputs) {
  ml::ModelDescription d;
  for (int i = 0; i < layers; ++i) {
    d.outputs.push_back(ml::floatFeature("new_cache_" + std::to_string(i) + "_kv", {2, 1, 512, 16, 64}));
    d.outputs.push_back(ml::floatFeature("new_position" + std::to_string(i), {1}));
  }
  if (flowOutputs) {
    d.outputs.push_back(ml::floatFeature("transformer_out", {1, 1, 1024}));
    d.outputs.push_back(ml::floatFeature("is_eos", {1, 1, 1}));
  }
  return d;
}

ml::ModelDescription mimiDecoderDescription() {
  ml::ModelDescription d;
  d.inputs.push_back(ml::floatFeature("latent", {1, 32}));
  d.outputs.push_back(ml::floatFeature("audio", {1, 1, 1920}));
  return d;
}

// A cached pack below a temporary base folder whose models a fake loader serves.
class PocketTtsStoreTest : public ::testing::Test {
 protected:
  fs::path pack(PocketTtsLanguage language) const {
    return base_.path() / "Models" / "pocket-tts" / repoSubdirectory(language);
  }
  fs::path repositoryRoot() const { return base_.path() / "Models" / "pocket-tts"; }

  // A Mimi encoder at `location` whose conditioning frame f holds f in every value.
  void addEncoder(const fs::path& location) {
    ml::ModelDescription encoder;
    encoder.inputs.push_back(ml::floatFeature("audio", {1, 1, 240000}));
    encoder.outputs.push_back(ml::floatFeature("conditioning", {1, 125, 1024}));
    loader_.add(location, [encoder](const ml::ModelConfiguration& c) {
      return std::make_shared<ml::FakeModel>(
          encoder,
          [](const ml::FakeModel::Features&) {
            std::vector<float> frames(125 * 1024);
            for (std::size_t i = 0; i < frames.size(); ++i) frames[i] = static_cast<float>(i / 1024);
            return ml::FakeModel::Features{{"conditioning", ml::MultiArray::fromFloats({1, 125, 1024}, frames)}};
          },
          c);
    });
  }

  void writePack(PocketTtsLanguage language, Precision precision, Placement placement) {
    const fs::path folder = pack(language);
    const fs::path constants = folder / "constants_bin";
    writeBytes(constants / "bos_emb.bin", floatBytes(std::vector<float>(32, 0.5f)));
    writeBytes(constants / "text_embed_table.bin", floatBytes(std::vector<float>(2048, 0.25f)));
    writeBytes(constants / "tokenizer.model", "");
    writeBytes(constants / "bos_before_voice.bin", floatBytes(std::vector<float>(1024, 0.0f)));
    const int layers = transformerLayers(language);
    const auto serve = [&](const std::string& name, ml::ModelDescription description) {
      fs::create_directories(folder / name);
      loader_.add(folder / name, [description](const ml::ModelConfiguration& c) { return fake(description, c); });
    };
    serve("mimi_decoder.mlmodelc", mimiDecoderDescription());
    if (placement == Placement::aneState) {
      fs::create_directories(folder / "pocket_state.mlmodelc");
      for (const char* function : {"prefill", "generate"}) {
        loader_.addFunction(folder / "pocket_state.mlmodelc", function,
                            [](const ml::ModelConfiguration& c) { return fake({}, c); });
      }
      return;
    }
    const bool ane = placement == Placement::ane;
    serve(ane ? "cond_prefill_ane.mlmodelc" : "cond_prefill.mlmodelc", transformer(layers, false));
    serve(ane ? "flowlm_step_ane.mlmodelc"
              : (precision == Precision::fp16 ? "flowlm_step.mlmodelc" : "flowlm_stepv2.mlmodelc"),
          transformer(layers, true));
    serve("flow_decoder_fused.mlmodelc", {});
  }

  PocketTtsModelStore store(PocketTtsLanguage language, Precision precision, Placement placement,
                            PocketTtsComputeUnits units = {}) {
    return PocketTtsModelStore(language, base_.path(), precision, placement, units, loader_);
  }

  std::vector<std::string> logged() const { return capture_.sink().messages(); }
  bool loggedLine(const std::string& line) const {
    const auto lines = logged();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  quillory::files::PrivateTempDir base_{"pocket-store"};
  ml::FakeModelLoader loader_;
  mutable quillory::ScopedLogCapture capture_;
};

void expectNotFound(const std::function<void()>& call, const std::string& message) {
  try {
    call();
    ADD_FAILURE() << "no error for " << message;
  } catch (const PocketTTSError& error) {
    EXPECT_EQ(error.kind(), PocketTTSError::Kind::modelNotFound);
    EXPECT_EQ(error.message(), message);
  }
}

TEST_F(PocketTtsStoreTest, EachPlacementLoadsItsFilesWithItsComputeUnits) {
  struct Case {
    PocketTtsLanguage language;
    Precision precision;
    Placement placement;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {PocketTtsLanguage::german, Precision::int8, Placement::gpu,
       {"Loaded cond_prefill.mlmodelc (computeUnits=all)", "Loaded flowlm_stepv2.mlmodelc (computeUnits=all)",
        "Loaded flow_decoder_fused.mlmodelc (computeUnits=all)", "Loaded mimi_decoder.mlmodelc (computeUnits=cpuOnly)"}},
      {PocketTtsLanguage::italian, Precision::fp16, Placement::gpu, {"Loaded flowlm_step.mlmodelc (computeUnits=all)"}},
      {PocketTtsLanguage::spanish24L, Precision::int8, Placement::ane,
       {"Loaded cond_prefill_ane.mlmodelc (computeUnits=all)",
        "Loaded flowlm_step_ane.mlmodelc (computeUnits=cpuAndNeuralEngine)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(rawValue(c.language)));
    capture_.sink().clear();
    writePack(c.language, c.precision, c.placement);
    auto s = store(c.language, c.precision, c.placement);
    s.loadIfNeeded();
    for (const auto& line : c.lines) EXPECT_TRUE(loggedLine(line)) << line;
    EXPECT_TRUE(s.hasCondPrefill());
    EXPECT_EQ(s.condStep(), s.condPrefill());
    const std::size_t layers = static_cast<std::size_t>(transformerLayers(c.language));
    EXPECT_EQ(s.condLayerKeys().cacheKeys.size(), layers);
    EXPECT_EQ(s.flowlmLayerKeys().positionKeys.size(), layers);
    EXPECT_EQ(s.flowlmLayerKeys().eosLogit, "is_eos");
    // The split layout is named, the combined one discovered.
    EXPECT_EQ(s.condLayerKeys().vCacheKeys.has_value(), c.placement == Placement::ane);
    EXPECT_EQ(s.mimiDecoderKeys().audioOutput, "audio");
    EXPECT_EQ(s.constants()->bosEmbedding.size(), 32u);
    EXPECT_EQ(s.repoDir(), pack(c.language));
    expectNotFound([&] { s.stateModels(); }, "PocketTTS state models not loaded");

    // Loaded: a second call loads and logs nothing.
    const int loads = loader_.loadCount();
    capture_.sink().clear();
    s.loadIfNeeded();
    EXPECT_EQ(loader_.loadCount(), loads);
    EXPECT_TRUE(logged().empty());
  }
}

TEST_F(PocketTtsStoreTest, OverridesWinAndTheStateWayLoadsBothFunctions) {
  writePack(PocketTtsLanguage::german, Precision::fp16, Placement::aneState);
  PocketTtsComputeUnits units;
  units.flowLM = ComputeUnits::cpuAndGPU;
  units.mimiDecoder = ComputeUnits::all;
  auto s = store(PocketTtsLanguage::german, Precision::fp16, Placement::aneState, units);
  s.loadIfNeeded();
  const auto configs = loader_.loadedConfigurations();
  ASSERT_EQ(configs.size(), 3u);
  EXPECT_EQ(configs[0].functionName, "prefill");
  EXPECT_EQ(configs[1].functionName, "generate");
  EXPECT_EQ(configs[0].computeUnits, ComputeUnits::cpuAndGPU);
  EXPECT_EQ(configs[2].computeUnits, ComputeUnits::all);
  EXPECT_TRUE(loggedLine("Loaded pocket_state.mlmodelc (functions: prefill, generate; computeUnits=cpuAndGPU)"));
  EXPECT_NE(s.stateModels().prefill, s.stateModels().generate);
  EXPECT_FALSE(s.hasCondPrefill());
  expectNotFound([&] { s.condStep(); }, "PocketTTS cond_step model not loaded");
  expectNotFound([&] { s.condPrefill(); }, "PocketTTS cond_prefill model not loaded");
  expectNotFound([&] { s.flowlmLayerKeys(); }, "PocketTTS flowlm_step layer keys not discovered");
  EXPECT_NO_THROW(s.mimiDecoder());
  EXPECT_NO_THROW(s.constants());

  // Without overrides the state model runs on the CPU and Neural Engine.
  writePack(PocketTtsLanguage::italian, Precision::fp16, Placement::aneState);
  store(PocketTtsLanguage::italian, Precision::fp16, Placement::aneState).loadIfNeeded();
  EXPECT_EQ(loader_.loadedConfigurations()[3].computeUnits, ComputeUnits::cpuAndNeuralEngine);
  EXPECT_EQ(loader_.loadedConfigurations()[5].computeUnits, ComputeUnits::cpuOnly);
}

TEST_F(PocketTtsStoreTest, BeforeLoadingEveryAccessorNamesWhatIsMissing) {
  auto s = store(PocketTtsLanguage::english, Precision::fp16, Placement::gpu);
  const std::vector<std::pair<std::function<void()>, std::string>> cases = {
      {[&] { s.condStep(); }, "PocketTTS cond_step model not loaded"},
      {[&] { s.flowlmStep(); }, "PocketTTS flowlm_step model not loaded"},
      {[&] { s.flowDecoder(); }, "PocketTTS flow_decoder model not loaded"},
      {[&] { s.mimiDecoder(); }, "PocketTTS mimi_decoder model not loaded"},
      {[&] { s.constants(); }, "PocketTTS constants not loaded"},
      {[&] { s.repoDir(); }, "PocketTTS repository not loaded"},
      {[&] { s.voiceData("alba"); }, "PocketTTS repository not loaded"},
      {[&] { s.condLayerKeys(); }, "PocketTTS cond_step layer keys not discovered"},
      {[&] { s.mimiDecoderKeys(); }, "PocketTTS mimi_decoder keys not discovered"},
      {[&] { s.mimiEncoder(); }, "Mimi encoder not loaded. Call loadMimiEncoderIfNeeded() first."},
      {[&] { s.cloneVoice(std::vector<float>(24000)); },
       "Mimi encoder not loaded. Call loadMimiEncoderIfNeeded() first."},
  };
  for (const auto& [call, message] : cases) expectNotFound(call, message);
  EXPECT_FALSE(s.hasCondPrefill());
  EXPECT_FALSE(s.isMimiEncoderAvailable());
  EXPECT_EQ(s.loadSpeakerProjection(), std::nullopt);
}

// A load whose key discovery or constants fail leaves nothing behind, so the next call starts
// over instead of reporting a loaded store whose every synthesis fails.
TEST_F(PocketTtsStoreTest, AFailedLoadAssignsNothingAndTheNextOneStartsOver) {
  struct Case {
    std::string what;
    std::function<void()> breakPack;
  };
  const fs::path german = pack(PocketTtsLanguage::german);
  const std::vector<Case> cases = {
      {"flow outputs missing",
       [&] {
         loader_.add(german / "flowlm_step.mlmodelc",
                       [](const ml::ModelConfiguration& c) { return fake(transformer(6, false), c); });
       }},
      {"constants missing", [&] { fs::remove(german / "constants_bin" / "bos_emb.bin"); }},
      {"mimi keys missing",
       [&] {
         loader_.add(german / "mimi_decoder.mlmodelc", [](const ml::ModelConfiguration& c) { return fake({}, c); });
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writePack(PocketTtsLanguage::german, Precision::fp16, Placement::gpu);
    c.breakPack();
    auto s = store(PocketTtsLanguage::german, Precision::fp16, Placement::gpu);
    EXPECT_ANY_THROW(s.loadIfNeeded());
    expectNotFound([&] { s.condStep(); }, "PocketTTS cond_step model not loaded");
    expectNotFound([&] { s.mimiDecoder(); }, "PocketTTS mimi_decoder model not loaded");
    expectNotFound([&] { s.constants(); }, "PocketTTS constants not loaded");
    EXPECT_FALSE(s.hasCondPrefill());
    EXPECT_EQ(s.repoDir(), german);  // the pack folder was found

    writePack(PocketTtsLanguage::german, Precision::fp16, Placement::gpu);
    const int loads = loader_.loadCount();
    s.loadIfNeeded();
    EXPECT_EQ(loader_.loadCount(), loads + 4);
    EXPECT_NO_THROW(s.constants());
    EXPECT_EQ(s.flowlmLayerKeys().transformerOut, "transformer_out");
  }
}

TEST_F(PocketTtsStoreTest, ShippedVoicesAreReadOncePerName) {
  writePack(PocketTtsLanguage::german, Precision::fp16, Placement::gpu);
  writeBytes(pack(PocketTtsLanguage::german) / "constants_bin" / "alba.safetensors", voiceSafetensors(6, 2, 2));
  auto s = store(PocketTtsLanguage::german, Precision::fp16, Placement::gpu);
  s.loadIfNeeded();
  const auto first = s.voiceData("alba");
  ASSERT_TRUE(first.cacheSnapshot);
  EXPECT_EQ(first.cacheSnapshot->layers.size(), 6u);
  fs::remove(pack(PocketTtsLanguage::german) / "constants_bin" / "alba.safetensors");
  EXPECT_EQ(s.voiceData("alba").cacheSnapshot->cacheSeqLen, 2);
}

TEST_F(PocketTtsStoreTest, ProjectionFilesOfTheWrongSizeAreIgnoredWithWarningsByLanguage) {
  const std::string pinv = floatBytes(std::vector<float>(32768, 1.0f));
  struct Case {
    PocketTtsLanguage language;
    bool pinvPresent;
    std::string projBytes;
    std::vector<std::string> warnings;
  };
  const std::string sixLayer =
      "PocketTTS live voice cloning for the german (6-layer) pack requires the pack-local mimi_encoderv3.mlmodelc, "
      "which is unavailable — the shared-encoder fallback produces garbled/truncated output for this pack. Retry once "
      "the encoder can be downloaded, or use the 24-layer variant (german_24l) (#793).";
  const std::string assets =
      "PocketTTS speaker projection assets missing for german_24l (need encoder_recover_pinv.bin at repo root and "
      "speaker_proj_weight.bin in constants_bin). Live voice cloning will not place the voice correctly until they "
      "are available (#793).";
  const std::vector<Case> cases = {
      {PocketTtsLanguage::german, false, "", {sixLayer}},
      {PocketTtsLanguage::english2026Apr, false, "", {}},
      {PocketTtsLanguage::german24L, true, std::string(131068, '\0'),
       {"PocketTTS projection file speaker_proj_weight.bin has 131068 bytes, expected 131072; ignoring.", assets}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(rawValue(c.language)));
    writePack(c.language, Precision::fp16, Placement::ane);
    if (c.pinvPresent) writeBytes(repositoryRoot() / "encoder_recover_pinv.bin", pinv);
    writeBytes(pack(c.language) / "constants_bin" / "speaker_proj_weight.bin", c.projBytes);
    if (c.projBytes.empty()) fs::remove(pack(c.language) / "constants_bin" / "speaker_proj_weight.bin");
    auto s = store(c.language, Precision::fp16, Placement::ane);
    s.loadIfNeeded();
    capture_.sink().clear();
    EXPECT_EQ(s.loadSpeakerProjection(), std::nullopt);
    std::vector<std::string> warnings;
    for (const auto& record : capture_.sink().records()) {
      if (record.level == quillory::LogLevel::Warning) warnings.push_back(record.message);
    }
    EXPECT_EQ(warnings, c.warnings);
  }
  // Both files right: the projection is kept.
  writeBytes(pack(PocketTtsLanguage::german24L) / "constants_bin" / "speaker_proj_weight.bin", pinv);
  auto s = store(PocketTtsLanguage::german24L, Precision::fp16, Placement::ane);
  s.loadIfNeeded();
  const auto projection = s.loadSpeakerProjection();
  ASSERT_TRUE(projection);
  EXPECT_EQ(projection->targetProj.size(), 32768u);
  fs::remove(repositoryRoot() / "encoder_recover_pinv.bin");
  EXPECT_TRUE(s.loadSpeakerProjection());
}

TEST_F(PocketTtsStoreTest, EnglishClonesWithTheSharedEncoderFoundOnDisk) {
  writePack(PocketTtsLanguage::english2026Apr, Precision::fp16, Placement::gpu);
  auto s = store(PocketTtsLanguage::english2026Apr, Precision::fp16, Placement::gpu);
  s.loadIfNeeded();
  EXPECT_FALSE(s.isMimiEncoderAvailable());
  // A pack-local encoder is never used for English, though it makes one available: a complete
  // one stays in the pack while the encoder loads.
  writeBytes(pack(PocketTtsLanguage::english2026Apr) / "mimi_encoderv3.mlmodelc" / "model.onnx",
             std::string("\x08\x07", 2));  // a whole model message: its IR version alone
  EXPECT_TRUE(s.isMimiEncoderAvailable());
  const fs::path shared = repositoryRoot() / "mimi_encoderv2.mlmodelc";
  fs::create_directories(shared);
  EXPECT_TRUE(s.isMimiEncoderAvailable());
  addEncoder(shared);
  s.loadMimiEncoderIfNeeded();
  s.loadMimiEncoderIfNeeded();
  EXPECT_EQ(loader_.loadedLocations().back(), shared);
  EXPECT_EQ(loader_.loadedLocations().size(), 5u);  // the pack's four models and the shared encoder
  EXPECT_EQ(loader_.loadedConfigurations().back().computeUnits, ComputeUnits::cpuAndGPU);
  capture_.sink().clear();
  const auto voice = s.cloneVoice(std::vector<float>(24000, 0.1f));
  EXPECT_EQ(voice.promptLength, 13);
  ASSERT_EQ(voice.audioPrompt.size(), 13u * 1024);
  EXPECT_EQ(voice.audioPrompt.back(), 12.0f);  // no projection for this pack
  for (const auto& record : capture_.sink().records()) EXPECT_NE(record.level, quillory::LogLevel::Warning);
}

TEST_F(PocketTtsStoreTest, APackLocalEncoderClonesWithoutTheSpeakerProjection) {
  // german_24l with both projection files: the shared encoder's conditioning would be projected,
  // the pack's own encoder's is used as it stands.
  writePack(PocketTtsLanguage::german24L, Precision::fp16, Placement::gpu);
  const std::string ones = floatBytes(std::vector<float>(32768, 1.0f));
  writeBytes(repositoryRoot() / "encoder_recover_pinv.bin", ones);
  writeBytes(pack(PocketTtsLanguage::german24L) / "constants_bin" / "speaker_proj_weight.bin", ones);
  const fs::path local = pack(PocketTtsLanguage::german24L) / "mimi_encoderv3.mlmodelc";
  writeBytes(local / "model.onnx", std::string("\x08\x07", 2));
  addEncoder(local);
  auto s = store(PocketTtsLanguage::german24L, Precision::fp16, Placement::gpu);
  s.loadIfNeeded();
  ASSERT_TRUE(s.loadSpeakerProjection());
  s.loadMimiEncoderIfNeeded();
  EXPECT_EQ(loader_.loadedLocations().back(), local);
  const auto voice = s.cloneVoice(std::vector<float>(24000, 0.1f));
  ASSERT_EQ(voice.audioPrompt.size(), 13u * 1024);
  EXPECT_EQ(voice.audioPrompt.front(), 0.0f);
  EXPECT_EQ(voice.audioPrompt.back(), 12.0f);
}

}  // namespace
}  // namespace sonwick
