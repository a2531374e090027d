/*
 * Checks the Kokoro constants, error texts, vocabulary and voice packs against fixed expected
 * values. Vocabulary file tests write small JSON files to a temporary folder and load them, while
 * encoding and voice-pack tests mostly build their input in memory. Failures are provoked through
 * caught, which hands the thrown error back for inspection. The voice-pack tests share one
 * numbering in which a value equals its position, so a misplaced row or half shows up as a wrong
 * number.
 */
#include "speech/tts/kokoro/KokoroAneVocab.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/files/PrivateTempDir.h"
#include "speech/tts/kokoro/KokoroAneConstants.h"
#include "speech/tts/kokoro/KokoroAneVocoderPrecision.h"
#include "speech/tts/kokoro/KokoroAneVoicePack.h"
#include "speech/tts/shared/KokoroAneError.h"
#include "speech/tts/shared/RealModelChecks.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
using Kind = KokoroAneError::Kind;

// Returns the error by value so a test can inspect it after the throw. When action throws nothing,
// the test is marked failed but goes on with a placeholder error; an exception of another type
// passes through to GoogleTest.
template <typename Action>
KokoroAneError caught(Action action) {
  try {
    action();
  } catch (const KokoroAneError& error) {
    return error;
  }
  ADD_FAILURE() << "no KokoroAneError";
  return KokoroAneError::downloadFailed("none");
}

TEST(KokoroAneConstantsTest, VariantsVersionsAndCatalogues) {
  EXPECT_EQ(kokoroAneVariant::fromRawValue("english"), KokoroAneVariant::english);
  EXPECT_EQ(kokoroAneVariant::fromRawValue("English"), std::nullopt);
  EXPECT_EQ(kokoroAneVersion::fromRawValue("v3"), KokoroAneVersion::v3);
  EXPECT_EQ(kokoroAneVersion::fromRawValue("V3"), std::nullopt);
  EXPECT_EQ(kokoroAneVariant::knownVoices(KokoroAneVariant::french), std::vector<std::string>{"ff_siwis"});
  EXPECT_EQ(kokoroAneVariant::repo(KokoroAneVariant::spanish), kokoroAneVariant::repo(KokoroAneVariant::english));
  EXPECT_EQ(kokoroAneVariant::repo(KokoroAneVariant::japanese), Repo::kokoroAneJa);
  // Every voice by the name of its file in the repositories.
  using Names = std::vector<std::string>;
  // Whole vectors are compared, so order and the absence of extras count too. The list also holds
  // voices of other languages, such as all five Japanese ones.
  EXPECT_EQ(KokoroAneConstants::englishVoices(), (Names{
      "af_alloy", "af_aoede", "af_bella", "af_heart", "af_jessica", "af_kore", "af_nicole", "af_nova", "af_river",
      "af_sarah", "af_sky", "am_adam", "am_echo", "am_eric", "am_fenrir", "am_liam", "am_michael", "am_onyx",
      "am_puck", "am_santa", "bf_alice", "bf_emma", "bf_isabella", "bf_lily", "bm_daniel", "bm_fable", "bm_george",
      "bm_lewis", "ef_dora", "em_alex", "em_santa", "ff_siwis", "hf_alpha", "hf_beta", "hm_omega", "hm_psi",
      "if_sara", "im_nicola", "jf_alpha", "jf_gongitsune", "jf_nezumi", "jf_tebukuro", "jm_kumo", "pf_dora",
      "pm_alex", "pm_santa", "zf_xiaobei", "zf_xiaoni", "zf_xiaoxiao", "zf_xiaoyi", "zm_yunjian", "zm_yunxi",
      "zm_yunxia", "zm_yunyang"}));
  // Three names here start with af_ or bf_, so this catalogue is wider than the v3 asset set's
  // validateVoice, which accepts only zf_ and zm_ for Mandarin.
  EXPECT_EQ(KokoroAneConstants::mandarinVoices(), (Names{
      "af_maple", "af_sol", "bf_vale", "zf_001", "zf_002", "zf_003", "zf_004", "zf_005", "zf_006", "zf_007",
      "zf_008", "zf_017", "zf_018", "zf_019", "zf_021", "zf_022", "zf_023", "zf_024", "zf_026", "zf_027", "zf_028",
      "zf_032", "zf_036", "zf_038", "zf_039", "zf_040", "zf_042", "zf_043", "zf_044", "zf_046", "zf_047", "zf_048",
      "zf_049", "zf_051", "zf_059", "zf_060", "zf_067", "zf_070", "zf_071", "zf_072", "zf_073", "zf_074", "zf_075",
      "zf_076", "zf_077", "zf_078", "zf_079", "zf_083", "zf_084", "zf_085", "zf_086", "zf_087", "zf_088", "zf_090",
      "zf_092", "zf_093", "zf_094", "zf_099", "zm_009", "zm_010", "zm_011", "zm_012", "zm_013", "zm_014", "zm_015",
      "zm_016", "zm_020", "zm_025", "zm_029", "zm_030", "zm_031", "zm_033", "zm_034", "zm_035", "zm_037", "zm_041",
      "zm_045", "zm_050", "zm_052", "zm_053", "zm_054", "zm_055", "zm_056", "zm_057", "zm_058", "zm_061", "zm_062",
      "zm_063", "zm_064", "zm_065", "zm_066", "zm_068", "zm_069", "zm_080", "zm_081", "zm_082", "zm_089", "zm_091",
      "zm_095", "zm_096", "zm_097", "zm_098", "zm_100"}));
  EXPECT_EQ(KokoroAneConstants::japaneseVoices(), (Names{"jf_alpha", "jf_gongitsune", "jf_nezumi", "jf_tebukuro", "jm_kumo"}));
  EXPECT_EQ(KokoroAneConstants::spanishVoices(), (Names{"ef_dora", "em_alex", "em_santa"}));
  EXPECT_TRUE(kokoroAneVariant::useVoicesSubdir(KokoroAneVariant::mandarin));
  EXPECT_FALSE(kokoroAneVariant::useVoicesSubdir(KokoroAneVariant::french));
  EXPECT_EQ(kokoroAneVocoderPrecision::fromRawValue("float32"), KokoroAneVocoderPrecision::float32);
  EXPECT_EQ(kokoroAneVocoderPrecision::fromRawValue("fp32"), std::nullopt);
}

