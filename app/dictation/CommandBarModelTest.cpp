// The command bar and the action palette as the controller drives them: the bar's menu, the recent
// requests, spoken instructions, the palette shortcut, the hand-over from the palette, and the
// rewrites picked in the palette and delivered back.
#include "app/dictation/AppModelTestSupport.h"
#include "platform/json/Dates.h"

namespace quillory::testing {
namespace {

using TargetKind = CommandBarTarget::Kind;

// Shared helpers for the bar's tests. What the controller hands to the bar ends up in
// commandBar.shown, one entry per showing, and the helpers read the menu back from the newest
// entry instead of asking the model for it, so the tests see exactly what a user's bar would be
// given.
class CommandBarTest : public ControllerTest {
 protected:
  // The expectation records a failure but does not stop the call, so something must have shown the
  // bar before this is used. The reference points into a growing vector: the next showing may move
  // it.
  const FakeCommandBar::Showing& lastShown() {
    EXPECT_FALSE(commandBar.shown.empty());
    return commandBar.shown.back();
  }
  // The fake bar marks itself visible when shown, and a visible bar gets a toggle instead of a new
  // opening. Clearing the flag first makes each call produce a fresh menu. The menu is returned as
  // a copy, so a test can open the bar again and still compare the earlier one.
  CommandMenu openMenu() {
    commandBar.visible = false;
    model().openCommandBar();
    return lastShown().opening.menu;
  }
  // Keeps the order of the menu, not of the ranking. A list such as tidy, formal therefore does
  // not say which of the two is ranked higher; suggestedID does.
  static std::vector<std::string> suggestedIds(const CommandMenu& menu) {
    std::vector<std::string> ids;
    for (const auto& item : menu.items) {
      if (item.suggested) ids.push_back(item.id);
    }
    return ids;
  }
  // The pointer leads into the menu passed in, so that menu has to be a named variable that
  // outlives it. Null means that the id is not listed, which some tests expect.
  static const CommandMenu::Item* find(const CommandMenu& menu, const std::string& id) {
    for (const auto& item : menu.items) {
      if (item.id == id) return &item;
    }
    return nullptr;
  }
  static TextAction mode(std::string id, std::string title, std::string instruction, bool showsInPalette = true) {
    TextAction action;
    action.id = std::move(id);
    action.title = std::move(title);
    action.instruction = std::move(instruction);
    action.showsInPalette = showsInPalette;
    return action;
  }
};

// --- the menu

TEST_F(CommandBarTest, MenuNumbersTheBuiltInsAndOffersCommitOnlyInCodeEditors) {
  using Entry = std::pair<std::string, std::optional<int>>;
  // The numbers follow the order of the list and stop at nine, so the tenth entry, combine, has
  // none.
  const std::vector<Entry> general{{"tidy", 1},  {"shorter", 2}, {"summarize", 3},   {"formal", 4},
                                   {"message", 5}, {"bullets", 6}, {"actionItems", 7}, {"email", 8},
                                   {"translate", 9}, {"combine", std::nullopt}};
  auto code = general;
  // Index 8 lies just behind email, the eighth entry. The added entry takes no number, which is
  // why translate keeps 9 although it moves down one place.
  code.insert(code.begin() + 8, Entry{"commit", std::nullopt});
  const std::vector<std::pair<RunningApplication, std::vector<Entry>>> cases{
      {{1, "org.gnome.TextEditor", "Text Editor", 7}, general},
      {{1, "dev.zed.Zed", "Zed", 7}, code},
  };
  for (const auto& [front, expected] : cases) {
    desktop.front = front;
    const CommandMenu menu = openMenu();
    std::vector<Entry> entries;
    for (const auto& item : menu.items) entries.emplace_back(item.id, item.shortcut);
    EXPECT_EQ(entries, expected) << front.identifier;
    const auto* translate = find(menu, "translate");
    ASSERT_NE(translate, nullptr);
    EXPECT_EQ(translate->title, "Translate");
    EXPECT_EQ(translate->detail, "Translates and keeps meaning, tone and names. Pick the language on the right.");
    EXPECT_EQ(find(menu, "tidy")->title, "Fix it up");
    EXPECT_EQ(find(menu, "combine")->title, "Combine changes…");
  }
}

// Six requests are stored but only the first three reach the menu, and the stored list is already
// newest first. The dates are kept apart from the requests and looked up by text, so a request
// without one is still listed.
TEST_F(CommandBarTest, MenuEndsWithTheThreeNewestRequestsAndTheirDates) {
  const Date made = scheduler.wallNow();
  model().setRecentCommandRequests({"f", "e", "d", "c", "b", "a"});
  // Only f and d get a date. The entry between them, e, must come out without one instead of
  // borrowing a neighbour's.
  model().setRecentCommandDates({{"f", made}, {"d", made}});
  const CommandMenu menu = openMenu();
  // Stops the test before end() - 3 could reach in front of a shorter list.
  ASSERT_GE(menu.items.size(), 3u);
  const std::vector<CommandMenu::Item> recent(menu.items.end() - 3, menu.items.end());
  std::vector<std::string> ids;
  for (const auto& item : recent) {
    ids.push_back(item.id);
    EXPECT_EQ(item.group, CommandMenu::Group::recent);
    EXPECT_EQ(item.instruction, item.title);
    EXPECT_FALSE(item.action || item.suggested || item.shortcut);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"recent-f", "recent-e", "recent-d"}));
  EXPECT_EQ(recent[0].date, made);
  EXPECT_EQ(recent[1].date, std::nullopt);
}

