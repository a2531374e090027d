#include "speech/tts/neutts/NeuTtsManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/files/AtomicFile.h"
#include "platform/log/Logger.h"
#include "speech/diarization/ToneModelHub.h"
#include "speech/models/ModelNames.h"
#include "speech/models/AssetDownloader.h"
#include "speech/tts/neutts/NeuTtsPrompt.h"
#include "speech/tts/neutts/NeuTtsSynthesizer.h"
#include "speech/tts/shared/RealModelChecks.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
using Ids = std::vector<std::int64_t>;
using SynthesisKind = NeuTtsSynthesizer::SynthesisError::Kind;

constexpr const char* kRepo = "Tarnvale/neutts-2e-coreml";
const fs::path fixtures = NEUTTS_FIXTURES;
constexpr int kHop = 480;
// The tone prompt: start, "ok" (2), " hi" (2), end, speech start, three reference codes.
constexpr int kPromptLength = 10;

NeuTtsGeometry toneGeometry() {
  return {.prefillLength = 48, .maxContext = 128, .layerCount = 2, .kvHeads = 1, .headDim = 4, .maxCodecCodes = 80};
}

std::string fileText(const fs::path& file) {
  std::error_code error;
  return quillory::files::readFile(file, error).value();
}

// A manager over the tone repository `folder` on a mock hub, `speaker` following `plan`.
struct Tone {
  explicit Tone(const std::string& folder = "neutts-2e", std::vector<std::pair<std::string, int>> plans = {}) {
    hub.publish(kRepo, fixtures / folder);
    for (const auto& [speaker, plan] : plans) {
      hub.hub.addFile(kRepo, "samples/" + speaker + ".json",
                      fileText(fixtures / "voices" / ("plan-" + std::to_string(plan) + ".json")));
    }
  }
  NeuTtsManager manager(NeuTtsGeometry geometry = toneGeometry()) const {
    return NeuTtsManager({hub.cache(), geometry, &quillory::ml::onnxLoader()});
  }
  tonetest::ToneModelHub hub;
};

// The codes the tone codec rendered: (code + 1) / 128 over 480 samples each.
Ids renderedCodes(const std::vector<float>& samples) {
  EXPECT_EQ(samples.size() % kHop, 0U);
  Ids codes;
  for (std::size_t at = 0; at < samples.size(); at += kHop) {
    codes.push_back(std::lround(samples[at] * 128) - 1);
    for (std::size_t i = at; i < at + kHop; ++i) EXPECT_EQ(samples[i], samples[at]);
  }
  return codes;
}

// Steady times in seconds, one for each reading in turn, then the last one again.
class ScriptedClock final : public quillory::Clock {
 public:
  explicit ScriptedClock(std::vector<double> times) : times_(std::move(times)) {}
  quillory::SteadyTime now() const override {
    const double at = times_[std::min(read_++, times_.size() - 1)];
    return quillory::SteadyTime{} + std::chrono::duration_cast<quillory::SteadyTime::duration>(quillory::Seconds(at));
  }
  quillory::WallTime wallNow() const override { return {}; }

 private:
  std::vector<double> times_;
  mutable std::size_t read_ = 0;
};

Ids counting(int n) {
  Ids codes;
  for (int i = 0; i < n; ++i) codes.push_back(i % 64);
  return codes;
}

