#pragma once
// Rescores one recognised transcript against a user vocabulary: the vocabulary, the CTC keyword
// spotter and tokenizer, the normalised written forms of every term (its text and aliases) and
// the tuning record. Built once per vocabulary by `create`, read-only afterwards, so it may be
// read from any thread.
//
// This header holds the record, its configuration and the candidate, result and evidence types;
// the text normalisation and similarity every comparison goes through are its static members.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "speech/asr/parakeet/ASRResult.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/VocabularyRescoringResult.h"
#include "speech/vocabulary/BKTree.h"
#include "speech/vocabulary/BpeTokenizer.h"
#include "speech/vocabulary/CtcKeywordSpotter.h"
#include "speech/vocabulary/CustomVocabulary.h"

namespace sonwick {

// A half-open range of indices or offsets.
struct IndexRange {
  int lower = 0;
  int upper = 0;
  bool empty() const { return upper <= lower; }
  int count() const { return upper - lower; }
  bool operator==(const IndexRange&) const = default;
};

class VocabularyRescorer {
 public:
  struct Config {
    bool useAdaptiveThresholds = true;
    std::int64_t referenceTokenCount = 3;
    std::int64_t shortTermCbwTaperPivot = 1;
    float shortTermCbwTaperExponent = 2.0f;
    float spotterRescueMinSimilarity = 0.3f;
    float spotterRescueMultiWordMinSimilarity = 0.5f;
    bool spotterRescueEnabled = true;
    bool confidentWordBiasGate = true;

    // Read once per process, with the environment overrides of the tuning constants.
    static const Config& defaults();
    // The boost weight for a term of `tokenCount` CTC tokens: tapered below the pivot, grown by
    // 0.3 per doubling above the reference count.
    float adaptiveCbw(float base, std::int64_t tokenCount) const;
  };

  struct NormalizedForm {
    std::string normalized;
    int wordCount = 0;
    std::optional<std::string> matchedAlias;
    bool operator==(const NormalizedForm&) const = default;
    auto operator<=>(const NormalizedForm&) const = default;
  };

  struct TermFormKey {
    std::string text;
    std::vector<std::string> aliases;
    auto operator<=>(const TermFormKey&) const = default;
  };

  using RescoringResult = VocabularyRescoringResult;

  struct RescoreOutput {
    std::string text;
    std::vector<RescoringResult> replacements;
    bool wasModified = false;
    std::vector<std::string> detectedTerms;
  };

  enum class CandidateOrigin { wordCentric, termCentricSingleWord, termCentricMultiWord, spotterRescue };
  enum class LegacyApplicationOutcome { applied, rejectedByComparison, unavailableEvidence, supersededByOverlap };
  static std::string rawValue(CandidateOrigin origin);
  static std::optional<CandidateOrigin> candidateOrigin(std::string_view raw);
  static std::string rawValue(LegacyApplicationOutcome outcome);
  static std::optional<LegacyApplicationOutcome> legacyApplicationOutcome(std::string_view raw);

  struct CandidateEvidence {
    int candidateID = 0;
    CandidateOrigin origin = CandidateOrigin::wordCentric;
    std::string basePhrase;
    std::string canonicalTerm;
    std::optional<std::string> matchedAlias;
    float similarity = 0;
    std::optional<float> rawVocabularyCTCScore;
    std::optional<float> rawOriginalCTCScore;
    std::optional<float> effectiveBoost;
    IndexRange wordRange;
    std::optional<IndexRange> tokenRange;
    std::optional<IndexRange> baseTextUTF8Range;
    std::optional<double> startTime;
    std::optional<double> endTime;
    bool comparisonPassed = false;
    LegacyApplicationOutcome legacyOutcome = LegacyApplicationOutcome::applied;
    std::string reason;
    // Floats compare numerically (NaN equals nothing).
    bool operator==(const CandidateEvidence&) const = default;
  };

