#pragma once
// The LuxTTS English pronunciation front end: a lexicon of words with context variants and an
// auxiliary file of phrases, homographs, word classes and letter names, both read once, and the
// conversion of text into the LuxTTS phoneme string (normalising, tokens, compounds, chunks at
// punctuation, phrase and variant choice, fallbacks for words the lexicon lacks). A loaded value
// never changes and may be used from several threads at once.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace sonwick {

class LuxTtsG2p {
 public:
  inline static const std::string lexiconFileName = "luxtts_en_us_lexicon.tsv.zz";
  inline static const std::string auxFileName = "luxtts_en_us_g2p_aux.json";

  struct Row {
    std::string mid;
    std::optional<std::string> final, unstr, vowel, pause, start, rvar;
  };
  struct PhraseEntry {
    std::optional<std::string> mid, midcap, final, vowel, start, startcap, rvar;
    bool atEndOnly = false;
    std::vector<std::string> flagWords;
  };
  using StringSet = std::unordered_set<std::string>;

  // The data folders searched for the two resources, in order: the installed package's and the
  // build tree's.
  static std::vector<std::filesystem::path> resourceDirectories();

  // Loads both resources from the first folder of resourceDirectories() that holds them;
  // tokenizerFailed "bundled G2P resources missing" when none does.
  LuxTtsG2p();
  // Loads both resources from `directory`.
  explicit LuxTtsG2p(const std::filesystem::path& directory);
  static LuxTtsG2p load(const std::filesystem::path& lexicon, const std::filesystem::path& aux);
  // The same over the two files' bytes (the lexicon still compressed).
  static LuxTtsG2p fromData(std::string_view compressedLexicon, std::string_view auxJson);
  static std::unordered_map<std::string, Row> parseLexicon(std::string_view compressed);

  // The phoneme string of English text (normalised first); never fails.
  std::string phonemize(std::string_view text) const;
  std::string phonemizeNormalized(std::string_view text) const;

  // The exact word, else its lower-case form; "’" reads as "'".
  const Row* lookupRow(std::string_view word) const;

  // Word fallbacks, public for their tests.
  std::string fallbackPronunciation(std::string_view word) const;
  std::string spellLetters(std::string_view word) const;
  static std::string placeStress(std::string_view pronunciation, std::string_view mark);
  static std::string appendPluralSuffix(std::string_view pronunciation);
  static std::vector<std::string> splitCaseRuns(std::string_view word);

  // One token of the text: its scalars and its half-open range in scalars.
  struct RawToken {
    std::u32string text;
    std::size_t start, end;
  };
  static std::vector<RawToken> tokenize(std::u32string_view text);

  struct Word { std::string text; };
  struct Hyph { std::vector<std::string> parts; };
  struct Literal { std::string text; };
  using Item = std::variant<Word, Hyph, Literal>;
  // The pronunciation of one chunk: one string per unit, possibly empty.
  std::vector<std::string> pronounceChunk(const std::vector<Item>& items, bool atStart,
                                          const std::vector<bool>& boundaries) const;

  const std::unordered_map<std::string, Row>& entries() const { return entries_; }
  const std::unordered_map<std::string, PhraseEntry>& phrases() const { return phrases_; }
  int maxPhraseLength() const { return maxPhraseLength_; }
  const StringSet& pauseWords() const { return pauseWords_; }
  const StringSet& allcapsWords() const { return allcapsWords_; }

 private:
  LuxTtsG2p(std::unordered_map<std::string, Row> entries, std::string_view auxJson);
  void parseAux(std::string_view json);

  struct Choice;
  std::string chooseVariant(const Row& row, const Choice& context, bool startAllowed) const;
  std::string pronounceWord(const std::string& text, const std::optional<std::string>& key,
                            const Choice& context) const;
  std::string pronouncePhrase(const PhraseEntry& entry, const std::vector<std::string>& words,
                              const Choice& context) const;
  std::string pronounceCompound(const std::vector<std::string>& parts, const Choice& context) const;

  std::unordered_map<std::string, Row> entries_;
  std::unordered_map<std::string, PhraseEntry> phrases_;
  int maxPhraseLength_ = 1;
  std::unordered_map<std::string, std::unordered_map<std::string, std::string>> homographs_;
  StringSet verbf_, verbsf_, nounf_, pastf_, verbextend_, pauseWords_, allcapsWords_;
  std::unordered_map<std::string, std::string> letters_;
};

}  // namespace sonwick
