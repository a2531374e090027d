// Text delivery against the desktop doubles, in virtual time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>

#include "app/shell/RewriteEngine.h"
#include "app/shell/FakeShellModel.h"
#include "platform/accessibility/FakeAccessibility.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/desktop/Frontmost.h"
#include "platform/input/FakeGlobalKeys.h"
#include "platform/input/KeyCodes.h"
#include "platform/pasteboard/Pasteboard.h"
#include "platform/text/Unicode.h"

namespace quillory {
namespace {

using Posted = FakeGlobalKeys::Posted;
const Posted kPaste{keys::kV, keys::Control};
const Posted kUndo{keys::kZ, keys::Control};

struct Rig {
  Rig() {
    frontmost.current = RunningApplication{42, "org.example.Editor", "Editor", 7};
    // The application in front fetches the clipboard as it handles a key, as one that pastes does:
    // from the event loop, once the key is out.
    keys.onPost = [this](const Posted& p) {
      postedAt.push_back(Seconds(clock.now() - start).count());
      if (targetFetches) clock.schedule(Seconds(0), [this] { pasteboard.fetchByPeer(); });
      if (onKey) onKey(p);
    };
  }
  FakeAccessibility accessibility;
  MemoryPasteboard pasteboard;
  FakeGlobalKeys keys;
  FakeFrontmost frontmost;
  // After the doubles, so that checks still scheduled at the end go before what they watch.
  VirtualScheduler clock;
  SteadyTime start = clock.now();
  std::vector<Rect> screenList{Rect{0, 0, 1440, 900}};
  DeliveryServices services{accessibility, pasteboard, keys, frontmost, clock, [this] { return screenList; }};
  AccessibilityAccess access{services};
  TextInserter inserter{access};
  SelectionWriter writer{access, inserter};
  RewriteEngine engine{access, inserter, writer};
  std::vector<double> postedAt;
  bool targetFetches = true;
  std::function<void(const Posted&)> onKey;  // the application's reaction to a key

  // The editor in front pastes over its selection, as applications do.
  void pastesOverSelection() {
    onKey = [this](const Posted& key) {
      auto& field = accessibility.field;
      if (key != kPaste || !keys.canPost || !field.value) return;
      const std::string& value = *field.value;
      const auto begin = text::byteOffsetForUtf16(value, static_cast<std::size_t>(field.selection.location));
      const auto end = text::byteOffsetForUtf16(
          value, static_cast<std::size_t>(field.selection.location + field.selection.length));
      const std::string pasted = *pasteboard.string();
      field.value->replace(begin, end - begin, pasted);
      field.selection = TextRange{field.selection.location + static_cast<std::int64_t>(text::utf16Length(pasted)), 0};
    };
  }

  Insertion insertion(const std::string& text, double ageSeconds,
                      std::optional<std::string> destination = std::string("org.example.Editor")) {
    return Insertion{text, std::move(destination),
                     clock.wallNow() - std::chrono::duration_cast<WallTime::duration>(Seconds(ageSeconds))};
  }
};

PasteboardSnapshot richItem() { return {{{"text/plain", "mine"}, {"text/html", "<b>mine</b>"}}}; }

TEST(TextInserterTest, ClipboardIsRestoredUnlessSomethingNewerArrived) {
  {  // restore off: the dictation stays on the clipboard
    Rig rig;
    rig.pasteboard.writeItems(richItem());
    rig.inserter.paste("hello", std::nullopt, false, nullptr);
    rig.clock.advance(Seconds(1));
    EXPECT_EQ(rig.pasteboard.string(), "hello");
    EXPECT_EQ(rig.keys.posted, std::vector<Posted>{kPaste});
  }
  {  // restore on: every type comes back 0.6 s later
    Rig rig;
    rig.pasteboard.writeItems(richItem());
    rig.inserter.paste("hello", std::nullopt, true, nullptr);
    rig.clock.advance(Seconds(0.59));
    EXPECT_EQ(rig.pasteboard.string(), "hello");
    rig.clock.advance(Seconds(0.01));
    EXPECT_EQ(rig.pasteboard.snapshot(), richItem());
  }
  {  // an empty clipboard is empty again
    Rig rig;
    rig.inserter.paste("hello", std::nullopt, true, nullptr);
    rig.clock.advance(Seconds(1));
    EXPECT_TRUE(rig.pasteboard.snapshot().empty());
  }
  {  // the user copied something meanwhile: it is kept
    Rig rig;
    rig.pasteboard.writeItems(richItem());
    rig.inserter.paste("hello", std::nullopt, true, nullptr);
    rig.clock.advance(Seconds(0.3));
    rig.pasteboard.setString("newer");
    rig.clock.advance(Seconds(1));
    EXPECT_EQ(rig.pasteboard.string(), "newer");
  }
}

TEST(TextInserterTest, ThePrimarySelectionIsRestoredLikeTheClipboard) {
  struct Case {
    const char* name;
    std::optional<std::string> before;
    std::optional<std::string> selectedMeanwhile;
    std::optional<std::string> after;
  };
  const std::vector<Case> cases = {
      {"given back", "picked", std::nullopt, "picked"},
      {"none before: none after", std::nullopt, std::nullopt, std::nullopt},
      {"a newer selection is kept", "picked", "newer", "newer"},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.frontmost.current->identifier = "XTerm";
    rig.pasteboard.writeItems(richItem());
    rig.pasteboard.primary = c.before;
    rig.inserter.paste("hello", std::nullopt, true, nullptr);
    rig.clock.advance(Seconds(0.3));
    EXPECT_EQ(rig.pasteboard.primary, "hello") << c.name;
    if (c.selectedMeanwhile) rig.pasteboard.setPrimarySelection(*c.selectedMeanwhile);
    rig.clock.advance(Seconds(0.3));
    EXPECT_EQ(rig.pasteboard.primary, c.after) << c.name;
    EXPECT_EQ(rig.pasteboard.snapshot(), richItem()) << c.name;
  }
}

TEST(TextInserterTest, WaitsForModifiersAtMost400ms) {
  Rig rig;
  rig.keys.held.insert(keys::kLeftOption);
  std::optional<Insertion> result;
  rig.inserter.paste("a", std::string("dest"), false, [&](Insertion i) { result = i; });
  rig.clock.advance(Seconds(0.2));
  EXPECT_TRUE(rig.keys.posted.empty());
  rig.keys.held.clear();
  rig.clock.advance(Seconds(0.011));
  ASSERT_EQ(rig.postedAt.size(), 1u);
  EXPECT_NEAR(rig.postedAt[0], 0.21, 1e-6);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->destination, "dest");

