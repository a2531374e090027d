#pragma once
// A back-off n-gram language model read from an ARPA text file. Only the 1-gram and 2-gram
// sections are kept; every value is turned from base 10 into a natural logarithm when it is
// read, and a word is scored after its previous word with one level of back-off.
//
// The model is a plain value: once loaded it may be scored from several threads at once.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace sonwick {

class ARPAError : public std::runtime_error {
 public:
  static ARPAError cannotOpen(const std::string& path) { return ARPAError(path); }
  const std::string& path() const { return path_; }

 private:
  explicit ARPAError(const std::string& path) : std::runtime_error("Cannot open ARPA file: " + path), path_(path) {}
  std::string path_;
};

struct ARPALanguageModel {
  struct Entry {
    float logProb = 0;
    float backoff = 0;
  };

  // Heterogeneous lookup, so that scoring a word view allocates nothing.
  struct WordHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  template <typename V>
  using WordMap = std::unordered_map<std::string, V, WordHash, std::equal_to<>>;

  static constexpr float log10ToNat = 2.3025851f;
  static constexpr float unkLogProb = -23.026f;

  WordMap<Entry> unigrams;
  WordMap<WordMap<Entry>> bigrams;

  // Reads the file in 64 KiB chunks. Throws ARPAError::cannotOpen when it cannot be opened.
  // A line that is not valid UTF-8, or whose first field is not a number, is skipped with a
  // warning; reading ends at "\end\" or at the end of the file.
  static ARPALanguageModel load(const std::filesystem::path& file);

  // Natural-log probability of `word` after `prev` (absent at the start of a text).
  float score(std::string_view word, std::optional<std::string_view> prev) const;
};

}  // namespace sonwick
