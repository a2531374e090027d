#pragma once
// The LuxTTS phoneme vocabulary ("tokens.txt": a token, a tab and its id per line) and the
// conversion of phoneme strings into model token ids, one per Unicode scalar. Immutable.
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sonwick {

class LuxTtsTokenizer {
 public:
  // tokenizerFailed for an unreadable or malformed file, a duplicate token or no pad token "_".
  explicit LuxTtsTokenizer(const std::filesystem::path& tokensFile);
  // The same over the file's text; `path` names it in the messages.
  static LuxTtsTokenizer parse(std::string_view text);

  // Scalars outside the vocabulary are skipped, with one warning naming them.
  std::vector<int> tokenIds(std::string_view phonemes) const;
  std::vector<int> tokenIds(const std::vector<std::string>& tokens) const;

  const std::unordered_map<std::string, int>& tokenToId() const { return tokenToId_; }
  int padId() const { return padId_; }

 private:
  LuxTtsTokenizer() = default;
  std::unordered_map<std::string, int> tokenToId_;
  int padId_;
};

}  // namespace sonwick
