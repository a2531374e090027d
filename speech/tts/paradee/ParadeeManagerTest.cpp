#include "speech/tts/paradee/ParadeeManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stop_token>

#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"
#include "platform/log/Logger.h"
#include "platform/ml/FakeModel.h"
#include "speech/diarization/ToneModelHub.h"
#include "speech/tts/paradee/ParadeeError.h"
#include "speech/tts/paradee/ParadeeSynthesisCore.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
using quillory::json::Json;
using Voice = ParadeeVoice;
using Kind = ParadeeError::Kind;

constexpr const char* kRepo = "Tarnvale/paradee-8m-coreml";
constexpr const char* kKokoro = "Tarnvale/kokoro-82m-coreml";
const fs::path g2pFixtures = G2P_FIXTURES;

ml::ModelDescription inputs(std::vector<std::pair<std::string, ml::ElementType>> features, bool voice) {
  if (voice) features.emplace_back("voice", ml::ElementType::int32);
  ml::ModelDescription description;
  for (const auto& [name, type] : features) description.inputs.push_back({name, type, {}, {}, {}});
  return description;
}

// One frame per token; the audio is the noise it was given.
std::shared_ptr<ml::FakeModel> textModel(bool voice) {
  return std::make_shared<ml::FakeModel>(inputs({{"input_ids", ml::ElementType::int32}}, voice),
                                         [](const ml::FakeModel::Features& in) {
    const auto n = in.at("input_ids").shape()[1];
    const auto zeros = [n](std::int64_t c) { return std::vector<float>(static_cast<std::size_t>(c * n)); };
    return ml::FakeModel::Features{{"duration", ml::MultiArray::fromFloats({1, n}, std::vector<float>(n, 1.0F))},
                                   {"d", ml::MultiArray::fromFloats({1, 224, n}, zeros(224))},
                                   {"asr_tok", ml::MultiArray::fromFloats({1, 512, n}, zeros(512))}};
  });
}

std::shared_ptr<ml::FakeModel> acousticModel(bool voice) {
  return std::make_shared<ml::FakeModel>(
      inputs({{"en", ml::ElementType::float32}, {"asr", ml::ElementType::float32}, {"noise", ml::ElementType::float32}},
             voice),
      [](const ml::FakeModel::Features& in) { return ml::FakeModel::Features{{"audio", in.at("noise").copy()}}; });
}

// The converter's model answers each input id three times (see the converter's data below).
std::shared_ptr<ml::FakeModel> g2pModel() {
  ml::ModelDescription description;
  for (const char* name : {"chars", "pad"}) description.inputs.push_back({name, ml::ElementType::int32, {-1, -1}, {}, {}});
  return std::make_shared<ml::FakeModel>(description, [](const ml::FakeModel::Features& in) {
    const auto& chars = in.at("chars");
    const auto rows = chars.shape()[0], width = chars.shape()[1];
    ml::MultiArray best({rows, 3 * width}, ml::ElementType::int32);
    for (std::int64_t i = 0; i < rows * 3 * width; ++i) {
      best.dataAs<std::int32_t>()[i] = chars.dataAs<std::int32_t>()[(i / (3 * width)) * width + (i % (3 * width)) / 3];
    }
    return ml::FakeModel::Features{{"best", best}};
  });
}

// Inputs: nine specials, then a ... z; outputs: nothing for the specials, A ... Z for the letters.
std::string g2pData() {
  Json in = Json::array({"<pad>", "<s1>", "<s2>", "<unk>", "<en-us>", "<en-gb>", "<hi>", "<fr>", "<es>"});
  Json out = Json::array();
  for (int i = 0; i < 9; ++i) out.push_back("");
  for (char c = 'a'; c <= 'z'; ++c) {
    in.push_back(std::string(1, c));
    out.push_back(std::string(1, static_cast<char>(c - 'a' + 'A')));
  }
  return Json{{"vocab", Json{{"in", in}, {"out", out}}},
              {"numbers", Json{{"es", Json{{"2", "dos"}}}}},
              {"lexicon", Json{{"es", Json{{"w", Json{{"hola", "ola"}}}, {"c", Json::object()}}},
                               {"en-us", Json{{"w", Json{{"zzyzx", "zIzIks"}}}, {"c", Json::object()}}}}}}
      .dump();
}

