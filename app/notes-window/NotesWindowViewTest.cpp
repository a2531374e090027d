// The notes window's views offscreen, in each state, in light and dark and at the largest text
// size; the grabs go to test-output/notes-window/ for a person to look at.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <thread>

#include "app/audio/AudioPlayback.h"
#include "app/audio/AudioTestSupport.h"
#include "app/audio/qml/ImportCard.h"
#include "app/notes-window/AskNotesModel.h"
#include "app/notes-window/FakeNotesWindowHost.h"
#include "app/notes-window/HistoryWindowController.h"
#include "app/notes-window/InsightsModel.h"
#include "app/notes-window/NoteActionBarModel.h"
#include "app/notes-window/NoteDetailModel.h"
#include "app/notes-window/NotesCommandMenuModel.h"
#include "app/notes-window/NotesWorkspace.h"
#include "app/ui-kit/TestWav.h"
#include "app/ui-kit/Tokens.h"
#include "platform/audio/AudioFile.h"
#include "platform/audio/FakeAudioOutput.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "tests/support/offscreen-views/OffscreenViews.h"

namespace quillory {
namespace {

using namespace std::chrono;

class NotesWindowViewTest : public ::testing::Test {
 protected:
  NotesWindowViewTest() {
    HistoryStore::Options options;
    options.file = folder.path() / "history.json";
    options.clock = &clock;
    store = std::make_unique<HistoryStore>(std::move(options));
    registerNotesWindowViews();
  }
  ~NotesWindowViewTest() override { views.unload(); }

  Transcript add(std::string text, minutes ago, std::optional<std::string> app = std::nullopt,
                 Transcript::Delivery::Result result = Transcript::Delivery::Result::checked) {
    Transcript note = Transcript::make(std::move(text), clock.wallNow() - ago, 42, "m");
    if (app) note.delivery = Transcript::Delivery{*app, std::nullopt, result, note.createdAt};
    store->add(note);
    return note;
  }

  static TodoItem todoItem(std::string title, bool done) {
    TodoItem item;
    item.id = Uuid::random();
    item.title = std::move(title);
    item.done = done;
    return item;
  }

  void addSampleNotes() {
    add("Call the plumber about the kitchen sink before Friday, and ask whether the old pipes need replacing too.",
        minutes(20), "Mail");
    Transcript rewritten = add("Dear Anna, thank you for the lovely dinner on Saturday. The lemon tart was the best I have had in years.",
                               minutes(95), "Text Editor");
    rewritten.versions = {Revision{"dear anna thanks for dinner saturday the lemon tart was great", "Dictated", rewritten.createdAt},
                          Revision{"Dear Anna, thanks for dinner on Saturday. The lemon tart was great.", "Polished", rewritten.createdAt}};
    store->replace(rewritten);
    Transcript starred = add("Ideas for the garden: raised beds along the fence, a bench under the apple tree.", hours(26), "Notes");
    store->setStarred(starred.id, true);
    Transcript todo = add("Tomorrow: renew the passport, book the train to Leeds, water the plants.", hours(30));
    todo.plan = TodoPlan{};
    todo.plan->groups = {TodoGroup{Uuid::random(), "Errands", {todoItem("Renew the passport", true), todoItem("Book the train", false)}}};
    store->replace(todo);
    add("Meeting notes: the launch moves to March; Priya owns the checklist.", hours(24 * 3), "Slack",
        Transcript::Delivery::Result::copied);
  }

