#pragma once
// The multilingual Chatterbox text tokenizer: a grapheme BPE over a tokenizer JSON file's
// vocabulary, merges and added tokens. Text is cleaned (`normalizePunctuation`), lower-cased,
// decomposed (NFKD), tagged with its language ("[en]"), spaces become "[SPACE]", added tokens are
// matched longest first, and the rest is cut into word and punctuation runs that are merged by
// rank. Immutable once loaded; `encode` may run on any thread.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "speech/tts/shared/BpeMerges.h"

namespace sonwick {

struct AddedToken {
  std::string content;
  std::int64_t id = 0;
};

// Stable, by character count, longest first.
void sortLongestFirst(std::vector<AddedToken>& tokens);

class ChatterboxTokenizer {
 public:
  explicit ChatterboxTokenizer(const std::filesystem::path& file);
  // From the file's bytes (what the file constructor reads).
  static ChatterboxTokenizer fromJson(std::string_view text);

  // malformedAsset when an id the tokenizer can give lies outside 0 ..< vocabularySize.
  void validate(std::int64_t vocabularySize) const;
  std::vector<std::int64_t> encode(const std::string& text, const std::string& language) const;

  // The multilingual clean-up; the Nano variant has fewer replacements and end marks.
  static std::string normalizePunctuation(const std::string& text);
  static std::string normalizePunctuationNano(const std::string& text);

  std::int64_t unkId() const { return unkId_; }

 private:
  ChatterboxTokenizer() = default;
  std::vector<std::int64_t> bpe(const std::u32string& piece) const;

  std::map<std::string, std::int64_t> vocab_;
  std::map<std::string, std::int64_t> mergeRank_;
  std::vector<AddedToken> addedTokens_;
  std::int64_t unkId_ = 1;
};

}  // namespace sonwick
