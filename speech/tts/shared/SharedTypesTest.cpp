/*
 * Checks the shared synthesis types against literals written out here: the wording and kinds of
 * two error classes, the compute unit presets with their spellings, and the cache folder. A change
 * to an error text or a preset's spelling therefore has to be made here as well. The folder test
 * passes temporary home folders to the code under test, so it does not depend on what the user's
 * own cache holds.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/files/PrivateTempDir.h"
#include "speech/tts/shared/KokoroAneError.h"
#include "speech/tts/shared/TTSError.h"
#include "speech/tts/shared/TtsCacheDirectory.h"
#include "speech/tts/shared/TtsComputeUnitPreset.h"

namespace sonwick {
namespace {

TEST(SynthesisErrorsTest, Descriptions) {
  EXPECT_EQ(TTSError::downloadFailed("timeout").errorDescription(), "Download failed: timeout");
  EXPECT_EQ(TTSError::corruptedModel("x").errorDescription(), "Model x is corrupted");
  EXPECT_EQ(TTSError::modelNotFound("kokoro").errorDescription(), "Model kokoro not found");
  // The wording is read through what() here and through errorDescription() above, so both ways to
  // the text are covered.
  EXPECT_STREQ(TTSError::processingFailed("bad").what(), "Processing failed: bad");
  EXPECT_EQ(TTSError::modelNotFound("kokoro").kind(), TTSError::Kind::modelNotFound);
  // The bare message stays available beside the finished sentence, without the words around it.
  EXPECT_EQ(TTSError::modelNotFound("kokoro").message(), "kokoro");

  EXPECT_EQ(KokoroAneError::inputProcessingFailed("empty text").errorDescription(),
            "KokoroAne input processing failed: empty text");
  EXPECT_STREQ(KokoroAneError::modelNotLoaded("sys.dic").what(),
               "KokoroAne model 'sys.dic' not loaded. Call initialize() first.");
  EXPECT_EQ(KokoroAneError::modelNotLoaded("sys.dic").kind(), KokoroAneError::Kind::modelNotLoaded);
  EXPECT_STREQ(KokoroAneError::voiceNotFound("af_x", "en", {"af_a", "af_b", "am_c"}).what(),
               "KokoroAne voice 'af_x' is not available for the en variant. Available: af_a, af_b, am_c");
  // With no voices to list, the sentence still ends in "Available: " with its trailing space.
  EXPECT_STREQ(KokoroAneError::voiceNotFound("af_x", "en", {}).what(),
               "KokoroAne voice 'af_x' is not available for the en variant. Available: ");
}

TEST(TtsComputeUnitPresetTest, SpellingsAndUnits) {
  using namespace ttsComputeUnitPreset;
  struct Case {
    const char* cli;
    std::optional<TtsComputeUnitPreset> expected;
  };
  // Mixed case must match, since the text is lower-cased first: "M5" becomes "m5". The leading
  // space in " gpu" must not match, because nothing is trimmed, and the empty text matches no
  // preset.
  const Case cases[] = {
      {"Neural-Engine", TtsComputeUnitPreset::allAne}, {"M5", TtsComputeUnitPreset::aneTailGpu},
      {" gpu", std::nullopt},                          {"gpu", TtsComputeUnitPreset::cpuAndGpu},
      {"CPUONLY", TtsComputeUnitPreset::cpuOnly},      {"DEFAULT", TtsComputeUnitPreset::default_},
      {"cpuOnly", TtsComputeUnitPreset::cpuOnly},      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(fromCliValue(c.cli), c.expected) << c.cli;
  // Every preset's stored and command-line names, and each spelling the command line accepts.
  const struct {
    TtsComputeUnitPreset preset;
    const char* raw;
    const char* cli;
    std::vector<const char*> accepted;
  } names[] = {
      {TtsComputeUnitPreset::default_, "default", "default", {"default"}},
      {TtsComputeUnitPreset::allAne, "allAne", "all-ane", {"all-ane", "ane", "neural-engine"}},
      {TtsComputeUnitPreset::cpuAndGpu, "cpuAndGpu", "cpu-and-gpu", {"cpu-and-gpu", "cpuandgpu", "gpu"}},
      {TtsComputeUnitPreset::cpuOnly, "cpuOnly", "cpu-only", {"cpu-only", "cpu", "cpuonly"}},
      {TtsComputeUnitPreset::aneTailGpu, "aneTailGpu", "ane-tail-gpu", {"ane-tail-gpu", "anetailgpu", "m5"}},
  };
  // This table repeats the one in the implementation on purpose of comparison: a row moved out of
  // the enum's order there would give a preset another preset's names and fail here.
  for (const auto& n : names) {
    EXPECT_EQ(rawValue(n.preset), n.raw);
    EXPECT_EQ(cliValue(n.preset), n.cli);
    for (const char* spelling : n.accepted) EXPECT_EQ(fromCliValue(spelling), n.preset) << spelling;
  }

  // Stored names are matched exactly, so the command-line spelling "cpu-only" and the lower-cased
  // "cpuonly" are both refused, though fromCliValue accepts them.
  EXPECT_EQ(fromRawValue("cpu-only"), std::nullopt);
  EXPECT_EQ(fromRawValue("cpuOnly"), TtsComputeUnitPreset::cpuOnly);
  EXPECT_EQ(fromRawValue("cpuonly"), std::nullopt);
  // Both names of a preset must lead back to it, which also requires its command-line name to be
  // among its own accepted spellings.
  for (auto preset : allCases) {
    EXPECT_EQ(fromRawValue(rawValue(preset)), preset);
    EXPECT_EQ(fromCliValue(cliValue(preset)), preset);
  }
  EXPECT_EQ(cliValue(TtsComputeUnitPreset::aneTailGpu), "ane-tail-gpu");
  // These two presets have no single setting for all models, so they give an empty optional rather
  // than some default unit.
  EXPECT_EQ(uniformUnits(TtsComputeUnitPreset::default_), std::nullopt);
  EXPECT_EQ(uniformUnits(TtsComputeUnitPreset::aneTailGpu), std::nullopt);
  EXPECT_EQ(uniformUnits(TtsComputeUnitPreset::allAne), ComputeUnits::cpuAndNeuralEngine);
  EXPECT_EQ(uniformUnits(TtsComputeUnitPreset::cpuAndGpu), ComputeUnits::cpuAndGPU);
  EXPECT_EQ(uniformUnits(TtsComputeUnitPreset::cpuOnly), ComputeUnits::cpuOnly);
}

TEST(TtsCacheDirectoryTest, CreatesOnceAndKeepsWhatIsThere) {
  quillory::files::PrivateTempDir home("tts-home");
  auto folder = TtsCacheDirectory::ensure(home.path());
  EXPECT_EQ(folder, home.path() / ".cache" / "sonwick");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // The marker file shows that the second call neither empties nor recreates the folder.
  std::ofstream(folder / "kept") << "x";
  EXPECT_EQ(TtsCacheDirectory::ensure(home.path()), folder);
  EXPECT_TRUE(std::filesystem::exists(folder / "kept"));

  // A file in the way of a parent folder fails with the file system's error.
  quillory::files::PrivateTempDir blocked("tts-blocked");
  // With a regular file named .cache, the folder below it cannot exist yet, so ensure() goes on to
  // create it and create_directories throws.
  std::ofstream(blocked.path() / ".cache") << "not a folder";
  EXPECT_THROW(TtsCacheDirectory::ensure(blocked.path()), std::filesystem::filesystem_error);
}

}  // namespace
}  // namespace sonwick
