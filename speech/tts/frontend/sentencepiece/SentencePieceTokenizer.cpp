/*
 * Splits text into vocabulary pieces so that the sum of their scores is highest, and returns their
 * ids. The constructor sorts the model's pieces into lookup maps and a score table, then builds a
 * byte trie from them. `encode` marks spaces and passes the text to `encodeNormalized`, which
 * searches forward with the trie, walks the best path back and writes out the ids. Text that no
 * piece covers becomes byte pieces or the unknown id.
 */
#include "speech/tts/frontend/sentencepiece/SentencePieceTokenizer.h"

#include <algorithm>
#include <limits>

#include "speech/tts/frontend/sentencepiece/SentencePieceProto.h"

namespace sonwick {

namespace {

using SentencePieceProto::PieceType;

std::size_t scalarCount(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  }));
}

std::optional<std::uint8_t> hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// "<0xAB>" to the byte 0xAB.
std::optional<std::uint8_t> bytePieceValue(std::string_view piece) {
  // The length of 6 is checked first, which makes the two digit positions valid: "<0x0A>" gives
  // 10.
  if (piece.size() != 6 || !piece.starts_with("<0x") || !piece.ends_with(">")) return std::nullopt;
  auto high = hexDigit(piece[3]), low = hexDigit(piece[4]);
  if (!high || !low) return std::nullopt;
  return static_cast<std::uint8_t>(*high * 16 + *low);
}

}  // namespace

SentencePieceTokenizer::SentencePieceTokenizer(std::span<const std::uint8_t> modelData) {
  auto model = SentencePieceProto::parseModel(modelData);
  scores_.reserve(model.pieces.size());
  std::optional<float> lowestNormal;
  for (std::size_t index = 0; index < model.pieces.size(); ++index) {
    const auto& piece = model.pieces[index];
    const int id = static_cast<int>(index);
    float score = piece.score;
    switch (piece.type) {
      case PieceType::normal:
        // If a text occurs twice, the later id replaces the earlier one.
        pieceToId_[piece.piece] = id;
        maxPieceLength_ = std::max(maxPieceLength_, scalarCount(piece.piece));
        lowestNormal = std::min(lowestNormal.value_or(score), score);
        break;
      case PieceType::unknown:
        // The first unknown piece wins, unlike the texts above.
        if (!unknownId_) unknownId_ = id;
        break;
      case PieceType::userDefined:
        // The file's score is replaced by one that grows with the length in bytes: 4 bytes give
        // 0.3, a single byte gives 0.
        score = 0.1f * (static_cast<float>(piece.piece.size()) - 1);
        pieceToId_[piece.piece] = id;
        maxPieceLength_ = std::max(maxPieceLength_, scalarCount(piece.piece));
        break;
      case PieceType::byte:
        if (model.byteFallback) {
          // Byte pieces stay out of `pieceToId_`, so literal text such as "<0x0A>" does not match
          // them. A name that is not in this form is ignored.
          if (auto value = bytePieceValue(piece.piece)) byteToId_[*value] = id;
        }
        break;
      case PieceType::control:
      case PieceType::unused: break;
    }
    // Added for all types, also those that never match text, so that an id indexes its own score.
    scores_.push_back(score);
  }
  // An unknown character costs 10 more than the worst normal piece: with a lowest score of -12.5
  // it gets -22.5.
  unknownScore_ = lowestNormal.value_or(0) - 10;
  // Has to come last, since it reads the finished `pieceToId_` and the size of `scores_`.
  buildTrie();
}