  rig.keys.held.insert(keys::kRightShift);
  rig.inserter.paste("b", std::nullopt, false, nullptr);
  rig.clock.advance(Seconds(1));
  ASSERT_EQ(rig.postedAt.size(), 2u);
  EXPECT_NEAR(rig.postedAt[1] - rig.postedAt[0], 0.4, 0.011);
  ASSERT_FALSE(rig.keys.posted.empty());
  EXPECT_EQ(rig.keys.posted.back(), kPaste);  // Control alone, whatever is held
}

TEST(ApplicationKeysTest, PasteAndUndoKeysByApplication) {
  const EditKey controlV{keys::kV, keys::Control};
  const EditKey controlShiftV{keys::kV, keys::Control | keys::Shift};
  const EditKey shiftInsert{keys::kInsert, keys::Shift};
  const EditKey controlZ{keys::kZ, keys::Control};
  struct Case {
    std::optional<std::string> identifier;
    ApplicationKeys expected;
  };
  const std::vector<Case> cases = {
      {std::nullopt, {controlV, false, controlZ}},
      {"org.gnome.TextEditor", {controlV, false, controlZ}},
      {"XTerm", {shiftInsert, true, std::nullopt}},
      {"URxvt", {shiftInsert, true, std::nullopt}},
      {"org.gnome.Terminal", {controlShiftV, false, std::nullopt}},
      {"Xfce4-terminal", {controlShiftV, false, std::nullopt}},
      {"kitty", {controlShiftV, false, std::nullopt}},
      {"lxterminal", {controlShiftV, false, std::nullopt}},  // named as a terminal
      {"Emacs", {shiftInsert, false, EditKey{keys::kSlash, keys::Control}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ApplicationKeys::of(c.identifier), c.expected) << c.identifier.value_or("none");
  }
  EXPECT_EQ(controlV.name(), "Ctrl+V");
  EXPECT_EQ(controlShiftV.name(), "Ctrl+Shift+V");
  EXPECT_EQ(shiftInsert.name(), "Shift+Insert");
}

TEST(TextInserterTest, PastesAndUndoesWithTheFrontmostApplicationsKeys) {
  struct Case {
    std::string identifier;
    Posted paste;
    std::optional<std::string> primary;  // what the primary selection holds afterwards
    std::optional<Posted> undo;
  };
  const std::vector<Case> cases = {
      {"org.example.Editor", kPaste, std::nullopt, kUndo},
      {"org.gnome.Terminal", {keys::kV, keys::Control | keys::Shift}, std::nullopt, std::nullopt},
      {"XTerm", {keys::kInsert, keys::Shift}, "ls", std::nullopt},
      {"Emacs", {keys::kInsert, keys::Shift}, std::nullopt, Posted{keys::kSlash, keys::Control}},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.frontmost.current->identifier = c.identifier;
    rig.inserter.paste("ls", std::nullopt, false, nullptr);
    ASSERT_EQ(rig.keys.posted.size(), 1u) << c.identifier;
    EXPECT_EQ(rig.keys.posted[0], c.paste) << c.identifier;
    EXPECT_EQ(rig.pasteboard.string(), "ls");
    EXPECT_EQ(rig.pasteboard.primary, c.primary) << c.identifier;
    std::optional<bool> undone;
    rig.inserter.undoInsertion(rig.insertion("ls", 1, c.identifier), [&](bool b) { undone = b; });
    EXPECT_EQ(undone, c.undo.has_value()) << c.identifier;
    if (c.undo) {
      EXPECT_EQ(rig.keys.posted.back(), *c.undo) << c.identifier;
    } else {
      EXPECT_EQ(rig.keys.posted.size(), 1u) << c.identifier;
    }
  }
}

TEST(TextInserterTest, UndoWithin30SecondsIntoTheSameApplication) {
  struct Case {
    double age;
    std::optional<std::string> destination;
    bool undone;
  };
  const std::vector<Case> cases = {{29.9, "org.example.Editor", true},
                                   {30.0, "org.example.Editor", false},
                                   {1.0, "org.example.Other", false},
                                   {1.0, std::nullopt, true}};
  for (const Case& c : cases) {
    Rig rig;
    std::optional<bool> undone;
    rig.inserter.undoInsertion(rig.insertion("x", c.age, c.destination), [&](bool b) { undone = b; });
    EXPECT_EQ(undone, c.undone) << c.age;
    EXPECT_EQ(rig.keys.posted.size(), c.undone ? 1u : 0u);
    if (c.undone) {
      ASSERT_FALSE(rig.keys.posted.empty());
      EXPECT_EQ(rig.keys.posted[0], kUndo);
    }
  }
}

TEST(TextInserterTest, ReplaceInsertionTouchesOnlyTheInsertedText) {
  {  // another application in front: the new text goes to the clipboard
    Rig rig;
    rig.frontmost.current->identifier = "org.example.Other";
    std::optional<std::optional<Insertion>> result;
    rig.inserter.replaceInsertion(rig.insertion("old", 1), "new", false, [&](auto r) { result = r; });
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
    EXPECT_EQ(rig.pasteboard.string(), "new");
  }
  // The field still ends with the insertion and the caret follows it: the insertion is selected
  // and pasted over, one step of the editor's undo; without a paste key, written through
  // accessibility, two steps.
  for (const bool keys : {true, false}) {
    SCOPED_TRACE(keys ? "pasted over" : "written");
    Rig rig;
    rig.pastesOverSelection();
    rig.keys.canPost = keys;
    rig.accessibility.field.value = "Dear 😀 old";
    rig.accessibility.field.selection = TextRange{11, 0};
    std::optional<std::optional<Insertion>> result;
    rig.inserter.replaceInsertion(rig.insertion("old", 1), "new text", false, [&](auto r) { result = r; });
    ASSERT_TRUE(result && *result);
    EXPECT_EQ(rig.accessibility.field.value, "Dear 😀 new text");
    EXPECT_EQ((*result)->destination, "org.example.Editor");
    EXPECT_EQ((*result)->undoSteps, keys ? 1 : 2);
    EXPECT_EQ(rig.keys.posted, std::vector<Posted>{kPaste});

    // Taking the replacement back presses the undo key as often.
    rig.keys.canPost = true;
    rig.keys.posted.clear();
    rig.inserter.undoInsertion(**result, [](bool) {});
    EXPECT_EQ(rig.keys.posted, std::vector<Posted>(keys ? 1 : 2, kUndo));
  }
  {  // an insertion of one character is selected and pasted over all the same
    Rig rig;
    rig.pastesOverSelection();
    rig.accessibility.field.value = "Dear a";
    rig.accessibility.field.selection = TextRange{6, 0};
    rig.inserter.replaceInsertion(rig.insertion("a", 1), "b", false, [](auto) {});
    EXPECT_EQ(rig.accessibility.field.value, "Dear b");
    EXPECT_EQ(rig.keys.posted, std::vector<Posted>{kPaste});
  }
  {  // the user typed after the insertion: the field is not touched; undo and paste instead
    Rig rig;
    rig.accessibility.field.value = "old and more";
    rig.accessibility.field.selection = TextRange{12, 0};
    rig.inserter.replaceInsertion(rig.insertion("old", 1), "new", false, [](auto) {});
    EXPECT_EQ(rig.accessibility.field.value, "old and more");
    EXPECT_EQ(rig.keys.posted, (std::vector<Posted>{kUndo, kPaste}));
  }
  {  // the caret moved elsewhere
    Rig rig;
    rig.accessibility.field.value = "x old";
    rig.accessibility.field.selection = TextRange{0, 0};
    std::optional<std::optional<Insertion>> result;
    rig.inserter.replaceInsertion(rig.insertion("old", 40), "new", false, [&](auto r) { result = r; });
    EXPECT_EQ(rig.accessibility.field.value, "x old");
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);  // too old to undo: copied
    EXPECT_EQ(rig.pasteboard.string(), "new");
  }
}

TEST(DeliveryTargetTest, RefusesThisProgramPromptsPasswordFieldsAndAFocusNothingNames) {
  using Refusal = DeliveryTarget::Refusal;
  const RunningApplication editor{42, "org.example.Editor", "Editor", 7};
  const RunningApplication ownPanel{static_cast<int>(::getpid()), "Quillory", "Quillory", 9};
  struct Case {
    const char* what;
    std::function<void(Rig&)> arrange;
    std::optional<Refusal> expected;
  };
  const Case cases[] = {
      {"an ordinary field", [](Rig&) {}, std::nullopt},
      {"this program's panel holds the keys, another window is active",
       [&](Rig& r) { r.frontmost.focused = ownPanel; }, Refusal::OwnWindow},
      {"a window named as this program is active",
       [](Rig& r) { r.frontmost.current->identifier = DeliveryTarget::kOwnIdentifier; }, Refusal::OwnWindow},
      {"the keyring's prompt is active",
       [](Rig& r) { r.frontmost.current = RunningApplication{50, "Gcr-prompter", "Gcr-prompter", 3}; },
       Refusal::SystemPrompt},
      {"pinentry is shown while the editor stays active",
       [&](Rig& r) { r.frontmost.shown = {editor, RunningApplication{51, "Pinentry-gtk-2", "Pinentry-gtk-2", 4}}; },
       Refusal::SystemPrompt},
      {"a polkit agent has the accessible focus, the window manager names the editor",
       [](Rig& r) { r.accessibility.focusElsewhere = DesktopFocus{"polkit-gnome-authentication-agent-1", true}; },
       Refusal::SystemPrompt},
      {"a password field elsewhere holds the accessible focus",
       [](Rig& r) { r.accessibility.focusElsewhere = DesktopFocus{"chromium", true}; }, Refusal::PasswordField},
      {"the editor's focused field is a password field",
       [](Rig& r) { r.accessibility.field.password = true; }, Refusal::PasswordField},
      {"nothing names the application in front", [](Rig& r) { r.frontmost.current.reset(); },
       Refusal::NothingInFront},
      {"no window is active, but one holds the keys",
       [&](Rig& r) {
         r.frontmost.current.reset();
         r.frontmost.focused = editor;
       },
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    rig.frontmost.shown = {editor};
    c.arrange(rig);
    EXPECT_EQ(rig.inserter.target().refusal(), c.expected);
  }
}

TEST(DeliveryTargetTest, ARefusedTargetGetsNoKeyNorWriteOnAnyRoadAndTheTextStaysOnTheClipboard) {
  const auto refused = [](Rig& rig) {
    rig.accessibility.field.value = "secret";
    rig.accessibility.field.selection = TextRange{0, 6};
    rig.accessibility.field.password = true;
    rig.pasteboard.writeItems(richItem());
  };
  const auto untouched = [](Rig& rig, const char* text) {
    rig.clock.advance(Seconds(2));  // past the clipboard restore
    EXPECT_TRUE(rig.keys.posted.empty());
    EXPECT_EQ(rig.accessibility.field.value, "secret");
    EXPECT_EQ(rig.pasteboard.string(), text);
    EXPECT_EQ(rig.inserter.target().lastRefusal(), DeliveryTarget::Refusal::PasswordField);
  };
  {
    Rig rig;
    refused(rig);
    std::optional<FieldChange> change;
    rig.writer.pasteAndCheck("dictated", std::nullopt, true, [&](FieldChange c) { change = c; });
    EXPECT_EQ(change, FieldChange::Refused);
    untouched(rig, "dictated");
  }
  {
    Rig rig;
    refused(rig);
    std::optional<DeliveryOutcome> outcome;
    rig.writer.replaceSelection("rewritten", false, true, [&](DeliveryOutcome o, bool) { outcome = o; });
    EXPECT_EQ(outcome, DeliveryOutcome::copied());
    untouched(rig, "rewritten");
  }
  {
    Rig rig;
    refused(rig);
    std::optional<DeliveryOutcome> outcome;
    rig.writer.write("below", true, [&](DeliveryOutcome o) { outcome = o; });
    EXPECT_EQ(outcome, DeliveryOutcome::copied());
    untouched(rig, "below");
  }
  {
    Rig rig;
    refused(rig);
    std::optional<std::optional<Insertion>> result;
    rig.inserter.replaceInsertion(rig.insertion("secret", 1), "again", true, [&](auto r) { result = r; });
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
    untouched(rig, "again");
  }
}

TEST(AccessibilityAccessTest, SelectionFallsBackToThePrimarySelection) {
  Rig rig;
  rig.accessibility.field.value = "a   b";
  rig.accessibility.field.selection = TextRange{1, 3};  // only white space
  rig.pasteboard.primary = "  picked  ";
  EXPECT_EQ(rig.access.selectedText(), "");
  EXPECT_EQ(rig.access.currentSelection(), "picked");
  rig.pasteboard.primary = "   ";
  EXPECT_EQ(rig.access.currentSelection(), std::nullopt);
  EXPECT_TRUE(rig.keys.posted.empty());  // no copy key, ever

  rig.accessibility.trusted = false;
  rig.pasteboard.primary = "picked";
  EXPECT_EQ(rig.access.currentSelection(), std::nullopt);
  EXPECT_EQ(rig.access.fieldSnapshot(), std::nullopt);
  EXPECT_EQ(rig.access.caretRect(), std::nullopt);
}

TEST(AccessibilityAccessTest, CaretRectangleInScreenCoordinates) {
  Rig rig;
  rig.accessibility.field.bounds = Rect{100, 200, 0, 17};  // a bare caret
  EXPECT_EQ(rig.access.caretRect(), (Rect{100, 683, 0, 17}));
  ASSERT_FALSE(rig.accessibility.field.timeouts.empty());
  EXPECT_EQ(rig.accessibility.field.timeouts.back(), 0.25);
  rig.accessibility.field.bounds = Rect{100, 200, 0, 0};
  EXPECT_EQ(rig.access.caretRect(), std::nullopt);
  // A second screen above the primary one: measured from the higher top edge.
  EXPECT_EQ(AccessibilityAccess::screenRect(Rect{0, 10, 5, 20}, {Rect{0, 0, 1440, 900}, Rect{0, 900, 1440, 900}}),
            (Rect{0, 1770, 5, 20}));
}

TEST(AccessibilityAccessTest, AnchorRectangle) {
  const std::vector<Rect> screens{Rect{0, 0, 1440, 900}};
  const Rect remembered{100, 500, 10, 20};
  EXPECT_EQ(AccessibilityAccess::anchorRect(Rect{100, 500, 2100, 20}, remembered, screens), remembered);
  EXPECT_EQ(AccessibilityAccess::anchorRect(Rect{100, 500, 2100, 20}, std::nullopt, screens), std::nullopt);
  // Same line: centre 3 points left of the remembered left edge keeps it, 1 point takes the caret.
  EXPECT_EQ(AccessibilityAccess::anchorRect(Rect{96, 500, 2, 20}, remembered, screens), remembered);
  EXPECT_EQ(AccessibilityAccess::anchorRect(Rect{98, 500, 2, 20}, remembered, screens), (Rect{98, 500, 2, 20}));
  // A little way down takes the caret, a jump up keeps the remembered one.
  EXPECT_EQ(AccessibilityAccess::anchorRect(Rect{20, 460, 2, 20}, remembered, screens), (Rect{20, 460, 2, 20}));
  EXPECT_EQ(AccessibilityAccess::anchorRect(Rect{20, 700, 2, 20}, remembered, screens), remembered);
  EXPECT_EQ(AccessibilityAccess::anchorRect(Rect{2000, 500, 2, 20}, remembered, screens), remembered);  // off screen
}

TEST(SelectionWriterTest, Probe) {
  EXPECT_EQ(SelectionWriter::probe("\n\n  two   words\nmore"), "two words");
  EXPECT_EQ(SelectionWriter::probe(" \t "), "");
  EXPECT_EQ(SelectionWriter::probe(std::string(50, 'x')), std::string(40, 'x'));
  EXPECT_EQ(SelectionWriter::normalizeWhitespace("  a \u2028 b  "), "a b");
}

TEST(SelectionWriterTest, ReadBackClassifiesTheField) {
  struct Case {
    std::function<void(Rig&)> setup;
    FieldChange expected;
    double seconds;
  };
  const std::vector<Case> cases = {
      {[](Rig& r) { r.accessibility.field.value = "before \"hello\"  world"; }, FieldChange::Landed, 0.075},
      {[](Rig& r) { r.accessibility.field.value = "before “hello” world"; }, FieldChange::Changed, 0.6},
      {[](Rig& r) { r.accessibility.field.value = "before"; }, FieldChange::Unchanged, 0.6},
      {[](Rig& r) { r.accessibility.field.value = std::nullopt; }, FieldChange::Unreadable, 0.6},
  };
  for (const Case& c : cases) {
    Rig rig;
    c.setup(rig);
    std::optional<FieldChange> result;
    double at = -1;
    rig.writer.readBack("\"hello\" world", FieldSnapshot{std::string("before")}, [&](FieldChange f) {
      result = f;
      at = Seconds(rig.clock.now() - rig.start).count();
    });
    rig.clock.advance(Seconds(2));
    EXPECT_EQ(result, c.expected);
    EXPECT_NEAR(at, c.seconds, 1e-6);
  }
}

TEST(SelectionWriterTest, PasteThatNeverArrivesIsLeftOnTheClipboard) {
  Rig rig;
  rig.accessibility.field.value = "same";
  rig.pasteboard.writeItems(richItem());
  std::optional<DeliveryOutcome> outcome;
  rig.writer.paste("text", FieldSnapshot{std::string("same")}, true, [&](DeliveryOutcome o) { outcome = o; });
  rig.clock.advance(Seconds(2));
  EXPECT_EQ(outcome, DeliveryOutcome::copied());
  EXPECT_EQ(rig.pasteboard.string(), "text");  // the restore found a newer clipboard
}

TEST(SelectionWriterTest, APasteKeyThatCouldNotBeSentIsNeverReportedPasted) {
  // Nothing to read back either (an unreadable field, a terminal): only the key tells.
  for (const bool clipboardWritable : {true, false}) {
    for (const char* app : {"org.example.Editor", "xfce4-terminal"}) {
      SCOPED_TRACE(std::string(app) + (clipboardWritable ? ": no way to type" : ": the clipboard takes no write"));
      Rig rig;
      rig.frontmost.current->identifier = app;
      rig.accessibility.hasFocus = false;
      rig.accessibility.followsInsertions = false;
      rig.pasteboard.writeItems(richItem());
      rig.keys.canPost = !clipboardWritable;
      rig.pasteboard.writable = clipboardWritable;
      std::optional<DeliveryOutcome> outcome;
      rig.writer.paste("text", std::nullopt, true, [&](DeliveryOutcome o) { outcome = o; });
      rig.clock.advance(Seconds(2));
      EXPECT_EQ(outcome, DeliveryOutcome::copied());
      if (clipboardWritable) {
        EXPECT_EQ(rig.pasteboard.string(), "text");  // left for the user, not restored over
      } else {
        // The key would have pasted the user's own clipboard: it is not sent.
        EXPECT_TRUE(rig.keys.posted.empty());
        EXPECT_EQ(rig.pasteboard.snapshot(), richItem());
      }
    }
  }
}

TEST(SelectionWriterTest, PasteCheckFollowsWhatTheApplicationReportsInserted) {
  struct Case {
    const char* what;
    std::function<void(Rig&)> setup;
    std::function<void(Rig&)> onPaste;  // the application's reaction to the paste key
    FieldChange expected;
    double seconds;  // when the verdict comes, from the paste
  };
  const std::vector<Case> cases = {
      {"the text lands in an element other than the focused document",
       [](Rig& r) { r.accessibility.field.value = "Page title"; },
       [](Rig& r) { r.accessibility.reportInsertion(*r.pasteboard.string()); }, FieldChange::Landed, 0.075},
      {"the application reports it in pieces", [](Rig& r) { r.accessibility.field.value = std::nullopt; },
       [](Rig& r) {
         r.accessibility.reportInsertion("dictated ");
         r.accessibility.reportInsertion("words");
       },
       FieldChange::Landed, 0.075},
      {"something else is inserted", [](Rig& r) { r.accessibility.field.value = std::nullopt; },
       [](Rig& r) { r.accessibility.reportInsertion("Dictated Words!"); }, FieldChange::Changed, 0.6},
      {"the focus is on a button", [](Rig& r) {
         r.accessibility.field.value = std::nullopt;
         r.accessibility.field.refusesText = true;
       },
       [](Rig&) {}, FieldChange::Unchanged, 0.6},
      {"nothing to read, but the application is followed", [](Rig& r) { r.accessibility.field.value = std::nullopt; },
       [](Rig&) {}, FieldChange::Unreadable, 0.6},
      {"nothing to read and nothing to follow", [](Rig& r) {
         r.accessibility.field.value = std::nullopt;
         r.accessibility.followsInsertions = false;
       },
       [](Rig&) {}, FieldChange::Unreadable, 0},
  };
  for (const Case& c : cases) {
    Rig rig;
    c.setup(rig);
    rig.onKey = [&](const Posted&) { c.onPaste(rig); };
    std::optional<FieldChange> result;
    double at = -1;
    rig.writer.pasteAndCheck("dictated words", rig.access.fieldSnapshot(), false, [&](FieldChange f) {
      result = f;
      at = Seconds(rig.clock.now() - rig.start).count();
    });
    rig.clock.advance(Seconds(2));
    EXPECT_EQ(result, c.expected) << c.what;
    EXPECT_NEAR(at, c.seconds, 1e-6) << c.what;
  }
}

// An application that reads the clipboard while it handles the paste key answers no accessibility
// call until it has the text, and the text is served only while no such call is waiting: after a
// paste key the field is first read once the text was fetched, or a second after the key.
TEST(SelectionWriterTest, AfterAPasteTheFieldIsReadOnceTheApplicationFetchedTheText) {
  struct Case {
    const char* what;
    std::optional<double> fetchAt;  // after the key; none: never
    bool bare;                      // a paste of the inserter read back on its own (a rewrite's undo and paste)
    FieldChange expected;
    double seconds;                 // when the verdict comes, from the key
  };
  const std::vector<Case> cases = {
      {"fetched before the first poll", 0.02, false, FieldChange::Landed, 0.075},
      {"fetched late", 0.3, false, FieldChange::Landed, 0.305},
      {"never fetched", std::nullopt, false, FieldChange::Unchanged, 1.005 + 7 * 0.075},
      {"fetched late, read back on its own", 0.3, true, FieldChange::Landed, 0.305},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.targetFetches = false;
    rig.accessibility.field.value = "Dear Sam,";
    rig.accessibility.field.selection = TextRange{9, 0};
    rig.onKey = [&](const Posted&) {
      if (!c.fetchAt) return;
      rig.clock.schedule(Seconds(*c.fetchAt), [&rig] {
        rig.pasteboard.fetchByPeer();
        *rig.accessibility.field.value += " dictated words";
      });
    };
    std::optional<FieldChange> result;
    double at = -1;
    auto verdict = [&](FieldChange f) {
      result = f;
      at = Seconds(rig.clock.now() - rig.start).count();
    };
    const auto before = rig.access.fieldSnapshot();
    if (c.bare) {
      rig.inserter.paste("dictated words", std::nullopt, false, nullptr);
      rig.writer.readBack("dictated words", before, verdict);
    } else {
      rig.writer.pasteAndCheck("dictated words", before, false, verdict);
    }
    const std::size_t lookups = rig.accessibility.field.timeouts.size();
    rig.clock.advance(Seconds(c.fetchAt.value_or(1.0) - 0.001));
    EXPECT_EQ(rig.accessibility.field.timeouts.size(), lookups) << c.what << ": read before the fetch";
    rig.clock.advance(Seconds(2));
    EXPECT_EQ(result, c.expected) << c.what;
    EXPECT_NEAR(at, c.seconds, 0.002) << c.what;
  }
}

// What counts as a word before the caret, and what does not.
TEST(SelectionWriterTest, DictationIsSpacedFromTheWordBeforeTheCaret) {
  struct Case {
    std::string field;
    TextRange selection;
    std::string text;
    std::string pasted;
  };
  const std::vector<Case> cases = {
      {"year 2024", {9, 0}, "was", " was"},                 // after a digit
      {"(aside)", {7, 0}, "then", " then"},                 // after a closing bracket
      {"“quoted”", {8, 0}, "then", " then"},                // after a closing quote
      {"café", {4, 0}, "au lait", " au lait"},              // a letter outside ASCII
      {"wait…", {5, 0}, "no", " no"},                       // after an ellipsis
      {"so;", {3, 0}, "then", " then"},                     // after a semicolon
      {"note:", {5, 0}, "then", " then"},                   // after a colon
      {"say (", {5, 0}, "omega", "omega"},                  // after an opening bracket
      {"say (", {5, 0}, " omega", "omega"},                 // whose word keeps no space of the take's
      {"say \u201c", {5, 0}, " omega", "omega"},            // nor that of an opening quote
      {"say \"", {5, 0}, " omega", "omega"},                // or an opening straight quote
      {"up 50%", {6, 0}, "since", " since"},                // after a percent sign
      {"5\u2030", {2, 0}, "since", " since"},               // or a per mille sign
      {"up 50", {5, 0}, "% since", "% since"},              // a take that starts with one
      {"up %", {3, 0}, "50 ", "50"},                        // and before one
      {"😀", {2, 0}, "omega", "omega"},                      // after a symbol
      {"lazy dog", {5, 3}, "cat", "cat"},                   // a selection is replaced as it is
      {"lazy dog", {8, 0}, "\n\nmore", "\n\nmore"},         // a take that starts a new line
      {"lazy dog", {8, 0}, "(aside)", " (aside)"},          // a take that opens a bracket
      {"lazy dog", {8, 0}, "…and", "…and"},                 // or starts with an ellipsis
      {"lazy\u00a0", {5, 0}, " dog", "dog"},                // after a no-break space
      {"lazy\r\n", {6, 0}, " dog", "dog"},                  // at the start of a Windows line
      {"say \"hi\"", {8, 0}, "then", " then"},              // after a closing straight quote
      {"it's 'hi'", {9, 0}, "then", " then"},               // or a closing single one
      {"say \"", {5, 0}, "hi", "hi"},                       // after an opening straight quote
      {"say\"so\"", {3, 0}, "then", " then "},              // before an opening straight quote
      {"'tis", {0, 0}, "say", "say "},                      // before an apostrophe word
      {"then", {0, 0}, "he said \"no\"", "he said \"no\" "},  // a take that ends with a quote
      {"dog", {3, 0}, "\u2019tis so", " \u2019tis so"},      // a take that starts with ’tis
      {"你好", {2, 0}, "世界", "世界"},                      // Chinese after Chinese
      {"世界", {0, 0}, "你好", "你好"},                      // and before it
      {"world", {0, 0}, "你好", "你好 "},                   // but not before Latin
      {"\"hi\"", {3, 0}, "there", " there"},                // before a closing straight quote at the end
      {"こんにちは", {5, 0}, "世界", "世界"},                // Japanese
      {"你好", {2, 0}, "world", " world"},                  // Latin after Chinese
      {"你好", {2, 0}, "，我", "，我"},                      // a full-width comma closes the word
      {"你好", {2, 0}, "。", "。"},                          // and so does a full-width stop
      {"你好。", {3, 0}, "Hello", "Hello"},                  // which carries its own space
      {"so", {2, 0}, "؟", "؟"},                    // an Arabic question mark
      {"سلام،", {5, 0}, "peace", " peace"},  // after an Arabic comma
      {"नमस्ते", {6, 0}, "omega", " omega"},  // after a vowel sign
      {"नमस्ते", {6, 0}, "।", "।"},  // a danda closes it
      {"café", {5, 0}, "au lait", " au lait"},        // after an accent written after its letter
      {"lazy dog", {5, 0}, "café", "café "},    // a take that ends with one
      {"สวัสดี", {6, 0}, "ครับ", "ครับ"},                    // Thai after a vowel sign of its own
      {"សួស្តី", {6, 0}, "ពិភពលោក", "ពិភពលោក"},              // Khmer, written without spaces too
      {"lazy-dog", {4, 0}, "omega", " omega"},              // before a hyphen: no word after
      {"wait \u2014", {6, 0}, "and", " and"},                // after a dash standing alone
      {"-", {1, 0}, "item", " item"},                       // a dash that starts the field
      {"well\u2014", {5, 0}, "and", "and"},                  // a dash between words joins them
      {"lazy dog", {5, 0}, "and \u2014", "and \u2014 "},      // a take that ends with a dash alone
      {"lazy dog", {5, 0}, "and\u2014", "and\u2014"},         // or with one that joins
      {"lazy 😀", {5, 0}, "omega", "omega"},                 // before a symbol the take keeps its end
      {"lazy dog", {5, 0}, "see (", "see ("},               // a take that opens a bracket before a word
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.accessibility.field.value = c.field;
    rig.accessibility.field.selection = c.selection;
    rig.writer.pasteAndCheck(c.text, rig.access.fieldSnapshot(), false, [](FieldChange) {});
    EXPECT_EQ(rig.pasteboard.string(), c.pasted) << c.field;
  }
  EXPECT_EQ(SelectionWriter::spacedForCaret("omega", std::nullopt), "omega");  // nothing read
}

// The rule as a whole: the take gets exactly one space from a word before the caret and one to a
// word after it, none at the start of the field or of a line, and none before punctuation. Where
// the field cannot be read (an editor without accessibility, a terminal), the text last delivered
// there stands before the caret and nothing is known of what follows it: the take keeps its own end.
TEST(SelectionWriterTest, ATakeMeetsTheTextAroundTheCaretByOneRule) {
  enum class Before { Nothing, Letter, Space, Punctuation, Newline };
  enum class After { Nothing, Letter, Space, Punctuation };
  struct Side {
    const char* what;
    std::string text;
  };
  const std::map<Before, Side> befores = {{Before::Nothing, {"nothing", ""}},
                                          {Before::Letter, {"a letter", "friday"}},
                                          {Before::Space, {"a space", "friday "}},
                                          {Before::Punctuation, {"punctuation", "friday."}},
                                          {Before::Newline, {"a newline", "friday\n"}}};
  const std::map<After, Side> afters = {{After::Nothing, {"nothing", ""}},
                                        {After::Letter, {"a letter", "afternoon"}},
                                        {After::Space, {"a space", " afternoon"}},
                                        {After::Punctuation, {"punctuation", ", later"}}};
  struct Take {
    const char* what;
    std::string text;
    std::string words;     // the take without its own spaces at either end
    bool punctuationFirst;
    std::string ownEnd;    // its own spaces at the end
  };
  const Take takes[] = {
      {"letters", "Hello from the mock", "Hello from the mock", false, ""},
      {"ending with a full stop", "Hello from the mock.", "Hello from the mock.", false, ""},
      {"starting with punctuation", ", said he", ", said he", true, ""},
      {"starting with a space", " Hello from the mock", "Hello from the mock", false, ""},
      {"starting with two spaces", "  Hello from the mock", "Hello from the mock", false, ""},
      {"ending with a space", "Hello from the mock. ", "Hello from the mock.", false, " "},
  };
  // The spaces in front: one after a word or a sentence, unless the take starts with punctuation.
  auto front = [](Before before, const Take& take) {
    return (before == Before::Letter || before == Before::Punctuation) && !take.punctuationFirst ? " " : "";
  };
  // The spaces behind, where the text after the caret is known.
  auto back = [](After after, const Take& take) -> std::string {
    switch (after) {
      case After::Nothing: return take.ownEnd;
      case After::Letter: return " ";
      case After::Space:
      case After::Punctuation: return "";
    }
    return {};
  };
  enum class Reached { Readable, Unreadable, Terminal };
  for (const Reached reached : {Reached::Readable, Reached::Unreadable, Reached::Terminal}) {
    for (const auto& [beforeKind, before] : befores) {
      for (const auto& [afterKind, after] : afters) {
        if (reached != Reached::Readable && afterKind != After::Nothing) continue;  // nothing is read after it
        for (const Take& take : takes) {
          SCOPED_TRACE(std::string(reached == Reached::Readable     ? "readable"
                                   : reached == Reached::Unreadable ? "unreadable"
                                                                    : "terminal") +
                       ": before the caret " + before.what + ", after it " + after.what + ", a take " + take.what);
          Rig rig;
          const std::string sent = front(beforeKind, take) + take.words + back(afterKind, take);
          if (reached == Reached::Readable) {
            rig.accessibility.field.value = before.text + after.text;
            rig.accessibility.field.selection = TextRange{static_cast<std::int64_t>(before.text.size()), 0};
            rig.pastesOverSelection();
          } else {
            // What was delivered there before this run stands before the caret.
            rig.frontmost.current->identifier = reached == Reached::Terminal ? "XTerm" : "org.example.Editor";
            rig.accessibility.field.value.reset();
            rig.writer.deliveredBefore = [&](const std::string&) -> std::optional<std::string> {
              if (beforeKind == Before::Nothing) return std::nullopt;
              return before.text;
            };
          }
          std::optional<FieldChange> verdict;
          rig.writer.pasteAndCheck(take.text, rig.access.fieldSnapshot(), false, [&](FieldChange f) { verdict = f; });
          rig.clock.advance(Seconds(2));
          const auto pasted = reached == Reached::Terminal ? rig.pasteboard.primary : rig.pasteboard.string();
          EXPECT_EQ(pasted, sent);
          if (reached == Reached::Readable) {
            EXPECT_EQ(rig.accessibility.field.value, before.text + sent + after.text);
            EXPECT_EQ(verdict, FieldChange::Landed);
          } else {
            EXPECT_EQ(verdict, FieldChange::Unreadable);
          }
        }
      }
    }
  }
}

// A read-back confirms a paste only where the field reads as the text put in place of what the
// caret held, spacing included: the same words elsewhere in it (an earlier take, the text pasted at
// another place than the caret read) are no proof, and neither is an insertion the application
// reports while the field shows another change.
TEST(SelectionWriterTest, APasteIsConfirmedOnlyWhereTheFieldReadsAsMeant) {
  struct Case {
    const char* what;
    std::string field;
    TextRange caret;
    // The field after the paste, from the text pasted (none: it cannot be read then); no function:
    // it pastes over the selection.
    std::function<std::optional<std::string>(const std::string& pasted)> after;
    bool reportsInsertion;
    FieldChange expected;
  };
  const std::string earlier = "hello there Hello from the mock.";
  const Case cases[] = {
      {"pasted at the caret", earlier, {32, 0}, nullptr, false, FieldChange::Landed},
      {"pasted at the caret, and reported", earlier, {32, 0}, nullptr, true, FieldChange::Landed},
      {"pasted at the end, the caret read where the take before began", earlier, {12, 0},
       [&](const std::string& pasted) { return earlier + pasted; }, false, FieldChange::Changed},
      {"the same, and the insertion reported", earlier, {12, 0},
       [&](const std::string& pasted) { return earlier + pasted; }, true, FieldChange::Changed},
      {"a space of the take dropped", "friday", {6, 0},
       [](const std::string&) { return std::string("fridayHello from the mock."); }, false, FieldChange::Changed},
      {"a space doubled", "friday ", {7, 0},
       [](const std::string&) { return std::string("friday  Hello from the mock."); }, false, FieldChange::Changed},
      {"the space at the end of a line shown as a no-break space", "friday", {6, 0},
       [](const std::string&) { return std::string("friday\u00a0Hello from the mock."); }, false, FieldChange::Landed},
      {"a line break shown as CR LF", "friday\n", {7, 0},
       [](const std::string&) { return std::string("friday\r\nHello from the mock."); }, false, FieldChange::Landed},
      {"at the start of the field, the space to the word after dropped", "afternoon", {0, 0},
       [](const std::string&) { return std::string("Hello from the mock.afternoon"); }, false, FieldChange::Changed},
      {"the first letter made small", "", {0, 0},
       [](const std::string&) { return std::string("hello from the mock."); }, false, FieldChange::Changed},
      {"the field unreadable after the paste, the insertion reported", "friday ", {7, 0},
       [](const std::string&) -> std::optional<std::string> { return std::nullopt; }, true, FieldChange::Landed},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.accessibility.field.value = c.field;
    rig.accessibility.field.selection = c.caret;
    if (c.after) {
      rig.onKey = [&](const Posted&) {
        const std::string pasted = rig.pasteboard.string().value_or("");
        rig.accessibility.field.value = c.after(pasted);
        if (c.reportsInsertion) rig.accessibility.reportInsertion(pasted);
      };
    } else {
      rig.pastesOverSelection();
      if (c.reportsInsertion) {
        auto paste = rig.onKey;
        rig.onKey = [&rig, paste](const Posted& key) {
          paste(key);
          rig.accessibility.reportInsertion(rig.pasteboard.string().value_or(""));
        };
      }
    }
    std::optional<FieldChange> verdict;
    rig.writer.pasteAndCheck("Hello from the mock.", rig.access.fieldSnapshot(), false,
                             [&](FieldChange f) { verdict = f; });
    rig.clock.advance(Seconds(2));
    EXPECT_EQ(verdict, c.expected) << c.what;
  }
}

// Where the field cannot be read, what the application reports inserted confirms a paste only
// when it is the text sent, spacing included.
TEST(SelectionWriterTest, AnInsertionConfirmsAPasteIntoAnUnreadFieldOnlyAsSent) {
  struct Case {
    const char* what;
    std::vector<std::string> reported;  // from the text sent " Hello from the mock."
    FieldChange expected;
  };
  const Case cases[] = {
      {"as sent", {" Hello from the mock."}, FieldChange::Landed},
      {"as sent, in two pieces", {" Hello", " from the mock."}, FieldChange::Landed},
      {"a space doubled", {"  Hello from the mock."}, FieldChange::Changed},
      {"the space in front dropped", {"Hello from the mock."}, FieldChange::Changed},
      {"glued to a word after it", {" Hello from the mock.Hello"}, FieldChange::Changed},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.frontmost.current->identifier = "org.example.Editor";
    rig.accessibility.field.value.reset();
    rig.writer.deliveredBefore = [](const std::string&) -> std::optional<std::string> { return "friday"; };
    rig.onKey = [&](const Posted&) {
      for (const std::string& piece : c.reported) rig.accessibility.reportInsertion(piece);
    };
    std::optional<FieldChange> verdict;
    rig.writer.pasteAndCheck("Hello from the mock.", rig.access.fieldSnapshot(), false,
                             [&](FieldChange f) { verdict = f; });
    rig.clock.advance(Seconds(2));
    EXPECT_EQ(rig.pasteboard.string(), " Hello from the mock.") << c.what;
    EXPECT_EQ(verdict, c.expected) << c.what;
  }
}

TEST(SelectionWriterTest, AFollowingPasteWaitsForTheFieldToShowTheOneBefore) {
  Rig rig;
  rig.accessibility.field.value = "";
  rig.accessibility.field.selection = TextRange{0, 0};
  std::vector<std::string> pasted;
  // The editor takes each paste a little later, as a real one does.
  rig.onKey = [&](const Posted&) {
    const std::string text = rig.pasteboard.string().value_or("");
    pasted.push_back(text);
    rig.clock.schedule(Seconds(0.05), [&rig, text] {
      *rig.accessibility.field.value += text;
      rig.accessibility.field.selection = TextRange{static_cast<int>(rig.accessibility.field.value->size()), 0};
    });
  };
  std::vector<FieldChange> verdicts;
  rig.writer.pasteInFocus("to shoot", false, [&](FieldChange f) { verdicts.push_back(f); });
  rig.writer.pasteInFocus("whether", false, [&](FieldChange f) { verdicts.push_back(f); });
  rig.clock.advance(Seconds(3));
  EXPECT_EQ(pasted, (std::vector<std::string>{"to shoot", " whether"}));
  EXPECT_EQ(rig.accessibility.field.value, "to shoot whether");
  EXPECT_EQ(verdicts, (std::vector<FieldChange>{FieldChange::Landed, FieldChange::Landed}));
}

// A paste into a terminal is judged at once; the next one waits until the terminal has fetched
// the text before, or the text before would be replaced by it.
// An application that reports each insertion at once but whose field reads the new text only
// later: a take that follows is spaced from the one before, not from the field's stale text.
TEST(SelectionWriterTest, AFieldThatLagsBehindItsInsertionsCountsAsUnread) {
  Rig rig;
  std::string shown = "hello there ";
  rig.accessibility.field.value = shown;
  rig.accessibility.field.selection = TextRange{12, 0};
  rig.onKey = [&](const Posted&) {
    const std::string text = rig.pasteboard.string().value_or("");
    shown += text;
    rig.accessibility.reportInsertion(text);
    rig.clock.schedule(Seconds(1.5), [&rig, &shown] {
      rig.accessibility.field.value = shown;
      rig.accessibility.field.selection = TextRange{static_cast<std::int64_t>(shown.size()), 0};
    });
  };
  std::vector<FieldChange> verdicts;
  for (int take = 0; take < 2; ++take) {
    rig.writer.pasteInFocus("Hello from the mock.", false, [&](FieldChange f) { verdicts.push_back(f); });
  }
  rig.clock.advance(Seconds(6));
  EXPECT_EQ(shown, "hello there Hello from the mock. Hello from the mock.");
  EXPECT_EQ(verdicts, (std::vector<FieldChange>{FieldChange::Landed, FieldChange::Landed}));
}

TEST(SelectionWriterTest, APasteIntoATerminalWaitsForTheOneBeforeToBeFetched) {
  Rig rig;
  rig.frontmost.current->identifier = "XTerm";
  rig.accessibility.field.value.reset();
  rig.accessibility.followsInsertions = false;  // xterm says nothing on the accessibility bus
  rig.targetFetches = false;
  std::vector<std::pair<double, std::string>> fetched;
  rig.onKey = [&](const Posted&) {
    rig.clock.schedule(Seconds(0.3), [&] {
      rig.pasteboard.fetchByPeer();
      fetched.emplace_back(Seconds(rig.clock.now() - rig.start).count(), rig.pasteboard.primary.value_or(""));
    });
  };
  rig.writer.pasteInFocus("one.", false, nullptr);
  rig.writer.pasteInFocus("two", false, nullptr);
  rig.clock.advance(Seconds(2));
  ASSERT_EQ(fetched.size(), 2u);
  EXPECT_EQ(fetched[0].second, "one.");
  EXPECT_EQ(fetched[1].second, " two");
  ASSERT_EQ(rig.postedAt.size(), 2u);
  EXPECT_GE(rig.postedAt[1], 0.3);
}

// A terminal shows no text on the accessibility bus: a take pasted there follows the text last
// delivered into the same application (into a field read or not), as if it had been read, also
// across takes into other applications and, through the notes, across a restart; a field that can
// be read decides by itself.
TEST(SelectionWriterTest, TakesPastedIntoAFieldThatCannotBeReadFollowTheLastOneThere) {
  Rig rig;
  rig.frontmost.current->identifier = "foot";
  rig.accessibility.field.value.reset();
  auto pasted = [&](const std::string& text) {
    rig.writer.pasteAndCheck(text, rig.access.fieldSnapshot(), false, [](FieldChange) {});
    rig.clock.advance(Seconds(2));
    return rig.pasteboard.string().value_or("");
  };
  EXPECT_EQ(pasted("a recent one"), "a recent one");
  EXPECT_EQ(pasted("oh well"), " oh well");
  EXPECT_EQ(pasted("and then."), " and then.");
  EXPECT_EQ(pasted(", said he"), ", said he");  // punctuation follows without a space
  rig.frontmost.current->identifier = "org.example.Other";
  EXPECT_EQ(pasted("elsewhere"), "elsewhere");
  rig.frontmost.current->identifier = "foot";
  EXPECT_EQ(pasted("back"), " back");  // the other application's paste came between
  EXPECT_EQ(pasted("list: "), " list: ");
  EXPECT_EQ(pasted("item"), "item");  // after white space
  rig.accessibility.field.value = "";
  rig.accessibility.field.selection = TextRange{0, 0};
  EXPECT_EQ(pasted("read"), "read");
  rig.accessibility.field.value.reset();
  EXPECT_EQ(pasted("unread"), " unread");  // the field read the last time speaks for this one too
  // A field whose text reads but whose caret does not: an empty one has it at the start, else the
  // last take there stands before it.
  rig.accessibility.field.readableRange = false;
  rig.accessibility.field.value = "";
  EXPECT_EQ(pasted(" empty"), "empty");
  rig.accessibility.field.value = "empty";
  EXPECT_EQ(pasted("next"), " next");
  rig.accessibility.field.readableRange = true;

  // The first take of a run into an application follows what was delivered there before it.
  std::vector<std::string> asked;
  Rig restarted;
  restarted.writer.deliveredBefore = [&](const std::string& application) -> std::optional<std::string> {
    asked.push_back(application);
    if (application == "foot") return "ls -l";
    if (application == "xterm") return "cd ";
    return std::nullopt;
  };
  restarted.accessibility.field.value.reset();
  auto pastedAfterRestart = [&](const char* application, const std::string& text) {
    restarted.frontmost.current->identifier = application;
    restarted.writer.pasteAndCheck(text, restarted.access.fieldSnapshot(), false, [](FieldChange) {});
    restarted.clock.advance(Seconds(2));
    return restarted.pasteboard.string().value_or("");
  };
  EXPECT_EQ(pastedAfterRestart("foot", "grep"), " grep");
  EXPECT_EQ(pastedAfterRestart("xterm", "tmp"), "tmp");
  EXPECT_EQ(pastedAfterRestart("org.example.Other", "new"), "new");
  EXPECT_EQ(pastedAfterRestart("foot", "again"), " again");
  EXPECT_EQ(asked, (std::vector<std::string>{"foot", "xterm", "org.example.Other"}));
}

TEST(SelectionWriterTest, ATerminalThatShowsNothingNewIsNotJudgedDropped) {
  // A program with echo off reads the text without showing it.
  for (const char* app : {"xfce4-terminal", "org.example.Editor"}) {
    Rig rig;
    rig.frontmost.current->identifier = app;
    rig.accessibility.field.value = "$ cat";
    std::optional<FieldChange> result;
    rig.writer.pasteAndCheck("secret words", rig.access.fieldSnapshot(), false, [&](FieldChange f) { result = f; });
    rig.clock.advance(Seconds(2));
    EXPECT_EQ(result, std::string(app) == "xfce4-terminal" ? FieldChange::Unreadable : FieldChange::Unchanged) << app;
  }
}

// A paste over the selection is one step of the application's undo; a write through
// accessibility (deleting, then inserting) is two, and is used only where no key can be sent.
TEST(SelectionWriterTest, ReplaceSelection) {
  struct Case {
    const char* what;
    bool keys;            // the paste key can be sent
    bool pasteOnly;
    TextRange selection;  // of "one two three"
    bool fieldIgnoresWrites;
    std::optional<DeliveryOutcome> outcome;
    bool learned;
    std::string field;
  };
  const Case cases[] = {
      {"pasted over the selection", true, false, {4, 3}, true, DeliveryOutcome::pasted(true), false, "one 2 three"},
      {"no key: written through accessibility, two steps to undo", false, false, {4, 3}, false,
       DeliveryOutcome::replaced(2), false, "one 2 three"},
      {"no key and a bare caret: one insertion, one step", false, false, {4, 0}, false, DeliveryOutcome::replaced(1),
       false, "one 2two three"},
      {"no key and the field ignores the write: copied, and learnt", false, false, {4, 3}, true,
       DeliveryOutcome::copied(), true, "one two three"},
      {"no key into a paste-only application: copied, never written", false, true, {4, 3}, false,
       DeliveryOutcome::copied(), false, "one two three"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    auto& field = rig.accessibility.field;
    field.value = "one two three";
    field.selection = c.selection;
    field.ignoresWrites = c.fieldIgnoresWrites;  // writes through accessibility only
    rig.keys.canPost = c.keys;
    rig.onKey = [&](const Posted& key) {  // the editor pastes over its selection
      if (!c.keys || key != kPaste) return;
      field.value->replace(field.selection.location, field.selection.length, *rig.pasteboard.string());
      field.selection = TextRange{field.selection.location + 1, 0};
    };
    std::optional<std::pair<DeliveryOutcome, bool>> result;
    rig.writer.replaceSelection("2", c.pasteOnly, false, [&](DeliveryOutcome o, bool l) { result = {o, l}; });
    rig.clock.advance(Seconds(2));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->first, c.outcome);
    EXPECT_EQ(result->second, c.learned);
    EXPECT_EQ(field.value, c.field);
    EXPECT_EQ(rig.keys.posted, std::vector<Posted>{kPaste});
    if (c.outcome == DeliveryOutcome::copied()) EXPECT_EQ(rig.pasteboard.string(), "2");
  }
}

TEST(SelectionWriterTest, WriteBelowABareCaretPostsRightArrowFirst) {
  Rig rig;
  rig.accessibility.field.value = "abc";
  rig.accessibility.field.selection = TextRange{3, 0};
  rig.writer.write("more", false, [](DeliveryOutcome) {});
  EXPECT_EQ(rig.keys.posted, (std::vector<Posted>{{keys::kRightArrow, 0}}));
  rig.clock.advance(Seconds(0.039));
  EXPECT_EQ(rig.keys.posted.size(), 1u);
  rig.clock.advance(Seconds(0.001));
  EXPECT_EQ(rig.keys.posted.size(), 2u);
  EXPECT_EQ(rig.pasteboard.string(), "\n\nmore");

  // After a selection the text goes in at its end, spaced from the word after it, and the field
  // read back confirms it there.
  Rig selected;
  selected.accessibility.field.value = "abc";
  selected.accessibility.field.selection = TextRange{0, 1};  // one character is a selection too
  selected.pastesOverSelection();
  std::optional<DeliveryOutcome> outcome;
  selected.writer.write("more", false, [&](DeliveryOutcome o) { outcome = o; });
  EXPECT_EQ(selected.keys.posted, std::vector<Posted>{kPaste});
  selected.clock.advance(Seconds(2));
  EXPECT_EQ(selected.accessibility.field.value, "a\n\nmore bc");
  EXPECT_EQ(outcome, DeliveryOutcome::pasted(true));
}

TEST(RewriteEngineTest, DeliverKeepsTheLastInsertionUpToDate) {
  {  // another application in front
    Rig rig;
    FakeModel model;
    model.last = rig.insertion("old", 1);
    rig.frontmost.current->identifier = "org.example.Other";
    std::optional<DeliveryOutcome> outcome;
    rig.engine.deliver(model, *model.last, "new", [&](DeliveryOutcome o) { outcome = o; });
    EXPECT_EQ(outcome, DeliveryOutcome::copied());
    EXPECT_FALSE(model.last);
    EXPECT_EQ(rig.pasteboard.string(), "new");
  }
  // Replaced in place and seen in the field; the outcome tells how many undo presses take it back.
  for (const bool keys : {true, false}) {
    SCOPED_TRACE(keys ? "pasted over" : "written");
    Rig rig;
    FakeModel model;
    rig.pastesOverSelection();
    rig.keys.canPost = keys;
    rig.accessibility.field.value = "say old";
    rig.accessibility.field.selection = TextRange{7, 0};
    const Insertion previous = rig.insertion("old", 1);
    std::optional<DeliveryOutcome> outcome;
    rig.engine.deliver(model, previous, "new", [&](DeliveryOutcome o) { outcome = o; });
    rig.clock.advance(Seconds(1));
    EXPECT_EQ(outcome, DeliveryOutcome::replaced(keys ? 1 : 2));
    EXPECT_EQ(rig.accessibility.field.value, "say new");
    ASSERT_TRUE(model.last);
    EXPECT_EQ(model.last->text, "new");
    EXPECT_EQ(model.last->destination, "org.example.Editor");
  }
  {  // an unreadable field, replaced by undo and paste: unverified, no read-back
    Rig rig;
    FakeModel model;
    rig.accessibility.field.value = std::nullopt;
    std::optional<DeliveryOutcome> outcome;
    rig.engine.deliver(model, rig.insertion("old", 1), "new", [&](DeliveryOutcome o) { outcome = o; });
    EXPECT_EQ(outcome, DeliveryOutcome::pasted(false));
    EXPECT_EQ(rig.keys.posted, (std::vector<Posted>{kUndo, kPaste}));
  }
}

class ScriptedStream final : public TextStream {
 public:
  void start(OnText onText, OnEnd onEnd) override {
    text = std::move(onText);
    end = std::move(onEnd);
  }
  void cancel() override { cancelled = true; }
  OnText text;
  OnEnd end;
  bool cancelled = false;
};

// A rewrite of a take goes in place of the take's words, and the spaces the take got from the
// words around it stay: the take is pasted over, not undone and pasted again at the caret.
TEST(RewriteEngineTest, ARewriteKeepsTheSpacesAroundTheTake) {
  struct Row {
    const char* what;
    std::string field;
    std::int64_t caret;
    std::string rewritten;
  };
  const Row rows[] = {
      {"at the end", "friday", 6, "friday Hi."},
      {"mid-line, after a space", "friday afternoon", 7, "friday Hi. afternoon"},
      {"mid-line, after a word", "friday afternoon", 6, "friday Hi. afternoon"},
      {"before punctuation", "friday, then", 6, "friday Hi., then"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Rig rig;
    FakeModel model;
    rig.pastesOverSelection();
    rig.accessibility.field.value = row.field;
    rig.accessibility.field.selection = TextRange{row.caret, 0};
    rig.writer.pasteAndCheck("Hello.", rig.access.fieldSnapshot(), false, [](FieldChange) {});
    rig.clock.advance(Seconds(2));
    std::optional<DeliveryOutcome> outcome;
    rig.engine.deliver(model, rig.insertion("Hello.", 1), "Hi.", [&](DeliveryOutcome o) { outcome = o; });
    rig.clock.advance(Seconds(2));
    EXPECT_EQ(rig.accessibility.field.value, row.rewritten);
    EXPECT_EQ(outcome, DeliveryOutcome::replaced(1));
    EXPECT_EQ(rig.keys.posted, (std::vector<Posted>{kPaste, kPaste}));  // pasted over, never undone
  }
  // Where the caret cannot be read, the take is not looked for: it is undone and the rewrite pasted.
  Rig rig;
  FakeModel model;
  rig.accessibility.field.value = "friday Hello.";
  rig.accessibility.field.readableRange = false;
  rig.engine.deliver(model, rig.insertion("Hello.", 1), "Hi.", [](DeliveryOutcome) {});
  rig.clock.advance(Seconds(2));
  EXPECT_EQ(rig.keys.posted, (std::vector<Posted>{kUndo, kPaste}));
}

TEST(RewriteEngineTest, StreamCleansEveryReplyAndCancelsItsSource) {
  auto source = std::make_shared<ScriptedStream>();
  auto strip = [](const std::string& reply, const std::string&) { return reply.substr(1); };
  auto stream = RewriteEngine::rewriteStream(source, "input", strip);
  std::vector<std::string> seen;
  std::optional<std::optional<std::string>> ended;
  stream->start([&](const std::string& t) { seen.push_back(t); }, [&](auto e) { ended = e; });
  source->text("`a");
  source->text("`ab");
  source->end(std::string("network"));
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "ab"}));
  ASSERT_TRUE(ended);
  EXPECT_EQ(*ended, "network");
  EXPECT_FALSE(source->cancelled);

  auto source2 = std::make_shared<ScriptedStream>();
  auto stream2 = RewriteEngine::rewriteStream(source2, "input", strip);
  stream2->start([](const std::string&) {}, [](auto) {});
  stream2.reset();  // the consumer went away
  EXPECT_TRUE(source2->cancelled);
}

}  // namespace
}  // namespace quillory