TEST(KokoroAneErrorTest, Descriptions) {
  struct Case {
    KokoroAneError error;
    const char* text;
  };
  // Numbers and names passed to the factories must appear in the text. With an empty voice list
  // the message still ends in "Available: ", trailing space included.
  const Case cases[] = {
      {KokoroAneError::voiceNotFound("xx", "japanese", KokoroAneConstants::japaneseVoices()),
       "KokoroAne voice 'xx' is not available for the japanese variant. Available: jf_alpha, jf_gongitsune, "
       "jf_nezumi, jf_tebukuro, jm_kumo"},
      {KokoroAneError::voiceNotFound("xx", "french", {}),
       "KokoroAne voice 'xx' is not available for the french variant. Available: "},
      {KokoroAneError::phonemeSequenceTooLong(600), "KokoroAne phoneme sequence has 600 characters (max 510)."},
      {KokoroAneError::vocabMissing("/m/vocab.json"), "KokoroAne vocab.json not found at /m/vocab.json."},
      {KokoroAneError::vocabParseFailed("/v", "bad"), "KokoroAne vocab.json at /v is malformed: bad"},
      {KokoroAneError::voicePackMissing("/a.bin"), "KokoroAne voice pack not found at /a.bin."},
      {KokoroAneError::acousticFramesExceedCap(2001, 2000),
       "KokoroAne PostAlbert produced T_a=2001 frames > MAX_FRAMES=2000. Chunk the input."},
      {KokoroAneError::predictionFailed("prosody", "boom"), "KokoroAne stage 'prosody' failed: boom"},
      {KokoroAneError::unexpectedOutputShape("prosody", "MLMultiArray for 'N'", "nil"),
       "KokoroAne stage 'prosody' returned unexpected shape (expected MLMultiArray for 'N', got nil)."},
      {KokoroAneError::nonFiniteModelOutput("postAlbert", "duration"),
       "KokoroAne stage 'postAlbert' returned non-finite values in 'duration'. The CoreML runtime mis-executed the "
       "model on this OS (seen on iOS 27 betas, see Sonwick issue #738)."},
      {KokoroAneError::audioConversionFailed("x"), "KokoroAne audio conversion failed: x"},
      {KokoroAneError::downloadFailed("x"), "KokoroAne download failed: x"},
      {KokoroAneError::invalidVoicePack("x"), "KokoroAne voice pack is invalid: x"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.error.errorDescription(), c.text);
}

// GoogleTest builds a new fixture for each test, so every test gets its own folder_ and files from
// one do not reach another.
class KokoroAneVocabFileTest : public ::testing::Test {
 protected:
  fs::path write(const std::string& name, const std::string& bytes) const {
    const fs::path path = folder_.path() / name;
    // The temporary stream is destroyed, and so flushed and closed, at the end of this statement,
    // before the path is returned. Binary mode keeps the bytes as given.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  quillory::files::PrivateTempDir folder_{"kokoro-vocab-test"};
};

TEST_F(KokoroAneVocabFileTest, SkipsMembersThatAreNoSingleCharacterOrWholeNumber) {
  // Three members remain: a, b with 44.0 read as 44, and the stress mark. The others fail one rule
  // each: two characters, empty key, string value, fraction, boolean, and a number beyond 32 bits.
  const auto vocab = KokoroAneVocab::load(write(
      "vocab.json", R"({"a": 43, "b": 44.0, "ab": 1, "": 2, "c": "3", "d": 4.5, "e": true, "ˈ": 156, "f": 9999999999})"));
  EXPECT_EQ(vocab.map().size(), 3U);
  EXPECT_EQ(vocab.id(U'a'), 43);
  EXPECT_EQ(vocab.id(U'b'), 44);
  EXPECT_EQ(vocab.id(U'\u02C8'), 156);
  EXPECT_FALSE(vocab.contains(U'c'));

  EXPECT_EQ(caught([&] { KokoroAneVocab::load(write("array.json", "[1]")); }).errorDescription(),
            "KokoroAne vocab.json at " + (folder_.path() / "array.json").string() +
                " is malformed: expected top-level JSON object");
  EXPECT_EQ(caught([&] { KokoroAneVocab::load(folder_.path() / "none.json"); }).kind(), Kind::vocabMissing);
}

// An id must index the models' embedding, 0 to 177; a number past 32 bits is no id and is skipped.
TEST_F(KokoroAneVocabFileTest, RefusesIdsOutsideTheEmbeddingAtEachEdge) {
  // c is one above the 32-bit maximum and d one below the minimum, so both are dropped without an
  // error and the file still loads.
  const auto vocab = KokoroAneVocab::load(write("edges.json", R"({"a": 0, "b": 177, "c": 2147483648, "d": -2147483649})"));
  EXPECT_EQ(vocab.map(), (std::unordered_map<std::string, std::int32_t>{{"a", 0}, {"b", 177}}));
  // The values next to each end of 0 to 177 and the two 32-bit limits all fit an int32, so they
  // are refused rather than skipped. The valid member a does not save the file.
  for (const std::string id : {"-1", "178", "2147483647", "-2147483648"}) {
    const fs::path path = write("bad.json", R"({"a": 1, "x": )" + id + "}");
    EXPECT_EQ(caught([&] { KokoroAneVocab::load(path); }).errorDescription(),
              "KokoroAne vocab.json at " + path.string() + " is malformed: the id of \"x\" is " + id +
                  ", outside 0 to 177")
        << id;
  }
}

TEST(KokoroAneVocabEncodeTest, FramesIdsDropsUnknownAndLimitsScalars) {
  const KokoroAneVocab vocab({{"a", 5}, {"b", 6}, {"\u0303", 7}});
  EXPECT_EQ(vocab.encode(""), (std::vector<std::int32_t>{0, 0}));
  EXPECT_EQ(vocab.encode("a?b"), (std::vector<std::int32_t>{0, 5, 6, 0}));
  // A combining mark is a scalar of its own and a token when the vocabulary has it.
  EXPECT_EQ(vocab.encode("a\u0303"), (std::vector<std::int32_t>{0, 5, 7, 0}));
  // 510 is the last accepted length; the two boundary ids bring it to 512.
  EXPECT_EQ(vocab.encode(std::string(510, 'a')).size(), 512U);
  // 500 known and 11 unknown scalars make 511. Dropping the unknown ones first would leave 500 and
  // hide the excess, so this pins the order of the two steps.
  const auto tooLong = caught([&] { vocab.encode(std::string(500, 'a') + std::string(11, '?')); });
  EXPECT_EQ(tooLong.kind(), Kind::phonemeSequenceTooLong);
  EXPECT_EQ(tooLong.have(), 511);
  // The nasal vowel is two scalars, the letter and its combining tilde, and b is the third.
  EXPECT_EQ(KokoroAneVocab::phonemeLength("ɑ̃b"), 3U);
}

// Each value is its own index, so a value read back tells where it came from. The largest, 130559,
// is below 2^24 and thus exact as a float.
std::vector<float> ramp() {
  std::vector<float> values(KokoroAneVoicePack::valueCount);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i);
  return values;
}

// Builds the JSON form of ramp: row k starts at (k - 1) * 256, so row 2 runs from 256 to 511. Rows
// "0" and "511" lie outside the pack and must be ignored. skipRow leaves a row out, shortRow gives
// it 255 values, and the default 0 touches no row.
std::string jsonVoice(int skipRow = 0, int shortRow = 0) {
  std::string text = R"({"0": [1], "511": [2])";
  for (int k = 1; k <= 510; ++k) {
    if (k == skipRow) continue;
    text += ", \"" + std::to_string(k) + "\": [";
    const int count = k == shortRow ? 255 : 256;
    for (int j = 0; j < count; ++j) text += (j ? "," : "") + std::to_string((k - 1) * 256 + j);
    text += "]";
  }
  return text + "}";
}

TEST(KokoroAneVoicePackTest, SlicesRowsByPhonemeCount) {
  const KokoroAneVoicePack pack(ramp());
  struct Case {
    long long count;
    long long row;
  };
  // Counts 0 and 1 share row 0, and 1000 is clamped to the last row, 509. For count 2 the row
  // starts at 256, so styleTimbre begins at 256 and styleS runs from 384 to 511.
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{510, 509}, Case{1000, 509}}) {
    const auto style = pack.slice(c.count);
    ASSERT_EQ(style.styleS.size(), 128U);
    EXPECT_EQ(style.styleTimbre.front(), static_cast<float>(256 * c.row)) << c.count;
    EXPECT_EQ(style.styleS.front(), static_cast<float>(256 * c.row + 128)) << c.count;
    EXPECT_EQ(style.styleS.back(), static_cast<float>(256 * c.row + 255)) << c.count;
  }
}