  void open(bool load = true, QSizeF size = QSizeF(1180, 760)) {
    workspace = std::make_unique<NotesWorkspace>(NotesWorkspace::Services{
        .notes = *store,
        .scheduler = clock,
        .host = &host,
        .background = [this](std::function<void()> job) { if (runJobs) job(); },
        .toMain = [](std::function<void()> work) { work(); },
        .calendar = [] { return Calendar("Europe/Berlin", "en_US"); },
        .makeImport = [this](const std::filesystem::path& file, std::function<void(ImportJob&)> finished) {
          // The sound is still being read: the card shows its first stage until the job ends.
          MediaSlicer waiting{[](const std::filesystem::path&, const std::filesystem::path&, std::stop_token stop) -> double {
                                while (!stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                throw audio::AudioCancelled();
                              },
                              {}};
          return std::make_unique<ImportJob>(file, std::weak_ptr<ImportHost>(), [](std::function<void()>) {},
                                             std::move(finished), folder.path(), waiting);
        },
    });
    runJobs = load;
    detail = std::make_unique<NoteDetailModel>(*workspace, *store, &host);
    insights = std::make_unique<InsightsModel>(*store, clock, [] { return Calendar("Europe/Berlin", "en_US"); });
    ask = std::make_unique<AskNotesModel>(*workspace, *store, &host, clock,
                                          [] { return Calendar("Europe/Berlin", "en_US_POSIX"); });
    commandMenu = std::make_unique<NotesCommandMenuModel>(*workspace, *store, *ask, &host);
    workspace->attach(std::nullopt);
    root = views.load(QUrl("qrc:/notes-window/NotesWindowView.qml"),
                      {{"workspace", QVariant::fromValue<QObject*>(workspace.get())},
                       {"detail", QVariant::fromValue<QObject*>(detail.get())},
                       {"insights", QVariant::fromValue<QObject*>(insights.get())},
                       {"ask", QVariant::fromValue<QObject*>(ask.get())},
                       {"commandMenu", QVariant::fromValue<QObject*>(commandMenu.get())},
                       {"host", QVariant::fromValue<QObject*>(&host)},
                       {"importCardUrl", importCardUrl()}},
                      size);
    ASSERT_NE(root, nullptr);
  }

  QQuickItem* find(const QString& name) { return testing::OffscreenViews::findItem(root, name); }
  // The control a screen reader finds by its spoken name (null when none shows).
  QQuickItem* named(const QString& name) { return testing::OffscreenViews::findNamed(root, name); }
  // Presses the control with that spoken name (below `within`, else anywhere) as a screen reader
  // does.
  void pressNamed(const QString& name, QQuickItem* within = nullptr) {
    QQuickItem* item = testing::OffscreenViews::findNamed(within != nullptr ? within : root, name);
    ASSERT_NE(item, nullptr) << name.toStdString();
    ASSERT_TRUE(testing::OffscreenViews::press(item)) << name.toStdString();
    testing::OffscreenViews::settle(30);
  }
  // The stored note whose text begins so.
  Transcript stored(const std::string& start) {
    for (const Transcript& note : store->items()) {
      if (note.text.rfind(start, 0) == 0) return note;
    }
    ADD_FAILURE() << start;
    return {};
  }
  // Selects the stored note whose text begins so, and lets the pane's entrance end.
  Uuid selectNote(const std::string& start) {
    for (const Transcript& note : store->items()) {
      if (note.text.rfind(start, 0) != 0) continue;
      if (workspace->selection() == note.id) return note.id;
      workspace->select(note.id);
      testing::OffscreenViews::settle(400);
      return note.id;
    }
    ADD_FAILURE() << start;
    return Uuid::random();
  }
  // A pop-up menu by its object name, and whether it is open.
  QObject* menu(const QString& name) {
    QObject* found = root->findChild<QObject*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
  }
  // An open menu lies inside the window and clear of the button that opened it.
  void expectClearOf(const QString& name, QQuickItem* button) {
    auto* content = menu(name)->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(content != nullptr && button != nullptr) << name.toStdString();
    QQuickItem* popup = content->parentItem();
    const QRectF shown = popup->mapRectToScene(popup->boundingRect());
    const QRectF pressed = button->mapRectToScene(button->boundingRect());
    EXPECT_TRUE(QRectF(QPointF(0, 0), root->size()).contains(shown)) << name.toStdString();
    EXPECT_FALSE(shown.intersects(pressed)) << name.toStdString();
  }
  // Menu rows read in the ink of the appearance, a destructive one in the danger colour, light
  // and dark.
  void expectReadable(QQuickItem* row, const QString& destructive) {
    for (bool dark : {false, true}) {
      views.tokens().setDark(dark);
      testing::OffscreenViews::settle(20);
      const auto colour = [](QQuickItem* item) { return item->property("contentItem").value<QQuickItem*>()->property("color").value<QColor>(); };
      EXPECT_EQ(colour(row), views.tokens().ink()) << dark;
      EXPECT_EQ(colour(named(destructive)), views.tokens().danger()) << dark;
    }
    views.tokens().setDark(false);
  }
  bool isOpen(const QString& name) { return menu(name) != nullptr && menu(name)->property("opened").toBool(); }
  std::string lastHeard() const { return host.log.empty() ? std::string() : host.log.back(); }

  // The control is shown disabled, and a screen reader's press of it reaches no model.
  void expectPressOfDisabledDoesNothing(const char* name) {
    testing::OffscreenViews::settle(30);
    QQuickItem* control = named(QString::fromUtf8(name));
    ASSERT_NE(control, nullptr) << name;
    EXPECT_FALSE(control->isEnabled()) << name;
    host.log.clear();
    testing::OffscreenViews::press(control);
    EXPECT_TRUE(host.log.empty()) << name << ": " << lastHeard();
  }
  void click(const QString& name) {
    QQuickItem* item = find(name);
    ASSERT_NE(item, nullptr) << name.toStdString();
    QMetaObject::invokeMethod(item, "clicked");
    testing::OffscreenViews::settle(50);
  }
  void grab(const QString& name) {
    testing::OffscreenViews::settle(150);
    EXPECT_EQ(testing::OffscreenViews::controlFaults(views.item()).join(", ").toStdString(), "") << name.toStdString();
    views.grabLightDark(name);
  }

  testing::OffscreenViews views{"notes-window"};
  files::PrivateTempDir folder;
  VirtualScheduler clock{WallTime(sys_days{year{2026} / 12 / 16} + hours(15))};
  std::unique_ptr<HistoryStore> store;
  testing::FakeNotesWindowHost host;
  bool runJobs = true;
  std::unique_ptr<NotesWorkspace> workspace;
  std::unique_ptr<NoteDetailModel> detail;
  std::unique_ptr<InsightsModel> insights;
  std::unique_ptr<AskNotesModel> ask;
  std::unique_ptr<NotesCommandMenuModel> commandMenu;
  QQuickItem* root = nullptr;
};

TEST_F(NotesWindowViewTest, LoadingAndEmptyStates) {
  open(false);
  EXPECT_TRUE(find("placeholder")->isVisible());
  grab("loading");
  views.unload();

  open();
  EXPECT_TRUE(find("emptyState")->isVisible());
  EXPECT_TRUE(find("noSelection")->isVisible());
  // A screen reader hears what the empty panes say.
  EXPECT_TRUE(testing::OffscreenViews::reachesNamed(
      root, "No notes yet. Press the record shortcut and speak: every dictation is kept here."));
  EXPECT_TRUE(testing::OffscreenViews::reachesNamed(root, "Nothing selected. Pick a note, or dictate a new one."));
  grab("no-notes");
}

TEST_F(NotesWindowViewTest, TheImportDialogIsMadeAtItsFirstOpening) {
  open();
  QQuickItem* deferred = find("mediaDialog");
  ASSERT_NE(deferred, nullptr);
  EXPECT_EQ(deferred->property("item").value<QObject*>(), nullptr);
  QObject* first = nullptr;
  for (int opening = 0; opening < 2; ++opening) {
    ASSERT_TRUE(QMetaObject::invokeMethod(commandMenu.get(), "importRequested"));
    testing::OffscreenViews::settle(30);
    QObject* dialog = deferred->property("item").value<QObject*>();
    ASSERT_NE(dialog, nullptr);
    if (opening == 0) first = dialog;
    EXPECT_EQ(dialog, first);
    EXPECT_TRUE(dialog->property("visible").toBool());
    EXPECT_EQ(dialog->property("title").toString(), "Choose recordings, voice memos or videos to turn into notes.");
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "reject"));
    testing::OffscreenViews::settle(30);
    EXPECT_FALSE(dialog->property("visible").toBool());
  }
}

TEST_F(NotesWindowViewTest, ListDetailSearchAndScopes) {
  addSampleNotes();
  open();
  EXPECT_FALSE(find("emptyState")->isVisible());
  EXPECT_EQ(find("notesList")->property("count").toInt(), 5);
  EXPECT_TRUE(find("notesList")->isVisible());
  EXPECT_EQ(find("titleField")->property("text").toString().left(20), "Call the plumber abo");
  EXPECT_EQ(find("position")->property("text").toString(), "1 / 5");
  EXPECT_EQ(find("resultLine")->property("text").toString(), "5 notes");
  // A screen reader hears what the list's head says, and each sidebar row's count as the row's
  // description.
  for (const char* text : {"5", "5 notes", "Newest first", "Apps"}) {
    EXPECT_TRUE(testing::OffscreenViews::reachesNamed(root, QString::fromUtf8(text))) << text;
  }
  const struct {
    const char* row;
    const char* count;
  } counts[] = {{"All notes", "5 notes"}, {"Starred", "1 note"}, {"Slack", "1 note"}};
  for (const auto& c : counts) {
    QQuickItem* item = testing::OffscreenViews::findNamed(root, QString::fromUtf8(c.row));
    ASSERT_NE(item, nullptr) << c.row;
    EXPECT_EQ(QAccessible::queryAccessibleInterface(item)->text(QAccessible::Description).toStdString(), c.count) << c.row;
  }
  grab("list");

  workspace->moveSelection(1);
  click("tab-history");
  EXPECT_TRUE(find("versions")->isVisible());
  grab("history");
  click("restore-1");
  ASSERT_FALSE(host.log.empty());
  EXPECT_EQ(host.log.back(), "revert");
  ASSERT_FALSE(workspace->toasts()->items().empty());
  EXPECT_EQ(workspace->toasts()->items().front().message, "Restored the original dictation");

  click("tab-text");
  // A rewrite of this note, under review and compared.
  TextAction formal;
  formal.id = "formal";
  formal.title = "More formal";
  formal.instruction = "Be formal.";
  host.actions = {formal};
  click("rewriteButton");
  EXPECT_TRUE(find("rewritePicker")->isVisible());
  // The toast of the restore above stays clear of the open picker.
  const auto sceneRect = [](QQuickItem* item) { return item->mapRectToScene(item->boundingRect()); };
  const QRectF toastCard = sceneRect(find("toasts"));
  EXPECT_FALSE(toastCard.intersects(sceneRect(find("rewritePicker")))) << "toast over the picker";
  EXPECT_FALSE(toastCard.intersects(sceneRect(find("actionBar"))));
  grab("rewrite-picker");
  workspace->setRewriteOpen(false);  // the picker closes itself when it picks
  workspace->rewrite(detail->noteId(), QStringLiteral("formal"));
  Transcript rewritten = *detail->note();
  const std::string dictated = rewritten.text;
  rewritten.text = "Dear Anna, many thanks for the lovely dinner on Saturday; the lemon tart was superb.";
  store->replace(rewritten);
  host.finishRewrite(rewritten.id);
  EXPECT_TRUE(find("actionRow-review")->isVisible());
  click("compareRewrite");
  EXPECT_TRUE(find("reviewComparison")->isVisible());
  grab("rewrite-review-compare");
  click("undoRewrite");
  EXPECT_EQ(detail->text().toStdString(), dictated);

  workspace->moveSelection(2);  // the note with to-dos
  EXPECT_TRUE(find("planCard")->isVisible());
  EXPECT_EQ(find("todoProgress")->property("text").toString(), "1/2");
  grab("todos");
  click("todo-Book the train");
  EXPECT_EQ(host.log.back().rfind("toggle ", 0), 0u);
  workspace->moveSelection(-2);
  click("editButton");
  EXPECT_TRUE(find("editor")->isVisible());
  grab("editing");
  click("cancelButton");

  workspace->setQuery("lemon");
  clock.advance(milliseconds(60));
  EXPECT_EQ(workspace->visibleCount(), 1);
  EXPECT_EQ(find("resultLine")->property("text").toString(), "1 result");
  grab("search-one-result");

  workspace->setQuery("zebra crossing");
  clock.advance(milliseconds(60));
  EXPECT_TRUE(find("emptyState")->isVisible());
  EXPECT_TRUE(testing::OffscreenViews::reachesNamed(
      root, "No notes match \u201czebra crossing\u201d. Try fewer words, or search all notes."));
  grab("search-nothing");

  workspace->setQuery("");
  workspace->setScope(QStringLiteral("attention"));
  clock.advance(milliseconds(60));
  EXPECT_EQ(workspace->visibleCount(), 1);
  grab("scope-attention");

  ASSERT_TRUE(workspace->importFiles({QUrl::fromLocalFile("/media/Interview with Anna.m4a")}));
  EXPECT_TRUE(find("importCards")->isVisible());
  grab("import-running");

  workspace->setScope(QStringLiteral("app"), QStringLiteral("Mail"));
  workspace->deleteNote(workspace->selectionText());
  grab("deleted-with-toast");
}

// The note's top bar and the review row, each button pressed as a screen reader presses it,
// after checking the name it is read by: moves, star, delete and keeping a rewrite.
TEST_F(NotesWindowViewTest, TopBarAndReviewButtonsPressed) {
  addSampleNotes();
  open();
  const auto press = [&](const char* name, const char* spoken) {
    QQuickItem* item = find(QString::fromUtf8(name));
    ASSERT_NE(item, nullptr) << name;
    ASSERT_TRUE(item->isVisible()) << name;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(item);
    ASSERT_TRUE(face != nullptr && face->actionInterface() != nullptr) << name;
    EXPECT_EQ(face->text(QAccessible::Name).toStdString(), spoken);
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    testing::OffscreenViews::settle(50);
  };
  const struct {
    const char* button;
    const char* spoken;
    int row;
  } moves[] = {{"next", "Next note (\u2193)", 1}, {"next", "Next note (\u2193)", 2}, {"previous", "Previous note (\u2191)", 1}};
  for (const auto& m : moves) {
    press(m.button, m.spoken);
    EXPECT_EQ(workspace->selectedRow(), m.row) << m.button;
    EXPECT_EQ(find("position")->property("text").toString(), QStringLiteral("%1 / 5").arg(m.row + 1));
  }

  const Uuid anna = detail->note()->id;
  press("starButton", "Star (S)");
  EXPECT_TRUE(store->find(anna)->isStarred);
  press("starButton", "Unstar (S)");
  EXPECT_FALSE(store->find(anna)->isStarred);

  // A rewrite under review, kept: the row goes, the new text stays, and the toast can undo it.
  TextAction formal;
  formal.id = "formal";
  formal.title = "More formal";
  formal.instruction = "Be formal.";
  host.actions = {formal};
  workspace->rewrite(detail->noteId(), QStringLiteral("formal"));
  Transcript rewritten = *detail->note();
  rewritten.text = "Dear Anna, many thanks for the lovely dinner on Saturday.";
  store->replace(rewritten);
  host.finishRewrite(rewritten.id);
  press("keepRewrite", "Keep");
  EXPECT_TRUE(workspace->reviewNoteId().isEmpty());
  const QQuickItem* reviewRow = find("actionRow-review");
  EXPECT_TRUE(reviewRow == nullptr || !reviewRow->isVisible());
  EXPECT_EQ(store->find(anna)->text, rewritten.text);
  ASSERT_FALSE(workspace->toasts()->items().empty());
  EXPECT_EQ(workspace->toasts()->items().back().message, "Rewritten as More formal");

  press("deleteButton", "Delete (Ctrl+Delete)");
  EXPECT_TRUE(workspace->hasPendingDelete(anna));
  EXPECT_NE(detail->note()->id, anna);
  EXPECT_EQ(workspace->visibleCount(), 4);
}

// The note's action bar in each of its rows, and the sidebar's settings button: each button is
// named and, pressed as a screen reader presses it, asks the host for what it says.
TEST_F(NotesWindowViewTest, ActionBarButtonsPressedInEachRow) {
  using Phase = NotesWindowHost::Dictation::Phase;
  addSampleNotes();
  open();
  const Uuid shown = detail->note()->id;
  const std::string text = detail->note()->text;
  const NotesWindowHost::Dictation recording{.phase = Phase::recording, .continuing = shown, .liveText = "and more",
                                             .isRecording = true, .level = 0.5f, .elapsed = 3};
  const NotesWindowHost::Dictation failed{.phase = Phase::failure, .failureMessage = "The service did not answer.",
                                          .continuing = shown, .canRetryPending = true,
                                          .retryPendingTitle = "Transcribe again"};
  const struct {
    const NotesWindowHost::Dictation* take;  // null: idle
    const char* button;
    std::string heard;
  } cases[] = {{nullptr, "continueButton", "dictate"},
               {nullptr, "insertButton", "send " + text},
               {nullptr, "copyButton", "copy " + text},
               {nullptr, "settingsButton", "settings"},
               {&recording, "pauseButton", "pause"},
               {&recording, "stopButton", "dictate"},
               {&recording, "cancelButton", "cancel"},
               {&failed, "retryButton", "retry"},
               {&failed, "discardButton", "discard"}};
  for (const auto& c : cases) {
    host.setTake(c.take ? *c.take : NotesWindowHost::Dictation{});
    testing::OffscreenViews::settle(50);
    QQuickItem* button = nullptr;
    for (QQuickItem* item : root->findChildren<QQuickItem*>()) {
      if (item->objectName() == QString::fromUtf8(c.button) && item->isVisible()) button = item;
    }
    ASSERT_NE(button, nullptr) << c.button;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(face, nullptr) << c.button;
    EXPECT_FALSE(face->text(QAccessible::Name).isEmpty()) << c.button;
    host.log.clear();
    ASSERT_TRUE(testing::OffscreenViews::press(button)) << c.button;
    EXPECT_EQ(host.log, std::vector<std::string>{c.heard}) << c.button;
  }
  host.setTake({});
  testing::OffscreenViews::settle(50);
  // The sidebar's rows: a scope is chosen, Insights shown.
  ASSERT_TRUE(testing::OffscreenViews::press(find("insightsButton")));
  EXPECT_TRUE(workspace->showsInsights());
  ASSERT_TRUE(testing::OffscreenViews::press(find("scope-starred")));
  EXPECT_FALSE(workspace->showsInsights());
  EXPECT_EQ(workspace->scope().kind, NotesScope::Kind::starred);
  ASSERT_TRUE(testing::OffscreenViews::press(find("rewriteButton")));
  EXPECT_TRUE(workspace->isRewriteOpen());
}

// The note pane's bar, to-do section and recording in their states.
TEST_F(NotesWindowViewTest, NoteDetailStates) {
  using Phase = NotesWindowHost::Dictation::Phase;
  host.folder = folder.path();
  Transcript note = add("Plan the launch: book the venue, write the press note, and invite the team for Friday.", minutes(5),
                        "Text Editor");
  note.audioFiles = {"take.wav"};
  note.updatedAt = note.createdAt + minutes(1);
  testing::writeWav(folder.path() / "take.wav", 1, 4096 * 40, [](int f, int) { return 0.8 * std::sin(f / 900.0); });
  store->replace(note);
  open();
  EXPECT_TRUE(find("recordingCard")->isVisible());
  EXPECT_TRUE(find("editedChip")->isVisible());
  EXPECT_TRUE(find("organizeOffer")->isVisible());
  testing::OffscreenViews::settle(300);  // the waveform is read on a thread of its own
  grab("detail-idle");

  host.setTake({.phase = Phase::recording, .continuing = note.id, .liveText = "and book the caterer", .isRecording = true,
                .level = 0.6f, .elapsed = 61});
  EXPECT_TRUE(find("actionRow-recording")->isVisible());
  EXPECT_EQ(find("elapsed")->property("text").toString(), "1:01");
  EXPECT_TRUE(find("liveText")->isVisible());
  grab("detail-recording");
  host.setTake({.phase = Phase::failure, .failureMessage = "A recording from 3:05 PM was never transcribed.",
                .continuing = note.id, .canRetryPending = true, .retryPendingTitle = "Transcribe again"});
  EXPECT_TRUE(find("actionRow-failed")->isVisible());
  grab("detail-failed");
  host.setTake({});

  click("organizeOffer");
  EXPECT_TRUE(find("setupCard")->isVisible());
  host.planErrors[note.id] = "The model returned an unreadable response.";
  emit host.plansChanged();
  EXPECT_TRUE(find("setupError")->isVisible());
  find("detailScroller")->setProperty("contentY", 260);
  grab("todo-setup-failed");
  host.planErrors.clear();

  note = *store->find(note.id);
  note.plan = TodoPlan{};
  note.plan->groups = {TodoGroup{Uuid::random(), "Launch", {todoItem("Book the venue", true), todoItem("Write the press note", false)}}};
  note.plan->groups[0].items[0].time = "Monday morning";
  note.plan->groups[0].items[1].detail = "Two paragraphs, one quote from Priya";
  note.plan->groups[0].items[1].prompt = "Write a short press note announcing the launch on Friday.\nKeep it under 120 words.";
  note.plan->turns = {PlanTurn{PlanTurn::Role::user, "Add times where they are said", note.createdAt},
                      PlanTurn{PlanTurn::Role::assistant, "Added the time for the venue.", note.createdAt}};
  store->replace(note);
  EXPECT_TRUE(find("planCard")->isVisible());
  click("promptToggle-Write the press note");
  click("conversationToggle");
  EXPECT_TRUE(find("conversation")->isVisible());
  host.planning.insert(note.id);
  emit host.plansChanged();
  QQuickItem* scroller = find("detailScroller");
  scroller->setProperty("contentY", scroller->property("contentHeight").toDouble() - scroller->height());
  grab("todo-plan-running");
  host.planning.clear();
  emit host.plansChanged();
}

// The command menu's list: the ask row, the commands that hold the text and the notes.
TEST_F(NotesWindowViewTest, CommandMenu) {
  addSampleNotes();
  open();
  commandMenu->open();
  testing::OffscreenViews::settle(50);
  EXPECT_NE(find("menuRow-command-New dictation"), nullptr);
  grab("command-menu");
  // A screen reader hears the keys the menu shows: a row's as its description, and the legend's.
  QQuickItem* settings = testing::OffscreenViews::findNamed(root, "Open Settings");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(settings)->text(QAccessible::Description), "Ctrl+,");
  for (const char* text : {"↑↓ move", "↵ open", "Ctrl+↵ ask your notes"}) {
    EXPECT_TRUE(testing::OffscreenViews::reachesNamed(root, QString::fromUtf8(text))) << text;
  }
  commandMenu->setQuery("the");
  EXPECT_NE(find("menuRow-ask"), nullptr);
  grab("command-menu-typed");
  commandMenu->close();
}