// The upper-case letters, a few phoneme symbols, space and full stop.
std::string vocabulary() {
  Json vocab = Json::object();
  for (char c = 'A'; c <= 'Z'; ++c) vocab[std::string(1, c)] = c - 'A' + 1;
  int id = 30;
  for (const char* symbol : {" ", ".", "o", "l", "a", "d", "s", "h", "\u0259", "\u02C8", "T", "t", "\u028A", "i", "z",
                             "I", "k", "n", "m", "e", "r", "w", "\u027E", "\u00F0", "\u0294"}) {
    vocab[symbol] = id++;
  }
  return vocab.dump();
}

// A Paradee repository on a mock hub (both 1.3 folders, 1.2 and 1.0 int8) with fake models.
struct Tone {
  Tone() {
    for (const char* folder : {"v1.3/int8", "v1.2/int8", "int8"}) {
      for (const char* model : {"ParadeeText.mlmodelc", "ParadeeAcoustic.mlmodelc"}) {
        hub.hub.addFile(kRepo, std::string(folder) + "/" + model + "/model.onnx", "fake");
      }
      hub.hub.addFile(kRepo, std::string(folder) + "/vocab.json", vocabulary());
    }
    hub.hub.addFile(kRepo, "v1.3/g2p/ParadeeG2P.mlmodelc/model.onnx", "fake");
    hub.hub.addFile(kRepo, "v1.3/g2p/paradee_g2p.json", g2pData());
    const fs::path root = hub.cache() / "paradee-8m-coreml";
    for (const auto& [folder, voice] : {std::pair{"v1.3/int8", true}, {"v1.2/int8", true}, {"int8", false}}) {
      const auto text = textModel(voice);
      const auto acoustic = acousticModel(voice);
      texts[folder] = text;
      acoustics[folder] = acoustic;
      loader.add(root / folder / "ParadeeText.mlmodelc", [text](const ml::ModelConfiguration&) { return text; });
      loader.add(root / folder / "ParadeeAcoustic.mlmodelc", [acoustic](const ml::ModelConfiguration&) { return acoustic; });
    }
    loader.add(root / "v1.3/g2p/ParadeeG2P.mlmodelc", [this](const ml::ModelConfiguration& c) {
      g2pUnits = c.computeUnits;
      return g2p;
    });
  }
  // The English G2P assets and lexicons of the Kokoro repository.
  void publishEnglish() {
    hub.publish(kKokoro, g2pFixtures / "english" / "kokoro");
    hub.hub.addFile(kKokoro, "us_lexicon_cache.json",
                    R"({"lower": {"hello": ["h", "\u0259", "\u02C8", "l", "o", "\u028A"], "water": ["w", "a", "\u027E", "e", "r"], "hat": ["h", "a", "\u0294"]}, "caseSensitive": {}})");
    hub.hub.addFile(kKokoro, "gb_lexicon_cache.json", R"({"lower": {"hello": ["h", "e", "l", "o"]}, "caseSensitive": {}})");
  }
  ParadeeManager manager(ParadeeVersion version = ParadeeVersion::v13,
                         ml::ComputeUnits units = ml::ComputeUnits::cpuAndNeuralEngine) {
    return ParadeeManager({version, ParadeeVariant::int8, hub.cache(), units, &loader, {}});
  }
  tonetest::ToneModelHub hub;
  ml::FakeModelLoader loader;
  std::map<std::string, std::shared_ptr<ml::FakeModel>> texts, acoustics;
  std::shared_ptr<ml::FakeModel> g2p = g2pModel();
  ml::ComputeUnits g2pUnits = ml::ComputeUnits::all;
};

ParadeeError paradeeError(const std::function<void()>& action) {
  try {
    action();
  } catch (const ParadeeError& e) {
    return e;
  }
  ADD_FAILURE() << "no Paradee error";
  return ParadeeError::notInitialized();
}