TEST(KokoroAneVoicePackTest, BinaryFormSizesAndRoundTrip) {
  const std::string bytes = KokoroAneVoicePack(ramp()).binaryData();
  // 510 rows of 256 four-byte floats are 522240 bytes.
  ASSERT_EQ(bytes.size(), 522240U);
  EXPECT_EQ(KokoroAneVoicePack::fromBinary(bytes).binaryData(), bytes);
  struct Case {
    std::size_t size;
    const char* message;
  };
  // The first size fails the multiple-of-four test in fromBinary. The other two pass it, 0
  // included, and are refused by the constructor's element count.
  const Case cases[] = {
      {522241, "file size 522241 is not a multiple of sizeof(Float)=4"},
      {4, "expected 130560 fp32 elements, got 1"},
      {0, "expected 130560 fp32 elements, got 0"},
  };
  for (const auto& c : cases) {
    const auto error = caught([&] { KokoroAneVoicePack::fromBinary(std::string(c.size, '\0')); });
    EXPECT_EQ(error.kind(), Kind::invalidVoicePack);
    EXPECT_EQ(error.message(), c.message);
  }
  EXPECT_EQ(caught([] { KokoroAneVoicePack::load("/nonexistent/af.bin"); }).kind(), Kind::voicePackMissing);
}

