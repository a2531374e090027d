// French liaison: the consonant a word's silent ending takes before a vowel-initial word.
#include <unordered_set>

#include "platform/text/Unicode.h"
#include "speech/tts/frontend/french/FrenchPhonology.h"
#include "speech/tts/frontend/french/FrenchSounds.h"
#include "speech/tts/frontend/text/IcuPattern.h"

namespace sonwick::FrenchPhonology {

namespace {

namespace text = quillory::text;

using WordSet = std::unordered_set<std::string_view>;

// Checked before the silent-s endings, so "plus" and "trois" link although they end in "us" and
// "is".
const WordSet& zWords() {
  static const WordSet words = {"plus", "nous",   "vous",  "sous", "dans",   "pas",    "mais",
                                "très", "jamais", "trois", "moins", "puis",  "depuis", "alors",
                                "toujours", "après", "dès", "chez", "assez"};
  return words;
}
const WordSet& tWords() {
  static const WordSet words = {"tout",  "sont",  "ont",     "fait",    "peut",   "doit", "vont", "font",
                                "dont",  "quand", "grand",   "petit",   "avant",  "pendant", "devant", "était",
                                "est",   "soit",  "furent",  "sept",    "huit",   "vingt", "fort", "trop"};
  return words;
}
// "lun" is "l'un" after liaisonForm has removed the apostrophe.
const WordSet& nWords() {
  static const WordSet words = {"en", "on", "un", "bien", "son", "mon", "ton", "aucun", "rien", "bon", "certain",
                                "plein", "lun"};
  return words;
}
// The final s sound of these turns into z instead of gaining one: "sis" becomes "siz".
const WordSet& zReplaceWords() {
  static const WordSet words = {"six", "dix"};
  return words;
}

// Endings whose s stays silent before a vowel, and verb endings that link with t.
bool keepsFinalSSilent(const std::string& word) {
  static const auto pattern = icuPattern::compile("(is|us|és)$");
  return icuPattern::contains(*pattern, word);
}
bool hasLinkingVerbEnding(const std::string& word) {
  static const auto pattern = icuPattern::compile("(ait|aient|eut|ont)$");
  return icuPattern::contains(*pattern, word);
}

// Works on scalars because many IPA symbols take several bytes in UTF-8. The string must not be
// empty; liaisonForm calls this only after finding a last sound.
std::string withoutLastScalar(const std::string& phonemes) {
  auto scalars = text::scalars(phonemes);
  scalars.pop_back();
  std::string out;
  for (char32_t c : scalars) text::appendUtf8(out, c);
  return out;
}

}  // namespace

// The last written letter picks the rule, then the last sound, stress marks aside, decides whether
// a consonant is added, replaced or already there. The word must be in lower case, and whether the
// next word allows a link is for the caller to check.
std::string liaisonForm(const std::string& writtenForm, const std::string& phonemes) {
  std::string word = writtenForm;
  std::erase(word, '\'');
  const auto last = lastNonStressScalar(phonemes);
  if (word.empty() || !last) return phonemes;
  const auto characters = text::graphemes(word);
  const auto& lastCharacter = characters.back();
  // A letter outside ASCII takes more than one byte and becomes 0, so a word ending in "é" falls
  // to the default and stays unchanged.
  const char32_t letter = lastCharacter.size() == 1 ? static_cast<char32_t>(lastCharacter[0]) : 0;
  const char32_t f = *last;
  switch (letter) {
    case U's':
    case U'x':
    case U'z':
      // Here the ending is already heard: "grosses" still gets a z after its s, while "fils" stays
      // "fis".
      if (f == U'z' || f == U's') {
        if (zReplaceWords().contains(word)) return withoutLastScalar(phonemes) + "z";
        if (word.ends_with("es")) return phonemes + "z";
        return phonemes;
      }
      if (zWords().contains(word)) return phonemes + "z";
      if (keepsFinalSSilent(word)) return phonemes;
      return phonemes + "z";
    case U'n':
      // A nasal vowel ends in the combining tilde, so "bɔ̃" gives "bɔ̃n", while "bjɛ̃n" already
      // ends in n and is left alone.
      return nWords().contains(word) && f == frenchSounds::nasal ? phonemes + "n" : phonemes;
    case U't':
    case U'd':
      // Verb forms whose consonant is heard before the silent ending: "prennent" goes from "pʁɛn"
      // to "pʁɛnt".
      if (word.ends_with("ent") && frenchSounds::isConsonant(f)) return phonemes + "t";
      if (f == U't' || f == U'd') return phonemes;
      if (tWords().contains(word) || hasLinkingVerbEnding(word)) return phonemes + "t";
      return phonemes;
    case U'f':
      return word == "neuf" && f == U'f' ? withoutLastScalar(phonemes) + "v" : phonemes;
    case U'p':
      return (word == "trop" || word == "beaucoup") && f != U'p' ? phonemes + "p" : phonemes;
    default:
      return phonemes;
  }
}

}  // namespace sonwick::FrenchPhonology