TEST_F(CommandBarTest, SuggestionsAreTheTwoBestRankedEntriesOfTheMenu) {
  // Used most here, but not entries of the menu outside code editors.
  for (int i = 0; i < 3; ++i) {
    // Three uses each beat the two uses of formal below. If entries missing from the menu took
    // part in the ranking, these two would fill both suggestions.
    model().recordActionUse("aiPrompt", std::string("org.gnome.TextEditor"));
    model().recordActionUse("commit", std::string("org.gnome.TextEditor"));
  }
  model().recordActionUse("formal", std::string("org.gnome.TextEditor"));
  model().recordActionUse("formal", std::string("org.gnome.TextEditor"));
  CommandMenu menu = openMenu();
  // Tidy was not used at all and fills the second place. It stands first here because the menu
  // lists it first, while the preselected entry is formal, the one with the recorded uses.
  EXPECT_EQ(suggestedIds(menu), (std::vector<std::string>{"tidy", "formal"}));
  EXPECT_EQ(menu.suggestedID, "formal");

  // Hidden from the palette: still listed, but ranked nowhere, so nothing is left to suggest.
  for (const auto& action : model().paletteActions()) {
    if (action.id != "aiPrompt" && action.id != "commit") model().setPaletteActionHidden(action.id, false);
  }
  menu = openMenu();
  EXPECT_NE(find(menu, "formal"), nullptr);
  EXPECT_TRUE(suggestedIds(menu).empty());
  EXPECT_EQ(menu.suggestedID, std::nullopt);
}

TEST_F(CommandBarTest, SavedModesAreListedWhenShownInThePaletteAndSuggestedWhenRanked) {
  // One mode for each outcome: A1 can be listed and ranked, B2 has an empty instruction and is
  // listed only, and C3 is kept out of the palette and so out of the menu as well.
  model().setCustomActions({mode("A1", "Pirate", "Talk like a pirate."), mode("B2", "Empty", ""),
                            mode("C3", "Off", "Hidden.", false)});
  model().recordActionUse("A1", std::string("org.gnome.TextEditor"));
  model().recordActionUse("A1", std::string("org.gnome.TextEditor"));
  const CommandMenu menu = openMenu();
  const auto* pirate = find(menu, "mode-A1");
  ASSERT_NE(pirate, nullptr);
  EXPECT_EQ(pirate->group, CommandMenu::Group::mine);
  EXPECT_EQ(pirate->title, "Pirate");
  // The entry carries the whole saved action, not just its title, so it is compared with the
  // stored one in one go.
  EXPECT_EQ(pirate->action, model().settings().customActions[0]);
  ASSERT_NE(find(menu, "mode-B2"), nullptr);  // no instruction: listed, never ranked
  EXPECT_EQ(find(menu, "mode-C3"), nullptr);
  EXPECT_EQ(suggestedIds(menu), (std::vector<std::string>{"tidy", "mode-A1"}));
  EXPECT_EQ(menu.suggestedID, "mode-A1");
}

