// The rescoring passes: candidates proposed word by word (word-centric), term by term
// (term-centric) or from what the keyword spotter hears (spotter rescue), each passed through the
// textual gates and then judged on the CTC frames.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "platform/text/Unicode.h"
#include "speech/vocabulary/ContextBiasingConstants.h"
#include "speech/vocabulary/RescorerText.h"
#include "speech/vocabulary/VocabularyRescorer.h"

namespace sonwick {

// State of one run, built on the caller's stack and passed by reference through the whole pass.
// The first three members refer to the caller's objects, which must outlive the run. The callers
// fill the leading nine members by position, so their order must match those brace lists.
struct VocabularyRescorer::Pass {
  const std::string& transcript;
  const std::vector<WordTiming>& words;
  const CtcFrames& logProbs;
  CandidateEvidenceCollector* collector;
  bool* probe;  // set in a probe run
  double frameDuration;
  float cbw;
  double marginSeconds;
  float minSimilarity;

  // Both lists run parallel to words, one entry per word. A word that normalizes to nothing keeps
  // its empty entry, so one index serves all three lists.
  std::vector<std::string> nw, na;
  ExactTermSpans exact;
  std::vector<WorkingWord> working;
  // Winning candidates wait here until the end of the pass. The words being read are not touched
  // meanwhile, so span indices found early stay valid for later candidates.
  std::vector<PendingReplacement> pending;
  std::set<int> claimed;
  std::vector<RescoringResult> replacements;
  bool stopped = false;  // a probe found its candidate
};

namespace {

namespace text = quillory::text;

// The pattern must hold exactly one conversion for a double. Output past 63 characters is cut,
// which the short numeric patterns used here do not reach.
std::string fixed(const char* pattern, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, value);
  return buffer;
}

// Default stream formatting drops trailing zeros, so 3.0f logs as "3" where std::to_string would
// give "3.000000".
template <typename T>
std::string shortest(T value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// The separator depends on the text gathered so far, not on the position. A leading empty word
// therefore adds no space, while an empty word in the middle leaves two: "a", "", "b" gives "a
// b".
std::string joinWords(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) {
    if (!out.empty()) out += ' ';
    out += w;
  }
  return out;
}

// Prefers the CTC ids and falls back to the general ones only when the CTC ids are absent. A list
// that is present but empty gives null, and callers then skip the term. The pointer leads into the
// term and must not outlive it.
const std::vector<int>* tokensOf(const CustomVocabularyTerm& term) {
  const auto& tokens = term.ctcTokenIds ? term.ctcTokenIds : term.tokenIds;
  return tokens && !tokens->empty() ? &*tokens : nullptr;
}

// Consecutive indices: range(2, 3) gives 2, 3, 4. The count must not be negative, because the cast
// to an unsigned size would make it huge.
std::vector<int> range(int from, int count) {
  std::vector<int> out(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) out[static_cast<std::size_t>(i)] = from + i;
  return out;
}

}  // namespace

VocabularyRescorer::RescoreOutput VocabularyRescorer::ctcTokenRescore(const std::string& transcript,
                                                                      const std::vector<TokenTiming>& tokenTimings,
                                                                      const CtcFrames& logProbs, double frameDuration,
                                                                      float cbw, double marginSeconds,
                                                                      float minSimilarity) const {
  const auto words = makeWordTimings(tokenTimings);
  // The two null pointers select a plain run: nothing is recorded as evidence and evaluate goes on
  // to the CTC comparison.
  Pass pass{transcript, words, logProbs, nullptr, nullptr, frameDuration, cbw, marginSeconds, minSimilarity};
  return runPass(pass);
}

VocabularyRescorer::CandidateEvidenceOutput VocabularyRescorer::ctcTokenEvaluateCandidates(
    const std::string& transcript, const std::vector<TokenTiming>& tokenTimings, const CtcFrames& logProbs,
    double frameDuration, float cbw, double marginSeconds, float minSimilarity) const {
  const auto words = makeWordTimings(tokenTimings);
  CandidateEvidenceCollector collector;
  // The base text, words and their UTF-8 ranges are set before the pass, since candidates are
  // recorded into this collector while the pass runs.
  collector.baseText = transcript;
  for (const auto& w : words) collector.baseWords.push_back(w.word);
  collector.wordUTF8Ranges = alignWordsToText(collector.baseWords, transcript);
  Pass pass{transcript, words, logProbs, &collector, nullptr, frameDuration, cbw, marginSeconds, minSimilarity};
  // The rescored output is dropped, as the result here is what the collector gathered. If there
  // are no words or no frames, the pass ends early and the candidate list stays empty.
  runPass(pass);
  return {collector.baseText, collector.baseWords, collector.candidates};
}

