#pragma once
// Sonwick's front to the text-normalisation library (textnorm/api/Nemo.h): spoken-to-written
// normalisation of an expression or of running sentences, written-to-spoken normalisation, the
// library's custom rules and its version. It owns no grammar.
//
// Before a sentence call, the spoken punctuation words ("dash", "period", ...) that the tagger
// reads as a noun, verb, adjective or adverb are put out of the punctuation grammar's reach behind
// private-use placeholders, and put back afterwards as written. A text holding NUL characters is
// normalised piece by piece between them and put back together, so nothing after a NUL is lost.
// When the library gives nothing, a call gives its input back. No call throws.
//
// Threading: holds no mutable state; every call may be made from any thread at the same time. The
// custom rules live in the library, behind its own lock.
#include "platform/text/LexicalTagger.h"
#include "speech/asr/parakeet/ASRResult.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sonwick {

// The library's entries, as the C header has them; `linked()` are the real ones. Every returned
// string is copied and released with `freeString` exactly once.
struct NormalizerLibrary {
  std::function<char*(const char*)> normalize;
  std::function<char*(const char*)> normalizeSentence;
  std::function<char*(const char*, int aviation, unsigned maxSpan, int keepSecond)> normalizeSentenceWithOptions;
  std::function<char*(const char*, const char* language, int aviation, unsigned maxSpan, int keepSecond, int smallNumbers)>
      normalizeSentenceLangWithOptions;
  std::function<char*(const char*)> tnNormalize;
  std::function<char*(const char*)> tnNormalizeSentence;
  std::function<void(const char*, const char*)> addRule;
  std::function<int(const char*)> removeRule;
  std::function<void()> clearRules;
  std::function<unsigned()> ruleCount;
  std::function<const char*()> version;
  std::function<void(char*)> freeString;

  static NormalizerLibrary linked();
};

class TextNormalizer {
 public:
  // The linked library and WordNet's tagger over Debian's data (no data: nothing is shielded).
  TextNormalizer();
  TextNormalizer(NormalizerLibrary library, std::shared_ptr<const quillory::text::LexicalTagger> tagger);

  static TextNormalizer& shared();

  const bool isNativeAvailable = true;
  bool isTnAvailable() const { return true; }

  std::string normalize(std::string_view text) const;
  std::string normalizeSentence(std::string_view text) const;
  // A span limit of 0 keeps the library's default.
  std::string normalizeSentence(std::string_view text, std::uint32_t maxSpanTokens) const;
  std::string normalizeSentence(std::string_view text, std::uint32_t maxSpanTokens, bool smallNumbersAsWords) const;
  // The result with its text normalised as a sentence; unchanged when the text is, else without
  // its performance metrics.
  ASRResult normalize(const ASRResult& result) const;
  std::string tnNormalize(std::string_view text) const;
  std::string tnNormalizeSentence(std::string_view text) const;

  // A spoken form or written form holding a NUL character makes no rule (the library would see
  // only its part before the NUL).
  void addRule(std::string_view spoken, std::string_view written) const;
  bool removeRule(std::string_view spoken) const;
  void clearRules() const;
  std::uint32_t ruleCount() const;
  std::optional<std::string> version() const;

  // "period", "dash", "colon", "pipe", "slash", "dot", "plus", "hash", "percent".
  static bool isProtectedSpokenWord(std::string_view lowerCased);

  struct Shielded {
    std::string text;
    std::vector<std::pair<std::string, std::string>> placeholders;  // (placeholder, word as written)
  };
  // The text cut at spaces and joined again, each shielded word replaced by the next
  // private-use code point from U+E000 on that the text does not hold already. A text of one
  // word, or of none of the listed words, comes back as it is.
  Shielded protectSpokenWords(std::string_view text) const;

 private:
  std::string shieldedCall(std::string_view text, const std::function<char*(const char*)>& call) const;

  NormalizerLibrary library_;
  std::shared_ptr<const quillory::text::LexicalTagger> tagger_;
};

}  // namespace sonwick
