#pragma once
// Byte-pair encoding over the "tokenizer.json" that lies beside a CTC model: text is lower-cased,
// NFKC-normalised, its spaces made "▁", split into user-perceived characters and merged pair by
// pair, the lowest-ranked pair first. Only the BPE model type is read.
//
// CtcTokenizer finds the file (in a given folder or the default CTC model folder) and offers the
// encodings with and without a leading word-boundary marker.
//
// Both are immutable once loaded and may be shared between threads.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace sonwick {

class BpeTokenizer {
 public:
  class Error : public std::runtime_error {
   public:
    enum class Kind { fileNotFound, invalidJSON, missingField, unsupportedTokenizerType };
    static Error fileNotFound(const std::filesystem::path& file);
    static Error invalidJSON(const std::string& message);
    static Error missingField(const std::string& path);
    static Error unsupportedTokenizerType(const std::string& type);
    Kind kind() const { return kind_; }

   private:
    Error(Kind kind, const std::string& description) : std::runtime_error(description), kind_(kind) {}
    Kind kind_;
  };

  // Reads "tokenizer.json" in the folder. Throws Error, or the file error as it is.
  static BpeTokenizer load(const std::filesystem::path& folder);

  // The rank table refers into the merge list: moving keeps it valid, copying would not.
  BpeTokenizer(BpeTokenizer&&) = default;
  BpeTokenizer& operator=(BpeTokenizer&&) = default;
  BpeTokenizer(const BpeTokenizer&) = delete;
  BpeTokenizer& operator=(const BpeTokenizer&) = delete;

  // One id per final symbol. addSpecialTokens has no effect: no special tokens are added.
  std::vector<int> encode(std::string_view text, bool addSpecialTokens = false, bool prependWordBoundary = true) const;

  const std::unordered_map<std::string, int>& vocab() const { return vocab_; }
  const std::vector<std::pair<std::string, std::string>>& merges() const { return merges_; }
  const std::unordered_map<std::string, int>& addedTokens() const { return addedTokens_; }

  // The symbols the merges leave, before they are mapped to ids (for tests and benchmarks).
  std::vector<std::string> mergedSymbols(std::string_view text, bool prependWordBoundary) const;

 private:
  BpeTokenizer() = default;

  using Pair = std::pair<std::string_view, std::string_view>;
  struct PairHash {
    std::size_t operator()(const Pair& p) const {
      return std::hash<std::string_view>{}(p.first) * 31 + std::hash<std::string_view>{}(p.second);
    }
  };

  std::unordered_map<std::string, int> vocab_;
  std::vector<std::pair<std::string, std::string>> merges_;
  std::unordered_map<Pair, int, PairHash> ranks_;  // first occurrence; views into merges_
  std::unordered_map<std::string, int> addedTokens_;
};

class CtcTokenizer {
 public:
  class Error : public std::runtime_error {
   public:
    enum class Kind { tokenizerNotFound, missingFile, initializationFailed, applicationSupportNotFound };
    static Error tokenizerNotFound(const std::filesystem::path& folder);
    static Error missingFile(const std::string& name, const std::filesystem::path& folder);
    static Error initializationFailed(const std::exception& underlying);
    static Error applicationSupportNotFound();
    Kind kind() const { return kind_; }

   private:
    Error(Kind kind, const std::string& description) : std::runtime_error(description), kind_(kind) {}
    Kind kind_;
  };

  // From the default CTC model folder (Sonwick/Models/parakeet-ctc-110m-coreml).
  static std::shared_ptr<const CtcTokenizer> load();
  static std::shared_ptr<const CtcTokenizer> load(const std::filesystem::path& folder);

  explicit CtcTokenizer(BpeTokenizer bpe) : bpe_(std::move(bpe)) {}

  std::vector<int> encode(std::string_view text) const { return bpe_.encode(text, false, true); }
  std::vector<int> encodeWithoutBoundary(std::string_view text) const { return bpe_.encode(text, false, false); }
  // Both encodings, or one when they agree.
  std::vector<std::vector<int>> encodeVariants(std::string_view text) const;

  const BpeTokenizer& bpeTokenizer() const { return bpe_; }

 private:
  BpeTokenizer bpe_;
};

}  // namespace sonwick
