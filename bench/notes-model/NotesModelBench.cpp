// The notes store at its full size of 5,000 notes of realistic length: loading the notes file,
// adding a note and writing it, merging two such values, and the weekly summary. Each benchmark
// reports the process's peak resident memory as "peak_rss_MiB".
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <random>

#include "app/notes-model/HistoryMerge.h"
#include "app/notes-model/HistoryStore.h"
#include "app/notes-model/NotesFile.h"
#include "app/notes-model/WeeklySummary.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory {
namespace {

constexpr int kNotes = 5000;

double peakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void reportMemory(benchmark::State& state) { state.counters["peak_rss_MiB"] = peakRssMiB(); }

// A dictation of 40 to 200 words with a raw version, a delivery and a latency: the size of an
// ordinary note.
std::vector<Transcript> makeNotes(int count, unsigned seed) {
  static const char* words[] = {"meeting", "tomorrow", "the",   "report", "and",    "please", "send",  "it",
                                "to",      "Anna",     "before", "lunch", "budget", "review", "ideas", "for",
                                "launch",  "we",       "should", "call",  "back",   "about",  "plan",  "notes"};
  std::mt19937 random(seed);
  std::vector<Transcript> notes;
  notes.reserve(static_cast<std::size_t>(count));
  const Date newest = std::chrono::system_clock::now();
  for (int i = 0; i < count; ++i) {
    const int length = 40 + static_cast<int>(random() % 160);
    std::string text;
    for (int w = 0; w < length; ++w) {
      if (w > 0) text += (w % 12 == 0) ? ". " : " ";
      text += words[random() % std::size(words)];
    }
    const Date created = newest - std::chrono::minutes(37 * i);
    Transcript note = Transcript::make(text + ".", created, length * 0.4, "gpt-4o-transcribe",
                                       Transcript::Latency{1.8, 1.2, 0.6}, text);
    note.audioFiles = {"rec-" + std::to_string(i) + ".m4a"};
    note.delivery = Transcript::Delivery{"Mail", "org.gnome.Evolution", Transcript::Delivery::Result::checked, created};
    notes.push_back(std::move(note));
  }
  return notes;
}

SyncedHistory fullHistory(unsigned seed) {
  SyncedHistory history;
  history.items = makeNotes(kNotes, seed);
  history.updatedAt = std::chrono::system_clock::now();
  return history;
}

QCoreApplication& app() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication instance(argc, argv);
  return instance;
}

void BM_LoadNotesFile(benchmark::State& state) {
  app();
  files::PrivateTempDir folder;
  const auto file = folder.path() / "history.json";
  const std::string bytes = notesfile::encode(fullHistory(1));
  files::writeAtomically(file, bytes);
  for (auto _ : state) {
    HistoryStore store(HistoryStore::Options{file, nullptr, {}});
    benchmark::DoNotOptimize(store.items().data());
  }
  state.counters["file_MiB"] = static_cast<double>(bytes.size()) / (1024.0 * 1024.0);
  reportMemory(state);
}
BENCHMARK(BM_LoadNotesFile)->Unit(benchmark::kMillisecond);

// The main thread's cost of an add (a snapshot handed to the writer) and the write itself,
// waited for with a flush.
void BM_AddAndWrite(benchmark::State& state) {
  app();
  files::PrivateTempDir folder;
  const auto file = folder.path() / "history.json";
  files::writeAtomically(file, notesfile::encode(fullHistory(2)));
  HistoryStore store(HistoryStore::Options{file, nullptr, {}});
  const auto extra = makeNotes(1, 3);
  for (auto _ : state) {
    store.add(extra[0]);
    store.flush();
  }
  reportMemory(state);
}
BENCHMARK(BM_AddAndWrite)->Unit(benchmark::kMillisecond);

void BM_MergeTwoFullValues(benchmark::State& state) {
  SyncedHistory local = fullHistory(4);
  SyncedHistory remote = local;
  // The other device shares half the notes (some edited there) and has its own other half.
  auto others = makeNotes(kNotes / 2, 5);
  for (int i = 0; i < kNotes / 2; ++i) {
    remote.items[static_cast<std::size_t>(i)] = others[static_cast<std::size_t>(i)];
    remote.items[static_cast<std::size_t>(kNotes / 2 + i)].updatedAt += std::chrono::seconds(5);
  }
  for (int i = 0; i < 300; ++i) remote.deleted.push_back(Uuid::random());
  for (auto _ : state) {
    auto merged = mergeHistories(local, remote, HistoryStore::kItemLimit, std::nullopt);
    benchmark::DoNotOptimize(merged.items.data());
  }
  reportMemory(state);
}
BENCHMARK(BM_MergeTwoFullValues)->Unit(benchmark::kMillisecond);

void BM_WeeklySummary(benchmark::State& state) {
  const auto notes = makeNotes(kNotes, 6);
  const Calendar calendar = Calendar::system();
  const Date now = std::chrono::system_clock::now();
  for (auto _ : state) {
    WeeklySummary summary(notes, now, calendar);
    benchmark::DoNotOptimize(summary.words);
  }
  reportMemory(state);
}
BENCHMARK(BM_WeeklySummary)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillory

BENCHMARK_MAIN();
