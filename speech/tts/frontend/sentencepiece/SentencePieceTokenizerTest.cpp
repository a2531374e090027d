/*
 * Builds small models byte by byte in the protobuf wire format and checks what the parser and the
 * tokenizer make of them. The writers nest: each P becomes a piece message, is wrapped as a
 * length-delimited field, and the trainer settings follow the list. The tokenizer tests hand those
 * bytes to the constructor and compare ids, scores and lookups, while the parser tests append raw
 * keys to reach fields the writers do not produce. The last test uses stored models instead and
 * compares whole sentences with ids from fixture files, found through the SENTENCEPIECE_FIXTURES
 * macro.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "speech/tts/frontend/sentencepiece/SentencePieceProto.h"
#include "speech/tts/frontend/sentencepiece/SentencePieceTokenizer.h"

namespace sonwick {
namespace {

using SentencePieceProto::ParseError;
using SentencePieceProto::PieceType;
using Bytes = std::vector<std::uint8_t>;

// A small writer of the model format, enough to state a vocabulary in a test.
void varint(Bytes& out, std::uint64_t v) {
  // Seven bits go out at a time, lowest first, with the top bit set while more follow: 300 becomes
  // 0xAC 0x02. The condition comes after the body so that 0 still writes one byte.
  do {
    std::uint8_t byte = v & 0x7f;
    v >>= 7;
    if (v != 0) byte |= 0x80;
    out.push_back(byte);
  } while (v != 0);
}
void lengthField(Bytes& out, int field, const Bytes& body) {
  // A key is the field number times 8 plus the wire type. Wire type 2 announces a byte count and
  // then the body, so field 1 opens with 0x0A.
  varint(out, static_cast<std::uint64_t>(field) * 8 + 2);
  varint(out, body.size());
  out.insert(out.end(), body.begin(), body.end());
}
Bytes bytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }
Bytes pieceMessage(std::string_view text, float score, int type) {
  Bytes body;
  lengthField(body, 1, bytesOf(text));
  // Wire type 5 is a fixed four-byte value. The shifts below write it lowest byte first whatever
  // the byte order of the host.
  body.push_back(2 * 8 + 5);
  std::uint32_t bits;
  std::memcpy(&bits, &score, 4);
  for (int i = 0; i < 4; ++i) body.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  // Type 0 leaves the field out altogether, so a test can append type bytes of its own.
  if (type != 0) {
    body.push_back(3 * 8 + 0);
    varint(body, static_cast<std::uint64_t>(type));
  }
  return body;
}
// One vocabulary entry. Its id is its place in the list given to model(), which is what the
// expected ids count.
struct P {
  std::string text;
  float score;
  int type = 1;
};
Bytes model(const std::vector<P>& pieces, bool byteFallback = false) {
  Bytes out;
  for (const auto& p : pieces) lengthField(out, 1, pieceMessage(p.text, p.score, p.type));
  Bytes trainer;
  // The key is 280, too large for seven bits, so it takes two bytes (0x98 0x02) and needs varint
  // where the smaller keys can be pushed directly.
  varint(trainer, 35 * 8 + 0);
  varint(trainer, byteFallback ? 1 : 0);
  lengthField(out, 2, trainer);
  return out;
}

TEST(SentencePieceTokenizerTest, Segmentation) {
  struct Case {
    const char* name;
    std::vector<P> pieces;
    bool byteFallback;
    std::string text;
    bool prepare;
    std::vector<int> expected;
  };
  // "é" is the bytes C3 A9, and both have a piece here, one spelled with upper-case and one with
  // lower-case hex digits. "è" is C3 A8; as A8 has no piece, the whole character becomes one
  // unknown instead of id 2 and an unknown.
  const std::vector<P> bytePieces = {{"<unk>", 0, 2}, {"a", -1}, {"<0xC3>", 0, 6}, {"<0xa9>", 0, 6}};
  // The scores decide each case by a small margin that can be worked out by hand. In "best total
  // wins" the single piece gives -1 against -4 for the two parts. In the last case an unknown
  // costs ten less than the lowest score, 0 - 10 = -10, so "a" plus an unknown "b" totals 10 - 10
  // = 0, exactly what "ab" scores, and "ab" must stay. In "unknown where a longer piece starts",
  // unknown "a" plus "bcd" (-12) beats "ab" and two unknowns (-23).
  const Case cases[] = {
      {"empty", {{"a", -1}}, false, "", true, {}},
      {"prepared", {{"\u2581", -2}, {"a", -1}, {"b", -1}}, false, "a b", true, {0, 1, 0, 2}},
      {"best total wins", {{"\u2581a", -1}, {"\u2581", -2}, {"a", -2}}, false, "a", true, {0}},
      {"a tie goes to the longer last piece", {{"ab", -2}, {"a", -1}, {"b", -1}}, false, "ab", false, {0}},
      {"byte fallback", bytePieces, true, "a\u00e9", false, {1, 2, 3}},
      {"fallback off: unknown id", bytePieces, false, "a\u00e9", false, {1, 0}},
      {"a byte without its piece: unknown", bytePieces, true, "\u00e8", false, {0}},
      {"a run of unknowns is one", {{"<unk>", 0, 2}, {"a", -1}}, false, "xyza", false, {0, 1}},
      {"unknowns apart count apart", {{"<unk>", 0, 2}, {"a", -1}}, false, "xayaz", false, {0, 1, 0, 1, 0}},
      {"no unknown piece: dropped", {{"a", -1}}, false, "xaz", false, {0}},
      {"user-defined scores by length", {{"<br>", -100, 4}, {"<", -1}, {"b", -1}, {"r", -1}, {">", -1}}, false,
       "<br>", false, {0}},
      {"control pieces never match", {{"<s>", 0, 3}, {"<unk>", 0, 2}, {"s", -1}}, false, "<s>", false, {1, 2, 1}},
      {"no matchable piece: all unknown", {{"<unk>", 0, 2}}, false, "abc", false, {0}},
      {"a later duplicate wins", {{"a", -1}, {"a", -1}}, false, "a", false, {1}},
      // An unknown scalar may start a path though a longer piece starts there too.
      {"unknown where a longer piece starts", {{"<unk>", 0, 2}, {"ab", -1}, {"bcd", -1}}, false, "abcd", false,
       {0, 2}},
      // An unknown that only ties the best total does not replace the piece that reached it.
      {"a tie with an unknown keeps the piece", {{"<unk>", 0, 2}, {"a", 10}, {"ab", 0}}, false, "ab", false, {2}},
  };
  for (const auto& c : cases) {
    SentencePieceTokenizer tokenizer(model(c.pieces, c.byteFallback));
    // Without preparation no "▁" is put in front, so most vocabularies above need no piece for it.
    auto ids = c.prepare ? tokenizer.encode(c.text) : tokenizer.encodeNormalized(c.text);
    EXPECT_EQ(ids, c.expected) << c.name;
  }
}

TEST(SentencePieceTokenizerTest, ScoresFromTheModel) {
  // The last three pieces have type 6 but malformed names, so they keep their ids and scores yet
  // stand for no byte.
  SentencePieceTokenizer tokenizer(model(
      {{"<unk>", 5, 2}, {"<br>", 7, 4}, {"ab", -1.7f}, {"c", -8}, {"<0x41>", -1, 6}, {"<0xZZ>", -1, 6},
       {"<0x42]", -1, 6}, {"[0x43>", -1, 6}},
      true));
  auto scores = tokenizer.scores();
  // The stored 7 is replaced by a score that depends on the length of the user-defined text. It is
  // compared approximately and then erased, so that the remaining scores can be compared exactly.
  EXPECT_FLOAT_EQ(scores.at(1), 0.3f);
  scores.erase(scores.begin() + 1);
  // Every byte of a score is read: the four of -1.7 all differ.
  EXPECT_EQ(scores, (std::vector<float>{5, -1.7f, -8, -1, -1, -1, -1}));
  // Ten below -8, the lowest score in the list. With no pieces at all the value is -10, as checked
  // further down.
  EXPECT_FLOAT_EQ(tokenizer.unknownScore(), -18);
  // The four characters of "<br>". The longer names "<unk>" and "<0x41>" do not count, as neither
  // can be matched in text.
  EXPECT_EQ(tokenizer.maxPieceLength(), 4u);
  EXPECT_EQ(tokenizer.unknownId(), 0);
  EXPECT_EQ(tokenizer.byteId(0x41), 4);
  EXPECT_EQ(tokenizer.byteId(0x42), std::nullopt);  // a byte piece is named "<0x..>" exactly
  EXPECT_EQ(tokenizer.byteId(0x43), std::nullopt);
  EXPECT_EQ(tokenizer.pieceId("<0x41>"), std::nullopt);

  SentencePieceTokenizer empty(Bytes{});
  EXPECT_TRUE(empty.scores().empty());
  EXPECT_FLOAT_EQ(empty.unknownScore(), -10);
  // There is no unknown piece either, so each character is dropped.
  EXPECT_EQ(empty.encode("abc"), std::vector<int>{});
  // Both cases of the hex digits name a byte; the characters just past each range name none.
  SentencePieceTokenizer digits(model({{"<unk>", 0, 2}, {"<0x90>", -1, 6}, {"<0xaf>", -1, 6}, {"<0xFA>", -1, 6},
                                       {"<0x0g>", -1, 6}, {"<0x0G>", -1, 6}, {"<0x0:>", -1, 6}, {"<0x0/>", -1, 6},
                                       {"<0x0`>", -1, 6}, {"<0x0@>", -1, 6}},
                                      true));
  EXPECT_EQ(digits.byteId(0x90), 1);
  EXPECT_EQ(digits.byteId(0xAF), 2);
  EXPECT_EQ(digits.byteId(0xFA), 3);
  // These are the values a loose digit check would yield: ":" read as ten gives 0x0A, "g" read as
  // sixteen gives 0x10, and "`" or "@", one before the letters, gives 0x09.
  for (const int byte : {0x00, 0x09, 0x0A, 0x10, 0xFF}) EXPECT_EQ(digits.byteId(byte), std::nullopt) << byte;
  // Byte pieces are ignored while byte fallback is off.
  SentencePieceTokenizer plain(model({{"<0x41>", -1, 6}}, false));
  EXPECT_EQ(plain.byteId(0x41), std::nullopt);
}

TEST(SentencePieceProtoTest, ReadsFieldsAndSkipsTheRest) {
  Bytes data;
  varint(data, 7 * 8 + 0);  // an unknown varint field
  // A two-byte value, so the skip has to follow the continuation bit and not assume one byte.
  varint(data, 300);
  data.push_back(9 * 8 + 1);  // an unknown 8-byte field
  // If fewer than eight bytes were skipped, the leftover 0xff bytes would be read as a key.
  data.insert(data.end(), 8, 0xff);
  Bytes piece = pieceMessage("x", 1.5f, 0);
  piece.push_back(1 * 8 + 0);  // the text field with another wire type is skipped
  piece.push_back(5);
  piece.push_back(3 * 8 + 0);
  piece.push_back(9);  // an out-of-range type reads as normal
  lengthField(data, 1, piece);
  lengthField(data, 1, pieceMessage("y", -2, 3));
  Bytes trainer;
  varint(trainer, 35 * 8 + 0);
  trainer.push_back(1);
  varint(trainer, 35 * 8 + 0);
  trainer.push_back(0);  // the last value holds
  lengthField(data, 2, trainer);
  varint(data, 2 * 8 + 0);  // the trainer field with another wire type is skipped
  varint(data, 1);
  Bytes normalizer;  // so is another message, whatever its fields
  varint(normalizer, 35 * 8 + 0);
  // Field 35 means byte fallback inside the trainer message alone. Were it read here, the flag
  // would turn true and the check below would fail.
  normalizer.push_back(1);
  lengthField(data, 3, normalizer);
  auto parsed = SentencePieceProto::parseModel(data);
  ASSERT_EQ(parsed.pieces.size(), 2u);
  EXPECT_EQ(parsed.pieces[0].piece, "x");
  EXPECT_EQ(parsed.pieces[0].score, 1.5f);
  EXPECT_EQ(parsed.pieces[0].type, PieceType::normal);
  EXPECT_EQ(parsed.pieces[1].type, PieceType::control);
  EXPECT_FALSE(parsed.byteFallback);
  // Every type the format names, and the numbers just outside them.
  const std::pair<std::uint64_t, std::optional<PieceType>> types[] = {
      {0, std::nullopt},      {1, PieceType::normal},      {2, PieceType::unknown},
      {3, PieceType::control}, {4, PieceType::userDefined}, {5, PieceType::unused},
      {6, PieceType::byte},    {7, std::nullopt}};
  for (const auto& [raw, type] : types) EXPECT_EQ(SentencePieceProto::pieceTypeFromRaw(raw), type) << raw;
}

TEST(SentencePieceProtoTest, MalformedInput) {
  auto withPiece = [](Bytes piece) {
    Bytes out;
    lengthField(out, 1, piece);
    return out;
  };
  struct Case {
    const char* name;
    Bytes data;
    ParseError::Kind expected;
  };
  // The reader must tell a broken encoding from data that stops early. A 64-bit varint has at most
  // ten bytes, so an eleventh is invalid. The huge length decodes to 2^64 - 1, which would wrap
  // around if added to a position, and must still count as running past the end. In the last case
  // 0xc3 opens a two-byte character but 0x28 cannot continue it.
  const Case cases[] = {
      {"wire type 3", {1 * 8 + 3}, ParseError::Kind::invalidData},
      {"wire type 7 in a piece", withPiece({2 * 8 + 7}), ParseError::Kind::invalidData},
      {"an eleven-byte varint", Bytes{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01},
       ParseError::Kind::invalidData},
      {"a length past the end", {1 * 8 + 2, 5, 'a'}, ParseError::Kind::unexpectedEnd},
      {"a huge length", {1 * 8 + 2, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01},
       ParseError::Kind::unexpectedEnd},
      {"a varint cut off", {1 * 8 + 0, 0x80}, ParseError::Kind::unexpectedEnd},
      {"a key cut off", {0x80}, ParseError::Kind::unexpectedEnd},
      {"a score cut off", withPiece({2 * 8 + 5, 0, 0}), ParseError::Kind::unexpectedEnd},
      {"an 8-byte field cut off", {3 * 8 + 1, 0, 0, 0}, ParseError::Kind::unexpectedEnd},
      {"a text past its piece", withPiece({1 * 8 + 2, 3, 'a'}), ParseError::Kind::unexpectedEnd},
      {"a text that is not UTF-8", withPiece({1 * 8 + 2, 2, 0xc3, 0x28}), ParseError::Kind::invalidUtf8},
  };
  for (const auto& c : cases) {
    try {
      SentencePieceTokenizer tokenizer(c.data);
      // Reached when the constructor returns normally. An exception of another type is not caught
      // here and fails the test by itself.
      ADD_FAILURE() << c.name << " was read";
    } catch (const ParseError& error) {
      EXPECT_EQ(error.kind(), c.expected) << c.name;
    }
  }
}

// A file that cannot be opened gives an empty string, not an error, so the caller has to check
// what it got.
std::string fixture(const std::string& name) {
  std::ifstream in(std::string(SENTENCEPIECE_FIXTURES) + "/" + name, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// The models spm_train made, encoded as spm_encode encodes them.
TEST(SentencePieceTokenizerTest, IdsEqualTheReferenceEncoder) {
  for (const std::string name : {"plain", "bytes"}) {
    const auto data = fixture(name + ".model");
    ASSERT_FALSE(data.empty()) << name;
    SentencePieceTokenizer tokenizer(Bytes(data.begin(), data.end()));
    std::istringstream sentences(fixture("sentences.txt")), expectedLines(fixture(name + ".ids"));
    std::string sentence, expectedLine;
    int compared = 0;
    // The loop ends with the shorter file. The count checked afterwards is what catches a missing
    // or truncated list, which would otherwise pass with few or no comparisons.
    while (std::getline(sentences, sentence) && std::getline(expectedLines, expectedLine)) {
      std::vector<int> expected;
      std::istringstream numbers(expectedLine);
      for (int id; numbers >> id;) expected.push_back(id);
      EXPECT_EQ(tokenizer.encode(sentence), expected) << name << ": " << sentence;
      ++compared;
    }
    EXPECT_EQ(compared, 200) << name;
  }
}

}  // namespace
}  // namespace sonwick
