#pragma once
// The long-audio path of the recogniser. A recording longer than one model window is planned as
// overlapping windows (at quiet points for the v3 family, on a fixed stride otherwise), the
// windows are decoded from fresh decoder states by a pool of recognisers that share the caller's
// model set, and their token lists are merged at the seams in plan order: aligned where the two
// windows agree, cut at the middle of the overlap where they cannot be aligned. Doubled words that
// differ only in letter case are removed, and gaps the seams left in speech are decoded again.
// With `ASRConfig::dualDecodeArbitration` a v3-family model without mel context instead decodes
// one window at a time on the calling recogniser, after trying three start plans on the first
// windows.
//
// Audio is read from the sample source window by window, so memory does not grow with the length
// of the recording. `process` runs on the calling thread; the window decodes run on a pool of at
// most `parallelChunkConcurrency` threads (no more than the models the process declared it runs at
// once, platform/ml/Runtime.h), one window per recogniser at a time. The first failing window
// stops the others and its error is thrown once they have ended; a stop request reaches every
// running decode. Window notifications and progress are given on the calling thread.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "speech/asr/parakeet/ASRResult.h"
#include "speech/asr/parakeet/AsrConstants.h"
#include "speech/asr/parakeet/AsrModelVersion.h"
#include "speech/asr/parakeet/TdtDecoderV3.h"
#include "speech/audio/AudioSampleSource.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/Language.h"

namespace sonwick {

class AsrManager;

struct ChunkProcessor {
  const AudioSampleSource& sampleSource;
  std::int64_t totalSamples = 0;
  AppLogger logger{"ChunkProcessor"};
  double overlapSeconds = 2.0;
  int melContextSamples = 1280;
  int noMelWarmupPrefixFrames = 0;

  // ---- Plan types ------------------------------------------------------------------------------

  struct ChunkStartDecision {
    std::int64_t start = 0;
    bool useWarmupPrefix = false;
    bool pauseCut = false;  // the previous window may end its audio here
    bool operator==(const ChunkStartDecision&) const = default;
  };

  struct PlannedWindow {
    int index = 0;
    std::int64_t start = 0;          // first sample the window answers for
    std::int64_t warmupSamples = 0;  // read before `start` and decoded, tokens there suppressed
    std::int64_t contextSamples = 0; // read before `start` as mel context only
    std::int64_t chunkEnd = 0;
    std::int64_t audioEnd = 0;       // end of the audio read, at most chunkEnd
    bool isLastChunk = false;
    std::int64_t readStart() const { return start - std::max(warmupSamples, contextSamples); }
    bool operator==(const PlannedWindow&) const = default;
  };

  // Frames of the whole recording a window reports.
  struct WindowFrames {
    std::int64_t decodeStart = 0;
    std::int64_t end = 0;
    bool operator==(const WindowFrames&) const = default;
  };

  struct Geometry {
    std::int64_t chunkSamples = 0;
    std::int64_t stride = 0;
    std::int64_t contextSamples = 0;
    std::int64_t warmupSamples = 0;
    bool operator==(const Geometry&) const = default;
  };

  // ---- Token types -----------------------------------------------------------------------------

  // One decoded token; timestamp and duration in encoder frames of the whole recording. A token
  // ends at timestamp + max(1, duration).
  struct Token {
    int token = 0;
    int timestamp = 0;
    float confidence = 0;
    int duration = 0;
    bool operator==(const Token&) const = default;
  };
  using TokenList = std::vector<Token>;

  struct TaskResult {
    int index = 0;
    TokenList tokens;
    int workerIndex = 0;
  };

  // A token of one side of a seam with its span in seconds (one frame long).
  struct IndexedToken {
    int index = 0;
    Token token;
    double start = 0;
    double end = 0;
  };

  // A word next to a seam gap: its comparison key and the timestamp of its first token.
  struct WordAt {
    std::string text;
    int timestamp = 0;
    bool operator==(const WordAt&) const = default;
  };