TEST(NeuTtsManager, SpeaksPlannedStreams) {
  quillory::ScopedLogCapture log;
  Tone tone;
  // Each stage's start and end: a prefill of 2 s, a decode of 61 s and a codec of 3.5 s.
  const ScriptedClock clock({10, 12, 20, 81, 90, 93.5});
  NeuTtsManager manager({tone.hub.cache(), toneGeometry(), &quillory::ml::onnxLoader(), &clock});
  // emily follows plan 0 (60 codes, then the end); the first request loads the models.
  const auto audio = manager.synthesize("hi", "emily", "neutral", 1.0F, 50, 3);
  EXPECT_EQ(audio.sampleRate, 24000);
  EXPECT_EQ(renderedCodes(audio.samples), counting(60));
  auto messages = log.sink().messages();
  EXPECT_NE(std::find(messages.begin(), messages.end(), "NeuTTS-2E models ready"), messages.end());
  // 61 tokens, the end of speech among them.
  EXPECT_NE(std::find(messages.begin(), messages.end(),
                      "Synthesized 1.20s (60 codes): prefill 2000ms, decode 1000.0ms/token, codec 3500ms"),
            messages.end());

  // paul's plan asks for the end at once: held back for 50 samples, the fallback code 5 wins.
  EXPECT_EQ(renderedCodes(manager.synthesize("hi", "paul", "happy", 1.0F, 50, 3).samples), Ids(50, 5));
  // sophie's 100 codes reach the codec as its first 80.
  EXPECT_EQ(renderedCodes(manager.synthesize("hi", "sophie", "neutral", 1.0F, 50, 3).samples), counting(80));
  // topK above the vocabulary (384 tokens) counts as all of them.
  EXPECT_EQ(manager.synthesize("hi", "emily", "neutral", 1.0F, 100000, 3).samples, audio.samples);
  EXPECT_EQ(manager.synthesize("hi", "emily", "neutral", 1.0F, 1, 3).samples, audio.samples);
  // Only one load: a second ready line never comes.
  manager.initialize();
  messages = log.sink().messages();
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "NeuTTS-2E models ready"), 1);
}