TEST_F(NotesWindowViewTest, Insights) {
  open();
  click("insightsButton");
  ASSERT_TRUE(workspace->showsInsights());
  EXPECT_TRUE(find("insights")->isVisible());
  grab("insights-empty");
  views.unload();

  addSampleNotes();
  open();
  workspace->setShowsInsights(true);
  grab("insights-chart");
  click("tableButton");
  EXPECT_TRUE(find("table")->isVisible());
  grab("insights-table");

  // As the note does, the page ends above toasts while they show (8 points clear), and reaches the
  // panel's foot again once they have gone.
  const auto sceneRect = [](QQuickItem* item) { return item->mapRectToScene(item->boundingRect()); };
  QQuickItem* page = find("insights");
  const double foot = sceneRect(page).bottom();
  workspace->toasts()->show("Imported 2 recordings", "checkmark.circle.fill", QColor(Qt::black), [] {});
  testing::OffscreenViews::settle(100);
  const QRectF toast = sceneRect(find("toasts"));
  ASSERT_GT(toast.height(), 0);
  EXPECT_LE(sceneRect(page).bottom() + 8, toast.top()) << "the page runs under the toast";
  grab("insights-toast");
  while (!workspace->toasts()->items().empty()) workspace->toasts()->dismiss(workspace->toasts()->items().front().id);
  testing::OffscreenViews::settle(50);
  EXPECT_DOUBLE_EQ(sceneRect(page).bottom(), foot);
  workspace->setScope(NotesScope{});  // choosing a scope, even the same one, hides the page
  EXPECT_FALSE(workspace->showsInsights());
}

