/*
 * Tests the import chain without real media: a fake slicer writes tiny files and reports a chosen
 * duration, and a fake host answers from a prepared list. Slicer calls run on the job's worker
 * thread, while results come back through PostedWork when the test runs it. The fixture records
 * ranges, stages, progress and finishes, which the tests compare after success, failure,
 * cancellation and early destruction.
 */
#include "app/audio/ImportJob.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "app/audio/AudioStore.h"
#include "app/audio/AudioTestSupport.h"
#include "platform/audio/AudioFile.h"
#include "platform/audio/MediaSlicing.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory {
namespace {

namespace fs = std::filesystem;

struct FakeHost final : ImportHost {
  explicit FakeHost(const fs::path& root) : store(root / "Brindle") {}
  void transcribeFile(const fs::path& file, double seconds, std::function<void(Transcribed)> done) override {
    EXPECT_TRUE(fs::exists(file)) << file;
    asked.emplace_back(file.filename().string(), seconds);
    // The n-th request gets the n-th answer, synchronously; at() throws if a test prepared too
    // few.
    done(answers.at(asked.size() - 1));
  }
  bool keepAudio() const override { return keep; }
  AudioStore& audioStore() override { return store; }
  void addNote(const ImportedNote& note) override { notes.push_back(note); }

