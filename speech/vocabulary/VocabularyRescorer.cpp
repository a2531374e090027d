/*
 * Prepares the spellings the rescorer compares against and supplies its text and weight
 * arithmetic. The constructor turns the terms and their aliases into normalised forms, kept both
 * in a table by term and in one flat set. normalizeText defines the common form, stringSimilarity
 * scores two spellings by edit distance, and adaptiveCbw scales a weight by token count. The
 * enumerations are parsed by comparing against their own written names, so the two directions
 * cannot disagree.
 */
#include "speech/vocabulary/VocabularyRescorer.h"

#include <cmath>

#include "platform/text/Unicode.h"
#include "speech/runtime/StringUtils.h"
#include "speech/vocabulary/ContextBiasingConstants.h"

namespace sonwick {
namespace {

namespace text = quillory::text;

// Counts runs of non-space characters, so " new york " gives 2. Only the plain space separates
// words, which is enough for normalizeText's output.
int countWords(std::string_view normalized) {
  int words = 0;
  std::size_t i = 0;
  while (i < normalized.size()) {
    while (i < normalized.size() && normalized[i] == ' ') ++i;
    // Without this test, trailing spaces would count as one more word.
    if (i < normalized.size()) ++words;
    while (i < normalized.size() && normalized[i] != ' ') ++i;
  }
  return words;
}

}  // namespace

const VocabularyRescorer::Config& VocabularyRescorer::Config::defaults() {
  // Filled by position, like the session's own configuration; the final true switches the
  // confident-word gate on.
  static const Config config{ContextBiasingConstants::defaultUseAdaptiveThresholds,
                             ContextBiasingConstants::defaultReferenceTokenCount,
                             ContextBiasingConstants::defaultShortTermCbwTaperPivot(),
                             ContextBiasingConstants::defaultShortTermCbwTaperExponent(),
                             ContextBiasingConstants::defaultSpotterRescueMinSimilarity(),
                             ContextBiasingConstants::defaultSpotterRescueMultiWordMinSimilarity(),
                             ContextBiasingConstants::defaultSpotterRescueEnabled(),
                             true};
  return config;
}

float VocabularyRescorer::Config::adaptiveCbw(float base, std::int64_t tokenCount) const {
  if (!useAdaptiveThresholds) return base;
  // Tested before the reference count, so the taper wins below the pivot. With pivot 4 and
  // exponent 2, a term of 2 tokens gets (2/4)^2 = 0.25 of the base. A count of zero is treated as
  // 1, which keeps the ratio positive.
  if (shortTermCbwTaperPivot >= 2 && tokenCount < shortTermCbwTaperPivot) {
    const float ratio = static_cast<float>(std::max<std::int64_t>(tokenCount, 1)) / static_cast<float>(shortTermCbwTaperPivot);
    return base * std::pow(ratio, shortTermCbwTaperExponent);
  }
  if (tokenCount <= referenceTokenCount) return base;
  // Grows with the logarithm and joins the flat part smoothly, as log2(1) is 0. With a reference
  // of 3, 6 tokens give 1.3 times the base and 12 tokens 1.6 times.
  return base * (1.0f + 0.3f * std::log2(static_cast<float>(tokenCount) / static_cast<float>(referenceTokenCount)));
}

std::string VocabularyRescorer::rawValue(CandidateOrigin origin) {
  switch (origin) {
    case CandidateOrigin::wordCentric: return "wordCentric";
    case CandidateOrigin::termCentricSingleWord: return "termCentricSingleWord";
    case CandidateOrigin::termCentricMultiWord: return "termCentricMultiWord";
    case CandidateOrigin::spotterRescue: return "spotterRescue";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so a compiler can
  // warn when a new one is not handled.
  return {};
}

std::optional<VocabularyRescorer::CandidateOrigin> VocabularyRescorer::candidateOrigin(std::string_view raw) {
  // The match is exact and case-sensitive. A new origin must be added to this list as well, or its
  // name will parse as absent.
  for (auto origin : {CandidateOrigin::wordCentric, CandidateOrigin::termCentricSingleWord,
                      CandidateOrigin::termCentricMultiWord, CandidateOrigin::spotterRescue}) {
    if (rawValue(origin) == raw) return origin;
  }
  return std::nullopt;
}

std::string VocabularyRescorer::rawValue(LegacyApplicationOutcome outcome) {
  switch (outcome) {
    case LegacyApplicationOutcome::applied: return "applied";
    case LegacyApplicationOutcome::rejectedByComparison: return "rejectedByComparison";
    case LegacyApplicationOutcome::unavailableEvidence: return "unavailableEvidence";
    case LegacyApplicationOutcome::supersededByOverlap: return "supersededByOverlap";
  }
  return {};
}

std::optional<VocabularyRescorer::LegacyApplicationOutcome> VocabularyRescorer::legacyApplicationOutcome(
    std::string_view raw) {
  // This list, too, must be extended with the enumeration for a new outcome to be parsed.
  for (auto outcome : {LegacyApplicationOutcome::applied, LegacyApplicationOutcome::rejectedByComparison,
                       LegacyApplicationOutcome::unavailableEvidence, LegacyApplicationOutcome::supersededByOverlap}) {
    if (rawValue(outcome) == raw) return outcome;
  }
  return std::nullopt;
}

// The forms are built from the member vocabulary_, not from the parameter, which has been moved
// from by then; vocabulary_ must therefore be initialised before normalizedTermForms_.
VocabularyRescorer::VocabularyRescorer(CtcKeywordSpotter spotter, CustomVocabularyContext vocabulary, Config config,
                                       std::shared_ptr<const CtcTokenizer> tokenizer)
    : spotter_(std::move(spotter)),
      vocabulary_(std::move(vocabulary)),
      ctcTokenizer_(std::move(tokenizer)),
      normalizedTermForms_(buildNormalizedTermForms(vocabulary_.terms)),
      useBKTree_(ContextBiasingConstants::useBkTree),
      bkTreeMaxDistance_(ContextBiasingConstants::bkTreeMaxDistance),
      config_(config) {
  // The set pools the spellings of all terms and aliases, so a word can be tested for membership
  // without knowing which term it belongs to.
  for (const auto& [key, forms] : normalizedTermForms_) {
    for (const auto& form : forms) vocabularyNormalizedSet_.insert(form.normalized);
  }
}

VocabularyRescorer VocabularyRescorer::create(CtcKeywordSpotter spotter, CustomVocabularyContext vocabulary,
                                              Config config, const std::optional<std::filesystem::path>& ctcModelDirectory) {
  // Loading comes first, so a tokenizer error leaves no half-built rescorer. Without a folder, the
  // tokenizer's own default location is used.
  auto tokenizer = ctcModelDirectory ? CtcTokenizer::load(*ctcModelDirectory) : CtcTokenizer::load();
  return VocabularyRescorer(std::move(spotter), std::move(vocabulary), config, std::move(tokenizer));
}

std::vector<VocabularyRescorer::NormalizedForm> VocabularyRescorer::buildNormalizedForms(
    std::string_view textValue, const std::vector<std::string>& aliases) {
  // The term's text goes first, so it wins over an alias with the same normalised form. The views
  // point into the caller's strings and are used only during this call.
  std::vector<std::pair<std::string_view, std::optional<std::string>>> sources{{textValue, std::nullopt}};
  for (const auto& alias : aliases) sources.emplace_back(alias, alias);
  std::set<std::string> seen;
  std::vector<NormalizedForm> forms;
  for (const auto& [written, alias] : sources) {
    std::string normalized = normalizeText(written);
    // Text made only of punctuation normalises to nothing and is skipped. "Quillory" with the
    // alias "quillory!" gives a single form, with no alias recorded.
    if (normalized.empty() || !seen.insert(normalized).second) continue;
    // Counted before the push, which moves the string away.
    const int words = countWords(normalized);
    forms.push_back({std::move(normalized), words, alias});
  }
  return forms;
}

std::map<VocabularyRescorer::TermFormKey, std::vector<VocabularyRescorer::NormalizedForm>>
VocabularyRescorer::buildNormalizedTermForms(const std::vector<CustomVocabularyTerm>& terms) {
  // Aliases are pooled over terms that differ only in case: "Neill" with alias "Neil" and "neill"
  // with alias "Neal" each get both aliases.
  std::map<std::string, std::vector<std::string>> groups;
  for (const auto& term : terms) {
    auto& group = groups[term.textLowercased];
    if (term.aliases) group.insert(group.end(), term.aliases->begin(), term.aliases->end());
  }
  std::map<TermFormKey, std::vector<NormalizedForm>> table;
  // A second pass is needed because a group is complete only once all terms have been seen. The
  // key holds the term's own text and aliases, not the pooled ones.
  for (const auto& term : terms) {
    table[TermFormKey{term.text, term.aliases.value_or(std::vector<std::string>{})}] =
        buildNormalizedForms(term.text, groups[term.textLowercased]);
  }
  return table;
}

std::vector<VocabularyRescorer::NormalizedForm> VocabularyRescorer::normalizedForms(
    const CustomVocabularyTerm& term) const {
  if (!normalizedTermForms_.empty()) {
    // The key must be made just as in buildNormalizedTermForms, where absent aliases and an empty
    // list are the same.
    const auto it = normalizedTermForms_.find(TermFormKey{term.text, term.aliases.value_or(std::vector<std::string>{})});
    if (it != normalizedTermForms_.end()) return it->second;
  }
  // A term not found in the table gets its forms built on the spot, from the aliases of vocabulary
  // terms with the same lower-cased text and then its own. Repeats do no harm, since
  // buildNormalizedForms drops them.
  std::vector<std::string> aliases;
  for (const auto& other : vocabulary_.terms) {
    if (other.textLowercased == term.textLowercased && other.aliases) {
      aliases.insert(aliases.end(), other.aliases->begin(), other.aliases->end());
    }
  }
  if (term.aliases) aliases.insert(aliases.end(), term.aliases->begin(), term.aliases->end());
  return buildNormalizedForms(term.text, aliases);
}

std::string VocabularyRescorer::normalizeText(std::string_view input) {
  std::string out;
  // Starting as separated suppresses leading spaces, and the flag also reduces a run of whitespace
  // to one space.
  bool separated = true;
  for (char32_t c : text::scalars(text::toLower(input))) {
    // Characters matching neither branch vanish without leaving a gap: "O'Neill, Inc." becomes
    // "o'neill inc", and "a/b" becomes "ab".
    if (text::isAlphanumeric(c) || c == U'\'' || c == U'-') {
      text::appendUtf8(out, c);
      separated = false;
    } else if (c == U'\t' || c == U'\n' || c == U' ') {
      if (!separated) out += ' ';
      separated = true;
    }
  }
  // Whitespace at the end of the input leaves one space behind, which is removed here.
  return text::trimmed(out);
}

float VocabularyRescorer::stringSimilarity(std::string_view a, std::string_view b) {
  // Comparing grapheme clusters makes a letter with its combining marks count as one edit, not
  // several.
  const auto left = StringUtils::graphemeClusters(text::toLower(a));
  const auto right = StringUtils::graphemeClusters(text::toLower(b));
  const std::size_t longest = std::max(left.size(), right.size());
  // Two empty strings count as equal, and the division below is spared a zero.
  if (longest == 0) return 1.0f;
  const auto distance = StringUtils::levenshteinDistance(left, right);
  // "neil" against "Neill" is one insertion over five letters, so 1 - 1/5 = 0.8.
  return 1.0f - static_cast<float>(distance) / static_cast<float>(longest);
}

bool VocabularyRescorer::containsAlphanumeric(std::string_view input) {
  // Works on code points, not bytes, so letters outside ASCII count too; empty or punctuation-only
  // input gives false.
  for (char32_t c : text::scalars(input)) {
    if (text::isAlphanumeric(c)) return true;
  }
  return false;
}

}  // namespace sonwick
