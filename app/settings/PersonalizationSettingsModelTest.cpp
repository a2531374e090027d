/*
 * Runs the personalisation page on a real settings model inside a controller rig, so a press is
 * checked by what ends up stored as well as by the rows. Form texts are set through Qt properties,
 * as the page does it. Tests that need a destination put an application in front, run a dictation,
 * and then tell the model that the destination may have changed.
 */
#include "app/settings/PersonalizationSettingsModel.h"

#include <gtest/gtest.h>

#include "app/settings/SettingsRig.h"
#include "app/dictation/SettingsModel.h"

namespace quillory {
namespace {

class PersonalizationSettingsModelTest : public ::testing::Test {
 protected:
  // One key of every mode row as text, in page order; booleans read as "true" or "false".
  QStringList modes(const char* key) const {
    QStringList values;
    for (const QVariant& row : model.modeRows()) values << row.toMap().value(key).toString();
    return values;
  }

  // The order matters: each reference below is taken from the member above it, and the model under
  // test needs both the settings and the app.
  testing::SettingsRig settingsRig;
  testing::ControllerRig& rig = settingsRig.controller;
  AppModel& app = rig.model();
  SettingsModel& settings = app.settingsModel();
  PersonalizationSettingsModel model{settings, [this] { return app.destination(); }};
};

TEST_F(PersonalizationSettingsModelTest, FreshPageListsTheSixModesAndEmptyForms) {
  EXPECT_EQ(modes("title"),
            QStringList({"Smart", "Raw dictation", "Fix it up", "Casual message", "Format as email", "Bullet points"}));
  EXPECT_EQ(modes("subtitle"), QStringList({"Adapt to the destination app", "", "", "", "", ""}));
  EXPECT_EQ(modes("selected"), QStringList({"true", "false", "false", "false", "false", "false"}));
  EXPECT_EQ(modes("deletable").count("true"), 0);
  EXPECT_TRUE(model.snippetRows().isEmpty());
  EXPECT_FALSE(model.canAddMode());
  EXPECT_FALSE(model.canAddSnippet());
  // No dictation has run yet, so there is no application to tie a mode to.
  EXPECT_FALSE(model.showsUseForApp());
}

TEST_F(PersonalizationSettingsModelTest, UseForAppTiesTheActiveModeToTheLastDestination) {
  rig.desktop.front = RunningApplication{.pid = 7, .identifier = "org.gnome.TextEditor", .name = "Text Editor"};
  // The front application becomes the destination only through a dictation; setting it on the
  // desktop is not enough.
  rig.dictate();
  model.destinationChanged();
  ASSERT_TRUE(model.showsUseForApp());
  EXPECT_EQ(model.useForAppTitle(), "Use for Text Editor");
  model.selectMode("message");
  model.useActiveModeForApp();
  model.selectMode("bullets");
  model.useActiveModeForApp();
  // Two presses for the same application leave one rule, the later one.
  EXPECT_EQ(settings.values().appModeRules, (std::map<std::string, std::string>{{"org.gnome.TextEditor", "bullets"}}));
  EXPECT_EQ(rig.defaults.stringValue("activeModeID"), "bullets");

  // A dictation with this program in front has no destination application.
  rig.desktop.front = RunningApplication{.pid = 7, .identifier = DeliveryTarget::kOwnIdentifier, .name = "Quillory"};
  rig.dictate();
  model.destinationChanged();
  EXPECT_FALSE(model.showsUseForApp());
}

TEST_F(PersonalizationSettingsModelTest, ModesAreSavedAsTypedAndDeletedWithWhatNamesThem) {
  model.setProperty("modeTitle", "   ");
  model.setProperty("modeInstruction", "Anything");
  EXPECT_TRUE(model.canAddMode());  // blanks count as typed
  model.addMode();
  // The title is blank once trimmed, so nothing was saved, yet both fields below are cleared.
  EXPECT_TRUE(settings.values().customActions.empty());
  EXPECT_EQ(model.property("modeTitle").toString(), "");
  EXPECT_EQ(model.property("modeInstruction").toString(), "");

  // Saves the same mode twice to show that equal titles are allowed and are told apart by id.
  for (int i = 0; i < 2; ++i) {
    model.setProperty("modeTitle", " Pirate\n");
    model.setProperty("modeInstruction", "Talk like a pirate.");
    model.addMode();
  }
  const auto saved = settings.values().customActions;
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_NE(saved[0].id, saved[1].id);
  // Skips the six built-in modes. The blank and the line break around the typed title are gone.
  EXPECT_EQ(modes("title").mid(6), QStringList({"Pirate", "Pirate"}));
  // Starts at the last built-in mode, so the change from "false" to "true" falls at the first
  // saved one.
  EXPECT_EQ(modes("deletable").mid(5), QStringList({"false", "true", "true"}));
  EXPECT_EQ(modes("selected").count("true"), 1);  // a new mode is not made active

  const QString pirate = QString::fromStdString(saved[0].id);
  rig.desktop.front = RunningApplication{.pid = 7, .identifier = "org.gnome.TextEditor", .name = "Text Editor"};
  rig.dictate();
  model.selectMode(pirate);
  model.useActiveModeForApp();
  // Now the active mode, an application rule and the default action all name this mode, and
  // deleting it has to clear all three.
  settings.setDefaultActionID(saved[0].id);
  model.deleteMode(pirate);
  // The other mode of the same title stays, since deletion goes by id.
  EXPECT_EQ(settings.values().customActions.size(), 1u);
  EXPECT_TRUE(settings.values().appModeRules.empty());
  EXPECT_EQ(settings.values().activeModeID, "smart");
  // The default action falls back to a different built-in than the active mode does.
  EXPECT_EQ(settings.values().defaultActionID, "tidy");
}

TEST_F(PersonalizationSettingsModelTest, SnippetsKeepTheirTextAsTypedAndGoAtOnce) {
  const std::pair<QString, QString> attempts[] = {
      {"   ", "text"},           // trigger of blanks: nothing saved
      {"  sig \n", "  Best,\nAda\n"},  // trigger trimmed, text kept as typed
      {"sig", "   "},           // text of blanks is text
  };
  for (const auto& [trigger, expansion] : attempts) {
    model.setProperty("snippetTrigger", trigger);
    model.setProperty("snippetExpansion", expansion);
    // True even for the blank trigger: the button looks at whether something was typed, not at
    // whether it will be saved.
    EXPECT_TRUE(model.canAddSnippet());
    model.addSnippet();
    EXPECT_EQ(model.property("snippetTrigger").toString(), "");
  }
  const QVariantList rows = model.snippetRows();
  // Three attempts give two rows, as the blank trigger was dropped. The two that remain share the
  // trigger "sig", so a repeated trigger does not replace the earlier snippet.
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].toMap()["trigger"], "sig");
  EXPECT_EQ(rows[0].toMap()["expansion"], "  Best,\nAda\n");
  EXPECT_EQ(rows[1].toMap()["trigger"], "sig");
  model.removeSnippet(rows[0].toMap()["id"].toString());
  // An unreadable id removes nothing, so one row is left from the removal above.
  model.removeSnippet("not an id");
  ASSERT_EQ(model.snippetRows().size(), 1);
  EXPECT_EQ(model.snippetRows()[0].toMap()["expansion"], "   ");
}

}  // namespace
}  // namespace quillory