  AudioStore store;
  bool keep = false;
  std::vector<Transcribed> answers;
  std::vector<std::pair<std::string, double>> asked;
  std::vector<ImportedNote> notes;
};

class ImportJobTest : public ::testing::Test {
 protected:
  // These functions run on the worker thread and use the fixture's fields, so the fixture must
  // outlive the job.
  MediaSlicer slicer() {
    return {[this](const fs::path&, const fs::path& sound, std::stop_token) {
              std::ofstream(sound) << "sound";
              // A negative duration stands for a file without a sound track. The file has been
              // written by then, so the folder has content to clean up.
              if (duration < 0) throw audio::NoSoundError();
              return duration;
            },
            [this](const fs::path&, double start, double length, const fs::path& piece, std::stop_token stop) {
              std::ofstream(piece) << "piece";
              ranges.emplace_back(start, length);
              // The range was just added, so the size is the 1-based number of this export; a
              // holdExport of 0 never matches. The held export waits until it is told to stop.
              if (holdExport == int(ranges.size())) {
                exporting = true;
                while (!stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
                // Set just before leaving, so a test can tell that the export had ended and was
                // not merely asked to.
                exportEnded = true;
                throw audio::AudioCancelled();
              }
            }};
  }
  std::unique_ptr<ImportJob> makeJob(const std::string& file = "Interview 3.mov") {
    auto job = std::make_unique<ImportJob>(dir.path() / file, host, work.poster(),
                                           [this](ImportJob&) { ++finishes; }, dir.path(), slicer());
    QObject::connect(job.get(), &ImportJob::changed, [this, j = job.get()] {
      // changed is also emitted when only the progress moves, so repeated stages are dropped. A
      // successful import of three pieces emits it seven times but records four stages.
      if (stages.empty() || !(stages.back() == j->stage())) stages.push_back(j->stage());
      progress.push_back(j->progress());
    });
    return job;
  }
  void runToEnd(ImportJob& job) {
    job.run();
    ASSERT_TRUE(work.runUntil([&] { return finishes > 0; }));
    EXPECT_EQ(finishes, 1);
    // The removal follows the finish callback within the same posted call, so it is done when
    // runUntil() returns.
    EXPECT_FALSE(fs::exists(job.folder()));
  }
  static ImportHost::Transcribed text(std::string t, std::string model = "whisper-1") {
    return std::make_pair(std::move(t), std::move(model));
  }

  files::PrivateTempDir dir;
  // The job holds the host weakly, so this pointer is what keeps it alive.
  std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>(dir.path());
  testing::PostedWork work;
  double duration = 1020;
  int holdExport = 0;
  // Atomic because the worker sets these two flags while the test thread polls them.
  std::atomic<bool> exporting{false};
  std::atomic<bool> exportEnded{false};
  std::vector<std::pair<double, double>> ranges;
  std::vector<ImportJob::Stage> stages;
  std::vector<double> progress;
  int finishes = 0;
};

TEST_F(ImportJobTest, PiecesAreTranscribedInOrderAndJoinedIntoOneNote) {
  host->answers = {text("  First sentence.\n"), text(""), text("Second sentence.", "gpt-4o-transcribe")};
  auto job = makeJob();
  EXPECT_EQ(job->name(), "Interview 3");
  EXPECT_EQ(job->stage().kind, ImportJob::Stage::Kind::Preparing);
  runToEnd(*job);

  // The remainder of 60 s forms its own piece here.
  EXPECT_EQ(ranges, (std::vector<std::pair<double, double>>{{0, 480}, {480, 480}, {960, 60}}));
  EXPECT_EQ(host->asked, (std::vector<std::pair<std::string, double>>{
                             {"piece-0.m4a", 480}, {"piece-1.m4a", 480}, {"piece-2.m4a", 60}}));
  ASSERT_EQ(host->notes.size(), 1u);
  const ImportedNote& note = host->notes[0];
  EXPECT_EQ(note.text, "First sentence.\n\nSecond sentence.");
  EXPECT_EQ(note.duration, 1020);
  EXPECT_EQ(note.customTitle, "Interview 3");
  // The pieces report different models, and the last one's is expected.
  EXPECT_EQ(note.model, "gpt-4o-transcribe");
  EXPECT_TRUE(note.audioFiles.empty());
  EXPECT_EQ(note.createdAt, note.updatedAt);

  using K = ImportJob::Stage::Kind;
  // Three Transcribing stages and Done. Preparing is the initial state and is not signalled, so it
  // is missing from the list.
  ASSERT_EQ(stages.size(), 4u);
  EXPECT_EQ(stages[0], (ImportJob::Stage{K::Transcribing, 1, 3, {}, {}}));
  EXPECT_EQ(stages[2], (ImportJob::Stage{K::Transcribing, 3, 3, {}, {}}));
  EXPECT_EQ(stages[3], (ImportJob::Stage{K::Done, 0, 0, note.id, {}}));
  EXPECT_DOUBLE_EQ(job->progress(), 1);
}

TEST_F(ImportJobTest, KeptAudioIsTheExtractedSoundNamedByTheNote) {
  host->keep = true;
  duration = 30;
  host->answers = {text("Short clip.")};
  auto job = makeJob("clip.mp4");
  runToEnd(*job);
  ASSERT_EQ(host->notes.size(), 1u);
  // The name comes from the note's id and not from "clip.mp4".
  std::string expected = host->notes[0].id.string() + "-import.m4a";
  EXPECT_EQ(host->notes[0].audioFiles, std::vector<std::string>{expected});
  EXPECT_TRUE(fs::exists(host->store.audioFolder() / expected));
}

TEST_F(ImportJobTest, AFailedPieceKeepsTheTextTranscribedBeforeIt) {
  // The third answer must stay unused, because the failure ends the import.
  host->answers = {text("First sentence."), AudioError::server("Upload failed."), text("never")};
  auto job = makeJob();
  runToEnd(*job);
  EXPECT_EQ(job->stage().kind, ImportJob::Stage::Kind::Failed);
  EXPECT_EQ(job->stage().message, "Upload failed.");
  EXPECT_EQ(job->partialText(), "First sentence.");
  EXPECT_TRUE(host->notes.empty());
  // Only the first of three pieces counted; the failed one does not advance the progress.
  EXPECT_NEAR(job->progress(), 1.0 / 3, 1e-12);
}

// The cases reach failure by different routes: an extraction error, an empty list of pieces, an
// empty joined text and a cancelled answer.
TEST_F(ImportJobTest, FailuresWithoutANote) {
  struct Case {
    const char* name;
    double duration;
    std::vector<ImportHost::Transcribed> answers;
    std::string message;
  } cases[] = {
      {"no sound track", -1, {}, "This file has no sound to transcribe."},
      {"zero length", 0, {}, "This file has no sound to transcribe."},
      {"only blank texts", 30, {text("  \n")}, "This file has no sound to transcribe."},
      {"transcription cancelled", 30, {AudioError::cancelled()}, "Import cancelled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // runToEnd() waits for a count above zero and expects exactly one, so a leftover count would
    // end the wait at once.
    finishes = 0;
    duration = c.duration;
    host->answers = c.answers;
    // The size of this list selects the answer, so it must start from empty for each case.
    host->asked.clear();
    auto job = makeJob();
    runToEnd(*job);
    EXPECT_EQ(job->stage().message, c.message);
    EXPECT_TRUE(host->notes.empty());
  }
}

TEST_F(ImportJobTest, CancellingDuringTheSecondExportStopsIt) {
  host->answers = {text("one"), text("two"), text("three")};
  holdExport = 2;
  auto job = makeJob();
  job->run();
  ASSERT_TRUE(work.runUntil([&] { return exporting.load(); }));
  // Exported pieces stay in the folder until the job finishes, so the first is still there during
  // the second export.
  EXPECT_TRUE(fs::exists(job->folder() / "piece-0.m4a"));
  EXPECT_TRUE(fs::exists(job->folder() / "sound.m4a"));
  job->cancel();
  ASSERT_TRUE(work.runUntil([&] { return finishes > 0; }));
  EXPECT_EQ(job->stage().message, "Import cancelled");
  EXPECT_TRUE(host->notes.empty());
  EXPECT_FALSE(fs::exists(job->folder()));
  // Just the first piece reached the host; the second was stopped during its export.
  EXPECT_EQ(host->asked.size(), 1u);
}

TEST_F(ImportJobTest, DestroyingARunningJobEndsItsFileWorkFirstAndReportsNothing) {
  holdExport = 1;
  auto job = makeJob();
  fs::path folder = job->folder();
  job->run();
  ASSERT_TRUE(work.runUntil([&] { return exporting.load(); }));
  // Destroys the job while the worker is inside the held export, so the destructor has to stop it
  // and wait.
  job.reset();
  EXPECT_TRUE(exportEnded);  // stopped and awaited, not left running
  EXPECT_FALSE(fs::exists(folder));
  // Runs whatever was still posted, to show that no late result reaches the destroyed job.
  work.drain();
  EXPECT_EQ(finishes, 0);
}

TEST_F(ImportJobTest, AGoneApplicationCancelsAndJobsUseTheirOwnFolders) {
  auto first = makeJob();
  auto second = makeJob();
  EXPECT_NE(first->folder(), second->folder());
  EXPECT_EQ(first->folder().filename().string(), "import-" + first->id().string());
  // Drops the last strong reference, so the job finds no host after its first export and ends as
  // cancelled.
  host.reset();
  runToEnd(*first);
  EXPECT_EQ(first->stage().message, "Import cancelled");
}

}  // namespace
}  // namespace quillory
