#pragma once
// French text to one IPA phoneme string. Words are isolated and lower-cased, a few multi-word
// exceptions recognised, elided prefixes (l', qu', jusqu') split off, all-capital abbreviations
// spelled, each word stressed by its weight (function words none, a few adverbs secondary, the
// rest primary; any word before a pause primary), hyphenated words pronounced piece by piece, and
// silent final consonants linked into a following vowel (liaison). Pronunciations come from a
// lookup the caller supplies: exception-lexicon entries are trusted as they are, generated ones
// (an override table, the neural model) are corrected from the written form first. Stateless;
// the tables are built once.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "speech/tts/frontend/lexicon/KokoroAneLexicon.h"

namespace sonwick::FrenchPhonology {

enum class StressKind { primary = 0, secondary = 1, none = 2 };

// Where a word's phonemes come from. Generated phonemes carry "ʼ" as their first scalar when the
// word begins with an aspirated h.
struct WordLookup {
  enum class Source { lexicon, generated };
  Source source = Source::generated;
  std::string phonemes;
  bool hAspire = false;  // lexicon entries only

  static WordLookup lexicon(std::string phonemes, bool hAspire) { return {Source::lexicon, std::move(phonemes), hAspire}; }
  static WordLookup generated(std::string phonemes) { return {Source::generated, std::move(phonemes), false}; }
};
// A lower-cased word in, its pronunciation out; called in token order.
using Lookup = std::function<std::optional<WordLookup>(const std::string& word)>;

struct Token {
  std::string text;
  bool isWord = false;
  bool spaceBefore = false;
  bool operator==(const Token&) const = default;
};

struct OutputPart {
  bool isWord = false;
  std::string text;
  bool spaceBefore = false;
};

std::string phonemize(std::string_view text, const KokoroAneLexicon& lexicon, const Lookup& lookup);

std::vector<Token> tokenize(std::string_view text);
// (tokens covered, phonemes) of the first multi-word exception at `index`.
std::optional<std::pair<std::size_t, std::string>> matchPhrase(const std::vector<Token>& tokens, std::size_t index);
std::string joinParts(const std::vector<OutputPart>& parts);

// One word: (phonemes with the stress asked for, hAspire). A word nothing pronounces gives empty
// phonemes, or those of its pieces between "-" and "'".
std::pair<std::string, bool> phonemizeWord(const std::string& word, StressKind stress, const Lookup& lookup);
// Corrections of generated phonemes from the word's written form (empty for an elided prefix).
std::string adjustGeneratedPhonemes(const std::string& phonemes, const std::string& writtenForm);
// Index of the scalar that takes the stress (the last full vowel, a final schwa skipped once), or -1.
int stressVowelIndex(const std::u32string& scalars);
std::string applyStress(const std::string& phonemes, StressKind kind);
std::string stripStress(const std::string& phonemes);
std::optional<char32_t> firstNonStressScalar(const std::string& phonemes);
std::optional<char32_t> lastNonStressScalar(const std::string& phonemes);
std::vector<std::string> splitAtHyphensAndApostrophes(const std::string& word);
bool isSpelledAcronym(const std::string& text);
std::string spellLetters(const std::string& word);
// Capture group 1 of every match, in order; nothing when the pattern does not compile.
std::vector<std::string> captureGroups(const std::string& text, const std::string& pattern);

// The first word's phonemes before a vowel-initial word: a silent final consonant added or
// changed by its last letter (z, t, n, v, p), else unchanged.
std::string liaisonForm(const std::string& word, const std::string& phonemes);

}  // namespace sonwick::FrenchPhonology