bool VocabularyRescorer::hasCTCRescoringCandidates(const std::string& transcript,
                                                   const std::vector<TokenTiming>& tokenTimings,
                                                   float minSimilarity) const {
  if (vocabulary_.terms.empty() || tokenTimings.empty()) return false;
  // The spotter rescue can propose a term from audio alone, so the text cannot rule a candidate
  // out and the answer is yes at once. These conditions must match those guarding
  // runSpotterRescue, which runs only in term-centric mode.
  if (config_.spotterRescueEnabled && vocabulary_.terms.size() <= 10 && !useBKTree_) return true;
  const auto words = makeWordTimings(tokenTimings);
  const CtcFrames none;
  bool probe = false;
  // A probe stops before any frame is read, so empty frames and zeros for duration, weight and
  // margin do not affect the answer. Only the similarity minimum does.
  Pass pass{transcript, words, none, nullptr, &probe, 0, 0, 0, minSimilarity};
  runPass(pass);
  return probe;
}

VocabularyRescorer::RescoreOutput VocabularyRescorer::runPass(Pass& pass) const {
  const RescoreOutput unchanged{pass.transcript, {}, false, {}};
  // Missing frames end an ordinary run but not a probe, which judges the text alone.
  if (pass.words.empty() || (!pass.probe && pass.logProbs.empty())) return unchanged;
  for (const auto& w : pass.words) {
    pass.nw.push_back(normalizeText(w.word));
    pass.na.push_back(normalizeText(rescorertext::withApostrophes(w.word)));
    pass.working.push_back({w.word, w.startTime, w.endTime});
  }
  pass.exact = findExactTermSpans(pass.words);
  // The lists and exact spans above must be complete before this call, because both strategies
  // index them by word position.
  auto output = useBKTree_ ? rescoreWordCentric(pass) : rescoreTermCentric(pass);
  // A stopped probe has an empty output from the strategy, so the transcript is returned as it
  // came. The real answer travels through the probe flag.
  return pass.stopped ? unchanged : output;
}

namespace {

// The common tail of every candidate: exact spans respected, then (outside a probe) compared,
// recorded and kept when the term wins.
template <typename Rescorer, typename Pass, typename Candidate>
void evaluate(const Rescorer& rescorer, Pass& pass, const Candidate& candidate) {
  // This check comes before the probe branch, so a probe says yes only for a candidate that an
  // ordinary run would go on to compare.
  if (!Rescorer::respectsExactTermSpans(candidate, pass.exact.spans, pass.words)) return;
  if (pass.probe) {
    *pass.probe = true;
    // Ends the whole search, not just this candidate: the loops of both strategies test this flag,
    // since one candidate is enough for a yes.
    pass.stopped = true;
    return;
  }
  const auto result = rescorer.compareWithCTC(candidate, pass.words, pass.exact.spansByForm, pass.logProbs,
                                              pass.frameDuration, pass.cbw, pass.marginSeconds);
  // Recorded before the verdict is looked at, so losing candidates also appear in the evidence.
  // The id goes along with the pending entry to tie a later outcome to its record.
  const auto id = Rescorer::recordCandidateEvidence(candidate, result, pass.collector);
  if (result.shouldReplace) pass.pending.push_back({id, candidate, result, candidate.similarity});
}

}  // namespace

