#pragma once
// Cuts a text into pieces that fit a token budget, in token space: the text is tokenized once with
// the caller's tokenizer, sentences end after runs of the tokens of ".!...?", each sentence is
// decoded back to text and sentences are packed greedily into chunks. A chunk exceeds the budget
// only when it holds one sentence longer than the budget, which is never split. The budget counts
// the sentences' own tokens, not a fresh tokenization of the joined text. Keeps no state; the
// tokenizer is called on the caller's thread and its errors pass through unchanged.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/text/Unicode.h"
#include "speech/tts/frontend/zevizi/ZeviziTextNormalizer.h"

namespace sonwick {

template <class T>
concept ZeviziChunkTokenizer = requires(T& tokenizer, const std::string& text, const std::vector<std::int64_t>& ids) {
  { tokenizer.encode(text) } -> std::convertible_to<std::vector<std::int64_t>>;
  { tokenizer.decode(ids) } -> std::convertible_to<std::string>;
};

namespace ZeviziTextChunker {

inline constexpr int maxTokensPerChunk = 50;

// The work of `chunk` without the normaliser.
template <ZeviziChunkTokenizer Tokenizer>
std::vector<std::string> splitIntoBestSentences(std::string_view text, Tokenizer& tokenizer, int maxTokens) {
  const std::vector<std::int64_t> ids =
      tokenizer.encode(quillory::text::trimmed(ZeviziTextNormalizer::prepareTextPrompt(text).text));
  std::vector<std::int64_t> endIds = tokenizer.encode(std::string(".!...?"));
  if (endIds.size() >= 2) endIds.erase(endIds.begin());
  const std::unordered_set<std::int64_t> sentenceEnds(endIds.begin(), endIds.end());

  std::vector<std::size_t> boundaries = {0};
  bool ended = false;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (sentenceEnds.contains(ids[i])) {
      ended = true;
    } else if (ended) {
      boundaries.push_back(i);
      ended = false;
    }
  }
  boundaries.push_back(ids.size());

  std::vector<std::string> chunks;
  std::string current;
  std::int64_t count = 0;
  const auto emit = [&] { chunks.push_back(quillory::text::trimmed(current)); };
  for (std::size_t b = 0; b + 1 < boundaries.size(); ++b) {
    const std::vector<std::int64_t> sentenceIds(ids.begin() + static_cast<std::ptrdiff_t>(boundaries[b]),
                                                ids.begin() + static_cast<std::ptrdiff_t>(boundaries[b + 1]));
    std::string sentence = tokenizer.decode(sentenceIds);
    const auto tokens = static_cast<std::int64_t>(sentenceIds.size());
    if (current.empty()) {
      current = std::move(sentence);
      count = tokens;
    } else if (count + tokens > maxTokens) {
      emit();
      current = std::move(sentence);
      count = tokens;
    } else {
      current += ' ';
      current += sentence;
      count += tokens;
    }
  }
  if (!current.empty()) emit();
  return chunks;
}

// The normalised text in chunks of at most `maxTokens` tokens (see above).
template <ZeviziChunkTokenizer Tokenizer>
std::vector<std::string> chunk(std::string_view text, Tokenizer& tokenizer, int maxTokens) {
  return splitIntoBestSentences(ZeviziTextNormalizer::normalize(text), tokenizer, maxTokens);
}

}  // namespace ZeviziTextChunker

}  // namespace sonwick
