// The action lists of the settings and the palette, saved modes, mode rules and snippets.
#include "app/dictation/AppModelTestSupport.h"

namespace quillory::testing {
namespace {

// Checks the controller's saved modes, action ranking, mode rules and snippets through its public
// methods, then reads the outcome from the settings. Ranking and mode rules depend on the
// destination application, so those tests call aimAt first, which has the controller capture a
// prepared front application. Lists of actions are reduced to their ids by the ids helper so that
// order can be compared directly.
class Actions : public ControllerTest {
 protected:
  // Makes the application the destination, as a press of the palette shortcut does.
  void aimAt(RunningApplication app) {
    desktop.front = std::move(app);
    // A bar that is already shown only toggles and returns before the target is captured, so it is
    // hidden first. Without this, a second aimAt in one test could leave the old destination in
    // place.
    commandBar.visible = false;
    model().openCommandBar();
  }
  static std::vector<std::string> ids(const std::vector<TextAction>& actions) {
    std::vector<std::string> out;
    for (const auto& action : actions) out.push_back(action.id);
    return out;
  }
};

TEST_F(Actions, ModeChoicesAreSixBuiltInsThenTheSavedModesInOrder) {
  const std::vector<std::string> builtIns{"smart", "raw", "tidy", "message", "email", "bullets"};
  EXPECT_EQ(ids(model().defaultActionChoices()), builtIns);
  // Four modes are offered and two are kept: white space around a title is trimmed, and a blank
  // instruction or an empty title is refused.
  model().addCustomMode(" \nPirate \n", "Talk like a pirate.");
  model().addCustomMode("Empty", " \n ");
  model().addCustomMode("", "No title.");
  model().addCustomMode("Yoda", "Talk like Yoda.");
  const auto& modes = model().settings().customActions;
  ASSERT_EQ(modes.size(), 2u);
  EXPECT_EQ(modes[0].title, "Pirate");
  EXPECT_EQ(modes[0].symbol, "text.badge.checkmark");
  EXPECT_TRUE(modes[0].showsInPalette);
  EXPECT_FALSE(modes[0].isBuiltIn);
  // Parsing the id and printing it back gives the same string, so ids are stored in the form that
  // Uuid itself writes.
  EXPECT_EQ(Uuid::parse(modes[0].id).value().string(), modes[0].id);
  auto expected = builtIns;
  expected.push_back(modes[0].id);
  expected.push_back(modes[1].id);
  EXPECT_EQ(ids(model().defaultActionChoices()), expected);
}

TEST_F(Actions, WithoutUsesTheCategoryRowLeadsTheRanking) {
  const std::vector<std::pair<RunningApplication, std::vector<std::string>>> cases{
      {{1, "org.gnome.TextEditor", "Text Editor", 7}, {"tidy", "shorter", "bullets"}},
      {{1, "com.slack.Slack", "Slack", 7}, {"message", "tidy", "shorter"}},
      {{1, "org.gnome.Geary", "Mail", 7}, {"email", "tidy", "shorter"}},
      {{1, "md.obsidian.Obsidian", "Obsidian", 7}, {"tidy", "bullets", "summarize"}},
      {{1, "dev.zed.Zed", "Zed", 7}, {"aiPrompt", "commit", "tidy"}},
  };
  for (const auto& [app, top] : cases) {
    aimAt(app);
    EXPECT_EQ(ids(model().rankedPaletteActions(3)), top) << app.name;
  }
  // The rest: those meant for the category first, each group by stored title.
  aimAt(cases[0].first);
  // Asking for 20 returns the 11 there are; the limit is an upper bound and the list is not
  // padded.
  EXPECT_EQ(ids(model().rankedPaletteActions(20)),
            (std::vector<std::string>{"tidy", "shorter", "bullets", "actionItems", "formal", "aiPrompt", "summarize",
                                      "commit", "email", "message", "translate"}));
}

TEST_F(Actions, UsesWithoutAnApplicationIdentifierCountUnderAStar) {
  aimAt({1, "", "Scratch", 7});
  model().recordActionUse("commit", std::nullopt);
  model().recordActionUse("commit", std::nullopt);
  // With no identifier the application part of the key becomes a star, and two uses add up to 2
  // under one key.
  EXPECT_EQ(model().settings().actionUsage.at("*|commit"), 2);
  EXPECT_EQ(ids(model().rankedPaletteActions(1)), std::vector<std::string>{"commit"});
  aimAt({1, "org.gnome.TextEditor", "Text Editor", 7});
  // The two uses counted under the star do not carry over to a named application: tidy leads there
  // again, not commit.
  EXPECT_EQ(ids(model().rankedPaletteActions(1)), std::vector<std::string>{"tidy"});
}

TEST_F(Actions, RemovingAModeClearsTheChoicesAndRulesThatNameIt) {
  model().addCustomMode("Pirate", "Talk like a pirate.");
  const std::string id = model().settings().customActions.front().id;
  model().setActiveModeID(id);
  model().setDefaultActionID(id);
  // Two rules name the mode and one does not, so exactly the email rule must survive the removal.
  model().setAppModeRules({{"com.slack.Slack", id}, {"dev.zed.Zed", id}, {"org.gnome.Geary", "email"}});
  model().removeCustomMode(id);
  const auto& s = model().settings();
  EXPECT_TRUE(s.customActions.empty());
  EXPECT_EQ(s.activeModeID, "smart");
  EXPECT_EQ(s.defaultActionID, "tidy");
  EXPECT_EQ(s.appModeRules, (std::map<std::string, std::string>{{"org.gnome.Geary", "email"}}));
  // Loading afresh from the defaults shows that the reset was written out as well as changed in
  // memory.
  const AppSettings stored = AppSettings::load(defaults);
  EXPECT_EQ(stored.activeModeID, "smart");
  EXPECT_EQ(stored.appModeRules, s.appModeRules);
}

TEST_F(Actions, TheActiveModeIsRememberedOnlyForAnApplicationWithAnIdentifier) {
  model().setActiveModeID("email");
  aimAt({1, "", "Scratch", 7});
  model().useActiveModeForCurrentApp();
  // An empty identifier is captured as no identifier, so useActiveModeForCurrentApp returns before
  // it writes a rule.
  EXPECT_TRUE(model().settings().appModeRules.empty());
  aimAt({1, "org.gnome.Geary", "Mail", 7});
  model().useActiveModeForCurrentApp();
  EXPECT_EQ(model().settings().appModeRules, (std::map<std::string, std::string>{{"org.gnome.Geary", "email"}}));
}

TEST_F(Actions, SnippetsKeepTheirExpansionAsTyped) {
  // The trigger is trimmed to "sig", while the expansion keeps its final line break. An empty
  // expansion or a blank trigger is refused, but a single space is a valid expansion.
  model().addSnippet(" sig \n", "Best,\nAna\n");
  model().addSnippet("blank", "");
  model().addSnippet(" ", "x");
  model().addSnippet("space", " ");
  const auto& snippets = model().settings().snippets;
  ASSERT_EQ(snippets.size(), 2u);
  EXPECT_EQ(snippets[0].trigger, "sig");
  EXPECT_EQ(snippets[0].expansion, "Best,\nAna\n");
  EXPECT_EQ(snippets[1].expansion, " ");
  model().removeSnippet(snippets[0].id);
  ASSERT_EQ(model().settings().snippets.size(), 1u);
  EXPECT_EQ(model().settings().snippets[0].trigger, "space");
}

}  // namespace
}  // namespace quillory::testing
