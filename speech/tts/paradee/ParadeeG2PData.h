#pragma once
// The data of the Paradee grapheme-to-phoneme converter ("paradee_g2p.json"): the neural model's
// input and output symbols, per language the number table and the lexicon (plain and in-context
// pronunciations), and for English a lower-cased word list. The special symbols the converter
// relies on are checked at load. Keys compare under canonical equivalence. Immutable once loaded.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "speech/tts/paradee/ParadeeNumbers.h"

namespace sonwick {

struct ParadeeG2PData {
  struct Lexicon {
    std::map<std::string, std::string> words;      // word -> phonemes
    std::map<std::string, std::string> inContext;  // word TAB left TAB right -> phonemes
  };

  std::unordered_map<char32_t, std::int32_t> inputs;  // one-scalar input symbols
  std::map<std::string, std::int32_t> specials;       // every other input symbol
  std::vector<std::string> outputs;                   // id 0 is the blank
  std::map<std::string, ParadeeNumbers::NumberTable> numbers;  // by language tag
  std::map<std::string, Lexicon> lexicon;                      // by language tag
  // "en-us" and "en-gb" only: words lower-cased, a lower-case entry winning over its variants.
  std::map<std::string, std::map<std::string, std::string>> englishLowercased;

  // Every failure is ParadeeError corruptedModel naming the file's last component.
  static ParadeeG2PData load(const std::filesystem::path& file);
  static ParadeeG2PData fromJson(std::string_view text, const std::string& fileName = "paradee_g2p.json");
};

}  // namespace sonwick
