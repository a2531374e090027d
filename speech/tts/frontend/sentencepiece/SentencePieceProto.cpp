/*
 * Decodes the protocol-buffer wire format by hand and keeps the few fields the tokenizer uses.
 * `parseModel` walks the outer message; for a piece or the trainer settings it takes the field's
 * bytes and gives them to a helper with a `Reader` of its own. A length inside a nested message
 * therefore cannot reach past that message. Other fields are skipped by wire type, and malformed
 * data ends the parse with a `ParseError`.
 */
#include "speech/tts/frontend/sentencepiece/SentencePieceProto.h"

#include <cstring>

#include "platform/text/Unicode.h"

namespace sonwick::SentencePieceProto {

namespace {

enum WireType : std::uint8_t { varintType = 0, fixed64Type = 1, lengthType = 2, fixed32Type = 5 };

// One message's bytes, read front to back.
class Reader {
 public:
  // Holds a view and copies nothing, so the bytes must outlive the reader. `pos_` never passes the
  // end, which keeps the subtractions below from wrapping.
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool atEnd() const { return pos_ == bytes_.size(); }

  std::uint64_t varint() {
    std::uint64_t value = 0;
    // Seven bits come from each byte, lowest group first: 0xAC 0x02 gives 44 + 2 * 128 = 300. Ten
    // bytes are enough for 64 bits, so a tenth byte that still asks for more is an error.
    for (int i = 0; i < 10; ++i) {
      if (pos_ == bytes_.size()) throw ParseError(ParseError::Kind::unexpectedEnd);
      const std::uint8_t byte = bytes_[pos_++];
      value |= static_cast<std::uint64_t>(byte & 0x7f) << (7 * i);
      if ((byte & 0x80) == 0) return value;
    }
    throw ParseError(ParseError::Kind::invalidData);
  }

  // The key of the next field: its number and wire type; unknown wire types fail here.
  std::pair<std::uint64_t, std::uint8_t> key() {
    // The low three bits are the wire type and the rest is the field number: 0x0A means field 1
    // with wire type 2.
    const std::uint64_t key = varint();
    const auto wire = static_cast<std::uint8_t>(key & 7);
    if (wire != varintType && wire != fixed64Type && wire != lengthType && wire != fixed32Type) {
      throw ParseError(ParseError::Kind::invalidData);
    }
    return {key >> 3, wire};
  }

  std::span<const std::uint8_t> lengthDelimited() {
    const std::uint64_t length = varint();
    // Compares with the bytes left instead of adding to `pos_`, because a huge length could
    // overflow the sum.
    if (length > bytes_.size() - pos_) throw ParseError(ParseError::Kind::unexpectedEnd);
    auto field = bytes_.subspan(pos_, static_cast<std::size_t>(length));
    pos_ += static_cast<std::size_t>(length);
    return field;
  }

  std::span<const std::uint8_t> fixed(std::size_t size) {
    if (size > bytes_.size() - pos_) throw ParseError(ParseError::Kind::unexpectedEnd);
    auto field = bytes_.subspan(pos_, size);
    pos_ += size;
    return field;
  }

  void skip(std::uint8_t wire) {
    switch (wire) {
      case varintType: varint(); break;
      case fixed64Type: fixed(8); break;
      case lengthType: lengthDelimited(); break;
      // `key` has rejected the other wire types, so what remains here is the four-byte one.
      default: fixed(4); break;
    }
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

Piece readPiece(std::span<const std::uint8_t> bytes) {
  Piece piece;
  Reader reader(bytes);
  while (!reader.atEnd()) {
    auto [field, wire] = reader.key();
    // The wire type is tested along with the number, so a known field in another encoding is
    // skipped and not misread. When a field repeats, the last value stays.
    if (field == 1 && wire == lengthType) {
      auto text = reader.lengthDelimited();
      piece.piece.assign(reinterpret_cast<const char*>(text.data()), text.size());
      // Text that sanitizing would change was not valid UTF-8.
      if (quillory::text::sanitizedUtf8(piece.piece) != piece.piece) throw ParseError(ParseError::Kind::invalidUtf8);
    } else if (field == 2 && wire == fixed32Type) {
      auto raw = reader.fixed(4);
      // Puts the little-endian bytes together by value, whatever the host's byte order: 00 00 80
      // 3F gives 0x3F800000, which is 1.0. The top byte is widened first so that the shift does
      // not reach an int's sign bit.
      const std::uint32_t bits = raw[0] | (raw[1] << 8) | (raw[2] << 16) | (static_cast<std::uint32_t>(raw[3]) << 24);
      static_assert(sizeof(float) == 4);
      std::memcpy(&piece.score, &bits, 4);
    } else if (field == 3 && wire == varintType) {
      // A missing type, 0, or a number above 6 reads as a normal piece.
      piece.type = pieceTypeFromRaw(reader.varint()).value_or(PieceType::normal);
    } else {
      reader.skip(wire);
    }
  }
  return piece;
}

// Starts from the value so far, so a settings message without the field leaves an earlier one's
// choice in place.
bool readByteFallback(std::span<const std::uint8_t> bytes, bool current) {
  Reader reader(bytes);
  while (!reader.atEnd()) {
    auto [field, wire] = reader.key();
    if (field == 35 && wire == varintType) {
      current = reader.varint() != 0;
    } else {
      reader.skip(wire);
    }
  }
  return current;
}

}  // namespace

std::optional<PieceType> pieceTypeFromRaw(std::uint64_t raw) {
  // The range check comes before the cast, so the result is one of the named types.
  if (raw < 1 || raw > 6) return std::nullopt;
  return static_cast<PieceType>(raw);
}

const char* ParseError::what() const noexcept {
  switch (kind_) {
    case Kind::invalidData: return "invalid SentencePiece model data";
    case Kind::unexpectedEnd: return "SentencePiece model data ends unexpectedly";
    case Kind::invalidUtf8: return "SentencePiece piece is not valid UTF-8";
  }
  return "invalid SentencePiece model";
}

Model parseModel(std::span<const std::uint8_t> bytes) {
  Model model;
  Reader reader(bytes);
  while (!reader.atEnd()) {
    auto [field, wire] = reader.key();
    if (field == 1 && wire == lengthType) {
      // Pieces are appended in file order, even those without text, because the position serves as
      // the id.
      model.pieces.push_back(readPiece(reader.lengthDelimited()));
    } else if (field == 2 && wire == lengthType) {
      model.byteFallback = readByteFallback(reader.lengthDelimited(), model.byteFallback);
    } else {
      reader.skip(wire);
    }
  }
  return model;
}

}  // namespace sonwick::SentencePieceProto
