// The end of every rescoring pass: overlapping replacements resolved by a fixed precedence, the
// chosen ones applied to the transcript's words, and the evidence of every compared candidate.
#include <algorithm>
#include <cmath>

#include "speech/vocabulary/RescorerText.h"
#include "speech/vocabulary/VocabularyRescorer.h"

namespace sonwick {
namespace {

// Reduces a term to its normalised spelling, so that replacements whose terms differ only in case
// or in punctuation that normalizeText drops count as the same term.
std::string termKey(const VocabularyRescorer::PendingReplacement& p) {
  return VocabularyRescorer::normalizeText(rescorertext::withApostrophes(p.candidate.vocabTerm));
}

// True when the acoustic frames lie wholly inside the source frames: acoustic 12 to 18 in source
// 10 to 20 is local, 8 to 18 is not. If either range is missing the replacement counts as not
// local, which gives it the weaker standing in resolveOverlaps.
bool isLocal(const VocabularyRescorer::PendingReplacement& p) {
  const auto& acoustic = p.result.acousticFrameRange;
  const auto& source = p.result.sourceFrameRange;
  return acoustic && source && acoustic->lower >= source->lower && acoustic->upper <= source->upper;
}

// The ranges exclude their upper end, so 0 to 5 and 5 to 9 only touch and do not overlap. A
// missing or empty range overlaps nothing.
bool rangesOverlap(const std::optional<IndexRange>& a, const std::optional<IndexRange>& b) {
  return a && b && !a->empty() && !b->empty() && a->lower < b->upper && b->lower < a->upper;
}

// Rounds a similarity to the nearest step of 0.05: 0.88 gives 17.6 and so 18, 0.87 gives 17.4 and
// so 17. Fixed steps keep the sort order consistent, whereas a test for "within 0.05 of each
// other" would not be transitive.
long bucket(float similarity) { return std::lround(similarity / 0.05f); }

bool sharesWord(const VocabularyRescorer::PendingReplacement& a, const VocabularyRescorer::PendingReplacement& b) {
  for (int i : a.candidate.spanIndices) {
    if (std::find(b.candidate.spanIndices.begin(), b.candidate.spanIndices.end(), i) != b.candidate.spanIndices.end()) {
      return true;
    }
  }
  return false;
}

// Turns NaN and infinity into an absent value, so that the scores kept as evidence are real
// numbers or missing.
std::optional<float> finite(const std::optional<float>& value) {
  return value && std::isfinite(*value) ? value : std::nullopt;
}

}  // namespace

// Orders by similarity step, then by shorter span, then by exact similarity. With 0.91 over two
// words and 0.88 over one, both fall in step 18 and the single word goes first; 0.95 falls in step
// 19 and beats both whatever its span.
bool VocabularyRescorer::pendingReplacementPrecedes(const PendingReplacement& a, const PendingReplacement& b) {
  const long ba = bucket(a.similarity), bb = bucket(b.similarity);
  if (ba != bb) return ba > bb;
  if (a.candidate.spanLength != b.candidate.spanLength) return a.candidate.spanLength < b.candidate.spanLength;
  return a.similarity > b.similarity;
}

// Greedy choice: candidates are taken in order of precedence, and each is accepted if its words
// are still free. Returns the accepted ones in that order and the IDs of the losers. Works on
// copies, so the caller's claimed words stay as they were.
std::pair<std::vector<VocabularyRescorer::PendingReplacement>, std::set<int>> VocabularyRescorer::resolveOverlaps(
    std::vector<PendingReplacement> pending, const std::set<int>& claimedWordIndices) {
  // The sort is stable, so candidates that tie on all three criteria keep the order in which they
  // were collected.
  std::stable_sort(pending.begin(), pending.end(), pendingReplacementPrecedes);
  std::vector<PendingReplacement> accepted;
  std::set<int> superseded;
  std::set<int> claimed = claimedWordIndices;
  for (auto& p : pending) {
    const std::string key = termKey(p);
    std::vector<std::size_t> conflicts;
    // A replacement that is not local gives way to an accepted one for the same term over the same
    // sound, even when the two cover different words. Otherwise one utterance could put the term
    // into the text twice.
    if (!isLocal(p)) {
      if (p.result.acousticFrameRange) {
        const bool duplicate = std::any_of(accepted.begin(), accepted.end(), [&](const PendingReplacement& a) {
          return a.result.acousticFrameRange && termKey(a) == key &&
                 rangesOverlap(a.result.acousticFrameRange, p.result.acousticFrameRange);
        });
        if (duplicate) {
          if (p.candidateID) superseded.insert(*p.candidateID);
          continue;
        }
      }
    } else {
      // A local replacement may instead push out accepted ones that are not local, for the same
      // term and overlapping sound. Those sharing a word with it are left out, and the claim on
      // that word decides below.
      for (std::size_t i = 0; i < accepted.size(); ++i) {
        const auto& a = accepted[i];
        if (!isLocal(a) && rangesOverlap(a.result.acousticFrameRange, p.result.acousticFrameRange) &&
            termKey(a) == key && !sharesWord(a, p)) {
          conflicts.push_back(i);
        }
      }
    }
    std::set<int> conflictWords;
    for (std::size_t i : conflicts) {
      conflictWords.insert(accepted[i].candidate.spanIndices.begin(), accepted[i].candidate.spanIndices.end());
    }
    // One word already taken is enough to lose, whether by a replacement accepted here or by the
    // claims passed in. This is tested before anything is evicted, so that a losing candidate
    // leaves the accepted list as it was.
    const bool loses = std::any_of(p.candidate.spanIndices.begin(), p.candidate.spanIndices.end(),
                                   [&](int i) { return claimed.contains(i) && !conflictWords.contains(i); });
    if (loses) {
      if (p.candidateID) superseded.insert(*p.candidateID);
      continue;
    }
    // Goes from the highest position down, because erasing shifts the entries behind it: with
    // conflicts 1 and 3, erasing 1 first would move the other to 2. The reference to the removed
    // entry is used only before the erase that ends it.
    for (auto it = conflicts.rbegin(); it != conflicts.rend(); ++it) {
      const auto& removed = accepted[*it];
      for (int i : removed.candidate.spanIndices) claimed.erase(i);
      if (removed.candidateID) superseded.insert(*removed.candidateID);
      accepted.erase(accepted.begin() + static_cast<std::ptrdiff_t>(*it));
    }
    claimed.insert(p.candidate.spanIndices.begin(), p.candidate.spanIndices.end());
    accepted.push_back(std::move(p));
  }
  return {std::move(accepted), std::move(superseded)};
}

// Updates the words, the claimed indices and the list of replacements in place, then builds the
// new transcript from the words. Each span index must be a valid position in words, as the lookups
// do no bounds check.
VocabularyRescorer::RescoreOutput VocabularyRescorer::applyPendingReplacements(
    const std::vector<PendingReplacement>& pending, std::vector<WorkingWord>& words, std::set<int>& claimedWordIndices,
    std::vector<RescoringResult>& replacements, CandidateEvidenceCollector* collector) const {
  // The superseded IDs are not needed here: markAppliedEvidence infers them from the passed
  // candidates that are absent from the applied set.
  const auto accepted = resolveOverlaps(pending, claimedWordIndices).first;
  std::set<int> applied;
  for (const auto& r : accepted) {
    const auto& indices = r.candidate.spanIndices;
    if (!indices.empty()) {
      std::vector<std::string> originals;
      for (int i : indices) originals.push_back(words[static_cast<std::size_t>(i)].text);
      const std::string replaced = preservePunctuation(originals, r.result.replacement.value_or(r.candidate.vocabTerm));
      // The first word takes the whole replacement and the others are emptied, not erased, so that
      // the indices held by other candidates stay valid. Replacing words 0 and 1 of "new", "york",
      // "city" by "New York" leaves "New York", "", "city".
      words[static_cast<std::size_t>(indices.front())].text = replaced;
      for (std::size_t k = 1; k < indices.size(); ++k) words[static_cast<std::size_t>(indices[k])].text.clear();
      // Claims go back to the caller, so a later call given the same set cannot replace these
      // words again.
      claimedWordIndices.insert(indices.begin(), indices.end());
      replacements.push_back({r.candidate.originalPhrase, r.result.originalScore, r.result.replacement,
                              r.result.boostedVocabScore, true, r.result.reason});
    }
    if (r.candidateID) applied.insert(*r.candidateID);
  }
  if (collector) markAppliedEvidence(collector->candidates, applied);
  std::string text;
  // Emptied words are passed over, so a merged span leaves no double space.
  for (const auto& w : words) {
    if (w.text.empty()) continue;
    if (!text.empty()) text += ' ';
    text += w.text;
  }
  if (debugMode) {
    logger_.debug("Final: " + text);
    logger_.debug("Replacements: " + std::to_string(replacements.size()));
    logger_.debug("===========================================");
  }
  // The list may already hold entries from before this call, and the flag that follows it covers
  // those too.
  return RescoreOutput{text, replacements, !replacements.empty(), {}};
}

// Stores what is known of one compared candidate and returns its ID, or nothing when no evidence
// is being collected. The ID is the position in the list, so it stays unique only while entries
// are not removed.
std::optional<int> VocabularyRescorer::recordCandidateEvidence(const CTCMatchCandidate& c, const CTCMatchResult& r,
                                                               CandidateEvidenceCollector* collector) {
  if (!collector) return std::nullopt;
  CandidateEvidence evidence;
  evidence.candidateID = static_cast<int>(collector->candidates.size());
  const auto& indices = c.spanIndices;
  bool run = !indices.empty();
  // Only consecutive indices make a range: 3, 4, 5 gives words 3 to 6 with the end excluded, while
  // 3, 5 leaves both the word range and the text range unset.
  for (std::size_t k = 1; run && k < indices.size(); ++k) run = indices[k] == indices[k - 1] + 1;
  if (run) {
    evidence.wordRange = {indices.front(), indices.back() + 1};
    const int first = indices.front(), last = indices.back();
    // The length is checked first, and every word of the span needs a known place in the text,
    // since one gap makes the span's extent unreliable.
    bool ranged = last < static_cast<int>(collector->wordUTF8Ranges.size());
    for (int i = first; ranged && i <= last; ++i) ranged = collector->wordUTF8Ranges[static_cast<std::size_t>(i)].has_value();
    if (ranged) {
      const IndexRange u{collector->wordUTF8Ranges[static_cast<std::size_t>(first)]->lower,
                         collector->wordUTF8Ranges[static_cast<std::size_t>(last)]->upper};
      const auto text = substring(collector->baseText, u);
      // The text range is kept only if the text there still reads as the phrase after normalising,
      // so "Big,   Apple" is accepted for "big apple".
      if (text && normalizeText(*text) == normalizeText(c.originalPhrase)) evidence.baseTextUTF8Range = u;
    }
  }
  evidence.rawVocabularyCTCScore = finite(r.rawVocabularyCTCScore);
  evidence.rawOriginalCTCScore = finite(r.rawOriginalCTCScore);
  evidence.effectiveBoost = finite(r.effectiveBoost);
  if (std::isfinite(c.spanStartTime)) evidence.startTime = c.spanStartTime;
  if (std::isfinite(c.spanEndTime)) evidence.endTime = c.spanEndTime;
  evidence.comparisonPassed = r.comparisonWasPerformed && r.shouldReplace;
  // For a passed comparison this outcome is provisional: markAppliedEvidence later confirms it or
  // changes it to superseded.
  evidence.legacyOutcome = !r.comparisonWasPerformed ? LegacyApplicationOutcome::unavailableEvidence
                           : r.shouldReplace         ? LegacyApplicationOutcome::applied
                                                     : LegacyApplicationOutcome::rejectedByComparison;
  // One missing or non-finite score is enough to switch to the diagnostic reason in place of the
  // comparison's own.
  const bool missing = !evidence.rawVocabularyCTCScore || !evidence.rawOriginalCTCScore || !evidence.effectiveBoost;
  evidence.reason = missing ? diagnosticReason(r.reason, r.comparisonWasPerformed, evidence.comparisonPassed) : r.reason;
  evidence.origin = c.origin;
  evidence.basePhrase = c.originalPhrase;
  evidence.canonicalTerm = c.vocabTerm;
  evidence.matchedAlias = c.matchedAlias;
  evidence.similarity = c.similarity;
  evidence.tokenRange = c.tokenRange;
  collector->candidates.push_back(std::move(evidence));
  return collector->candidates.back().candidateID;
}

// Settles the outcome of passed candidates only; the others keep what was recorded. If 0 was
// rejected, 1 and 2 passed and only 2 was applied, then 1 becomes superseded. Every passed entry
// is rewritten on each call, so appliedIDs must cover all that were applied in the list.
void VocabularyRescorer::markAppliedEvidence(std::vector<CandidateEvidence>& candidates, const std::set<int>& appliedIDs) {
  for (auto& evidence : candidates) {
    if (!evidence.comparisonPassed) continue;
    evidence.legacyOutcome = appliedIDs.contains(evidence.candidateID) ? LegacyApplicationOutcome::applied
                                                                       : LegacyApplicationOutcome::supersededByOverlap;
  }
}

}  // namespace sonwick
