#pragma once
// The Mandarin pronunciation dictionary: tone-marked pinyin for phrases (one reading per
// character) and the candidate readings of single characters, the first being the default. Read
// from "pinyin_single.bin" and "pinyin_phrases.bin" (no header, little-endian records).
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sonwick {

struct MandarinPinyinDict {
  using Readings = std::vector<std::string>;

  // A file that ends inside a record, or holds text that is not UTF-8; names where reading stopped.
  class LoadError : public std::runtime_error {
   public:
    explicit LoadError(const std::string& where);  // "Mandarin G2P dict " + where + " is truncated"
    const std::string& where() const { return where_; }

   private:
    std::string where_;
  };

  std::unordered_map<std::string, Readings> phrases;
  std::unordered_map<std::uint32_t, Readings> singles;  // by the character's first scalar
  int maxPhraseCharCount = 1;                          // characters of the longest phrase, at least 1

  MandarinPinyinDict() = default;
  MandarinPinyinDict(std::unordered_map<std::string, Readings> phrases, std::unordered_map<std::uint32_t, Readings> singles);

  // Records: code point (u32), count (u8), then count readings of a length byte and UTF-8 text.
  static std::unordered_map<std::uint32_t, Readings> parseSingles(std::string_view data);
  // Records: key length (u16), key, count (u8), then the readings as above.
  static std::unordered_map<std::string, Readings> parsePhrases(std::string_view data);
  // Throws std::system_error for a file that cannot be read (the phrases file is not opened when
  // the singles file fails), else LoadError.
  static MandarinPinyinDict load(const std::filesystem::path& singlesFile, const std::filesystem::path& phrasesFile);
};

}  // namespace sonwick
