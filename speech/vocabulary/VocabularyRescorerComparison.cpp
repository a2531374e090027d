// The acoustic side of the rescorer: a candidate term and the words it would replace are scored
// on the same CTC frames around the span, the term with a boost that is withdrawn where a
// replacement is risky.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/text/Unicode.h"
#include "speech/runtime/StringUtils.h"
#include "speech/vocabulary/ContextBiasingConstants.h"
#include "speech/vocabulary/CtcDPAlgorithm.h"
#include "speech/vocabulary/RescorerText.h"
#include "speech/vocabulary/VocabularyRescorer.h"

namespace sonwick {
namespace {

// Stands for a phrase that could not be scored. Adding a finite boost leaves it infinite, and the
// strict comparison of two such scores keeps the spoken words.
constexpr float kNegInf = -std::numeric_limits<float>::infinity();

// The largest float needs 43 characters in this format, so 48 hold it; a longer double would be
// cut off by snprintf, not overrun the buffer.
std::string fixed2(double value) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

std::string shortest(float value) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : fixed2(value);
}

// Default state: no alignment was possible. Otherwise the range is in frames of the whole
// recording, not of the window.
struct WindowScore {
  float score = kNegInf;
  std::optional<IndexRange> range;
};

// Looks for the best place for the tokens within frames [a, b). A window with fewer frames than
// tokens, such as 3 frames for 4 tokens, yields negative infinity and no range, which also covers
// an empty window or an empty token list.
WindowScore windowScore(const CtcFrames& frames, int a, int b, const std::vector<int>& tokens, int blankId) {
  if (tokens.empty() || b <= a || b - a < static_cast<int>(tokens.size())) return {};
  // The window is copied out, so the aligner counts frames from 0; `a` is added back to both ends
  // of the returned range.
  const CtcDPAlgorithm::Frames window(frames.begin() + a, frames.begin() + b);
  const auto alignment = CtcDPAlgorithm::alignKeyword(window, tokens, blankId);
  float best = CtcDPAlgorithm::impossibleScore;
  std::size_t at = 0;
  for (std::size_t e = tokens.size(); e < alignment.scores.size(); ++e) {
    // Strictly greater, so the earliest of several equally good end positions is kept.
    if (alignment.scores[e] > best) {
      best = alignment.scores[e];
      at = e;
    }
  }
  // Dividing by the token count makes phrases of different length comparable: a total of -8 over 4
  // scoring tokens becomes -2. With no scoring token the raw total stands, which avoids a division
  // by zero.
  const std::size_t count = CtcDPAlgorithm::scoringTokenCount(tokens);
  return {count > 0 ? best / static_cast<float>(count) : best,
          IndexRange{a + alignment.startFrames[at], a + alignment.endFrames[at]}};
}

std::string possessiveStripped(std::string_view s) {
  return VocabularyRescorer::stripPossessiveSuffix(VocabularyRescorer::normalizeText(rescorertext::withApostrophes(s)));
}

std::vector<std::string> formsOf(const VocabularyRescorer::CTCMatchCandidate& candidate) {
  std::vector<std::string> forms{candidate.vocabTerm};
  if (candidate.matchedAlias) forms.push_back(*candidate.matchedAlias);
  return forms;
}

// Ranges are half-open, so neighbours such as [0,1) and [1,3) do not overlap. The empty checks are
// needed because [2,2) would otherwise count as lying inside [0,5).
bool overlap(IndexRange a, IndexRange b) { return !a.empty() && !b.empty() && a.lower < b.upper && b.lower < a.upper; }

}  // namespace