  struct CandidateEvidenceOutput {
    std::string baseText;
    std::vector<std::string> baseWords;
    std::vector<CandidateEvidence> candidates;
    bool operator==(const CandidateEvidenceOutput&) const = default;
  };

  struct CTCMatchCandidate {
    CandidateOrigin origin = CandidateOrigin::wordCentric;
    std::string originalPhrase;
    std::string vocabTerm;
    std::optional<std::string> matchedAlias;
    std::vector<int> vocabTokens;
    float similarity = 0;
    int spanLength = 0;
    std::vector<int> spanIndices;
    std::optional<IndexRange> tokenRange;
    double spanStartTime = 0;
    double spanEndTime = 0;
  };

  struct WordTiming {
    std::string word;
    double startTime = 0;
    double endTime = 0;
    std::optional<IndexRange> tokenRange;
    std::optional<float> minConfidence;
  };

  // Loads the CTC tokenizer from the model folder (the default one when none is given); its
  // errors are thrown as they are.
  static VocabularyRescorer create(CtcKeywordSpotter spotter, CustomVocabularyContext vocabulary, Config config,
                                   const std::optional<std::filesystem::path>& ctcModelDirectory = std::nullopt);

  // The forms of a term, from the table when the term is in it.
  std::vector<NormalizedForm> normalizedForms(const CustomVocabularyTerm& term) const;
  static std::vector<NormalizedForm> buildNormalizedForms(std::string_view text, const std::vector<std::string>& aliases);
  static std::map<TermFormKey, std::vector<NormalizedForm>> buildNormalizedTermForms(
      const std::vector<CustomVocabularyTerm>& terms);

  // Lower-cased; alphanumerics, "'" and "-" kept; tabs, line feeds and spaces collapsed to one
  // space; everything else dropped (U+2019 too: callers turn it into "'" first).
  static std::string normalizeText(std::string_view text);
  // 1 - edit distance / longer length, over lower-cased user-perceived characters.
  static float stringSimilarity(std::string_view a, std::string_view b);
  static bool containsAlphanumeric(std::string_view text);

  // Words of a transcript from its token timings: a word starts at a boundary token, continuing
  // tokens (punctuation included) are appended; empty, "<blank>" and "<pad>" tokens are skipped.
  static std::vector<WordTiming> makeWordTimings(const std::vector<TokenTiming>& timings);
  // The UTF-8 range of each word in the text when exactly one literal, in-order alignment exists
  // (only characters that are not letters or digits between words and after the last one);
  // otherwise none for every word.
  static std::vector<std::optional<IndexRange>> alignWordsToText(const std::vector<std::string>& words,
                                                                 std::string_view text);
  // A matched word's range without opening quotes, closing quotes and clause punctuation;
  // none unless it then starts and ends with word characters. Offsets are bytes.
  static std::optional<IndexRange> contentUTF8Range(std::string_view text, std::size_t from, std::size_t to);
  static bool isWordCharacter(std::string_view character);
  static std::optional<std::string> substring(std::string_view text, IndexRange utf8Range);
  static std::string preserveLeadingCapital(std::string_view original, std::string_view replacement);

  // ---- Candidate matching and gates ----

  struct CandidateMatch {
    CustomVocabularyTerm term;
    float similarity = 0;
    int spanLength = 1;
  };
  struct ExactTermSpans {
    std::vector<IndexRange> spans;  // sorted, no duplicates
    std::map<std::string, std::vector<IndexRange>> spansByForm;
  };

  static const std::set<std::string>& wordStopwords();
  static const std::set<std::string>& spanStopwords();
  static bool isLeadingPunctuation(std::string_view character);
  static bool isTrailingPunctuation(std::string_view character);