TEST_F(NotesWindowViewTest, AskYourNotes) {
  addSampleNotes();
  open();
  commandMenu->open();
  EXPECT_TRUE(find("commandMenu")->isVisible());

  commandMenu->setQuery(QStringLiteral("When is the launch?"));
  commandMenu->runHighlighted();  // the ask row
  ASSERT_EQ(host.asked.size(), 1u);
  EXPECT_EQ(host.asked[0].second.substr(host.asked[0].second.rfind('\n') + 1), "Question: When is the launch?");
  grab("ask-reading");
  host.answering.snapshot("  The launch moves to March [1]; Priya owns the checklist [1].\n");
  host.answering.finished(Done{});
  EXPECT_EQ(ask->answer(), "The launch moves to March [1]; Priya owns the checklist [1].");
  ASSERT_EQ(ask->citedSources().size(), 1);
  grab("ask-answered");

  // A failure keeps what arrived and says why; asking while one is answered is dropped.
  ask->ask(QStringLiteral("And the budget?"));
  ask->ask(QStringLiteral("dropped"));
  EXPECT_EQ(host.asked.size(), 2u);
  host.answering.finished(ServiceError::server("The service is busy."));
  EXPECT_FALSE(ask->isAsking());
  EXPECT_FALSE(ask->error().isEmpty());
  grab("ask-failed");

  // A cited note opens in the window and the menu closes.
  ask->ask(QStringLiteral("When is the launch?"));
  host.answering.snapshot("In March [1].");
  click("source-1");
  EXPECT_FALSE(workspace->isCommandMenuOpen());
  EXPECT_EQ(detail->title().left(13), "Meeting notes");

  host.askAllowed = false;
  ask->ask(QStringLiteral("anything"));
  EXPECT_EQ(ask->error(), "Asking needs a cloud model, and processing is set to On device.");
}

// Every animation and timer of the window that is running now, by its object name or class.
QStringList runningAnimations(QObject* root) {
  QStringList running;
  for (QObject* object : root->findChildren<QObject*>()) {
    const QMetaObject* meta = object->metaObject();
    if (!meta->inherits(&QQuickItem::staticMetaObject) && meta->indexOfProperty("running") >= 0 &&
        object->property("running").toBool()) {
      running << (object->objectName().isEmpty() ? QString::fromLatin1(meta->className()) : object->objectName());
    }
  }
  return running;
}

