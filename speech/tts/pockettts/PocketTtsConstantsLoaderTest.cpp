/*
 * Feeds hand-built safetensors bytes and small language packs on disk to the PocketTTS loader and
 * checks what comes back or how it is refused. Headers are assembled as JSON text, so a test can
 * put a wrong length, offset, shape or dtype exactly where it wants one. Tables of bad inputs go
 * through one helper that compares error kind, message and, for size errors, the two numbers.
 * Tests that need files share a fixture whose temporary folder stands for a pack; they write its
 * constants first and then alter one before loading.
 */
#include "speech/tts/pockettts/PocketTtsConstantsLoader.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "platform/files/PrivateTempDir.h"
#include "speech/tts/pockettts/PocketTtsTestFiles.h"

namespace sonwick {
namespace {

using Kind = PocketTtsConstantsLoader::LoadError::Kind;
using PocketTtsConstantsLoader::LoadError;
using namespace pockettts_test;

// The span points into the string's own storage, so the string must outlive it. Passing a
// temporary works here because the temporary lives until the end of the full expression that
// contains the call.
std::span<const std::uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Builds one header member without the enclosing braces. The shape goes in as raw JSON text, and
// the offsets count from the start of the data region, not of the file: entry("a", "F32", "[1]",
// 0, 4) gives "a":{"dtype":"F32","shape":[1],"data_offsets":[0,4]}.
std::string entry(const std::string& name, const std::string& dtype, const std::string& shape, std::int64_t begin,
                  std::int64_t end) {
  return "\"" + name + "\":{\"dtype\":\"" + dtype + "\",\"shape\":" + shape + ",\"data_offsets\":[" +
         std::to_string(begin) + "," + std::to_string(end) + "]}";
}

// One input and the error it must cause. Rows are filled by position, so the field order matters.
// Callers whose input does not come from a single byte string leave the file field empty.
struct Refusal {
  std::string what;
  std::string file;
  Kind kind;
  std::string message;
  std::int64_t expected = 0;
  std::int64_t actual = 0;
};

// A call that returns normally is recorded as a non-fatal failure, so the remaining rows of a
// table still run. Only LoadError is caught; another exception type, such as a filesystem error,
// leaves this helper and ends the whole test.
void expectRefusal(const Refusal& c, const std::function<void()>& call) {
  SCOPED_TRACE(c.what);
  try {
    call();
    ADD_FAILURE() << "accepted";
  } catch (const LoadError& error) {
    EXPECT_EQ(error.kind(), c.kind);
    EXPECT_EQ(error.message(), c.message);
    // The other kinds are built with both numbers zero and give them no meaning, so a row for them
    // can omit the last two fields.
    if (c.kind == Kind::invalidSize) {
      EXPECT_EQ(error.expected(), c.expected);
      EXPECT_EQ(error.actual(), c.actual);
    }
  }
}

// Writes the length prefix by hand, low byte first, without making it agree with the bytes that
// follow. For example, n = 3 with "{}" makes a 10-byte file whose header claims one byte more than
// the file has.
std::string withLength(std::uint64_t n, const std::string& rest) {
  std::string bytes(8, '\0');
  for (int i = 0; i < 8; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xff);
  return bytes + rest;
}

TEST(PocketTtsSafetensors, RefusesWhatDoesNotFitTheFile) {
  // Left open after the data_offsets key; each case appends its offset pair and the closing
  // braces.
  const std::string tensor = "{\"a\":{\"dtype\":\"F32\",\"shape\":[1],\"data_offsets\":";
  // Where the data region begins: 8 length bytes plus the header. With 4 data bytes the file ends
  // at pastEnd + 4, while a tensor ending at offset 5 would need pastEnd + 5, and those are the
  // two numbers reported.
  const auto pastEnd = static_cast<std::int64_t>(8 + (tensor + "[0,5]}}").size());
  // This case has no data bytes, so farEnd is also the file size. Adding the largest 64-bit offset
  // to the data start would overflow, and the reported end is held at the 64-bit maximum instead.
  const auto farEnd = static_cast<std::int64_t>(8 + (tensor + "[0,9223372036854775807]}}").size());
  // The numeric limits sit on both sides of the boundary. The decimal -2^63 converts and is then
  // refused as negative, an invalidSize; the next double below it, 2048 lower, does not convert
  // and is malformed, as is the decimal 2^63. In the negative span row, the expected number is the
  // begin, 10, and the actual one is the end, 4.
  const std::vector<Refusal> cases = {
      {"seven bytes", std::string(7, '\0'), Kind::invalidSize, "v.safetensors: too small", 8, 7},
      {"length 2^63", withLength(1ull << 63, ""), Kind::invalidSize,
       "v.safetensors: header length 9223372036854775808 exceeds Int.max", std::numeric_limits<std::int64_t>::max(), 8},
      {"length one past the end", withLength(3, "{}"), Kind::invalidSize, "v.safetensors: header overflow", 10, 3},
      {"array header", safetensors("[1]"), Kind::malformed, "v.safetensors: header is not a JSON object"},
      {"three offsets", safetensors(tensor + "[0,1,2]}}"), Kind::malformed, "v.safetensors: malformed entry 'a'"},
      {"dtype missing", safetensors("{\"a\":{\"shape\":[],\"data_offsets\":[0,0]}}"), Kind::malformed,
       "v.safetensors: malformed entry 'a'"},
      {"shape holds a string", safetensors("{\"a\":{\"dtype\":\"F32\",\"shape\":[\"x\"],\"data_offsets\":[0,0]}}"),
       Kind::malformed, "v.safetensors: bad shape for 'a'"},
      {"offset is a string", safetensors(tensor + "[\"0\",4]}}", std::string(4, '\0')), Kind::malformed,
       "v.safetensors: bad offsets for 'a'"},
      {"offset beyond 64 bits", safetensors(tensor + "[0,1e300]}}"), Kind::malformed,
       "v.safetensors: bad offsets for 'a'"},
      // A whole number written as a decimal counts from -2^63 up to just below 2^63.
      {"offset -2^63 as a decimal", safetensors(tensor + "[-9223372036854775808.0,2]}}", std::string(4, '\0')),
       Kind::invalidSize, "v.safetensors: negative offset for 'a'", 0, std::numeric_limits<std::int64_t>::min()},
      {"offset below -2^63", safetensors(tensor + "[-9223372036854777856.0,2]}}"), Kind::malformed,
       "v.safetensors: bad offsets for 'a'"},
      {"offset 2^63 as a decimal", safetensors(tensor + "[0,9223372036854775808.0]}}"), Kind::malformed,
       "v.safetensors: bad offsets for 'a'"},
      {"negative span", safetensors(tensor + "[10,4]}}", std::string(16, '\0')), Kind::invalidSize,
       "v.safetensors: negative span for 'a'", 10, 4},
      {"begin before the data", safetensors(tensor + "[-4,2]}}", std::string(4, '\0')), Kind::invalidSize,
       "v.safetensors: negative offset for 'a'", 0, -4},
      {"end past the file", safetensors(tensor + "[0,5]}}", std::string(4, '\0')), Kind::invalidSize,
       "v.safetensors: tensor 'a' overflows file", pastEnd + 4, pastEnd + 5},
      {"end beyond 64 bits", safetensors(tensor + "[0,9223372036854775807]}}"), Kind::invalidSize,
       "v.safetensors: tensor 'a' overflows file", farEnd, std::numeric_limits<std::int64_t>::max()},
  };
  for (const Refusal& c : cases) {
    expectRefusal(c, [&] { PocketTtsConstantsLoader::parseSafetensors(bytesOf(c.file), "v"); });
  }
}

TEST(PocketTtsSafetensors, ReportsTheJsonFault) {
  try {
    PocketTtsConstantsLoader::parseSafetensors(bytesOf(safetensors("{\"a\":")), "voice");
    FAIL() << "accepted";
  } catch (const LoadError& error) {
    EXPECT_EQ(error.kind(), Kind::malformed);
    // Only the prefix is fixed, because the rest is the JSON parser's own wording; the size check
    // below still demands that some of it follows.
    EXPECT_TRUE(error.message().starts_with("voice.safetensors: header JSON parse failed: ")) << error.message();
    EXPECT_GT(error.message().size(), std::string("voice.safetensors: header JSON parse failed: ").size());
  }
}

TEST(PocketTtsSafetensors, ReadsEntriesAndSkipsMetadataAndNonObjects) {
  // Four members go in and two tensors come out: the metadata object and the plain string are
  // passed over without an error. Fractional numbers are cut toward zero, so shape [2.7,3] reads
  // as [2,3] and offsets [4.9,12.2] as 4 to 12.
  const std::string header = "{\"__metadata__\":{\"format\":\"pt\"},\"note\":\"text\"," +
                             entry("empty", "BF16", "[]", 0, 0) + "," +
                             "\"frac\":{\"dtype\":\"F32\",\"shape\":[2.7,3],\"data_offsets\":[4.9,12.2]}}";
  const std::string file = safetensors(header, std::string(12, '\0'));
  const auto tensors = PocketTtsConstantsLoader::parseSafetensors(bytesOf(file), "v");
  ASSERT_EQ(tensors.size(), 2u);
  // Tensor offsets are reported from the start of the file, so each expected value adds the 8
  // length bytes and the header size to the offset in the header.
  const auto n = static_cast<std::int64_t>(header.size());
  const auto& empty = tensors.at("empty");
  EXPECT_EQ(empty.dtype, "BF16");
  EXPECT_TRUE(empty.shape.empty());
  EXPECT_EQ(empty.byteOffset, 8 + n);
  EXPECT_EQ(empty.byteCount, 0);
  const auto& frac = tensors.at("frac");
  EXPECT_EQ(frac.shape, (std::vector<std::int64_t>{2, 3}));
  EXPECT_EQ(frac.byteOffset, 8 + n + 4);
  // The count is the span, 12 - 4, and is not compared with the shape: six F32 values would take
  // 24 bytes.
  EXPECT_EQ(frac.byteCount, 8);
  // A span that ends exactly at the end of the file fits.
  EXPECT_NO_THROW(PocketTtsConstantsLoader::parseSafetensors(
      bytesOf(safetensors("{" + entry("a", "F32", "[1]", 0, 4) + "}", std::string(4, '\0'))), "v"));
}

// Members are public because the table in ReportsTheFirstWrongFile changes the pack through a
// PocketTtsPack reference, which a derived test class could not do with protected ones. GoogleTest
// builds a new fixture for each test, so no files carry over from one test to another.
class PocketTtsPack : public ::testing::Test {
 public:
  quillory::files::PrivateTempDir dir_{"pockettts-pack"};
  std::filesystem::path constants() const { return dir_.path() / "constants_bin"; }
  // Sizes are in bytes, and 128 and 4096 are the smallest valid pair: 32 floats and one row of
  // 1024. The optional bos_before_voice.bin is not touched here, so a test that writes it must
  // also remove it before reusing the folder.
  void writeConstants(std::size_t bosBytes, std::size_t tableBytes) {
    writeBytes(constants() / "bos_emb.bin", std::string(bosBytes, '\0'));
    writeBytes(constants() / "text_embed_table.bin", std::string(tableBytes, '\0'));
    writeBytes(constants() / "tokenizer.model", "");  // a model without pieces parses
  }
  // Goes through a real file so that reading and parsing are both exercised. The label "v" is what
  // puts "v.safetensors" at the front of the expected messages.
  PocketTtsVoiceCacheSnapshot snapshotOf(const std::string& file) {
    writeBytes(dir_.path() / "v.safetensors", file);
    return PocketTtsConstantsLoader::readVoiceCacheSnapshot(dir_.path() / "v.safetensors", "v");
  }
};

TEST_F(PocketTtsPack, LoadsConstantsAndIgnoresTrailingBytes) {
  std::vector<float> bos(32);
  for (int i = 0; i < 32; ++i) bos[static_cast<std::size_t>(i)] = static_cast<float>(i) * 0.5f;
  writeConstants(0, 4096);
  // 130 bytes hold 32 whole floats plus two spare ones, which the loader must drop rather than
  // refuse.
  writeBytes(constants() / "bos_emb.bin", floatBytes(bos) + "xy");
  const auto bundle = PocketTtsConstantsLoader::load(dir_.path());
  EXPECT_EQ(bundle.bosEmbedding, bos);
  EXPECT_EQ(bundle.textEmbedTable.size(), 1024u);
  EXPECT_FALSE(bundle.bosBeforeVoice.has_value());

  writeBytes(constants() / "bos_before_voice.bin", std::string(4096, '\0'));
  EXPECT_EQ(PocketTtsConstantsLoader::load(dir_.path()).bosBeforeVoice->size(), 1024u);
}

TEST_F(PocketTtsPack, ReportsTheFirstWrongFile) {
  struct Case {
    std::string what;
    std::function<void(PocketTtsPack&)> arrange;
    Refusal refusal;
  };
  // Sizes are reported in floats, rounded down: 124 bytes give 31, 3 bytes give 0 and 4092 give
  // 1023. The 124-byte row empties the table too, yet bos_emb must be the file named, which fixes
  // the order of the checks. A table of 4100 bytes holds 1025 floats, not a whole number of rows.
  const std::vector<Case> cases = {
      {"no bos", [](PocketTtsPack& p) { std::filesystem::remove(p.constants() / "bos_emb.bin"); },
       {"", "", Kind::fileNotFound, "bos_emb"}},
      {"124-byte bos", [](PocketTtsPack& p) { p.writeConstants(124, 0); },
       {"", "", Kind::invalidSize, "bos_emb", 32, 31}},
      {"no table", [](PocketTtsPack& p) { std::filesystem::remove(p.constants() / "text_embed_table.bin"); },
       {"", "", Kind::fileNotFound, "text_embed_table"}},
      {"empty table", [](PocketTtsPack& p) { p.writeConstants(128, 0); },
       {"", "", Kind::invalidSize, "text_embed_table", 1024, 0}},
      {"3-byte table", [](PocketTtsPack& p) { p.writeConstants(128, 3); },
       {"", "", Kind::invalidSize, "text_embed_table", 1024, 0}},
      {"4100-byte table", [](PocketTtsPack& p) { p.writeConstants(128, 4100); },
       {"", "", Kind::invalidSize, "text_embed_table", 1024, 1025}},
      {"no tokenizer", [](PocketTtsPack& p) { std::filesystem::remove(p.constants() / "tokenizer.model"); },
       {"", "", Kind::fileNotFound, "tokenizer.model"}},
      {"4092-byte bos_before_voice",
       [](PocketTtsPack& p) { writeBytes(p.constants() / "bos_before_voice.bin", std::string(4092, '\0')); },
       {"", "", Kind::invalidSize, "bos_before_voice", 1024, 1023}},
  };
  for (const Case& c : cases) {
    // Each case damages the folder, so a complete valid pack is written again first; otherwise a
    // file removed by one row would be reported in the next.
    writeConstants(128, 4096);
    // Removing a file that does not exist returns false and does not throw, so this also works on
    // the first pass.
    std::filesystem::remove(constants() / "bos_before_voice.bin");
    c.arrange(*this);
    Refusal refusal = c.refusal;
    refusal.what = c.what;
    expectRefusal(refusal, [&] { PocketTtsConstantsLoader::load(dir_.path()); });
  }
}

TEST_F(PocketTtsPack, KeepsTheTokenizersOwnFault) {
  writeConstants(128, 4096);
  // 0x0b is 1 * 8 + 3, so a protobuf reader sees field 1 with the group-start wire type.
  writeBytes(constants() / "tokenizer.model", "\x0b");  // wire type 3
  try {
    PocketTtsConstantsLoader::load(dir_.path());
    FAIL() << "accepted";
  } catch (const LoadError& error) {
    EXPECT_EQ(error.kind(), Kind::tokenizerLoadFailed);
    EXPECT_FALSE(error.message().empty());
  }
}

TEST_F(PocketTtsPack, ReadsAShippedVoiceUnderItsFilteredName) {
  writeBytes(constants() / "afheart.safetensors", voiceSafetensors(2, 3, 125));
  // Dots, the slash, the space and the exclamation mark are dropped, leaving "afheart"; the name
  // therefore cannot lead out of the constants folder.
  const auto voice = PocketTtsConstantsLoader::loadVoice("../af heart!", dir_.path());
  EXPECT_TRUE(voice.audioPrompt.empty());
  EXPECT_EQ(voice.promptLength, 0);
  ASSERT_TRUE(voice.cacheSnapshot);
  const auto& snapshot = *voice.cacheSnapshot;
  EXPECT_EQ(snapshot.cacheSeqLen, 3);
  ASSERT_EQ(snapshot.layers.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(snapshot.layers[i].offset, 125);
    ASSERT_EQ(snapshot.layers[i].cache.size(), 2u * 3 * 1024);
    EXPECT_EQ(snapshot.layers[i].cache[0], static_cast<float>(i));
    // The last of the 6144 values is the layer index plus 6143 / 1e6. Checking both ends shows
    // that the whole block was read and that layers were not swapped.
    EXPECT_EQ(snapshot.layers[i].cache.back(), static_cast<float>(i) + (2 * 3 * 1024 - 1) / 1e6f);
  }

  // Nothing is left after filtering, so the message quotes the name as given instead of a file
  // name.
  expectRefusal({"punctuation only", "", Kind::fileNotFound, "invalid voice name: ../ !"},
                [&] { PocketTtsConstantsLoader::loadVoice("../ !", dir_.path()); });
  expectRefusal({"missing voice", "", Kind::fileNotFound, "alba.safetensors"},
                [&] { PocketTtsConstantsLoader::loadVoice("alba", dir_.path()); });
}

TEST_F(PocketTtsPack, RefusesInconsistentVoiceCaches) {
  // All layers point at the same few bytes, since overlapping spans are accepted: caches use 0 to
  // 16 and counters 16 to 24. The declared shapes describe far more data than that, so these rows
  // depend on the loader judging shape and span separately.
  const std::string data(64, '\0');
  const auto cache = [](int i, const std::string& shape = "[2,1,1,16,64]", const std::string& dtype = "F32") {
    return entry("transformer.layers." + std::to_string(i) + ".self_attn/cache", dtype, shape, 0, 16);
  };
  const auto offset = [](int i, const std::string& shape = "[1]", std::int64_t end = 24) {
    return entry("transformer.layers." + std::to_string(i) + ".self_attn/offset", "I64", shape, 16, end);
  };
  const auto file = [&](const std::vector<std::string>& entries) {
    std::string header = "{";
    for (std::size_t i = 0; i < entries.size(); ++i) header += (i ? "," : "") + entries[i];
    return safetensors(header + "}", data);
  };
  // Each row passes the checks that come before the one it names. For gaps, expected is the index
  // wanted at that position and actual the one found: layers 0 and 2 give 1 and 2. Cache shapes
  // are compared with layer 0's, and a counter ending at 20 spans only 4 bytes.
  const std::vector<Refusal> cases = {
      {"no caches", file({offset(0), entry("transformer.layers.x.self_attn/cache", "F32", "[1]", 0, 4)}),
       Kind::invalidSize, "v.safetensors: no transformer.layers.*.self_attn/cache entries", 1, 0},
      {"offset missing", file({cache(0), cache(1), cache(2), offset(0), offset(1)}), Kind::malformed,
       "v.safetensors: cache/offset layer indices differ (caches: [0, 1, 2], offsets: [0, 1])"},
      {"layers 1 and 2 only", file({cache(1), cache(2), offset(1), offset(2)}), Kind::invalidSize,
       "v.safetensors: layer indices not contiguous (gap at 0)", 0, 1},
      {"gap at 1", file({cache(0), cache(2), offset(0), offset(2)}), Kind::invalidSize,
       "v.safetensors: layer indices not contiguous (gap at 1)", 1, 2},
      {"wrong head width", file({cache(0, "[2,1,3,16,32]"), offset(0)}), Kind::malformed,
       "v.safetensors: unexpected cache shape [2, 1, 3, 16, 32]"},
      {"four dimensions", file({cache(0, "[2,1,3,16]"), offset(0)}), Kind::malformed,
       "v.safetensors: unexpected cache shape [2, 1, 3, 16]"},
      {"lengths differ", file({cache(0, "[2,1,200,16,64]"), cache(1, "[2,1,199,16,64]"), offset(0), offset(1)}),
       Kind::malformed,
       "v.safetensors: cache shape mismatch at layer 1 ([2, 1, 199, 16, 64] vs [2, 1, 200, 16, 64])"},
      {"half floats", file({cache(0), cache(1, "[2,1,1,16,64]", "F16"), offset(0), offset(1)}), Kind::malformed,
       "v.safetensors: layer 1 cache dtype F16 (want F32)"},
      {"offset of two dimensions", file({cache(0), offset(0, "[1,1]")}), Kind::malformed,
       "v.safetensors: layer 0 offset shape/dtype unexpected ([1, 1], I64)"},
      {"offset under 8 bytes", file({cache(0), offset(0, "[1]", 20)}), Kind::invalidSize,
       "v.safetensors: layer 0 offset holds 4 bytes (want 8)", 8, 4},
  };
  for (const Refusal& c : cases) {
    expectRefusal(c, [&] { snapshotOf(c.file); });
  }
}

TEST_F(PocketTtsPack, IgnoresOtherLayerTensors) {
  std::string data(24, '\0');
  // Low byte of the little-endian counter that spans bytes 16 to 24, so it reads as 7.
  data[16] = 7;
  // "+0" is read as layer 0 and pairs with the counter written under "0". The last three entries
  // have another suffix, a layer that is not a number, or no suffix at all; their F16 dtype and
  // odd shape would be refused if they were taken for caches.
  const std::string header = "{" + entry("transformer.layers.+0.self_attn/cache", "F32", "[2,1,1,16,64]", 0, 16) +
                             "," + entry("transformer.layers.0.self_attn/offset", "I64", "[1]", 16, 24) + "," +
                             entry("transformer.layers.0.mlp/weight", "F16", "[9]", 0, 2) + "," +
                             entry("transformer.layers.x.self_attn/cache", "F16", "[9]", 0, 2) + "," +
                             entry("transformer.layers.7", "F16", "[9]", 0, 2) + "}";
  const auto snapshot = snapshotOf(safetensors(header, data));
  ASSERT_EQ(snapshot.layers.size(), 1u);
  EXPECT_EQ(snapshot.layers[0].offset, 7);
  EXPECT_EQ(snapshot.layers[0].cache.size(), 4u);  // the bytes it spans, not the shape's count
  // Comes from the third dimension of the declared shape, not from the number of floats held.
  EXPECT_EQ(snapshot.cacheSeqLen, 1);
}

}  // namespace
}  // namespace sonwick