// Frames on which the term is scored: the span widened by the margin, then cut back where the
// term, or a shorter form that begins or ends it, already stands nearby in the transcript. Without
// the cut, audio that belongs to those neighbouring words could be credited to the term a second
// time. The keys of `exactSpansByForm` have to be normalised like the term, or they will not
// match.
VocabularyRescorer::AcousticWindow VocabularyRescorer::acousticWindow(
    const CTCMatchCandidate& candidate, const std::vector<WordTiming>& words,
    const std::map<std::string, std::vector<IndexRange>>& exactSpansByForm, int totalFrames, double frameDuration,
    double marginSeconds) {
  // Rounded down to whole frames: a margin of 0.1 s at 0.08 s per frame adds 1 frame on each side.
  const int margin = static_cast<int>(std::floor(marginSeconds / frameDuration));
  int start = std::max(static_cast<int>(std::floor(candidate.spanStartTime / frameDuration)) - margin, 0);
  int end = std::min(static_cast<int>(std::floor(candidate.spanEndTime / frameDuration)) + margin, totalFrames);
  if (candidate.spanIndices.empty()) return {start, std::max(start, end), false};

  // Relies on the indices being in ascending order; a word skipped between the first and last
  // index is covered as well.
  const IndexRange span{candidate.spanIndices.front(), candidate.spanIndices.back() + 1};
  const std::string v = normalizeText(rescorertext::withApostrophes(candidate.vocabTerm));
  const auto termWords = rescorertext::spaceSeparated(v);
  std::vector<std::string> spanText;
  for (int i = span.lower; i < span.upper && i < static_cast<int>(words.size()); ++i) {
    // Normalising can turn one transcript word into several or none, so the span's words are
    // collected afresh rather than counted by index.
    for (auto& w : rescorertext::spaceSeparated(normalizeText(rescorertext::withApostrophes(words[static_cast<std::size_t>(i)].word)))) spanText.push_back(w);
  }
  std::vector<IndexRange> neighbours;
  for (const auto& [form, ranges] : exactSpansByForm) {
    if (form == v) {
      for (const auto& r : ranges) {
        // The term is already written inside the span. The empty window leaves it without a score,
        // so it cannot replace anything.
        if (overlap(r, span)) return {start, start, false};
      }
      // Other places where the whole term stands count as neighbours on either side, with no
      // prefix or suffix test.
      neighbours.insert(neighbours.end(), ranges.begin(), ranges.end());
      continue;
    }
    const auto k = rescorertext::spaceSeparated(form);
    // Only forms with fewer words than the term can be a proper part of it; this also keeps the
    // comparisons below within `termWords`.
    if (k.size() >= termWords.size()) continue;
    const auto n = static_cast<std::ptrdiff_t>(k.size());
    const bool vPrefix = std::equal(k.begin(), k.end(), termWords.begin());
    const bool wPrefix = static_cast<std::ptrdiff_t>(spanText.size()) >= n && std::equal(k.begin(), k.end(), spanText.begin());
    const bool vSuffix = std::equal(k.begin(), k.end(), termWords.end() - n);
    const bool wSuffix =
        static_cast<std::ptrdiff_t>(spanText.size()) >= n && std::equal(k.begin(), k.end(), spanText.end() - n);
    // The term starts with this form but the span does not: for "New Quillory" against "quill
    // aura", a "new" just before the span would lend its audio to the term. The suffix case
    // mirrors this for words after the span.
    const bool prefixCase = vPrefix && !wPrefix;
    const bool suffixCase = vSuffix && !wSuffix;
    for (const auto& r : ranges) {
      if (overlap(r, span)) continue;
      // Overlapping ranges were skipped above, so a non-empty range that ends beyond the span's
      // start lies wholly behind it.
      const bool after = r.upper > span.lower;
      if ((after && suffixCase) || (!after && prefixCase)) neighbours.push_back(r);
    }
  }
  bool adjacent = false;
  for (const auto& r : neighbours) {
    if (r.lower < 0 || r.upper > static_cast<int>(words.size()) || r.empty()) continue;
    const double rs = words[static_cast<std::size_t>(r.lower)].startTime;
    const double re = words[static_cast<std::size_t>(r.upper - 1)].endTime;
    // A neighbour sharing more than 1 ms with the span is ignored, since clipping at its edge
    // would cut into the span's own audio.
    if (std::min(candidate.spanEndTime, re) - std::max(candidate.spanStartTime, rs) > 0.001) continue;
    // Adjacent means touching by word index and also close in time; after a pause longer than the
    // margin the neighbour does not count as a risk to the boost.
    if (r.upper == span.lower || r.lower == span.upper) {
      const double gap = std::max(rs - candidate.spanEndTime, candidate.spanStartTime - re);
      if (gap <= marginSeconds + 0.001) adjacent = true;
    }
    if (r.upper > span.lower) {
      // The 1 ms tolerance absorbs rounding in the times, so a boundary at 0.8 s with 0.08 s
      // frames falls on frame 10 from either side.
      end = std::min(end, static_cast<int>(std::floor((rs + 0.001) / frameDuration)));
    } else {
      start = std::max(start, static_cast<int>(std::ceil((re - 0.001) / frameDuration)));
    }
  }
  // Clipping from both sides can cross over; the end is then raised to the start, giving an empty
  // window instead of a negative one.
  return {start, std::max(start, end), adjacent};
}

