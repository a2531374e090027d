/*
 * Checks the cutting rule on plain numbers and the exports on real media files. The fixture gives
 * each test a fresh temporary folder and a stereo tone to export; the video test makes its clips
 * with the ffmpeg command, which must be installed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/audio/AudioFile.h"
#include "platform/audio/AudioFileWriter.h"
#include "platform/audio/MediaSlicing.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory::audio {
namespace {

TEST(MediaSlicing, PieceRanges) {
  using R = std::vector<PieceRange>;
  EXPECT_EQ(pieceRanges(1000, 480), (R{{0, 480}, {480, 520}}));
  // A rest of exactly 60 s stays a piece of its own, while the 59 s left of 539 are merged.
  EXPECT_EQ(pieceRanges(1020, 480), (R{{0, 480}, {480, 480}, {960, 60}}));
  EXPECT_EQ(pieceRanges(45, 480), (R{{0, 45}}));
  EXPECT_EQ(pieceRanges(480, 480), (R{{0, 480}}));
  EXPECT_EQ(pieceRanges(539, 480), (R{{0, 539}}));
  EXPECT_EQ(pieceRanges(540, 480), (R{{0, 480}, {480, 60}}));
  EXPECT_TRUE(pieceRanges(0, 480).empty());
  EXPECT_TRUE(pieceRanges(-3, 480).empty());
}

class MediaFiles : public ::testing::Test {
 protected:
  std::filesystem::path makeSource(double seconds) {
    // 48 kHz differs from the 44.1 kHz of the export, so these tests also go through rate
    // conversion.
    DecodedAudio audio{48000, 2, {}};
    for (int i = 0; i < int(48000 * seconds); ++i) {
      float s = 0.3f * float(std::sin(2 * M_PI * 220 * i / 48000.0));
      audio.samples.push_back(s);
      audio.samples.push_back(s);
    }
    auto path = dir.path() / "source.wav";
    writeAudioFile(path, {AudioCodec::Pcm16, 48000, 2, 0}, audio);
    return path;
  }
  files::PrivateTempDir dir;
};

TEST_F(MediaFiles, ExtractsTheWholeSoundAndCutsRanges) {
  auto source = makeSource(10);
  auto sound = dir.path() / "sound.m4a";
  // The returned value is the source's duration, hence the tight tolerance; the encoded file's own
  // is allowed 0.1 s below.
  EXPECT_NEAR(extractSound(source, sound), 10, 0.01);
  auto info = probeAudioFile(sound);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->codec, "aac");
  EXPECT_NEAR(info->duration, 10, 0.1);

  auto piece = dir.path() / "piece-1.m4a";
  // Cuts from the AAC file just made, so seeking and trimming run on compressed sound.
  exportSound(sound, piece, PieceRange{4, 3});
  DecodedAudio cut = readAudioFile(piece);
  EXPECT_NEAR(cut.duration(), 3, 0.06);
}

TEST_F(MediaFiles, VideoIsImportedByItsSoundAndSilentVideoHasNone) {
  auto video = dir.path() / "clip.mp4";
  auto mute = dir.path() / "mute.mp4";
  // Ends in a space so that either a second input or the output path can follow.
  std::string base = "ffmpeg -loglevel error -y -f lavfi -i color=c=blue:s=64x64:d=3 ";
  ASSERT_EQ(std::system((base + "-f lavfi -i sine=f=300:d=3 -shortest " + video.string()).c_str()), 0);
  ASSERT_EQ(std::system((base + mute.string()).c_str()), 0);

  auto sound = dir.path() / "sound.m4a";
  EXPECT_NEAR(extractSound(video, sound), 3, 0.1);
  auto info = probeAudioFile(sound);
  ASSERT_TRUE(info);
  EXPECT_FALSE(info->hasVideo);
  EXPECT_THROW(extractSound(mute, dir.path() / "none.m4a"), NoSoundError);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "none.m4a"));
}

TEST_F(MediaFiles, CancelledExportLeavesNoFile) {
  auto source = makeSource(2);
  std::stop_source stop;
  // Requested before the export starts, so the first check in the decoding loop throws, whatever
  // the timing.
  stop.request_stop();
  auto out = dir.path() / "piece-0.m4a";
  EXPECT_THROW(exportSound(source, out, PieceRange{0, 1}, stop.get_token()), AudioCancelled);
  EXPECT_FALSE(std::filesystem::exists(out));
  // A file that cannot be opened must not be reported as one without sound.
  EXPECT_THROW(extractSound(dir.path() / "missing.mov", out), AudioFileError);
}

}  // namespace
}  // namespace quillory::audio
