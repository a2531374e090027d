/*
 * Checks how a model set is loaded from disk and which error each kind of damage gives. Each test
 * copies the tone fixture into a private temporary cache root, laid out as the real repository
 * folder, and then loads it as it is or after renaming, overwriting or removing files. Bad content
 * is expected as an ASRError with an exact message, an unreadable file as a system_error. The last
 * test goes through the download route in offline mode, so it depends on the cache alone.
 */
#include "speech/asr/transcribe-lite/NemotronTranscribeLiteModels.h"

#include <gtest/gtest.h>

#include <fstream>
#include <system_error>

#include "platform/files/PrivateTempDir.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/asr/transcribe-lite/TranscribeLiteToneAudio.h"
#include "speech/models/ModelHub.h"
#include "speech/runtime/DownloadError.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
using Models = NemotronTranscribeLiteModels;

class NemotronTranscribeLiteModelsTest : public ::testing::Test {
 protected:
  // The offline switch is static and outlives the fixture object, so it is reset even after a
  // failed assertion; otherwise later tests would inherit it.
  void TearDown() override { ModelHub::setOfflineMode(false); }
  fs::path copyFixture() {
    const fs::path folder = Models::repositoryFolder(root_);
    // Without an overwrite option, copying onto existing files is an error, so a test that needs a
    // second copy has to remove the first.
    fs::copy(testing::liteToneFolder(), folder, fs::copy_options::recursive);
    return folder;
  }
  static void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }
  // Returns "loaded" on success, so a load that should have failed shows up as a plain text
  // mismatch. Exceptions other than ASRError are not caught and fail the test.
  static std::string loadFailure(const fs::path& folder) {
    try {
      Models::load(folder, ml::ComputeUnits::cpuOnly);
    } catch (const ASRError& e) {
      EXPECT_EQ(e.kind(), ASRError::Kind::processingFailed);
      return e.what();
    }
    return "loaded";
  }
  // Must stay above root_, which is initialised from its path.
  const quillory::files::PrivateTempDir temp_{"transcribe-lite"};
  const fs::path root_ = temp_.path();
};

TEST_F(NemotronTranscribeLiteModelsTest, LoadsTheFolderWithItsTables) {
  const auto folder = copyFixture();
  EXPECT_EQ(folder, root_ / "nemotron-3.5-transcribe-lite");
  const auto models = Models::load(folder, ml::ComputeUnits::cpuAndNeuralEngine);
  ASSERT_EQ(models.vocabulary.size(), 23862u);
  EXPECT_EQ(models.vocabulary[11], "\u2581good");
  EXPECT_EQ(models.vocabulary[23861], "\u2581day");
  ASSERT_EQ(models.melWindow.size(), 400u);
  EXPECT_FLOAT_EQ(models.melWindow[0], 0.0f);
  ASSERT_EQ(models.melFilterbank.size(), 32896u);
  // The rows are 257 values long, so index 16 is still row 0, column 16. With bins 31.25 Hz apart
  // that is 500 Hz.
  EXPECT_EQ(models.melFilterbank[16], 1.0f);  // row 0 picks the 500 Hz bin
  EXPECT_EQ(models.encoder->configuration().computeUnits, ml::ComputeUnits::cpuAndNeuralEngine);
  EXPECT_EQ(models.ctcHead->configuration().computeUnits, ml::ComputeUnits::cpuAndNeuralEngine);
}

TEST_F(NemotronTranscribeLiteModelsTest, ModelsLoadFromPackagesAndAMissingOneIsNamed) {
  const auto folder = copyFixture();
  fs::rename(folder / "coreml/lite_encoder_w48.mlmodelc", folder / "coreml/lite_encoder_w48.mlpackage");
  EXPECT_NO_THROW(Models::load(folder, ml::ComputeUnits::cpuOnly));
  // The encoder remains a package at this point, so the load gets past it and fails on the head.
  // The message names the compiled file, although the package name was tried too.
  fs::remove_all(folder / "coreml/lite_ctc_head_w48.mlmodelc");
  EXPECT_EQ(loadFailure(folder),
            "ASR processing failed: Nemotron 3.5 Transcribe Lite model not found: coreml/lite_ctc_head_w48.mlmodelc");
}