void SentencePieceTokenizer::buildTrie() {
  pieceBytes_.assign(scores_.size(), 0);
  for (const auto& [piece, id] : pieceToId_) pieceBytes_[static_cast<std::size_t>(id)] = static_cast<std::uint32_t>(piece.size());
  // Pieces in byte order: the children of every node then come out sorted and contiguous.
  std::vector<std::pair<std::string_view, int>> pieces(pieceToId_.begin(), pieceToId_.end());
  // The views compare as unsigned bytes, the same order in which `encodeNormalized` searches the
  // edges.
  std::sort(pieces.begin(), pieces.end());
  // Built breadth first over ranges of the sorted pieces sharing a prefix of the node's depth.
  struct Pending {
    // The pieces from `begin` up to `end` agree in their first `depth` bytes, which are the path
    // to `node`.
    std::size_t begin, end, depth;
    std::uint32_t node;
  };
  nodes_.assign(1, {});
  std::vector<Pending> queue{{0, pieces.size(), 0, 0}};
  for (std::size_t q = 0; q < queue.size(); ++q) {
    // A copy, because the pushes below may move the queue's storage. Nodes are reached by index
    // for the same reason.
    const Pending at = queue[q];
    std::size_t i = at.begin;
    // A piece equal to the shared prefix sorts before its extensions, and the map's keys are
    // unique, so at most one is taken here.
    if (i < at.end && pieces[i].first.size() == at.depth) nodes_[at.node].piece = pieces[i++].second;
    nodes_[at.node].firstEdge = static_cast<std::uint32_t>(edges_.size());
    while (i < at.end) {
      // With the pieces a, ab and b, the root gets edges for a and b, and the node under a holds a
      // piece and has one edge to ab.
      const auto byte = static_cast<std::uint8_t>(pieces[i].first[at.depth]);
      std::size_t j = i;
      while (j < at.end && static_cast<std::uint8_t>(pieces[j].first[at.depth]) == byte) ++j;
      const auto child = static_cast<std::uint32_t>(nodes_.size());
      nodes_.push_back({});
      edges_.push_back({byte, child});
      queue.push_back({i, j, at.depth + 1, child});
      i = j;
    }
    nodes_[at.node].edgeCount = static_cast<std::uint32_t>(edges_.size()) - nodes_[at.node].firstEdge;
  }
}

std::optional<int> SentencePieceTokenizer::pieceId(std::string_view piece) const {
  auto found = pieceToId_.find(piece);
  return found == pieceToId_.end() ? std::nullopt : std::optional(found->second);
}

std::optional<int> SentencePieceTokenizer::byteId(std::uint8_t byte) const {
  auto found = byteToId_.find(byte);
  return found == byteToId_.end() ? std::nullopt : std::optional(found->second);
}

std::vector<int> SentencePieceTokenizer::encode(std::string_view text) const {
  if (text.empty()) return {};
  std::string prepared = "\u2581";
  prepared.reserve(text.size() * 2);
  for (char c : text) {
    if (c == ' ') {
      prepared += "\u2581";
    } else {
      prepared += c;
    }
  }
  return encodeNormalized(prepared);
}

