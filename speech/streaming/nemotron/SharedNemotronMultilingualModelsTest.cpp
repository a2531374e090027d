// The multilingual model set from a folder: the language groups, the vocabulary check, the
// compiled-model resolver and loading every encoder form of the tone models.
#include "speech/streaming/nemotron/SharedNemotronMultilingualModels.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "platform/ml/ModelState.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/asr/parakeet/ToneModels.h"
#include "speech/streaming/nemotron/NemotronMelExtractor.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;

// The build defines this path. Whatever a test renames, damages or adds to is first copied into a
// temporary folder, since a change made here would carry over into later tests. The split encoder
// is loaded straight from here.
const fs::path multilingualRepository = NEMOTRON_MULTILINGUAL_FIXTURES;

// Turns a thrown std::exception into its message, so a test can compare the whole text with
// EXPECT_EQ. If nothing is thrown the result is "no error", which matches none of the expected
// messages, so the test fails with a readable difference.
std::string failureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no error";
}

std::vector<std::string> messages(quillory::ScopedLogCapture& log) { return log.sink().messages(); }

// Case, the separator and whatever follows the language do not matter: "EN", "de_CH" and even
// "dev" belong to the latin group. A code too short to name a language, such as "e" or the empty
// one, falls to the multilingual group, as do languages outside the latin set, "nl" included.
TEST(SharedNemotronMultilingualModels, LanguageGroups) {
  for (const char* code : {"EN", "en-GB", "Pt", "de_CH", "dev", "es", "fr-CA", "it"}) {
    EXPECT_EQ(SharedNemotronMultilingualModels::languageDirectory(code), "latin") << code;
  }
  for (const char* code : {"ja", "zh-Hans", "e", "", "nl", "ru"}) {
    EXPECT_EQ(SharedNemotronMultilingualModels::languageDirectory(code), "multilingual") << code;
  }
}

TEST(SharedNemotronMultilingualModels, FindsAStrayBlankInAVocabulary) {
  quillory::files::PrivateTempDir dir;
  const auto metadata = dir.path() / "metadata.json", tokenizer = dir.path() / "tokenizer.json";
  // The blank belongs at id 32 here, so "<blank>" at 32 is in order and the same text under a
  // different integer key is the stray one.
  quillory::files::writeAtomically(metadata, R"({"vocab_size": 32, "blank_idx": 32})");
  // A key counts only if it reads as a whole signed integer: "+12" and "-3" do and are reported,
  // while "abc", "-", "1 2" and the empty key are passed over. A vocabulary that cannot be read as
  // a map of strings is reported as not corrupt, even with a stray blank at 12.
  const struct {
    const char* vocabulary;
    bool corrupt;
  } cases[] = {
      {R"({"0": "a", "32": "<blank>"})", false},
      {R"({"12": "<blank>", "32": "<blank>"})", true},
      {R"({"+12": "<blank>"})", true},
      {R"({"-3": "<blank>"})", true},
      {R"({"abc": "<blank>", "32": "<blank>"})", false},
      {R"({"": "<blank>"})", false},
      {R"({"-": "<blank>"})", false},
      {R"({"1 2": "<blank>"})", false},
      {R"({"99999999999999999999": "<blank>"})", false},  // beyond 64 bits
      {R"({"12": "<blank>", "13": 5})", false},           // not a map of strings
      {R"(["<blank>"])", false},
      {"{", false},
  };
  for (const auto& c : cases) {
    quillory::files::writeAtomically(tokenizer, c.vocabulary);
    EXPECT_EQ(SharedNemotronMultilingualModels::tokenizerHasCorruptBlank(tokenizer, metadata), c.corrupt) << c.vocabulary;
  }
  // The loop ended on the broken text "{", which gives false by itself. A vocabulary with a real
  // stray blank has to be back in place for the next two checks to show that unusable metadata
  // alone turns the answer to false.
  quillory::files::writeAtomically(tokenizer, R"({"12": "<blank>"})");
  quillory::files::writeAtomically(metadata, "not json");
  EXPECT_FALSE(SharedNemotronMultilingualModels::tokenizerHasCorruptBlank(tokenizer, metadata));
  EXPECT_FALSE(SharedNemotronMultilingualModels::tokenizerHasCorruptBlank(tokenizer, dir.path() / "absent.json"));
  EXPECT_FALSE(SharedNemotronMultilingualModels::tokenizerHasCorruptBlank(dir.path() / "absent.json", metadata));
}

