/*
 * Checks the repository catalogue, the choice of required model files and the names built from
 * configurations. The tests compare values in memory and download nothing. The first looks entries
 * up and checks a rule across the whole catalogue, the second runs a table of repository and
 * variant pairs through one selector, and the third calls the name builders directly. Expected
 * names and counts are written out as literals, so a change to the catalogue or to a model list
 * has to be repeated here.
 */
#include <gtest/gtest.h>

#include "speech/models/ModelNames.h"
#include "speech/models/Repo.h"
#include "tests/support/TestEnvironment.h"

namespace sonwick {
namespace {

namespace MN = ModelNames;

TEST(RepoTest, CatalogueLookups) {
  // Equals the number of enumerators in Repo, so a new repository changes this figure too.
  EXPECT_EQ(repos::all().size(), 61u);
  EXPECT_EQ(repos::fromRawValue("Tarnvale/parakeet-tdt-0.6b-v3-coreml"), Repo::parakeetV3);
  // Lookup needs the complete raw value in its exact case: neither an id that is no entry's raw
  // value nor a lower-case owner finds anything.
  EXPECT_FALSE(repos::fromRawValue("Tarnvale/ls-eend-coreml"));
  EXPECT_FALSE(repos::fromRawValue("tarnvale/parakeet-tdt-0.6b-v3-coreml"));
  EXPECT_EQ(folderName(Repo::parakeetV3), "parakeet-tdt-0.6b-v3");
  EXPECT_EQ(folderName(Repo::lfm3AudioCoreAI), "lfm3-audio-2b-coreai");
  EXPECT_EQ(folderName(Repo::parakeetCtc110m), "parakeet-ctc-110m-coreml");
  // Two entries may share a name; the folder inside the hub repository tells these two apart.
  EXPECT_EQ(name(Repo::ziza3), name(Repo::ziza3Clean));
  EXPECT_NE(subPath(Repo::ziza3), subPath(Repo::ziza3Clean));
  EXPECT_EQ(subPath(Repo::nemotronStreaming560), "nemotron_coreml_560ms");
  EXPECT_EQ(remotePath(Repo::zevizi25), "Brackwell/vazuva-2.5-coreml");
  EXPECT_EQ(revision(Repo::zevizi25), "a042ef89966d289df295709b58ffdabb50bd2510");
  for (const auto& entry : repos::all()) {
    // The hub id is always the raw value's owner and repository.
    const std::string raw = entry.rawValue;
    // Finds the second slash: "a/b/c" is cut to "a/b". Without a second slash the search gives
    // npos, and substr then returns the whole value.
    const auto second = raw.find('/', raw.find('/') + 1);
    EXPECT_EQ(raw.substr(0, second), entry.remotePath) << raw;
  }
  // The spelling with an underscore is refused; the raw value has a hyphen.
  EXPECT_FALSE(parakeetEncoderPrecision::fromRawValue("int8_v2"));
  EXPECT_EQ(parakeetEncoderPrecision::fromRawValue("int8-v2"), ParakeetEncoderPrecision::int8V2);
}

// Each row names a repository, a variant, the size of the resulting set, and names it must or must
// not hold. Several rows pin the fallback for unknown variants: "int8_v2" still selects
// Encoder.mlmodelc, and "Offline" gives 2 names where "offline" gives 5, so case matters.
TEST(ModelNamesTest, SelectorCases) {
  struct Case {
    Repo repo;
    std::optional<std::string> variant;
    size_t count;
    std::vector<std::string> contains;
    std::vector<std::string> lacks;
  } cases[] = {
      {Repo::parakeetV3, "int8-v2", 4, {"Encoder_v2.mlmodelc"}, {"Encoder.mlmodelc"}},
      {Repo::parakeetV3, "int8_v2", 4, {"Encoder.mlmodelc"}, {}},
      {Repo::parakeetV3, std::nullopt, 4, {"Encoder.mlmodelc", "JointDecisionv3.mlmodelc"}, {}},
      {Repo::parakeetRedux, "int4", 4, {"Encoder.mlmodelc"}, {}},
      {Repo::nemotronStreaming560, "without-encoder", 6, {}, {"encoder/encoder_int8.mlmodelc"}},
      {Repo::sortformer, "v3/fp16/Sortformer_v2.1.mlmodelc", 1, {"v3/fp16/Sortformer_v2.1.mlmodelc"}, {}},
      {Repo::sortformer, std::nullopt, 7, {"v3/fp16/SortformerEfficient_v2.1.mlmodelc"}, {}},
      {Repo::lseendAmi, "x", 1, {"x.mlmodelc"}, {}},
      {Repo::lseendAmi, std::nullopt, 20, {"100ms/ls_eend_dih3_100ms.mlmodelc"}, {}},
      {Repo::diarizer, "offline", 5, {"plda-parameters.json"}, {}},
      {Repo::diarizer, "Offline", 2, {"wespeaker_v2.mlmodelc"}, {}},
      {Repo::cohereTranscribeCoreml, "v9", 3, {"cohere_decoder_cache_external_v3.mlmodelc"}, {}},
      {Repo::lfm3Audio, "coreai", 7, {}, {"coreml/DepthDecoder-fp16.mlmodelc", "assets/depth_tables.f16.bin"}},
      {Repo::lfm3Audio, std::nullopt, 12, {}, {}},
      {Repo::kokoro, std::nullopt, 3, {"G2PEncoder.mlmodelc"}, {}},
      {Repo::parakeetUnified, "offline-fp16", 5, {"parakeet_unified_encoder.mlmodelc"}, {}},
      {Repo::parakeetUnified, "streaming-fp16", 4, {}, {}},
      {Repo::localVqe, "v1.2-256ms", 1, {"localvqe-v1.2-1.3M-256ms.mlmodelc"}, {}},
      {Repo::localVqe, "v9", 4, {}, {}},
      {Repo::supertonic3, "ane-int8", 8,
       {"VectorEstimatorVariants/VectorEstimator_v2_L128_int8.mlmodelc",
        "VectorEstimatorVariants/VectorEstimator_v2_L512_int8.mlmodelc"},
       {"VectorEstimator_v2.mlmodelc"}},
      {Repo::supertonic3, "dyn-int8", 6, {"VectorEstimatorVariants/VectorEstimator_v2_int8.mlmodelc"}, {}},
      {Repo::canary1bV2, "int8", 5, {"EncoderInt8.mlmodelc", "DecoderInt8.mlmodelc"}, {}},
      {Repo::inflectNano, std::nullopt, 9, {"synthesizer_f2048.mlmodelc"}, {}},
      {Repo::kokoroAneZh, std::nullopt, 10, {"g2pw/g2pw.mlmodelc"}, {"KokoroVocoder_v2.mlmodelc"}},
      {Repo::chatterboxNano, "extended", 4, {"HiFT-T2000-fp16.mlmodelc"}, {}},
  };
  for (const auto& c : cases) {
    const auto set = MN::getRequiredModelNames(c.repo, c.variant);
    // The label identifies the row in a failure message, since all rows share the same
    // expectations; "-" stands for no variant.
    const auto label = rawValue(c.repo) + " / " + c.variant.value_or("-");
    // The size catches surplus names that neither list of the row mentions.
    EXPECT_EQ(set.size(), c.count) << label;
    for (const auto& name : c.contains) EXPECT_TRUE(set.count(name)) << label << " lacks " << name;
    for (const auto& name : c.lacks) EXPECT_FALSE(set.count(name)) << label << " has " << name;
  }
}

TEST(ModelNamesTest, BuiltNames) {
  using namespace MN;
  // A default configuration matches no published bundle, so the result is empty rather than a
  // guessed name.
  EXPECT_EQ(Sortformer::bundle(Sortformer::Configuration{}), std::nullopt);
  Sortformer::Configuration high;
  high.modelVariant = Sortformer::Variant::highContextV2;
  high.precision = Sortformer::ModelPrecision::palettized;
  EXPECT_EQ(Sortformer::bundle(high), "v3/palettized/SortformerNvidiaHigh_v2.mlmodelc");
  // Starts as a copy of the other configuration. Changing chunkLen to 5 and chunkRightContext to 8
  // keeps the two compatible, while a fifoLen of 41 does not.
  Sortformer::Configuration split = high;
  split.chunkLen = 5;
  split.chunkRightContext = 8;
  EXPECT_TRUE(Sortformer::isCompatible(high, split));
  split.fifoLen = 41;
  EXPECT_FALSE(Sortformer::isCompatible(high, split));
  // Step 0 is refused, while 3 is accepted and described as 300ms, so the raw value counts steps
  // of 100 ms.
  EXPECT_FALSE(LSEEND::stepFromRawValue(0));
  EXPECT_EQ(LSEEND::description(*LSEEND::stepFromRawValue(3)), "300ms");
  EXPECT_EQ(LSEEND::fileName(LSEEND::Variant::ami, LSEEND::StepSize::step100ms), "100ms/ls_eend_ami_100ms.mlmodelc");
  // With the same precision, the placement alone changes which step model is required.
  EXPECT_EQ(PocketTTS::requiredModels(PocketTtsPrecision::int8, PocketTtsModelPlacement::gpu).count("flowlm_stepv2.mlmodelc"), 1u);
  EXPECT_EQ(PocketTTS::requiredModels(PocketTtsPrecision::int8, PocketTtsModelPlacement::ane).count("flowlm_step_ane.mlmodelc"), 1u);
  // A size without a bucket gives an empty set, not an error.
  EXPECT_TRUE(StyleTTS2::bucketModels(100).empty());
  EXPECT_EQ(ASR::vocabulary(Repo::parakeetJa), "parakeet_vocab.json");
  EXPECT_EQ(ParakeetUnified::streamingEncoderFile(UnifiedEncoderPrecision::int8, "70_13_13"),
            ParakeetUnified::streamingEncoderInt8File);
  {
    // The value is trimmed and lower-cased before use. The block ends the override before the next
    // one begins.
    quillory::testing::ScopedEnv env("SONWICK_LUXTTS_VARIANT", "  ANE \n");
    EXPECT_EQ(LuxTts::defaultVariant(), "ane");
    EXPECT_TRUE(LuxTts::requiredFiles(std::nullopt).count("ane/TextEncoder.mlmodelc"));
  }
  {
    // An unknown value in the environment falls back to "gpu", whereas a variant passed as an
    // argument is taken as it is and becomes the folder name, as "odd" shows.
    quillory::testing::ScopedEnv env("SONWICK_LUXTTS_VARIANT", "cpu");
    EXPECT_EQ(LuxTts::defaultVariant(), "gpu");
    EXPECT_TRUE(LuxTts::requiredFiles(std::string("odd")).count("odd/FmDecoder.mlmodelc"));
  }
}

}  // namespace
}  // namespace sonwick
