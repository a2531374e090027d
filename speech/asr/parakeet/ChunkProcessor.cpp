// The worker-pool path: plan, decode the windows in parallel, merge, clean up, repair, assemble.
#include "speech/asr/parakeet/ChunkProcessor.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/ml/Runtime.h"
#include "platform/text/Unicode.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/asr/parakeet/AsrManager.h"
#include "speech/asr/parakeet/ChunkTaskGroup.h"
#include "speech/runtime/Errors.h"

namespace sonwick {

namespace {

// Dividing a sample position by this rounds down to a global encoder frame. At 1,280 samples a
// frame, a window starting at sample 207,360 starts at frame 162.
constexpr std::int64_t kFrame = ASRConstants::samplesPerEncoderFrame;

// One test decides both whether the plan gets a trimmed end and whether decodeWindow looks for
// trailing silence, so the two stay in step. An unknown version counts as no.
bool trimModeVersion(std::optional<AsrModelVersion> v) {
  return v && (asrModelVersion::isV3Family(*v) || *v == AsrModelVersion::tdtJa);
}

// Turns a stop request into an exception on the calling thread, checked before each window is read
// and before each wait in the final drain.
void checkStop(const std::stop_token& stop) {
  if (stop.stop_requested()) throw CancelledError();
}

}  // namespace

// The state of one `process` call.
struct ChunkProcessor::Run {
  AsrManager& manager;
  // Owns the pool's recognisers, while `workers` only points at them. The pointers survive growth
  // of this vector because the objects sit behind unique_ptr.
  std::vector<std::unique_ptr<AsrManager>> extraWorkers;
  std::vector<AsrManager*> workers;
  int decoderLayers = 2;
  std::optional<AsrModelVersion> version;
  // Set only for the trim-mode versions. When empty, decodeWindow skips its silence test and
  // assembleResult measures a threshold itself if repair needs one.
  std::optional<float> trailingSilenceThreshold;
  std::vector<PlannedWindow> windows;
  // Parallel to `windows`: the same index gives the same window in both.
  std::vector<WindowFrames> frames;
  bool seamTimingRealignment = true;
  std::optional<Language> language;
  const ProgressHandler& progress;
  std::chrono::steady_clock::time_point startTime;
  std::stop_token stop;
};

ASRResult ChunkProcessor::process(AsrManager& manager, std::chrono::steady_clock::time_point startTime,
                                  const ProgressHandler& progress, std::optional<Language> language,
                                  std::stop_token stop) const {
  // The values follow the field order of Run, so a field added or moved there must be matched
  // here.
  Run run{manager, {}, {&manager}, manager.decoderLayerCount(), manager.version(), {}, {}, {},
          manager.config().seamTimingRealignment, language, progress, startTime, stop};
  // The pool: recognisers over the manager's model set, no more than the models the process runs
  // at once. A pool of one is the manager itself, decoding on the calling thread; a larger pool is
  // made of new instances only, since the manager stays busy with this call on the calling thread.
  const int size = std::min(std::max(1, manager.config().parallelChunkConcurrency),
                            std::max(1, quillory::ml::expectedParallelModels()));
  // Without a loaded model set there is nothing to build new instances from, so the manager stays
  // the only worker.
  if (size > 1 && manager.asrModels_) {
    run.workers.clear();
    for (int i = 0; i < size; ++i) {
      run.extraWorkers.push_back(std::make_unique<AsrManager>(manager.config(), manager.asrModels_));
      run.workers.push_back(run.extraWorkers.back().get());
    }
    logger.debug("ChunkProcessor using worker pool of size " + std::to_string(run.workers.size()));
  }
  const bool usesMelContext = manager.melChunkContextEnabled();
  const bool v3Family = run.version && asrModelVersion::isV3Family(*run.version);
  // This path leaves before any window is planned here. It needs the v3 family and no mel context.
  if (v3Family && manager.config().dualDecodeArbitration && !usesMelContext) {
    return processWithDualDecodeArbitration(manager, run.decoderLayers, startTime, progress, language, stop);
  }
  const Geometry geometry = windowGeometry(usesMelContext, run.version);
  const bool hasEncoderLadder = !manager.encoderLadderSeconds().empty();
  // Starts are chosen from the signal when windows have a warm-up prefix, or for v3 models without
  // mel context. Otherwise they fall at every stride: 300,000 samples at a stride of 100,000 start
  // at 0, 100,000 and 200,000.
  const std::vector<ChunkStartDecision> starts =
      geometry.warmupSamples > 0 || (manager.asrModels_ && !usesMelContext && v3Family)
          ? planChunkStarts(geometry.chunkSamples, geometry.stride, geometry.warmupSamples > 0, hasEncoderLadder)
          : fixedStrideStarts(geometry.stride);
  // Left empty for other versions, whose plan runs to the end of the recording.
  std::optional<std::int64_t> trimmedEnd;
  if (trimModeVersion(run.version)) {
    trimmedEnd = trimmedAudioEnd();
    run.trailingSilenceThreshold = adaptiveSilenceThreshold();
  }
  std::tie(run.windows, run.frames) = buildWindowPlan(starts, geometry, trimmedEnd, hasEncoderLadder);
  std::vector<std::optional<TokenList>> results(run.windows.size());
  // Tasks come back in the order they finish, so each token list goes into the slot of its window
  // index; merging relies on that order.
  for (TaskResult& r : runWindowTasks(run)) results[static_cast<std::size_t>(r.index)] = std::move(r.tokens);
  return assembleResult(run, std::move(results));
}

// The calling thread reads the audio, hands one window to each free worker and collects what
// finishes. The returned list is in completion order.
std::vector<ChunkProcessor::TaskResult> ChunkProcessor::runWindowTasks(const Run& run) const {
  std::vector<TaskResult> collected;
  // Indices of idle workers. An index leaves when its task is added and returns in `collect`, so
  // no recogniser ever holds two windows at once.
  std::deque<int> available;
  for (std::size_t k = 0; k < run.workers.size(); ++k) available.push_back(static_cast<int>(k));
  ChunkTaskGroup<TaskResult> group("asr-windows", run.workers.size(), run.stop);
  const auto collect = [&] {
    TaskResult r = group.next();
    available.push_back(r.workerIndex);
    const WindowFrames& frames = run.frames[static_cast<std::size_t>(r.index)];
    // The handler runs on the calling thread, in completion order, which is why it is given the
    // window index. Frames become seconds at 0.08 s each: frame 162 is 12.96 s.
    if (const auto handler = run.manager.windowHandler()) {
      std::vector<int> ids;
      for (const Token& t : r.tokens) ids.push_back(t.token);
      handler({r.index, static_cast<int>(run.windows.size()), static_cast<double>(frames.decodeStart) * 0.08,
               static_cast<double>(frames.end) * 0.08, run.manager.convertTokensToText(ids)});
    }
    collected.push_back(std::move(r));
  };
  for (const PlannedWindow& w : run.windows) {
    checkStop(run.stop);
    std::vector<float> samples = readSamples(w.readStart(), w.audioEnd - w.readStart());
    if (available.empty() && group.inFlight() > 0) collect();
    const int workerIndex = available.front();
    available.pop_front();
    AsrManager& worker = *run.workers[static_cast<std::size_t>(workerIndex)];
    // `run` and `worker` are captured by reference and must outlive the task. The window is copied
    // because the loop moves on, and `mutable` lets the task move its samples out.
    group.add([this, &run, &worker, w, workerIndex, samples = std::move(samples)](std::stop_token stop) mutable {
      return decodeWindow(w, std::move(samples), worker, workerIndex, run, stop);
    });
    if (run.progress && !w.isLastChunk) {
      // Progress counts windows handed out, not finished. A first window ending at 239,360 of
      // 300,000 samples reports about 0.80. The comparison with 0 also turns a NaN into 0.
      const double p = static_cast<double>(w.chunkEnd) / static_cast<double>(totalSamples);
      run.progress(p >= 0 ? std::min(p, 1.0) : 0.0);
    }
    // Waits as soon as every worker is busy, which limits the windows in flight to the pool size
    // and leaves a worker free for the next pass.
    if (available.empty() && group.inFlight() > 0) collect();
  }
  while (group.inFlight() > 0) {
    checkStop(run.stop);
    collect();
  }
  return collected;
}

ChunkProcessor::TaskResult ChunkProcessor::decodeWindow(const PlannedWindow& window, std::vector<float> samples,
                                                        AsrManager& worker, int workerIndex, const Run& run,
                                                        std::stop_token stop) const {
  TaskResult result{window.index, {}, workerIndex};
  // A fresh decoder state for each window means nothing carries over from its neighbour, so
  // windows can be decoded in any order.
  TdtDecoderState state = TdtDecoderState::make(run.decoderLayers);
  // With a warm-up prefix, frames are counted from the first sample read. Mel context does not
  // shift the count.
  const std::int64_t decodeStart = window.warmupSamples > 0 ? window.readStart() : window.start;
  // Taken before padding, so the request carries the real length.
  const auto count = static_cast<int>(samples.size());
  bool finalizeTail = window.isLastChunk;
  if (!finalizeTail && run.trailingSilenceThreshold && trimModeVersion(run.version)) {
    // Must run before the padding below, whose zeros would pass for trailing silence.
    finalizeTail = hasTrailingSilence(samples, *run.trailingSilenceThreshold);
  }
  if (samples.empty()) return result;
  if (samples.size() < static_cast<std::size_t>(ASRConstants::maxModelSamples)) {
    samples.resize(static_cast<std::size_t>(ASRConstants::maxModelSamples), 0.0f);
  }
  AsrManager::WindowRequest request;
  request.samples = samples;
  request.unpaddedLength = count;
  // Rounds a partial frame up and leaves out the context: 100,000 samples without context give 79
  // frames.
  request.actualAudioFrames =
      static_cast<int>(std::ceil(static_cast<double>(count - window.contextSamples) / 1280.0));
  request.contextFrameAdjustment = static_cast<int>(window.contextSamples / kFrame);
  request.isLastChunk = window.isLastChunk;
  request.finishWindow = finalizeTail;
  request.globalFrameOffset = static_cast<int>(decodeStart / kFrame);
  request.language = run.language;
  // Global frames count from the start of the warm-up, while the minimum is the window's own
  // start. For a start at 207,360 with 12,800 samples of warm-up, the offset is 152 and the
  // minimum 162.
  if (window.warmupSamples > 0) {
    request.minimumGlobalFrame = static_cast<int>(window.start / kFrame);
    request.startFrameOverride = 0;
  }
  request.stop = std::move(stop);
  const auto [hypothesis, encoderLength] = worker.runWindowInferenceWithRecovery(request, state);
  // Dereferencing holds because, with `true`, misaligned arrays throw instead of giving an empty
  // optional.
  result.tokens = *windowTokens(hypothesis, encoderLength, true);
  return result;
}

std::optional<ChunkProcessor::TokenList> ChunkProcessor::windowTokens(const TdtHypothesis& h, int encoderLength,
                                                                      bool throwOnMisalignment) {
  // Nothing decoded is a valid empty list, distinct from the nullopt that reports misalignment.
  if (h.ySequence.empty() || encoderLength == 0) return TokenList{};
  if (h.timestamps.size() != h.ySequence.size() || h.tokenConfidences.size() != h.ySequence.size()) {
    if (!throwOnMisalignment) return std::nullopt;
    throw ASRError::processingFailed("Token, timestamp, and confidence arrays are misaligned");
  }
  std::vector<int> durations = h.tokenDurations;
  // Durations may be absent without being an error. They are filled with zeros because zipping
  // stops at the shortest array and would otherwise drop tokens.
  if (durations.size() != h.ySequence.size()) durations.assign(h.ySequence.size(), 0);
  return zipTokenTuples(h.ySequence, h.timestamps, h.tokenConfidences, durations);
}

ASRResult ChunkProcessor::assembleResult(const Run& run, std::vector<std::optional<TokenList>> results) const {
  std::vector<std::size_t> present;
  for (std::size_t i = 0; i < results.size(); ++i) {
    if (results[i]) present.push_back(i);
  }
  TokenList merged;
  // A single window has no seam, so only its timestamps are put in order.
  if (present.size() == 1) {
    merged = makeTimestampsNonDecreasing(std::move(*results[present[0]]));
  } else if (present.size() >= 2) {
    const Vocabulary vocabulary = run.manager.vocabulary();
    const bool japanese = run.version == AsrModelVersion::tdtJa;
    const std::optional<TokenSet> wordStarts = japanese ? std::nullopt : boundaryTokenIds(vocabulary);
    const std::optional<CaseFoldMap> fold = caseFoldMap(vocabulary);
    const std::optional<TokenSet> punctuation = punctuationOnlyTokenIds(vocabulary);
    merged = std::move(*results[present[0]]);
    // Folds from left to right: everything merged so far is the left side and the next window the
    // right. The frames passed are those of the two windows that meet at this seam.
    for (std::size_t i = 1; i < present.size(); ++i) {
      std::optional<std::pair<WindowFrames, WindowFrames>> frames;
      if (run.seamTimingRealignment) frames = std::pair{run.frames[present[i - 1]], run.frames[present[i]]};
      merged = mergeSeam(merged, *results[present[i]], wordStarts, fold, punctuation, frames, overlapSeconds);
    }
    // Word deduplication gets timestamps already put in order, and repair then sees the
    // deduplicated list.
    merged = dedupeSeamWords(makeTimestampsNonDecreasing(std::move(merged)), vocabulary, overlapSeconds);
    // A gap needs a token on either side, hence at least two. The workers can be used again here
    // because every window task has been collected.
    if (merged.size() > 1 && run.manager.config().seamGapRepair) {
      RepairInputs inputs;
      inputs.workers = run.workers;
      inputs.decoderLayers = run.decoderLayers;
      inputs.encoderLadderSeconds = run.manager.encoderLadderSeconds();
      inputs.minGapSeconds = run.manager.config().seamGapRepairMinGapSeconds;
      inputs.speechThreshold = run.trailingSilenceThreshold ? *run.trailingSilenceThreshold : adaptiveSilenceThreshold();
      inputs.vocabulary = run.manager.vocabulary();
      inputs.boundaryTokenIds = japanese ? std::nullopt : boundaryTokenIds(inputs.vocabulary);
      inputs.language = run.language;
      inputs.stop = run.stop;
      merged = repairSeamGaps(merged, inputs);
    }
  }
  return tokenResult(run.manager, merged, run.startTime);
}

ASRResult ChunkProcessor::tokenResult(AsrManager& manager, const TokenList& tokens,
                                      std::chrono::steady_clock::time_point startTime) const {
  const double processingTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime).count();
  // Unknown tokens go first, so that text, timings and confidence all describe the same tokens.
  const AsrManager::TokenArrays kept = manager.removeUnknownTokens(
      {unzipTokenIds(tokens), unzipTimestamps(tokens), unzipConfidences(tokens), unzipDurations(tokens)});
  ASRResult result;
  result.text = manager.convertTokensToText(kept.ids);
  result.tokenTimings = manager.createTokenTimings(kept);
  result.confidence =
      manager.calculateConfidence(kept.ids.size(), quillory::text::trimmed(result.text).empty(), kept.confidences);
  // Uses the whole recording, including silence trimmed from the plan.
  result.duration = static_cast<double>(totalSamples) / static_cast<double>(manager.config().sampleRate);
  result.processingTime = processingTime;
  return result;
}

// The four unzip helpers keep the list order, so index i means the same token in every array.
std::vector<int> ChunkProcessor::unzipTokenIds(const TokenList& list) {
  std::vector<int> out;
  out.reserve(list.size());
  for (const Token& t : list) out.push_back(t.token);
  return out;
}

std::vector<int> ChunkProcessor::unzipTimestamps(const TokenList& list) {
  std::vector<int> out;
  out.reserve(list.size());
  for (const Token& t : list) out.push_back(t.timestamp);
  return out;
}

std::vector<float> ChunkProcessor::unzipConfidences(const TokenList& list) {
  std::vector<float> out;
  out.reserve(list.size());
  for (const Token& t : list) out.push_back(t.confidence);
  return out;
}

std::vector<int> ChunkProcessor::unzipDurations(const TokenList& list) {
  std::vector<int> out;
  out.reserve(list.size());
  for (const Token& t : list) out.push_back(t.duration);
  return out;
}

void ChunkProcessor::sortByTimestamp(TokenList& list) {
  // The sort is stable so that tokens sharing a frame keep their relative order.
  std::stable_sort(list.begin(), list.end(), [](const Token& a, const Token& b) { return a.timestamp < b.timestamp; });
}

}  // namespace sonwick
