/*
 * Corrects a finished transcript with keywords that were detected in the audio. Detections are
 * reduced to the best one per term, ordered, and applied one after another to a shared list of
 * words. Each term is skipped if the text already contains it, replaces the most similar run of
 * words, or, when enabled, is inserted at a place estimated from its start time. Because the list
 * changes as terms are applied, their order affects the result.
 */
#include "speech/vocabulary/CanaryKeywordBooster.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "platform/text/Unicode.h"
#include "speech/vocabulary/ContextBiasingConstants.h"
#include "speech/vocabulary/VocabularyRescorer.h"

namespace sonwick {

namespace text = quillory::text;

namespace {

constexpr double sampleRate = 16000.0;
// Keeps the duration above zero, so that dividing a start time by it is defined even without
// samples.
constexpr double shortestDuration = 0.001;

// Cut at the space character only: runs of spaces are one separator, tabs and line breaks stay
// inside words.
std::vector<std::string> splitAtSpaces(std::string_view input) {
  // The search may run one step past the last space, with end capped at the input's size. For "a
  // b" the ends are 1, 2 and 4; the empty piece at 2 is dropped.
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= input.size()) {
    const std::size_t end = std::min(input.find(' ', start), input.size());
    if (end > start) words.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

std::string joined(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) {
    if (i > from) out += ' ';
    out += words[i];
  }
  return out;
}

// The term pointer refers into the caller's detections, which must outlive the entry.
struct BestDetection {
  const CustomVocabularyTerm* term;
  float score;
  double startTime;
  std::size_t wordCount;
};

// One entry per lower-cased term text: the highest score, the first reported among equals.
std::vector<BestDetection> bestDetections(const std::vector<KeywordDetection>& detections, float minScore) {
  std::vector<BestDetection> best;
  std::unordered_map<std::string_view, std::size_t> byText;
  for (const auto& detection : detections) {
    if (detection.score < minScore) continue;
    // The map stores the position in best, and its keys are views into the detections, so no text
    // is copied. A better score overwrites the entry in place, and the term keeps the position of
    // its first accepted detection.
    const auto [at, added] = byText.try_emplace(detection.term.textLowercased, best.size());
    const BestDetection entry{&detection.term, detection.score, detection.startTime,
                              splitAtSpaces(detection.term.text).size()};
    if (added) {
      best.push_back(entry);
    } else if (best[at->second].score < detection.score) {
      best[at->second] = entry;
    }
  }
  return best;
}

}  // namespace

CanaryKeywordBooster::CanaryKeywordBooster(CtcKeywordSpotter spotter, std::shared_ptr<const CtcTokenizer> tokenizer,
                                           float minScore, float minSimilarity, float maxSimilarity, bool insertOnMiss,
                                           float insertScoreFloor)
    : spotter_(std::move(spotter)),
      tokenizer_(std::move(tokenizer)),
      minScore_(minScore),
      minSimilarity_(minSimilarity),
      maxSimilarity_(maxSimilarity),
      insertOnMiss_(insertOnMiss),
      insertScoreFloor_(insertScoreFloor) {}

CanaryKeywordBooster CanaryKeywordBooster::load(float minScore, float minSimilarity, bool insertOnMiss,
                                                float insertScoreFloor) {
  CtcModels models = CtcModels::downloadAndLoad(std::nullopt, CtcModelVariant::ctc110m);
  auto tokenizer = CtcTokenizer::load();
  return CanaryKeywordBooster(CtcKeywordSpotter(std::move(models), ContextBiasingConstants::defaultBlankId),
                              std::move(tokenizer), minScore, minSimilarity, defaultMaxSimilarity, insertOnMiss,
                              insertScoreFloor);
}

// Works on a copy and leaves the caller's vocabulary alone. Terms that already have CTC ids keep
// them; an absent or empty list is filled by encoding the term's text with the leading word
// marker.
CustomVocabularyContext CanaryKeywordBooster::prepareVocabulary(const CustomVocabularyContext& vocabulary) const {
  CustomVocabularyContext prepared = vocabulary;
  for (auto& term : prepared.terms) {
    if (term.ctcTokenIds && !term.ctcTokenIds->empty()) continue;
    term = CustomVocabularyTerm(term.text, term.weight, term.aliases, term.tokenIds, tokenizer_->encode(term.text));
  }
  return prepared;
}

// Lower-cases the input and drops punctuation, so that "York," compares as "york". Spaces stay,
// which keeps multi-word windows comparable with multi-word terms.
std::string CanaryKeywordBooster::normalize(std::string_view input) {
  std::string out;
  for (char32_t c : text::scalars(text::toLower(input))) {
    if (!text::isPunctuation(c)) text::appendUtf8(out, c);
  }
  return out;
}

CanaryKeywordBooster::Result CanaryKeywordBooster::boost(std::string_view transcript,
                                                         std::span<const float> audioSamples,
                                                         const CustomVocabularyContext& vocabulary) const {
  const auto spotted = spotter_.spotKeywordsWithLogProbs(audioSamples, prepareVocabulary(vocabulary), minScore_);
  return apply(transcript, spotted.detections, audioSamples.size());
}

CanaryKeywordBooster::Result CanaryKeywordBooster::apply(std::string_view transcript,
                                                         const std::vector<KeywordDetection>& detections,
                                                         std::size_t sampleCount) const {
  // Scores are filtered here again, so the minimum also holds for detections passed in directly.
  auto entries = bestDetections(detections, minScore_);
  Result result;
  for (const auto& entry : entries) result.detected.push_back(entry.term->text);
  // Comparing NFC forms gives canonically equivalent spellings the same place in the order. The
  // detected list names terms even if the transcript ends up unchanged.
  std::sort(result.detected.begin(), result.detected.end(),
            [](const std::string& a, const std::string& b) { return text::nfc(a) < text::nfc(b); });
  // Without entries the transcript is returned exactly as given; otherwise it is rebuilt from its
  // words, which reduces runs of spaces to one and drops those at either end.
  if (entries.empty()) {
    result.text = std::string(transcript);
    return result;
  }

  const double duration = std::max(static_cast<double>(sampleCount) / sampleRate, shortestDuration);
  // Multi-word terms first, so that a shorter term sees what a longer one wrote.
  std::stable_sort(entries.begin(), entries.end(), [](const BestDetection& a, const BestDetection& b) {
    if (a.wordCount != b.wordCount) return a.wordCount > b.wordCount;
    return a.score > b.score;
  });

  auto words = splitAtSpaces(transcript);
  for (const auto& entry : entries) {
    const CustomVocabularyTerm& term = *entry.term;
    // Tests the current words, not the original transcript: once "New York City" has been written,
    // "New York" counts as present. The test is for a substring, so a match need not fall on word
    // boundaries.
    if (text::toLower(joined(words, 0, words.size())).find(term.textLowercased) != std::string::npos) continue;
    const auto termWords = splitAtSpaces(term.text);
    if (termWords.empty()) continue;  // nothing to write
    const std::size_t n = termWords.size();

    std::size_t bestStart = 0;
    float bestSimilarity = 0;
    // Slides a window of as many words as the term has. The strict comparison keeps the leftmost
    // of equally similar windows, and with fewer words than n the loop does not run and the
    // similarity stays 0.
    for (std::size_t j = 0; j + n <= words.size(); ++j) {
      const float similarity = VocabularyRescorer::stringSimilarity(normalize(joined(words, j, j + n)),
                                                                    term.textLowercased);
      if (similarity > bestSimilarity) {
        bestSimilarity = similarity;
        bestStart = j;
      }
    }
    // The test against 0 matters when minSimilarity_ is 0 or less: without it, a term resembling
    // nothing would overwrite the words at position 0. The upper bound is exclusive.
    if (bestSimilarity > 0 && bestSimilarity >= minSimilarity_ && bestSimilarity < maxSimilarity_) {
      const auto at = words.begin() + static_cast<std::ptrdiff_t>(bestStart);
      words.erase(at, at + static_cast<std::ptrdiff_t>(n));
      // The erase invalidates the iterator at, so the position is computed again from bestStart.
      // As many words go in as came out.
      words.insert(words.begin() + static_cast<std::ptrdiff_t>(bestStart), termWords.begin(), termWords.end());
      result.applied.push_back(term.text);
      continue;
    }
    if (!insertOnMiss_ || entry.score < insertScoreFloor_ || words.empty()) continue;
    // Start times outside the audio are clamped to its beginning or end.
    const double ratio = std::clamp(entry.startTime / duration, 0.0, 1.0);
    const double count = static_cast<double>(words.size());
    // Assumes words are spread evenly over the audio and rounds to the nearest gap: with 8 words
    // and a start at 3 s of 12 s, 8 * 0.25 = 2, so the term goes before the third word. The count
    // includes words inserted by earlier terms.
    const auto position = std::min(words.size(), static_cast<std::size_t>(std::floor(count * ratio + 0.5)));
    words.insert(words.begin() + static_cast<std::ptrdiff_t>(position), termWords.begin(), termWords.end());
    result.applied.push_back(term.text);
  }
  result.text = joined(words, 0, words.size());
  return result;
}

}  // namespace sonwick