// An open window that nobody touches draws nothing new: no animation may run while nothing
// happens, since each of its frames is drawn again in full (in software where there is no GPU).
// The frame around a note's text turns only while a rewrite runs.
TEST_F(NotesWindowViewTest, AnIdleWindowRunsNoAnimation) {
  views.tokens().setReduceMotion(false);  // as on most desktops
  addSampleNotes();
  open();
  workspace->moveSelection(1);
  testing::OffscreenViews::settle(600);
  EXPECT_EQ(runningAnimations(root).join(", ").toStdString(), "");

  host.rewrite(*store->find(*workspace->selection()), TextAction{});
  testing::OffscreenViews::settle(300);
  EXPECT_TRUE(runningAnimations(root).contains("aiFrameTurning"));
  views.tokens().setReduceMotion(true);
}

// At the size the window has on an 800 x 600 screen: the action bar shows whole inside the note's
// pane, a toast covers nothing of the note (its view ends above the toasts while they show, the
// chips included, and reaches the foot again once they have gone), and the line being edited
// scrolls clear of the bar as the caret moves down.
TEST_F(NotesWindowViewTest, OnASmallScreenTheFootCoversNothingOfTheNote) {
  std::string text;
  for (int i = 0; i < 8; ++i) text += "This is a long dictated paragraph about the quarterly planning meeting and the budget. ";
  // An application whose name fills the row's meta line.
  Transcript note = add(text, minutes(5), "LibreOffice Writer Document Recovery");
  note.versions = {Revision{"a long dictated paragraph", "Dictated", note.createdAt},
                   Revision{text, "Fix it up", note.createdAt}};
  note.updatedAt = note.createdAt + minutes(1);
  store->replace(note);
  open(true, QSizeF(798, 530));
  selectNote("This is a long");
  const auto sceneRect = [](QQuickItem* item) { return item->mapRectToScene(item->boundingRect()); };
  // The sidebar, narrower here, still shows each scope's title whole (the selected one in bold).
  for (const char* kind : {"all", "starred", "todos", "recordings", "attention"}) {
    QQuickItem* scope = find(QStringLiteral("scope-") + kind);
    ASSERT_NE(scope, nullptr) << kind;
    for (QQuickItem* label : scope->property("contentItem").value<QQuickItem*>()->childItems()) {
      if (label->inherits("QQuickText")) EXPECT_FALSE(label->property("truncated").toBool()) << kind;
    }
  }
  QQuickItem* scroller = find("detailScroller");
  QQuickItem* pane = find("detailPane");
  ASSERT_TRUE(scroller != nullptr && pane != nullptr);
  const QRectF paneRect = sceneRect(pane);
  EXPECT_TRUE(paneRect.contains(sceneRect(find("actionBar")))) << "the bar is cut at the pane's edges";
  // The list row's style chip shows whole inside the list, its meta line giving way.
  QQuickItem* style = find("styleChip");
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->property("text").toString(), "Fix it up");
  EXPECT_LE(sceneRect(style).right(), sceneRect(find("notesList")).right()) << "the style is cut at the list's edge";
  EXPECT_FALSE(testing::OffscreenViews::findItem(style, "label")->property("truncated").toBool());
  EXPECT_DOUBLE_EQ(sceneRect(scroller).bottom(), paneRect.bottom());

  // The chips scrolled to where the toast shows.
  QQuickItem* chip = find("editedChip");
  ASSERT_TRUE(chip != nullptr && chip->isVisible());
  workspace->toasts()->show("Rewritten as Fix it up", "sparkles", QColor(Qt::black), [] {});
  testing::OffscreenViews::settle(100);
  const QRectF toast = sceneRect(find("toasts"));
  ASSERT_GT(toast.height(), 0);
  scroller->setProperty("contentY", sceneRect(chip).center().y() - toast.center().y());
  testing::OffscreenViews::settle(30);
  EXPECT_FALSE(sceneRect(scroller).intersects(toast)) << "the note's view runs under the toast";
  EXPECT_LE(sceneRect(scroller).bottom() + 8, toast.top());
  const QRectF shownChip = sceneRect(chip).intersected(sceneRect(scroller));
  EXPECT_FALSE(shownChip.intersects(toast)) << "a toast over the chips";
  grab("small-screen-toast");
  while (!workspace->toasts()->items().empty()) workspace->toasts()->dismiss(workspace->toasts()->items().front().id);
  testing::OffscreenViews::settle(50);
  EXPECT_DOUBLE_EQ(sceneRect(scroller).bottom(), paneRect.bottom());

  // Editing at the end of the text: the caret's line lies above the bar, inside the view.
  scroller->setProperty("contentY", 0);
  views.window().requestActivate();
  click("editButton");
  QQuickItem* editor = find("editor");
  ASSERT_TRUE(editor != nullptr && editor->isVisible());
  ASSERT_TRUE(testing::OffscreenViews::settleUntil([&] { return editor->hasActiveFocus(); }, 2000));
  editor->setProperty("cursorPosition", editor->property("length"));
  testing::OffscreenViews::settle(50);
  const QRectF cursor = editor->mapRectToScene(editor->property("cursorRectangle").toRectF());
  EXPECT_LE(cursor.bottom(), sceneRect(find("actionBar")).top()) << "the caret is under the bar";
  EXPECT_GE(cursor.top(), sceneRect(scroller).top());
}

// Notes that cannot be saved (a full disk) are said above the panes, whole, at the size the window
// has on an 800 x 600 screen, with the file and the reason; the panes start below it, and it goes
// once a write succeeds.
TEST_F(NotesWindowViewTest, NotesThatAreNotSavedAreSaidAboveThePanes) {
  std::atomic<bool> full = true;
  HistoryStore::Options options;
  options.file = folder.path() / "Brindle" / "history.json";
  options.clock = &clock;
  options.retries = &clock;
  options.write = [&full](const std::filesystem::path& path, std::string_view bytes) {
    if (full) throw std::system_error(ENOSPC, std::generic_category(), "cannot write");
    files::writeAtomically(path, bytes);
  };
  store = std::make_unique<HistoryStore>(std::move(options));
  addSampleNotes();
  store->flush();
  QCoreApplication::processEvents();
  open(true, QSizeF(798, 530));
  selectNote("Call the plumber");
  QQuickItem* notice = find("storageNotice");
  ASSERT_NE(notice, nullptr);
  testing::OffscreenViews::settle(50);
  EXPECT_TRUE(notice->isVisible());
  const QString said = notice->property("text").toString();
  EXPECT_TRUE(said.contains(QString::fromStdString((folder.path() / "Brindle" / "history.json").string()) +
                            ": No space left on device"))
      << said.toStdString();
  const auto sceneRect = [](QQuickItem* item) { return item->mapRectToScene(item->boundingRect()); };
  for (const char* pane : {"listPane", "detailPane"}) {
    EXPECT_GE(sceneRect(find(pane)).top(), sceneRect(notice).bottom()) << pane;
  }
  for (QQuickItem* label : notice->childItems()) {
    if (label->inherits("QQuickText")) EXPECT_FALSE(label->property("truncated").toBool());
  }
  grab("notes-not-saved-small-screen");

  full = false;
  add("Saved at last", minutes(1));
  store->flush();
  QCoreApplication::processEvents();
  testing::OffscreenViews::settle(50);
  EXPECT_FALSE(notice->isVisible());
  EXPECT_EQ(notice->height(), 0);  // the panes reach the top again
}

TEST_F(NotesWindowViewTest, LargestTextSize) {
  addSampleNotes();
  views.tokens().setTextScale(1.6);
  open();
  workspace->moveSelection(1);
  grab("list-large-text");
  workspace->moveSelection(2);  // the note with to-dos
  QQuickItem* scroller = find("detailScroller");
  scroller->setProperty("contentY", scroller->property("contentHeight").toDouble() - scroller->height());
  grab("todos-large-text");
  views.tokens().setTextScale(1);
}