TEST(ParadeeManager, SpeaksSpanishThroughTheConverterWithChunkSeeds) {
  Tone tone;
  auto manager = tone.manager();
  EXPECT_FALSE(manager.isAvailable());
  EXPECT_EQ(paradeeError([&] { manager.phonemes("hola", Voice::emAlex); }).kind(), Kind::notInitialized);
  manager.initialize(std::set<Voice>{Voice::emAlex});  // no English assets needed
  EXPECT_TRUE(manager.isAvailable());
  EXPECT_EQ(tone.g2pUnits, ml::ComputeUnits::cpuOnly);
  EXPECT_FALSE(fs::exists(tone.hub.cache() / "kokoro"));
  EXPECT_EQ(manager.phonemes("hola 2", Voice::emAlex), "ola \u00F0os");  // lenited after the a

  // Two sentences: chunks 0 and 1 with seeds 7 and 8, each 1 frame per id (0, symbols, 0).
  const auto audio = manager.synthesize("hola. hola", Voice::emAlex, 1.0F, 7);
  const std::size_t chunk = 5 * 600;  // "ola." is 4 ids + 2, "ola" 3 + 2
  ASSERT_EQ(audio.size(), 6 * 600 + chunk);
  EXPECT_EQ(std::vector<float>(audio.begin(), audio.begin() + 6 * 600), ParadeeSynthesisCore::noise(7, 6 * 600));
  EXPECT_EQ(std::vector<float>(audio.begin() + 6 * 600, audio.end()), ParadeeSynthesisCore::noise(8, chunk));
  ASSERT_FALSE(tone.acoustics["v1.3/int8"]->recordedInputs().empty());
  EXPECT_EQ(tone.acoustics["v1.3/int8"]->recordedInputs().back().at("voice").dataAs<std::int32_t>()[0], 7);
  // A sentence with nothing to speak still counts: the one after it takes seed 7 + 2.
  const auto skipping = manager.synthesize("hola.\n\U0001F600\nhola", Voice::emAlex, 1.0F, 7);
  ASSERT_EQ(skipping.size(), 6 * 600 + chunk);
  EXPECT_EQ(std::vector<float>(skipping.begin(), skipping.begin() + 6 * 600), ParadeeSynthesisCore::noise(7, 6 * 600));
  EXPECT_EQ(std::vector<float>(skipping.begin() + 6 * 600, skipping.end()), ParadeeSynthesisCore::noise(9, chunk));
  // ... and so does one before anything is spoken.
  EXPECT_EQ(manager.synthesize("\U0001F600\nhola", Voice::emAlex, 1.0F, 7), ParadeeSynthesisCore::noise(8, chunk));
  // Every voice of 1.3 reaches both models as its index.
  for (const auto voice : Paradee::allVoices) {
    manager.synthesizePhonemes("a", voice);
    for (const auto* model : {tone.texts["v1.3/int8"].get(), tone.acoustics["v1.3/int8"].get()}) {
      ASSERT_FALSE(model->recordedInputs().empty());
      EXPECT_EQ(model->recordedInputs().back().at("voice").dataAs<std::int32_t>()[0], Paradee::voiceIndex(voice));
    }
  }

  // 1,200 phoneme symbols: three chunks with the seeds s, s + 1 and s + 2.
  const auto phonemes = manager.synthesizePhonemes(std::string(1200, 'a'), Voice::emAlex, 1.0F, 40);
  ASSERT_EQ(phonemes.size(), (512U + 512U + 182U) * 600U);
  EXPECT_EQ(std::vector<float>(phonemes.end() - 182 * 600, phonemes.end()), ParadeeSynthesisCore::noise(42, 182 * 600));

  // A stop requested ends the request before its next chunk reaches the models.
  const auto calls = tone.acoustics["v1.3/int8"]->recordedInputs().size();
  std::stop_source stop;
  stop.request_stop();
  EXPECT_THROW(manager.synthesizePhonemes(std::string(1200, 'a'), Voice::emAlex, 1.0F, 40, stop.get_token()),
               quillory::CancelledError);
  EXPECT_THROW(manager.synthesize("hola", Voice::emAlex, 1.0F, 0, stop.get_token()), quillory::CancelledError);
  EXPECT_EQ(tone.acoustics["v1.3/int8"]->recordedInputs().size(), calls);

  for (const char* text : {" \n  ", "\U0001F600 \U0001F389"}) {
    EXPECT_EQ(std::string(paradeeError([&] { manager.synthesize(text, Voice::emAlex); }).what()),
              "Paradee input processing failed: no speakable phonemes in input")
        << text;
  }
  EXPECT_EQ(paradeeError([&] { manager.synthesizePhonemes("\u00F8\u00F8", Voice::emAlex); }).kind(),
            Kind::inputProcessingFailed);
  manager.cleanup();
  EXPECT_FALSE(manager.isAvailable());
  EXPECT_EQ(paradeeError([&] { manager.synthesize(" \n ", Voice::emAlex); }).kind(), Kind::notInitialized);
  EXPECT_EQ(paradeeError([&] { manager.synthesize(" \n ", Voice::emAlex, -1.0F); }).kind(), Kind::notInitialized);
  manager.initialize(std::set<Voice>{Voice::ffSiwis});
  EXPECT_TRUE(manager.isAvailable());
}

