// The notes window over 5,000 notes of realistic length:
//   - opening the window, from `show` to the first frame with the first page of the list drawn,
//     against the same window opened over no notes (the cost of the window itself);
//   - one keystroke of search: the whole rebuild (index and the main thread's swap) and the main
//     thread's share alone, against a bare loop that folds every note and tests the term;
//   - choosing the notes for a question, beside a bare loop finding every note's keywords;
//   - a word diff of two 5,000-word versions, beside the plain quadratic table.
// Drawn on the X display when there is one, else where QT_QPA_PLATFORM says, by the renderer the
// program would choose there (bench/support/ProgramRenderer.h).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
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
    const auto result = bench::pairedMeasures(
        10, [&] { return none.open() * 1000; }, [&] { return full.open() * 1000; });
    state.SetIterationTime(result.caseMs / 1000);
    state.counters["ratio"] = result.ratio;
    std::printf("GOAL notes window over 5,000 notes, opened within one frame (16.7 ms) of the window over none: "
                "+%.1f ms (median of %d paired rounds; over none %.1f ms, over 5,000 %.1f ms, %.2fx)\n",
                result.caseMs - result.baselineMs, result.rounds, result.baselineMs, result.caseMs, result.ratio);
  }
  state.counters["notes"] = full.store.count();
}
BENCHMARK(BM_OpenWindowAgainstNoNotes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// One keystroke's rebuild (index and the main thread's swap), run inline so that its main-thread
// half can be timed too, in alternating rounds with a bare loop that folds every note's title and
// text and tests the term. Goal: the results within one frame (16 ms) of the keystroke.
void BM_SearchKeystrokeAgainstBareLoop(benchmark::State& state) {
  QtScheduler scheduler;
  HistoryStore store(HistoryStore::Options{.file = notesFile(false), .clock = nullptr, .write = {}});
  double mainThread = 0;
  QElapsedTimer clock;
  NotesWorkspace workspace({.notes = store,
                            .scheduler = scheduler,
                            .background = [](std::function<void()> job) { job(); },
                            .toMain = [&](std::function<void()> work) {
                              clock.start();
                              work();
                              mainThread += double(clock.nsecsElapsed()) / 1e6;
                            }});
  workspace.attach(std::nullopt);
  const char* queries[] = {"b", "bu", "bud", "budg", "budge", "budget"};
  constexpr int kRounds = 18;
  std::size_t i = 0;
  int listed = 0;
  for (auto _ : state) {
    const auto result = bench::pairedRuns(
        kRounds,
        [&] {
          int hits = 0;
          for (const Transcript& note : store.items())
            hits += text::foldedForSearch(note.title() + " " + note.text).find("budget") != std::string::npos;
          benchmark::DoNotOptimize(hits);
        },
        [&] {
          workspace.setQuery(QString::fromLatin1(queries[i++ % std::size(queries)]));
          workspace.rebuild(true, std::nullopt);  // what the debounce runs 60 ms later
          listed = workspace.visibleCount();
        });
    state.SetIterationTime(result.caseMs / 1000);
    state.counters["main_thread_ms"] = mainThread / kRounds;
    state.counters["listed"] = listed;
    std::printf("GOAL notes search at 5,000 notes, keystroke to results <= 16 ms: %.1f ms (median of %d rounds; "
                "main thread %.1f ms; %.2fx a bare fold-and-find loop of %.1f ms)\n",
                result.caseMs, result.rounds, mainThread / kRounds, result.ratio, result.baselineMs);
  }
}
BENCHMARK(BM_SearchKeystrokeAgainstBareLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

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
