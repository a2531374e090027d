// Media import through FFmpeg: a 30-second file becomes one piece of 30 seconds.
#include <gtest/gtest.h>

#include "app/audio/AudioStore.h"
#include "app/audio/AudioTestSupport.h"
#include "app/audio/ImportJob.h"
#include "platform/audio/AudioFile.h"
#include "platform/audio/AudioFileWriter.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory {
namespace {

namespace fs = std::filesystem;

// Answers inside transcribeFile() itself, so the job goes on to build its note before that call
// returns. The piece is therefore probed first, while the job's folder still exists.
struct RecordingHost final : ImportHost {
  explicit RecordingHost(const fs::path& root) : store(root) {}
  void transcribeFile(const fs::path& file, double seconds, std::function<void(Transcribed)> done) override {
    auto info = audio::probeAudioFile(file);
    // -1 marks a file that could not be probed and makes the comparison with 30 s fail.
    pieceSeconds = info ? info->duration : -1;
    pieceName = file.filename().string();
    length = seconds;
    done(std::make_pair(std::string("Thirty seconds of tone."), std::string("apple")));
  }
  bool keepAudio() const override { return true; }
  AudioStore& audioStore() override { return store; }
  void addNote(const ImportedNote& note) override { notes.push_back(note); }
  AudioStore store;
  double pieceSeconds = 0, length = 0;
  std::string pieceName;
  std::vector<ImportedNote> notes;
};

TEST(MediaImport, AThirtySecondFileIsOnePiece) {
  files::PrivateTempDir dir;
  auto source = dir.path() / "Voice memo.wav";
  audio::writeAudioFile(source, {audio::AudioCodec::Pcm16, 16000, 1, 0}, {16000, 1, testing::sine(16000, 30)});
  auto host = std::make_shared<RecordingHost>(dir.path() / "Brindle");
  testing::PostedWork work;
  bool finished = false;
  // No slicer is passed, so the default one does real extraction and encoding.
  ImportJob job(source, host, work.poster(), [&](ImportJob&) { finished = true; }, dir.path());
  job.run();
  ASSERT_TRUE(work.runUntil([&] { return finished; }, std::chrono::seconds(60)));
  EXPECT_EQ(job.stage().kind, ImportJob::Stage::Kind::Done) << job.stage().message;
  EXPECT_EQ(host->pieceName, "piece-0.m4a");
  EXPECT_NEAR(host->length, 30, 0.01);
  // The tolerance is wider than for the length above, which is the computed range; this one is
  // measured from the encoded file.
  EXPECT_NEAR(host->pieceSeconds, 30, 0.1);
  ASSERT_EQ(host->notes.size(), 1u);
  EXPECT_EQ(host->notes[0].customTitle, "Voice memo");
  ASSERT_EQ(host->notes[0].audioFiles.size(), 1u);
  auto kept = audio::probeAudioFile(host->store.audioFolder() / host->notes[0].audioFiles[0]);
  ASSERT_TRUE(kept);
  // The source was PCM, so AAC shows that the extracted sound was kept and not the original file.
  EXPECT_EQ(kept->codec, "aac");
  EXPECT_FALSE(fs::exists(job.folder()));
}

}  // namespace
}  // namespace quillory