// The action bar's more menu, each row found by its spoken name and pressed as a screen reader
// presses it: every row is named, a row kept for some notes is absent from the others, a
// disabled row does nothing, and a press closes the menu.
TEST_F(NotesWindowViewTest, MoreMenuRowsPressed) {
  addSampleNotes();
  open();
  const auto heard = [this](std::string what) { return [this, what](const Uuid&) { return lastHeard() == what; }; };
  const Transcript anna = stored("Dear Anna");
  const struct {
    const char* note;  // the start of its text
    const char* row;
    bool shown;
    std::function<bool(const Uuid&)> done;  // null: the row is disabled
  } cases[] = {
      {"Dear Anna", "Make to-dos", true, heard("replan")},
      {"Tomorrow", "Make to-dos", true, nullptr},  // the note has a plan with items
      {"Dear Anna", "Revert to dictation", true, heard("revert")},
      {"Call the plumber", "Revert to dictation", false, nullptr},  // no earlier version
      {"Dear Anna", "Copy as Markdown", true,
       [&](const Uuid&) {
         return lastHeard() == "copy # " + anna.title() + "\n\n" + anna.text &&
                workspace->toasts()->items().back().message == "Copied as Markdown";
       }},
      {"Dear Anna", "Delete note", true, [&](const Uuid& id) { return workspace->hasPendingDelete(id); }},
  };
  for (const auto& c : cases) {
    const Uuid id = selectNote(c.note);
    pressNamed("More");
    ASSERT_TRUE(isOpen("moreMenu")) << c.row;
    EXPECT_EQ(testing::OffscreenViews::controlFaults(root).join(", ").toStdString(), "") << c.row;
    QQuickItem* row = named(QString::fromUtf8(c.row));
    EXPECT_EQ(row != nullptr, c.shown) << c.note << ": " << c.row;
    if (row == nullptr) {
      menu("moreMenu")->setProperty("visible", false);
      continue;
    }
    EXPECT_EQ(row->isEnabled(), c.done != nullptr) << c.row;
    if (&c == &cases[0]) {
      expectClearOf("moreMenu", named("More"));
      expectReadable(row, "Delete note");
      views.grabLightDark("more-menu");
    }
    host.log.clear();
    ASSERT_TRUE(testing::OffscreenViews::press(row));
    testing::OffscreenViews::settle(30);
    if (c.done == nullptr) {
      EXPECT_EQ(host.log, std::vector<std::string>{}) << c.row;
      menu("moreMenu")->setProperty("visible", false);
      continue;
    }
    EXPECT_FALSE(isOpen("moreMenu")) << c.row;
    EXPECT_TRUE(c.done(id)) << c.row << ": " << lastHeard();
  }
}

// The to-do options menu of a plan: every row named and pressed; "Copy all prompts" and "Undo
// last change" only for a plan with prompts and with a change to undo; the two options flip the
// plan's own options and ask again at once; the menu cannot be opened while the plan is made.
TEST_F(NotesWindowViewTest, TodoOptionsMenuRowsPressed) {
  Transcript plain = add("Tomorrow: renew the passport and book the train.", minutes(30));
  plain.plan = TodoPlan{};
  plain.plan->groups = {TodoGroup{Uuid::random(), "Errands", {todoItem("Renew the passport", true), todoItem("Book the train", false)}}};
  store->replace(plain);
  Transcript rich = add("Launch: write the press note.", minutes(10));
  rich.plan = TodoPlan{};
  rich.plan->groups = {TodoGroup{Uuid::random(), "Launch", {todoItem("Write the press note", false)}}};
  rich.plan->groups[0].items[0].prompt = "Write a press note.";
  rich.plan->options.includeTimes = true;
  rich.plan->history = {{}};
  store->replace(rich);
  open();
  const struct {
    const char* note;
    const char* row;
    const char* heard;  // null: the row is absent
  } cases[] = {
      {"Tomorrow", "Update from transcript", "replan"},
      {"Launch", "Update from transcript", "replan times"},  // with the plan's own options
      {"Tomorrow", "Suggest times", "replan times"},
      {"Launch", "Suggest times", "replan"},
      {"Tomorrow", "Write prompts for work tasks", "replan prompts"},
      {"Tomorrow", "Copy as checklist", "copy ## Errands\n- [x] Renew the passport\n- [ ] Book the train"},
      {"Tomorrow", "Copy all prompts", nullptr},
      {"Launch", "Copy all prompts", "copy Write a press note."},
      {"Tomorrow", "Undo last change", nullptr},
      {"Launch", "Undo last change", "undo plan"},
      {"Tomorrow", "Remove to-dos", "clear plan"},
  };
  for (const auto& c : cases) {
    selectNote(c.note);
    pressNamed("To-do options");
    ASSERT_TRUE(isOpen("todoOptionsMenu")) << c.row;
    EXPECT_EQ(testing::OffscreenViews::controlFaults(root).join(", ").toStdString(), "") << c.row;
    QQuickItem* row = named(QString::fromUtf8(c.row));
    ASSERT_EQ(row != nullptr, c.heard != nullptr) << c.note << ": " << c.row;
    if (&c == &cases[1]) {
      expectClearOf("todoOptionsMenu", named("To-do options"));
      expectReadable(row, "Remove to-dos");
      views.grabLightDark("todo-options-menu");
    }
    if (row == nullptr) {
      menu("todoOptionsMenu")->setProperty("visible", false);
      continue;
    }
    host.log.clear();
    ASSERT_TRUE(testing::OffscreenViews::press(row));
    testing::OffscreenViews::settle(30);
    EXPECT_EQ(host.log, std::vector<std::string>{c.heard}) << c.note << ": " << c.row;
    EXPECT_FALSE(isOpen("todoOptionsMenu")) << c.row;
  }

  // While the plan is made the button is disabled: a screen reader's press opens nothing.
  selectNote("Tomorrow");
  host.planning.insert(plain.id);
  emit host.plansChanged();
  pressNamed("To-do options");
  EXPECT_FALSE(isOpen("todoOptionsMenu"));
}