// The real model's numbers, which the tone geometry replaces everywhere else.
TEST(NeuTtsConstants, TheRealModel) {
  const auto real = NeuTtsGeometry::neuTts2e();
  ttstest::expectRealNumbers({
      {"sampleRate", NeuTtsConstants::sampleRate, 24'000},
      {"hopLength", NeuTtsConstants::hopLength, 480},
      {"codebookSize", NeuTtsConstants::codebookSize, 65'536},
      {"prefillLength", real.prefillLength, 768},
      {"maxContext", real.maxContext, 2048},
      {"maxCodecCodes", real.maxCodecCodes, 2000},
      {"topK", NeuTtsConstants::topK, 50},
      {"minNewTokens", NeuTtsConstants::minNewTokens, 50},
      {"layerCount", real.layerCount, 28},
      {"kvHeads", real.kvHeads, 4},
      {"headDim", real.headDim, 128},
      {"layerCacheCount", real.layerCacheCount(), 1'048'576},
      {"audio sampleRate", NeuTtsManager::Audio{}.sampleRate, 24'000},
  });
  EXPECT_EQ(NeuTtsConstants::temperature, 1.0F);
  EXPECT_EQ(NeuTtsManagerConfig{}.geometry, real);  // a manager runs the real model unless told otherwise
}

// Each model is loaded with its own compute units: the prefill on every unit, the decode on the
// CPU and GPU, the codec on the CPU and Neural Engine.
TEST(NeuTtsModels, EachModelsComputeUnits) {
  ttstest::UnitsRecordingLoader loader;
  Tone tone;
  NeuTtsModels::load(tone.hub.cache(), {}, loader, toneGeometry());
  using U = quillory::ml::ComputeUnits;
  EXPECT_EQ(loader.units, (std::map<std::string, U>{{"LM-Prefill-T768-M2048-fp16.mlmodelc", U::all},
                                                     {"LM-Decode-M2048-fp16-stateful.mlmodelc", U::cpuAndGPU},
                                                     {"NeuCodec-Decoder-fp16.mlmodelc", U::cpuAndNeuralEngine}}));
}

TEST(NeuTtsSynthesizer, CountsTokensCodesAndTheContextEnd) {
  Tone tone("neutts-2e", {{"paul", 5}});
  const NeuTtsSynthesizer synthesizer(NeuTtsModels::load(tone.hub.cache(), {}, quillory::ml::onnxLoader(), toneGeometry()));
  const struct {
    const char* speaker;
    int generated;
    Ids codes;
  } cases[] = {
      {"emily", 61, counting(60)},  // the end of speech sampled at the 61st draw
      // Codes only from speech tokens among text and special tokens: 9, 3 and fifty 2s.
      {"paul", 55, [] { Ids c{9, 3}; c.insert(c.end(), 50, 2); return c; }()},
      // Never ends: tokens fed at positions 10 ... 126, so 127 - 10 are sampled.
      {"steven", 127 - kPromptLength, Ids(127 - kPromptLength, 7)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speaker);
    const auto result = synthesizer.synthesize("hi", c.speaker, "neutral", 1.0F, 50, 9);
    EXPECT_EQ(result.generatedTokenCount, c.generated);
    EXPECT_EQ(result.codeCount, static_cast<int>(c.codes.size()));
    const std::size_t rendered = std::min<std::size_t>(c.codes.size(), 80);
    EXPECT_EQ(renderedCodes(result.samples), Ids(c.codes.begin(), c.codes.begin() + static_cast<std::ptrdiff_t>(rendered)));
  }
}

// A context one longer than the prefill window: a prompt of 47 ids leaves room for one token,
// whose code is spoken, and a prompt of 48 fills the context and draws none.
TEST(NeuTtsSynthesizer, APromptThatFillsTheContextDrawsNothing) {
  Tone tone("neutts-2e-tight");
  NeuTtsGeometry tight = toneGeometry();
  tight.maxContext = 49;
  const NeuTtsSynthesizer synthesizer(NeuTtsModels::load(tone.hub.cache(), {}, quillory::ml::onnxLoader(), tight));
  const auto one = synthesizer.synthesize(std::string(38, 'a'), "emily", "neutral", 1.0F, 50, 1);
  EXPECT_EQ(one.generatedTokenCount, 1);
  EXPECT_EQ(renderedCodes(one.samples), Ids{0});
  try {
    synthesizer.synthesize(std::string(39, 'a'), "emily", "neutral", 1.0F, 50, 1);
    ADD_FAILURE() << "drew past the context";
  } catch (const NeuTtsSynthesizer::SynthesisError& e) {
    EXPECT_EQ(e.kind(), SynthesisKind::noSpeechGenerated);
  }
}

TEST(NeuTtsManager, SeedsAndHalfFloatOutputs) {
  Tone tone;
  auto manager = tone.manager();
  // At temperature 100 the fallback and every other token compete, so the seed decides.
  const auto first = manager.synthesize("hi", "emily", "neutral", 100.0F, 50, 21).samples;
  EXPECT_EQ(manager.synthesize("hi", "emily", "neutral", 100.0F, 50, 21).samples, first);
  EXPECT_NE(manager.synthesize("hi", "emily", "neutral", 100.0F, 50, 22).samples, first);

  // Logits and audio as half floats give the same samples.
  Tone half("neutts-2e-half");
  auto halfManager = half.manager();
  EXPECT_EQ(halfManager.synthesize("hi", "emily", "neutral", 100.0F, 50, 21).samples, first);
  EXPECT_EQ(halfManager.synthesize("hi", "sophie", "neutral", 1.0F, 50, 2).samples,
            manager.synthesize("hi", "sophie", "neutral", 1.0F, 50, 2).samples);
}

TEST(NeuTtsManager, RequestFaults) {
  Tone tone("neutts-2e", {{"emily", 4}});
  auto manager = tone.manager();
  // A temperature that is not finite or a topK below 1 is refused before anything loads, and
  // before an unknown speaker; the temperature first.
  constexpr float inf = std::numeric_limits<float>::infinity();
  const struct {
    float temperature;
    int topK;
    std::string refusal;
  } refused[] = {
      {1.0F, 0, "topK 0 is outside 1 or more"},
      {1.0F, -3, "topK -3 is outside 1 or more"},
      {1.0F, std::numeric_limits<int>::min(), "topK -2147483648 is outside 1 or more"},
      {inf, 50, "temperature inf is outside finite numbers"},
      {-inf, 50, "temperature -inf is outside finite numbers"},
      {std::numeric_limits<float>::quiet_NaN(), 0, "temperature nan is outside finite numbers"},
  };
  for (const auto& c : refused) {
    try {
      manager.synthesize("hi", "Emily", "neutral", c.temperature, c.topK, 1);
      ADD_FAILURE() << "spoke with " << c.refusal;
    } catch (const NeuTtsSynthesizer::SynthesisError& e) {
      EXPECT_EQ(e.kind(), NeuTtsSynthesizer::SynthesisError::Kind::invalidArgument);
      EXPECT_EQ(e.payload(), c.refusal);
      EXPECT_EQ(std::string(e.what()), "NeuTTS " + c.refusal);
    }
  }
  EXPECT_FALSE(fs::exists(tone.hub.cache() / "neutts-2e"));
  // Any finite temperature is taken, 0 and below counting as 1e-6; topK 1 is the least. (The
  // largest temperature draws evenly, and may draw no speech.)
  for (const float temperature : {-std::numeric_limits<float>::max(), 0.0F, std::numeric_limits<float>::max()}) {
    try {
      manager.synthesize("hi", "emily", "neutral", temperature, 1, 1);
    } catch (const NeuTtsSynthesizer::SynthesisError& e) {
      EXPECT_EQ(e.kind(), NeuTtsSynthesizer::SynthesisError::Kind::noSpeechGenerated) << temperature;
    }
  }
  // An unknown speaker on an empty manager: the models load first.
  try {
    manager.synthesize("hi", "Emily", "neutral", 1.0F, 50, 1);
    ADD_FAILURE() << "spoke as Emily";
  } catch (const NeuTtsPrompt::PromptError& e) {
    EXPECT_EQ(e.kind(), NeuTtsPrompt::PromptError::Kind::unknownSpeaker);
    EXPECT_EQ(e.payload(), "Emily");
  }
  EXPECT_TRUE(fs::exists(tone.hub.cache() / "neutts-2e" / "tokenizer.json"));
  // Text tokens only.
  try {
    manager.synthesize("hi", "emily", "neutral", 1.0F, 50, 1);
    ADD_FAILURE() << "spoke text tokens";
  } catch (const NeuTtsSynthesizer::SynthesisError& e) {
    EXPECT_EQ(e.kind(), SynthesisKind::noSpeechGenerated);
    EXPECT_EQ(std::string(e.what()), "The language model produced no speech tokens");
  }
  // The window of 48: "ok", a space and 39 letters make the 48th id; one more letter is too many.
  EXPECT_NO_THROW(manager.synthesize(std::string(39, 'a'), "paul", "neutral", 1.0F, 50, 1));
  try {
    manager.synthesize(std::string(40, 'a'), "paul", "neutral", 1.0F, 50, 1);
    ADD_FAILURE() << "took 49 ids";
  } catch (const NeuTtsPrompt::PromptError& e) {
    EXPECT_EQ(e.kind(), NeuTtsPrompt::PromptError::Kind::promptTooLong);
    EXPECT_EQ(e.payload(), "49/48");
  }
  EXPECT_THROW(NeuTtsManager({tone.hub.cache(), {.prefillLength = 128, .maxContext = 128}}), std::invalid_argument);
  // Each size may be as small as 1 (the window one shorter than the context); 0 is refused.
  for (int NeuTtsGeometry::*size : {&NeuTtsGeometry::prefillLength, &NeuTtsGeometry::maxContext,
                                    &NeuTtsGeometry::layerCount, &NeuTtsGeometry::kvHeads, &NeuTtsGeometry::headDim,
                                    &NeuTtsGeometry::maxCodecCodes}) {
    NeuTtsGeometry smallest = toneGeometry();
    smallest.*size = 1;
    if (size == &NeuTtsGeometry::maxContext) smallest.prefillLength = 0;
    if (size != &NeuTtsGeometry::maxContext) EXPECT_NO_THROW(NeuTtsManager({tone.hub.cache(), smallest}));
    smallest.*size = 0;
    EXPECT_THROW(NeuTtsManager({tone.hub.cache(), smallest}), std::invalid_argument);
  }
  EXPECT_NO_THROW(NeuTtsManager({tone.hub.cache(), {.prefillLength = 1, .maxContext = 2}}));
  EXPECT_THROW(NeuTtsManager({tone.hub.cache(), toneGeometry(), nullptr}), std::invalid_argument);
  EXPECT_THROW(NeuTtsManager({tone.hub.cache(), toneGeometry(), &quillory::ml::onnxLoader(), nullptr}),
               std::invalid_argument);
}

TEST(NeuTtsModels, DownloadsAndCacheChecks) {
  {
    // The reference of paul answers 404 after the repository download: emily's stays.
    Tone tone;
    tone.hub.hub.control({{"rules", nlohmann::json::array({nlohmann::json{{"match", "samples/paul.json"}, {"status", 404}}})}});
    try {
      tone.manager().initialize();
      ADD_FAILURE() << "loaded without paul";
    } catch (const AssetDownloader::Error& e) {
      EXPECT_EQ(e.statusCode(), 404);
      EXPECT_EQ(e.description(), "neutts samples/paul.json");
      EXPECT_EQ(std::string(e.what()), "Unexpected response (status 404) while downloading neutts samples/paul.json");
    }
    EXPECT_TRUE(fs::exists(tone.hub.cache() / "neutts-2e" / "samples" / "emily.json"));
  }
  // A complete cache loads without the hub (it answers nothing here) and never reports progress;
  // one missing reference is fetched alone after the repository download.
  Tone empty("voices");
  const fs::path repoDir = empty.hub.cache() / "neutts-2e";
  fs::copy(fixtures / "neutts-2e", repoDir, fs::copy_options::recursive);
  int reports = 0;
  const ProgressHandler count = [&](const DownloadProgress&) { ++reports; };
  empty.manager().initialize(count);
  EXPECT_EQ(reports, 0);
  EXPECT_EQ(empty.manager().synthesize("hi", "emily", "neutral", 1.0F, 50, 1).samples.size(), 60U * kHop);

  // An empty model folder passes the existence test and fails to load.
  fs::remove(repoDir / "NeuCodec-Decoder-fp16.mlmodelc" / "model.onnx");
  EXPECT_THROW(empty.manager().initialize(), quillory::ml::ModelError);
  fs::copy(fixtures / "neutts-2e" / "NeuCodec-Decoder-fp16.mlmodelc", repoDir / "NeuCodec-Decoder-fp16.mlmodelc");

  // Models that do not fit the geometry name the file and feature.
  for (const auto& [geometry, words] : std::vector<std::pair<NeuTtsGeometry, std::string>>{
           {{.prefillLength = 40, .maxContext = 128, .layerCount = 2, .kvHeads = 1, .headDim = 4}, "input_ids"},
           {{.prefillLength = 48, .maxContext = 128, .layerCount = 3, .kvHeads = 1, .headDim = 4}, "output kv_k"},
           {{.prefillLength = 48, .maxContext = 128, .layerCount = 2, .kvHeads = 1, .headDim = 8}, "output kv_k"}}) {
    try {
      empty.manager(geometry).initialize();
      ADD_FAILURE() << words;
    } catch (const quillory::ml::ModelError& e) {
      EXPECT_NE(std::string(e.what()).find(words), std::string::npos) << e.what();
    }
  }
}

// Loads like ONNX Runtime; the model in folder `file` describes itself as `edit` makes it and
// answers as `editOutputs` makes its answers.
class EditingLoader final : public quillory::ml::ModelLoader {
  class Edited final : public quillory::ml::Model {
   public:
    Edited(std::shared_ptr<quillory::ml::Model> inner, quillory::ml::ModelDescription description,
           const EditingLoader& owner)
        : inner_(std::move(inner)), description_(std::move(description)), owner_(owner) {}
    const quillory::ml::ModelDescription& description() const override { return description_; }
    const quillory::ml::ModelConfiguration& configuration() const override { return inner_->configuration(); }
    quillory::ml::DictionaryFeatureProvider predict(const quillory::ml::FeatureProvider& inputs,
                                                    const quillory::ml::PredictionOptions& options) override {
      auto outputs = inner_->predict(inputs, options);
      if (owner_.editOutputs) owner_.editOutputs(outputs);
      return outputs;
    }
    using quillory::ml::Model::predict;

   private:
    std::shared_ptr<quillory::ml::Model> inner_;
    quillory::ml::ModelDescription description_;
    const EditingLoader& owner_;
  };

 public:
  std::shared_ptr<quillory::ml::Model> load(const fs::path& location,
                                            const quillory::ml::ModelConfiguration& config) const override {
    auto model = quillory::ml::onnxLoader().load(location, config);
    if (location.filename() != file) return model;
    auto description = model->description();
    if (edit) edit(description);
    return std::make_shared<Edited>(model, std::move(description), *this);
  }
  std::string file;
  std::function<void(quillory::ml::ModelDescription&)> edit;
  std::function<void(quillory::ml::DictionaryFeatureProvider&)> editOutputs;
};

// A prefill cache output of no values, or a decode model without one layer's state, is refused.
TEST(NeuTtsModels, CacheOutputsAndStatesAreCheckedOneByOne) {
  using Description = quillory::ml::ModelDescription;
  const auto drop = [](std::vector<quillory::ml::FeatureDescription>& features, const std::string& name) {
    std::erase_if(features, [&](const auto& f) { return f.name == name; });
  };
  const auto retype = [](Description& d, const std::string& state,
                         const std::function<void(quillory::ml::FeatureDescription&)>& change) {
    for (auto* features : {&d.inputs, &d.outputs}) {
      for (auto& f : *features) {
        if (f.name == "in_" + state || f.name == "out_" + state) change(f);
      }
    }
  };
  const struct {
    std::string_view file;
    std::function<void(Description&)> edit;
    std::string words;
  } cases[] = {
      {ModelNames::NeuTts::prefillFile,
       [](Description& d) {
         for (auto& output : d.outputs) {
           if (output.name == "kv_v") output.shape[0] = 0;
         }
       },
       "output kv_v holds 0 values, expected "},
      {ModelNames::NeuTts::decodeFile,
       [&](Description& d) {
         drop(d.inputs, "in_kv_v_1");
         drop(d.outputs, "out_kv_v_1");
       },
       "state kv_v_1 must be float16 of "},
      {ModelNames::NeuTts::decodeFile,
       [&](Description& d) {
         drop(d.inputs, "in_kv_k_0");
         drop(d.outputs, "out_kv_k_0");
       },
       "state kv_k_0 must be float16 of "},
      // A state of single floats, or of one position more, read and written alike.
      {ModelNames::NeuTts::decodeFile,
       [&](Description& d) { retype(d, "kv_k_1", [](quillory::ml::FeatureDescription& f) { f.elementType = quillory::ml::ElementType::float32; }); },
       "state kv_k_1 must be float16 of 512 values"},
      {ModelNames::NeuTts::decodeFile,
       [&](Description& d) { retype(d, "kv_v_0", [](quillory::ml::FeatureDescription& f) { f.shape[2] += 1; }); },
       "state kv_v_0 must be float16 of 512 values"},
  };
  for (const auto& c : cases) {
    Tone tone;
    EditingLoader loader;
    loader.file = std::string(c.file);
    loader.edit = c.edit;
    try {
      NeuTtsManager({tone.hub.cache(), toneGeometry(), &loader}).initialize();
      ADD_FAILURE() << c.words;
    } catch (const quillory::ml::ModelError& e) {
      EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
    }
  }
}

// An output that holds no array is missing.
TEST(NeuTtsManager, AnOutputWithoutAnArrayIsMissing) {
  Tone tone;
  EditingLoader loader;
  loader.file = std::string(ModelNames::NeuTts::codecFile);
  loader.editOutputs = [](quillory::ml::DictionaryFeatureProvider& outputs) { outputs.set("audio", {}); };
  NeuTtsManager manager({tone.hub.cache(), toneGeometry(), &loader});
  try {
    manager.synthesize("hi", "emily", "neutral", 1.0F, 50, 1);
    ADD_FAILURE() << "spoke without audio";
  } catch (const NeuTtsSynthesizer::SynthesisError& e) {
    EXPECT_EQ(e.kind(), SynthesisKind::missingOutput);
    EXPECT_EQ(std::string(e.what()), "Model output 'audio' missing or has unexpected type");
  }
}

TEST(NeuTtsModels, FetchesOnlyTheMissingReference) {
  Tone tone;
  const fs::path repoDir = tone.hub.cache() / "neutts-2e";
  fs::copy(fixtures / "neutts-2e", repoDir, fs::copy_options::recursive);
  fs::remove(repoDir / "samples" / "sophie.json");
  tone.manager().initialize();
  EXPECT_EQ(fileText(repoDir / "samples" / "sophie.json"), fileText(fixtures / "neutts-2e" / "samples" / "sophie.json"));
}

}  // namespace
}  // namespace sonwick
