// The notes window over 5,000 notes of realistic length:
//   - opening the window, from `show` to the first frame with the first page of the list drawn,
//     against the same window opened over no notes (the cost of the window itself); beside, what
//     the least list adds: a bare Qt Quick ListView over the same 5,000 rows against it over none;
//   - one keystroke in the search field, from the key to the frame drawn with its results (the
//     workspace's 60 ms wait for the next key included), against the least a search's results
//     cost on the screen: the same bare ListView, its rows filtered by the term over folded texts
//     made beforehand and drawn;
//   - choosing the notes for a question, beside a bare loop finding every note's keywords;
//   - a word diff of two 5,000-word versions, beside the plain quadratic table.
// Drawn on the X display when there is one, else where QT_QPA_PLATFORM says, by the renderer the
// program would choose there (bench/support/ProgramRenderer.h).
#include <benchmark/benchmark.h>

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickView>
#include <random>

#include "app/notes-model/NotesFile.h"
#include "bench/support/FrameTiming.h"
#include "bench/support/ProgramRenderer.h"
#include "bench/support/PairedRuns.h"
#include "app/notes-window/AskNotes.h"
#include "app/notes-window/FakeNotesWindowHost.h"
#include "app/notes-window/HistoryWindowController.h"
#include "app/notes-window/WordDiff.h"
#include "app/notes-window/WordDiffTable.h"
#include "platform/clock/qt/QtScheduler.h"
#include "platform/defaults/MemorySettingsStore.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/text/Unicode.h"

namespace quillory {
namespace {

constexpr int kNotes = 5000;
const char* kWords[] = {"meeting", "tomorrow", "the",    "report", "and",   "please", "send", "it",
                        "to",      "Anna",     "before", "lunch",  "budget", "review", "ideas", "for",
                        "launch",  "we",       "should", "call",   "back",  "about",  "plan", "notes"};

std::string words(std::mt19937& random, int count) {
  std::string text;
  for (int w = 0; w < count; ++w) {
    if (w > 0) text += (w % 12 == 0) ? ". " : " ";
    text += kWords[random() % std::size(kWords)];
  }
  return text;
}

// 5,000 dictations of 40 to 200 words, delivered to a handful of applications, some starred.
const std::filesystem::path& notesFile(bool empty) {
  static files::PrivateTempDir folder;
  static const std::filesystem::path full = [] {
    std::mt19937 random(5);
    SyncedHistory history;
    const Date newest = std::chrono::system_clock::now();
    const char* apps[] = {"Mail", "Text Editor", "Slack", "Terminal", "Notes"};
    for (int i = 0; i < kNotes; ++i) {
      const int length = 40 + static_cast<int>(random() % 160);
      Transcript note = Transcript::make(words(random, length) + ".", newest - std::chrono::minutes(37 * i), length * 0.4, "m");
      note.delivery = Transcript::Delivery{apps[i % 5], std::nullopt, Transcript::Delivery::Result::checked, note.createdAt};
      note.isStarred = i % 17 == 0;
      history.items.push_back(std::move(note));
    }
    const auto path = folder.path() / "history.json";
    files::writeAtomically(path, notesfile::encode(history));
    return path;
  }();
  static const std::filesystem::path none = folder.path() / "none.json";
  return empty ? none : full;
}

// The least a list of these notes costs on the screen: a bare Qt Quick ListView in a window of
// the notes window's size, each row a note's title and its time, application and length as two
// plain texts, read from strings made beforehand, and each note's title and text folded for search
// beforehand too.
class BareRows final : public QAbstractListModel {
 public:
  struct Row {
    QString title, meta;
  };
  std::vector<Row> rows;
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : static_cast<int>(rows.size()); }
  QVariant data(const QModelIndex& index, int role) const override {
    const Row& row = rows[static_cast<std::size_t>(index.row())];
    return role == Qt::UserRole ? row.title : row.meta;
  }
  QHash<int, QByteArray> roleNames() const override { return {{Qt::UserRole, "title"}, {Qt::UserRole + 1, "meta"}}; }
  void show(std::vector<Row> next) {
    beginResetModel();
    rows = std::move(next);
    endResetModel();
  }
};

struct BareNotes {
  std::vector<BareRows::Row> rows;
  std::vector<std::string> folded;
  explicit BareNotes(const HistoryStore& store) {
    for (const Transcript& note : store.items()) {
      rows.push_back({QString::fromStdString(note.title()),
                      QString::fromStdString(note.delivery ? note.delivery->appName : "") + QStringLiteral(" · ") +
                          QString::fromStdString(note.durationText())});
      folded.push_back(text::foldedForSearch(note.title() + " " + note.text));
    }
  }
  // The rows whose folded text holds `term`.
  std::vector<BareRows::Row> found(const std::string& term) const {
    std::vector<BareRows::Row> listed;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (folded[i].find(term) != std::string::npos) listed.push_back(rows[i]);
    }
    return listed;
  }
};