// Starts each test with a folder that holds a package and no compiled model. GoogleTest builds a
// new fixture object per test, so neither the folder nor the captured log carries anything over
// from the test before.
class ResolveCompiledModel : public ::testing::Test {
 protected:
  void SetUp() override {
    // An encoder folder under a decoder's name will do, because these tests look at paths, log
    // lines and whether the result loads, never at what the model computes.
    fs::copy(multilingualRepository / "latin" / "1120ms" / "encoder.mlmodelc", dir.path() / "decoder_joint.mlpackage",
             fs::copy_options::recursive);
  }
  fs::path resolve() const {
    return SharedNemotronMultilingualModels::resolveCompiledModel(dir.path(), "decoder_joint.mlmodelc",
                                                                  "decoder_joint.mlpackage");
  }
  // Counts exact log lines since the capture began or was last cleared, so the number covers all
  // resolve() calls of a test up to that point.
  int compilations() {
    const auto all = messages(log);
    return static_cast<int>(std::count(all.begin(), all.end(), "Compiling decoder_joint.mlpackage to .mlmodelc (first run only)..."));
  }
  quillory::files::PrivateTempDir dir;
  quillory::ScopedLogCapture log;
};

TEST_F(ResolveCompiledModel, CompilesAPackageOnceAndKeepsItBeside) {
  EXPECT_EQ(resolve(), dir.path() / "decoder_joint.mlmodelc");
  EXPECT_EQ(compilations(), 1);
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "decoder_joint.mlmodelc" / "model.onnx"));
  // The working folder must be gone once the compiled copy has its final name.
  EXPECT_FALSE(fs::exists(dir.path() / "decoder_joint.mlmodelc.compiling"));
  // Masking with perms::all drops the special bits and leaves the nine access bits, which must be
  // exactly 0600: the owner reads and writes, nobody else has access.
  EXPECT_EQ(fs::status(dir.path() / "decoder_joint.mlmodelc" / "model.onnx").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // The second resolve() finds the kept copy, so the count stays at 1. Loading the result shows
  // that the copy is a usable model and not just a folder of the right name.
  EXPECT_NO_THROW(ml::onnxLoader().load(resolve(), {}));
  EXPECT_EQ(compilations(), 1);

  // A compiled model present from the start is returned without a word.
  log.sink().clear();
  // With the package gone, the path can only come from the compiled folder.
  fs::remove_all(dir.path() / "decoder_joint.mlpackage");
  EXPECT_EQ(resolve(), dir.path() / "decoder_joint.mlmodelc");
  EXPECT_TRUE(messages(log).empty());
}

TEST_F(ResolveCompiledModel, ComesBackToThePackageWhereNoCompiledCopyCanBeKept) {
  // A package the copy cannot take (a named pipe inside) stands for a folder that cannot be written.
  ASSERT_EQ(::mkfifo((dir.path() / "decoder_joint.mlpackage" / "pipe").c_str(), 0600), 0);
  EXPECT_EQ(resolve(), dir.path() / "decoder_joint.mlpackage");
  EXPECT_EQ(resolve(), dir.path() / "decoder_joint.mlpackage");
  // Nothing was kept after the first call, so the second has to compile again: two calls, two
  // compilations and two warnings.
  EXPECT_EQ(compilations(), 2);
  const auto all = messages(log);
  EXPECT_EQ(std::count_if(all.begin(), all.end(),
                          [](const std::string& m) {
                            return m.starts_with("Could not cache compiled model next to .mlpackage (") &&
                                   m.ends_with("); using temp path.");
                          }),
            2);
  // A copy that broke off must leave nothing under the final name, or the next call would take the
  // partial folder for a finished model.
  EXPECT_FALSE(fs::exists(dir.path() / "decoder_joint.mlmodelc"));
  EXPECT_FALSE(fs::exists(dir.path() / "decoder_joint.mlmodelc.compiling"));
}

TEST_F(ResolveCompiledModel, NeitherFound) {
  fs::remove_all(dir.path() / "decoder_joint.mlpackage");
  EXPECT_EQ(failureOf([&] { resolve(); }), "ASR processing failed: Could not find decoder_joint.mlmodelc or "
                                         "decoder_joint.mlpackage in " + dir.path().string());
}