// The note pane's own controls pressed by their spoken names: playback (stopped when another note
// is selected, and a fresh player for the note shown again), the tabs, the history's restore and
// editing; and each disabled control pressed alone does nothing.
TEST_F(NotesWindowViewTest, NoteDetailControlsPressed) {
  using Phase = NotesWindowHost::Dictation::Phase;
  host.folder = folder.path();
  audio::FakeAudioOutput output;
  testing::PostedWork work;
  host.playbackMaker = [&] {
    return std::make_unique<AudioPlayback>(output, clock, work.poster(), [](const std::filesystem::path&) { return 5.0; });
  };
  Transcript other = add("Buy stamps on the way home.", minutes(2));
  Transcript note = add("Plan the launch: book the venue and invite the team.", minutes(5));
  note.audioFiles = {"take.wav"};
  note.versions = {Revision{"plan the launch book the venue", "Dictated", note.createdAt}};
  store->replace(note);
  testing::writeWav(folder.path() / "take.wav", 1, 4096, [](int f, int) { return 0.5 * std::sin(f / 90.0); });
  open();
  selectNote("Plan the launch");
  EXPECT_EQ(testing::OffscreenViews::controlFaults(root).join(", ").toStdString(), "");

  pressNamed("Play recording");
  ASSERT_TRUE(work.runUntil([&] { return !output.queues.empty(); }));
  EXPECT_TRUE(detail->isPlaying());
  EXPECT_NE(named("Pause recording"), nullptr);
  pressNamed("Previous note (\u2191)");  // the note above: playback stops
  EXPECT_EQ(detail->note()->id, other.id);
  EXPECT_TRUE(output.queues[0]->stopped);
  EXPECT_EQ(named("Play recording"), nullptr);  // no recording kept
  pressNamed("Next note (\u2193)");
  EXPECT_FALSE(detail->isPlaying());
  EXPECT_NE(named("Play recording"), nullptr);

  // The tabs: the text tab is named by what made the text.
  testing::OffscreenViews::settle(400);
  pressNamed("Original");
  EXPECT_TRUE(find("originalText")->isVisible());
  EXPECT_EQ(find("originalText")->property("text").toString(), "plan the launch book the venue");
  pressNamed("History");
  EXPECT_TRUE(find("versions")->isVisible());
  host.log.clear();
  pressNamed("Restore");
  EXPECT_EQ(host.log, std::vector<std::string>{"revert"});
  ASSERT_FALSE(workspace->toasts()->items().empty());
  EXPECT_EQ(workspace->toasts()->items().back().message, "Restored the original dictation");
  pressNamed("Cleaned up");
  EXPECT_TRUE(find("textTab")->isVisible());

  // Editing: Cancel keeps the text, Save hands the edit to the program.
  pressNamed("Edit");
  EXPECT_TRUE(find("editor")->isVisible());
  EXPECT_EQ(named("Edit"), nullptr);
  find("editor")->setProperty("text", "Plan the launch: book the hall.");
  host.log.clear();
  pressNamed("Cancel");
  EXPECT_FALSE(find("editor")->isVisible());
  EXPECT_TRUE(host.log.empty());
  pressNamed("Edit");
  find("editor")->setProperty("text", "Plan the launch: book the hall.");
  pressNamed("Save");
  EXPECT_EQ(host.log, std::vector<std::string>{"correct Plan the launch: book the hall."});
  EXPECT_FALSE(find("editor")->isVisible());
  // Edit pressed on another tab opens the editor on the text tab.
  for (const char* tab : {"History", "Original"}) {
    pressNamed(tab);
    pressNamed("Edit");
    EXPECT_TRUE(find("editor")->isVisible()) << tab;
    EXPECT_TRUE(find("textTab")->isVisible()) << tab;
    pressNamed("Cancel");
  }

  // Disabled controls, each alone: a screen reader's press must not act.
  const NotesWindowHost::Dictation elsewhere{.phase = Phase::recording, .continuing = Uuid::random(), .isRecording = true};
  const struct {
    const char* name;
    std::function<void()> arrange, undo;
  } disabled[] = {
      {"Continue", [&] { pressNamed("Edit"); }, [&] { pressNamed("Cancel"); }},
      {"Continue", [&] { host.setTake(elsewhere); }, [&] { host.setTake({}); }},
      {"Rewrite", [&] { pressNamed("Edit"); }, [&] { pressNamed("Cancel"); }},  // the bar's; the pane's hides
      {"History", [&] { pressNamed("Edit"); }, [&] { pressNamed("Cancel"); }},  // the edit is saved or cancelled first
      {"Original", [&] { selectNote("Buy stamps"); }, [&] { selectNote("Plan the launch"); }},  // no earlier version
  };
  for (const auto& d : disabled) {
    d.arrange();
    expectPressOfDisabledDoesNothing(d.name);
    EXPECT_FALSE(workspace->isRewriteOpen()) << d.name;
    EXPECT_TRUE(find("textTab")->isVisible()) << d.name;
    d.undo();
  }
  // The pane's player plays to this test's output: it goes first.
  views.unload();
  detail.reset();
}

// The to-do section pressed through its faces: the offer, the set-up card and its switches, and
// the plan's items, prompts, conversation and composer; its disabled buttons, each alone, do
// nothing.
TEST_F(NotesWindowViewTest, TodoSectionControlsPressed) {
  using Phase = NotesWindowHost::Dictation::Phase;
  add("   \n ", minutes(1));  // a note of white space alone
  Transcript note = add("Launch: book the venue, write the press note.", minutes(5));
  open();
  selectNote("Launch");
  pressNamed("Organize into to-dos");
  EXPECT_TRUE(find("setupCard")->isVisible());
  pressNamed("Cancel");
  EXPECT_TRUE(find("organizeOffer")->isVisible());
  pressNamed("Organize into to-dos");
  pressNamed("Suggest times");
  EXPECT_TRUE(host.defaults.includeTimes);
  pressNamed("Write prompts for work tasks");
  EXPECT_TRUE(host.defaults.includePrompts);
  host.log.clear();
  pressNamed("Organize");
  EXPECT_EQ(host.log, std::vector<std::string>{"replan times prompts"});

  note.plan = TodoPlan{};
  note.plan->groups = {TodoGroup{Uuid::random(), "Launch", {todoItem("Book the venue", false), todoItem("Write the press note", false)}}};
  note.plan->groups[0].items[1].prompt = "Write a short press note.";
  note.plan->turns = {PlanTurn{PlanTurn::Role::user, "Add times", note.createdAt},
                      PlanTurn{PlanTurn::Role::assistant, "Added none.", note.createdAt}};
  store->replace(note);
  testing::OffscreenViews::settle(50);
  EXPECT_EQ(testing::OffscreenViews::controlFaults(root).join(", ").toStdString(), "");
  host.log.clear();
  pressNamed("Book the venue");
  EXPECT_EQ(host.log, std::vector<std::string>{"toggle " + note.plan->groups[0].items[0].id.string()});
  pressNamed("Show prompt");
  EXPECT_TRUE(find("copyPrompt-Write the press note")->isVisible());
  host.log.clear();
  pressNamed("Copy prompt");
  EXPECT_EQ(host.log, std::vector<std::string>{"copy Write a short press note."});
  EXPECT_NE(named("Copied"), nullptr);
  EXPECT_FALSE(find("conversation")->isVisible());
  pressNamed("Show conversation");
  EXPECT_TRUE(find("conversation")->isVisible());
  pressNamed("Hide conversation");
  EXPECT_FALSE(find("conversation")->isVisible());
  host.log.clear();
  pressNamed("Say what to change");
  EXPECT_EQ(host.log, std::vector<std::string>{"dictate plan"});
  find("correctionField")->setProperty("text", "Add a time for the venue");
  host.log.clear();
  pressNamed("Send");
  EXPECT_EQ(host.log, std::vector<std::string>{"correct plan Add a time for the venue"});

  // Disabled, each alone.
  const NotesWindowHost::Dictation elsewhere{.phase = Phase::recording, .continuing = Uuid::random(), .isRecording = true};
  const struct {
    const char* name;
    std::function<void()> arrange, undo;
  } disabled[] = {
      {"Send", [] {}, [] {}},  // nothing typed
      {"Send", [&] { find("correctionField")->setProperty("text", "x"); host.planning.insert(note.id); emit host.plansChanged(); },
       [&] { host.planning.clear(); emit host.plansChanged(); find("correctionField")->setProperty("text", ""); }},
      {"Say what to change", [&] { host.setTake(elsewhere); }, [&] { host.setTake({}); }},
      {"Organize", [&] { selectNote("   "); pressNamed("Organize into to-dos"); }, [] {}},  // a blank note
  };
  for (const auto& d : disabled) {
    d.arrange();
    expectPressOfDisabledDoesNothing(d.name);
    d.undo();
  }
}