// `best[k]` is the highest score of any split of the first k scalars, and `back[k]` is the last
// step of that split. Going through the start positions in order makes `best[c]` final before it
// is extended.
std::vector<int> SentencePieceTokenizer::encodeNormalized(std::string_view text) const {
  const std::size_t n = scalarCount(text);
  if (n == 0) return {};
  constexpr int unknownMark = -1;
  // Kept small: the search touches these once per scalar, and for long texts they outgrow the
  // processor's caches.
  struct Back {
    int piece = 0;
    std::uint32_t start = 0;  // scalar index where the piece starts
  };
  // The end of the text counts as a lead, so the scans for the next character stop there.
  const auto isLead = [&](std::size_t at) { return at == text.size() || (static_cast<unsigned char>(text[at]) & 0xc0) != 0x80; };
  std::vector<float> best(n + 1, -std::numeric_limits<float>::infinity());
  std::vector<Back> back(n + 1);
  best[0] = 0;
  std::size_t byteStart = 0;
  while (byteStart < text.size() && !isLead(byteStart)) ++byteStart;
  for (std::size_t c = 0; c < n; ++c) {
    bool singleKnown = false;
    // Every piece that starts at scalar c, shortest first; `to` counts the scalars passed.
    std::uint32_t node = 0;
    std::size_t to = c;
    std::size_t nextStart = text.size();
    for (std::size_t at = byteStart; at < text.size();) {
      const TrieNode& current = nodes_[node];
      const auto byte = static_cast<std::uint8_t>(text[at]);
      const TrieEdge* first = edges_.data() + current.firstEdge;
      const TrieEdge* last = first + current.edgeCount;
      const TrieEdge* edge = std::lower_bound(first, last, byte, [](const TrieEdge& e, std::uint8_t b) { return e.byte < b; });
      ++at;
      // Inside a character the walk only follows edges, because pieces are whole UTF-8 text and
      // can end only between characters.
      if (!isLead(at)) {
        if (edge == last || edge->byte != byte) break;
        node = edge->node;
        continue;
      }
      ++to;
      // Noted before the mismatch check below, so the next start is known even if the character's
      // last byte has no edge.
      if (to == c + 1) nextStart = at;
      if (edge == last || edge->byte != byte) break;
      node = edge->node;
      const int piece = nodes_[node].piece;
      if (piece < 0) continue;
      if (to == c + 1) singleKnown = true;
      const float total = best[c] + scores_[static_cast<std::size_t>(piece)];
      // A tie keeps the split found first, whose last piece starts earlier and is longer. With a
      // and b at -1 each and ab at -2, ab stays.
      if (total > best[to]) {
        best[to] = total;
        back[to] = {piece, static_cast<std::uint32_t>(c)};
      }
    }
    if (to == c) {
      // The walk stopped inside the first scalar: find where the next one starts.
      nextStart = byteStart + 1;
      while (!isLead(nextStart)) ++nextStart;
    }
    // The unknown step is offered only where no piece covers this one character; it keeps the next
    // position reachable.
    if (!singleKnown && best[c] + unknownScore_ > best[c + 1]) {
      best[c + 1] = best[c] + unknownScore_;
      back[c + 1] = {unknownMark, static_cast<std::uint32_t>(c)};
    }
    byteStart = nextStart;
  }

  std::vector<Back> path;
  // Each step starts before the position it ends at, so the walk reaches 0; it yields the steps
  // last to first.
  for (std::size_t k = n; k > 0; k = back[k].start) path.push_back(back[k]);
  std::reverse(path.begin(), path.end());

  std::vector<int> ids;
  ids.reserve(path.size());
  bool previousWasUnknownId = false;
  // The byte offset of each step, from the pieces' lengths.
  std::size_t at = 0;
  while (at < text.size() && !isLead(at)) ++at;
  for (const auto& step : path) {
    if (step.piece != unknownMark) {
      ids.push_back(step.piece);
      // Steps store scalar positions, so the byte offset is carried along here; an unknown step
      // advances it by one character instead.
      at += pieceBytes_[static_cast<std::size_t>(step.piece)];
      previousWasUnknownId = false;
      continue;
    }
    std::size_t characterEnd = at + 1;
    while (!isLead(characterEnd)) ++characterEnd;
    const auto character = text.substr(at, characterEnd - at);
    at = characterEnd;
    // Bytes are used for a whole character or not at all: if one of its bytes has no piece, the
    // character is unknown.
    bool fellBack = !byteToId_.empty();
    if (fellBack) {
      for (char byte : character) {
        if (!byteToId_.contains(static_cast<std::uint8_t>(byte))) fellBack = false;
      }
    }
    if (fellBack) {
      // A character of two bytes, such as é, gives two ids here.
      for (char byte : character) ids.push_back(byteToId_.at(static_cast<std::uint8_t>(byte)));
      previousWasUnknownId = false;
    } else {
      // A run of unknown characters gives a single id, and none if the model has no unknown piece.
      // A known piece or a byte fallback in between starts a new run.
      if (unknownId_ && !previousWasUnknownId) ids.push_back(*unknownId_);
      previousWasUnknownId = true;
    }
  }
  return ids;
}

}  // namespace sonwick