// --- recent requests, targets, spoken instructions

TEST_F(CommandBarTest, RecentRequestsKeepFiveNewestFirstWithTheirDates) {
  // Six requests for five places: A, the oldest, drops out. The ten seconds between them give each
  // request a date of its own.
  for (const char* request : {"A", "B", "C", "D", "E", "F"}) {
    model().recordCommandRequest(request);
    scheduler.advance(Seconds(10));
  }
  EXPECT_EQ(model().settings().recentCommandRequests, (std::vector<std::string>{"F", "E", "D", "C", "B"}));
  // The blank and the line break are trimmed before the comparison, so this counts as the B
  // already stored. It moves to the front and the list stays at five: F E D C B becomes B F E D C.
  model().recordCommandRequest(" B\n");
  EXPECT_EQ(model().settings().recentCommandRequests, (std::vector<std::string>{"B", "F", "E", "D", "C"}));
  // Another spelling of an older request replaces it, with a fresh date.
  scheduler.advance(Seconds(10));
  // Upper and lower case do not tell requests apart, but the newest spelling is the one kept: D
  // leaves its place and d goes to the front. The blank request on the next line changes nothing.
  model().recordCommandRequest("d");
  model().recordCommandRequest(" \n ");
  const auto& s = model().settings();
  EXPECT_EQ(s.recentCommandRequests, (std::vector<std::string>{"d", "B", "F", "E", "C"}));
  std::vector<std::string> dated;
  for (const auto& [request, date] : s.recentCommandDates) dated.push_back(request);
  // The dates come back sorted by key, capitals before small letters. A and D are missing, so a
  // date goes when its request is dropped or respelled.
  EXPECT_EQ(dated, (std::vector<std::string>{"B", "C", "E", "F", "d"}));
  EXPECT_EQ(s.recentCommandDates.at("d"), scheduler.wallNow());
  // Reads the settings afresh from the store. Recording a request must have written them already,
  // as no save is called here.
  const AppSettings stored = AppSettings::load(defaults);
  EXPECT_EQ(stored.recentCommandRequests, s.recentCommandRequests);
  EXPECT_EQ(stored.recentCommandDates.size(), 5u);
}

TEST_F(CommandBarTest, CommandTargetsFollowTheRewriteProvider) {
  // The models of both providers are set before anything is checked. The switch of provider
  // further down is then the only change that can explain a different target.
  model().setCommandModel("open-command");
  model().setCommandRetryModel("open-retry");
  model().setOpenRouterCommandModel("router-command");
  model().setOpenRouterCommandRetryModel("router-retry");
  model().setOpenRouterKey("router-key");
  EXPECT_EQ(model().commandTarget().model, "open-command");
  EXPECT_EQ(model().commandRetryTarget().model, "open-retry");
  model().setCleanupProvider(AIProvider::openRouter);
  const APITarget command = model().commandTarget();
  EXPECT_EQ(command.provider, AIProvider::openRouter);
  EXPECT_EQ(command.apiKey, "router-key");
  EXPECT_EQ(command.baseURL, "https://openrouter.ai/api/v1");
  EXPECT_EQ(command.model, "router-command");
  EXPECT_EQ(model().commandRetryTarget().model, "router-retry");
}

