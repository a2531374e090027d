#pragma once
// English text (already normalised: numbers and symbols written out) to one phoneme string: the
// phonemes of every word separated by single spaces, the punctuation the acoustic model knows
// glued to the word before it. A word's pronunciation comes from the user's custom lexicon, letter
// names for "AI" and "US", the pronunciation lexicon, letter names for acronyms, possessive and
// hyphen rules over those, and last the neural fallback. An immutable value.
#include <functional>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <unordered_map>
#include <vector>

namespace sonwick {

class G2PModel;

class KokoroAneEnglishPhonemizer {
 public:
  using Table = std::unordered_map<std::string, std::vector<std::string>>;
  // The lookup key of an unknown word in, its phoneme tokens (or none) out; may throw. It should
  // give up when the stop token is raised.
  using Fallback = std::function<std::optional<std::vector<std::string>>(const std::string& key, std::stop_token)>;

  KokoroAneEnglishPhonemizer(Table wordToPhonemes, Table caseSensitiveWordToPhonemes,
                             std::unordered_map<std::string, std::string> customLexicon,
                             std::set<std::string> allowedPunctuation, bool british = false);

  // With the English neural model as the fallback.
  std::string phonemize(const std::string& text, G2PModel& model, std::stop_token stop = {}) const;
  // Throws KokoroAneError::inputProcessingFailed, the fallback's error, or CancelledError once
  // `stop` is raised between words.
  std::string phonemize(const std::string& text, const Fallback& fallback, std::stop_token stop = {}) const;

  static std::string convertToBritish(const std::string& phonemes);
  // The word lower-cased, keeping letters, marks, decimal digits and the apostrophe.
  static std::string lookupKey(const std::string& word);
  static std::vector<std::string> tokenize(const std::string& text);

 private:
  std::optional<std::string> phonemizeWord(const std::string& word, bool allowFallback, const Fallback& fallback,
                                           std::stop_token stop) const;
  std::optional<std::string> lexiconLookup(const std::string& word) const;
  std::optional<std::string> spellLetters(const std::string& word) const;
  std::optional<std::string> customEntry(const std::string& word) const;
  std::string possessiveSuffix(const std::string& stemPhonemes) const;

  Table wordToPhonemes_;
  Table caseSensitiveWordToPhonemes_;
  std::unordered_map<std::string, std::string> customLexicon_;
  std::set<std::string> allowedPunctuation_;
  bool british_;
};

}  // namespace sonwick
