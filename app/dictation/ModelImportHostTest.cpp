// Pieces of an imported file transcribed through the controller, and the note an import leaves.
#include "app/dictation/AppModelTestSupport.h"
#include "app/dictation/ModelImportHost.h"

namespace quillory::testing {
namespace {

// Makes the host on first use and turns its callback into a return value, so that a test reads as
// a plain call.
class ImportHostTest : public ControllerTest {
 protected:
  // model() has to run before the stores are dereferenced, because it creates them. Later calls in
  // the same test return the same host.
  ModelImportHost& host() {
    if (!host_) {
      AppModel& controller = model();  // makes the stores
      host_ = std::make_unique<ModelImportHost>(controller, *history, *audio);
    }
    return *host_;
  }
  // The callback writes to a local variable, so the scheduler is run to its end before returning.
  // If no answer came, the expectation fails and the fallback error avoids reading an empty
  // optional.
  ImportHost::Transcribed transcribe(double seconds = 480) {
    std::optional<ImportHost::Transcribed> answer;
    host().transcribeFile(dir.path() / "piece-1.m4a", seconds, [&](ImportHost::Transcribed result) { answer = result; });
    scheduler.runAll();
    EXPECT_TRUE(answer.has_value());
    return answer.value_or(AudioError::timedOut());
  }
  using Text = std::pair<std::string, std::string>;
  std::unique_ptr<ModelImportHost> host_;
};

// Goes through the three routes in turn on one host; the route is read anew for each piece.
TEST_F(ImportHostTest, EachRouteTranscribesAPieceWithoutStreamingOrLiveText) {
  cloud.answers["transcribe"] = {std::string("cloud piece")};
  EXPECT_EQ(std::get<Text>(transcribe(312.5)), Text("cloud piece", "gpt-4o-mini-transcribe"));
  ASSERT_EQ(cloud.calls.size(), 1u);
  EXPECT_EQ(cloud.calls[0].kind, "transcribe");  // never streamed
  // The length given for the piece travels with the request's target.
  EXPECT_EQ(cloud.calls[0].target.audioDuration, 312.5);
  EXPECT_FALSE(cloud.calls[0].target.purpose.has_value());
  EXPECT_TRUE(model().liveText().empty());

  model().setTranscriptionRoute(TranscriptionRoute::local);
  EXPECT_EQ(std::get<Text>(transcribe()), Text("system words", "apple"));
  EXPECT_EQ(usage->snapshot().localTranscriptions, 1);

  // Hybrid: a failing device leaves no error of its own, the cloud answers.
  model().setTranscriptionRoute(TranscriptionRoute::hybrid);
  onDevice.systemAnswer = Failure{"On-device transcription is unavailable for this language."};
  EXPECT_EQ(std::get<Text>(transcribe()), Text("cloud piece", "gpt-4o-mini-transcribe"));
  // One call from the cloud route and one from hybrid; the local piece in between added none.
  EXPECT_EQ(cloud.count("transcribe"), 2u);
}

// On the local route a device failure is final, while hybrid would turn to the cloud. The
// controller's message arrives unchanged inside the import's own error type.
TEST_F(ImportHostTest, FailuresReachTheImportAsItsErrors) {
  model().setTranscriptionRoute(TranscriptionRoute::local);
  onDevice.systemAnswer = Failure{"On-device transcription is unavailable for this language."};
  EXPECT_EQ(std::get<AudioError>(transcribe()),
            AudioError::server("On-device transcription is unavailable for this language."));
  EXPECT_TRUE(cloud.calls.empty());

  model().setTranscriptionRoute(TranscriptionRoute::cloud);
  cloud.answers["transcribe"] = {ServiceError::invalidResponse()};
  EXPECT_EQ(std::get<AudioError>(transcribe()).description(), "The model returned an unreadable response.");
  ASSERT_EQ(cloud.usage.size(), 1u);
  EXPECT_FALSE(cloud.usage[0].second);  // the failed request still counts
}

// Follows each field of an import into the stored note.
TEST_F(ImportHostTest, TheFinishedImportBecomesANote) {
  ImportedNote imported;
  imported.text = "Interview text";
  imported.createdAt = scheduler.wallNow();
  // Set 40 seconds after creation, so a note that merely repeated its creation time would be
  // noticed.
  imported.updatedAt = imported.createdAt + std::chrono::seconds(40);
  imported.duration = 612;
  imported.model = "apple";
  imported.customTitle = "Interview";
  imported.audioFiles = {"import-1.m4a"};
  host().addNote(imported);
  ASSERT_EQ(history->items().size(), 1u);
  const Transcript& note = history->items().front();
  // The note takes over the import's id and does not get a new one.
  EXPECT_EQ(note.id, imported.id);
  EXPECT_EQ(note.text, "Interview text");
  EXPECT_EQ(note.updatedAt, imported.updatedAt);
  EXPECT_EQ(note.duration, 612);
  EXPECT_EQ(note.customTitle, std::optional<std::string>("Interview"));
  EXPECT_EQ(note.audioFiles, imported.audioFiles);
  // An imported text has not been rewritten, so there is no earlier version to go back to.
  EXPECT_TRUE(note.versions.empty());
}

}  // namespace
}  // namespace quillory::testing