// A copy of one variant folder of the tone repository, optionally with its second-generation encoder.
fs::path variantCopy(const quillory::files::PrivateTempDir& dir, int chunkMs, bool withEncoderV2) {
  const auto ms = std::to_string(chunkMs) + "ms";
  const auto folder = dir.path() / "latin" / ms;
  // Only the parent is made here; the recursive copy creates the last folder itself.
  fs::create_directories(folder.parent_path());
  fs::copy(multilingualRepository / "latin" / ms, folder, fs::copy_options::recursive);
  if (withEncoderV2) {
    // The repository keeps this encoder in a tree of its own. Copied in, it sits beside
    // encoder.mlmodelc, so loading such a folder also tests which of the two is preferred.
    fs::copy(multilingualRepository / "encoder-v2" / ms / "encoder_v2.mlmodelc", folder / "encoder_v2.mlmodelc",
             fs::copy_options::recursive);
  }
  return folder;
}

// The log-mel input of one chunk holding "hello" in encoder frames 0-1 and "wor" in 4-6, behind
// the silent frames the encoder reads as the previous chunk's.
ml::MultiArray toneChunkMel(const NemotronMultilingualStreamingConfig& config) {
  AudioMelSpectrogram::Config melConfig;
  const NemotronMelExtractor extractor{std::make_shared<AudioMelSpectrogram>(melConfig), 128, 160};
  const auto samples = testing::speak({{testing::hello, 0, 2}, {testing::wor, 4, 3}},
                                      static_cast<std::size_t>(config.chunkSamples()));
  const auto mel = extractor.extract(samples).toFloats();
  // The extractor's output is flat, one band after another, so its length divided by the 128 bands
  // gives the frames per band.
  const auto frames = static_cast<std::int64_t>(mel.size()) / 128;
  // Every cell starts at the silent level. Cells the loop does not reach, the leading cache frames
  // among them, therefore stay silent.
  std::vector<float> input(static_cast<std::size_t>(128 * config.totalMelFrames), -16.6f);
  for (std::int64_t band = 0; band < 128; ++band) {
    // Bounded on both sides: the extractor may return more frames than the chunk takes, which are
    // dropped, or fewer, which leaves silence at the end.
    for (std::int64_t t = 0; t < config.chunkMelFrames && t < frames; ++t) {
      // Source and target have different row lengths, so each index uses its own. Band 2, frame 5
      // is read at 2 * frames + 5 and written at 2 * totalMelFrames + preEncodeCache + 5.
      input[band * config.totalMelFrames + config.preEncodeCache + t] = mel[band * frames + t];
    }
  }
  return ml::MultiArray::fromFloats({1, 128, config.totalMelFrames}, input);
}

ml::DictionaryFeatureProvider encoderInputs(const SharedNemotronMultilingualModels& set, bool withCaches) {
  const auto& config = set.config;
  const std::int32_t melLength = static_cast<std::int32_t>(config.totalMelFrames), one = 1, prompt = 0;
  ml::DictionaryFeatureProvider inputs({{"mel", toneChunkMel(config)},
                                        {"mel_length", ml::MultiArray::fromInts({1}, {&melLength, 1})},
                                        {"cache_len", ml::MultiArray::fromInts({1}, {&one, 1})},
                                        {"prompt_id", ml::MultiArray::fromInts({1}, {&prompt, 1})}});
  // The first-generation encoder takes its caches as inputs and returns the updated ones as
  // outputs. The stateful one holds them in its model state, so they are left out for it.
  if (withCaches) {
    inputs.set("cache_channel", ml::MultiArray(config.cacheChannelShape, ml::ElementType::float32));
    inputs.set("cache_time", ml::MultiArray(config.cacheTimeShape, ml::ElementType::float32));
  }
  return inputs;
}

// Which encoder frames have a channel set, per channel.
std::map<int, std::vector<std::int64_t>> heardFrames(const ml::MultiArray& encoded) {
  const auto values = encoded.toFloats();
  const auto channels = encoded.shape()[1], frames = encoded.shape()[2];
  std::map<int, std::vector<std::int64_t>> heard;
  for (std::int64_t c = 0; c < channels; ++c) {
    for (std::int64_t t = 0; t < frames; ++t) {
      // A channel gets an entry only when one of its frames is set. Comparing the whole map
      // therefore also proves that the channels not listed in the expected result stayed silent.
      if (values[c * frames + t] == 1.0f) heard[static_cast<int>(c)].push_back(t);
    }
  }
  return heard;
}

