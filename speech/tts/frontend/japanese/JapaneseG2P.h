#pragma once
// The Japanese front end of the Kokoro voices: text to the phoneme string they read, over the
// MeCab dictionary and the word list of one asset folder. Immutable once loaded, so calls from
// several threads need no lock.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "speech/tts/frontend/japanese/JapaneseCutlet.h"

namespace sonwick {

class JapaneseG2P {
 public:
  // Loads "sys.dic", "unk.dic", "char.bin", "matrix.bin" and "ja_words.txt" from `directory`.
  // Throws the dictionary's KokoroAneError, or std::system_error / KokoroAneError for the word list.
  static std::unique_ptr<JapaneseG2P> load(const std::filesystem::path& directory);

  JapaneseG2P(JapaneseTokenizer tokenizer, JapaneseCutlet::WordSet dictionaryWords)
      : tokenizer_(std::move(tokenizer)), dictionaryWords_(std::move(dictionaryWords)) {}

  // Throws KokoroAneError::inputProcessingFailed for blank text or text without phonemes.
  std::string phonemize(std::string_view text) const;

  // The word list's lines, trimmed of spaces and tabs, without empty lines.
  static JapaneseCutlet::WordSet parseWordList(std::string_view text);

  const JapaneseTokenizer& tokenizer() const { return tokenizer_; }
  const JapaneseCutlet::WordSet& dictionaryWords() const { return dictionaryWords_; }

 private:
  JapaneseTokenizer tokenizer_;
  JapaneseCutlet::WordSet dictionaryWords_;
};

}  // namespace sonwick
