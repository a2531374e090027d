#pragma once
// Steers greedy transducer decoding towards the words of a user vocabulary. Every term is spelt
// as the model would spell it (its piece form: lower-cased, NFC, "▁" before each word unless the
// term starts with a Han, kana or Hangul character), and the bias follows the text emitted so far.
// At each step it offers candidate tokens with a boost: tokens that start a term, and tokens that
// continue a term whose beginning the recent text already spells. The decoder adds the boost to
// the token's logit and weighs the best of these against its plain choice.
//
// Matching works on Unicode scalars. A copy shares the terms and keeps its own text, so a decoder
// can follow a chunk on a copy and keep the result only when the chunk completes. Threading:
// mutable and unsynchronised; one copy is used from one thread at a time.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "speech/vocabulary/CustomVocabulary.h"

namespace sonwick {

// A term's boost (its weight when present and at most 6.0, else the default) and, when that is
// above 0, its text and aliases that have at least 3 non-white-space characters (2 with a Han,
// kana or Hangul character), unchanged.
std::vector<std::string> termSurfaceForms(const CustomVocabularyTerm& term, float defaultBoost);
float termBoost(const CustomVocabularyTerm& term, float defaultBoost);

// The piece form of a text.
std::u32string pieceScalars(std::string_view text);

// Offers every token whose normalised piece spells the piece form from `start` on: the text grows
// one scalar at a time and is looked up (never as "▁" alone; at a word start only once it holds
// two scalars besides the mark). An offered id keeps the larger of its boosts.
void addPieceCandidates(const std::u32string& pieceForm, std::size_t start,
                        const std::unordered_map<std::string, std::vector<std::int64_t>>& idsByPiece,
                        std::map<std::int64_t, float>& boosts, float boost);

// A scalar in U+3040-30FF, U+3400-4DBF, U+4E00-9FFF, U+AC00-D7AF or U+F900-FAFF.
bool containsCJKCharacter(std::string_view text);

// "SONWICK_BIAS_LOG" set to anything but the empty text, "0" or "false" (any case).
bool parseBiasLogSwitch(const char* value);

class NemotronVocabularyBias {
 public:
  struct Candidate {
    std::int64_t tokenId = 0;
    float boost = 0;
    bool operator==(const Candidate&) const = default;
  };

  // Null when no term yields a usable form. Vocabulary pieces in angle brackets (special and
  // language-tag tokens) are never offered.
  static std::unique_ptr<NemotronVocabularyBias> make(const std::vector<CustomVocabularyTerm>& terms,
                                                      const std::unordered_map<std::int64_t, std::string>& vocabulary,
                                                      float defaultBoost);

  // At most one candidate per token, in token order; kept until the next advance or reset.
  const std::vector<Candidate>& candidates();
  // Records an emitted token; ids without a normalised piece change nothing.
  void advance(std::int64_t tokenId);
  // Forgets the emitted text.
  void reset();
  // The end of the emitted text the bias follows, and taking it up again.
  const std::u32string& tail() const { return tail_; }
  void setTail(std::u32string tail);

  // The process's "SONWICK_BIAS_LOG" switch, read once.
  static bool biasLogEnabled();

 private:
  struct Entry {
    std::u32string pieceForm;
    float boost;
  };
  struct TrieNode {
    std::map<char32_t, std::unique_ptr<TrieNode>> children;
    std::vector<std::size_t> entryIndices;
  };

  // What the terms and the vocabulary make; never changed after `make`.
  struct Tables {
    std::vector<Entry> entries;
    TrieNode trieRoot;
    std::map<std::int64_t, float> freshStartCandidates;
    std::unordered_map<std::string, std::vector<std::int64_t>> idsByPiece;
    std::unordered_map<std::int64_t, std::u32string> pieceById;
    std::size_t tailCap = 0;
  };

  explicit NemotronVocabularyBias(std::shared_ptr<const Tables> tables) : tables_(std::move(tables)) {}

  std::shared_ptr<const Tables> tables_;
  std::u32string tail_;
  std::optional<std::vector<Candidate>> cached_;
};

}  // namespace sonwick
