/*
 * Joins a CTC keyword spotter and a rescorer over one tokenised vocabulary. The constructor
 * prepares the vocabulary first, because the size-based thresholds and the rescorer are both
 * derived from it. A rescore then runs the spotter on the audio, gives its log probabilities and
 * frame duration to the rescorer, and adds the spotter's detections to the result.
 */
#include "speech/vocabulary/VocabularyBoostingSession.h"

#include <algorithm>
#include <set>

#include "platform/errors/DomainError.h"
#include "platform/text/Unicode.h"

namespace sonwick {
namespace {

std::filesystem::path tokenizerFolder(const CtcModels& models) {
  return models.directory.value_or(CtcModels::defaultCacheDirectory(models.variant));
}

// Terms lacking CTC token ids get them from the tokenizer of the model folder.
CustomVocabularyContext tokenised(const CustomVocabularyContext& vocabulary, const CtcModels& models,
                                  const AppLogger& logger) {
  // An empty id list counts as missing. One such term is enough to load the tokenizer here;
  // otherwise the vocabulary is returned unchanged.
  const bool needsTokens = std::any_of(vocabulary.terms.begin(), vocabulary.terms.end(), [](const auto& term) {
    return !term.ctcTokenIds || term.ctcTokenIds->empty();
  });
  if (!needsTokens) return vocabulary;
  const auto tokenizer = CtcTokenizer::load(tokenizerFolder(models));
  auto result = vocabulary.withCtcTokenIds(*tokenizer);
  logger.info("Tokenized " + std::to_string(result.newlyTokenised) + " vocabulary term(s) with the CTC tokenizer");
  for (const auto& dropped : result.dropped) {
    logger.warning("Vocabulary term '" + dropped + "' produced no CTC tokens; dropped");
  }
  // A member of a local is not moved implicitly on return, so without the move the whole
  // vocabulary would be copied.
  return std::move(result.vocabulary);
}

}  // namespace

const VocabularyRescorer::Config& VocabularyBoostingSession::itnDefaultConfig() {
  // The values fill the fields by position, so their order must follow the struct. 0.3 and 0.5 are
  // the single-word and multi-word rescue similarities; the last value switches the confident-word
  // gate off.
  static const VocabularyRescorer::Config config{true,
                                                 3,
                                                 ContextBiasingConstants::defaultShortTermCbwTaperPivot(),
                                                 ContextBiasingConstants::defaultShortTermCbwTaperExponent(),
                                                 0.3f,
                                                 0.5f,
                                                 ContextBiasingConstants::defaultSpotterRescueEnabled(),
                                                 false};
  return config;
}

// Members are initialised in the order the header declares them, and this list depends on it:
// logger_ is used while tokenising, and vocabulary_ must be ready before vocabSizeConfig_ and
// rescorer_ read it. ctcModels is not moved from, since later initialisers still need it.
VocabularyBoostingSession::VocabularyBoostingSession(const CustomVocabularyContext& vocabulary, CtcModels ctcModels,
                                                     std::optional<VocabularyRescorer::Config> config,
                                                     Thresholds thresholds)
    : thresholds_(thresholds),
      vocabulary_(tokenised(vocabulary, ctcModels, logger_)),
      spotter_(ctcModels, static_cast<int>(ctcModels.vocabulary.size())),
      vocabSizeConfig_(ContextBiasingConstants::rescorerConfig(static_cast<std::int64_t>(vocabulary_.terms.size()))),
      rescorer_(VocabularyRescorer::create(spotter_, vocabulary_, config.value_or(VocabularyRescorer::Config::defaults()),
                                           tokenizerFolder(ctcModels))) {
  if (vocabulary_.terms.empty()) {
    logger_.warning("Vocabulary boosting configured with no usable terms; rescoring will be a no-op");
  }
}

float VocabularyBoostingSession::effectiveMinSimilarity() const {
  // The vocabulary's minimum can raise the result but not lower it: with 0.5 there, a threshold of
  // 0.4 gives 0.5 and one of 0.7 gives 0.7.
  return std::max(vocabulary_.minSimilarity, thresholds_.minSimilarity.value_or(vocabSizeConfig_.minSimilarity));
}

float VocabularyBoostingSession::effectiveCbw() const { return thresholds_.cbw.value_or(vocabSizeConfig_.cbw); }

bool VocabularyBoostingSession::hasCTCRescoringCandidates(const std::string& text,
                                                          const std::vector<TokenTiming>& tokenTimings) const {
  // Uses the same similarity limit as rescore, so both judge candidates by one measure.
  return rescorer_.hasCTCRescoringCandidates(text, tokenTimings, effectiveMinSimilarity());
}

std::optional<VocabularyRescorer::RescoreOutput> VocabularyBoostingSession::rescore(
    const std::string& text, const std::vector<TokenTiming>& tokenTimings, std::span<const float> audioSamples,
    std::stop_token stop) const {
  if (tokenTimings.empty() || audioSamples.empty()) return std::nullopt;
  SpotKeywordsResult spotted;
  try {
    spotted = spotter_.spotKeywordsWithLogProbs(audioSamples, vocabulary_, std::nullopt, stop);
  } catch (const quillory::CancelledError&) {
    // Handled ahead of the general case, so a stop request reaches the caller instead of being
    // logged as a failure and answered with an empty result.
    throw;
  } catch (const std::exception& error) {
    logger_.warning(std::string("Vocabulary rescoring failed: ") + error.what());
    return std::nullopt;
  }
  if (spotted.logProbs.empty()) {
    logger_.debug("Vocabulary rescoring skipped: no log probs from CTC");
    return std::nullopt;
  }
  auto output = rescorer_.ctcTokenRescore(text, tokenTimings, spotted.logProbs, spotted.frameDuration, effectiveCbw(),
                                          thresholds_.marginSeconds, effectiveMinSimilarity());

  auto detections = spotted.detections;
  // Terms are reported in the order they were heard; the stable sort keeps the spotter's order for
  // equal start times.
  std::stable_sort(detections.begin(), detections.end(),
                   [](const KeywordDetection& a, const KeywordDetection& b) { return a.startTime < b.startTime; });
  std::vector<std::string> detected;
  std::set<std::string> seen;
  for (const auto& d : detections) {
    if (d.score < thresholds_.detectionMinScore) continue;
    // The lower-cased text is the key, so a term heard twice is listed once, spelled as in its
    // earliest accepted detection.
    if (seen.insert(quillory::text::toLower(d.term.text)).second) detected.push_back(d.term.text);
  }

  if (output.wasModified) {
    logger_.info("Vocabulary rescoring applied " + std::to_string(output.replacements.size()) + " replacement(s)");
    for (const auto& r : output.replacements) {
      if (r.shouldReplace) logger_.debug("  '" + r.originalWord + "' \u2192 '" + r.replacementWord.value_or("") + "'");
    }
    output.detectedTerms = std::move(detected);
    return output;
  }
  // With no replacement made, the result is empty only if no term passed the score limit;
  // otherwise the caller gets the original text together with the terms heard.
  if (detected.empty()) return std::nullopt;
  return VocabularyRescorer::RescoreOutput{text, std::move(output.replacements), false, std::move(detected)};
}

}  // namespace sonwick