TEST_F(CommandBarTest, SpokenInstructionsFollowTheRoute) {
  // One row per route and failure. The uploads column counts cloud requests, which shows whether a
  // route kept the recording on the device and not just which text came back.
  struct Case {
    TranscriptionRoute route;
    bool deviceFails;
    bool cloudFails;
    Result<std::string> expected;
    std::size_t uploads;
  };
  // A failed device ends the local route with its own error and no upload, while the hybrid route
  // goes on to the cloud after the same failure. The last row shows that a cloud error reaches the
  // caller unchanged.
  const Case cases[] = {
      {TranscriptionRoute::local, false, false, std::string("on the device"), 0},
      {TranscriptionRoute::local, true, false, Failure{"Device failed"}, 0},
      {TranscriptionRoute::hybrid, true, false, std::string("in the cloud"), 1},
      {TranscriptionRoute::cloud, false, true, Failure{"Overloaded"}, 1},
  };
  for (const auto& c : cases) {
    // The fakes live through the whole loop, so the records of the row before are cleared;
    // otherwise the upload count and calls[0] would belong to an earlier row.
    cloud.calls.clear();
    cloud.usage.clear();
    // Both on-device engines get the same answer, so a row does not depend on which of them the
    // settings select.
    onDevice.systemAnswer = onDevice.modelAnswer =
        c.deviceFails ? Result<std::string>(Failure{"Device failed"}) : std::string("on the device");
    cloud.answers["transcribe"] = {c.cloudFails ? Outcome<std::string>(ServiceError::server("Overloaded"))
                                                : Outcome<std::string>(std::string("in the cloud"))};
    model().setTranscriptionRoute(c.route);
    // The outer optional stays empty until the callback runs. That keeps a request nobody answered
    // apart from one that was answered with a failure.
    std::optional<Result<std::string>> answer;
    model().transcribeInstruction(dir.path() / "instruction.m4a", 4.5, [&](Result<std::string> r) { answer = r; });
    scheduler.runAll();
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, c.expected) << rawValue(c.route);
    ASSERT_EQ(cloud.calls.size(), c.uploads);
    if (c.uploads == 0) continue;
    EXPECT_EQ(cloud.calls[0].kind, "transcribe");
    EXPECT_EQ(cloud.calls[0].prompt, std::nullopt);
    EXPECT_EQ(cloud.calls[0].target.audioDuration, 4.5);
    // Usage is recorded for a failed request too, with the flag set to false: the hybrid row
    // expects true, the cloud row false.
    EXPECT_EQ(cloud.usage, (std::vector<std::pair<std::string, bool>>{{cloud.calls[0].target.model, !c.cloudFails}}));
  }
  // The first row succeeded on the device and still counts nothing: a spoken instruction is not a
  // dictation in the statistics.
  EXPECT_EQ(usage->snapshot().localTranscriptions, 0);
}

// --- the palette shortcut

TEST_F(CommandBarTest, ShortcutGoesToAVisibleBarAndOpensNothingWhileADictationRuns) {
  commandBar.visible = true;
  model().openCommandBar();
  EXPECT_EQ(commandBar.toggles, 1);
  EXPECT_TRUE(commandBar.shown.empty());
  commandBar.visible = false;  // a bar whose panel is hidden is replaced
  model().openCommandBar();
  ASSERT_EQ(commandBar.shown.size(), 1u);
  EXPECT_EQ(commandBar.toggles, 1);
  EXPECT_EQ(lastShown().holdKeyCode, model().paletteShortcut().keyCode);

  // Hidden again, so that the running dictation, and not a visible bar, is what stops the next two
  // openings.
  commandBar.visible = false;
  model().toggleDictation();
  scheduler.runDue();
  model().openCommandBar();  // recording
  model().toggleDictation();
  // Half a second lies between the recorder's stop, which answers after 0.1 s, and the cloud's
  // reply a full second after it was asked, so the model is caught while it is transcribing.
  scheduler.advance(Seconds(0.5));
  ASSERT_EQ(model().phase().kind, Phase::Kind::transcribing);
  model().openCommandBar();
  EXPECT_EQ(commandBar.shown.size(), 1u);
}

