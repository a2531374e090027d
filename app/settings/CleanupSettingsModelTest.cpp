/*
 * Drives the rewrite page's model as the page would, by ids and plain values, and checks both
 * ends: the rows and texts it gives back and the values that reach the stored defaults. Most tests
 * use one model without catalogue, keyboard or notices, so its optional parts are null. Tests that
 * need a fixed palette, a notice or a reopened page build a second model over the same settings.
 */
#include "app/settings/CleanupSettingsModel.h"

#include <gtest/gtest.h>

#include "app/settings/SettingsFixtures.h"
#include "app/settings/SettingsRig.h"
#include "app/dictation/SettingsModel.h"
#include "app/shell/ProgramNotices.h"

namespace quillory {
namespace {

using testing::column;

// The ids of the rows that are marked ("selected", or "on" for switches).
QStringList marked(const QVariantList& rows, const char* key = "selected") {
  // A missing key reads as false, so asking for the wrong key gives an empty list and not an
  // error.
  QStringList ids;
  for (const QVariant& row : rows) {
    if (row.toMap().value(key).toBool()) ids << row.toMap().value("id").toString();
  }
  return ids;
}

class CleanupSettingsModelTest : public ::testing::Test {
 protected:
  // The order of these members matters: the rig owns the settings that the model refers to, so it
  // has to be built before the model and destroyed after it.
  testing::SettingsRig settingsRig;
  testing::ControllerRig& rig = settingsRig.controller;
  SettingsModel& settings = rig.model().settingsModel();
  CleanupSettingsModel model{settings, nullptr, nullptr};
};

TEST_F(CleanupSettingsModelTest, DefaultsAsAFreshInstallShowsThem) {
  EXPECT_EQ(model.activeModeTitle(), "Smart");
  EXPECT_FALSE(model.autoCleanup());
  EXPECT_EQ(column(model.strengthRows(), "title"), QStringList({"Light", "Polished"}));
  // The icons are compared in row order, which ties each one to the title at the same place above.
  EXPECT_EQ(column(model.strengthRows(), "icon"), QStringList({"pencil.line", "wand.and.stars"}));
  EXPECT_EQ(marked(model.strengthRows()), QStringList({"light"}));
  EXPECT_EQ(column(model.defaultActionRows(), "title"),
            QStringList({"Fix it up", "Casual message", "Format as email", "Bullet points"}));
  EXPECT_EQ(column(model.defaultActionRows(), "subtitle"), QStringList({"", "", "", ""}));
  EXPECT_EQ(marked(model.defaultActionRows()), QStringList({"tidy"}));
  const QVariantList palette = model.paletteActionRows();
  EXPECT_EQ(column(palette, "id"), QStringList({"tidy", "message", "email", "bullets", "shorter", "formal",
                                                "translate", "commit", "actionItems", "summarize", "aiPrompt"}));
  // All eleven are on, since a fresh install hides none.
  EXPECT_EQ(marked(palette, "on").size(), 11);
  // Index 6 is the seventh row, "translate" in the list of ids above.
  EXPECT_EQ(palette[6].toMap()["title"], "Translate to English");
  EXPECT_EQ(palette[6].toMap()["subtitle"], "Translates into English and keeps meaning, tone and names.");
  EXPECT_EQ(column(model.timingRows(), "icon"), QStringList({"text.insert", "hand.raised", "eye.slash"}));
  EXPECT_EQ(marked(model.timingRows()), QStringList({"insertThenRefine"}));
  EXPECT_EQ(column(model.placementRows(), "title"),
            QStringList({"Near the cursor", "Bottom centre", "Top centre", "Last place I put it"}));
  EXPECT_EQ(marked(model.placementRows()), QStringList({"caret"}));
  EXPECT_FALSE(model.paletteShortcutEnabled());
  EXPECT_EQ(model.summonSubtitle(), "Off");
  EXPECT_FALSE(model.usesOpenRouter());
  EXPECT_EQ(model.cleanupModel(), "gpt-4o-mini");
  EXPECT_FALSE(model.canResetModel());
  EXPECT_EQ(model.resetModelLabel(), "Reset to gpt-4o-mini");
}

TEST_F(CleanupSettingsModelTest, EachChoiceWritesItsSetting) {
  model.selectStrength("polished");
  model.selectDefaultAction("bullets");
  model.selectTiming("askFirst");
  model.selectPlacement("lastMoved");
  model.selectTiming("sideways");  // no such timing: nothing changes
  model.setAutoCleanup(true);
  // The stored values are read past the model, so a choice that only changed the page would fail
  // here. The default rewrite is kept under the key "cleanupStyle", not under the name of its
  // setter.
  EXPECT_EQ(rig.defaults.stringValue("cleanupStrength"), "polished");
  EXPECT_EQ(rig.defaults.stringValue("cleanupStyle"), "bullets");
  // Still "askFirst": the unknown "sideways" came after it and must not have overwritten or
  // cleared it.
  EXPECT_EQ(rig.defaults.stringValue("paletteTiming"), "askFirst");
  EXPECT_EQ(rig.defaults.stringValue("palettePlacement"), "lastMoved");
  EXPECT_EQ(rig.defaults.boolValue("autoCleanup"), true);
  EXPECT_EQ(marked(model.strengthRows()), QStringList({"polished"}));
  EXPECT_EQ(marked(model.defaultActionRows()), QStringList({"bullets"}));
  EXPECT_EQ(marked(model.timingRows()), QStringList({"askFirst"}));
  EXPECT_EQ(marked(model.placementRows()), QStringList({"lastMoved"}));
}

TEST_F(CleanupSettingsModelTest, SavedModesJoinTheSuggestionsButNotTheDefaultRewrites) {
  settings.addCustomMode("Pirate", "Talk like a pirate.");
  // The id is made when the mode is added, so it is read back from the settings instead of being
  // written out here.
  const QString id = QString::fromStdString(settings.values().customActions.back().id);
  const QVariantMap last = model.paletteActionRows().back().toMap();
  EXPECT_EQ(last["id"], id);
  EXPECT_EQ(last["subtitle"], "Talk like a pirate.");
  EXPECT_TRUE(last["on"].toBool());
  // The default rewrites come from a fixed list, so the saved mode adds no fifth row.
  EXPECT_EQ(model.defaultActionRows().size(), 4);

  // A default that is none of the four (a saved mode) selects no row; an active mode that names
  // nothing leaves the chevron without value.
  settings.setDefaultActionID(id.toStdString());
  // The choice is still stored; it just has no row among the four.
  EXPECT_TRUE(marked(model.defaultActionRows()).isEmpty());
  settings.setActiveModeID(id.toStdString());
  EXPECT_EQ(model.activeModeTitle(), "Pirate");
  settings.setActiveModeID("gone");
  EXPECT_EQ(model.activeModeTitle(), "");

  // Switched off, a rewrite keeps its row with the switch off, also in a new page.
  model.setPaletteActionShown("formal", false);
  model.setPaletteActionShown(id, false);
  EXPECT_EQ(rig.defaults.stringListValue("hiddenPaletteActions"), (StringList{id.toStdString(), "formal"}));
  // A second model over the same settings shows that the switches live in the settings and not in
  // the page.
  CleanupSettingsModel reopened(settings, nullptr, nullptr);
  // The eleven built-in rewrites and the saved mode: hiding one must not take its row away.
  EXPECT_EQ(reopened.paletteActionRows().size(), 12);
  EXPECT_FALSE(marked(reopened.paletteActionRows(), "on").contains("formal"));
  model.setPaletteActionShown("formal", true);
  EXPECT_TRUE(marked(model.paletteActionRows(), "on").contains("formal"));
}

TEST_F(CleanupSettingsModelTest, PaletteShortcutSubtitleAndClash) {
  model.setPaletteShortcutEnabled(true);
  EXPECT_EQ(model.summonSubtitle(), "Alt+S");
  EXPECT_FALSE(model.shortcutClash());
  // Gives the palette the dictation shortcut itself, so the two are equal in modifiers and key.
  // The settings accept it.
  settings.setPaletteShortcut(settings.values().shortcut);
  EXPECT_TRUE(model.shortcutClash());
  // Only the same modifiers and key clash.
  settings.setShortcut({ShortcutChoice::Modifiers::control, 49});
  // The palette still holds the former dictation shortcut. Moving the dictation shortcut alone
  // ends the clash, because the comparison uses the current values of both.
  EXPECT_FALSE(model.shortcutClash());
  model.setPaletteShortcutEnabled(false);
  // The name goes as soon as the switch is off, although the shortcut itself stays stored.
  EXPECT_EQ(model.summonSubtitle(), "Off");
}

// The default palette shortcut is a menu's key in other applications: said while it is on.
TEST_F(CleanupSettingsModelTest, APaletteShortcutThatTakesAMenusKeySaysSo) {
  // The palette shortcut is off on a fresh install, so there is nothing to say yet.
  EXPECT_EQ(model.menuKeyNote(), "");
  model.setPaletteShortcutEnabled(true);
  EXPECT_TRUE(model.menuKeyNote().contains("while Alt+S opens the palette, it no longer opens their menu"))
      << model.menuKeyNote().toStdString();
  // The shortcut stays on but now has control among its modifiers, so it is no menu key and the
  // note must go.
  settings.setPaletteShortcut({ShortcutChoice::Modifiers::control | ShortcutChoice::Modifiers::option, 1});
  EXPECT_EQ(model.menuKeyNote(), "");
}

// A palette on a layer surface cannot be dragged: no place it was dragged to is offered, and the
// footer does not ask for a drag.
TEST_F(CleanupSettingsModelTest, APaletteThatCannotBeDraggedOffersNoPlaceItWasDraggedTo) {
  EXPECT_TRUE(model.paletteFooter().contains("Drag it anywhere"));
  // The last argument makes the palette immovable; the notices before it are left null.
  CleanupSettingsModel fixed(settings, nullptr, nullptr, nullptr, false);
  EXPECT_EQ(column(fixed.placementRows(), "title"), QStringList({"Near the cursor", "Bottom centre", "Top centre"}));
  EXPECT_FALSE(fixed.paletteFooter().contains("Drag")) << fixed.paletteFooter().toStdString();
  // The footer must not name the choice that the list above has just left out.
  EXPECT_FALSE(fixed.paletteFooter().contains("Last place I put it"));
}

// Where the desktop gives no shortcuts, the page names the command to bind, and stops once the
// notice of that goes.
TEST_F(CleanupSettingsModelTest, WithoutTheDesktopsShortcutsThePageNamesTheCommandToBind) {
  // The callback does nothing: the test needs only the notices' texts and their changed signal.
  ProgramNotices notices([](const QString&, const QString&) {});
  CleanupSettingsModel page(settings, nullptr, nullptr, &notices);
  // A notices object alone changes nothing; the page speaks up only once the notice under this key
  // has a text.
  EXPECT_EQ(page.paletteCommandNotice(), "");
  int changes = 0;
  QObject::connect(&page, &CleanupSettingsModel::changed, [&] { ++changes; });
  notices.post(QString::fromLatin1(ProgramNotices::kDesktopShortcutsKey), QStringLiteral("no shortcuts here"));
  // No setting was touched, so the signal can only have come by way of the notices. Without that
  // connection a page already open would keep its old text.
  EXPECT_GT(changes, 0);
  // The posted text is not what the page shows: "no shortcuts here" only switches on the page's
  // own instruction.
  EXPECT_TRUE(page.paletteCommandNotice().contains("quillory command-bar")) << page.paletteCommandNotice().toStdString();
  notices.clear(QString::fromLatin1(ProgramNotices::kDesktopShortcutsKey));
  EXPECT_EQ(page.paletteCommandNotice(), "");
}

TEST_F(CleanupSettingsModelTest, TheModelIsStoredAsTypedAndResetsToTheDefault) {
  // Each text differs from the default by one thing: a leading space, the case, or having no
  // characters at all. Each also differs from the one before it, so none is dropped as a repeat of
  // the current model.
  for (const char* typed : {" gpt-4o-mini", "GPT-4O-MINI", ""}) {
    model.setCleanupModel(typed);
    EXPECT_EQ(rig.defaults.stringValue("cleanupModel"), typed);
    EXPECT_TRUE(model.canResetModel()) << typed;
  }
  // The loop left the model empty, so the reset really has something to replace.
  model.resetModel();
  EXPECT_EQ(model.cleanupModel(), "gpt-4o-mini");
  EXPECT_FALSE(model.canResetModel());

  // The OpenRouter choice hides the field; back on OpenAI the earlier text is there again.
  model.setCleanupModel("gpt-4.1-nano");
  model.chooseProvider("openRouter");
  EXPECT_EQ(rig.defaults.stringValue("cleanupProvider"), "openRouter");
  EXPECT_TRUE(model.usesOpenRouter());
  EXPECT_EQ(column(model.providerRows(), "subtitle"),
            QStringList({"Chat models on your base URL", "Hundreds of models, one key"}));
  model.chooseProvider("openAI");
  // Switching the provider twice never wrote the model, so the text typed before is still there
  // and not the default.
  EXPECT_EQ(model.cleanupModel(), "gpt-4.1-nano");
}

}  // namespace
}  // namespace quillory
