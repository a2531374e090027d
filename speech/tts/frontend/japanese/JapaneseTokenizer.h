#pragma once
// Splits Japanese text into words with their readings: a lattice of every dictionary word and
// every generated unknown word starting at each character, joined by the dictionary's
// connection costs, and the path of lowest total cost through it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "speech/tts/frontend/japanese/JapaneseMecabDictionary.h"

namespace sonwick {

class JapaneseTokenizer {
 public:
  struct Word {
    std::string surface;
    std::string pron;  // from the feature string; empty for unknown words
    std::string kana;  // likewise, and empty when the field was "*"
    std::int64_t charType = 0;  // the default category of the word's first character
    bool isUnknown = false;
    bool operator==(const Word&) const = default;
  };

  explicit JapaneseTokenizer(std::shared_ptr<const JapaneseMecabDictionary> dictionary);

  // Words in text order; empty for empty or blank text, or when no path reaches the end.
  std::vector<Word> tokenize(std::string_view text) const;

  const JapaneseMecabDictionary& dictionary() const { return *dictionary_; }

 private:
  std::shared_ptr<const JapaneseMecabDictionary> dictionary_;
  // The "unk.dic" entries of each character category, by category number (the last list is that
  // of "DEFAULT", for a number without a name), looked up once.
  std::vector<std::vector<JapaneseMecabDictionary::Entry>> unknownEntries_;
};

}  // namespace sonwick