const QUrl& bareListSource() {
  static files::PrivateTempDir folder;
  static const QUrl url = [] {
    const auto path = folder.path() / "BareList.qml";
    files::writeAtomically(path, R"(import QtQuick
ListView {
    required property QtObject rows
    model: rows
    clip: true
    delegate: Column {
        required property string title
        required property string meta
        width: ListView.view.width
        padding: 10
        spacing: 4
        Text { text: title; elide: Text.ElideRight; width: parent.width - 20 }
        Text { text: meta }
    }
}
)");
    return QUrl::fromLocalFile(QString::fromStdString(path.string()));
  }();
  return url;
}

struct BareList {
  BareRows model;
  QQuickView view;
  BareList() {
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setInitialProperties({{"rows", QVariant::fromValue<QObject*>(&model)}});
    view.setSource(bareListSource());
    view.resize(1180, 760);
  }
};

// Milliseconds from showing a bare list of `rows` to its first frame.
double openBareList(std::vector<BareRows::Row> rows) {
  QElapsedTimer timer;
  timer.start();
  BareList list;
  list.model.show(std::move(rows));
  const double ms = bench::millisecondsToFrame(list.view, [&] { list.view.show(); });
  const double total = ms < 0 ? -1.0 : double(timer.nsecsElapsed()) / 1e6;
  list.view.close();
  return total;
}

struct Window {
  explicit Window(bool empty) : store(HistoryStore::Options{.file = notesFile(empty), .clock = nullptr, .write = {}}) {}
  QtScheduler scheduler;
  HistoryStore store;
  MemorySettingsStore defaults;
  testing::FakeNotesWindowHost host;
  HistoryWindowController controller{{.notes = store, .scheduler = scheduler, .defaults = defaults, .host = host}};

  // Seconds from `show` to the first frame after the list has loaded.
  double open() {
    QElapsedTimer timer;
    timer.start();
    controller.show();
    QQuickView* window = controller.window();
    NotesWorkspace* workspace = controller.workspace();
    const double ms = double(timer.nsecsElapsed()) / 1e6 +
                      bench::millisecondsToFrame(*window, [] {}, [&] { return workspace->isLoaded(); }, 10000);
    const double seconds = ms / 1000;
    controller.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return seconds;
  }
};