TEST_F(NemotronTranscribeLiteModelsTest, BadFilesFailWithTheirOwnMessages) {
  const std::string fullWindow(1600, '\0');
  const std::string longVocabulary = [] {
    std::string text = "[\"a\"";
    // One entry is already in the text and the loop adds 23862, so the array is one piece too
    // long.
    for (int i = 1; i < 23863; ++i) text += ",\"a\"";
    return text + "]";
  }();
  struct Case {
    const char* file;
    std::string bytes;
    const char* second = nullptr;  // a further file and its bytes
    std::string secondBytes;
    std::string message;
  };
  // Each row damages one stage. 1601 bytes are not a multiple of four and fail in the reader,
  // while an empty filterbank reads as zero values and fails at the size check. The "[]"
  // vocabulary parses but has the wrong size, so its row shows which of two size errors is
  // reported.
  const std::vector<Case> cases{
      {"vocab.json", R"({"0": "a"})", nullptr, "",
       "ASR processing failed: Failed to parse vocab.json (expected a JSON array)"},
      {"vocab.json", R"(["a", 1])", nullptr, "", "ASR processing failed: Failed to parse vocab.json (expected a JSON array)"},
      {"vocab.json", "not json", nullptr, "", "ASR processing failed: Failed to parse vocab.json (expected a JSON array)"},
      {"mel_window.bin", std::string(1601, '\0'), nullptr, "",
       "ASR processing failed: mel_window.bin is not a float32 table"},
      // The table sizes are checked before the vocabulary's.
      {"mel_window.bin", std::string(2048, '\0'), "vocab.json", "[]",
       "ASR processing failed: Unexpected mel table sizes: window 512, filterbank 32896"},
      {"mel_filterbank.bin", "", nullptr, "", "ASR processing failed: Unexpected mel table sizes: window 400, filterbank 0"},
      {"vocab.json", longVocabulary, nullptr, "", "ASR processing failed: Unexpected vocabulary size 23863, expected 23862"},
  };
  for (const auto& c : cases) {
    const auto folder = copyFixture();
    writeBytes(folder / "assets" / c.file, c.bytes);
    if (c.second) writeBytes(folder / "assets" / c.second, c.secondBytes);
    EXPECT_EQ(loadFailure(folder), c.message) << c.file;
    // Clears the way for the next copyFixture, which needs the folder to be absent.
    fs::remove_all(folder);
  }
  const auto folder = copyFixture();
  fs::remove(folder / "assets/mel_filterbank.bin");
  // A missing table fails while reading, before any size check, and so leaves load as a
  // system_error that loadFailure would not catch.
  EXPECT_THROW(Models::load(folder, ml::ComputeUnits::cpuOnly), std::system_error);
}

TEST_F(NemotronTranscribeLiteModelsTest, TablesAreLittleEndianFloats) {
  // The explicit length of 8 is needed because the text starts with a zero byte, where a plain C
  // string would end. The words are 0x3f800000 and 0xc0000000, which are 1.0 and -2.0.
  writeBytes(root_ / "t.bin", std::string("\x00\x00\x80\x3f\x00\x00\x00\xc0", 8));
  EXPECT_EQ(Models::loadFloat32Table(root_ / "t.bin"), (std::vector<float>{1.0f, -2.0f}));
  writeBytes(root_ / "t.bin", "");
  EXPECT_TRUE(Models::loadFloat32Table(root_ / "t.bin").empty());
}

TEST_F(NemotronTranscribeLiteModelsTest, DownloadAndLoadUsesACompleteCacheAndReportsAMissingOne) {
  ModelHub::setOfflineMode(true);
  // The root is still empty here, so offline mode leaves nothing to load; after the copy the same
  // call succeeds from the files on disk.
  EXPECT_THROW(Models::downloadAndLoad(ml::ComputeUnits::cpuOnly, {}, root_), DownloadError);
  copyFixture();
  EXPECT_EQ(Models::downloadAndLoad(ml::ComputeUnits::cpuOnly, {}, root_).vocabulary.size(), 23862u);
}

}  // namespace
}  // namespace sonwick
