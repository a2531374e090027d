#pragma once
// The NeuTTS text tokenizer: a byte-level BPE read from a "tokenizer.json" (model vocabulary,
// merges, added tokens and the split pattern of its pre-tokenizer). Text is cut by the pattern
// (what lies between matches is dropped), each piece's UTF-8 bytes are mapped to the GPT-2 byte
// alphabet and merged by rank, and symbols the vocabulary lacks are dropped. Added tokens play
// no part in encoding; they are found by `tokenId`. Keys compare under canonical equivalence.
// Immutable once loaded; `encode` and `tokenId` may run on any thread.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/regex.h>

namespace sonwick {

class NeuTtsBpeTokenizer {
 public:
  // malformedTokenizerJson: "Malformed tokenizer.json: " + detail.
  class TokenizerError : public std::runtime_error {
   public:
    explicit TokenizerError(std::string detail);
    const std::string& detail() const { return detail_; }

   private:
    std::string detail_;
  };

  // The pattern used when the file names none.
  static constexpr std::string_view builtInPattern =
      R"((?i:'s|'t|'re|'ve|'m|'ll|'d)|[^\r\n\p{L}\p{N}]?\p{L}+|\p{N}| ?[^\s\p{L}\p{N}]+[\r\n]*|\s*[\r\n]+|\s+(?!\S)|\s+)";

  // Throws the file-system error for an unreadable file, json::DecodeError for one that is no
  // JSON, TokenizerError for a wrong layout and std::runtime_error for a split pattern that does
  // not compile.
  explicit NeuTtsBpeTokenizer(const std::filesystem::path& file);
  static NeuTtsBpeTokenizer fromJson(std::string_view text);

  NeuTtsBpeTokenizer(NeuTtsBpeTokenizer&&) noexcept;
  NeuTtsBpeTokenizer& operator=(NeuTtsBpeTokenizer&&) noexcept;
  ~NeuTtsBpeTokenizer();

  std::vector<std::int64_t> encode(const std::string& text) const;
  // Added tokens first, then the vocabulary.
  std::optional<std::int64_t> tokenId(std::string_view token) const;

  // The character that stands for byte `b`, as UTF-8.
  static const std::string& byteCharacter(std::uint8_t b);

 private:
  NeuTtsBpeTokenizer();

  std::map<std::string, std::int64_t> vocab_;
  std::map<std::string, std::int64_t> addedTokens_;
  std::map<std::string, std::int64_t> mergeRank_;
  std::unique_ptr<icu::RegexPattern> splitRegex_;
};

}  // namespace sonwick