// Starts from each word and asks findCandidateMatches for terms resembling it alone or joined with
// its followers. Each match then passes the text gates, cheapest first, before evaluate spends
// time on the frames.
VocabularyRescorer::RescoreOutput VocabularyRescorer::rescoreWordCentric(Pass& pass) const {
  if (debugMode) {
    logger_.debug("=== VocabularyRescorer (Constrained CTC - Word-Centric) ===");
    logger_.debug("Words: " + std::to_string(pass.words.size()) + ", Frames: " + std::to_string(pass.logProbs.size()) +
                  ", Vocab: " + std::to_string(vocabulary_.terms.size()));
    logger_.debug("Frame duration: " + fixed("%.3f", pass.frameDuration) + "s");
    logger_.debug("CBW: " + shortest(pass.cbw) + ", Margin: " + shortest(pass.marginSeconds) +
                  "s, MinSimilarity: " + shortest(pass.minSimilarity));
    logger_.debug(useBKTree_ ? "Mode: BK-tree O(W \u00d7 log V)" : "Mode: Linear scan O(W \u00d7 V)");
  }
  // The search uses the lowest minimum of all terms, so a lenient term is not lost early. With a
  // general minimum of 0.5 and one term at 0.4, the search runs at 0.4, and the threshold further
  // down holds the other terms to 0.5 again.
  float floor = pass.minSimilarity;
  for (const auto& term : vocabulary_.terms) {
    if (term.minSimilarity) floor = std::min(floor, *term.minSimilarity);
  }
  const int count = static_cast<int>(pass.words.size());
  for (int k = 0; k < count && !pass.stopped; ++k) {
    if (pass.nw[static_cast<std::size_t>(k)].empty()) continue;
    std::vector<std::string> nextWords;
    // Offers up to three following words and stops at the first that normalizes to nothing, so a
    // span never reaches across such a gap.
    for (int j = k + 1; j < count && j <= k + 3 && !pass.nw[static_cast<std::size_t>(j)].empty(); ++j) {
      nextWords.push_back(pass.nw[static_cast<std::size_t>(j)]);
    }
    const auto matches = findCandidateMatches(pass.nw[static_cast<std::size_t>(k)], nextWords, floor, pass.minSimilarity);
    if (matches.empty()) continue;
    if (debugMode) {
      std::string list;
      for (std::size_t m = 0; m < std::min<std::size_t>(5, matches.size()); ++m) {
        if (m) list += ", ";
        list += matches[m].term.text + "(sim=" + fixed("%.2f", matches[m].similarity) +
                ", span=" + std::to_string(matches[m].spanLength) + ")";
      }
      logger_.debug("  '" + pass.words[static_cast<std::size_t>(k)].word + "' -> " + std::to_string(matches.size()) +
                    " candidates: " + list);
    }
    for (const auto& match : matches) {
      if (pass.stopped) break;
      const auto& term = match.term;
      if (static_cast<std::int64_t>(text::graphemeCount(term.text)) < vocabulary_.minTermLength) continue;
      const auto* tokens = tokensOf(term);
      if (!tokens) continue;
      const int n = match.spanLength;
      // A span may not run past the last word: with five words, a two-word match at index 4 would
      // need index 5 and is dropped.
      if (k + n > count) continue;
      const auto indices = range(k, n);
      const std::string original = n == 1 ? pass.words[static_cast<std::size_t>(k)].word
                                          : joinWords(spanWords(indices, pass.words));
      std::vector<std::string> normalizedSpan;
      for (int i : indices) normalizedSpan.push_back(pass.nw[static_cast<std::size_t>(i)]);
      const std::string phrase = joinWords(normalizedSpan);
      const std::string termNorm = normalizeText(rescorertext::withApostrophes(term.text));
      // A possessive of the term already names it, so replacing it would lose the ending. The
      // apostrophe-aware forms are used on both sides of this check.
      if (isPossessiveForm(joinedPhrase(indices, pass.na), termNorm)) continue;
      std::set<std::string> formSet;
      for (const auto& form : normalizedForms(term)) formSet.insert(form.normalized);
      // Text that already spells a different vocabulary term is left alone, however close this
      // term is. Forms the two terms share do not block the match.
      if (vocabularyNormalizedSet_.contains(phrase) && !formSet.contains(phrase)) {
        if (debugMode) logger_.debug("  Skipping '" + term.text + "': phrase '" + original + "' matches another vocab term");
        continue;
      }
      float threshold = term.minSimilarity.value_or(pass.minSimilarity);
      // Joined words match by chance more easily, so spans of two or more need at least 0.55 even
      // when the term sets a lower minimum. A higher term minimum still holds.
      if (n >= 2) threshold = std::max(threshold, 0.55f);
      if (n == 1) {
        threshold = lengthAdjustedThreshold(pass.nw[static_cast<std::size_t>(k)], term.text, match.similarity, threshold);
        const auto& word = pass.nw[static_cast<std::size_t>(k)];
        // A lone stop word is never replaced, unless the term itself has that word as one of its
        // forms.
        if (wordStopwords().contains(word) && !formSet.contains(word)) {
          if (debugMode) {
            logger_.debug("    [STOPWORD] '" + word + "' is a stopword, skipping replacement with '" + term.text + "'");
          }
          continue;
        }
      } else {
        // One stop word is enough to raise the bar for the whole span. The loop ends there because
        // a second one would change nothing and only repeat the log line.
        for (const auto& w : normalizedSpan) {
          if (!spanStopwords().contains(w)) continue;
          threshold = std::max(threshold, ContextBiasingConstants::stopwordSpanSimilarity);
          if (debugMode) logger_.debug(stopwordSpanMessage(normalizedSpan, threshold));
          break;
        }
      }
      if (match.similarity < threshold) continue;
      CTCMatchCandidate candidate{CandidateOrigin::wordCentric, original, term.text, std::nullopt, *tokens,
                                  match.similarity, n, indices, spanTokenRange(indices, pass.words),
                                  pass.words[static_cast<std::size_t>(k)].startTime,
                                  pass.words[static_cast<std::size_t>(k + n - 1)].endTime};
      evaluate(*this, pass, candidate);
    }
  }
  // The empty result is a placeholder that runPass replaces with the unchanged transcript.
  if (pass.stopped) return {};
  return applyPendingReplacements(pass.pending, pass.working, pass.claimed, pass.replacements, pass.collector);
}

