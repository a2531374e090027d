#pragma once
// Text to the token ids of a SentencePiece unigram model: a Viterbi search for the segmentation
// with the highest total score, with byte fallback or the unknown piece for characters the
// vocabulary lacks. An immutable value, safe to use from several threads.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sonwick {

class SentencePieceTokenizer {
 public:
  // Throws SentencePieceProto::ParseError.
  explicit SentencePieceTokenizer(std::span<const std::uint8_t> modelData);

  // Spaces become "▁" and one "▁" goes in front; then encodeNormalized. "" gives [].
  std::vector<int> encode(std::string_view text) const;
  // Segments text that is already prepared. A model without matchable pieces reads every
  // character as unknown.
  std::vector<int> encodeNormalized(std::string_view text) const;

  const std::vector<float>& scores() const { return scores_; }
  std::size_t maxPieceLength() const { return maxPieceLength_; }
  std::optional<int> unknownId() const { return unknownId_; }
  float unknownScore() const { return unknownScore_; }
  std::optional<int> pieceId(std::string_view piece) const;
  std::optional<int> byteId(std::uint8_t byte) const;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::vector<float> scores_;
  // The pieces as a byte trie, so that the search finds every piece starting at a place in one
  // walk: node 0 is the root; a node's edges are edges_[firstEdge, firstEdge + edgeCount), sorted
  // by byte; `piece` is the id of the piece ending there, -1 for none.
  struct TrieNode {
    int piece = -1;
    std::uint32_t firstEdge = 0;
    std::uint32_t edgeCount = 0;
  };
  struct TrieEdge {
    std::uint8_t byte = 0;
    std::uint32_t node = 0;
  };
  void buildTrie();
  std::unordered_map<std::string, int, Hash, std::equal_to<>> pieceToId_;
  std::vector<TrieNode> nodes_;
  std::vector<TrieEdge> edges_;
  std::vector<std::uint32_t> pieceBytes_;  // by id: the length of a matchable piece
  std::size_t maxPieceLength_ = 0;  // in Unicode scalars
  std::unordered_map<std::uint8_t, int> byteToId_;
  std::optional<int> unknownId_;
  float unknownScore_ = -10;
};

}  // namespace sonwick
