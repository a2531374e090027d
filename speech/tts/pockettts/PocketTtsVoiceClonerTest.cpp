#include "speech/tts/pockettts/PocketTtsVoiceCloner.h"

#include <gtest/gtest.h>

#include "platform/files/PrivateTempDir.h"
#include "speech/tts/pockettts/PocketTtsConstants.h"
#include "speech/tts/pockettts/PocketTtsTestFiles.h"

namespace sonwick {
namespace {

using namespace pockettts_test;

class PocketTtsVoiceFile : public ::testing::Test {
 protected:
  quillory::files::PrivateTempDir dir_{"pockettts-voice"};
  std::filesystem::path file_ = dir_.path() / "voice.bin";
};

TEST_F(PocketTtsVoiceFile, FrameCountFollowsFromTheSize) {
  struct Case {
    std::size_t bytes;
    std::int64_t frames;  // -1: refused
    std::string message;
  };
  const std::vector<Case> cases = {
      {4096, 1, ""},
      {4098, 1, ""},
      {512000, 125, ""},
      {0, -1, "Processing failed: Invalid voice file size: 0 bytes (not divisible by embedding dim 1024)"},
      {3, -1, "Processing failed: Invalid voice file size: 3 bytes (not divisible by embedding dim 1024)"},
      {4100, -1, "Processing failed: Invalid voice file size: 4100 bytes (not divisible by embedding dim 1024)"},
      {516096, -1, "Processing failed: Voice file too large: 126 frames (max 125)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    writeBytes(file_, std::string(c.bytes, '\0'));
    if (c.frames < 0) {
      try {
        PocketTtsVoiceCloner::loadVoice(file_);
        ADD_FAILURE() << "accepted";
      } catch (const PocketTTSError& error) {
        EXPECT_EQ(error.kind(), PocketTTSError::Kind::processingFailed);
        EXPECT_STREQ(error.what(), c.message.c_str());
      }
      continue;
    }
    const auto voice = PocketTtsVoiceCloner::loadVoice(file_);
    EXPECT_EQ(voice.promptLength, c.frames);
    EXPECT_EQ(voice.audioPrompt.size(), static_cast<std::size_t>(c.frames) * 1024);
    EXPECT_FALSE(voice.cacheSnapshot);
  }
}

TEST_F(PocketTtsVoiceFile, SavedPromptReadsBackWithItsFrameCount) {
  PocketTtsVoiceData voice;
  for (int i = 0; i < 3 * 1024; ++i) voice.audioPrompt.push_back(static_cast<float>(i) * -0.25f);
  voice.promptLength = 7;  // disagrees with the values: the file keeps only the values
  voice.cacheSnapshot = PocketTtsVoiceCacheSnapshot{{{{1.0f}, 4}}, 1};
  PocketTtsVoiceCloner::saveVoice(voice, file_);
  EXPECT_EQ(std::filesystem::file_size(file_), 3u * 4096);
  const auto back = PocketTtsVoiceCloner::loadVoice(file_);
  EXPECT_EQ(back.audioPrompt, voice.audioPrompt);
  EXPECT_EQ(back.promptLength, 3);
  EXPECT_FALSE(back.cacheSnapshot);

  PocketTtsVoiceCloner::saveVoice(PocketTtsVoiceData{}, file_);  // nothing to keep: unreadable
  EXPECT_EQ(std::filesystem::file_size(file_), 0u);
  EXPECT_THROW(PocketTtsVoiceCloner::loadVoice(file_), PocketTTSError);
  EXPECT_THROW(PocketTtsVoiceCloner::loadVoice(dir_.path() / "absent.bin"), std::filesystem::filesystem_error);
}

}  // namespace
}  // namespace sonwick