// Takes the terms in vocabulary order. Multi-word forms are slid over windows of words, and
// single-word forms are compared with one word or with two or three glued together. A term whose
// aliases differ in length can go through both. The spotter rescue follows, and all winners are
// applied together.
VocabularyRescorer::RescoreOutput VocabularyRescorer::rescoreTermCentric(Pass& pass) const {
  if (debugMode) {
    logger_.debug("=== VocabularyRescorer (Constrained CTC - Term-Centric) ===");
    logger_.debug("Words: " + std::to_string(pass.words.size()) + ", Frames: " + std::to_string(pass.logProbs.size()));
    logger_.debug("Frame duration: " + fixed("%.3f", pass.frameDuration) + "s");
    logger_.debug("CBW: " + shortest(pass.cbw) + ", Margin: " + shortest(pass.marginSeconds) +
                  "s, MinSimilarity: " + shortest(pass.minSimilarity));
  }
  const int count = static_cast<int>(pass.words.size());
  std::vector<int> hyphenParts;
  bool noHyphenatedWords = true;
  for (const auto& word : pass.nw) {
    int pieces = 0;
    bool inPiece = false;
    for (char c : word) {
      if (c == '-') {
        inPiece = false;
      } else if (!inPiece) {
        inPiece = true;
        ++pieces;
      }
    }
    // Counts the runs between hyphens: "port-talbat" gives 2, and doubled or outer hyphens add
    // nothing. An empty word or bare hyphens still count as 1, so a window's sum is never below
    // its word count.
    hyphenParts.push_back(std::max(pieces, 1));
    noHyphenatedWords = noHyphenatedWords && hyphenParts.back() < 2;
  }

  for (const auto& term : vocabulary_.terms) {
    if (pass.stopped) break;
    const auto characters = static_cast<std::int64_t>(text::graphemeCount(term.text));
    if (characters < vocabulary_.minTermLength) {
      if (debugMode) {
        logger_.debug("  Skipping '" + term.text + "': too short (" + std::to_string(characters) + " < " +
                      std::to_string(vocabulary_.minTermLength) + " chars)");
      }
      continue;
    }
    const auto* tokens = tokensOf(term);
    if (!tokens) continue;
    const auto forms = normalizedForms(term);
    if (forms.empty()) continue;
    std::set<std::string> formSet;
    std::vector<NormalizedForm> multiForms, singleForms;
    for (const auto& form : forms) {
      formSet.insert(form.normalized);
      (form.wordCount >= 2 ? multiForms : singleForms).push_back(form);
    }
    // True when the phrase spells some other term and is not also a form of this one. Both halves
    // below use it to keep a correctly written term from being overwritten by a similar one.
    const auto isOtherTermForm = [&](const std::string& p) {
      return vocabularyNormalizedSet_.contains(p) && !formSet.contains(p);
    };
    const std::string termNorm = normalizeText(rescorertext::withApostrophes(term.text));
    const float termThreshold = term.minSimilarity.value_or(pass.minSimilarity);

    if (!multiForms.empty()) {
      int minWords = multiForms.front().wordCount, maxWords = minWords;
      std::set<int> pieceCounts;
      for (const auto& form : multiForms) {
        minWords = std::min(minWords, form.wordCount);
        maxWords = std::max(maxWords, form.wordCount);
        pieceCounts.insert(static_cast<int>(splitOnSpaceOrHyphen(form.normalized).size()));
      }
      // Allows one word more than the longest form, for a term the recognizer split, but never
      // more than four. A two-word form is tried on up to three words, and a term whose shortest
      // form has five words gets no windows.
      const int upper = std::min(maxWords + 1, 4);
      // Windows shorter than the shortest form make sense only when hyphenated words exist, since
      // one such word can hold several words of the term.
      const int lower = noHyphenatedWords ? minWords : 1;
      if (minWords <= upper) {
        for (int n = lower; n <= upper && n <= count && !pass.stopped; ++n) {
          for (int s = 0; s + n <= count && !pass.stopped; ++s) {
            if (n < minWords) {
              int sum = 0;
              for (int i = s; i < s + n; ++i) sum += hyphenParts[static_cast<std::size_t>(i)];
              // A short window must have exactly as many pieces as some form. For "Port Talbot",
              // the single word "port-talbat" has two pieces and is compared, while a plain word
              // has one and is passed over.
              if (!pieceCounts.contains(sum)) continue;
            }
            const auto indices = range(s, n);
            const std::string original = joinWords(spanWords(indices, pass.words));
            const std::string p = normalizeText(original);
            if (p.empty()) continue;
            float best = 0;
            std::optional<std::string> bestAlias;
            for (const auto& form : multiForms) {
              const float sim = stringSimilarity(p, form.normalized);
              // The strict comparison keeps the earlier form on a tie. If no form scores above
              // zero, the alias stays unset and the 0.55 floor below rejects the window.
              if (sim > best) best = sim, bestAlias = form.matchedAlias;
            }
            if (isPossessiveForm(joinedPhrase(indices, pass.na), termNorm)) continue;
            if (isOtherTermForm(p)) {
              if (debugMode) {
                logger_.debug("  [MULTI] Skipping '" + term.text + "': phrase '" + original + "' matches another vocab term");
              }
              continue;
            }
            if (best < std::max(termThreshold, 0.55f)) continue;
            CTCMatchCandidate candidate{CandidateOrigin::termCentricMultiWord, original, term.text, bestAlias, *tokens,
                                        best, n, indices, spanTokenRange(indices, pass.words),
                                        pass.words[static_cast<std::size_t>(s)].startTime,
                                        pass.words[static_cast<std::size_t>(s + n - 1)].endTime};
            evaluate(*this, pass, candidate);
          }
        }
      }
    }

    if (!singleForms.empty()) {
      const float gluedThreshold = std::max(termThreshold, 0.55f);
      std::vector<std::string> singleTexts;
      for (const auto& form : singleForms) singleTexts.push_back(form.normalized);
      for (int i = 0; i < count && !pass.stopped; ++i) {
        const auto& word = pass.nw[static_cast<std::size_t>(i)];
        if (word.empty()) continue;
        if (isPossessiveForm(pass.na[static_cast<std::size_t>(i)], termNorm)) continue;
        if (isOtherTermForm(word)) {
          if (debugMode) {
            logger_.debug("  Skipping '" + term.text + "': word '" + pass.words[static_cast<std::size_t>(i)].word +
                          "' matches another vocab term");
          }
          continue;
        }
        float best = 0;
        std::optional<std::string> alias;
        int n = 1;
        for (const auto& form : singleForms) {
          const float sim = stringSimilarity(word, form.normalized);
          if (sim > best) best = sim, alias = form.matchedAlias;
        }
        const bool next1 = i + 1 < count && !pass.nw[static_cast<std::size_t>(i + 1)].empty();
        if (next1) {
          const auto& second = pass.nw[static_cast<std::size_t>(i + 1)];
          // If the next word is itself nearly the term, gluing would swallow the word before it.
          // That next word gets its own turn as a candidate instead.
          const bool secondIsTerm = std::any_of(singleForms.begin(), singleForms.end(), [&](const NormalizedForm& f) {
            return stringSimilarity(second, f.normalized) >= 0.9f;
          });
          // Gluing two words needs a term of at least four characters, and gluing three needs
          // eight, because short terms resemble joined fragments too easily.
          if (characters >= 4 && !secondIsTerm) {
            const std::string glued = word + second;
            for (const auto& form : singleForms) {
              const float sim = stringSimilarity(glued, form.normalized);
              // A glued reading must beat the shorter one strictly, so on a tie the replacement
              // covers fewer words. The span length n follows the winning reading and selects the
              // rules applied below.
              if (sim > best) best = sim, alias = form.matchedAlias, n = 2;
            }
          }
          // Has its own similarity guard, so a pair refused above does not by itself rule out the
          // triple.
          if (i + 2 < count && !pass.nw[static_cast<std::size_t>(i + 2)].empty() && characters >= 8 &&
              !isSimilarToAny(singleTexts, second, pass.nw[static_cast<std::size_t>(i + 2)])) {
            const std::string glued = word + second + pass.nw[static_cast<std::size_t>(i + 2)];
            for (const auto& form : singleForms) {
              const float sim = stringSimilarity(glued, form.normalized);
              if (sim > best) best = sim, alias = form.matchedAlias, n = 3;
            }
          }
        }
        float threshold;
        if (n == 1) {
          threshold = lengthAdjustedThreshold(word, term.text, best, termThreshold);
          if (wordStopwords().contains(word) && !formSet.contains(word)) {
            if (debugMode) {
              logger_.debug("    [STOPWORD] '" + word + "' is a stopword, skipping replacement with '" + term.text + "'");
            }
            continue;
          }
        } else {
          threshold = gluedThreshold;
          std::vector<std::string> span(pass.nw.begin() + i, pass.nw.begin() + i + n);
          // Example: "quil in" holds a stop word. Glued it scores 6/7 = 0.857 against "Quilins"
          // and passes, but 5/6 = 0.833 against "Quilyn" and fails, though both are far above
          // 0.55.
          for (const auto& w : span) {
            if (!spanStopwords().contains(w)) continue;
            threshold = std::max(threshold, ContextBiasingConstants::stopwordSpanSimilarity);
            if (debugMode) logger_.debug(stopwordSpanMessage(span, threshold));
            break;
          }
        }
        // A score equal to the threshold passes.
        if (threshold > best) continue;
        const auto indices = range(i, n);
        const std::string original =
            n == 1 ? pass.words[static_cast<std::size_t>(i)].word : joinWords(spanWords(indices, pass.words));
        CTCMatchCandidate candidate{CandidateOrigin::termCentricSingleWord, original, term.text, alias, *tokens, best, n,
                                    indices, spanTokenRange(indices, pass.words),
                                    pass.words[static_cast<std::size_t>(i)].startTime,
                                    pass.words[static_cast<std::size_t>(i + n - 1)].endTime};
        evaluate(*this, pass, candidate);
      }
    }
  }
  if (pass.stopped) return {};
  // The rescue has no probe branch of its own. No probe gets here with these conditions met,
  // because hasCTCRescoringCandidates has already answered yes under the same ones, so the two
  // must change together.
  if (config_.spotterRescueEnabled && vocabulary_.terms.size() <= 10) runSpotterRescue(pass);
  return applyPendingReplacements(pass.pending, pass.working, pass.claimed, pass.replacements, pass.collector);
}