TEST(ParadeeManager, VersionsVoicesAndLoadFaults) {
  Tone tone;
  auto v12 = tone.manager(ParadeeVersion::v12);
  const auto wrong = paradeeError([&] { v12.initialize(std::set<Voice>{Voice::ffSiwis}); });
  EXPECT_EQ(std::string(wrong.what()),
            "Paradee 1.2 has no voice ff_siwis; its voices are af_heart, bf_isabella, am_puck, bm_fable.");
  EXPECT_FALSE(fs::exists(tone.hub.cache() / "paradee-8m-coreml"));
  EXPECT_EQ(paradeeError([&] { v12.synthesizePhonemes("a", Voice::hfAlpha); }).kind(), Kind::unsupportedVoice);

  // Version 1.0 gives neither model a voice input; 1.2 gives both the index.
  auto v10 = tone.manager(ParadeeVersion::v10);
  v10.initialize(std::set<Voice>{});
  EXPECT_EQ(v10.synthesizePhonemes("a", Voice::afHeart).size(), 3U * 600U);
  ASSERT_FALSE(tone.texts["int8"]->recordedInputs().empty());
  EXPECT_FALSE(tone.texts["int8"]->recordedInputs().back().contains("voice"));
  v12.initialize(std::set<Voice>{});
  v12.synthesizePhonemes("a", Voice::bmFable);
  EXPECT_EQ(tone.texts["v1.2/int8"]->recordedInputs().back().at("voice").dataAs<std::int32_t>()[0], 3);
  EXPECT_FALSE(fs::exists(tone.hub.cache() / "paradee-8m-coreml" / "v1.3"));

  // The GPU is refused before anything is fetched; a loaded store never asks again.
  Tone gpu;
  auto refused = gpu.manager(ParadeeVersion::v13, ml::ComputeUnits::cpuAndGPU);
  EXPECT_EQ(std::string(paradeeError([&] { refused.initialize(std::set<Voice>{Voice::emAlex}); }).what()),
            "Paradee does not support compute units cpuAndGPU: the LSTMs abort on the GPU. Use .cpuOnly or "
            ".cpuAndNeuralEngine.");
  auto all = gpu.manager(ParadeeVersion::v13, ml::ComputeUnits::all);
  EXPECT_EQ(std::string(paradeeError([&] { all.initialize(std::set<Voice>{Voice::emAlex}); }).what()),
            "Paradee does not support compute units all: the LSTMs abort on the GPU. Use .cpuOnly or "
            ".cpuAndNeuralEngine.");
  EXPECT_FALSE(fs::exists(gpu.hub.cache() / "paradee-8m-coreml"));

  // A repository with a model folder missing is fetched again; a converter file without its
  // symbols fails with the data's error and leaves no converter.
  Tone broken;
  broken.hub.hub.addFile(kRepo, "v1.3/g2p/paradee_g2p.json", R"({"vocab": {"in": ["a"], "out": []}, "numbers": {}, "lexicon": {}})");
  auto manager = broken.manager();
  const auto data = paradeeError([&] { manager.initialize(std::set<Voice>{Voice::hfAlpha}); });
  EXPECT_EQ(std::string(data.what()), "Paradee model paradee_g2p.json failed to load: symbol <pad> missing");
  EXPECT_TRUE(manager.isAvailable());
  EXPECT_EQ(paradeeError([&] { manager.phonemes("x", Voice::hfAlpha); }).kind(), Kind::notInitialized);
  // The files on disk are trusted as they are: mended there, the converter loads; a model folder
  // gone makes the repository download again.
  const fs::path paradee = broken.hub.cache() / "paradee-8m-coreml";
  quillory::files::writeAtomically(paradee / "v1.3" / "g2p" / "paradee_g2p.json", g2pData());
  fs::remove_all(paradee / "v1.3" / "int8" / "ParadeeAcoustic.mlmodelc");
  manager.cleanup();
  quillory::ScopedLogCapture capture;
  manager.initialize(std::set<Voice>{Voice::hfAlpha});
  const auto messages = capture.sink().messages();
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Downloading paradee-8m-coreml/v1.3/int8 from HuggingFace\u2026"),
            messages.end());
  EXPECT_TRUE(fs::exists(paradee / "v1.3" / "int8" / "ParadeeAcoustic.mlmodelc" / "model.onnx"));
  EXPECT_EQ(manager.phonemes("x", Voice::hfAlpha), "X");
}