// The window over 5,000 notes and over none, opened in alternating rounds; the engine's types and
// the kit load once per process, before the first round. Goal: the notes' list costs the opening
// at most one frame more than the bare window.
void BM_OpenWindowAgainstNoNotes(benchmark::State& state) {
  Window full(false), none(true);
  full.open();
  none.open();
  for (auto _ : state) {
    // Enough rounds that two runs agree on a shared machine (ten swung the figure by half).
    const auto result = bench::pairedMeasures(bench::Settling{.least = 21, .most = 61, .precision = 0.01, .budgetSeconds = 60},
                                              [&] { return none.open() * 1000; }, [&] { return full.open() * 1000; });
    state.SetIterationTime(result.caseMs / 1000);
    state.counters["ratio"] = result.ratio;
    std::printf("GOAL notes window over 5,000 notes, opened within one frame (16.7 ms) of the window over none: "
                "+%.1f ms (median of %d paired rounds; over none %.1f ms, over 5,000 %.1f ms, %.2fx)\n",
                result.caseMs - result.baselineMs, result.rounds, result.baselineMs, result.caseMs, result.ratio);
    const BareNotes bare(full.store);
    const auto least = bench::pairedMeasures(
        21, [&] { return openBareList({}); }, [&] { return openBareList(bare.rows); });
    state.counters["bare_list_added_ms"] = least.caseMs - least.baselineMs;
    std::printf("  the least list: a bare Qt Quick ListView over the same 5,000 rows opens +%.1f ms over it with none "
                "(median of %d paired rounds; over none %.1f ms, over 5,000 %.1f ms)\n",
                least.caseMs - least.baselineMs, least.rounds, least.baselineMs, least.caseMs);
  }
  state.counters["notes"] = full.store.count();
}
BENCHMARK(BM_OpenWindowAgainstNoNotes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// One keystroke in the search field of the open window over 5,000 notes, from the key event to the
// frame drawn with its results: the field's edit, the 60 ms the workspace waits for the next key
// (NotesWorkspace::kSearchDelay), the rebuild on its worker, the main thread's swap and the list's
// new rows. The keys alternate between typing "b" and erasing it, so that every key changes what
// is listed. Against it, the least a search's results cost on the screen: the bare ListView over
// the same notes, shown with the notes whose folded text (made beforehand) holds "b", then all,
// in turns, each timed from the filtering to the frame drawn. Goal: the results drawn within one
// frame (16.7 ms) of the end of the wait.
void BM_SearchKeystrokeToResultsDrawn(benchmark::State& state) {
  Window window(false);
  window.controller.show();
  QQuickView* view = window.controller.window();
  NotesWorkspace* workspace = window.controller.workspace();
  if (bench::millisecondsToFrame(*view, [] {}, [&] { return workspace->isLoaded(); }, 10000) < 0) {
    state.SkipWithError("the notes window never drew its list");
    return;
  }
  workspace->requestSearchFocus();
  QCoreApplication::processEvents();
  int changes = 0;
  QObject::connect(workspace, &NotesWorkspace::listChanged, [&] { ++changes; });
  bool typed = false;
  const auto key = [&] {
    const int code = typed ? Qt::Key_Backspace : Qt::Key_B;
    const QString text = typed ? QStringLiteral("\b") : QStringLiteral("b");
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(view, &press);
    QCoreApplication::sendEvent(view, &release);
    typed = !typed;
  };
  // One keystroke: its milliseconds to the frame with its results, negative when none came.
  const auto keystroke = [&] {
    const int before = changes;
    const QString query = workspace->query();
    const double ms = bench::millisecondsToFrame(*view, key, [&] { return changes > before; }, 5000);
    return workspace->query() == query ? -1.0 : ms;
  };
  if (keystroke() < 0 || keystroke() < 0) {
    state.SkipWithError("a key in the search field did not change the results (no focus?)");
    return;
  }
  const BareNotes bare(window.store);
  BareList list;
  list.model.show(bare.rows);
  if (bench::millisecondsToFrame(list.view, [&] { list.view.show(); }) < 0) {
    state.SkipWithError("the bare list never drew");
    return;
  }
  bool bareTyped = false;
  const auto bareKeystroke = [&] {
    bareTyped = !bareTyped;
    return bench::millisecondsToFrame(list.view, [&] { list.model.show(bare.found(bareTyped ? "b" : "")); });
  };
  for (auto _ : state) {
    const auto result = bench::pairedMeasures(18, bareKeystroke, keystroke);
    if (result.rounds == 0) {
      state.SkipWithError("a keystroke's results were never drawn");
      return;
    }
    state.SetIterationTime(result.caseMs / 1000);
    const double wait = NotesWorkspace::kSearchDelay * 1000;
    state.counters["after_wait_ms"] = result.caseMs - wait;
    state.counters["bare_list_ms"] = result.baselineMs;
    std::printf("GOAL notes search at 5,000 notes, keystroke to results drawn <= the %.0f ms wait for the next key + "
                "16.7 ms: %.1f ms, %.1f ms after the wait (median of %d paired rounds; the bare ListView's results "
                "drawn in %.1f ms)\n",
                wait, result.caseMs, result.caseMs - wait, result.rounds, result.baselineMs);
  }
  list.view.close();
  window.controller.close();
}
BENCHMARK(BM_SearchKeystrokeToResultsDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// "Ask your notes": choosing the notes for a question, beside a bare loop that only finds each
// note's keywords.
void BM_AskSelection(benchmark::State& state) {
  HistoryStore store(HistoryStore::Options{.file = notesFile(false), .clock = nullptr, .write = {}});
  std::vector<const Transcript*> notes;
  for (const Transcript& note : store.items()) notes.push_back(&note);
  const Date now = std::chrono::system_clock::now();
  for (auto _ : state) {
    benchmark::DoNotOptimize(asknotes::selection(notes, "What did Anna say about the budget review?", 10, 9000, now));
  }
}
void BM_AskKeywordsBareLoop(benchmark::State& state) {
  HistoryStore store(HistoryStore::Options{.file = notesFile(false), .clock = nullptr, .write = {}});
  for (auto _ : state) {
    std::size_t words = 0;
    for (const Transcript& note : store.items()) words += asknotes::keywords(note.text).size();
    benchmark::DoNotOptimize(words);
  }
}
BENCHMARK(BM_AskSelection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AskKeywordsBareLoop)->Unit(benchmark::kMillisecond);

// Two versions of 5,000 words: the second with about one word in thirty replaced, dropped or
// added, as an edit or a rewrite leaves it.
std::pair<std::string, std::string> versions() {
  std::mt19937 random(9);
  std::vector<std::string> before;
  for (int i = 0; i < 5000; ++i) before.push_back(kWords[random() % std::size(kWords)]);
  std::string a, b;
  for (const std::string& w : before) {
    a += w + " ";
    switch (random() % 90) {
      case 0: b += std::string(kWords[random() % std::size(kWords)]) + " "; break;
      case 1: break;
      case 2: b += w + " " + kWords[random() % std::size(kWords)] + " "; break;
      default: b += w + " ";
    }
  }
  return {a, b};
}

void BM_WordDiff(benchmark::State& state) {
  const auto [a, b] = versions();
  for (auto _ : state) benchmark::DoNotOptimize(WordDiff::diff(a, b, 10000));
}
void BM_WordDiffBaselineTable(benchmark::State& state) {
  const auto [a, b] = versions();
  for (auto _ : state) benchmark::DoNotOptimize(wordDiffByTable(a, b));
}
BENCHMARK(BM_WordDiff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordDiffBaselineTable)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace quillory

int main(int argc, char** argv) {
  quillory::bench::drawOnTheDisplay();
  QGuiApplication app(argc, argv);
  if (const auto probed = quillory::bench::useTheProgramsRenderer(argc, argv)) return *probed;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