// Works from sound to text: each detection is mapped to the words spoken at that time, then passes
// similar gates and the same CTC comparison as the other candidates. Its winners join the same
// pending list, so they are applied along with those found by spelling.
void VocabularyRescorer::runSpotterRescue(Pass& pass) const {
  auto detections = spotter_.spotKeywordsFromLogProbs(pass.logProbs, pass.frameDuration, vocabulary_, -10.0f).detections;
  if (detections.empty()) return;
  // Puts the strongest detection first, so it is the one kept when several land on the same term
  // and words. Equal scores keep the spotter's order.
  std::stable_sort(detections.begin(), detections.end(),
                   [](const KeywordDetection& a, const KeywordDetection& b) { return a.score > b.score; });
  std::set<std::string> seenKeys;
  for (const auto& d : detections) {
    const auto& term = d.term;
    if (static_cast<std::int64_t>(text::graphemeCount(term.text)) < vocabulary_.minTermLength) continue;
    const auto indices = wordIndicesForDetection(pass.words, d.startTime, d.endTime, 0.5, debugMode ? &logger_ : nullptr);
    if (indices.empty() || indices.size() > 4) continue;
    // The indices are consecutive, so the first one and the count identify the span:
    // "Quillory:2:2" is that term over words 2 and 3. The key is stored before the gates, so a
    // refused pair is not tried again.
    const std::string key = term.text + ":" + std::to_string(indices.front()) + ":" + std::to_string(indices.size());
    if (!seenKeys.insert(key).second) continue;
    const std::string phrase = joinWords(spanWords(indices, pass.words));
    const std::string p = normalizeText(phrase);
    const auto forms = normalizedForms(term);
    std::set<std::string> formSet;
    for (const auto& form : forms) formSet.insert(form.normalized);
    if (vocabularyNormalizedSet_.contains(p) && !formSet.contains(p)) continue;
    if (isPossessiveForm(normalizeText(rescorertext::withApostrophes(phrase)), normalizeText(rescorertext::withApostrophes(term.text)))) continue;
    // The term is already written here, so there is nothing to replace.
    if (formSet.contains(p)) continue;
    const auto* tokens = tokensOf(term);
    if (!tokens) continue;
    std::size_t stopwords = 0;
    for (int i : indices) stopwords += wordStopwords().contains(normalizeText(pass.words[static_cast<std::size_t>(i)].word));
    if (stopwords == indices.size()) continue;  // a one-word stop word, or a span of nothing else
    float best = 0;
    std::optional<std::string> alias;
    for (const auto& form : forms) {
      const float sim = stringSimilarity(p, form.normalized);
      if (sim > best) best = sim, alias = form.matchedAlias;
    }
    // The floor depends on whether the span is one word or several, and a term's own minimum can
    // only raise it. The caller's general minimum plays no part in the rescue.
    const float floor = std::max(indices.size() == 1 ? config_.spotterRescueMinSimilarity
                                                     : config_.spotterRescueMultiWordMinSimilarity,
                                 term.minSimilarity.value_or(0.0f));
    if (best < floor) {
      if (debugMode) {
        logger_.debug("  [SPOTTER-RESCUE] Skipping '" + term.text + "' over '" + phrase + "': similarity " +
                      fixed("%.2f", best) + " < floor " + fixed("%.2f", floor) + " (span=" +
                      std::to_string(indices.size()) + ")");
      }
      continue;
    }
    CTCMatchCandidate candidate{CandidateOrigin::spotterRescue, phrase, term.text, alias, *tokens, best,
                                static_cast<int>(indices.size()), indices, spanTokenRange(indices, pass.words),
                                pass.words[static_cast<std::size_t>(indices.front())].startTime,
                                pass.words[static_cast<std::size_t>(indices.back())].endTime};
    if (!respectsExactTermSpans(candidate, pass.exact.spans, pass.words)) continue;
    const auto result = compareWithCTC(candidate, pass.words, pass.exact.spansByForm, pass.logProbs, pass.frameDuration,
                                       pass.cbw, pass.marginSeconds);
    const auto id = recordCandidateEvidence(candidate, result, pass.collector);
    if (!result.shouldReplace) continue;
    if (debugMode) {
      logger_.debug("  [SPOTTER-RESCUE] '" + phrase + "' \u2192 '" + term.text + "' spotter=" + fixed("%.2f", d.score) +
                    ", sim=" + fixed("%.2f", best));
    }
    pass.pending.push_back({id, candidate, result, best});
  }
}