TEST(KokoroAneVoicePackTest, JsonFormRowsAndErrors) {
  // Equality with ramp shows that rows are taken in numeric order and that the extra rows are left
  // out.
  const auto pack = KokoroAneVoicePack::loadFromJSON(jsonVoice());
  EXPECT_EQ(pack.storage(), ramp());
  EXPECT_EQ(KokoroAneVoicePack::fromBinary(pack.binaryData()).storage(), pack.storage());

  struct Case {
    std::string json;
    const char* message;
  };
  std::string stringRow = jsonVoice(37);
  // Row 37 is left out and then put back as a string before the closing brace, so the key exists
  // but its value is no array.
  stringRow.insert(stringRow.size() - 1, R"(, "37": "row")");
  const Case cases[] = {
      {jsonVoice(37), "JSON voice pack row 37 missing or not 256 numbers"},
      {jsonVoice(0, 37), "JSON voice pack row 37 missing or not 256 numbers"},
      {stringRow, "JSON voice pack row 37 missing or not 256 numbers"},
      {jsonVoice(510), "JSON voice pack row 510 missing or not 256 numbers"},
      {"[]", "JSON voice pack is not an object"},
  };
  for (const auto& c : cases) EXPECT_EQ(caught([&] { KokoroAneVoicePack::loadFromJSON(c.json); }).message(), c.message);
}


// The real models' numbers.
TEST(KokoroAneConstants, TheRealModels) {
  namespace c = KokoroAneConstants;
  // maxInputTokens is maxPhonemeLength plus the two boundary ids: 510 + 2 = 512.
  ttstest::expectRealNumbers({
      {"sampleRate", c::sampleRate, 24'000},
      {"maxPhonemeLength", c::maxPhonemeLength, 510},
      {"maxInputTokens", c::maxInputTokens, 512},
      {"bosTokenId", c::bosTokenId, 0},
      {"eosTokenId", c::eosTokenId, 0},
      {"voicePackRows", c::voicePackRows, 510},
      {"voicePackCols", c::voicePackCols, 256},
      {"maxAcousticFrames", c::maxAcousticFrames, 2000},
  });
  EXPECT_EQ(c::defaultSpeed, 1.0F);
}

}  // namespace
}  // namespace sonwick
