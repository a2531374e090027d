// The notes store at its full size of 5,000 notes of realistic length: loading the notes file
// (beside a plain QJsonDocument parse of the same file as the baseline), adding a note (the
// main thread's share with sync off and on, and with the write), merging two such values, and
// the weekly summary.
//
// Memory figures come from a fresh process of this program per case ("--memory-case"), so that
// neither the fixture nor an earlier case is counted. They name what they count:
//   held_MiB       resident memory the loaded result keeps: after loading (and handing freed
//                  pages back with malloc_trim) minus before,
//   heap_held_MiB  heap bytes in use by the loaded result (mallinfo2), after minus before,
//   peak_MiB       the highest resident memory during loading, above the level before it,
//   peak_over_held peak_MiB / held_MiB.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonDocument>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "app/notes-model/CloudSync.h"
#include "app/notes-model/HistoryMerge.h"
#include "app/notes-model/HistoryStore.h"
#include "app/notes-model/NotesFile.h"
#include "app/notes-model/WeeklySummary.h"
#include "bench/support/CoreApplication.h"
#include "bench/support/PairedRuns.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/defaults/MemorySettingsStore.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/sync/FolderSyncStore.h"

namespace quillory {
namespace {

constexpr int kNotes = 5000;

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

// The notes file of 5,000 notes, written once per process.
const std::filesystem::path& fixtureFile() {
  static files::PrivateTempDir folder;
  static const std::filesystem::path file = [] {
    auto path = folder.path() / "history.json";
    files::writeAtomically(path, notesfile::encode(fullHistory(1)));
    return path;
  }();
  return file;
}

std::string readAll(const std::filesystem::path& file) {
  std::error_code error;
  return files::readFile(file, error).value_or(std::string());
}

void BM_ParseWithQJsonDocument(benchmark::State& state) {
  bench::coreApplication();
  const auto& file = fixtureFile();
  for (auto _ : state) {
    const std::string bytes = readAll(file);
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    benchmark::DoNotOptimize(document.isObject());
  }
  state.counters["file_MiB"] = static_cast<double>(std::filesystem::file_size(file)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ParseWithQJsonDocument)->Unit(benchmark::kMillisecond);

void BM_LoadNotesFile(benchmark::State& state) {
  bench::coreApplication();
  const auto& file = fixtureFile();
  for (auto _ : state) {
    HistoryStore store(HistoryStore::Options{file, nullptr, {}});
    benchmark::DoNotOptimize(store.count());
  }
  state.counters["file_MiB"] = static_cast<double>(std::filesystem::file_size(file)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadNotesFile)->Unit(benchmark::kMillisecond);

double threadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The main thread's processor time for an add at 5,000 notes, with sync off (the baseline) and on,
// in alternating turns. Both stores hand each change to their writer; with sync on the store also
// hands it to sync as the application does, which pushes the newest notes into a sync folder on
// its own thread. The write and the push are waited for outside the timing.
void BM_AddMainThread(benchmark::State& state) {
  bench::coreApplication();
  files::PrivateTempDir folder;
  std::filesystem::create_directory(folder.path() / "sync");
  const auto storeOf = [&](const char* name) {
    const auto file = folder.path() / name;
    files::writeAtomically(file, notesfile::encode(fullHistory(2)));
    // The writer encodes every snapshot but keeps nothing: the disk is not what is measured here.
    return std::make_unique<HistoryStore>(
        HistoryStore::Options{file, nullptr, [](const std::filesystem::path&, std::string_view) {}});
  };
  auto plain = storeOf("plain.json");
  auto synced = storeOf("synced.json");
  MemorySettingsStore defaults;
  defaults.set(FolderSyncStore::kFolderSetting, (folder.path() / "sync").string());
  FolderSyncStore syncStore(defaults);
  VirtualScheduler scheduler;
  CloudSync sync(syncStore, defaults, scheduler);
  synced->onLocalChange = [&](const HistorySnapshot& notes) { sync.pushHistory(notes); };

  const auto extra = makeNotes(1, 3);
  const auto cpuOf = [&](HistoryStore& store) {
    const double start = threadCpuSeconds();
    store.add(extra[0]);
    return threadCpuSeconds() - start;
  };
  std::vector<double> off, on, onWall;
  for (auto _ : state) {
    const bool offFirst = off.size() % 2 == 0;
    if (offFirst) off.push_back(cpuOf(*plain));
    const auto start = std::chrono::steady_clock::now();
    on.push_back(cpuOf(*synced));
    onWall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!offFirst) off.push_back(cpuOf(*plain));
    state.SetIterationTime(on.back());
    plain->flush();
    synced->flush();
    sync.finishPushes();
  }
  if (!std::filesystem::exists(folder.path() / "sync" / std::string(CloudSync::kHistoryKey))) {
    state.SkipWithError("sync wrote no notes");
    return;
  }
  const double offUs = bench::median(off) * 1e6, onUs = bench::median(on) * 1e6;
  state.counters["sync_off_cpu_us"] = offUs;
  state.counters["sync_on_cpu_us"] = onUs;
  // Processor time above; this is the time that passed meanwhile, which on a busy machine
  // includes waiting for a processor.
  state.counters["sync_on_wall_us"] = bench::median(onWall) * 1e6;
  std::printf("GOAL add a note at 5,000 notes with sync on, main thread under 0.5 ms: %.2fx of the limit "
              "(median of %zu adds; sync on %.0f us, sync off %.0f us of processor time)\n",
              onUs / 500.0, on.size(), onUs, offUs);
  std::fflush(stdout);
}
BENCHMARK(BM_AddMainThread)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

// An add and its write, waited for with a flush.
void BM_AddAndWrite(benchmark::State& state) {
  bench::coreApplication();
  files::PrivateTempDir folder;
  const auto file = folder.path() / "history.json";
  files::writeAtomically(file, notesfile::encode(fullHistory(2)));
  HistoryStore store(HistoryStore::Options{file, nullptr, {}});
  const auto extra = makeNotes(1, 3);
  for (auto _ : state) {
    store.add(extra[0]);
    store.flush();
  }
}
BENCHMARK(BM_AddAndWrite)->Iterations(20)->Unit(benchmark::kMillisecond);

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
}
BENCHMARK(BM_WeeklySummary)->Unit(benchmark::kMillisecond);

// ---- Memory, one fresh process per case ----

// A field of /proc/self/status in kibibytes ("VmRSS", "VmHWM").
double statusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t length = std::strlen(field);
  while (std::getline(status, line)) {
    if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':') {
      return std::stod(line.substr(length + 1));
    }
  }
  return 0;
}

