// The sequential long-audio path: windows decoded one at a time on the calling recogniser, after
// three start plans (pause-aware, pause-aware with warm-up prefixes, fixed stride) have been
// tried on the first windows and the best one chosen.
#include <algorithm>
#include <cmath>
#include <limits>

#include "speech/asr/parakeet/AsrManager.h"
#include "speech/asr/parakeet/ChunkProcessor.h"
#include "speech/runtime/Errors.h"
#include "speech/runtime/StringUtils.h"

namespace sonwick {

namespace {

// Decodes a long recording window by window on one recogniser and merges the token lists. Window 0
// is decoded once, because the three plans share it. The next windows are decoded under each plan,
// their token totals and agreement pick one plan, and that plan's trial lists become its first
// results. Windows are announced only after the choice, since their bounds depend on it. The rest
// follow in order, and the lists are then folded together seam by seam. Results and plan are
// matched by index, so both must keep the same order.
constexpr std::int64_t kFrame = ASRConstants::samplesPerEncoderFrame;

float mean(const ChunkProcessor::ProbeTotals& t) {
  // Minus infinity for a list without tokens makes it lose every "higher confidence" comparison
  // and avoids a division by zero.
  return t.count == 0 ? -std::numeric_limits<float>::infinity() : t.confidenceSum / static_cast<float>(t.count);
}

float ratio(std::size_t n, std::size_t d) {
  // An empty reference gives 1.0, which reads as full agreement, so chooseDualDecodePlan has to
  // handle an empty A before it looks at these ratios.
  return d == 0 ? 1.0f : static_cast<float>(n) / static_cast<float>(d);
}

void addTotals(ChunkProcessor::ProbeTotals& totals, const ChunkProcessor::TokenList& list) {
  totals.count += list.size();
  for (const auto& t : list) totals.confidenceSum += t.confidence;
}

}  // namespace

// Turns a start and a wanted lead into the range to read. Decoding and window reporting both go
// through here, so the reported times match what was decoded. The lead is taken out of the window
// length, so a longer lead means an earlier end and not a longer window.
ChunkProcessor::DualWindowBounds ChunkProcessor::dualWindowBounds(std::int64_t start, std::int64_t requestedLead,
                                                                  std::int64_t windowSamples,
                                                                  std::int64_t trimmedEnd) const {
  DualWindowBounds b;
  b.start = start;
  b.lead = requestedLead;
  const std::int64_t avail = std::min(totalSamples, trimmedEnd);
  const std::int64_t remaining = avail - start;
  // A window that would reach the end of the recording fills its spare room with earlier audio.
  // With frames of 1280 samples, a window of 100 frames, start at frame 200 and audio up to frame
  // 260, 60 frames remain, so the lead becomes 40 and the nominal end lands exactly on 260. The
  // extension is in whole frames and can't reach back past sample 0.
  if (start + std::max(kFrame, windowSamples - requestedLead) >= totalSamples && start > 0 && remaining > 0) {
    const std::int64_t extension = (windowSamples - remaining) / kFrame * kFrame;
    if (extension > 0) b.lead = std::max(requestedLead, std::min(extension, start / kFrame * kFrame));
  }
  b.nominalEnd = start + std::max(kFrame, windowSamples - b.lead);
  // Trailing silence is cut off only when the window reaches the end of the recording; a window
  // that ends earlier is read in full, even past the trimmed end.
  b.readEnd = b.nominalEnd < totalSamples ? b.nominalEnd : avail;
  // A start inside the trimmed silence leaves nothing to read, and the decode then returns an
  // empty list.
  b.empty = start >= totalSamples || start >= b.readEnd;
  b.isLastChunk = b.nominalEnd >= avail;  // the end of the audible recording, as in the window plan
  return b;
}

ChunkProcessor::TokenList ChunkProcessor::decodeWindowStartingAt(std::int64_t start, std::int64_t windowSamples,
                                                                 std::int64_t warmupSamples, std::int64_t trimmedEnd,
                                                                 AsrManager& worker, int decoderLayers,
                                                                 int paddedWindowSamples,
                                                                 std::optional<Language> language,
                                                                 std::stop_token stop) const {
  const DualWindowBounds b = dualWindowBounds(start, warmupSamples, windowSamples, trimmedEnd);
  if (b.empty) return {};
  std::vector<float> samples = readSamples(b.readStart(), b.readEnd - b.readStart());
  // Each window gets a fresh decoder state, so nothing carries over from the window before. The
  // trial relies on this when it reuses a list decoded for the same start and lead.
  TdtDecoderState state = TdtDecoderState::make(decoderLayers);
  if (samples.empty()) return {};
  // The length is taken before the zero padding below, so the request still tells real audio from
  // filler.
  const auto count = static_cast<int>(samples.size());
  if (samples.size() < static_cast<std::size_t>(paddedWindowSamples)) {
    samples.resize(static_cast<std::size_t>(paddedWindowSamples), 0.0f);
  }
  AsrManager::WindowRequest request;
  request.samples = samples;
  request.unpaddedLength = count;
  // Rounded up, so a partly filled frame still counts: 1281 samples give 2 frames.
  request.actualAudioFrames = static_cast<int>(std::ceil(count / 1280.0));
  request.contextFrameAdjustment = 0;
  request.isLastChunk = b.isLastChunk;
  request.globalFrameOffset = static_cast<int>(b.readStart() / kFrame);
  request.language = language;
  // With a lead, the audio before start belongs to the previous window too. Passing the frame of
  // start as the minimum marks where this window's own part begins.
  if (b.lead > 0) {
    request.minimumGlobalFrame = static_cast<int>(start / kFrame);
    request.startFrameOverride = 0;
  }
  request.stop = std::move(stop);
  const auto [hypothesis, encoderLength] = worker.runWindowInferenceWithRecovery(request, state);
  return *windowTokens(hypothesis, encoderLength, true);
}

// Recomputes the bounds of a planned window in encoder frames. The lead must follow the same rule
// as leadOf in processWithDualDecodeArbitration, otherwise the reported frames and the seam timing
// would describe audio other than what was decoded. An index past the plan gives no value.
std::optional<ChunkProcessor::WindowFrames> ChunkProcessor::planWindowFrames(
    std::size_t index, const std::vector<ChunkStartDecision>& plan, bool warmupPlan,
    const DualDecodeProbeSettings& settings, std::int64_t windowSamples, std::int64_t audioEnd) const {
  if (index >= plan.size()) return std::nullopt;
  const ChunkStartDecision& entry = plan[index];
  const std::int64_t lead = index > 0 && warmupPlan && entry.useWarmupPrefix
                                ? std::min(entry.start, static_cast<std::int64_t>(settings.warmupPrefixFrames) * kFrame)
                                : 0;
  const DualWindowBounds b = dualWindowBounds(entry.start, lead, windowSamples, audioEnd);
  return WindowFrames{b.readStart() / kFrame, b.readEnd / kFrame};
}

void ChunkProcessor::reportProgress(std::size_t index, const ProgressHandler& handler, std::size_t count) {
  if (!handler) return;
  // The count comes from plan A, while the chosen plan can be longer. With 10 windows in A and 12
  // in the chosen plan, the last one would report 1.2 without the cap.
  handler(std::min(static_cast<double>(index + 1) / static_cast<double>(count), 1.0));
}

void ChunkProcessor::notifyWindow(std::size_t index, const std::vector<ChunkStartDecision>& plan, bool warmupPlan,
                                  const DualDecodeProbeSettings& settings, std::int64_t trimmedEnd,
                                  const std::vector<ChunkStartDecision>& fallbackPlan, AsrManager& manager,
                                  std::size_t windowCount, const std::vector<TokenList>& results) const {
  // The chosen plan can be shorter than the trial, whose missing windows were filled with A's
  // lists. Such an index takes its times from plan A, without a lead. Both branches pass an index
  // inside their plan, so frames holds a value as long as the fallback plan isn't empty.
  const std::optional<WindowFrames> frames =
      index < plan.size()
          ? planWindowFrames(index, plan, warmupPlan, settings, dualDecodeWindowSamples, trimmedEnd)
          : planWindowFrames(std::min(index, fallbackPlan.size() - 1), fallbackPlan, false, settings,
                             dualDecodeWindowSamples, trimmedEnd);
  const auto handler = manager.windowHandler();
  if (!handler) return;
  handler({static_cast<int>(index), static_cast<int>(windowCount), static_cast<double>(frames->decodeStart) * 0.08,
           static_cast<double>(frames->end) * 0.08, manager.convertTokensToText(unzipTokenIds(results.at(index)))});
}

// Picks the plan from the trial totals. C is tested first and needs enough tokens, enough
// agreement with A and a mean confidence close to A's on either side. B is considered only if C
// fails, and needs a similar token count and a clear confidence gain. In all other cases A stays.
char ChunkProcessor::chooseDualDecodePlan(const ProbeTotals& a, const ProbeTotals& b, const ProbeTotals& c,
                                          std::size_t matched, const DualDecodeProbeSettings& settings) const {
  const float confA = mean(a);
  const float confB = mean(b);
  const float confC = mean(c);
  const float ratioBA = ratio(b.count, a.count);
  const float ratioCA = ratio(c.count, a.count);
  const float agreement = ratio(matched, a.count);
  char choice = 'A';
  // Must come first: with no tokens in A the ratios are all 1.0 and its mean is minus infinity, so
  // a single token in B could be enough to beat it.
  if (a.count == 0) {
    choice = 'A';
  } else if (ratioCA >= settings.minTokenRatioC && agreement >= settings.minAgreementC &&
             confA - settings.confidenceToleranceC <= confC && confC <= confA + settings.confidenceToleranceC) {
    choice = 'C';
  } else if (settings.minTokenRatioB <= ratioBA && ratioBA <= settings.maxTokenRatioB &&
             confB > confA + settings.minConfidenceGainB) {
    choice = 'B';
  }
  using StringUtils::shortestDecimal;
  logger.debug("[dual-decode probe] A=(n=" + std::to_string(a.count) + ", conf=" + shortestDecimal(confA) +
               ") B=(n=" + std::to_string(b.count) + ", conf=" + shortestDecimal(confB) + ") C=(n=" +
               std::to_string(c.count) + ", conf=" + shortestDecimal(confC) + ") B/A=" + shortestDecimal(ratioBA) +
               " C/A=" + shortestDecimal(ratioCA) + " C-agree=" + shortestDecimal(agreement) + " -> " +
               std::string(1, choice));
  return choice;
}

ASRResult ChunkProcessor::processWithDualDecodeArbitration(AsrManager& manager, int decoderLayers,
                                                           std::chrono::steady_clock::time_point startTime,
                                                           const ProgressHandler& progress,
                                                           std::optional<Language> language,
                                                           std::stop_token stop) const {
  const DualDecodeProbeSettings settings;
  const std::int64_t window = dualDecodeWindowSamples;
  const int padded = ASRConstants::maxModelSamples;
  const std::int64_t stride = strideSamples(window);
  const std::int64_t trimmedEnd = trimmedAudioEnd();
  // A and B can differ in their starts and not just in their leads, because planning with warm-up
  // may drop a quiet cut and go back to the default position.
  const std::vector<ChunkStartDecision> planA = planChunkStarts(window, stride, false, false);
  const std::vector<ChunkStartDecision> planB = planChunkStarts(window, stride, true, false);
  const std::vector<ChunkStartDecision> planC = fixedStrideStarts(stride);
  const auto decode = [&](std::int64_t start, std::int64_t lead) {
    return decodeWindowStartingAt(start, window, lead, trimmedEnd, manager, decoderLayers, padded, language, stop);
  };
  const auto leadOf = [&](const ChunkStartDecision& d) {
    return d.useWarmupPrefix ? std::min(d.start, static_cast<std::int64_t>(settings.warmupPrefixFrames) * kFrame)
                             : std::int64_t{0};
  };

  std::vector<TokenList> results;
  results.reserve(planA.size());
  // Each plan begins at sample 0 without a lead, so this decode serves whichever plan wins.
  results.push_back(decode(planA[0].start, 0));
  reportProgress(0, progress, planA.size());

  // The trial: windows 1 ... Q decoded under each plan; a decode equal to A's is reused.
  const std::size_t q = std::min<std::size_t>(planA.size() - 1, static_cast<std::size_t>(settings.probeWindowCount));
  std::vector<TokenList> listsA, listsB, listsC;
  ProbeTotals a, b, c;
  for (std::size_t i = 1; i <= q; ++i) {
    if (stop.stop_requested()) throw CancelledError();
    const std::int64_t startA = planA[i].start;
    listsA.push_back(decode(startA, 0));
    addTotals(a, listsA.back());
    // B's window is decoded only if it differs from A's in start or lead. If B has no window i,
    // A's list stands in, which keeps the three lists the same length for the comparison.
    if (i < planB.size() && !(planB[i].start == startA && leadOf(planB[i]) == 0)) {
      listsB.push_back(decode(planB[i].start, leadOf(planB[i])));
    } else {
      listsB.push_back(listsA.back());
    }
    addTotals(b, listsB.back());
    if (i < planC.size() && planC[i].start != startA) {
      listsC.push_back(decode(planC[i].start, 0));
    } else {
      listsC.push_back(listsA.back());
    }
    addTotals(c, listsC.back());
  }
  // Half the overlap, in frames: an overlap of 2 seconds is 25 frames and gives a tolerance of 12.
  const int tolerance = static_cast<int>(overlapSeconds / 0.08) / 2;
  std::size_t matched = 0;
  for (std::size_t k = 0; k < q; ++k) {
    for (const Token& t : listsA[k]) {
      // Adds at most one per token of A, so the agreement can't exceed 1. One token of C may serve
      // as the match for several tokens of A.
      matched += std::any_of(listsC[k].begin(), listsC[k].end(), [&](const Token& u) {
        return u.token == t.token && std::abs(u.timestamp - t.timestamp) <= tolerance;
      });
    }
  }
  const char choice = chooseDualDecodePlan(a, b, c, matched, settings);
  const std::vector<TokenList>& chosenLists = choice == 'C' ? listsC : choice == 'B' ? listsB : listsA;
  results.insert(results.end(), chosenLists.begin(), chosenLists.end());
  if (q >= 1) reportProgress(q, progress, planA.size());
  const std::vector<ChunkStartDecision>& plan = choice == 'C' ? planC : choice == 'B' ? planB : planA;
  const bool warmupPlan = choice == 'B';
  // Covers the trial windows even when the chosen plan has fewer, so an announced index stays
  // below the announced count.
  const std::size_t windowCount = std::max(q + 1, plan.size());
  const auto notify = [&](std::size_t index) {
    notifyWindow(index, plan, warmupPlan, settings, trimmedEnd, planA, manager, windowCount, results);
  };
  notify(0);

  // The remaining windows of the chosen plan.
  for (std::size_t j = 1; j <= q; ++j) notify(j);
  // Results already hold windows 0 to q, so each push here lands at index i, the position notify
  // reads. A plan no longer than the trial skips the loop.
  for (std::size_t i = q + 1; i < plan.size(); ++i) {
    if (stop.stop_requested()) throw CancelledError();
    results.push_back(decode(plan[i].start, warmupPlan ? leadOf(plan[i]) : 0));
    reportProgress(i, progress, planA.size());
    notify(i);
  }

  TokenList merged;
  if (results.size() == 1) {
    merged = std::move(results[0]);
    if (merged.size() >= 2) sortByTimestamp(merged);
  } else if (results.size() >= 2) {
    const Vocabulary vocabulary = manager.vocabulary();
    const std::optional<TokenSet> wordStarts = boundaryTokenIds(vocabulary);
    const std::optional<CaseFoldMap> fold = caseFoldMap(vocabulary);
    const bool realign = manager.config().seamTimingRealignment;
    merged = results[0];
    for (std::size_t k = 0; k + 1 < results.size(); ++k) {
      // Frames are passed only if both windows exist in the chosen plan; for trial lists beyond
      // its end the seam is merged without them.
      std::optional<std::pair<WindowFrames, WindowFrames>> frames;
      if (realign) {
        const auto left = planWindowFrames(k, plan, warmupPlan, settings, window, trimmedEnd);
        const auto right = planWindowFrames(k + 1, plan, warmupPlan, settings, window, trimmedEnd);
        if (left && right) frames = std::pair{*left, *right};
      }
      merged = mergeSeam(merged, results[k + 1], wordStarts, fold, std::nullopt, frames, overlapSeconds);
    }
    // Sorted again after the last seam, so the word dedupe gets its tokens in time order.
    if (merged.size() > 1) sortByTimestamp(merged);
    merged = dedupeSeamWords(merged, vocabulary, overlapSeconds);
  }
  return tokenResult(manager, merged, startTime);
}

}  // namespace sonwick