TEST_F(CommandBarTest, ShortcutWorksOnTheSelectionOrARecentDictationInTheSameApplication) {
  dictate();
  // The rectangle FakeDesktop::caretRect answers with.
  const Rect caret{10, 20, 1, 14};
  const RunningApplication editor{1, "org.gnome.TextEditor", "Text Editor", 7};
  // Quillory itself in front. Its own identifier must not be taken for the application being
  // written in, so these openings carry no bundle and a neutral name.
  const RunningApplication own{1, DeliveryTarget::kOwnIdentifier, "Quillory", 3};
  const std::optional<std::string> editorId = editor.identifier;
  struct Case {
    const char* name;
    RunningApplication front;
    std::optional<std::string> selection;
    std::optional<std::string> pastedInto;
    double age;
    TargetKind kind;
    std::string text;
    std::optional<std::string> bundle;
    std::string appName;
  };
  // The selection wins even over a paste one second old. Without one, the paste has to be less
  // than 120 s old, so 119 still counts and 120 does not, and it must have gone into the
  // application in front. For the own window that application is unknown, which matches only a
  // paste that has no destination either.
  const Case cases[] = {
      {"selection wins", editor, "picked", editorId, 1, TargetKind::selection, "picked", editorId, "Text Editor"},
      {"119 s ago", editor, std::nullopt, editorId, 119, TargetKind::lastDictation, "pasted", editorId, "Text Editor"},
      {"120 s ago", editor, std::nullopt, editorId, 120, TargetKind::typed, "", editorId, "Text Editor"},
      {"other application", editor, std::nullopt, std::string("org.kde.kate"), 5, TargetKind::typed, "", editorId,
       "Text Editor"},
      {"own window, paste without id", own, std::nullopt, std::nullopt, 5, TargetKind::lastDictation, "pasted",
       std::nullopt, "Another app"},
      {"own window, paste into editor", own, std::nullopt, editorId, 5, TargetKind::typed, "", std::nullopt,
       "Another app"},
  };
  for (const auto& c : cases) {
    desktop.front = c.front;
    desktop.selection = c.selection;
    // The paste is dated back from the virtual clock, so a row can be 119 s old without any time
    // passing.
    const Insertion pasted{"pasted", c.pastedInto, addSeconds(scheduler.wallNow(), -c.age)};
    model().setLastInsertion(pasted);
    commandBar.visible = false;
    model().openCommandBar();
    const auto& shown = lastShown();
    EXPECT_EQ(shown.opening.target.kind, c.kind) << c.name;
    if (c.kind == TargetKind::lastDictation) {
      EXPECT_EQ(shown.opening.target.insertion, pasted) << c.name;
    }
    EXPECT_EQ(shown.opening.text, c.text) << c.name;
    EXPECT_EQ(shown.opening.bundleIdentifier, c.bundle) << c.name;
    EXPECT_EQ(shown.opening.appName, c.appName) << c.name;
    // Only a bar working on the last dictation is placed at the caret; for a selection or an empty
    // start no anchor is passed.
    const std::optional<Rect> anchor = c.kind == TargetKind::lastDictation ? std::optional<Rect>(caret) : std::nullopt;
    EXPECT_EQ(shown.anchor, anchor) << c.name;
    // An opening by the shortcut holds no note back, so closing the bar has nothing to make up
    // for.
    EXPECT_FALSE(shown.opening.onAbandon) << c.name;
  }
  // A field that reports no selection: the copy key's text is the selection.
  desktop.front = editor;
  // The last row left a paste into this editor that is only five seconds old. The copied words
  // still win over it, just as a reported selection does.
  desktop.selection.reset();
  desktop.copiedSelection = "copied words";
  commandBar.visible = false;
  model().openCommandBar();
  EXPECT_EQ(lastShown().opening.target.kind, TargetKind::selection);
  EXPECT_EQ(lastShown().opening.text, "copied words");
}

// --- the hand-over from the palette

