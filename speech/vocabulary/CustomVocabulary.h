#pragma once
// The user's vocabulary of names and jargon: the terms, the thresholds that spotting and
// rescoring apply to them, and the two file formats they are read from: a JSON object, or a
// plain text file with one term per line ("term: alias, alias"; "#" starts a comment).
//
// Terms and contexts are plain values, shareable between threads; the loaders keep no state.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/json/Json.h"
#include "speech/vocabulary/CtcModels.h"

namespace sonwick {

class CtcTokenizer;

struct CustomVocabularyTerm {
  std::string text;
  std::optional<float> weight;
  std::optional<std::vector<std::string>> aliases;
  std::optional<std::vector<int>> tokenIds;
  std::optional<std::vector<int>> ctcTokenIds;
  std::optional<float> minSimilarity;  // within 0...1 when present
  std::string textLowercased;          // derived from text

  CustomVocabularyTerm() = default;
  explicit CustomVocabularyTerm(std::string text, std::optional<float> weight = std::nullopt,
                                std::optional<std::vector<std::string>> aliases = std::nullopt,
                                std::optional<std::vector<int>> tokenIds = std::nullopt,
                                std::optional<std::vector<int>> ctcTokenIds = std::nullopt,
                                std::optional<float> minSimilarity = std::nullopt);

  // Keys are the field names; textLowercased is never written. Decoding throws
  // json::DecodeError for a value that is not an object or has a field of the wrong type.
  quillory::json::OrderedJson toJson() const;
  static CustomVocabularyTerm fromJson(const quillory::json::Json& json);

  bool operator==(const CustomVocabularyTerm&) const = default;
};

// The JSON form of a vocabulary file.
struct CustomVocabularyConfig {
  std::optional<float> alpha;
  std::vector<CustomVocabularyTerm> terms;
  std::optional<float> minCtcScore;
  std::optional<float> minSimilarity;
  std::optional<float> minCombinedConfidence;
  std::optional<std::int64_t> minTermLength;

  quillory::json::OrderedJson toJson() const;
  static CustomVocabularyConfig fromJson(const quillory::json::Json& json);
};

struct CustomVocabularyContext {
  std::vector<CustomVocabularyTerm> terms;
  float alpha = 0.5f;
  float minCtcScore = -12.0f;
  float minSimilarity = 0.52f;
  float minCombinedConfidence = 0.54f;
  std::int64_t minTermLength = 3;

  // A JSON vocabulary. File and decoding errors are thrown (no partial vocabulary); terms that
  // are empty once cleaned are skipped with a warning.
  static CustomVocabularyContext load(const std::filesystem::path& file);
  // A plain-text vocabulary: each term gets weight 10, the thresholds their defaults.
  static CustomVocabularyContext loadFromSimpleFormat(const std::filesystem::path& file);
  // Either format, told apart by the first byte that is not a space, tab or line break ("{").
  static CustomVocabularyContext loadVocabularyFile(const std::filesystem::path& file);

  struct Tokenised;
  struct WithModels;
  // The CTC model set of the variant (from its default folder, fetched when missing), the
  // vocabulary file, and every term's CTC token ids; terms that encode to nothing are dropped.
  static WithModels loadWithCtcTokens(const std::filesystem::path& file, CtcModelVariant variant);
  // The vocabulary with CTC token ids for every term that lacks them; terms whose encoding is
  // empty are dropped and their texts listed.
  Tokenised withCtcTokenIds(const CtcTokenizer& tokenizer) const;

  // The text of a term or alias cleaned of control characters, and the warnings about it.
  static std::pair<std::string, std::vector<std::string>> sanitizeTerm(std::string_view text);
};

struct CustomVocabularyContext::Tokenised {
  CustomVocabularyContext vocabulary;
  std::size_t newlyTokenised = 0;
  std::vector<std::string> dropped;
};

struct CustomVocabularyContext::WithModels {
  CustomVocabularyContext vocab;
  CtcModels models;
};

// Thrown for a vocabulary file that cannot be read (or, for plain text, is not UTF-8).
class VocabularyFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace sonwick
