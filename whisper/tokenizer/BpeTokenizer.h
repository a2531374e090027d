#pragma once
// A byte-level BPE tokenizer read from the public "tokenizer.json" format: the vocabulary and
// ranked merges of the model, the added tokens (special or not), GPT-2 style pre-splitting and
// byte-level decoding. Decoding maps bytes that do not form UTF-8 to U+FFFD, one per broken
// sequence. Immutable after loading and safe to use from several threads.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace murmel {

// The tokenizer file is missing, unreadable or not a byte-level BPE tokenizer.
class TokenizerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class BpeTokenizer {
 public:
  // Reads "tokenizer.json" of the folder. Throws TokenizerError.
  static std::shared_ptr<BpeTokenizer> load(const std::filesystem::path& folder);
  // From the file's text. Throws TokenizerError.
  static std::shared_ptr<BpeTokenizer> fromJson(std::string_view text);

  std::vector<std::int64_t> encode(std::string_view text) const;
  std::string decode(const std::vector<std::int64_t>& tokens) const;
  std::optional<std::int64_t> tokenToId(const std::string& token) const;
  std::optional<std::string> idToToken(std::int64_t id) const;
  std::size_t vocabularySize() const { return idToToken_.size(); }

 private:
  BpeTokenizer() = default;
  std::vector<std::int64_t> encodePiece(const std::string& piece) const;

  std::unordered_map<std::string, std::int64_t> tokenToId_;
  std::unordered_map<std::int64_t, std::string> idToToken_;
  std::unordered_map<std::string, int> mergeRanks_;  // "left right" -> rank
  std::unordered_map<char, std::vector<std::pair<std::string, std::int64_t>>> addedByFirstByte_;  // longest first
  std::unordered_map<std::int64_t, std::string> addedById_;
  mutable std::mutex cacheMutex_;
  mutable std::unordered_map<std::string, std::vector<std::int64_t>> cache_;
};

// UTF-8 text with every broken byte sequence replaced by U+FFFD.
std::string repairUtf8(std::string_view bytes);

}  // namespace murmel