TEST_F(CommandBarTest, MoreOnAPastedDictationWorksOnThePasteAndRunsTheTypedInstruction) {
  dictate();
  ASSERT_EQ(palette.shown.size(), 1u);
  // No text means that the user only asked for the full bar: it opens and runs nothing.
  palette.shown.front().onMore(std::nullopt);
  const auto& shown = lastShown();
  ASSERT_TRUE(model().lastInsertion());
  EXPECT_EQ(shown.opening.target, CommandBarTarget::lastDictation(*model().lastInsertion()));
  ASSERT_FALSE(history->items().empty());
  EXPECT_EQ(shown.opening.text, history->items().front().text);
  EXPECT_EQ(shown.opening.bundleIdentifier, "org.gnome.TextEditor");
  EXPECT_EQ(shown.opening.appName, "Text Editor");
  EXPECT_EQ(shown.holdKeyCode, std::nullopt);
  EXPECT_EQ(shown.anchor, (Rect{10, 20, 1, 14}));
  // The dictation is already in the document, so closing the bar must not paste it a second time.
  EXPECT_FALSE(shown.opening.onAbandon);
  EXPECT_TRUE(commandBar.instructions.empty());

  // The bar is still visible from the first call, yet a second showing is recorded: the hand-over
  // opens the bar anew instead of toggling it as the shortcut does.
  palette.shown.front().onMore(std::string("make it shorter"));
  EXPECT_EQ(commandBar.shown.size(), 2u);
  EXPECT_EQ(commandBar.instructions, (std::vector<std::string>{"make it shorter"}));
}

TEST_F(CommandBarTest, MoreWithoutAPasteThereWorksOnTheNote) {
  // An empty identifier is treated as none at all: the opening gets no bundle, and the name
  // Scratch is not passed on either.
  desktop.front = RunningApplication{1, "", "Scratch", 7};  // no identifier
  dictate();
  const std::string note = history->items().front().text;
  // The newest paste is now another text in another application. Working on it would rewrite the
  // wrong words, so the bar starts from the note itself.
  model().setLastInsertion(Insertion{"elsewhere", std::string("org.kde.kate"), scheduler.wallNow()});
  palette.shown.front().onMore(std::nullopt);
  EXPECT_EQ(lastShown().opening.target, CommandBarTarget::typed());
  EXPECT_EQ(lastShown().opening.text, note);
  EXPECT_EQ(lastShown().opening.bundleIdentifier, std::nullopt);
  EXPECT_EQ(lastShown().opening.appName, "Another app");
  EXPECT_FALSE(lastShown().opening.onAbandon);  // the palette was not asking first

  // The session still knows the note it was shown for. With that note deleted there is nothing to
  // work on, and the count of showings stays at one.
  history->remove(history->items().front().id);
  palette.shown.front().onMore(std::nullopt);
  EXPECT_EQ(commandBar.shown.size(), 1u);
}

class AskFirst : public CommandBarTest {
 protected:
  // Leaves each test with a finished note that has not been pasted and a palette waiting for an
  // answer. The timing has to be set before the dictation, because it decides whether the note is
  // pasted at once.
  void SetUp() override {
    model().setPaletteTiming(PaletteTiming::askFirst);
    dictate();
    ASSERT_EQ(desktop.pastes, 0);
    ASSERT_EQ(palette.shown.size(), 1u);
    note = history->items().front().text;
    // The user has moved on to another window meanwhile.
    desktop.front = RunningApplication{3, "org.kde.kate", "Kate", 5};
    // Kate is running and in front, so a paste sent to the current window would succeed. Only the
    // recorded activation can show that the note went to the editor it was dictated for.
    desktop.running.insert("org.kde.kate");
  }
  // The single activation shows that the editor was brought back to the front before the paste,
  // and the destination that the insertion was recorded for it and not for Kate.
  void expectPastedOnce() {
    EXPECT_EQ(desktop.pastes, 1);
    EXPECT_EQ(desktop.activations, (std::vector<std::string>{"org.gnome.TextEditor"}));
    ASSERT_TRUE(model().lastInsertion());
    EXPECT_EQ(model().lastInsertion()->text, note);
    EXPECT_EQ(model().lastInsertion()->destination, "org.gnome.TextEditor");
    EXPECT_FALSE(model().paletteCopyFallback());
  }
  std::string note;
};