// The Insights page by its spoken names: the picker's two buttons, a chart whose bars keep the
// room for their labels, give a day with any words at least 2 points and a day without none, label
// only the first of the busiest days, and dim the others while one is hovered; the page starts
// with the chart each time it is shown.
TEST_F(NotesWindowViewTest, InsightsChartPickerAndHover) {
  const auto words = [](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "word ";
    return text;
  };
  for (const auto& [count, daysAgo] : std::vector<std::pair<int, int>>{{1, 0}, {10000, 3}, {10000, 5}}) {
    store->add(Transcript::make(words(count), clock.wallNow() - hours(24 * daysAgo), 30, "m"));
  }
  open();
  workspace->setShowsInsights(true);
  testing::OffscreenViews::settle(100);
  EXPECT_EQ(testing::OffscreenViews::controlFaults(root).join(", ").toStdString(), "");
  EXPECT_NE(named("Words dictated: 20,001"), nullptr);
  EXPECT_NE(named("Dictations: 3"), nullptr);
  EXPECT_NE(named("Words per day"), nullptr);

  QQuickItem* chart = find("chart");
  const auto column = [&](int day) { return testing::OffscreenViews::findItem(chart, QStringLiteral("day-%1").arg(day)); };
  const auto bar = [&](int day) { return testing::OffscreenViews::findItem(column(day), "bar"); };
  const auto label = [&](int day) { return testing::OffscreenViews::findItem(column(day), "value"); };
  const double room = column(1)->height() - 20;
  EXPECT_DOUBLE_EQ(bar(1)->height(), room);
  EXPECT_DOUBLE_EQ(bar(3)->height(), room);
  EXPECT_DOUBLE_EQ(bar(6)->height(), 2);  // 1 word of 10,000 would be far below a point
  EXPECT_DOUBLE_EQ(bar(0)->height(), 0);
  EXPECT_TRUE(label(1)->isVisible());     // the first of the two busiest days
  EXPECT_FALSE(label(3)->isVisible());
  EXPECT_FALSE(label(6)->isVisible());
  EXPECT_EQ(label(1)->property("text").toString(), "10,000");

  // The pointer moves straight from one column to the next, then leaves the chart.
  const auto moveTo = [&](QQuickItem* item) {
    const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseMove(&views.window(), at.toPoint());
    testing::OffscreenViews::settle(30);
  };
  moveTo(column(3));
  moveTo(column(4));
  EXPECT_EQ(chart->property("hovered").toInt(), 4);
  moveTo(column(3));
  EXPECT_EQ(chart->property("hovered").toInt(), 3);
  EXPECT_TRUE(label(3)->isVisible());
  EXPECT_TRUE(label(1)->isVisible());  // the peak's stays
  EXPECT_DOUBLE_EQ(bar(3)->opacity(), 1);
  EXPECT_DOUBLE_EQ(bar(1)->opacity(), 0.45);
  moveTo(find("timeSaved"));
  EXPECT_EQ(chart->property("hovered").toInt(), -1);
  EXPECT_DOUBLE_EQ(bar(1)->opacity(), 1);
  EXPECT_FALSE(label(3)->isVisible());

  pressNamed("Table");
  EXPECT_TRUE(find("table")->isVisible());
  EXPECT_FALSE(chart->isVisible());
  pressNamed("Chart");
  EXPECT_TRUE(chart->isVisible());
  EXPECT_FALSE(find("table")->isVisible());
  pressNamed("Table");
  workspace->setScope(NotesScope{});  // away from the page and back: the chart again
  EXPECT_EQ(find("chart"), nullptr) << "the page is made only while shown";
  workspace->setShowsInsights(true);
  testing::OffscreenViews::settle(30);
  ASSERT_NE(find("chart"), nullptr);
  EXPECT_TRUE(find("chart")->isVisible());
  EXPECT_FALSE(find("table")->isVisible());
}

// The command menu's rows pressed by their spoken names: each command closes the menu and does
// what it says, the ask row turns the list into the answer and an edit turns it back, a note
// row opens the note; the menu shows only while it is open.
TEST_F(NotesWindowViewTest, CommandMenuRowsPressed) {
  addSampleNotes();
  open();
  EXPECT_FALSE(find("commandMenu")->isVisible());
  QSignalSpy imports(commandMenu.get(), &NotesCommandMenuModel::importRequested);
  const struct {
    const char* row;
    std::function<bool()> done;
  } commands[] = {
      {"New dictation", [&] { return lastHeard() == "dictate new"; }},
      {"Import audio or video\u2026", [&] { return imports.count() == 1; }},
      {"Show notes that need attention", [&] { return workspace->scope().kind == NotesScope::Kind::attention; }},
      {"Show starred notes", [&] { return workspace->scope().kind == NotesScope::Kind::starred; }},
      {"Open Settings", [&] { return lastHeard() == "settings"; }},
  };
  for (const auto& c : commands) {
    commandMenu->open();
    testing::OffscreenViews::settle(30);
    ASSERT_TRUE(find("commandMenu")->isVisible()) << c.row;
    EXPECT_EQ(testing::OffscreenViews::controlFaults(root).join(", ").toStdString(), "") << c.row;
    pressNamed(QString::fromUtf8(c.row));
    EXPECT_TRUE(c.done()) << c.row;
    EXPECT_FALSE(workspace->isCommandMenuOpen()) << c.row;
    EXPECT_FALSE(find("commandMenu")->isVisible()) << c.row;
  }
  workspace->setScope(NotesScope{});

  commandMenu->open(QStringLiteral("launch"));
  testing::OffscreenViews::settle(30);
  EXPECT_TRUE(find("commandList")->isVisible());
  EXPECT_FALSE(find("answerPanel")->isVisible());
  pressNamed("Ask your notes: launch");
  EXPECT_EQ(ask->question(), "launch");
  EXPECT_TRUE(workspace->isCommandMenuOpen());
  EXPECT_FALSE(find("commandList")->isVisible());
  EXPECT_TRUE(find("answerPanel")->isVisible());
  commandMenu->setQuery(QStringLiteral("launch "));  // an edit shows the list again
  EXPECT_TRUE(find("commandList")->isVisible());
  EXPECT_FALSE(find("answerPanel")->isVisible());
  const Transcript meeting = stored("Meeting");
  pressNamed(QString::fromStdString(meeting.title()), find("commandMenu"));  // not the list's row behind
  EXPECT_FALSE(workspace->isCommandMenuOpen());
  EXPECT_EQ(detail->text().left(13), "Meeting notes");
}

// The answer panel in each state of a question, each of its parts shown and hidden on both
// sides of its condition; a cited note's row, pressed by its title, opens it and closes the menu.
TEST_F(NotesWindowViewTest, AnswerPanelStates) {
  addSampleNotes();
  open();
  commandMenu->open(QStringLiteral("When is the launch?"));
  const auto shows = [&](const char* name) { return find(QString::fromUtf8(name))->isVisible(); };
  host.askAllowed = false;
  commandMenu->askNow();
  testing::OffscreenViews::settle(30);
  EXPECT_TRUE(shows("askError"));
  EXPECT_FALSE(shows("answer"));
  EXPECT_TRUE(host.asked.empty());

  host.askAllowed = true;
  commandMenu->askNow();
  testing::OffscreenViews::settle(30);
  EXPECT_FALSE(shows("askError"));
  EXPECT_FALSE(shows("answer"));
  EXPECT_EQ(find("askHeader")->property("text").toString(), "Reading 1 note…");
  host.answering.snapshot("  \n");
  EXPECT_FALSE(shows("answer"));
  host.answering.snapshot("In March [1]; see also [2].");
  testing::OffscreenViews::settle(30);
  EXPECT_TRUE(shows("answer"));
  EXPECT_EQ(find("askHeader")->property("text").toString(), "When is the launch?");
  EXPECT_NE(find("source-1"), nullptr);
  EXPECT_EQ(find("source-2"), nullptr);  // one note was sent
  host.answering.finished(ServiceError::server("The service is busy."));
  testing::OffscreenViews::settle(30);
  EXPECT_TRUE(shows("askError"));
  EXPECT_TRUE(shows("answer"));  // what arrived stays
  EXPECT_EQ(testing::OffscreenViews::controlFaults(root).join(", ").toStdString(), "");

  const QString cited = ask->citedSources()[0].toMap()["title"].toString();
  const QString id = ask->citedSources()[0].toMap()["id"].toString();
  pressNamed(cited, find("commandMenu"));
  EXPECT_FALSE(workspace->isCommandMenuOpen());
  EXPECT_EQ(detail->noteId(), id);
}

}  // namespace
}  // namespace quillory