// Every encoder form of the tone repository loads as what it is, and all of them hear the same
// tones on the same channels: "hello" on channel 0 (token 0), "wor" on channel 1.
TEST(SharedNemotronMultilingualModels, LoadsEveryEncoderForm) {
  const std::map<int, std::vector<std::int64_t>> expected{{0, {0, 1}}, {1, {4, 5, 6}}};
  // An empty projection means that the encoder must have no "encoder_proj" output at all;
  // otherwise it names the element type that output must have.
  struct Case {
    int chunkMs;
    bool encoderV2, split;
    std::optional<ml::ElementType> projection;
  } cases[] = {
      {1120, false, false, ml::ElementType::float32}, {1120, true, false, ml::ElementType::float32},
      {2240, false, false, ml::ElementType::float16}, {2240, true, false, ml::ElementType::float16},
      {2240, false, true, std::nullopt},              {560, false, false, std::nullopt},
      {560, true, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.chunkMs) + (c.encoderV2 ? " v2" : "") + (c.split ? " split" : ""));
    // A new folder per case, so that an encoder_v2 copied for one case cannot be picked up by the
    // next.
    quillory::files::PrivateTempDir dir;
    const auto folder = variantCopy(dir, c.chunkMs, c.encoderV2);
    std::optional<fs::path> split;
    if (c.split) split = multilingualRepository / "encoder-split" / "2240ms";
    const auto set = SharedNemotronMultilingualModels::preloadShared(folder, std::nullopt, split);

    EXPECT_EQ(set.config.chunkMs, c.chunkMs);
    EXPECT_EQ(set.modelDirectory, folder);
    EXPECT_EQ(set.encoderIsStateful, c.encoderV2);
    EXPECT_EQ(set.splitEncoder != nullptr, c.split);
    // The split encoder replaces the whole one: encoderModel stays empty even though the variant
    // folder still holds an encoder.mlmodelc.
    EXPECT_EQ(set.encoderModel == nullptr, c.split);
    EXPECT_TRUE(set.hasDecodePath());

    ml::DictionaryFeatureProvider out;
    if (c.encoderV2) {
      auto state = set.encoder().makeModelStateIfStateful();
      ASSERT_TRUE(state);
      out = state->predict(encoderInputs(set, false));
      EXPECT_EQ(state->value("cache_channel").toFloats().front(), 1.0f);  // carried in the state
    } else {
      out = set.encoder().prediction(encoderInputs(set, true));
      EXPECT_EQ(out.featureValue("cache_channel_out")->toFloats().front(), 1.0f);
    }
    const auto encoded = *out.featureValue("encoded");
    // One encoder frame covers 80 ms, so chunks of 560, 1120 and 2240 ms give 7, 14 and 28 frames.
    // "wor" ends in frame 6, the last one of the shortest chunk.
    EXPECT_EQ(encoded.shape(), (ml::Shape{1, 32, c.chunkMs / 80}));
    EXPECT_EQ(heardFrames(encoded), expected);
    const auto projection = out.featureValue("encoder_proj");
    ASSERT_EQ(projection.has_value(), c.projection.has_value());
    if (projection) {
      EXPECT_EQ(projection->elementType(), *c.projection);
      // The axes are the other way round from "encoded": frames come first, so a value sits at
      // frame * 640 + channel.
      EXPECT_EQ(projection->shape(), (ml::Shape{1, c.chunkMs / 80, 640}));
      const auto values = projection->toFloats();
      EXPECT_EQ(values[0 * 640 + 0], 1.0f);  // frame 0, channel 0
      EXPECT_EQ(values[5 * 640 + 1], 1.0f);  // frame 5, channel 1
      // Two frames of "hello" and three of "wor" make five, so nothing else in the projection is
      // set to 1.
      EXPECT_EQ(std::count(values.begin(), values.end(), 1.0f), 5);
    }
  }
}

