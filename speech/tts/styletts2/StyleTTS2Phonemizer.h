#pragma once
// English text to the phoneme string of the StyleTTS2 models, word by word: the case-sensitive
// and lower-case lexicon tables first, letter names for "AI", "US" and short capitalised
// acronyms, then the neural G2P model; a word nothing pronounces is passed on as its letters.
// Punctuation the models know stays as items of its own; items are joined by single spaces, and
// the diphthong shorthand (A I O W Y) is written out. The Inflect engine uses the same type. A
// value: copies share the tables, which never change, and the G2P model, which serialises itself.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "speech/runtime/AppLogger.h"
#include "speech/tts/frontend/text/NemoTextNormalizer.h"

namespace sonwick {

class G2PModel;

class StyleTTS2Phonemizer {
 public:
  using Table = std::unordered_map<std::string, std::vector<std::string>>;

  // `g2p` answers the words the tables lack (G2PModel::shared() when none is given). `normalizer`
  // is the text-normalisation library's call that reads numbers and symbols as words (the
  // library's own when none is given); where it gives nothing new, the English normaliser's rules
  // do.
  StyleTTS2Phonemizer(Table wordToPhonemes, Table caseSensitiveWordToPhonemes,
                      std::shared_ptr<G2PModel> g2p = nullptr, NemoTextNormalizer::LibraryCall normalizer = {});

  // Empty for a blank text; phonemizationFailed when no word or punctuation was resolved.
  std::string phonemize(const std::string& text) const;
  // phonemize, then the symbol ids with the pad id first.
  std::vector<std::int32_t> encode(const std::string& text) const;

  // Words and single-character punctuation or symbol tokens of normalised text.
  static std::vector<std::string> tokenize(const std::string& text);
  // A I O W Y written out as their two-character diphthongs.
  static std::string expandDiphthongs(const std::string& phonemes);

  const Table& wordToPhonemes() const { return tables_->word; }
  const Table& caseSensitiveWordToPhonemes() const { return tables_->caseSensitive; }

 private:
  struct Tables {
    Table word;
    Table caseSensitive;
  };
  std::optional<std::vector<std::string>> lookup(const std::string& word) const;
  std::optional<std::string> spellLetters(const std::string& word) const;

  AppLogger logger_{"StyleTTS2Phonemizer"};
  std::shared_ptr<const Tables> tables_;
  std::shared_ptr<G2PModel> g2p_;
  NemoTextNormalizer::LibraryCall normalizer_;
};

}  // namespace sonwick
