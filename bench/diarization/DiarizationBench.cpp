// The diarizers' own cost beside their models, each figure against a baseline of the same run.
// Audio is a tone conversation (tools/make_diarization_tone_models.py: every speaker a tone),
// 60 minutes unless DIARIZATION_BENCH_MINUTES says otherwise:
// - chunked and whole-file pipelines against a bare loop over the same model sessions with the
//   inputs the pipeline gave them, in the order it gave them (recorded in a first run): time
//   outside model calls under 5 %;
// - the whole-file preparation's two workers overlap: wall time at most 1.1 x the slower worker;
// - peak memory of a whole-file run of the full length at most 6.5 x that of a sixth of it
//   (10 of 60 minutes), each in a fresh process;
// - agglomerative clustering of 4,000 embeddings at most 5 x the time of 2,000.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <random>

#include "bench/support/FreshProcess.h"
#include "bench/support/PairedRuns.h"
#include "bench/support/PeakMemory.h"
#include "bench/support/RecordedModelCalls.h"
#include "platform/ml/Model.h"
#include "speech/diarization/AHCClustering.h"
#include "speech/diarization/DiarizerManager.h"
#include "speech/diarization/ToneAudio.h"
#include "speech/diarization/offline/OfflineDiarizerManager.h"

namespace {

using namespace sonwick;
namespace ml = quillory::ml;
using quillory::bench::BareSessions;
using quillory::bench::CallLog;
using quillory::bench::RecordingModel;
namespace fs = std::filesystem;

// Both model sets live under this folder: the chunked pipeline's in speaker-diarization, the
// whole-file pipeline's in offline/speaker-diarization, with its PLDA psi loaded through offline
// itself.
const fs::path fixtures = fs::path(QUILLORY_ONNX_FIXTURES) / "diarization-tone";

double minutes() {
  const char* text = std::getenv("DIARIZATION_BENCH_MINUTES");
  return text ? std::atof(text) : 60.0;
}

// Three speakers taking turns of 4 to 9 s, with pauses, over the whole length.
std::vector<float> conversation(double totalMinutes) {
  std::vector<tonetest::Turn> turns;
  // The fixed seed gives every call with the same length the same turns, so a memory child or a
  // later run works on the same conversation.
  std::mt19937 random(9);
  double t = 0;
  const double end = totalMinutes * 60;
  while (t < end) {
    // The remainder is 0 to 5, so a turn lasts 4 to 9 whole seconds.
    const double length = 4 + static_cast<double>(random() % 6);
    // The last turn is cut at the end: in a 3,600 s conversation, a 7 s turn starting at 3,598 s
    // ends at 3,600 s.
    turns.push_back({static_cast<int>(random() % 3), t, std::min(end, t + length)});
    t += length + 0.5;
  }
  return tonetest::render(turns, end);
}

std::shared_ptr<ml::Model> loadModel(const fs::path& location) { return ml::onnxLoader().load(location, {}); }

// A first run through recording wrappers fills the log; the timed runs then set the pipeline on
// the plain models against a bare replay of that log, so the difference is the pipeline's own
// work.
void BM_ChunkedPipelineOverhead(benchmark::State& state) {
  const auto audio = conversation(minutes());
  const auto folder = fixtures / "speaker-diarization";
  DiarizerModels models{loadModel(folder / DiarizerModels::segmentationFile), loadModel(folder / DiarizerModels::embeddingFile), 0};
  CallLog log;
  // Both wrappers write to one log, which keeps the segmentation and embedding calls in the order
  // the pipeline interleaved them.
  auto segmentation = std::make_shared<RecordingModel>(models.segmentationModel,
                                                       folder / DiarizerModels::segmentationFile / "model.onnx", log);
  auto embedding = std::make_shared<RecordingModel>(models.embeddingModel,
                                                    folder / DiarizerModels::embeddingFile / "model.onnx", log);
  segmentation->recording = embedding->recording = true;
  {
    DiarizerManager recorder;
    recorder.initialize({segmentation, embedding, 0});
    recorder.performCompleteDiarization(audio);
  }
  // The replay is built only now, after the log holds the whole recorded run.
  segmentation->recording = embedding->recording = false;
  BareSessions bare(log);
  for (auto _ : state) {
    const auto result = quillory::bench::pairedRuns(
        7, [&] { bare.run(); },
        [&] {
          // Each timed run starts with a new manager, so nothing a manager holds carries over from
          // the run before; its initialization counts towards the measured time.
          DiarizerManager manager;
          manager.initialize(models);
          benchmark::DoNotOptimize(manager.performCompleteDiarization(audio));
        });
    quillory::bench::reportPaired(state, result, "chunked diarizer, time beside its model calls, at most 1.05x",
                                  "bare model loop");
  }
}
// One iteration is enough because pairedRuns does the repeating inside the loop body.
BENCHMARK(BM_ChunkedPipelineOverhead)->Iterations(1)->Unit(benchmark::kMillisecond);

// The initializer is positional: segmentation, filter bank, embedding, PLDA rho, then psi. The
// recording run below lists its wrapped models in the same order.
OfflineDiarizerModels offlineModels() {
  const auto folder = fixtures / "offline" / "speaker-diarization";
  return {loadModel(folder / "Segmentation.mlmodelc"), loadModel(folder / "FBank.mlmodelc"),
          loadModel(folder / "Embedding.mlmodelc"),    loadModel(folder / "PldaRho.mlmodelc"),
          OfflineDiarizerModels::loadPldaPsi(fixtures / "offline"), 0};
}

void BM_OfflinePipelineOverhead(benchmark::State& state) {
  const auto audio = conversation(minutes());
  const auto models = offlineModels();
  CallLog log;
  const auto folder = fixtures / "offline" / "speaker-diarization";
  std::vector<std::shared_ptr<RecordingModel>> recorders;
  auto record = [&](const std::shared_ptr<ml::Model>& m, const char* name) {
    // The vector keeps the wrappers reachable after the recording manager is gone, so that their
    // recording can be switched off together.
    recorders.push_back(std::make_shared<RecordingModel>(m, folder / name / "model.onnx", log));
    recorders.back()->recording = true;
    return recorders.back();
  };
  {
    OfflineDiarizerManager recorder;
    recorder.initialize({record(models.segmentationModel, "Segmentation.mlmodelc"),
                         record(models.fbankModel, "FBank.mlmodelc"), record(models.embeddingModel, "Embedding.mlmodelc"),
                         record(models.pldaRhoModel, "PldaRho.mlmodelc"), models.pldaPsi, 0});
    recorder.process(audio);
  }
  for (auto& r : recorders) r->recording = false;
  BareSessions bare(log);
  // Each timed run overwrites both values, so the overlap reported after the loop is that of the
  // last run, not a median.
  double wall = 0, slower = 0;
  for (auto _ : state) {
    const auto result = quillory::bench::pairedRuns(
        3, [&] { bare.run(); },
        [&] {
          OfflineDiarizerManager manager;
          manager.initialize(models);
          // Preparation and clustering are called separately here, since the worker times are read
          // from the prepared result in between.
          const auto prepared = manager.prepare(audio);
          wall = prepared.prepareWallSeconds;
          // With workers of 30 s and 20 s, full overlap gives a wall time near 30 s and a ratio
          // near 1.0; one after the other they would take 50 s, a ratio of 1.67.
          slower = std::max(prepared.segmentationSeconds, prepared.embeddingExtractionSeconds);
          benchmark::DoNotOptimize(manager.cluster(prepared));
        });
    quillory::bench::reportPaired(state, result, "whole-file diarizer, time beside its model calls, at most 1.05x",
                                  "bare model loop");
  }
  state.counters["overlap"] = wall / slower;
  std::printf("GOAL whole-file preparation wall time over the slower worker, at most 1.1x: %.2fx (wall %.1f ms, slower worker %.1f ms)\n",
              wall / slower, wall * 1000, slower * 1000);
}
BENCHMARK(BM_OfflinePipelineOverhead)->Iterations(1)->Unit(benchmark::kMillisecond);

// Models and audio are made before the PeakMemory object and the manager after it. Keep that
// order, or loading and rendering would mix into the figure. The one number printed is what the
// parent reads back.
int offlineMemoryChild(double length) {
  const auto models = offlineModels();
  const auto audio = std::make_shared<ArrayAudioSampleSource>(conversation(length));
  quillory::bench::PeakMemory peak;
  OfflineDiarizerManager manager;
  manager.initialize(models);
  benchmark::DoNotOptimize(manager.process(audio, 0));
  std::printf("%f\n", peak.addedPeakMegabytes());
  return 0;
}

void BM_OfflinePeakMemory(benchmark::State& state) {
  const double full = minutes();
  for (auto _ : state) {
    // The length travels as text, for example 10.000000 for a sixth of 60 minutes, and main turns
    // it back into a number.
    const auto small = quillory::bench::runChildCase({"offline-memory", std::to_string(full / 6)});
    const auto large = quillory::bench::runChildCase({"offline-memory", std::to_string(full)});
    // Both results must be present before the division below; after SkipWithError the benchmark
    // has to leave its loop.
    if (!small || !large) {
      state.SkipWithError("memory child failed");
      return;
    }
    const double ratio = large->front() / small->front();
    state.counters["ratio"] = ratio;
    std::printf("GOAL whole-file peak memory at %.1f min over %.1f min, at most 6.5x: %.2fx (%.1f MiB vs %.1f MiB)\n",
                full, full / 6, ratio, large->front(), small->front());
  }
}
BENCHMARK(BM_OfflinePeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Both sizes start from the same seed and draw in the same order, so the 2,000 embeddings are
// exactly the first 2,000 of the 4,000.
std::vector<std::vector<double>> clusteredEmbeddings(int count) {
  std::mt19937_64 random(4);
  std::normal_distribution<double> noise(0, 0.2);
  std::vector<std::vector<double>> centres(12, std::vector<double>(256));
  for (auto& c : centres) {
    // Centres spread with a deviation of 0.2 x 5 = 1 per dimension, against 0.2 for the members
    // around them, which keeps the twelve groups well apart.
    for (auto& v : c) v = noise(random) * 5;
  }
  std::vector<std::vector<double>> out;
  for (int i = 0; i < count; ++i) {
    // Members go round the centres in turn: embeddings 0, 12 and 24 share the first one.
    auto e = centres[static_cast<std::size_t>(i) % centres.size()];
    for (auto& v : e) v += noise(random);
    out.push_back(std::move(e));
  }
  return out;
}

// Doubling the input costs 4 x for quadratic work and 8 x for cubic, so the 5 x limit admits the
// first and catches the second.
void BM_AhcScaling(benchmark::State& state) {
  const auto half = clusteredEmbeddings(2000);
  const auto full = clusteredEmbeddings(4000);
  const AHCClustering ahc;
  for (auto _ : state) {
    const auto result = quillory::bench::pairedRuns(
        5, [&] { benchmark::DoNotOptimize(ahc.cluster(half, 0.6)); },
        [&] { benchmark::DoNotOptimize(ahc.cluster(full, 0.6)); });
    quillory::bench::reportPaired(state, result, "AHC of 4,000 embeddings over 2,000, at most 5x", "2,000 embeddings");
  }
}
BENCHMARK(BM_AhcScaling)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace sonwick {
int streamingMemoryChild(const std::string& family, double length);  // StreamingDiarizerBench.cpp
}

int main(int argc, char** argv) {
  // Child cases are handled before the benchmark library sees the arguments, and return without
  // running any benchmark. This one expects the case name and the minutes.
  if (argc == 4 && std::strcmp(argv[1], "--child") == 0 && std::strcmp(argv[2], "offline-memory") == 0) {
    return offlineMemoryChild(std::atof(argv[3]));
  }
  // The streaming case carries one argument more, the family name, as in: --child streaming-memory
  // Sortformer 10.000000.
  if (argc == 5 && std::strcmp(argv[1], "--child") == 0 && std::strcmp(argv[2], "streaming-memory") == 0) {
    return sonwick::streamingMemoryChild(argv[3], std::atof(argv[4]));
  }
  benchmark::Initialize(&argc, argv);
  // Initialize has taken out the flags it knows, so whatever is left is a mistyped option and ends
  // the run with status 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
