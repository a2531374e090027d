#pragma once
// The tokenizer as the decoding pipeline sees it: encode and decode, token text to id and back,
// the resolved ids of the special tokens and of every language token, and the split of a
// decoded token run into words for word timestamps. `WhisperTokenizerWrapper` is the one
// implementation, over a BPE tokenizer read from "tokenizer.json"; immutable after its
// constructor and safe to use from any thread.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "whisper/tokenizer/BpeTokenizer.h"

namespace murmel {

struct SpecialTokens {
  std::int64_t endToken = 50257;
  std::int64_t englishToken = 50259;
  std::int64_t noSpeechToken = 50362;
  std::int64_t noTimestampsToken = 50363;
  std::int64_t specialTokenBegin = 50257;
  std::int64_t startOfPreviousToken = 50361;
  std::int64_t startOfTranscriptToken = 50258;
  std::int64_t timeTokenBegin = 50364;
  std::int64_t transcribeToken = 50359;
  std::int64_t translateToken = 50358;
  std::int64_t whitespaceToken = 220;
  bool operator==(const SpecialTokens&) const = default;
};

struct WordTokens {
  std::vector<std::string> words;
  std::vector<std::vector<std::int64_t>> wordTokens;
};

class WhisperTokenizer {
 public:
  virtual ~WhisperTokenizer() = default;
  virtual std::vector<std::int64_t> encode(const std::string& text) const = 0;
  virtual std::string decode(const std::vector<std::int64_t>& tokens) const = 0;
  virtual std::optional<std::int64_t> convertTokenToId(const std::string& token) const = 0;
  virtual std::optional<std::string> convertIdToToken(std::int64_t id) const = 0;
  virtual const SpecialTokens& specialTokens() const = 0;
  virtual const std::set<std::int64_t>& allLanguageTokens() const = 0;
  virtual WordTokens splitToWordTokens(const std::vector<std::int64_t>& tokenIds) const = 0;
};

class WhisperTokenizerWrapper : public WhisperTokenizer {
 public:
  WhisperTokenizerWrapper(std::shared_ptr<BpeTokenizer> tokenizer, std::optional<std::filesystem::path> folder);

  std::vector<std::int64_t> encode(const std::string& text) const override;
  std::string decode(const std::vector<std::int64_t>& tokens) const override;
  std::optional<std::int64_t> convertTokenToId(const std::string& token) const override;
  std::optional<std::string> convertIdToToken(std::int64_t id) const override;
  const SpecialTokens& specialTokens() const override { return specialTokens_; }
  const std::set<std::int64_t>& allLanguageTokens() const override { return allLanguageTokens_; }
  WordTokens splitToWordTokens(const std::vector<std::int64_t>& tokenIds) const override;

  virtual WordTokens splitIntoCharacterGroups(const std::vector<std::int64_t>& tokens) const;
  virtual WordTokens mergeIntoSpacedWords(const std::vector<std::int64_t>& tokens) const;

  const std::optional<std::filesystem::path>& tokenizerFolder() const { return folder_; }
  const BpeTokenizer& tokenizer() const { return *tokenizer_; }

 private:
  std::shared_ptr<BpeTokenizer> tokenizer_;
  std::optional<std::filesystem::path> folder_;
  SpecialTokens specialTokens_;
  std::set<std::int64_t> allLanguageTokens_;
};

// The dominant language of a text as a code, judged by its writing systems: Han alone gives
// "zh", kana "ja", and the Thai, Lao and Myanmar scripts "th", "lo" and "my"; Latin letters
// give "en" and other scripts their usual language. Nothing for a text without letters.
std::optional<std::string> dominantLanguage(const std::string& text);

}  // namespace murmel