  static std::string stripPossessiveSuffix(std::string_view text);
  static std::string stripEdgePunctuation(std::string_view text);
  // Terms resembling the span that starts at `word` (and may take up to three next words), best
  // first; at equal similarity the longer span first.
  std::vector<CandidateMatch> findCandidateMatches(std::string_view word, const std::vector<std::string>& nextWords,
                                                   std::optional<float> searchMinSimilarity, float minSimilarity) const;
  ExactTermSpans findExactTermSpans(const std::vector<WordTiming>& words) const;
  static bool respectsExactTermSpans(const CTCMatchCandidate& candidate, const std::vector<IndexRange>& exactSpans,
                                     const std::vector<WordTiming>& words);
  static std::string applyPossessive(std::string_view replacement, std::string_view original);
  static std::string preservePunctuation(const std::vector<std::string>& originalWords, std::string_view replacement);
  static bool isPossessiveForm(std::string_view a, std::string_view b);
  static std::string joinedPhrase(const std::vector<int>& indices, const std::vector<std::string>& words);
  static std::vector<std::string> spanWords(const std::vector<int>& indices, const std::vector<WordTiming>& words);
  static std::vector<std::string> splitOnSpaceOrHyphen(std::string_view text);
  static bool isSimilarToAny(const std::vector<std::string>& candidates, std::string_view a, std::string_view b);
  static std::string stopwordSpanMessage(const std::vector<std::string>& span, float threshold);
  float lengthAdjustedThreshold(std::string_view original, std::string_view term, float similarity,
                                float threshold) const;
  // Letters and digits of the normalised text (U+2019 read as an apostrophe).
  static std::string lettersAndDigits(std::string_view text);

  // ---- Acoustic comparison of a candidate ----

  struct CTCMatchResult {
    bool shouldReplace = false;
    bool comparisonWasPerformed = false;
    float originalScore = 0;
    float boostedVocabScore = 0;
    std::optional<float> rawVocabularyCTCScore;
    std::optional<float> rawOriginalCTCScore;
    std::optional<float> effectiveBoost;
    std::optional<std::string> replacement;
    std::string reason;
    std::optional<IndexRange> acousticFrameRange;
    std::optional<IndexRange> sourceFrameRange;
  };
  struct AcousticWindow {
    int startFrame = 0;
    int endFrame = 0;
    bool exactSpanAdjacent = false;
  };

  // Scores the term and the words it would replace on the same frames; the term wins when its
  // boosted score is strictly greater.
  CTCMatchResult compareWithCTC(const CTCMatchCandidate& candidate, const std::vector<WordTiming>& words,
                                const std::map<std::string, std::vector<IndexRange>>& exactSpansByForm,
                                const CtcFrames& logProbs, double frameDuration, float cbw, double marginSeconds) const;
  static AcousticWindow acousticWindow(const CTCMatchCandidate& candidate, const std::vector<WordTiming>& words,
                                       const std::map<std::string, std::vector<IndexRange>>& exactSpansByForm,
                                       int totalFrames, double frameDuration, double marginSeconds);
  static bool isNearExactMatch(const CTCMatchCandidate& candidate);
  static bool isTextuallyClose(const CTCMatchCandidate& candidate);
  static bool spanWordsConfident(const CTCMatchCandidate& candidate, const std::vector<WordTiming>& words);
  static std::string ctcScoreLine(const CTCMatchCandidate& candidate, float score);
  static std::string diagnosticReason(const std::string& reason, bool comparisonPerformed, bool passed);

  // ---- Rescoring passes, replacement resolution and evidence ----

  struct PendingReplacement {
    std::optional<int> candidateID;
    CTCMatchCandidate candidate;
    CTCMatchResult result;
    float similarity = 0;
  };
  struct CandidateEvidenceCollector {
    std::string baseText;
    std::vector<std::string> baseWords;
    std::vector<std::optional<IndexRange>> wordUTF8Ranges;
    std::vector<CandidateEvidence> candidates;
  };
  struct WorkingWord {
    std::string text;
    double startTime = 0;
    double endTime = 0;
  };