double heapKiB() { return static_cast<double>(mallinfo2().uordblks) / 1024.0; }

// Run in the child: loads the file one way, prints "held_KiB heap_held_KiB peak_KiB".
int memoryCase(const std::string& kind, const std::filesystem::path& file) {
  bench::coreApplication();
  {
    // The high-water mark starts again at the current level, so the peak is the load's alone.
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
  }
  const double before = statusKiB("VmRSS");
  const double heapBefore = heapKiB();
  std::optional<HistoryStore> store;
  QJsonDocument document;
  if (kind == "store") {
    store.emplace(HistoryStore::Options{file, nullptr, {}});
    if (store->count() != kNotes) return 2;
  } else {
    const std::string bytes = readAll(file);
    document = QJsonDocument::fromJson(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!document.isObject()) return 2;
  }
  const double peak = statusKiB("VmHWM");
  const double heapAfter = heapKiB();
  malloc_trim(0);
  const double after = statusKiB("VmRSS");
  std::printf("%f %f %f\n", after - before, heapAfter - heapBefore, peak - before);
  return 0;
}

void runMemoryCase(benchmark::State& state, const char* kind) {
  const auto& file = fixtureFile();
  char self[4096] = {};
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  double held = 0, heap = 0, peak = 0;
  for (auto _ : state) {
    const std::string command = std::string(self, static_cast<std::size_t>(std::max<ssize_t>(length, 0))) +
                                " --memory-case " + kind + " '" + file.string() + "'";
    FILE* child = popen(command.c_str(), "r");
    if (child == nullptr || std::fscanf(child, "%lf %lf %lf", &held, &heap, &peak) != 3) {
      state.SkipWithError("the memory case did not report");
    }
    if (child != nullptr) pclose(child);
  }
  state.counters["held_MiB"] = held / 1024.0;
  state.counters["heap_held_MiB"] = heap / 1024.0;
  state.counters["peak_MiB"] = peak / 1024.0;
  state.counters["peak_over_held"] = held > 0 ? peak / held : 0;
}

void BM_MemoryLoadNotesFile(benchmark::State& state) { runMemoryCase(state, "store"); }
BENCHMARK(BM_MemoryLoadNotesFile)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MemoryParseWithQJsonDocument(benchmark::State& state) { runMemoryCase(state, "qjson"); }
BENCHMARK(BM_MemoryParseWithQJsonDocument)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillory

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--memory-case") == 0) return quillory::memoryCase(argv[2], argv[3]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