  // A candidate window of a probe. Its audio is read when it is decoded, so the probes of a pass
  // hold no audio while they wait for a worker.
  struct Placement {
    std::int64_t start = 0;  // a multiple of 1,280
    std::int64_t length = 0;
    bool isLastChunk = false;
  };

  struct SeamGapProbe {
    int gapStartFrame = 0;
    int gapEndFrame = 0;
    std::optional<WordAt> leadWord;
    WordAt tailWord;
    std::vector<Placement> placements;
  };

  using TokenSet = std::unordered_set<int>;
  using CaseFoldMap = std::unordered_map<int, int>;
  using Pair = std::pair<int, int>;
  using ProgressHandler = std::function<void(double)>;

  // ---- Window plan -----------------------------------------------------------------------------

  Geometry windowGeometry(bool usesMelContext, std::optional<AsrModelVersion> version) const;
  std::int64_t strideSamples(std::int64_t chunkSamples) const;
  std::vector<ChunkStartDecision> fixedStrideStarts(std::int64_t stride) const;
  // `trimmedEnd` is present in trim mode only.
  std::pair<std::vector<PlannedWindow>, std::vector<WindowFrames>> buildWindowPlan(
      const std::vector<ChunkStartDecision>& starts, const Geometry& geometry, std::optional<std::int64_t> trimmedEnd,
      bool hasEncoderLadder) const;
  static TokenList zipTokenTuples(const std::vector<int>& tokens, const std::vector<int>& timestamps,
                                  const std::vector<float>& confidences, const std::vector<int>& durations);
  // A scalar outside the Unicode punctuation (P*) and symbol (S*) categories.
  static bool hasLexicalContent(std::string_view text);

  // ---- Audio levels (each throws what a sample read throws) --------------------------------------

  std::int64_t trimmedAudioEnd() const;
  float adaptiveSilenceThreshold() const;
  std::vector<float> blockEnergies() const;
  bool speechFollows(std::int64_t position) const;
  float meanSquare(std::int64_t centre, std::int64_t radius) const;

  // ---- Chunk starts ------------------------------------------------------------------------------

  std::vector<ChunkStartDecision> planChunkStarts(std::int64_t chunkSamples, std::int64_t stride, bool warmupEnabled,
                                                  bool pauseCutsEnabled) const;
  std::optional<std::int64_t> findPauseCut(std::int64_t current, std::int64_t chunkSamples,
                                           const std::vector<float>& energies) const;

  // ---- The driver --------------------------------------------------------------------------------

  // Errors of a window, a sample read or a stop request pass through unchanged.
  ASRResult process(AsrManager& manager, std::chrono::steady_clock::time_point startTime,
                    const ProgressHandler& progress, std::optional<Language> language, std::stop_token stop = {}) const;

  // ---- Seam merge and clean-up (pure) -------------------------------------------------------------
  //
  // Static, so that recognisers with windows of their own (the unified offline recogniser) join
  // their windows the same way; `overlapSeconds` is the overlap of neighbouring windows.

  static TokenList mergeSeam(const TokenList& previous, const TokenList& current,
                             const std::optional<TokenSet>& boundaryTokenIds, const std::optional<CaseFoldMap>& caseFoldMap,
                             const std::optional<TokenSet>& punctuationTokenIds,
                             std::optional<std::pair<WindowFrames, WindowFrames>> frames, double overlapSeconds);
  static bool tokensMatch(const IndexedToken& a, const IndexedToken& b, const std::optional<CaseFoldMap>& caseFoldMap,
                          double tolerance);
  static TokenList appendAcrossSeam(const TokenList& previous, const TokenList& current,
                                    const std::optional<TokenSet>& punctuationTokenIds);
  static TokenList assembleSeamMerge(const std::vector<Pair>& pairs, const std::vector<IndexedToken>& previousRegion,
                                     const std::vector<IndexedToken>& currentRegion, const TokenList& previous,
                                     const TokenList& current, const std::optional<TokenSet>& boundaryTokenIds,
                                     std::optional<std::pair<WindowFrames, WindowFrames>> frames);
  static std::optional<std::size_t> lastWordStartIndex(const TokenList& list, std::size_t index,
                                                       const std::optional<TokenSet>& boundaryTokenIds);
  static bool dropTrailingPartialWord(TokenList& list, const std::optional<TokenSet>& boundaryTokenIds);
  static TokenList dedupeSeamWords(const TokenList& tokens, const Vocabulary& vocabulary, double overlapSeconds);

