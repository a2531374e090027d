#pragma once
// The vocabulary of the Nemotron streaming models, read from a model folder's tokenizer.json (a
// JSON object from decimal token id to SentencePiece piece).
//
// Published vocabularies have carried the piece "<blank>" a second time, at an id other than the
// model's blank id; `readNemotronVocabulary` drops such a stray entry (with a warning), so that the
// id decodes to nothing instead of the text "<blank>".
//
// NemotronMultilingualTokenizer turns the multilingual model's ids into display text and takes the
// first language tag (a piece such as "<de>") out of them as the detected language. Immutable
// after construction; may be used from any thread.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "speech/runtime/AppLogger.h"
#include "speech/streaming/Tokenizer.h"

namespace sonwick {

// Reads the vocabulary without stray "<blank>" entries. Errors as the Tokenizer constructor's.
Tokenizer readNemotronVocabulary(const std::filesystem::path& tokenizerFile, std::int64_t blankIdx,
                                 const AppLogger& logger);

struct NemotronMultilingualDecoded {
  std::string text;
  std::optional<std::string> detectedLanguage;
  bool operator==(const NemotronMultilingualDecoded&) const = default;
};

class NemotronMultilingualTokenizer {
 public:
  // Errors of reading the vocabulary pass through.
  NemotronMultilingualTokenizer(const std::filesystem::path& vocabularyFile, std::set<std::int64_t> langTagTokenIds);
  NemotronMultilingualTokenizer(Tokenizer base, std::set<std::int64_t> langTagTokenIds);

  // Tag ids are left out of the text; the first tag with a piece names the language. Pieces are
  // joined, "▁" read as a space, tabs and space separators trimmed at both ends (line breaks
  // kept) and runs of spaces collapsed.
  NemotronMultilingualDecoded decode(std::span<const int> ids) const;
  // The piece as stored.
  std::optional<std::string> rawToken(std::int64_t id) const { return base_.piece(id); }
  // The id among the language-tag ids whose piece is "<code>" (the code as given).
  std::optional<std::int64_t> langTagTokenId(const std::string& code) const;

  const Tokenizer& base() const { return base_; }
  const std::set<std::int64_t>& langTagTokenIds() const { return langTagTokenIds_; }

 private:
  Tokenizer base_;
  std::set<std::int64_t> langTagTokenIds_;
};

// "<en>" -> "en", "<>" -> ""; any other text unchanged.
std::string languageCodeFromTag(const std::string& tag);

}  // namespace sonwick
