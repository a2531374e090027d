/*
 * Reads a vocabulary from JSON or plain text, cleans its terms and gives them CTC token ids.
 * loadVocabularyFile looks at the first significant byte and hands the path to load or
 * loadFromSimpleFormat; both run texts and aliases through sanitizeTerm and drop terms that end up
 * empty. JSON is first decoded into a CustomVocabularyConfig, which load then turns into a context
 * with defaults filled in. Token ids come afterwards, from withCtcTokenIds or loadWithCtcTokens.
 * Terms with content are built through the CustomVocabularyTerm constructor, which derives the
 * lower-case text and limits the similarity.
 */
#include "speech/vocabulary/CustomVocabulary.h"

#include <algorithm>
#include <cmath>

#include "platform/files/AtomicFile.h"
#include "platform/text/Unicode.h"
#include "speech/runtime/AppLogger.h"
#include "speech/vocabulary/BpeTokenizer.h"
#include "speech/vocabulary/ContextBiasingConstants.h"

namespace sonwick {
namespace {

namespace json = quillory::json;
namespace text = quillory::text;

// An absent value stays absent, 1.7 becomes 1 and -0.2 becomes 0. NaN is tested by itself and
// becomes 0, because ordering comparisons with it are false and the result would otherwise hang on
// the argument order of max and min.
std::optional<float> clampedSimilarity(std::optional<float> value) {
  if (!value) return std::nullopt;
  const float v = std::isnan(*value) ? 0.0f : std::max(0.0f, *value);
  return std::min(v, 1.0f);
}

// The error names the file and the system's reason, so the loaders can let it pass unchanged.
std::string readVocabularyFile(const std::filesystem::path& file) {
  std::error_code error;
  auto content = quillory::files::readFile(file, error);
  if (!content) {
    throw VocabularyFileError("The vocabulary file " + file.string() + " could not be read: " + error.message());
  }
  return std::move(*content);
}

// Missing and null both read as absent.
std::optional<float> optionalFloat(const json::Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  // Integers count as numbers here, so a weight of 2 reads as 2.0.
  if (!it->is_number()) throw json::DecodeError(std::string(key) + " is not a number");
  return static_cast<float>(it->get<double>());
}

std::optional<std::vector<int>> optionalIds(const json::Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (!it->is_array()) throw json::DecodeError(std::string(key) + " is not an array");
  // An empty array gives a list that is present but empty, which withCtcTokenIds treats like a
  // missing one.
  std::vector<int> ids;
  for (const auto& id : *it) {
    if (!id.is_number_integer()) throw json::DecodeError(std::string(key) + " holds a value that is not an integer");
    ids.push_back(id.get<int>());
  }
  return ids;
}

std::optional<std::vector<std::string>> optionalStrings(const json::Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (!it->is_array()) throw json::DecodeError(std::string(key) + " is not an array");
  std::vector<std::string> values;
  for (const auto& value : *it) {
    // One wrong element rejects the whole list instead of being skipped.
    if (!value.is_string()) throw json::DecodeError(std::string(key) + " holds a value that is not a string");
    values.push_back(value.get<std::string>());
  }
  return values;
}

// Aliases cleaned and stripped of empty ones; absent when none is left.
std::optional<std::vector<std::string>> cleanedAliases(const std::vector<std::string>& aliases) {
  std::vector<std::string> kept;
  for (const auto& alias : aliases) {
    // The warnings are dropped, so nothing is logged for an alias. An alias made only of spaces is
    // not empty and stays.
    auto cleaned = CustomVocabularyContext::sanitizeTerm(alias).first;
    if (!cleaned.empty()) kept.push_back(std::move(cleaned));
  }
  if (kept.empty()) return std::nullopt;
  return kept;
}

// Trimmed of white space and line breaks.
std::string trimmedWhitespace(std::string_view s) { return text::trimmed(s); }

bool isLineBreak(char32_t c) {
  return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

}  // namespace

// Members are initialised in the order of their declaration, so `text` already holds its value
// when textLowercased is derived from it at the end. The fields are public: code that assigns text
// or minSimilarity later has to keep the lower-case copy and the 0 to 1 range itself. In
// `text::toLower(text)` the first name is the namespace alias and the second the member.
CustomVocabularyTerm::CustomVocabularyTerm(std::string text_, std::optional<float> weight_,
                                           std::optional<std::vector<std::string>> aliases_,
                                           std::optional<std::vector<int>> tokenIds_,
                                           std::optional<std::vector<int>> ctcTokenIds_,
                                           std::optional<float> minSimilarity_)
    : text(std::move(text_)),
      weight(weight_),
      aliases(std::move(aliases_)),
      tokenIds(std::move(tokenIds_)),
      ctcTokenIds(std::move(ctcTokenIds_)),
      minSimilarity(clampedSimilarity(minSimilarity_)),
      textLowercased(text::toLower(text)) {}

// Absent fields are left out rather than written as null, while a present but empty list is
// written as an empty array. The keys come out in the order of these lines.
json::OrderedJson CustomVocabularyTerm::toJson() const {
  json::OrderedJson out;
  out["text"] = text;
  if (weight) out["weight"] = *weight;
  if (aliases) out["aliases"] = *aliases;
  if (tokenIds) out["tokenIds"] = *tokenIds;
  if (ctcTokenIds) out["ctcTokenIds"] = *ctcTokenIds;
  if (minSimilarity) out["minSimilarity"] = *minSimilarity;
  return out;
}

// Unknown keys are ignored. The arguments are evaluated in no fixed order, so when several fields
// are wrong it is open which of them the error names.
CustomVocabularyTerm CustomVocabularyTerm::fromJson(const json::Json& object) {
  if (!object.is_object()) throw json::DecodeError("a vocabulary term is not an object");
  return CustomVocabularyTerm(json::requireString(object, "text"), optionalFloat(object, "weight"),
                              optionalStrings(object, "aliases"), optionalIds(object, "tokenIds"),
                              optionalIds(object, "ctcTokenIds"), optionalFloat(object, "minSimilarity"));
}

json::OrderedJson CustomVocabularyConfig::toJson() const {
  json::OrderedJson out;
  if (alpha) out["alpha"] = *alpha;
  // Written even without terms, because fromJson requires the key.
  out["terms"] = json::OrderedJson::array();
  for (const auto& term : terms) out["terms"].push_back(term.toJson());
  if (minCtcScore) out["minCtcScore"] = *minCtcScore;
  if (minSimilarity) out["minSimilarity"] = *minSimilarity;
  if (minCombinedConfidence) out["minCombinedConfidence"] = *minCombinedConfidence;
  if (minTermLength) out["minTermLength"] = *minTermLength;
  return out;
}

CustomVocabularyConfig CustomVocabularyConfig::fromJson(const json::Json& object) {
  if (!object.is_object()) throw json::DecodeError("a vocabulary is not a JSON object");
  CustomVocabularyConfig config;
  config.alpha = optionalFloat(object, "alpha");
  // The first term that fails to decode ends the whole decoding; no shortened list is returned.
  for (const auto& term : json::requireArray(object, "terms")) config.terms.push_back(CustomVocabularyTerm::fromJson(term));
  config.minCtcScore = optionalFloat(object, "minCtcScore");
  config.minSimilarity = optionalFloat(object, "minSimilarity");
  config.minCombinedConfidence = optionalFloat(object, "minCombinedConfidence");
  if (const auto it = object.find("minTermLength"); it != object.end() && !it->is_null()) {
    // A number written with a fraction, even 5.0, is refused rather than rounded.
    if (!it->is_number_integer()) throw json::DecodeError("minTermLength is not an integer");
    config.minTermLength = it->get<std::int64_t>();
  }
  return config;
}

// Returns the text to store and the warnings, in a fixed order. Only the control character step
// alters the text; the later checks look at its result and merely warn. Nothing is trimmed, so a
// text of three spaces comes back as it is, and the callers decide what an empty result means.
std::pair<std::string, std::vector<std::string>> CustomVocabularyContext::sanitizeTerm(std::string_view term) {
  std::vector<std::string> warnings;
  const std::u32string scalars = text::scalars(term);
  std::string cleaned(term);
  if (std::any_of(scalars.begin(), scalars.end(), text::isControl)) {
    warnings.emplace_back("contains control characters");
    cleaned.clear();
    for (char32_t c : scalars) {
      // Leaves out line breaks and white space other than the plain space and puts nothing in
      // their place: "line\nbreak" becomes "linebreak".
      if (c == U' ' || (!text::isWhiteSpace(c) && !isLineBreak(c))) text::appendUtf8(cleaned, c);
    }
  }
  // "Zoë" without its mark is "Zoe", which differs from its NFC form, so it is flagged. Both forms
  // serve the comparison only; the term keeps its accents.
  if (text::withoutDiacritics(cleaned) != text::nfc(cleaned)) {
    warnings.emplace_back("contains diacritics - consider adding ASCII alias");
  }
  const std::u32string kept = text::scalars(cleaned);
  if (std::any_of(kept.begin(), kept.end(), text::isDecimalDigit)) warnings.emplace_back("contains numbers");
  // Digits are not in this set, so "R2-D2" gets this warning besides the one about numbers. An
  // empty text passes, so a term that was cleaned away is not flagged a second time.
  const auto usual = [](char32_t c) {
    return text::isLetter(c) || text::isMark(c) || text::isSpaceSeparator(c) || c == U'\t' || c == U'-' || c == U'\'';
  };
  if (!std::all_of(kept.begin(), kept.end(), usual)) warnings.emplace_back("contains unusual characters");
  return {std::move(cleaned), std::move(warnings)};
}

CustomVocabularyContext CustomVocabularyContext::load(const std::filesystem::path& file) {
  const AppLogger logger("CustomVocabulary");
  const auto parsed = json::parse(readVocabularyFile(file));
  if (!parsed) throw json::DecodeError("The vocabulary file " + file.string() + " is not valid JSON");
  // The whole file is decoded before the first term is cleaned, so a malformed one throws without
  // having logged any term warnings.
  const CustomVocabularyConfig config = CustomVocabularyConfig::fromJson(*parsed);

  CustomVocabularyContext context;
  for (const auto& term : config.terms) {
    auto [cleaned, warnings] = sanitizeTerm(term.text);
    if (!warnings.empty()) {
      std::string joined;
      for (const auto& warning : warnings) joined += (joined.empty() ? "" : ", ") + warning;
      // Quotes the text as it stands in the file, not the cleaned one, so that it can be found
      // there.
      logger.warning("Term '" + term.text + "': " + joined);
    }
    // A term that is just a tab is logged twice, once for the control character and once here.
    if (cleaned.empty()) {
      logger.warning("Term '" + term.text + "' is empty after sanitization, skipping");
      continue;
    }
    // The weight stays absent when the file gives none, unlike the fixed 10 of the plain format.
    // Equal terms are not merged.
    context.terms.emplace_back(std::move(cleaned), term.weight, term.aliases ? cleanedAliases(*term.aliases) : std::nullopt,
                               term.tokenIds, term.ctcTokenIds, term.minSimilarity);
  }
  // Null and missing settings have both become absent by now, so both get the default.
  context.alpha = config.alpha.value_or(ContextBiasingConstants::defaultAlpha);
  context.minCtcScore = config.minCtcScore.value_or(ContextBiasingConstants::defaultMinVocabCtcScore);
  context.minSimilarity = config.minSimilarity.value_or(ContextBiasingConstants::defaultMinSimilarity);
  context.minCombinedConfidence =
      config.minCombinedConfidence.value_or(ContextBiasingConstants::defaultMinCombinedConfidence);
  context.minTermLength = config.minTermLength.value_or(3);
  return context;
}

CustomVocabularyContext CustomVocabularyContext::loadFromSimpleFormat(const std::filesystem::path& file) {
  const std::string content = readVocabularyFile(file);
  // Any difference from the sanitized copy means that the file held invalid bytes.
  if (text::sanitizedUtf8(content) != content) {
    throw VocabularyFileError("The vocabulary file " + file.string() + " is not UTF-8 text");
  }
  // Split at every line break: LF, VT, FF, CR, CR LF, NEL, LS, PS.
  std::vector<std::string> lines(1);
  // CR LF opens two lines, the first of them empty; blank lines are skipped below, so the pair
  // needs no special case. The list starts with one line so that back() is valid from the first
  // character.
  for (char32_t c : text::scalars(content)) {
    if (isLineBreak(c)) {
      lines.emplace_back();
    } else {
      text::appendUtf8(lines.back(), c);
    }
  }

  CustomVocabularyContext context;
  for (const auto& raw : lines) {
    const std::string line = trimmedWhitespace(raw);
    // Trimming comes first, so an indented "#" still starts a comment, while "A# minor" is a term.
    if (line.empty() || line.front() == '#') continue;
    std::string termText = line;
    std::optional<std::vector<std::string>> aliases;
    // Only the first colon separates: "a:b:c" is the term "a" with the alias "b:c".
    if (const auto colon = line.find(':'); colon != std::string::npos) {
      termText = trimmedWhitespace(std::string_view(line).substr(0, colon));
      std::vector<std::string> pieces;
      const std::string_view rest = std::string_view(line).substr(colon + 1);
      std::size_t start = 0;
      // For a rest of "x," the comma is at 1 and start becomes 2, which equals the size: find
      // returns npos, substr gives an empty piece that is not kept, and the loop ends. start
      // cannot pass the size, where substr would throw.
      while (start <= rest.size()) {
        const auto comma = rest.find(',', start);
        const auto piece = trimmedWhitespace(rest.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (!piece.empty()) pieces.push_back(piece);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
      }
      // For "Term:" no piece is left, so the aliases are absent rather than an empty list.
      aliases = cleanedAliases(pieces);
    }
    auto cleaned = sanitizeTerm(termText).first;
    // Reached for ": alias", whose term is empty; the line is skipped without a log message.
    if (cleaned.empty()) continue;
    context.terms.emplace_back(std::move(cleaned), 10.0f, std::move(aliases));
  }
  // The thresholds keep the initial values from the struct, while load fills in its own defaults,
  // so a changed default has to be changed in both places.
  return context;
}

CustomVocabularyContext CustomVocabularyContext::loadVocabularyFile(const std::filesystem::path& file) {
  const std::string content = readVocabularyFile(file);
  // A blank file has no such byte and goes to the plain reader, which returns an empty vocabulary.
  // The chosen loader opens the path again, so the file must be one that can be read twice.
  const auto first = content.find_first_not_of(" \t\n\r");
  if (first != std::string::npos && content[first] == '{') return load(file);
  return loadFromSimpleFormat(file);
}

CustomVocabularyContext::Tokenised CustomVocabularyContext::withCtcTokenIds(const CtcTokenizer& tokenizer) const {
  // Copies the whole context so that alpha and the thresholds carry over, then empties only the
  // terms.
  Tokenised result{*this, 0, {}};
  result.vocabulary.terms.clear();
  for (const auto& term : terms) {
    // Ids that are already there are kept and not counted as new. Of three terms, one with ids,
    // one that encodes and one that does not, the result holds two, newlyTokenised is 1 and
    // dropped lists one.
    if (term.ctcTokenIds && !term.ctcTokenIds->empty()) {
      result.vocabulary.terms.push_back(term);
      continue;
    }
    auto ids = tokenizer.encode(term.text);
    if (ids.empty()) {
      result.dropped.push_back(term.text);
      continue;
    }
    result.vocabulary.terms.emplace_back(term.text, term.weight, term.aliases, term.tokenIds, std::move(ids),
                                         term.minSimilarity);
    ++result.newlyTokenised;
  }
  return result;
}

CustomVocabularyContext::WithModels CustomVocabularyContext::loadWithCtcTokens(const std::filesystem::path& file,
                                                                              CtcModelVariant variant) {
  const auto folder = CtcModels::defaultCacheDirectory(variant);
  // The models come first, since this load fetches missing files into the folder from which the
  // tokenizer is then read.
  CtcModels models = CtcModels::load(folder, variant);
  CustomVocabularyContext vocabulary = loadVocabularyFile(file);
  const auto tokenizer = CtcTokenizer::load(folder);
  std::vector<CustomVocabularyTerm> kept;
  for (const auto& term : vocabulary.terms) {
    // Each term is encoded anew, so CTC ids from the file are replaced and its tokenIds are
    // cleared, whereas withCtcTokenIds keeps both. A term without a result is neither logged nor
    // listed.
    auto ids = tokenizer->encode(term.text);
    if (ids.empty()) continue;
    kept.emplace_back(term.text, term.weight, term.aliases, std::nullopt, std::move(ids), term.minSimilarity);
  }
  // Assigned only after the loop, which still reads the old list.
  vocabulary.terms = std::move(kept);
  return {std::move(vocabulary), std::move(models)};
}

}  // namespace sonwick
