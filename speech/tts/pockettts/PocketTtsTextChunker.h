#pragma once
// Splits the text of one request into chunks the model can take: each prepared chunk stays within
// the token budget, and the voice, its tokens and the frames generated for it fit the key/value
// cache together. A text small enough stays whole; otherwise it is cut into sentences, a sentence
// too large into clauses packed back together, a clause too large between words into pieces of
// balanced token counts, a word too large between characters; neighbouring chunks are then merged
// up to the preferred size. Nothing is ever dropped, and no chunk is past the budget unless a
// single character is.
//
// Stateless; never fails.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "speech/tts/frontend/sentencepiece/SentencePieceTokenizer.h"
#include "speech/tts/pockettts/PocketTtsTextPreparation.h"

namespace sonwick::PocketTtsSynthesizer {

struct ChunkLimits {
  const SentencePieceTokenizer& tokenizer;
  int maxTokens = 0;
  int preferredTokens = 0;
  std::int64_t voiceCachePosition = 0;
  PocketTtsLanguage language = PocketTtsLanguage::english;
  int kvCacheMaxLen = PocketTtsConstants::kvCacheMaxLen;

  // The prepared text's tokens stay within maxTokens, and with the voice and its frame estimate
  // within the cache. The text is normalised already: every piece chunkText weighs is.
  bool fits(std::string_view text, bool isMidSentence) const;
  // The same for a prepared text whose tokens are counted.
  bool fitsPrepared(std::string_view prepared, std::size_t tokens) const;
  std::size_t tokenCount(std::string_view text) const;
};

struct Clause {
  std::string text;
  bool spaceBefore = false;  // whitespace separated it from the clause before
  bool operator==(const Clause&) const = default;
};

std::vector<TextChunk> chunkText(std::string_view text, const ChunkLimits& limits);

std::vector<std::string> splitSentences(std::string_view text, PocketTtsLanguage language);
std::vector<Clause> splitClauses(std::string_view sentence);
// Both take a normalised text.
std::vector<std::string> splitLongSentence(const std::string& sentence, const ChunkLimits& limits);
std::vector<std::string> splitByWords(const std::string& text, const ChunkLimits& limits);

}  // namespace sonwick::PocketTtsSynthesizer
