// The notes window's views offscreen, in each state, in light and dark and at the largest text
// size; the grabs go to test-output/notes-window/ for a person to look at.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <thread>

#include "platform/audio/AudioFile.h"

#include "app/notes-window/FakeNotesWindowHost.h"
#include "app/audio/qml/ImportCard.h"
#include "app/notes-window/HistoryWindowController.h"
#include "app/notes-window/AskNotesModel.h"
#include "app/notes-window/InsightsModel.h"
#include "app/notes-window/NoteDetailModel.h"
#include "app/notes-window/NotesWorkspace.h"
#include "app/ui-kit/Tokens.h"
#include "platform/clock/VirtualScheduler.h"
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

  void open(bool load = true) {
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
    workspace->attach(std::nullopt);
    root = views.load(QUrl("qrc:/notes-window/NotesWindowView.qml"),
                      {{"workspace", QVariant::fromValue<QObject*>(workspace.get())},
                       {"detail", QVariant::fromValue<QObject*>(detail.get())},
                       {"insights", QVariant::fromValue<QObject*>(insights.get())},
                       {"ask", QVariant::fromValue<QObject*>(ask.get())},
                       {"host", QVariant::fromValue<QObject*>(&host)},
                       {"importCardUrl", importCardUrl()}},
                      QSizeF(1180, 760));
    ASSERT_NE(root, nullptr);
  }

  QQuickItem* find(const QString& name) { return testing::OffscreenViews::findItem(root, name); }
  void click(const QString& name) {
    QQuickItem* item = find(name);
    ASSERT_NE(item, nullptr) << name.toStdString();
    QMetaObject::invokeMethod(item, "clicked");
    testing::OffscreenViews::settle(50);
  }
  void grab(const QString& name) {
    testing::OffscreenViews::settle(150);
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
  grab("no-notes");
}

TEST_F(NotesWindowViewTest, ListDetailSearchAndScopes) {
  addSampleNotes();
  open();
  EXPECT_FALSE(find("emptyState")->isVisible());
  EXPECT_EQ(find("notesList")->property("count").toInt(), 5);
  EXPECT_TRUE(find("notesList")->isVisible());
  EXPECT_EQ(find("noteTitle")->property("text").toString().left(20), "Call the plumber abo");
  EXPECT_EQ(find("position")->property("text").toString(), "1 of 5");
  grab("list");

  workspace->moveSelection(1);
  click("tab-history");
  click("compare-1");
  EXPECT_TRUE(find("comparison")->isVisible());
  grab("history-compare");

  click("tab-text");
  // A rewrite of this note, under review and compared.
  TextAction formal;
  formal.id = "formal";
  formal.title = "More formal";
  formal.instruction = "Be formal.";
  host.actions = {formal};
  click("rewriteButton");
  EXPECT_TRUE(find("rewritePicker")->isVisible());
  grab("rewrite-picker");
  workspace->rewrite(detail->noteId(), QStringLiteral("formal"));
  Transcript rewritten = *detail->note();
  const std::string dictated = rewritten.text;
  rewritten.text = "Dear Anna, many thanks for the lovely dinner on Saturday; the lemon tart was superb.";
  store->replace(rewritten);
  host.finishRewrite(rewritten.id);
  EXPECT_TRUE(find("reviewBar")->isVisible());
  click("compareRewrite");
  EXPECT_TRUE(find("reviewComparison")->isVisible());
  grab("rewrite-review-compare");
  click("undoRewrite");
  EXPECT_EQ(detail->text().toStdString(), dictated);

  workspace->moveSelection(2);  // the note with to-dos
  EXPECT_TRUE(find("todos")->isVisible());
  grab("todos");
  QQuickItem* book = find("todo-Book the train");
  ASSERT_NE(book, nullptr);
  QMetaObject::invokeMethod(book, "toggled");  // as a click on the box sends it
  EXPECT_EQ(host.log.back().rfind("toggle ", 0), 0u);
  workspace->moveSelection(-2);
  click("editButton");
  EXPECT_TRUE(find("editor")->isVisible());
  grab("editing");
  click("cancelButton");

  workspace->setQuery("lemon");
  clock.advance(milliseconds(60));
  EXPECT_EQ(workspace->visibleCount(), 1);
  grab("search-one-result");

  workspace->setQuery("zebra crossing");
  clock.advance(milliseconds(60));
  EXPECT_TRUE(find("emptyState")->isVisible());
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
  workspace->setScope(NotesScope{});  // choosing a scope, even the same one, hides the page
  EXPECT_FALSE(workspace->showsInsights());
}

TEST_F(NotesWindowViewTest, AskYourNotes) {
  addSampleNotes();
  open();
  workspace->setCommandMenuOpen(true);
  EXPECT_TRUE(find("commandMenu")->isVisible());
  grab("ask-empty");

  ask->ask(QStringLiteral("When is the launch?"));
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

TEST_F(NotesWindowViewTest, LargestTextSize) {
  addSampleNotes();
  views.tokens().setTextScale(1.6);
  open();
  workspace->moveSelection(1);
  grab("list-large-text");
  views.tokens().setTextScale(1);
}

}  // namespace
}  // namespace quillory
