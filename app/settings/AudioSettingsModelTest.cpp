/*
 * Checks the recordings page against a real audio folder and note history: how sizes are written,
 * when a question comes before deletion, and what is left afterwards. Each test that deletes first
 * puts a file on disk and lists it in a note, then answers the model's confirmation as the user
 * would.
 */
#include "app/settings/AudioSettingsModel.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/settings/SettingsRig.h"
#include "app/dictation/SettingsModel.h"

namespace quillory {
namespace {

class AudioSettingsModelTest : public ::testing::Test {
 protected:
  // Keeping starts switched on, so that the tests can see it stay on or go off.
  AudioSettingsModelTest() { app.setKeepAudio(true); }

  // A note with a kept recording of `bytes` bytes.
  void keptRecording(std::size_t bytes) {
    Transcript note = rig.storedNote("kept");
    const std::string name = note.id.string() + "-take.m4a";
    std::filesystem::create_directories(rig.audio->audioFolder());
    // The temporary stream closes at the end of this statement, so the file has its full length
    // before the size is next read.
    std::ofstream(rig.audio->audioFolder() / name) << std::string(bytes, 'a');
    note.audioFiles = {name};
    // The note changed above is a local copy; replacing it puts the audio name into the history.
    rig.history->replace(note);
    // The file was written behind the store's back, so the size has to be invalidated before the
    // model reads it.
    rig.audio->invalidateSize();
  }

  bool anyNoteListsAudio() const {
    for (const Transcript& note : rig.history->items()) {
      if (!note.audioFiles.empty()) return true;
    }
    return false;
  }

  testing::SettingsRig settingsRig;
  // The order of these members matters: the model holds references into the rig, so it is built
  // last and destroyed first.
  testing::ControllerRig& rig = settingsRig.controller;
  AppModel& app = rig.model();
  AudioSettingsModel model{app.settingsModel(), *rig.audio, app.notesModel(), *rig.history};
};

TEST_F(AudioSettingsModelTest, SizeTextUsesKilobytesAndMegabytesOnly) {
  // The pair 999,499 and 999,500 sits on either side of the change from kilobytes to megabytes.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0 KB"}, {1, "1 KB"}, {840'000, "840 KB"}, {999'499, "999 KB"},
      {999'500, "1.0 MB"}, {12'400'000, "12.4 MB"}, {1'536'000'000, "1,536.0 MB"}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(keptAudioSizeText(bytes), text) << bytes;
}

TEST_F(AudioSettingsModelTest, TurningKeepingOffAsksFirstWhileRecordingsAreKept) {
  keptRecording(2'000);
  EXPECT_EQ(model.sizeText(), "2 KB");
  EXPECT_TRUE(model.canDeleteAll());

  model.setKeepAudio(false);
  ASSERT_TRUE(model.confirmation()->presented());
  EXPECT_EQ(model.confirmation()->title(), "Stop keeping audio?");
  EXPECT_EQ(model.confirmation()->message(), "The 2 KB already on this device goes too. The notes stay.");
  EXPECT_EQ(model.confirmation()->confirmLabel(), "Stop and delete");
  // The question alone must leave the setting on; cancelling must too.
  EXPECT_TRUE(model.keepAudio());
  model.confirmation()->cancel();
  EXPECT_TRUE(model.keepAudio());
  EXPECT_EQ(model.sizeText(), "2 KB");

  model.setKeepAudio(false);
  model.confirmation()->confirm();
  EXPECT_FALSE(model.keepAudio());
  EXPECT_EQ(rig.defaults.boolValue("keepAudio"), false);
  EXPECT_EQ(model.sizeText(), "0 KB");
  EXPECT_FALSE(model.canDeleteAll());
  EXPECT_FALSE(anyNoteListsAudio());
  // The note outlives its recording.
  EXPECT_EQ(rig.history->count(), 1);

  // Nothing kept: off at once, without a question; on again at once too.
  model.setKeepAudio(true);
  model.setKeepAudio(false);
  EXPECT_FALSE(model.confirmation()->presented());
  EXPECT_FALSE(model.keepAudio());
}

TEST_F(AudioSettingsModelTest, DeleteAllRemovesTheRecordingsAndKeepsTheSwitchOn) {
  keptRecording(5'000);
  int changes = 0;
  QObject::connect(&model, &AudioSettingsModel::changed, [&] { ++changes; });
  model.requestDeleteAll();
  EXPECT_EQ(model.confirmation()->title(), "Delete all recordings?");
  EXPECT_EQ(model.confirmation()->confirmLabel(), "Delete all");
  model.confirmation()->confirm();
  // Only that a signal came is checked, since the settings, the history and the action itself may
  // each cause one.
  EXPECT_GT(changes, 0);
  EXPECT_TRUE(model.keepAudio());
  EXPECT_EQ(model.sizeText(), "0 KB");
  EXPECT_FALSE(anyNoteListsAudio());
  EXPECT_EQ(rig.history->count(), 1);
}

TEST_F(AudioSettingsModelTest, DeliverySubtitleFollowsTheTranscriptionOptions) {
  TranscriptionSettings options = app.settings().transcriptionSettings;
  for (auto [delivery, title] : {std::pair{TranscriptDelivery::finished, "Finished transcript"},
                                 std::pair{TranscriptDelivery::live, "Live while speaking"}}) {
    options.delivery = delivery;
    app.setTranscriptionSettings(options);
    EXPECT_EQ(model.deliveryTitle(), title);
  }
}

}  // namespace
}  // namespace quillory
