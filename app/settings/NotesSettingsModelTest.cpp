/*
 * Tests the notes page over the rig's history and temporary folder. Notes are added through the
 * rig, actions go in through the view model, and a callback that records paths takes the place of
 * the file manager.
 */
#include "app/settings/NotesSettingsModel.h"

#include <gtest/gtest.h>

#include "app/settings/SettingsRig.h"
#include "platform/files/AtomicFile.h"

namespace quillory {
namespace {

class NotesSettingsModelTest : public ::testing::Test {
 protected:
  QUrl url(const std::filesystem::path& path) { return QUrl::fromLocalFile(QString::fromStdString(path.string())); }

  testing::SettingsRig settingsRig;
  testing::ControllerRig& rig = settingsRig.controller;
  AppModel& app = rig.model();
  std::vector<std::filesystem::path> revealed;
  // The callback writes to `revealed`, which is declared earlier and so outlives the model. The
  // rig's scheduler serves as the model's clock.
  NotesSettingsModel model{*rig.history, rig.scheduler, [this](const std::filesystem::path& p) { revealed.push_back(p); }};
};

TEST_F(NotesSettingsModelTest, CountAndTheDeleteQuestionFollowTheNotes) {
  EXPECT_EQ(model.count(), 0);
  EXPECT_FALSE(model.hasNotes());
  EXPECT_TRUE(model.footer().contains("5,000")) << model.footer().toStdString();
  EXPECT_TRUE(model.footer().contains("newest 300 sync")) << model.footer().toStdString();
  // The date is that of the rig's scheduler, so it does not depend on the day the test runs.
  EXPECT_EQ(model.suggestedFileName(), "Quillory Notes 2027-01-15.md");

  rig.storedNote("first");
  EXPECT_TRUE(model.hasNotes());
  model.requestDeleteAll();
  EXPECT_EQ(model.confirmation()->title(), "Delete your one note?");
  rig.storedNote("second");
  // A question already asked keeps its title when a note is added; asking again replaces it with
  // one that counts both notes.
  model.requestDeleteAll();
  EXPECT_EQ(model.confirmation()->title(), "Delete all 2 notes?");
  EXPECT_EQ(model.confirmation()->confirmLabel(), "Delete all");
  model.confirmation()->cancel();
  EXPECT_EQ(model.count(), 2);

  model.requestDeleteAll();
  model.confirmation()->confirm();
  EXPECT_EQ(model.count(), 0);
  EXPECT_FALSE(model.hasNotes());
  EXPECT_EQ(rig.history->deleted().size(), 2u);  // remembered, so that sync does not bring them back
}

TEST_F(NotesSettingsModelTest, ExportWritesEveryNoteThenShowsTheFile) {
  rig.storedNote("older note");
  rig.storedNote("newer note");
  // Taken before the export and compared after it: an equal footer means that no error was left
  // behind.
  const QString explanation = model.footer();
  const auto file = rig.dir.path() / "export" / "Quillory Notes.md";
  std::filesystem::create_directories(file.parent_path());
  model.exportTo(url(file));
  std::error_code error;
  // A file that cannot be read becomes an empty text, so the next check fails instead of the test
  // crashing here.
  const auto text = files::readFile(file, error).value_or("");
  EXPECT_TRUE(text.starts_with("# Quillory notes\n")) << text;
  EXPECT_LT(text.find("newer note"), text.find("older note"));
  EXPECT_EQ(revealed, std::vector<std::filesystem::path>{file});
  EXPECT_EQ(model.footer(), explanation);
}

TEST_F(NotesSettingsModelTest, AFailedWriteIsToldUntilTheNextExportStarts) {
  rig.storedNote("a note");
  const auto folder = rig.dir.path() / "taken";
  // The folder makes the write fail even for a user whom file permissions would not stop.
  std::filesystem::create_directories(folder / "Quillory Notes.md");  // a folder in the file's place
  const QString explanation = model.footer();
  model.exportTo(url(folder / "Quillory Notes.md"));
  EXPECT_TRUE(model.footer().startsWith("Could not write the export: ")) << model.footer().toStdString();
  // Longer than the prefix alone, so a reason follows it. The wording comes from the system and is
  // not compared.
  EXPECT_GT(model.footer().size(), QString("Could not write the export: ").size());
  EXPECT_TRUE(revealed.empty());
  // The next attempt, even one cancelled in the dialog, shows the explanation again.
  model.beginExport();
  EXPECT_EQ(model.footer(), explanation);
}

}  // namespace
}  // namespace quillory