// Returns consecutive word indices for a time range: the words it touches, or the single nearest
// word if it touches none and that word is close enough. An empty result means the detection
// cannot be placed.
std::vector<int> VocabularyRescorer::wordIndicesForDetection(const std::vector<WordTiming>& words, double start,
                                                             double end, double maxGap, const AppLogger* debugLogger) {
  // Written as a negated comparison so that NaN times are refused along with empty and reversed
  // ranges.
  if (words.empty() || !(start < end)) return {};
  std::vector<int> collected;
  for (int i = 0; i < static_cast<int>(words.size()); ++i) {
    const auto& w = words[static_cast<std::size_t>(i)];
    // Touching counts as overlap: a word ending exactly at the start is kept. The break below
    // relies on the words being ordered by start time.
    if (w.endTime < start) continue;
    if (w.startTime > end) break;
    collected.push_back(i);
  }
  if (!collected.empty()) {
    // Keeps the first unbroken run, so 0, 1, 3 becomes 0, 1. Callers depend on this when they
    // describe a span by its first index and length.
    std::size_t run = 1;
    while (run < collected.size() && collected[run] == collected[run - 1] + 1) ++run;
    collected.resize(run);
    return collected;
  }
  // Distance is measured between middles, not edges. A detection at 1.0 to 1.2 s has its middle at
  // 1.1, and a word at 0.4 to 0.8 s has 0.6, so they are 0.5 s apart, which a 0.5 s gap still
  // accepts.
  const auto nearest = nearestWordIndex(words, (start + end) * 0.5);
  if (!nearest) return {};
  const auto [index, distance] = *nearest;
  char line[512];
  if (distance <= maxGap) {
    if (debugLogger) {
      std::snprintf(line, sizeof line, "  [SPOTTER-RESCUE] detection %.2f\u2013%.2fs overlaps no word; using nearest '%s' (%.2fs away)",
                    start, end, words[static_cast<std::size_t>(index)].word.c_str(), distance);
      debugLogger->debug(line);
    }
    return {index};
  }
  if (debugLogger) {
    std::snprintf(line, sizeof line,
                  "  [SPOTTER-RESCUE] detection %.2f\u2013%.2fs overlaps no word; nearest '%s' is %.2fs away (> %.2fs), skipped",
                  start, end, words[static_cast<std::size_t>(index)].word.c_str(), distance, maxGap);
    debugLogger->debug(line);
  }
  return {};
}