  // ---- Vocabulary tables and word keys (pure) ------------------------------------------------------

  static std::string pieceCore(std::string_view piece);
  static std::optional<TokenSet> boundaryTokenIds(const Vocabulary& vocabulary);
  static std::optional<CaseFoldMap> caseFoldMap(const Vocabulary& vocabulary);
  static std::optional<TokenSet> punctuationOnlyTokenIds(const Vocabulary& vocabulary);
  static std::string wordKey(const std::vector<int>& ids, const Vocabulary& vocabulary);
  static bool isWordStart(int id, const std::optional<TokenSet>& set, const Vocabulary& vocabulary);
  static void dropLeadingContinuations(TokenList& list, const std::optional<TokenSet>& set,
                                       const Vocabulary& vocabulary);
  static std::vector<std::pair<std::size_t, std::size_t>> wordSpans(const TokenList& list,
                                                                    const std::optional<TokenSet>& set,
                                                                    const Vocabulary& vocabulary);
  static std::string spanKey(std::size_t start, std::size_t end, const TokenList& list, const Vocabulary& vocabulary);
  static WordAt wordAround(const TokenList& list, std::size_t index, int step, const std::optional<TokenSet>& set,
                           const Vocabulary& vocabulary);
  static TokenList makeTimestampsNonDecreasing(TokenList list);

  // ---- Seam-gap repair ---------------------------------------------------------------------------

  struct RepairInputs {
    std::vector<AsrManager*> workers;  // never empty
    int decoderLayers = 2;
    int windowSamples = ASRConstants::maxModelSamples;
    std::vector<double> encoderLadderSeconds;
    double minGapSeconds = 0.5;
    float speechThreshold = 0.008f;
    std::optional<TokenSet> boundaryTokenIds;
    Vocabulary vocabulary;
    std::optional<Language> language;
    std::stop_token stop;
  };
  TokenList repairSeamGaps(const TokenList& tokens, const RepairInputs& inputs) const;
  // What a repair fixes before its first pass: the shortest gap probed, the probe window, the
  // probe budget over all passes, and whether the gap before the first token is probed (-1).
  struct ProbeLimits {
    int gapThreshold = 0;
    std::int64_t probeWindowSamples = 0;
    std::size_t maxProbes = 0;
    int startIndex = 0;
  };
  ProbeLimits probeLimits(const RepairInputs& inputs) const;
  // Carried from pass to pass: a gap start is probed once, and the budget covers every pass.
  struct ProbeSearch {
    std::unordered_set<int> probedGapStarts;
    std::size_t probeCount = 0;
  };
  // One pass's search: the gaps of `list` worth decoding again, with their candidate windows.
  std::vector<SeamGapProbe> findSeamGapProbes(const TokenList& list, const RepairInputs& inputs,
                                              const ProbeLimits& limits, ProbeSearch& search) const;
  double speechSeconds(std::int64_t from, std::int64_t to, float threshold) const;
  static TokenList gapTokens(const std::vector<int>& ids, const std::vector<int>& timestamps,
                             const std::vector<float>& confidences, const std::vector<int>& durations, int gapStartFrame,
                             int gapEndFrame, const std::optional<WordAt>& leadWord, const WordAt& tailWord,
                             const std::optional<TokenSet>& boundaryTokenIds, const Vocabulary& vocabulary);
  static bool medianConfidencePasses(const TokenList& tokens);
  static bool hasTrailingSilence(std::span<const float> samples, float threshold);

  // ---- Dual-decode path ----------------------------------------------------------------------------

