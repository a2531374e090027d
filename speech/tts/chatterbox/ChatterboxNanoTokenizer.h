#pragma once
// The Chatterbox Nano text tokenizer: a byte-level BPE over three side files (vocabulary, merge
// list, added tokens) with the GPT-2 byte alphabet and pre-tokeniser pattern. Added tokens are cut
// out wherever they occur; the rest is split by the pattern, each piece's UTF-8 bytes mapped to
// the byte alphabet and merged by rank; symbols the vocabulary lacks are dropped. No start or end
// ids, no case or Unicode normalisation. Immutable once loaded; `encode` may run on any thread.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "speech/tts/chatterbox/ChatterboxTokenizer.h"

namespace sonwick {

class ChatterboxNanoTokenizer {
 public:
  ChatterboxNanoTokenizer(const std::filesystem::path& vocab, const std::filesystem::path& merges,
                          const std::filesystem::path& addedTokens);
  // From the three files' contents; the names start the messages.
  static ChatterboxNanoTokenizer fromText(std::string_view vocab, std::string_view merges, std::string_view addedTokens,
                                          const std::string& vocabName = "vocab.json",
                                          const std::string& addedTokensName = "added_tokens.json");

  void validate(std::int64_t vocabularySize) const;
  std::vector<std::int64_t> encode(const std::string& text) const;

  static std::string normalizePunctuation(const std::string& text) {
    return ChatterboxTokenizer::normalizePunctuationNano(text);
  }
  // The character that stands for byte `b` in the vocabulary's alphabet, as UTF-8.
  static const std::string& byteCharacter(std::uint8_t b);

 private:
  ChatterboxNanoTokenizer() = default;
  void appendPiece(const std::string& piece, std::vector<std::int64_t>& ids) const;

  std::map<std::string, std::int64_t> vocab_;
  std::map<std::string, std::int64_t> mergeRank_;
  std::vector<AddedToken> addedTokens_;
};

}  // namespace sonwick