// Gives the index and the distance in seconds, or nothing for an empty list. On a tie the earlier
// word wins.
std::optional<std::pair<int, double>> VocabularyRescorer::nearestWordIndex(const std::vector<WordTiming>& words,
                                                                           double time) {
  std::optional<std::pair<int, double>> best;
  for (int i = 0; i < static_cast<int>(words.size()); ++i) {
    const auto& w = words[static_cast<std::size_t>(i)];
    const double distance = std::fabs((w.startTime + w.endTime) * 0.5 - time);
    if (!best || distance < best->second) best = {i, distance};
  }
  return best;
}

// Joins the words' half-open token ranges into one, and gives nothing unless they meet without a
// gap. Ranges 0 to 1 and 1 to 3 become 0 to 3, but 1 to 3 followed by 4 to 5 fails because 3 does
// not meet 4.
std::optional<IndexRange> VocabularyRescorer::spanTokenRange(const std::vector<int>& indices,
                                                             const std::vector<WordTiming>& words) {
  if (indices.empty()) return std::nullopt;
  // All indices are checked before any is used, so the lookups below cannot leave the list.
  for (int i : indices) {
    if (i < 0 || i >= static_cast<int>(words.size())) return std::nullopt;
  }
  const auto& first = words[static_cast<std::size_t>(indices.front())].tokenRange;
  if (!first) return std::nullopt;
  IndexRange result = *first;
  for (std::size_t k = 1; k < indices.size(); ++k) {
    if (indices[k] != indices[k - 1] + 1) return std::nullopt;
    const auto& next = words[static_cast<std::size_t>(indices[k])].tokenRange;
    if (!next || next->lower != result.upper) return std::nullopt;
    result.upper = next->upper;
  }
  return result;
}

}  // namespace sonwick