// At most one edit between the spoken words and the term or its matched alias, after case,
// punctuation and possessive endings are evened out. Lifts the adjacency restriction in
// `compareWithCTC`.
bool VocabularyRescorer::isNearExactMatch(const CTCMatchCandidate& candidate) {
  if (candidate.similarity == 1.0f) return true;
  const std::string o = possessiveStripped(candidate.originalPhrase);
  for (const auto& form : formsOf(candidate)) {
    if (StringUtils::levenshteinDistance(o, possessiveStripped(form)) < 2) return true;
  }
  return false;
}

// Looser than the near-exact test, as it is relative to length: a good match with the alias is
// enough, and two texts that normalise to nothing count as close. Lifts the confidence gate.
bool VocabularyRescorer::isTextuallyClose(const CTCMatchCandidate& candidate) {
  if (candidate.similarity >= ContextBiasingConstants::closeSpellingSimilarity) return true;
  const std::string o = possessiveStripped(candidate.originalPhrase);
  for (const auto& form : formsOf(candidate)) {
    const std::string f = possessiveStripped(form);
    if ((o.empty() && f.empty()) || stringSimilarity(o, f) >= ContextBiasingConstants::closeSpellingSimilarity) {
      return true;
    }
  }
  return false;
}

// True only when each word with letters or digits has a known confidence at or above the limit. A
// missing confidence or an index outside the transcript makes it false, as does a span of
// punctuation alone.
bool VocabularyRescorer::spanWordsConfident(const CTCMatchCandidate& candidate, const std::vector<WordTiming>& words) {
  bool any = false;
  for (int i : candidate.spanIndices) {
    const bool inside = i >= 0 && i < static_cast<int>(words.size());
    // Bare punctuation says nothing about how sure the recogniser was of the words, so it neither
    // passes nor fails the span.
    if (inside && !containsAlphanumeric(words[static_cast<std::size_t>(i)].word)) continue;
    any = true;
    if (!inside) return false;
    const auto& confidence = words[static_cast<std::size_t>(i)].minConfidence;
    if (!confidence || *confidence < ContextBiasingConstants::confidentWordMinConfidence) return false;
  }
  return any;
}

std::string VocabularyRescorer::ctcScoreLine(const CTCMatchCandidate& candidate, float score) {
  return "    CTC('" + candidate.originalPhrase + "'): " + fixed2(score);
}

std::string VocabularyRescorer::diagnosticReason(const std::string& reason, bool comparisonPerformed, bool passed) {
  // These operators mark reasons that quote scores, as `compareWithCTC` writes them; other reasons
  // carry no numbers and pass through unchanged.
  if (reason.find(" > ") == std::string::npos && reason.find(" <= ") == std::string::npos) return reason;
  if (comparisonPerformed) {
    return std::string("CTC comparison ") + (passed ? "passed" : "rejected") +
           ": one or more finite diagnostic scores were unavailable";
  }
  return "CTC comparison unavailable: required finite score evidence was missing";
}