TEST_F(AskFirst, ABarClosedWithoutAResultPastesTheNoteOnce) {
  palette.shown.front().onMore(std::nullopt);
  EXPECT_EQ(lastShown().opening.target, CommandBarTarget::typed());
  EXPECT_EQ(lastShown().opening.text, note);
  commandBar.abandon();
  scheduler.runAll();
  expectPastedOnce();
  // The fakes keep their last session and run its hook again on every call. That the count stays
  // at one is the controller's doing, across both ways of closing.
  commandBar.abandon();
  palette.dismiss(true);
  scheduler.runAll();
  EXPECT_EQ(desktop.pastes, 1);
}

TEST_F(AskFirst, APaletteClosedWithoutAPickPastesTheNote) {
  palette.dismiss(true);
  scheduler.runAll();
  expectPastedOnce();
}

TEST_F(AskFirst, NothingIsPastedAfterADeliveryOrOnceTheNoteIsGone) {
  palette.shown.front().onMore(std::nullopt);
  // Stands in for a result delivered by the bar. A newer insertion tells the controller that the
  // user got a text, so the closing bar must not add the untouched note.
  model().setLastInsertion(Insertion{"delivered from the bar", std::string("org.kde.kate"), scheduler.wallNow()});
  commandBar.abandon();
  scheduler.runAll();
  EXPECT_EQ(desktop.pastes, 0);

  // With the insertion cleared, only the missing note can still hold the paste back, so the second
  // half tests that condition alone.
  model().setLastInsertion(std::nullopt);
  history->remove(history->items().front().id);
  commandBar.abandon();
  scheduler.runAll();
  EXPECT_EQ(desktop.pastes, 0);
}

// Not into whatever window has the focus: the note waits on the clipboard.
TEST_F(AskFirst, ANoteWhoseApplicationCannotBeReachedIsCopied) {
  // Activating an application that is not in the running set fails. The other text on the
  // clipboard makes sure that the note found there later was really copied.
  desktop.running.erase("org.gnome.TextEditor");
  desktop.board.setString("something else");
  palette.dismiss(true);
  scheduler.runAll();
  EXPECT_EQ(desktop.pastes, 0);
  EXPECT_EQ(model().lastInsertion(), std::nullopt);
  EXPECT_EQ(desktop.board.string(), note);
  EXPECT_TRUE(model().paletteCopyFallback());
}

// The note meets the check every paste meets: refused, it waits on the clipboard, nothing is left
// to undo, and the status says why.
TEST_F(AskFirst, ANoteRefusedWhereTheKeysAreIsCopiedAndTheStatusSaysWhy) {
  // This is the field the inserter's target check reads. The editor can still be reached, so the
  // refusal comes from the paste itself and not from the activation.
  desktop.accessibility().field.password = true;
  palette.dismiss(true);
  scheduler.runAll();
  EXPECT_EQ(desktop.pastes, 0);
  EXPECT_EQ(model().lastInsertion(), std::nullopt);
  EXPECT_EQ(desktop.board.string(), note);
  EXPECT_EQ(model().statusDetail(), "Not pasted into a password field — copied");
}

// --- picks of the action palette

class PalettePicks : public ControllerTest {};

// Two picks at once: the second rewrites through the insertion the first left, not the one both
// started with.
TEST_F(PalettePicks, PicksRunOneAfterAnotherOverTheNewestInsertion) {
  cloud.answers["stream"] = {std::string("hello world")};
  // One reply per pick, in order. The tags around the first and the code fence around the second
  // must be gone before delivery, as the rewrites below show.
  cloud.answers["streamChat"] = {std::string("<text>\nHello, world.\n</text>"), std::string("```\nHELLO WORLD\n```")};
  dictate();
  ASSERT_EQ(palette.shown.size(), 1u);
  ASSERT_EQ(desktop.field, "hello world");
  const auto actions = palette.shown.front().actions;
  ASSERT_GE(actions.size(), 2u);
  // Both picks are made before the scheduler runs, so the second arrives while the first still
  // waits for its answer.
  palette.shown.front().onPick(actions[0]);
  palette.shown.front().onPick(actions[1]);
  scheduler.runAll();
  EXPECT_EQ(desktop.rewrites,
            (std::vector<std::string>{"hello world -> Hello, world.", "Hello, world. -> HELLO WORLD"}));
  EXPECT_EQ(desktop.field, "HELLO WORLD");
  const auto note = history->items().front();
  EXPECT_EQ(note.text, "HELLO WORLD");
  // The versions hold the replaced texts, oldest first; the current text is not among them.
  ASSERT_EQ(note.versions.size(), 2u);
  EXPECT_EQ(note.versions[0].text, "hello world");
  EXPECT_EQ(note.versions[1].text, "Hello, world.");
  ASSERT_FALSE(cloud.calls.empty());
  // The second request was built from the first one's result, so it cannot have been sent before
  // that rewrite was delivered.
  EXPECT_EQ(cloud.calls.back().user, "<text>\nHello, world.\n</text>");
  EXPECT_EQ(cloud.calls.back().target.model, "gpt-4.1-mini");
  EXPECT_EQ(model().phase(), Phase::success());
}