  // The transcript rescored against the vocabulary on the given CTC frames. No words or no
  // frames: the transcript comes back unchanged.
  RescoreOutput ctcTokenRescore(const std::string& transcript, const std::vector<TokenTiming>& tokenTimings,
                                const CtcFrames& logProbs, double frameDuration, float cbw, double marginSeconds,
                                float minSimilarity) const;
  // The same run, returning the evidence of every compared candidate instead.
  CandidateEvidenceOutput ctcTokenEvaluateCandidates(const std::string& transcript,
                                                     const std::vector<TokenTiming>& tokenTimings,
                                                     const CtcFrames& logProbs, double frameDuration, float cbw,
                                                     double marginSeconds, float minSimilarity) const;
  // Whether rescoring could change anything, without running the CTC model.
  bool hasCTCRescoringCandidates(const std::string& transcript, const std::vector<TokenTiming>& tokenTimings,
                                 float minSimilarity) const;

  static std::vector<int> wordIndicesForDetection(const std::vector<WordTiming>& words, double start, double end,
                                                  double maxGap, const AppLogger* debugLogger = nullptr);
  static std::optional<std::pair<int, double>> nearestWordIndex(const std::vector<WordTiming>& words, double time);
  static std::optional<IndexRange> spanTokenRange(const std::vector<int>& indices, const std::vector<WordTiming>& words);

  static bool pendingReplacementPrecedes(const PendingReplacement& a, const PendingReplacement& b);
  static std::pair<std::vector<PendingReplacement>, std::set<int>> resolveOverlaps(
      std::vector<PendingReplacement> pending, const std::set<int>& claimedWordIndices);
  static std::optional<int> recordCandidateEvidence(const CTCMatchCandidate& candidate, const CTCMatchResult& result,
                                                    CandidateEvidenceCollector* collector);
  RescoreOutput applyPendingReplacements(const std::vector<PendingReplacement>& pending,
                                         std::vector<WorkingWord>& words, std::set<int>& claimedWordIndices,
                                         std::vector<RescoringResult>& replacements,
                                         CandidateEvidenceCollector* collector) const;
  static void markAppliedEvidence(std::vector<CandidateEvidence>& candidates, const std::set<int>& appliedIDs);

  const CtcKeywordSpotter& spotter() const { return spotter_; }
  const CustomVocabularyContext& vocabulary() const { return vocabulary_; }
  const CtcTokenizer& ctcTokenizer() const { return *ctcTokenizer_; }
  const Config& config() const { return config_; }
  const std::map<TermFormKey, std::vector<NormalizedForm>>& normalizedTermForms() const { return normalizedTermForms_; }
  const std::set<std::string>& vocabularyNormalizedSet() const { return vocabularyNormalizedSet_; }
  bool useBKTree() const { return useBKTree_; }
  int bkTreeMaxDistance() const { return bkTreeMaxDistance_; }
  const AppLogger& logger() const { return logger_; }
  bool debugMode = false;

 private:
  struct Pass;
  RescoreOutput rescoreWordCentric(Pass& pass) const;
  RescoreOutput rescoreTermCentric(Pass& pass) const;
  void runSpotterRescue(Pass& pass) const;
  RescoreOutput runPass(Pass& pass) const;

  VocabularyRescorer(CtcKeywordSpotter spotter, CustomVocabularyContext vocabulary, Config config,
                     std::shared_ptr<const CtcTokenizer> tokenizer);

  AppLogger logger_{"VocabularyRescorer"};
  CtcKeywordSpotter spotter_;
  CustomVocabularyContext vocabulary_;
  std::shared_ptr<const CtcTokenizer> ctcTokenizer_;
  std::map<TermFormKey, std::vector<NormalizedForm>> normalizedTermForms_;
  std::set<std::string> vocabularyNormalizedSet_;
  bool useBKTree_;
  std::optional<BKTree> bkTree_;
  int bkTreeMaxDistance_;
  Config config_;
};

}  // namespace sonwick
