// The command bar in each phase and the action palette in each state, loaded offscreen; every
// grab is written as a PNG into "test-output/command-bar" in light and dark, at the normal and
// the largest text size, for a person to look at.
#include "app/command-bar/qml/CommandBarViews.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QEasingCurve>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>

#include "app/command-bar/ActionPaletteModel.h"
#include "app/command-bar/CommandBarTestSupport.h"
#include "app/ui-kit/ApplicationIcon.h"
#include "app/ui-kit/Tokens.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/Paths.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/offscreen-views/OffscreenViews.h"
#include "tests/support/offscreen-views/SteppedAnimations.h"

namespace quillory {
namespace {

using Phase = CommandBarSession::Phase;

// Builds the menu the sessions here open with: the built-in actions with shortcuts counted up from
// 1, then one combine row and one recent row, so that a single grab shows rows of several groups.
// The tests press rows by these titles, so a changed title has to change there too.
CommandMenu menuWithEverything() {
  CommandMenu menu;
  int shortcut = 1;
  for (const auto& [group, action] : CommandMenu::builtInActions(false)) {
    CommandMenu::Item item;
    item.id = action.id;
    item.group = group;
    item.title = action.id == "translate" ? "Translate" : action.localizedTitle();
    item.symbol = action.symbol;
    item.detail = action.localizedDetail();
    item.action = action;
    item.shortcut = shortcut++;
    // The suggestion is held twice, as this flag on the row and as suggestedID on the menu below;
    // both have to name the same action.
    item.suggested = action.id == "shorter";
    menu.items.push_back(item);
  }
  CommandMenu::Item combine;
  combine.id = "combine";
  combine.group = CommandMenu::Group::combine;
  combine.title = "Combine changes…";
  combine.symbol = "slider.horizontal.3";
  menu.items.push_back(combine);
  CommandMenu::Item recent;
  recent.id = "recent-make it warmer";
  recent.group = CommandMenu::Group::recent;
  recent.title = "make it warmer";
  recent.symbol = "clock.arrow.circlepath";
  recent.instruction = "make it warmer";
  // 7200 seconds is two hours, so the date is 1,799,992,800 seconds whenever the test runs, and
  // does not come from the real clock.
  recent.date = Date(std::chrono::seconds(1'800'000'000 - 7200));
  menu.items.push_back(recent);
  menu.suggestedID = "shorter";
  return menu;
}

// Loads a view for a session that the host opens. The view gets the session as a bare pointer
// while the test holds the owning one, and a test's locals are destroyed before these members;
// that is why the tests unload the view before its session or model goes out of scope.
class CommandBarViewsTest : public ::testing::Test {
 protected:
  std::shared_ptr<CommandBarSession> open(CommandBarSession::TargetKind kind, std::string source) {
    CommandBarSession::Opening opening;
    opening.target.kind = kind;
    // The insertion takes a copy of the text, so this has to come before the source is moved away
    // on the next line; the other way round it would hold an emptied string.
    if (kind == CommandBarSession::TargetKind::lastDictation) opening.target.insertion = Insertion{source, "org.example.Editor", {}};
    opening.source = std::move(source);
    opening.bundleIdentifier = "org.example.Editor";
    opening.appName = "Editor";
    opening.menu = menuWithEverything();
    return host.open(std::move(opening));
  }

  // Grabs the bar at its own height in light and dark, at the normal and the largest text size.
  void grabBar(CommandBarSession& session, const QString& name) {
    // The bar is loaded afresh at each scale, so the larger picture shows a bar laid out at that
    // size from the start, not one resized on the way.
    for (const double scale : {1.0, 1.6}) {
      views.tokens().setTextScale(scale);
      QQuickItem* bar = views.load(commandBarViewUrl(), {{"session", QVariant::fromValue<QObject*>(&session)}}, {580, 200});
      ASSERT_NE(bar, nullptr);
      // The height is read after the layout has settled. The window takes it rounded up while the
      // bar keeps the exact value: a bar 243.4 high gets a window of 244, so its last row is not
      // cut off.
      testing::OffscreenViews::settle(20);
      views.window().resize(580, static_cast<int>(std::ceil(bar->implicitHeight())));
      bar->setHeight(bar->implicitHeight());
      // A bar that collapsed to nothing would still yield a picture; this bound makes it a failure
      // instead.
      EXPECT_GT(bar->implicitHeight(), 40) << name.toStdString();
      views.grabLightDark(name + (scale > 1 ? "-large" : ""));
      // The faults are joined into one text and compared with an empty one, so that a failure
      // prints what is wrong and not just that something is.
      EXPECT_EQ(testing::OffscreenViews::controlFaults(bar).join(", ").toStdString(), "") << name.toStdString();
      views.unload();
    }
    // The tokens outlast the load, so a view loaded later in the same test would otherwise still
    // be drawn at 1.6.
    views.tokens().setTextScale(1);
  }

  // Searches below the root of the loaded view, whereas press searches the whole window. The item
  // belongs to that view, so it has to be looked up again after the next load.
  QQuickItem* find(const char* name) { return testing::OffscreenViews::findItem(views.item(), name); }
  // Finds the control by the name a screen reader reads (in the window, so that open menus are
  // searched too) and presses it as a screen reader does.
  void press(const QString& spoken) {
    QQuickItem* control = testing::OffscreenViews::findNamed(views.window().contentItem(), spoken);
    // An ASSERT leaves this helper, not the test that called it: the test goes on, and a control
    // that is missing here can bring further failures after this one.
    ASSERT_NE(control, nullptr) << spoken.toStdString();
    ASSERT_TRUE(testing::OffscreenViews::press(control)) << spoken.toStdString();
  }

  testing::OffscreenViews views{"command-bar"};
  // Plays the service, the transcriber and the clock. A test answers the newest request through
  // chats.back(), ends a transcription by calling pendingTranscription and moves time with
  // clock.advance, so a phase can be held as long as a grab takes.
  testing::FakeCommandBarHost host;
};

// Carries the selection's session from composing through listening, transcribing, generating,
// preview, failure and the unchanged answer. Each step starts from the phase the one before it
// left, so the steps cannot be reordered or dropped singly. The delivered phase gets sessions of
// its own.
TEST_F(CommandBarViewsTest, EveryPhaseIsDrawn) {
  auto selection = open(CommandBarSession::TargetKind::selection, "Hey team, quick update on the launch: we are moving it to Thursday.");
  grabBar(*selection, "bar-composing-selection");

  auto dictated = open(CommandBarSession::TargetKind::lastDictation,
                       "So I think we should probably move the meeting to next week because half the team is away and "
                       "nobody has read the proposal yet, which means we would just be talking in circles.");
  grabBar(*dictated, "bar-composing-last-dictation");
  dictated->setInstruction("warmer");
  grabBar(*dictated, "bar-composing-matches");
  dictated->setInstruction("");
  dictated->runItemWithID("combine");
  dictated->chooseCombo(1, 2);
  grabBar(*dictated, "bar-combining");

  auto typed = open(CommandBarSession::TargetKind::typed, "");
  grabBar(*typed, "bar-composing-typed");

  selection->startListening();
  grabBar(*selection, "bar-listening");
  host.clock.advance(Seconds(1));
  selection->stopListening(true);
  grabBar(*selection, "bar-transcribing");
  // The transcribed words run as the instruction without a further step: the session opens a chat
  // at once, and chats.back() below is that chat.
  host.pendingTranscription({"make it more formal", ""});

  host.chats.back().stream->send("Hello team, a short update on the launch: it");
  grabBar(*selection, "bar-generating");
  // This text repeats the words sent before and goes on from them: send is given the whole answer
  // so far, not just the new piece.
  host.chats.back().stream->send("Hello team, a short update on the launch: it moves to Thursday.");
  host.chats.back().stream->finish();
  ASSERT_EQ(selection->phase(), Phase::preview);
  grabBar(*selection, "bar-preview-changes");
  selection->setShowChanges(false);
  grabBar(*selection, "bar-preview-result");

  selection->retry();
  // Given a message, finish ends the stream as a failure; without one, as above, it ends it as a
  // complete answer.
  host.chats.back().stream->finish("The service answered with an error (500).");
  grabBar(*selection, "bar-failed");

  selection->retry();
  // Differs from the source in the case of two letters alone, \"hey\" for \"Hey\" and \"thursday\"
  // for \"Thursday\", and still has to count as unchanged.
  host.chats.back().stream->send("hey team, quick update on the launch: we are moving it to thursday.");
  host.chats.back().stream->finish();
  ASSERT_EQ(selection->phase(), Phase::unchanged);
  grabBar(*selection, "bar-unchanged");

  // The three ways a delivery can end here are drawn from separate sessions, since each one is
  // finished once its text has been delivered.
  for (const auto& [outcome, name] : {std::pair{DeliveryOutcome::replaced(), "replaced"},
                                      std::pair{DeliveryOutcome::pasted(false), "pasted-unverified"},
                                      std::pair{DeliveryOutcome::copied(), "copied"}}) {
    auto session = open(CommandBarSession::TargetKind::selection, "some words here");
    session->runItemWithID("tidy");
    // The capital and the full stop set this answer apart from the source, so there is a result to
    // deliver.
    host.chats.back().stream->send("Some words here.");
    host.chats.back().stream->finish();
    // Has to be set before deliver is called, as it is the result the host reports for that write.
    host.writeOutcome = outcome;
    session->deliver(CommandBarSession::Placement::replace);
    host.clock.advance(Seconds(0.1));
    ASSERT_EQ(session->phase(), Phase::delivered);
    grabBar(*session, QString("bar-delivered-") + name);
  }
}

TEST_F(CommandBarViewsTest, ViewShowsThePiecesOfItsPhase) {
  auto session = open(CommandBarSession::TargetKind::selection, "Good morning team");
  // Loaded once, with the session then changed under it: the checks read the view straight after
  // each change, so they also show that its bindings follow the session without a reload.
  QQuickItem* bar = views.load(commandBarViewUrl(), {{"session", QVariant::fromValue<QObject*>(session.get())}}, {580, 400});
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(find("menuList")->isVisible());
  EXPECT_FALSE(find("lastDictationSource")->isVisible());  // a selection shows no source area
  EXPECT_FALSE(find("resultPanel")->isVisible());
  session->setInstruction("make it short");
  EXPECT_TRUE(find("matchList")->isVisible());
  session->runInstruction();
  EXPECT_TRUE(find("resultPanel")->isVisible());
  // The result panel is there as soon as the request runs, but the switch between changes and
  // result waits for the finished answer, because a half-written one cannot be compared with the
  // source.
  EXPECT_FALSE(find("changesSwitch")->isVisible());
  host.chats.back().stream->send("Morning team");
  host.chats.back().stream->finish();
  EXPECT_TRUE(find("changesSwitch")->isVisible());
  EXPECT_TRUE(find("followUps")->isVisible());
  views.unload();
}

// What the source area says of the text the bar will change reaches a screen reader.
TEST_F(CommandBarViewsTest, TheSourceAreaReachesAScreenReader) {
  const struct {
    CommandBarSession::TargetKind kind;
    const char* source;
    // Each of these has to be reachable by itself: for a dictation the introduction and the
    // dictated words are two separate texts.
    std::vector<const char*> texts;
  } cases[] = {
      {CommandBarSession::TargetKind::typed, "", {"Select text in another app, or paste it here."}},
      {CommandBarSession::TargetKind::lastDictation,
       "see you at noon",
       {"Nothing is selected, so this edits what you just dictated:", "see you at noon"}},
  };
  for (const auto& c : cases) {
    auto session = open(c.kind, c.source);
    QQuickItem* bar = views.load(commandBarViewUrl(), {{"session", QVariant::fromValue<QObject*>(session.get())}}, {580, 600});
    ASSERT_NE(bar, nullptr);
    for (const char* text : c.texts) EXPECT_TRUE(testing::OffscreenViews::reachesNamed(bar, QString::fromUtf8(text))) << text;
    views.unload();
  }
}

// Each control of the bar, found by its spoken name and pressed as a screen reader presses it,
// does what it says to the session; what each phase shows appears and goes with it.
TEST_F(CommandBarViewsTest, EachControlPressedDoesItsOwnThing) {
  // One session serves all steps up to the first unload, and their order counts: the follow-up
  // chips need the preview in which the spoken instruction ends, and \"Try again\" needs the
  // failure just before it.
  auto session = open(CommandBarSession::TargetKind::selection, "Good morning team");
  QQuickItem* bar = views.load(commandBarViewUrl(), {{"session", QVariant::fromValue<QObject*>(session.get())}}, {580, 600});
  ASSERT_NE(bar, nullptr);

  press("Combine changes…");
  EXPECT_TRUE(session->combining());
  EXPECT_TRUE(find("combinePanel")->isVisible());
  EXPECT_FALSE(find("menuList")->isVisible());
  press("Shorter");  // the length row's first choice
  EXPECT_EQ(session->comboSummary(), "Makes it shorter, keeping every detail.");
  press("Back");
  EXPECT_FALSE(session->combining());
  EXPECT_TRUE(find("menuList")->isVisible());

  // Two languages are pressed in turn so that at least one press has to change the value,
  // whichever language was set at the start.
  press("German");
  EXPECT_EQ(session->translateLanguageQ().toStdString(), "German");
  press("English");
  EXPECT_EQ(session->translateLanguageQ().toStdString(), "English");

  // The button's spoken name contains the model in use. After the stronger one is chosen, the
  // button is therefore looked up under that model's name, and a choice that did not reach the
  // button would fail there.
  press(QStringLiteral("Model for this request: %1").arg(QString::fromStdString(session->commandModelName())));
  // The menu it opens offers both models; choosing one sets the request's model.
  const auto chooseModel = [&](const QString& text) {
    // The search follows object ownership, because an open menu's items are drawn in the window's
    // overlay and not inside the bar. The class is matched by name, as it is private to Qt Quick,
    // and isVisible leaves out items of a menu that is closed. Invoking the signal stands for a
    // click, and the return keeps the loop from touching items after the menu has reacted.
    for (QQuickItem* item : bar->findChildren<QQuickItem*>()) {
      if (item->inherits("QQuickMenuItem") && item->isVisible() && item->property("text").toString() == text) {
        QMetaObject::invokeMethod(item, "triggered");
        return;
      }
    }
    ADD_FAILURE() << "no menu item " << text.toStdString();
  };
  // In the menu the stronger model's name carries a suffix; in the button's spoken name, used two
  // lines below, it does not.
  chooseModel(QStringLiteral("%1 (stronger)").arg(QString::fromStdString(session->strongerModelName())));
  EXPECT_TRUE(session->useStronger());
  press(QStringLiteral("Model for this request: %1").arg(QString::fromStdString(session->strongerModelName())));
  chooseModel(QString::fromStdString(session->commandModelName()));
  EXPECT_FALSE(session->useStronger());

  press("Speak the instruction");
  EXPECT_EQ(session->phase(), Phase::listening);
  EXPECT_TRUE(find("listeningBanner")->isVisible());
  host.clock.advance(Seconds(1));
  // The button keeps its spoken name while it listens, so a second press of the same control ends
  // the recording, here after one second of the host's clock.
  press("Speak the instruction");
  EXPECT_EQ(session->phase(), Phase::transcribing);
  EXPECT_TRUE(find("transcribingRow")->isVisible());
  host.pendingTranscription({"make it short", ""});
  ASSERT_EQ(session->phase(), Phase::generating);
  // Exactly one request shows that combining, choosing a language and switching the model, all
  // done above, sent nothing by themselves.
  ASSERT_EQ(host.chats.size(), 1u);
  EXPECT_FALSE(find("changesSwitch")->isVisible());
  host.chats.back().stream->send("Morning team");
  host.chats.back().stream->finish();
  ASSERT_EQ(session->phase(), Phase::preview);

  press("Result");
  EXPECT_FALSE(session->showChanges());
  press("Changes");
  EXPECT_TRUE(session->showChanges());

  const struct {
    const char* chip;
    const char* action;
    const char* answer;
  } followUps[] = {{"Shorter still", "shorter", "Morning"}, {"More formal", "formal", "Good morning"}, {"As bullets", "bullets", "- Good morning"}};
  // Holds what the next chip has to send. The first sends \"Morning team\" and is answered
  // \"Morning\", the second sends \"Morning\" and is answered \"Good morning\", the third sends
  // that. Each answer differs from the text it refines, so it is not taken as unchanged.
  std::string result = "Morning team";
  for (const auto& f : followUps) {
    const auto chats = host.chats.size();
    press(f.chip);
    ASSERT_EQ(host.chats.size(), chats + 1) << f.chip;
    EXPECT_EQ(host.chats.back().user, "<text>\n" + result + "\n</text>") << f.chip;  // the result is refined
    // A chip's words and its action's title are not the same, so the expected label is looked up
    // by the action's id among the built-in ones.
    for (const auto& action : TextAction::builtIns()) {
      if (action.id == f.action) EXPECT_EQ(session->requestLabel().toStdString(), action.localizedTitle()) << f.chip;
    }
    host.chats.back().stream->send(f.answer);
    host.chats.back().stream->finish();
    result = f.answer;
  }
  // A menu row runs its action on the source; an answer that leaves it unchanged offers the
  // stronger model, and editing goes back.
  session->edit();
  // With words in the field the bar lists matches for them; emptied, it shows the menu, whose row
  // is pressed next.
  session->setInstruction("");
  press("Make it shorter");
  ASSERT_EQ(session->phase(), Phase::generating);
  EXPECT_EQ(host.chats.back().user, "<text>\nGood morning team\n</text>");
  host.chats.back().stream->send("Good morning team");
  host.chats.back().stream->finish();

  ASSERT_EQ(session->phase(), Phase::unchanged);
  EXPECT_TRUE(find("unchangedView")->isVisible());
  EXPECT_TRUE(find("retryStronger")->isVisible());
  // The title is read from the session's notice, so the test does not depend on its wording.
  press(session->unchangedNoticeQ().value("retryTitle").toString());
  EXPECT_EQ(host.chats.back().target.model, session->strongerModelName());
  host.chats.back().stream->finish("The service answered with an error (500).");
  ASSERT_EQ(session->phase(), Phase::failed);
  EXPECT_TRUE(find("tryAgain")->isVisible());
  // Counted before the press, so that the check proves a new request was made and not just that an
  // old one exists.
  const auto chats = host.chats.size();
  press("Try again");
  ASSERT_EQ(host.chats.size(), chats + 1);
  // Fails a second time to bring back the failed view, from which the instruction is then edited.
  host.chats.back().stream->finish("The service answered with an error (500).");
  press("Edit the instruction");
  EXPECT_EQ(session->phase(), Phase::composing);
  EXPECT_TRUE(find("composer")->isVisible());
  views.unload();

  // A typed source offers Paste, which fills it from the clipboard.
  auto typed = open(CommandBarSession::TargetKind::typed, "");
  views.load(commandBarViewUrl(), {{"session", QVariant::fromValue<QObject*>(typed.get())}}, {580, 600});
  EXPECT_TRUE(find("typedSource")->isVisible());
  EXPECT_FALSE(find("lastDictationSource")->isVisible());
  // Set after the view has loaded, so the text can reach the session only if it is read at the
  // moment Paste is pressed.
  host.clipboard = "Pasted words";
  press("Paste");
  EXPECT_EQ(typed->source(), "Pasted words");
  views.unload();
}

// While listening, the level ring lies between the disc and the symbol and is 26 + 10 × level
// across; it follows the level on a spring (which swings past a new size), or with Reduce Motion
// on a 0.12 s ease (which does not).
TEST_F(CommandBarViewsTest, TheMicrophoneRingSwellsInFrontOfTheDisc) {
  // Created before the view, so that the ring's animations run on stepped time from the start:
  // they move by what advance is given, and the widths below do not depend on how fast the machine
  // is.
  testing::SteppedAnimations time;
  views.tokens().setReduceMotion(false);
  auto session = open(CommandBarSession::TargetKind::selection, "Good morning team");
  QQuickItem* bar = views.load(commandBarViewUrl(), {{"session", QVariant::fromValue<QObject*>(session.get())}}, {580, 400});
  ASSERT_NE(bar, nullptr);
  QQuickItem* mic = find("micButton");
  QQuickItem* ring = find("levelRing");
  QQuickItem* disc = find("micDisc");
  QQuickItem* symbol = find("micSymbol");
  ASSERT_TRUE(mic && ring && disc && symbol);
  EXPECT_FALSE(ring->isVisible());
  EXPECT_EQ(symbol->property("name").toString(), "mic.fill");
  EXPECT_EQ(disc->property("color").value<QColor>(), views.tokens().primaryAt(0.06));

  // The button's own properties are set here, not the session's, which lets the test pick an exact
  // level without a recording.
  mic->setProperty("listening", true);
  EXPECT_TRUE(ring->isVisible());
  EXPECT_EQ(symbol->property("name").toString(), "waveform");
  EXPECT_EQ(disc->property("color").value<QColor>(), views.tokens().recording());
  // Siblings of equal z are painted in child order, later ones on top. An item with a different
  // parent would give the index -1 and fail one of the two comparisons.
  const auto layers = disc->parentItem()->childItems();
  EXPECT_LT(layers.indexOf(disc), layers.indexOf(ring));
  EXPECT_LT(layers.indexOf(ring), layers.indexOf(symbol));
  EXPECT_DOUBLE_EQ(ring->width(), 26);

  mic->setProperty("level", 1.0);
  double widest = 0;
  // Stepped frame by frame to catch the peak: one advance of 1000 ms would show just the end,
  // where the spring is back within 0.02 of 26 + 10 × 1 = 36.
  for (int t = 0; t < 1000; t += testing::SteppedAnimations::kFrame) {
    time.advance(testing::SteppedAnimations::kFrame);
    widest = std::max(widest, ring->width());
  }
  EXPECT_GT(widest, 36.2);  // a spring swings past its target
  EXPECT_NEAR(ring->width(), 36, 0.02);

  views.tokens().setReduceMotion(true);
  // Switching to reduced motion must not itself move a ring that is at rest.
  EXPECT_NEAR(ring->width(), 36, 0.02);
  mic->setProperty("level", 0.0);
  // 200 ms is more than the 120 ms the ease takes, so the ring has arrived at 26 + 10 × 0 = 26.
  time.advance(200);
  EXPECT_DOUBLE_EQ(ring->width(), 26);
  mic->setProperty("level", 1.0);
  // The ease takes 0.12 s, in and out.
  QObject* ease = ring->findChild<QObject*>("ringEase");
  ASSERT_NE(ease, nullptr);
  EXPECT_EQ(ease->property("duration").toInt(), 120);
  EXPECT_EQ(ease->property("easing").value<QEasingCurve>().type(), QEasingCurve::InOutQuad);
  // Starts again from zero; the spring's peak of over 36.2 would otherwise still stand and fail
  // the check below.
  widest = 0;
  for (int t = 0; t < 400; t += testing::SteppedAnimations::kFrame) {
    time.advance(testing::SteppedAnimations::kFrame);
    widest = std::max(widest, ring->width());
  }
  EXPECT_DOUBLE_EQ(widest, 36);  // an ease stops at its target
  EXPECT_DOUBLE_EQ(ring->width(), 36);
  views.unload();
}

// The header shows the icon the application's desktop entry names, and a placeholder tile for an
// application without one.
TEST_F(CommandBarViewsTest, HeaderShowsTheTargetApplicationsIcon) {
  // Made first, so that the data directory the desktop entry is written to lies in the test's home
  // and not in the user's.
  testing::ScopedHome home;
  const auto icon = home.path() / "notes-icon.png";
  QImage image(64, 64, QImage::Format_ARGB32);
  image.fill(QColor(230, 120, 20));
  ASSERT_TRUE(image.save(QString::fromStdString(icon.string())));
  // The entry's file name is the application's identifier plus \".desktop\", which is how the one
  // leads to the other. An absolute path as the icon is used as it stands, with no search through
  // icon themes.
  files::writeAtomically(paths::dataHome() / "applications" / "org.example.Notes.desktop",
                         "[Desktop Entry]\nName=Notes\nIcon=" + icon.string() + "\n");

  // No entry is written for the second identifier. The name shown stays the same in both runs, so
  // the identifier alone decides whether an icon is found.
  for (const auto& [identifier, found] : {std::pair{"org.example.Notes", true}, std::pair{"org.example.NoIcon", false}}) {
    CommandBarSession::Opening opening;
    opening.target.kind = CommandBarSession::TargetKind::selection;
    opening.source = "Good morning team";
    opening.bundleIdentifier = identifier;
    opening.appName = "Notes";
    opening.menu = menuWithEverything();
    auto session = host.open(std::move(opening));
    views.load(commandBarViewUrl(), {{"session", QVariant::fromValue<QObject*>(session.get())}}, {580, 400});
    QQuickItem* glyph = find("appGlyph");
    ASSERT_NE(glyph, nullptr);
    auto* drawnIcon = glyph->findChild<ApplicationIcon*>();
    ASSERT_NE(drawnIcon, nullptr);
    EXPECT_EQ(drawnIcon->found(), found) << identifier;
    EXPECT_EQ(drawnIcon->isVisible(), found);
    // Checked with and without an icon: the placeholder is as wide, so the header's text does not
    // shift.
    EXPECT_DOUBLE_EQ(glyph->width(), 18);
    if (found) views.grabLightDark("bar-header-app-icon");
    views.unload();
  }
}

// Both panels move when dragged by their background (the palette by its header row); a press on
// a control moves nothing.
TEST_F(CommandBarViewsTest, PanelsMoveWhenDraggedByTheirBackground) {
  auto session = open(CommandBarSession::TargetKind::selection, "Good morning team");
  ActionPaletteModel shown("Good morning team", TextAction::builtIns(), false, std::nullopt, {});
  struct Case {
    QUrl url;
    QVariantMap properties;
    QPointF press;  // in the view
    QPoint moved;
  };
  const Case cases[] = {
      {commandBarViewUrl(), {{"session", QVariant::fromValue<QObject*>(session.get())}}, {300, 6}, {40, 30}},
      {actionPaletteViewUrl(), {{"model", QVariant::fromValue<QObject*>(&shown)}}, {150, 14}, {40, 30}},
      {actionPaletteViewUrl(), {{"model", QVariant::fromValue<QObject*>(&shown)}}, {0, 0}, {0, 0}},  // the close button
  };
  for (const auto& c : cases) {
    QQuickItem* root = views.load(c.url, c.properties, {580, 400});
    ASSERT_NE(root, nullptr);
    QPointF press = c.press;
    // A case without movement takes its press point from the middle of the close button, wherever
    // the layout puts it, and not from the table.
    if (c.moved.isNull()) {
      QQuickItem* close = find("dismissButton");
      ASSERT_NE(close, nullptr);
      press = close->mapToScene(QPointF(close->width() / 2, close->height() / 2));
    }
    QQuickWindow& window = views.window();
    window.setPosition(100, 100);
    const QPoint start = window.position();
    // Reckoned from the window's first position and not updated as it moves, so the events tell
    // the pointer's path over the screen. For the bar the press at (300, 6) is (400, 106) on the
    // screen, the release is at (440, 136), and the window goes from (100, 100) to (140, 130).
    const QPointF global = QPointF(start) + press;
    auto send = [&](QEvent::Type type, QPointF offset, Qt::MouseButton button, Qt::MouseButtons buttons) {
      QMouseEvent event(type, press + offset, press + offset, global + offset, button, buttons, Qt::NoModifier);
      // Handled before the call returns, so the window's position can be checked without running
      // the event loop.
      QGuiApplication::sendEvent(&window, &event);
    };
    send(QEvent::MouseButtonPress, {}, Qt::LeftButton, Qt::LeftButton);
    // Two moves, to (20, 15) and then (40, 30), both counted from the press. A panel that added
    // them up would end 60 and 45 away instead of 40 and 30. A move names no button of its own but
    // reports the left one as held.
    send(QEvent::MouseMove, QPointF(c.moved) / 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, QPointF(c.moved), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPointF(c.moved), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(window.position() - start, c.moved) << c.url.toString().toStdString();
    views.unload();
  }
}

// Without a compositor the desktop shows a window's pixels as they are, translucency dropped: both
// panels' cards are then opaque to their square corners, outline included, light and dark. With
// one, the corners are rounded and the outline lets the desktop through, but the card does not:
// nothing blurs what lies behind it.
TEST_F(CommandBarViewsTest, WithoutACompositorTheCardsAreOpaqueToTheirCorners) {
  auto session = open(CommandBarSession::TargetKind::selection, "Good morning team");
  ActionPaletteModel shown("Good morning team", TextAction::builtIns(), false, std::nullopt, {});
  struct Case {
    QUrl url;
    QVariantMap properties;
    double radius;
  };
  const Case cases[] = {
      {commandBarViewUrl(), {{"session", QVariant::fromValue<QObject*>(session.get())}}, 16},
      {actionPaletteViewUrl(), {{"model", QVariant::fromValue<QObject*>(&shown)}}, 14},
  };
  struct Look {
    bool dark;
    int fill;     // the grey of the card without a compositor
    int outline;  // and of its outline
  };
  const Look looks[] = {{false, 255, 225}, {true, 17, 45}};
  for (const auto& c : cases) {
    for (const bool composited : {true, false}) {
      for (const Look& look : looks) {
        const std::string label = c.url.fileName().toStdString() + (composited ? " composited" : " alone") +
                                  (look.dark ? " dark" : " light");
        views.tokens().setDark(look.dark);
        // A copy, since the same case is loaded four times with a different value for the
        // compositor or the look.
        QVariantMap properties = c.properties;
        properties["composited"] = composited;
        QQuickItem* root = views.load(c.url, properties, {580, 400});
        ASSERT_NE(root, nullptr) << label;
        EXPECT_DOUBLE_EQ(root->property("cornerRadius").toDouble(), composited ? c.radius : 0) << label;
        QQuickItem* card = find("card");
        ASSERT_NE(card, nullptr) << label;
        EXPECT_DOUBLE_EQ(card->property("radius").toDouble(), composited ? c.radius : 0) << label;
        const QColor fill = card->property("color").value<QColor>();
        // A rectangle's border is an object of its own, so its colour is read in a second step.
        const QColor outline = card->property("border").value<QObject*>()->property("color").value<QColor>();
        EXPECT_EQ(fill.alpha(), 255) << label;
        // The card is grey, so one channel is enough; the tolerance of 1 allows for rounding when
        // the colour is made.
        EXPECT_NEAR(fill.red(), look.fill, 1) << label;
        if (composited) {
          EXPECT_LT(outline.alpha(), 255) << label;
        } else {
          EXPECT_EQ(outline.alpha(), 255) << label;
          EXPECT_NEAR(outline.red(), look.outline, 1) << label;
          EXPECT_NEAR(outline.blue(), look.outline, 1) << label;
          // For a person to look at: the panel at the size its window takes.
          root->setSize({root->implicitWidth(), std::ceil(root->implicitHeight())});
          views.window().resize(root->size().toSize());
          // \"CommandBarView.qml alone dark\" becomes \"CommandBarView-alone-dark\", a file name
          // of its own for each view and look.
          views.grab(QString::fromStdString(label).replace(' ', '-').remove(".qml"));
        }
        views.unload();
      }
    }
  }
  views.tokens().setDark(false);
}

// The footer's tint follows the card's bottom corners, rounded with a compositor and square
// without one, and lies evenly over the whole strip, light and dark.
TEST_F(CommandBarViewsTest, TheFooterTintFollowsTheCardsCorners) {
  auto session = open(CommandBarSession::TargetKind::selection, "Good morning team");
  for (const bool composited : {true, false}) {
    for (const bool dark : {false, true}) {
      const std::string label = std::string(composited ? "composited" : "alone") + (dark ? " dark" : " light");
      views.tokens().setDark(dark);
      QQuickItem* bar = views.load(commandBarViewUrl(),
                                   {{"session", QVariant::fromValue<QObject*>(session.get())}, {"composited", composited}},
                                   {580, 200});
      ASSERT_NE(bar, nullptr) << label;
      testing::OffscreenViews::settle(20);
      views.window().resize(580, static_cast<int>(std::ceil(bar->implicitHeight())));
      bar->setHeight(bar->implicitHeight());
      QQuickItem* footer = find("footer");
      ASSERT_TRUE(footer != nullptr && footer->isVisible()) << label;
      // Widened to whole pixels. The last row of such a rectangle is one less than the rows
      // counted from the top: a bar 312.4 high has a window of 313 rows, and the footer has to end
      // in row 312.
      const QRect strip = footer->mapRectToScene(footer->boundingRect()).toAlignedRect();
      ASSERT_EQ(strip.bottom(), static_cast<int>(std::ceil(bar->implicitHeight())) - 1) << label;
      const QImage image = views.grab(QString::fromStdString("footer-" + label).replace(' ', '-'));
      // Colours are compared by name, which makes a failure print them readably.
      const auto at = [&](int x, int y) { return image.pixelColor(x, y).name().toStdString(); };
      // Taken at the middle of the strip and three rows up, clear of the outline and of both
      // corners; the other samples are measured against it.
      const std::string tint = at(strip.center().x(), strip.bottom() - 3);
      EXPECT_EQ(at(strip.center().x(), strip.top() + 2), tint) << label << ": the strip is tinted unevenly";
      EXPECT_EQ(at(strip.left() + 3, strip.top() + 2), tint) << label;
      // Inside the outline at the bottom corners: the tint where the card is square.
      for (const int x : {strip.left() + 2, strip.right() - 2}) {
        // With a radius of 16, the middle of this pixel lies 2.5 from both edges, so 13.5 across
        // and 13.5 down from the corner's centre. That is about 19.1 away, outside the curve, and
        // there must be no tint there.
        if (composited) {
          EXPECT_NE(at(x, strip.bottom() - 2), tint) << label << ": the rounded card's corner is tinted";
        } else {
          EXPECT_EQ(at(x, strip.bottom() - 2), tint) << label << ": the square card's corner is left untinted";
        }
      }
      views.unload();
    }
  }
  views.tokens().setDark(false);
}

// The highlighted action's description shows whole in the footer at every width the bar takes,
// the footer growing for it, and the session's texts are not cut.
TEST_F(CommandBarViewsTest, TheFooterShowsTheWholeDescription) {
  auto session = open(CommandBarSession::TargetKind::selection, "Good morning team");
  for (const int width : {420, 580, 760}) {
    QQuickItem* bar = views.load(commandBarViewUrl(), {{"session", QVariant::fromValue<QObject*>(session.get())}},
                                 {double(width), 400});
    ASSERT_NE(bar, nullptr);
    testing::OffscreenViews::settle(20);
    QQuickItem* detail = find("entryDetail");
    ASSERT_TRUE(detail != nullptr && detail->isVisible()) << width;
    // An empty text is never truncated, so without this the next check could pass with nothing
    // shown.
    EXPECT_FALSE(detail->property("text").toString().isEmpty()) << width;
    EXPECT_FALSE(detail->property("truncated").toBool()) << width << ": " << detail->property("text").toString().toStdString();
    QQuickItem* footer = find("footer");
    // The narrower the bar, the more lines the description wraps to, and the footer has to be at
    // least that high; half a point is allowed for rounding.
    EXPECT_GE(footer->height() + 0.5, detail->height()) << width;
    views.grab(QStringLiteral("footer-description-%1").arg(width));
    views.unload();
  }
}

TEST_F(CommandBarViewsTest, PaletteShowsItsStates) {
  std::vector<TextAction> actions;
  // Three actions keep the palette small; they stay in the order of the built-in list, whatever
  // the order of the ids here.
  for (const auto& action : TextAction::builtIns()) {
    if (action.id == "tidy" || action.id == "shorter" || action.id == "bullets") actions.push_back(action);
  }
  std::vector<std::string> picks;
  ActionPaletteModel::Callbacks callbacks;
  callbacks.pick = [&](const TextAction& action, const std::string&) { picks.push_back(action.id); };
  ActionPaletteModel shown("Let's meet on Thursday at ten and go through the launch plan together.", actions, false,
                           "Ctrl+Alt Space", callbacks);
  QQuickItem* palette =
      views.load(actionPaletteViewUrl(), {{"model", QVariant::fromValue<QObject*>(&shown)}}, {300, 320});
  ASSERT_NE(palette, nullptr);
  views.window().resize(300, static_cast<int>(palette->implicitHeight()));
  views.grabLightDark("palette-actions");
  EXPECT_EQ(testing::OffscreenViews::controlFaults(palette).join(", ").toStdString(), "");
  shown.setWorking(true);
  // Working replaces the list of actions, which can change the palette's height, so the window is
  // fitted again before the grab.
  views.window().resize(300, static_cast<int>(palette->implicitHeight()));
  EXPECT_TRUE(find("working")->isVisible());
  EXPECT_FALSE(find("actions")->isVisible());
  views.grabLightDark("palette-working");
  views.unload();

  ActionPaletteModel editable("", actions, true, std::nullopt, {});
  palette = views.load(actionPaletteViewUrl(), {{"model", QVariant::fromValue<QObject*>(&editable)}}, {300, 200});
  ASSERT_NE(palette, nullptr);
  // There is neither a text nor a callback here. A prompt without a text would be dropped by
  // submitPrompt in any case.
  EXPECT_FALSE(find("promptRow")->isVisible());
  views.grabLightDark("palette-editable-empty");
  EXPECT_EQ(testing::OffscreenViews::controlFaults(palette).join(", ").toStdString(), "");
  views.unload();
}

// The palette's controls pressed as a screen reader presses them: each action row picks its
// action with the text, "More…" opens the bar, "Rewrite" sends the typed prompt only when there
// is one, "Close" dismisses except while working, and "Paste" takes the clipboard's text.
TEST_F(CommandBarViewsTest, PaletteControlsPressedDoTheirOwnThing) {
  std::vector<TextAction> actions;
  for (const auto& action : TextAction::builtIns()) {
    if (action.id == "tidy" || action.id == "shorter" || action.id == "bullets") actions.push_back(action);
  }
  std::vector<std::pair<std::string, std::string>> picks;
  std::vector<std::optional<std::string>> mores;
  int dismissals = 0;
  // Padded with blanks and a line break to show that Paste trims: the model ends up with \"pasted
  // words\".
  std::optional<std::string> clipboard = "  pasted words \n";
  ActionPaletteModel::Callbacks callbacks;
  callbacks.pick = [&](const TextAction& action, const std::string& text) { picks.emplace_back(action.id, text); };
  callbacks.more = [&](const std::optional<std::string>& instruction) { mores.push_back(instruction); };
  callbacks.dismiss = [&] { ++dismissals; };
  callbacks.clipboardText = [&] { return clipboard; };
  ActionPaletteModel model("", actions, true, std::nullopt, callbacks);
  ASSERT_NE(views.load(actionPaletteViewUrl(), {{"model", QVariant::fromValue<QObject*>(&model)}}, {300, 360}), nullptr);

  // Comes first because the model starts empty and the picks below are expected to carry the
  // pasted text.
  press("Paste");
  EXPECT_EQ(model.text(), "pasted words");
  testing::OffscreenViews::settle(30);
  for (const TextAction& action : actions) {
    press(QString::fromStdString(action.localizedTitle()));
    ASSERT_FALSE(picks.empty()) << action.id;
    EXPECT_EQ(picks.back(), std::make_pair(action.id, std::string("pasted words")));
  }
  // The loop looks at the latest pick alone; the total shows that no press picked twice.
  EXPECT_EQ(picks.size(), actions.size());

  press("More\u2026");
  ASSERT_EQ(mores.size(), 1u);
  EXPECT_EQ(mores.back(), std::nullopt);

  press("Rewrite");  // nothing typed: nothing is sent
  ASSERT_EQ(mores.size(), 1u);
  model.setCustomPrompt("  warmer ");
  press("Rewrite");
  ASSERT_EQ(mores.size(), 2u);
  EXPECT_EQ(mores.back(), std::optional<std::string>("warmer"));

  model.setWorking(true);
  press("Close");
  EXPECT_EQ(dismissals, 0);
  model.setWorking(false);
  press("Close");
  EXPECT_EQ(dismissals, 1);
  views.unload();
}

// Needs no view, so it calls the model directly, without the fixture.
TEST(ActionPaletteModelTest, PreviewAndSubmitTrimTheirTexts) {
  std::vector<std::optional<std::string>> mores;
  std::vector<bool> prompting;
  ActionPaletteModel::Callbacks callbacks;
  callbacks.more = [&](const std::optional<std::string>& instruction) { mores.push_back(instruction); };
  callbacks.prompting = [&](bool on) { prompting.push_back(on); };
  ActionPaletteModel model("two\nwords", {}, false, std::nullopt, callbacks);
  EXPECT_EQ(model.previewText(), "two words");
  model.setText(QString(121, 'a'));
  EXPECT_EQ(model.previewText(), QString(117, 'a') + "…");
  model.setText(QString(120, 'a'));
  EXPECT_EQ(model.previewText(), QString(120, 'a'));
  model.setText(" \n ");
  EXPECT_EQ(model.previewText(), "Transcript");

  model.submitPrompt("shorter");  // no text: nothing
  EXPECT_TRUE(mores.empty());
  model.setText("Some text");
  model.submitPrompt("   ");
  EXPECT_TRUE(mores.empty());
  EXPECT_FALSE(model.canSubmitPrompt());
  // Reaches the same callback as more() does, but with the trimmed instruction, which the model
  // also keeps as its prompt; more() below passes none.
  model.submitPrompt("  shorter \n");
  EXPECT_EQ(mores, (std::vector<std::optional<std::string>>{"shorter"}));
  EXPECT_EQ(model.customPrompt(), "shorter");
  model.setCustomPrompt("");
  model.promptEnded();
  EXPECT_EQ(prompting.back(), false);
  model.more();
  EXPECT_EQ(mores.back(), std::nullopt);
}

TEST(ActionPaletteModelTest, PicksAndPastesReachTheirCallbacksOnlyWithSomethingToGive) {
  std::vector<std::string> picked;
  std::optional<std::string> clipboard;
  ActionPaletteModel::Callbacks callbacks;
  callbacks.pick = [&](const TextAction& action, const std::string& text) { picked.push_back(action.id + ":" + text); };
  // The list has to hold at least two actions, as the first two are taken from it by index.
  const auto& actions = TextAction::builtIns();
  ActionPaletteModel bare("hello", {actions[0], actions[1]}, true, std::nullopt, callbacks);
  bare.paste();  // no clipboard to read: nothing
  EXPECT_EQ(bare.text(), "hello");
  // With two actions, 0 and 1 are picked in turn, while -1 and 2 lie just outside the list and
  // must do nothing.
  for (int index : {-1, 0, 1, 2}) bare.pick(index);
  EXPECT_EQ(picked, (std::vector<std::string>{actions[0].id + ":hello", actions[1].id + ":hello"}));

  // Captures the variable by reference, so the value assigned after the model is built is what its
  // next paste reads.
  callbacks.clipboardText = [&] { return clipboard; };
  ActionPaletteModel model("hello", {}, true, std::nullopt, callbacks);
  model.paste();  // an empty clipboard leaves the text
  EXPECT_EQ(model.text(), "hello");
  clipboard = "  pasted words \n";
  model.paste();
  EXPECT_EQ(model.text(), "pasted words");
}

}  // namespace
}  // namespace quillory