TEST(ParadeeManager, EnglishThroughTheLexiconAndFallbacks) {
  Tone tone;
  tone.publishEnglish();
  auto manager = tone.manager();
  manager.initialize(std::set<Voice>{Voice::afHeart});
  // The flap becomes T and the glottal stop t; a lexicon miss goes to the converter's English lookup
  // first.
  EXPECT_EQ(manager.phonemes("Hello water hat", Voice::afHeart), "h\u0259\u02C8lo\u028A waTer hat");
  EXPECT_EQ(manager.phonemes("zzyzx", Voice::amPuck), "zIzIks");
  // British: its lexicon is fetched at first use.
  EXPECT_EQ(manager.phonemes("hello", Voice::bfIsabella), "helo");
  EXPECT_TRUE(fs::exists(tone.hub.cache() / "kokoro" / "gb_lexicon_cache.json"));
  EXPECT_FALSE(manager.synthesize("Hello. Hello!", Voice::afHeart, 1.0F, 3).empty());
}

// A model that fails to load leaves nothing to speak with, and the next initialisation loads again.
TEST(ParadeeManager, AFailedLoadIsTriedAgain) {
  Tone tone;
  const fs::path acoustic = tone.hub.cache() / "paradee-8m-coreml" / "v1.3/int8" / "ParadeeAcoustic.mlmodelc";
  bool failing = true;
  const auto model = tone.acoustics["v1.3/int8"];
  tone.loader.add(acoustic, [&](const ml::ModelConfiguration&) -> std::shared_ptr<ml::Model> {
    if (failing) throw std::runtime_error("truncated");
    return model;
  });
  auto manager = tone.manager();
  EXPECT_EQ(paradeeError([&] { manager.initialize(std::set<Voice>{}); }).kind(), Kind::corruptedModel);
  EXPECT_FALSE(manager.isAvailable());
  EXPECT_EQ(paradeeError([&] { manager.synthesizePhonemes("a", Voice::afHeart); }).kind(), Kind::notInitialized);
  failing = false;
  manager.initialize(std::set<Voice>{});
  EXPECT_TRUE(manager.isAvailable());
  EXPECT_EQ(manager.synthesizePhonemes("a", Voice::afHeart).size(), 3U * 600U);

  // So does a vocabulary that fails to load after both models did.
  const fs::path vocab = tone.hub.cache() / "paradee-8m-coreml" / "v1.3/int8" / "vocab.json";
  quillory::files::writeAtomically(vocab, "{");
  auto second = tone.manager();
  EXPECT_EQ(paradeeError([&] { second.initialize(std::set<Voice>{}); }).kind(), Kind::modelFileNotFound);
  quillory::files::writeAtomically(vocab, vocabulary());
  second.initialize(std::set<Voice>{});
  EXPECT_EQ(second.synthesizePhonemes("a", Voice::afHeart).size(), 3U * 600U);
}

TEST(ParadeeManager, SplitsSentences) {
  const struct {
    const char* text;
    std::vector<std::string> sentences;
  } cases[] = {
      {"One. Two", {"One.", "Two"}},
      {"Wow!Yes", {"Wow!Yes"}},
      {"\u090F\u0915\u0964\u0926\u094B", {"\u090F\u0915\u0964", "\u0926\u094B"}},
      {"a\nb\r\nc", {"a", "b", "c"}},
      // Every line break ends a sentence; a tab is white space inside one.
      {"a\vb\fc\rd\u0085e\u2028f\u2029g", {"a", "b", "c", "d", "e", "f", "g"}},
      {"a\tb", {"a\tb"}},
      {"  Wait\u2026  then?  ", {"Wait\u2026", "then?"}},
      {" \n \n ", {}},
      // Each stop ends a sentence before white space; other marks and plain spaces do not.
      {"One two. Three four", {"One two.", "Three four"}},
      {"a! b? c\u2026 d", {"a!", "b?", "c\u2026", "d"}},
      {"\u0915\u0964 \u0916\u0965 \u0917", {"\u0915\u0964", "\u0916\u0965", "\u0917"}},
      {"\u0915\u0965\u0916", {"\u0915\u0965", "\u0916"}},
      {"a, b; c: d", {"a, b; c: d"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParadeeManager::splitSentences(c.text), c.sentences) << c.text;
}

}  // namespace
}  // namespace sonwick