// Scores the term and the original words separately, adds the boost to the term alone and replaces
// only on a strict win. Without a tokenizer, or when the original phrase gives no tokens, the
// result says that no comparison was performed.
VocabularyRescorer::CTCMatchResult VocabularyRescorer::compareWithCTC(
    const CTCMatchCandidate& candidate, const std::vector<WordTiming>& words,
    const std::map<std::string, std::vector<IndexRange>>& exactSpansByForm, const CtcFrames& logProbs,
    double frameDuration, float cbw, double marginSeconds) const {
  const int total = static_cast<int>(logProbs.size());
  const int blank = spotter_.blankId();
  const auto window = acousticWindow(candidate, words, exactSpansByForm, total, frameDuration, marginSeconds);
  const std::string replacementText = applyPossessive(candidate.vocabTerm, candidate.originalPhrase);
  // The candidate's ready-made tokens fit only the bare term, so a term that took on a possessive
  // ending is encoded again.
  const std::vector<int> primary = replacementText == candidate.vocabTerm || !ctcTokenizer_
                                       ? candidate.vocabTokens
                                       : ctcTokenizer_->encode(replacementText);
  const int vocabEnd = std::min(window.endFrame, total);
  WindowScore vocab = windowScore(logProbs, window.startFrame, vocabEnd, primary, blank);

  // `vocab` is captured by reference, so the score reported is the best one found up to that exit,
  // and without a boost. `shouldReplace` keeps its default of false.
  const auto notCompared = [&](std::string reason) {
    CTCMatchResult result;
    result.originalScore = kNegInf;
    result.boostedVocabScore = vocab.score;
    if (std::isfinite(vocab.score)) result.rawVocabularyCTCScore = vocab.score;
    result.replacement = candidate.vocabTerm;
    result.reason = std::move(reason);
    return result;
  };
  if (!ctcTokenizer_) {
    if (debugMode) logger_.debug("  [WARN] No tokenizer - skipping CTC comparison for '" + candidate.originalPhrase + "'");
    return notCompared("No tokenizer available");
  }
  std::vector<int> chosen = primary;
  // The same text without a leading word boundary gets a second try, as the term may be heard
  // joined to the word before it. The better variant also sets the token count used for the boost.
  const auto alternative = ctcTokenizer_->encodeWithoutBoundary(replacementText);
  if (!alternative.empty() && alternative != primary) {
    const WindowScore other = windowScore(logProbs, window.startFrame, vocabEnd, alternative, blank);
    if (other.score > vocab.score) {
      vocab = other;
      chosen = alternative;
    }
  }
  const auto original = ctcTokenizer_->encode(candidate.originalPhrase);
  if (original.empty()) {
    if (debugMode) logger_.debug("  [WARN] Empty tokens for '" + candidate.originalPhrase + "' - skipping");
    return notCompared("Empty tokens for original phrase");
  }
  const int margin = static_cast<int>(std::floor(marginSeconds / frameDuration));
  // The original words keep the full margin; only the term's window is clipped by neighbours.
  const int originalStart = std::max(static_cast<int>(std::floor(candidate.spanStartTime / frameDuration)) - margin, 0);
  const int originalEnd = std::min(static_cast<int>(std::floor(candidate.spanEndTime / frameDuration)) + margin, total);
  float originalScore = windowScore(logProbs, originalStart, originalEnd, original, blank).score;
  const std::string stripped = stripEdgePunctuation(candidate.originalPhrase);
  if (stripped != candidate.originalPhrase) {
    const auto strippedTokens = ctcTokenizer_->encode(stripped);
    if (!strippedTokens.empty() && strippedTokens != original) {
      // The better of the two spellings counts, so punctuation in the transcript cannot drag down
      // the original's score.
      originalScore = std::max(originalScore, windowScore(logProbs, originalStart, originalEnd, strippedTokens, blank).score);
    }
  }

  float effective = config_.adaptiveCbw(cbw, static_cast<std::int64_t>(chosen.size()));
  const bool adjacentRisk = window.exactSpanAdjacent && !isNearExactMatch(candidate);
  const bool confidentRisk =
      config_.confidentWordBiasGate && !isTextuallyClose(candidate) && spanWordsConfident(candidate, words);
  // Only a bonus is removed: 4.5 becomes 0, while a negative boost such as -1 still works against
  // the term.
  if (adjacentRisk || confidentRisk) effective = std::min(effective, 0.0f);
  const float boosted = vocab.score + effective;
  // A tie keeps the original words, and so does a term without a score. A term with a finite score
  // beats an original that has none.
  const bool replace = boosted > originalScore;

  if (debugMode) {
    logger_.debug(std::string("  ") + (candidate.spanLength >= 2 ? "[MULTI] " : "") + "'" + candidate.originalPhrase +
                  "' vs '" + candidate.vocabTerm + "' (sim=" + fixed2(candidate.similarity) +
                  ", span=" + std::to_string(candidate.spanLength) + ")");
    logger_.debug("    TDT span: [" + fixed2(candidate.spanStartTime) + "-" + fixed2(candidate.spanEndTime) + "s]");
    logger_.debug(ctcScoreLine(candidate, originalScore));
    logger_.debug("    CTC('" + replacementText + "' [" + (chosen == primary ? "boundary" : "no-boundary") +
                  "]): " + fixed2(vocab.score) + " + cbw=effective=" + fixed2(effective) + " (base=" + shortest(cbw) +
                  ", tokens=" + std::to_string(chosen.size()) + ") = " + fixed2(boosted));
    logger_.debug(std::string("    -> ") + (replace ? "REPLACE" : "KEEP") + " (vocab " + (replace ? ">" : "<=") +
                  " original)");
  }

  const auto firstPieces = rescorertext::spaceSeparated(candidate.originalPhrase);
  CTCMatchResult result;
  result.shouldReplace = replace;
  result.comparisonWasPerformed = true;
  result.originalScore = originalScore;
  result.boostedVocabScore = boosted;
  // Infinite scores are left out of the optional evidence fields, while `originalScore` and
  // `boostedVocabScore` keep them.
  if (std::isfinite(vocab.score)) result.rawVocabularyCTCScore = vocab.score;
  if (std::isfinite(originalScore)) result.rawOriginalCTCScore = originalScore;
  if (std::isfinite(effective)) result.effectiveBoost = effective;
  result.replacement =
      preserveLeadingCapital(firstPieces.empty() ? candidate.originalPhrase : firstPieces.front(), replacementText);
  // `diagnosticReason` recognises scored reasons by the spaced " > " and " <= " written here, so
  // the two must change together.
  result.reason = std::string(candidate.spanLength < 2 ? "CTC-vs-CTC" : "CTC-vs-CTC (multi-word)") + ": '" +
                  replacementText + "'=" + fixed2(boosted) + " " + (replace ? ">" : "<=") + " '" +
                  candidate.originalPhrase + "'=" + fixed2(originalScore);
  if (vocab.range && !vocab.range->empty()) result.acousticFrameRange = vocab.range;
  // The span's own frames without the margin: 0.8 to 1.6 s at 0.08 s per frame gives [10, 20). The
  // 1 ms shifts keep rounding from adding a frame at either edge.
  const int sourceStart = static_cast<int>(std::floor((candidate.spanStartTime + 0.001) / frameDuration));
  result.sourceFrameRange =
      IndexRange{sourceStart, std::max(sourceStart, static_cast<int>(std::ceil((candidate.spanEndTime - 0.001) / frameDuration)))};
  return result;
}

}  // namespace sonwick
