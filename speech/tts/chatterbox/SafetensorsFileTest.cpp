/*
 * Tests the parsing and reading of tensor files, then the dimension checks and voice loading that
 * use their tables, and last the wording of error messages. The fault helpers turn a
 * ChatterboxError into its text and success into "", so one comparison shows both that an input
 * was refused and which check refused it. Where several checks could refuse the same input, the
 * expected text also pins their order. Most inputs are built in memory from a JSON header and raw
 * bytes; the voice test goes through a file on disk.
 */
#include "speech/tts/chatterbox/SafetensorsFile.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/json/Json.h"
#include "platform/ml/ElementType.h"
#include "speech/tts/chatterbox/ChatterboxError.h"
#include "speech/tts/chatterbox/ChatterboxTables.h"
#include "speech/tts/chatterbox/ChatterboxTestFiles.h"

namespace sonwick {
namespace {

using chatterboxtest::raw;
using chatterboxtest::safetensors;
using Kind = ChatterboxError::Kind;

// The malformed-asset message of parsing `bytes`, or "" when it parses.
std::string parseFault(const std::string& bytes) {
  // Other exception types are not caught, so a JSON DecodeError fails the calling test instead of
  // coming back as a message.
  try {
    SafetensorsFile file(bytes, "t.safetensors");
    return "";
  } catch (const ChatterboxError& e) {
    EXPECT_EQ(e.kind(), Kind::malformedAsset);
    return e.payload();
  }
}

// Builds the header for a single tensor "x". Shape and offsets are pasted in as JSON text, so a
// case can pass what typed arguments would rule out, such as a dimension of 2.5 or three offsets.
std::string entry(const std::string& dtype, const std::string& shape, const std::string& offsets) {
  return R"({"x":{"dtype":")" + dtype + R"(","shape":)" + shape + R"(,"data_offsets":)" + offsets + "}}";
}

TEST(SafetensorsFile, RefusesBadHeadersAndEntries) {
  std::string huge(8, '\xFF');
  huge[7] = '\x7F';  // 2^63 - 1
  // All bits set becomes -1 as a signed length and meets the negative test. The value above stays
  // positive and meets the size test instead, as its 10-byte file has room for a header of 2.
  std::string negative(8, '\xFF');
  // The data area is 8 bytes in the cases that use this, which makes [0,9] one byte too long while
  // [0,8] and [8,8] still fit.
  const std::string data(8, '\0');
  const struct {
    std::string bytes;
    std::string message;
  } cases[] = {
      {std::string(7, '\0'), "t.safetensors: truncated header"},
      {huge + "{}", "t.safetensors: bad JSON header"},
      {negative + "{}", "t.safetensors: bad JSON header"},
      {safetensors("[1,2]"), "t.safetensors: bad JSON header"},
      {safetensors(entry("F32", "[1]", "[8,4]"), data), "t.safetensors: entry x"},
      {safetensors(entry("F32", "[1]", "[-1,4]"), data), "t.safetensors: entry x"},
      {safetensors(entry("F32", "[1]", "[0,4,8]"), data), "t.safetensors: entry x"},
      {safetensors(entry("F32", "[1]", "[0,9]"), data), "t.safetensors: entry x"},
      {safetensors(entry("F32", "[2,-1]", "[0,8]"), data), "t.safetensors: entry x"},
      {safetensors(entry("F32", "[2.5]", "[0,8]"), data), "t.safetensors: entry x"},
      {safetensors(R"({"x":{"shape":[1],"data_offsets":[0,4]}})", data), "t.safetensors: entry x"},
      {safetensors(R"({"x":3})", data), "t.safetensors: entry x"},
      // An end exactly at the end of the file, and a shape that does not fit the bytes, parse.
      {safetensors(entry("F32", "[7]", "[0,8]"), data), ""},
      {safetensors(entry("F32", "[0]", "[8,8]"), data), ""},  // an empty tensor at the end
      {safetensors(R"({"__metadata__":"anything"})"), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(parseFault(c.bytes), c.message) << c.bytes.substr(8);
}

TEST(SafetensorsFile, EmptyHeaderIsTheJsonParsersError) {
  // A header length of 0 passes the length checks, so the empty text reaches the JSON parser, and
  // its error is not turned into a malformed asset.
  EXPECT_THROW(SafetensorsFile(safetensors(""), "t"), quillory::json::DecodeError);
}

// The message of reading tensor "x" of a file holding `bytes` bytes of `dtype` with `shape`.
template <class Read>
std::string readFault(const std::string& dtype, const std::string& shape, std::size_t bytes, Read read) {
  // The file is built outside the try block, so a parse fault escapes and fails the test instead
  // of being taken for the reader's message.
  const SafetensorsFile file(
      safetensors(entry(dtype, shape, "[0," + std::to_string(bytes) + "]"), std::string(bytes, '\0')), "t");
  try {
    read(file);
    return "";
  } catch (const ChatterboxError& e) {
    return e.payload();
  }
}

TEST(SafetensorsFile, ReadsCheckDtypeAlignmentAndShape) {
  const auto floats = [](const SafetensorsFile& f) { f.floats("x"); };
  const auto ints = [](const SafetensorsFile& f) { f.int32s("x"); };
  const auto table = [](const SafetensorsFile& f) { f.table("x"); };
  // The same dtype gives two messages: 6 bytes pass the alignment test and fail on the dtype,
  // while 5 bytes fail on alignment first.
  EXPECT_EQ(readFault("BF16", "[3]", 6, floats), "tensor 'x': unsupported dtype BF16");
  EXPECT_EQ(readFault("BF16", "[3]", 5, floats), "tensor 'x': 5 bytes not 2-aligned");
  EXPECT_EQ(readFault("F32", "[3]", 6, floats), "tensor 'x': 6 bytes not 4-aligned");
  EXPECT_EQ(readFault("F16", "[3]", 6, floats), "");
  // Lower case is enough to be refused, since dtype names are compared exactly.
  EXPECT_EQ(readFault("i32", "[1]", 4, ints), "tensor 'x': expected I32, got i32");
  EXPECT_EQ(readFault("I32", "[1]", 6, ints), "tensor 'x': 6 bytes not 4-aligned");
  // A shape without dimensions is one value, so 4 bytes of F32 fit and 8 bytes, two values, do
  // not.
  EXPECT_EQ(readFault("F32", "[]", 4, table), "");
  EXPECT_EQ(readFault("F32", "[]", 8, table), "tensor 'x' shape/data mismatch");
  // The first two dimensions are 2^32 each and their product, 2^64, does not fit in 64 bits. The
  // overflow is reported before the 4 bytes of data are looked at.
  EXPECT_EQ(readFault("F32", "[4294967296,4294967296,2]", 4, table), "tensor 'x': shape overflow");
  EXPECT_EQ(readFault("F32", "[1]", 4, [](const SafetensorsFile& f) { f.floats("y"); }), "missing tensor 'y'");
}

TEST(SafetensorsFile, TablesDropLeadingOnesAndWidenHalves) {
  const std::vector<float> six{1, 2, 3, 4, 5, 6};
  // Both numbers are exact in half precision, so the widened values can be compared for equality.
  const std::vector<std::uint16_t> halves{quillory::ml::floatToHalf(0.5F), quillory::ml::floatToHalf(-2.0F)};
  const std::vector<std::int32_t> ints{7, -8};
  const std::string data = raw(six) + raw(halves) + raw(ints);
  // Tensors a, b and c name the same 24 bytes under different shapes, which parse allows because
  // it does not look for overlaps. The halves follow at 24 to 28 and the integers at 28 to 36.
  const SafetensorsFile file(
      safetensors(R"({"a":{"dtype":"F32","shape":[1,2,3],"data_offsets":[0,24]},)"
                  R"("b":{"dtype":"F32","shape":[3,1,2],"data_offsets":[0,24]},)"
                  R"("c":{"dtype":"F32","shape":[1,1,6],"data_offsets":[0,24]},)"
                  R"("h":{"dtype":"F16","shape":[2],"data_offsets":[24,28]},)"
                  R"("i":{"dtype":"I32","shape":[2],"data_offsets":[28,36]}})",
                  data),
      "t");
  const auto a = file.table("a");
  EXPECT_EQ(a.rows, 2);
  EXPECT_EQ(a.cols, 3);
  EXPECT_EQ(a.values, six);
  // A 1 that is not leading stays in the row product: 3 times 1 gives 3 rows, and the last
  // dimension gives 2 columns.
  const auto b = file.table("b");
  EXPECT_EQ(b.rows, 3);
  EXPECT_EQ(b.cols, 2);
  // Two leading ones are dropped, which leaves a single dimension: it becomes the columns of a
  // one-row table.
  EXPECT_EQ(file.table("c").rows, 1);
  EXPECT_EQ(file.table("c").cols, 6);
  EXPECT_EQ(file.floats("h"), (std::vector<float>{0.5F, -2.0F}));
  EXPECT_EQ(file.int32s("i"), ints);
}

// Tables and a voice with the multilingual widths; each case breaks one rule.
struct Shapes {
  // The defaults form a valid set, so a case names just the fields it changes. The voice has two
  // feature rows per prompt token, 300 for 150; a case that changes one of the two and not the
  // other breaks that ratio.
  std::int64_t textRows = 2454, speechRows = 8194, textPosRows = 256, speechPosRows = 1024;
  std::int64_t textCols = 1024, speechCols = 1024, textPosCols = 1024, speechPosCols = 1024;
  std::int64_t condCols = 1024, featRows = 300, featCols = 80, embedding = 192;
  std::size_t promptTokens = 150;
};

std::string validationFault(const Shapes& s) {
  // The values are zeros in the right number for the shape, so the cases differ in dimensions and
  // not in content.
  const auto table = [](std::int64_t rows, std::int64_t cols) {
    return ChatterboxTables::Table{rows, cols, std::vector<float>(static_cast<std::size_t>(rows * cols))};
  };
  // The tables are given by position, in the order text, speech, text positions, speech positions.
  // Swapping two would make a case test a different table from the one it names.
  ChatterboxTables tables{table(s.textRows, s.textCols), table(s.speechRows, s.speechCols),
                          table(s.textPosRows, s.textPosCols), table(s.speechPosRows, s.speechPosCols)};
  ChatterboxTables::Voice voice{table(34, s.condCols), std::vector<std::int32_t>(s.promptTokens),
                                table(s.featRows, s.featCols), std::vector<float>(static_cast<std::size_t>(s.embedding))};
  try {
    tables.validate(voice);
    return "";
  } catch (const ChatterboxError& e) {
    // This returns what() and not payload(), which is why the expected texts below include the
    // "Chatterbox asset is malformed" prefix.
    return e.what();
  }
}

TEST(ChatterboxTables, ValidateChecksTablesBeforeTheVoice) {
  const std::string tablesFault = "Chatterbox asset is malformed: tables dimensions mismatch";
  const std::string voiceFault = "Chatterbox asset is malformed: voice dimensions mismatch";
  EXPECT_EQ(validationFault({}), "");
  // Rows and tokens grow together here and in the next case, so the ratio of two holds in both.
  // What separates them is length: 500 prompt tokens are accepted and 501 are not.
  EXPECT_EQ(validationFault({.featRows = 1000, .promptTokens = 500}), "");
  EXPECT_EQ(validationFault({.featRows = 1002, .promptTokens = 501}), voiceFault);
  // With 150 prompt tokens, 301 rows break the ratio by one.
  EXPECT_EQ(validationFault({.featRows = 301}), voiceFault);
  EXPECT_EQ(validationFault({.featCols = 81}), voiceFault);
  EXPECT_EQ(validationFault({.condCols = 768}), voiceFault);
  EXPECT_EQ(validationFault({.embedding = 191}), voiceFault);
  // Both the text table and the voice are wrong here; getting the tables message shows that the
  // tables are checked first.
  EXPECT_EQ(validationFault({.textRows = 2453, .featRows = 301}), tablesFault);
  // Each table may hold more rows than the geometry needs, not fewer, and is exactly as wide.
  for (const Shapes& more : {Shapes{.textRows = 2455}, Shapes{.speechRows = 8195}, Shapes{.textPosRows = 257},
                             Shapes{.speechPosRows = 1025}}) {
    EXPECT_EQ(validationFault(more), "");
  }
  // Rows are one short and widths are off by one, some below and some above, so a check that
  // tested widths in one direction alone would let a case through. The short text table is covered
  // above.
  for (const Shapes& fault :
       {Shapes{.speechRows = 8193}, Shapes{.textPosRows = 255}, Shapes{.speechPosRows = 1023}, Shapes{.textCols = 1023},
        Shapes{.speechCols = 1025}, Shapes{.textPosCols = 1023}, Shapes{.speechPosCols = 1025}}) {
    EXPECT_EQ(validationFault(fault), tablesFault);
  }
}

TEST(ChatterboxTables, LoadsAVoiceFile) {
  const quillory::files::PrivateTempDir folder("chatterbox-voice");
  const std::vector<float> cond{1, 2, 3, 4, 5, 6, 7, 8};
  // Four feature rows of 80 go with the two prompt tokens below, the same two-to-one ratio as in
  // the validation cases.
  const std::vector<float> feat(4 * 80, 0.5F);
  const std::vector<std::int32_t> prompt{9, 10};
  const std::vector<float> embedding(192, 0.25F);
  const std::string data = raw(cond) + raw(feat) + raw(prompt) + raw(embedding);
  // Each end is the previous end plus the tensor's bytes: 32 for 8 floats, 1312 after 320 floats,
  // 1320 after two int32 and 2088 after 192 floats. The order must match the concatenation above,
  // or the header would point at another tensor's bytes.
  const auto end1 = 32, end2 = end1 + 1280, end3 = end2 + 8, end4 = end3 + 768;
  const std::string header = R"({"t3_cond_emb":{"dtype":"F32","shape":[1,2,4],"data_offsets":[0,32]},)"
                             R"("prompt_feat":{"dtype":"F32","shape":[1,4,80],"data_offsets":[32,)" +
                             std::to_string(end2) + R"(]},"prompt_token":{"dtype":"I32","shape":[2],"data_offsets":[)" +
                             std::to_string(end2) + "," + std::to_string(end3) +
                             R"(]},"embedding":{"dtype":"F32","shape":[1,192],"data_offsets":[)" +
                             std::to_string(end3) + "," + std::to_string(end4) + "]}}";
  const auto path = folder.path() / "voice.safetensors";
  quillory::files::writeAtomically(path, safetensors(header, data));
  const auto voice = ChatterboxTables::Voice::load(path);
  // The stored shape is [1,2,4], so the leading 1 has to go for this to be 2 rows. The test does
  // not call validate, and this table is just 4 wide where the validation cases use 1024.
  EXPECT_EQ(voice.condEmb.rows, 2);
  EXPECT_EQ(voice.condEmb.values, cond);
  EXPECT_EQ(voice.promptFeat.rows, 4);
  EXPECT_EQ(voice.promptTokens, prompt);
  EXPECT_EQ(voice.embedding, embedding);
}

TEST(ChatterboxError, MessagesReadAsTheUserSeesThem) {
  // The seconds describe the budget and not the length generated: 466 / 25 = 18.64, shown as 18.6.
  EXPECT_STREQ(ChatterboxError::generationTooLong(520, 466).what(),
               "Generated 520 speech tokens but the usable budget is 466 \u2248 18.6 s of audio (the flow bucket "
               "minus the voice's prompt tokens); split the text or load ChatterboxNanoOutputCapacity.extended "
               "(Nano only)");
  // The budget in seconds at 25 tokens a second.
  EXPECT_NE(std::string(ChatterboxError::generationTooLong(600, 500).what()).find(" \u2248 20.0 s of audio"), std::string::npos);
  EXPECT_STREQ(ChatterboxError::textTooLong(221, 220).what(),
               "Text tokenizes to 221 BPE tokens but the usable budget is 220 (the prefill window minus the voice's "
               "conditioning); split the text");
  const std::string language = ChatterboxError::unsupportedLanguage("ja").what();
  // The start and the end are matched separately, which leaves the words between "the" and
  // "frontend" unchecked. The supported codes are part of the expected ending, so a change to that
  // list has to be made here too.
  EXPECT_TRUE(language.starts_with("Chatterbox language 'ja' is not supported by the ")) << language;
  EXPECT_TRUE(language.ends_with("frontend yet (needs language-specific text preprocessing). Supported: ar, da, de, "
                                 "el, en, es, fi, fr, hi, it, ms, nl, no, pl, pt, sv, sw, tr"))
      << language;
  EXPECT_STREQ(ChatterboxError::processingFailed("x").what(), "Chatterbox synthesis failed: x");
}

}  // namespace
}  // namespace sonwick
