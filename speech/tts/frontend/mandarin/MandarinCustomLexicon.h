#pragma once
// A user's pronunciation overrides for Mandarin words: each word maps to pinyin syllables or to
// literal text in the voice's alphabet ("@ㄣ4"). Built from a text file of lines such as
// "重庆 chong2 qing4", or from a map; either way checked completely when built. Every failure is
// KokoroAneError::inputProcessingFailed.
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "speech/tts/frontend/mandarin/MandarinPinyinNormalizer.h"

namespace sonwick {

class MandarinCustomLexicon {
 public:
  struct Token {
    enum class Kind { syllable, bopomofo };
    Kind kind = Kind::syllable;
    MandarinPinyinNormalizer::Syllable syllable;  // for `syllable`
    std::string bopomofo;                         // for `bopomofo`: used as written

    static Token ofSyllable(MandarinPinyinNormalizer::Syllable s) { return {Kind::syllable, std::move(s), {}}; }
    static Token ofBopomofo(std::string text) { return {Kind::bopomofo, {}, std::move(text)}; }
    bool operator==(const Token&) const = default;
  };
  using Entries = std::map<std::string, std::vector<Token>>;

  MandarinCustomLexicon() = default;
  explicit MandarinCustomLexicon(Entries entries);
  // Every token text parsed as in a file; words are checked in code-point order.
  static MandarinCustomLexicon fromTokenTexts(const std::map<std::string, std::vector<std::string>>& entries);

  static const MandarinCustomLexicon& empty();
  // One entry a line, cut at line feeds (a carriage return before one is dropped); blank lines and
  // lines starting with "#" are skipped. Lines are checked in file order, so the error names the
  // first bad line.
  static MandarinCustomLexicon parse(std::string_view text);
  // Throws std::system_error when the file cannot be read.
  static MandarinCustomLexicon load(const std::filesystem::path& file);

  bool isEmpty() const { return entries_.empty(); }
  const Entries& entries() const { return entries_; }
  std::size_t maxKeyCharCount() const { return maxKeyCharCount_; }
  // This lexicon with `other`'s entries added, replacing those of the same word.
  MandarinCustomLexicon merged(const MandarinCustomLexicon& other) const;
  // The longest entry starting at `start` of `characters`: its length in characters and tokens.
  std::optional<std::pair<std::size_t, const std::vector<Token>*>> longestMatch(const std::vector<std::string>& characters,
                                                                               std::size_t start) const;
  bool operator==(const MandarinCustomLexicon&) const = default;

 private:
  Entries entries_;
  std::size_t maxKeyCharCount_ = 0;
};

}  // namespace sonwick
