#pragma once
// The polyphone model's character tokenizer: one token per non-space character between [CLS]
// and [SEP], padded with [PAD] to a fixed length, and the token position of every character.
// Its vocabulary is the model's vocab.txt, one token a line, the line number being the id.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace sonwick {

class MandarinBertTokenizer {
 public:
  static constexpr int defaultMaxLength = 512;

  class LoadError : public std::runtime_error {
   public:
    enum class Kind { missingSpecialToken, emptyVocab };
    static LoadError missingSpecialToken(const std::string& token);
    static LoadError emptyVocab(const std::filesystem::path& file);
    Kind kind() const { return kind_; }

   private:
    LoadError(Kind kind, const std::string& description) : std::runtime_error(description), kind_(kind) {}
    Kind kind_;
  };

  struct Encoded {
    std::vector<std::int32_t> inputIds;
    std::vector<std::int32_t> attentionMask;
    std::vector<std::int32_t> tokenTypeIds;
    // For each visited character, the index of its token (for white space: of the next token).
    std::vector<int> tokenPositionForChar;
    bool operator==(const Encoded&) const = default;
  };

  // Throws missingSpecialToken for the first of [CLS], [SEP], [PAD], [UNK] that is missing.
  explicit MandarinBertTokenizer(std::unordered_map<std::string, std::int32_t> vocab);
  // Throws std::system_error for a file that cannot be read or is not UTF-8, else LoadError.
  static MandarinBertTokenizer load(const std::filesystem::path& vocabFile);
  static MandarinBertTokenizer parse(std::string_view text, const std::filesystem::path& file);

  // `maxLength` is at least 2; at most maxLength - 2 characters get a token.
  Encoded encode(const std::vector<std::string>& characters, int maxLength) const;

  const std::unordered_map<std::string, std::int32_t>& vocab() const { return vocab_; }
  std::int32_t clsId() const { return clsId_; }
  std::int32_t sepId() const { return sepId_; }
  std::int32_t padId() const { return padId_; }
  std::int32_t unkId() const { return unkId_; }

 private:
  std::unordered_map<std::string, std::int32_t> vocab_;
  std::int32_t clsId_ = 0, sepId_ = 0, padId_ = 0, unkId_ = 0;
};

}  // namespace sonwick