TEST(SharedNemotronMultilingualModels, TheVocabularyAndTheStepModelsOfAFolder) {
  quillory::files::PrivateTempDir dir;
  const auto folder = variantCopy(dir, 1120, false);
  quillory::ScopedLogCapture log;
  ml::ModelConfiguration configuration;
  // Differs from the default checked further down, so finding it in the set and in the loaded
  // model shows that the argument was passed on.
  configuration.computeUnits = ml::ComputeUnits::cpuOnly;
  const auto set = SharedNemotronMultilingualModels::preloadShared(folder, configuration);
  EXPECT_EQ(set.mlConfiguration.computeUnits, ml::ComputeUnits::cpuOnly);
  EXPECT_EQ(set.encoderModel->configuration().computeUnits, ml::ComputeUnits::cpuOnly);
  // The stray "<blank>" at 31 decodes to nothing; language tags name the language.
  const std::vector<int> ids{21, 0, 1, 31, 2};
  // Id 21 is a language tag: it adds no text but sets the language to "de". Ids 1 and 2 still join
  // into "world", although the dropped 31 stands between them.
  EXPECT_EQ(set.tokenizer->decode(ids), (NemotronMultilingualDecoded{"hello world", "de"}));
  EXPECT_EQ(set.tokenizer->langTagTokenIds(), (std::set<std::int64_t>{20, 21, 22, 23, 24, 25}));
  EXPECT_EQ(set.config.promptId("de-DE"), 2);
  for (const auto& model : {set.decoder, set.joint, set.decoderJoint, set.decoderJointArgmax, set.decoderJointNoEncProj,
                            set.jointNoEncProjBatched}) {
    EXPECT_NE(model, nullptr);
  }
  const auto all = messages(log);
  EXPECT_NE(std::find(all.begin(), all.end(),
                      "Loaded multilingual model set from " + folder.string() + " (encoder v1, 1120 ms chunks)"),
            all.end());

  // Default compute options: the CPU and the Neural Engine.
  EXPECT_EQ(SharedNemotronMultilingualModels::preloadShared(folder).mlConfiguration.computeUnits,
            ml::ComputeUnits::cpuAndNeuralEngine);

  // Only some step models: the others stay empty. A step model kept only as a package is
  // compiled once beside it.
  for (const char* name : {"decoder_joint", "decoder_joint_argmax", "decoder_joint_noencproj", "joint_noencproj_batched"}) {
    fs::remove_all(folder / (std::string(name) + ".mlmodelc"));
  }
  // The compiled folder serves as a package under its new name, which sends the joint model
  // through the compile step during loading.
  fs::rename(folder / "joint.mlmodelc", folder / "joint.mlpackage");
  const auto bare = SharedNemotronMultilingualModels::preloadShared(folder);
  // The separate decoder and joint are a complete decode path without any of the four models
  // removed above.
  EXPECT_TRUE(bare.decoder && bare.joint && bare.hasDecodePath());
  EXPECT_FALSE(bare.decoderJoint || bare.decoderJointArgmax || bare.decoderJointNoEncProj || bare.jointNoEncProjBatched);
  EXPECT_TRUE(fs::exists(folder / "joint.mlmodelc" / "model.onnx"));
}

TEST(SharedNemotronMultilingualModels, RefusesAFolderWithoutAnEncoderOrADecodePath) {
  quillory::files::PrivateTempDir dir;
  const auto folder = variantCopy(dir, 560, false);
  fs::remove_all(folder / "decoder_joint.mlmodelc");
  fs::remove_all(folder / "decoder_joint_argmax.mlmodelc");
  fs::remove_all(folder / "decoder_joint_noencproj.mlmodelc");
  // With the combined models gone, decoder and joint would still be a decode path together, so one
  // of that pair has to go as well.
  fs::remove_all(folder / "joint.mlmodelc");
  EXPECT_EQ(failureOf([&] { SharedNemotronMultilingualModels::preloadShared(folder); }),
            "ASR processing failed: No decoder step models (decoder_joint, decoder_joint_argmax, "
            "decoder_joint_noencproj, or decoder and joint) in " + folder.string());
  fs::remove_all(folder / "encoder.mlmodelc");
  // The folder now lacks both an encoder and a decode path, and the message names the encoder:
  // that is the failure reported first.
  EXPECT_EQ(failureOf([&] { SharedNemotronMultilingualModels::preloadShared(folder); }),
            "ASR processing failed: Could not find encoder.mlmodelc or encoder.mlpackage in " + folder.string());
  EXPECT_EQ(failureOf([&] {
              // The missing split folder is reported even though the variant folder has no
              // encoder.mlmodelc either, so a given split path decides where the encoder is looked
              // for.
              SharedNemotronMultilingualModels::preloadShared(folder, std::nullopt, dir.path() / "no-split");
            }),
            "ASR processing failed: Could not find encoder_frontend.mlmodelc or encoder_frontend.mlpackage in " +
                (dir.path() / "no-split").string());
}

}  // namespace
}  // namespace sonwick
