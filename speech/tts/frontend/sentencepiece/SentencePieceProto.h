#pragma once
// A reader of serialized SentencePiece model files (a protocol-buffer message), limited to what
// encoding needs: the vocabulary pieces with their scores and types, and the byte-fallback switch
// of the trainer settings. Everything else in the file is skipped.
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sonwick::SentencePieceProto {

// Raw values are the file format's numbers.
enum class PieceType { normal = 1, unknown = 2, control = 3, userDefined = 4, unused = 5, byte = 6 };
std::optional<PieceType> pieceTypeFromRaw(std::uint64_t raw);

struct Piece {
  std::string piece;
  float score = 0;
  PieceType type = PieceType::normal;
};

class ParseError : public std::exception {
 public:
  enum class Kind {
    invalidData,    // wire type 3, 4, 6 or 7, or a varint longer than ten bytes
    unexpectedEnd,  // a varint, length or fixed-size field runs past the end of its message
    invalidUtf8,    // a piece text that is not UTF-8
  };
  explicit ParseError(Kind kind) : kind_(kind) {}
  Kind kind() const { return kind_; }
  const char* what() const noexcept override;

 private:
  Kind kind_;
};

struct Model {
  std::vector<Piece> pieces;  // a piece's position is its id
  bool byteFallback = false;
};

// Throws ParseError at the first bad field. Empty input gives no pieces, byte fallback off.
Model parseModel(std::span<const std::uint8_t> bytes);

}  // namespace sonwick::SentencePieceProto