  static constexpr std::int64_t dualDecodeWindowSamples = 239360;
  struct DualDecodeProbeSettings {
    int probeWindowCount = 3;
    int warmupPrefixFrames = 7;
    float minConfidenceGainB = 0.001f;
    float maxTokenRatioB = 0.9f;
    float minTokenRatioB = 0.6f;
    float minTokenRatioC = 1.15f;
    float confidenceToleranceC = 0.03f;
    float minAgreementC = 0.75f;
  };
  // Where a window of the dual-decode path reads its audio: from `readStart` (start minus the
  // lead) to `readEnd`; empty when there is nothing to read.
  struct DualWindowBounds {
    std::int64_t start = 0;
    std::int64_t lead = 0;
    std::int64_t nominalEnd = 0;
    std::int64_t readEnd = 0;
    bool isLastChunk = false;
    bool empty = false;
    std::int64_t readStart() const { return start - lead; }
  };
  DualWindowBounds dualWindowBounds(std::int64_t start, std::int64_t requestedLead, std::int64_t windowSamples,
                                    std::int64_t trimmedEnd) const;
  TokenList decodeWindowStartingAt(std::int64_t start, std::int64_t windowSamples, std::int64_t warmupSamples,
                                   std::int64_t trimmedEnd, AsrManager& worker, int decoderLayers,
                                   int paddedWindowSamples, std::optional<Language> language,
                                   std::stop_token stop = {}) const;
  std::optional<WindowFrames> planWindowFrames(std::size_t index, const std::vector<ChunkStartDecision>& plan,
                                               bool warmupPlan, const DualDecodeProbeSettings& settings,
                                               std::int64_t windowSamples, std::int64_t audioEnd) const;
  static void reportProgress(std::size_t index, const ProgressHandler& handler, std::size_t count);
  // The arbitration decision from the candidates' totals; also writes the probe log line.
  struct ProbeTotals {
    std::size_t count = 0;
    float confidenceSum = 0;
  };
  char chooseDualDecodePlan(const ProbeTotals& a, const ProbeTotals& b, const ProbeTotals& c, std::size_t matched,
                            const DualDecodeProbeSettings& settings) const;
  static std::vector<int> unzipTokenIds(const TokenList& list);
  static std::vector<int> unzipTimestamps(const TokenList& list);
  static std::vector<float> unzipConfidences(const TokenList& list);
  static std::vector<int> unzipDurations(const TokenList& list);
  static void sortByTimestamp(TokenList& list);

 private:
  struct Run;
  ASRResult processWithDualDecodeArbitration(AsrManager& manager, int decoderLayers,
                                             std::chrono::steady_clock::time_point startTime,
                                             const ProgressHandler& progress, std::optional<Language> language,
                                             std::stop_token stop) const;
  std::vector<TaskResult> runWindowTasks(const Run& run) const;
  ASRResult assembleResult(const Run& run, std::vector<std::optional<TokenList>> results) const;
  TaskResult decodeWindow(const PlannedWindow& window, std::vector<float> samples, AsrManager& worker, int workerIndex,
                          const Run& run, std::stop_token stop) const;
  TokenList decodeSeamGapProbe(const SeamGapProbe& probe, AsrManager& worker, const RepairInputs& inputs,
                               std::stop_token stop) const;
  TokenList decodeDualWindow(const DualWindowBounds& bounds, AsrManager& worker, int decoderLayers,
                             int paddedWindowSamples, std::optional<Language> language, std::stop_token stop) const;
  void notifyWindow(std::size_t index, const std::vector<ChunkStartDecision>& plan, bool warmupPlan,
                    const DualDecodeProbeSettings& settings, std::int64_t trimmedEnd,
                    const std::vector<ChunkStartDecision>& fallbackPlan, AsrManager& manager, std::size_t windowCount,
                    const std::vector<TokenList>& results) const;
  std::vector<float> readSamples(std::int64_t offset, std::int64_t count) const;
  // The token list of a decode; nothing when the arrays are misaligned and the caller skips it.
  static std::optional<TokenList> windowTokens(const TdtHypothesis& hypothesis, int encoderLength,
                                               bool throwOnMisalignment);
  ASRResult tokenResult(AsrManager& manager, const TokenList& tokens,
                        std::chrono::steady_clock::time_point startTime) const;
};

}  // namespace sonwick