TEST_F(PalettePicks, AFailedPickClosesThePaletteAndShowsTheError) {
  dictate();
  // Set after the dictation, so that it is the pick which meets the error.
  cloud.answers["streamChat"] = {ServiceError::server("Overloaded")};
  // Dictating may already have dismissed the palette, so the count is compared with its value
  // before the pick.
  const int before = palette.dismissals;
  palette.shown.front().onPick(palette.shown.front().actions[0]);
  scheduler.runAll();
  EXPECT_EQ(model().phase(), Phase::failure("Overloaded"));
  EXPECT_GT(palette.dismissals, before);
  ASSERT_FALSE(history->items().empty());
  EXPECT_EQ(history->items().front().text, "hello world");
}

// Asked first, and the pick brought no rewrite: the dictation still goes in as it stands.
TEST_F(PalettePicks, AskedFirstAFailedPickStillPastesTheDictation) {
  // Written as the raw stored value and ahead of the dictation, so the test also covers how the
  // setting is read back.
  defaults.set("paletteTiming", std::string("askFirst"));
  dictate();
  ASSERT_EQ(palette.shown.size(), 1u);
  EXPECT_EQ(desktop.pastes, 0);
  EXPECT_EQ(model().statusDetail(), "Choose a rewrite");
  cloud.answers["streamChat"] = {ServiceError::server("Overloaded")};
  palette.shown.front().onPick(palette.shown.front().actions[0]);
  scheduler.runAll();
  EXPECT_EQ(desktop.pastes, 1);
  EXPECT_EQ(desktop.field, "hello world");
  ASSERT_TRUE(model().lastInsertion());
}

TEST_F(PalettePicks, AskedFirstARewriteForAnApplicationThatIsGoneIsOnlyCopied) {
  defaults.set("paletteTiming", std::string("askFirst"));
  cloud.answers["streamChat"] = {std::string("Hello, world.")};
  dictate();
  desktop.front = RunningApplication{3, "org.other.App", "Other", 11};
  // Activating the editor now fails. The other window in front must not receive the text; the
  // clipboard gets the rewrite, not the words as dictated.
  desktop.running.clear();  // the editor has quit
  palette.shown.front().onPick(palette.shown.front().actions[0]);
  scheduler.runAll();
  EXPECT_EQ(desktop.pastes, 0);
  EXPECT_EQ(desktop.board.string(), "Hello, world.");
  EXPECT_TRUE(model().paletteCopyFallback());
}

// Without a palette window there is nothing to ask with: the dictation is pasted at once.
TEST_F(PalettePicks, WithoutAPaletteAskingFirstPastesAtOnce) {
  // Has to come before the dictation, which then finds no palette to show even though the setting
  // says to ask.
  hasPalette = false;
  defaults.set("paletteTiming", std::string("askFirst"));
  dictate();
  EXPECT_EQ(desktop.pastes, 1);
  EXPECT_EQ(desktop.field, "hello world");
  EXPECT_NE(model().statusDetail(), "Choose a rewrite");
}

}  // namespace
}  // namespace quillory::testing
