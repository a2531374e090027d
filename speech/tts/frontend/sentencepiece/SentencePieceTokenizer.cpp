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
  if (piece.size() != 6 || !piece.starts_with("<0x") || !piece.ends_with(">")) return std::nullopt;
  auto high = hexDigit(piece[3]), low = hexDigit(piece[4]);
  if (!high || !low) return std::nullopt;
  return static_cast<std::uint8_t>(*high * 16 + *low);
}

// Byte offsets of the scalar boundaries of a UTF-8 text (0 ... size).
std::vector<std::size_t> scalarBoundaries(std::string_view text) {
  std::vector<std::size_t> bounds;
  bounds.reserve(text.size() + 1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80) bounds.push_back(i);
  }
  bounds.push_back(text.size());
  return bounds;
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
        pieceToId_[piece.piece] = id;
        maxPieceLength_ = std::max(maxPieceLength_, scalarCount(piece.piece));
        lowestNormal = std::min(lowestNormal.value_or(score), score);
        break;
      case PieceType::unknown:
        if (!unknownId_) unknownId_ = id;
        break;
      case PieceType::userDefined:
        score = 0.1f * (static_cast<float>(piece.piece.size()) - 1);
        pieceToId_[piece.piece] = id;
        maxPieceLength_ = std::max(maxPieceLength_, scalarCount(piece.piece));
        break;
      case PieceType::byte:
        if (model.byteFallback) {
          if (auto value = bytePieceValue(piece.piece)) byteToId_[*value] = id;
        }
        break;
      case PieceType::control:
      case PieceType::unused: break;
    }
    scores_.push_back(score);
  }
  unknownScore_ = lowestNormal.value_or(0) - 10;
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

std::vector<int> SentencePieceTokenizer::encodeNormalized(std::string_view text) const {
  const auto bounds = scalarBoundaries(text);
  const std::size_t n = bounds.size() - 1;
  if (n == 0) return {};
  constexpr int unknownMark = -1;
  struct Back {
    int piece = 0;
    std::size_t start = 0;
  };
  std::vector<float> best(n + 1, -std::numeric_limits<float>::infinity());
  std::vector<Back> back(n + 1);
  best[0] = 0;
  for (std::size_t c = 0; c < n; ++c) {
    const std::size_t longest = std::min(maxPieceLength_, n - c);
    bool singleKnown = false;
    for (std::size_t l = 1; l <= longest; ++l) {
      auto found = pieceToId_.find(text.substr(bounds[c], bounds[c + l] - bounds[c]));
      if (found == pieceToId_.end()) continue;
      if (l == 1) singleKnown = true;
      const float total = best[c] + scores_[static_cast<std::size_t>(found->second)];
      if (total > best[c + l]) {
        best[c + l] = total;
        back[c + l] = {found->second, c};
      }
    }
    if (!singleKnown && best[c] + unknownScore_ > best[c + 1]) {
      best[c + 1] = best[c] + unknownScore_;
      back[c + 1] = {unknownMark, c};
    }
  }

  std::vector<Back> path;
  for (std::size_t k = n; k > 0; k = back[k].start) path.push_back(back[k]);
  std::reverse(path.begin(), path.end());

  std::vector<int> ids;
  ids.reserve(path.size());
  bool previousWasUnknownId = false;
  for (const auto& step : path) {
    if (step.piece != unknownMark) {
      ids.push_back(step.piece);
      previousWasUnknownId = false;
      continue;
    }
    const auto character = text.substr(bounds[step.start], bounds[step.start + 1] - bounds[step.start]);
    bool fellBack = !byteToId_.empty();
    if (fellBack) {
      for (char byte : character) {
        if (!byteToId_.contains(static_cast<std::uint8_t>(byte))) fellBack = false;
      }
    }
    if (fellBack) {
      for (char byte : character) ids.push_back(byteToId_.at(static_cast<std::uint8_t>(byte)));
      previousWasUnknownId = false;
    } else {
      if (unknownId_ && !previousWasUnknownId) ids.push_back(*unknownId_);
      previousWasUnknownId = true;
    }
  }
  return ids;
}

}  // namespace sonwick
