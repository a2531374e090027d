/*
 * Builds a tiny pack in a temporary folder, loads it with PocketTtsSmallConstants::load and checks
 * both the values that come back and the exact error for a damaged file. The fixture writes a pack
 * that loads as it stands; a test then spoils or adds one file and loads again. Voice tests load
 * the constants once and write the voice files afterwards, which works because voices are read
 * from disk at the call. Error checks go through expectLoadError, and snapshot() assembles
 * key/value cache files whose numbers reveal their layer and position.
 */
#include "speech/tts/pockettts/small/PocketTtsSmallConstants.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/files/PrivateTempDir.h"
#include "speech/tts/pockettts/PocketTtsConstantsLoader.h"
#include "speech/tts/pockettts/PocketTtsTestFiles.h"
#include "speech/tts/pockettts/small/PocketTtsSmallTestPack.h"

namespace sonwick {
namespace {

using Kind = PocketTtsConstantsLoader::LoadError::Kind;
using PocketTtsConstantsLoader::LoadError;
using namespace pockettts_test;

// d_model 4, text_vocab 3, ldim 2; voices of 2 layers, 2 heads of 2 values.
class PocketTtsSmallPack : public ::testing::Test {
 public:
  // GoogleTest makes a new fixture object for each test, so files written by one test are not seen
  // by the next.
  quillory::files::PrivateTempDir dir_{"pockettts-small-pack"};
  std::filesystem::path bin() const { return dir_.path() / "constants_bin"; }

  // Tests also call this by hand between cases to get back to a pack that loads. Removing
  // constants_bin first matters: it drops the optional tables a case has added, which rewriting
  // the required files would leave in place. The voices folder is not touched.
  void SetUp() override {
    std::filesystem::remove_all(bin());
    writeBytes(dir_.path() / "arch.json", pockettts_small_test::tinyArchJson().dump());
    writeBytes(dir_.path() / "pocket_state.json", pockettts_small_test::stateJson(12, 4, 6).dump());
    writeBytes(bin() / "bos_emb.bin", floatBytes({0.5f, -0.5f}));
    // Three rows of four values, row r filled with r, so an embedded result shows directly which
    // row it came from.
    writeBytes(bin() / "text_embed_table.bin", floatBytes({0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2}));
    writeBytes(bin() / "tokenizer.model", "");
  }

  // Runs the given call, or a plain load of the pack when none is given, and expects a LoadError
  // with this kind and message. The two sizes are compared for invalidSize alone; other kinds
  // ignore the arguments. An exception of another type is not caught here and fails the test
  // through GoogleTest.
  void expectLoadError(Kind kind, const std::string& message, std::int64_t expected = 0, std::int64_t actual = 0,
                       const std::function<void()>& call = {}) {
    try {
      if (call) {
        call();
      } else {
        PocketTtsSmallConstants::load(dir_.path());
      }
      ADD_FAILURE() << "accepted: " << message;
    } catch (const LoadError& error) {
      EXPECT_EQ(error.kind(), kind);
      EXPECT_EQ(error.message(), message);
      if (kind == Kind::invalidSize) {
        EXPECT_EQ(error.expected(), expected);
        EXPECT_EQ(error.actual(), actual);
      }
    }
  }

  // A snapshot voice whose layers hold n positions (cache values k: 100 × layer + index, v: the
  // negatives) with the given offsets.
  static std::string snapshot(std::vector<std::int64_t> lengths, std::vector<std::int64_t> offsets,
                              const std::string& dtype = "F32") {
    // The header text and the data block grow side by side, because the header must state the byte
    // range of each tensor inside the data.
    std::string header = "{", data;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
      // One position takes 2 heads x 2 values = 4 floats, so 3 positions give 12 keys and as many
      // values.
      const std::int64_t half = lengths[i] * 4;
      std::vector<float> cache;
      // Keys go first, then values, matching the leading 2 of the cache shape. For layer 1 with 3
      // positions the keys run from 100 to 111 and the values from -100 to -111, so a swapped half
      // or layer shows at once.
      for (std::int64_t v = 0; v < half; ++v) cache.push_back(100.0f * i + v);
      for (std::int64_t v = 0; v < half; ++v) cache.push_back(-(100.0f * i + v));
      // Ranges count from the start of the data block. With lengths {3, 3} layer 0 has its cache
      // at 0 to 96 and its offset at 96 to 104; layer 1 follows with 104 to 200 and 200 to 208.
      const auto begin = data.size();
      data += floatBytes(cache);
      const auto middle = data.size();
      // Writes the offset as eight bytes, lowest first, the little-endian I64 that safetensors
      // prescribes, whatever the byte order of the host.
      for (int b = 0; b < 8; ++b) data += static_cast<char>((static_cast<std::uint64_t>(offsets[i]) >> (8 * b)) & 0xff);
      const std::string layer = "transformer.layers." + std::to_string(i) + ".self_attn/";
      // The dtype is just a label here: the bytes stay 32-bit floats, so passing "F16" yields a
      // file whose type alone is wrong.
      header += (i ? "," : "") + std::string("\"") + layer + "cache\":{\"dtype\":\"" + dtype +
                "\",\"shape\":[2,1," + std::to_string(lengths[i]) + ",2,2],\"data_offsets\":[" +
                std::to_string(begin) + "," + std::to_string(middle) + "]},\"" + layer +
                "offset\":{\"dtype\":\"I64\",\"shape\":[],\"data_offsets\":[" + std::to_string(middle) + "," +
                std::to_string(data.size()) + "]}";
    }
    return safetensors(header + "}", data);
  }
};

TEST_F(PocketTtsSmallPack, LoadsTablesAndClampsEmbeddedIds) {
  // Two stray bytes after the 12 floats make 50 bytes. Whole floats are counted, 50 / 4 = 12, so
  // the tail is dropped and the table still fits.
  writeBytes(bin() / "text_embed_table.bin", floatBytes({0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2}) + "xy");
  const auto constants = PocketTtsSmallConstants::load(dir_.path());
  EXPECT_EQ(constants.bosEmbedding(), (std::vector<float>{0.5f, -0.5f}));
  // An optional table whose file is absent comes back empty instead of raising an error.
  EXPECT_TRUE(constants.bosBeforeVoice().empty());
  EXPECT_TRUE(constants.speakerProjWeight().empty());
  EXPECT_EQ(constants.voicesDirectory(), dir_.path() / "voices");
  // With 3 rows, id -5 is clamped to row 0 and id 10 to row 2, so ids outside the table neither
  // throw nor read past it.
  EXPECT_EQ(constants.embed({-5, 0, 3 + 7, 1}), (std::vector<float>{0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 1, 1, 1, 1}));
  EXPECT_TRUE(constants.embed({}).empty());

  // A second load is needed to see these files, since the first object keeps the tables it was
  // built with. Four values match d_model; the eight of the projection are two times d_model.
  writeBytes(bin() / "bos_before_voice.bin", floatBytes({1, 2, 3, 4}));
  writeBytes(bin() / "speaker_proj_weight.bin", floatBytes({1, 2, 3, 4, 5, 6, 7, 8}));
  const auto full = PocketTtsSmallConstants::load(dir_.path());
  EXPECT_EQ(full.bosBeforeVoice().size(), 4u);
  EXPECT_EQ(full.speakerProjWeight().size(), 8u);
}

TEST_F(PocketTtsSmallPack, RefusesTablesOfTheWrongSize) {
  // 44 bytes are 11 floats where 3 rows x 4 need 12. The sizes in the error count floats, not
  // bytes.
  writeBytes(bin() / "text_embed_table.bin", std::string(44, '\0'));
  expectLoadError(Kind::invalidSize, "text_embed_table.bin", 12, 11);
  SetUp();
  // 12 bytes are 3 floats, one more than ldim 2: a table that is too long is refused like one that
  // is too short.
  writeBytes(bin() / "bos_emb.bin", std::string(12, '\0'));
  expectLoadError(Kind::invalidSize, "bos_emb.bin", 2, 3);
  SetUp();
  std::filesystem::remove(bin() / "bos_emb.bin");
  expectLoadError(Kind::fileNotFound, "bos_emb.bin");
  SetUp();
  // Being optional covers absence alone. A file that is there but holds no whole float counts 0
  // values and is refused.
  writeBytes(bin() / "speaker_proj_weight.bin", std::string(3, '\0'));
  expectLoadError(Kind::invalidSize, "speaker_proj_weight.bin", 4, 0);
  SetUp();
  // Five floats do not divide into rows of d_model 4; the error gives 4 as the expected size,
  // while the 8 floats of the test above load.
  writeBytes(bin() / "speaker_proj_weight.bin", std::string(20, '\0'));
  expectLoadError(Kind::invalidSize, "speaker_proj_weight.bin", 4, 5);
  SetUp();
  writeBytes(bin() / "bos_before_voice.bin", std::string(12, '\0'));
  expectLoadError(Kind::invalidSize, "bos_before_voice.bin", 4, 3);
  SetUp();
  std::filesystem::remove(bin() / "tokenizer.model");
  expectLoadError(Kind::fileNotFound, "tokenizer.model");
  SetUp();
  // A range error in a record names the file, the member, the value and the permitted range, so
  // the message is compared in full.
  auto zeroWidth = pockettts_small_test::archJson();
  zeroWidth["d_model"] = 0;
  writeBytes(dir_.path() / "arch.json", zeroWidth.dump());
  expectLoadError(Kind::malformed, "arch.json: member \"d_model\" is 0, outside 1 to 16384");
  SetUp();
  // The KV buffers at their limit and one slot past it.
  auto wideCache = pockettts_small_test::tinyArchJson();
  // 256 heads x 1024 values are 262144 per slot, and the limit 2^26 = 67108864 divided by that is
  // exactly 256 slots. A cache of 257 slots is therefore the smallest that exceeds it at this
  // width.
  wideCache["num_kv_heads"] = 256;
  wideCache["head_dim"] = 1024;
  writeBytes(dir_.path() / "arch.json", wideCache.dump());
  writeBytes(dir_.path() / "pocket_state.json", pockettts_small_test::stateJson(12, 4, 6, 257).dump());
  expectLoadError(Kind::malformed,
                  "pocket_state.json: kv_cache_len 257 x 256 heads x 1024 values exceed 67108864 per KV buffer");
  // Exactly 67108864 values still load, which fixes the limit as inclusive.
  writeBytes(dir_.path() / "pocket_state.json", pockettts_small_test::stateJson(12, 4, 6, 256).dump());
  EXPECT_NO_THROW(PocketTtsSmallConstants::load(dir_.path()));
  auto shape = pockettts_small_test::stateJson(12, 4, 6);
  // The wide arch.json is still on disk, as SetUp has not run since. The expected message shows
  // that the zero dimension is what stops this load.
  shape["mimi_state"]["attn0_cache"] = {2, 0, 8};
  writeBytes(dir_.path() / "pocket_state.json", shape.dump());
  expectLoadError(Kind::malformed,
                  "pocket_state.json: member \"attn0_cache\" of \"mimi_state\" has the dimension 0");
}

TEST_F(PocketTtsSmallPack, ListsVoicesOfBothFolders) {
  // Loaded before any voice exists: the names are gathered from the folders at each call, so files
  // written later appear without a reload.
  const auto constants = PocketTtsSmallConstants::load(dir_.path());
  EXPECT_TRUE(constants.voiceNames().empty());  // no voices folder is no error
  // Empty files are enough, because listing goes by file name and does not open them. "alba" lies
  // in both folders to show it is listed once; a name with another ending or with nothing before
  // the ending is left out.
  writeBytes(bin() / "bob.safetensors", "");
  writeBytes(bin() / "alba.safetensors", "");
  writeBytes(dir_.path() / "voices" / "carol.safetensors", "");
  writeBytes(dir_.path() / "voices" / "alba.safetensors", "");
  writeBytes(dir_.path() / "voices" / "notes.txt", "");
  writeBytes(dir_.path() / "voices" / ".safetensors", "");
  writeBytes(dir_.path() / "voices" / "d.safetensors", "");  // the shortest name
  EXPECT_EQ(constants.voiceNames(), (std::vector<std::string>{"alba", "bob", "carol", "d"}));
  EXPECT_TRUE(constants.hasKVSnapshot("bob"));
  // Slashes are removed from the name before the lookup, so "/b/ob" finds "bob".
  EXPECT_TRUE(constants.hasKVSnapshot("/b/ob"));
  // "carol" has conditioning rows in the voices folder but no file in constants_bin, and that does
  // not count as a snapshot.
  EXPECT_FALSE(constants.hasKVSnapshot("carol"));
}

TEST_F(PocketTtsSmallPack, LoadsASnapshotVoiceSplitIntoKeysAndValues) {
  const auto constants = PocketTtsSmallConstants::load(dir_.path());
  // Both layers hold 3 positions and their offsets say 3 too; a snapshot loads only when these
  // agree.
  writeBytes(bin() / "alba.safetensors", snapshot({3, 3}, {3, 3}));
  const auto voice = constants.loadVoice("al/ba");
  EXPECT_EQ(voice.name, "alba");
  EXPECT_EQ(voice.promptLength, 3);
  ASSERT_EQ(voice.kLayers.size(), 2u);
  // 3 positions x 2 heads x 2 values = 12 per layer. The first and last entries of layer 1 check
  // both where the cache is split and that the layers are kept in order.
  ASSERT_EQ(voice.kLayers[1].size(), 12u);
  EXPECT_EQ(voice.kLayers[1].front(), 100.0f);
  EXPECT_EQ(voice.kLayers[1].back(), 111.0f);
  EXPECT_EQ(voice.vLayers[1].front(), -100.0f);
  EXPECT_EQ(voice.vLayers[1].back(), -111.0f);

  // Dropping the slash turns "../alba" into the plain file name "..alba", so the lookup stays
  // inside constants_bin and finds nothing, although "alba" exists.
  expectLoadError(Kind::fileNotFound, "..alba.safetensors", 0, 0, [&] { constants.loadVoice("../alba"); });
}

TEST_F(PocketTtsSmallPack, RefusesSnapshotsThatDoNotFitTheArchitecture) {
  const auto constants = PocketTtsSmallConstants::load(dir_.path());
  // The two sizes matter for invalidSize alone; the other cases leave them at 0.
  struct Case {
    std::string file;
    Kind kind;
    std::string message;
    std::int64_t expected = 0, actual = 0;
  };
  // Some cases pin which check speaks first. Lengths {3, 2} with offsets {3, 1} break two rules,
  // and the layer's own offset is reported before the difference between layers. A cache of shape
  // [2,1,2,2,2] needs 16 x 4 = 64 bytes but spans 60. In the last case n is -1 and the offset
  // bytes also read as -1, so the two agree and the shape check has to refuse it.
  const std::vector<Case> cases = {
      {snapshot({3}, {3}), Kind::malformed, "v.safetensors: missing layer 1"},
      // A layer needs both its cache and its offset.
      {safetensors("{\"transformer.layers.0.self_attn/cache\":{\"dtype\":\"F32\",\"shape\":[2,1,0,2,2],"
                   "\"data_offsets\":[0,0]}}"),
       Kind::malformed, "v.safetensors: missing layer 0"},
      {safetensors("{\"transformer.layers.0.self_attn/offset\":{\"dtype\":\"I64\",\"shape\":[],"
                   "\"data_offsets\":[0,8]}}",
                   std::string(8, '\0')),
       Kind::malformed, "v.safetensors: missing layer 0"},
      {snapshot({3, 2}, {3, 2}), Kind::malformed, "v.safetensors: layers differ in length"},
      {snapshot({3, 2}, {3, 1}), Kind::malformed, "v.safetensors: layer 1 offset 1 != cache length 2"},
      // Heads and head width each in their own place (here 2 and 2): four heads of 2 is no fit.
      {safetensors("{\"transformer.layers.0.self_attn/cache\":{\"dtype\":\"F32\",\"shape\":[2,1,1,4,2],"
                   "\"data_offsets\":[0,64]},\"transformer.layers.0.self_attn/offset\":{\"dtype\":\"I64\","
                   "\"shape\":[],\"data_offsets\":[64,72]}}",
                   std::string(72, '\0')),
       Kind::malformed, "v.safetensors: layer 0 cache shape [2, 1, 1, 4, 2] does not match [2,1,n,2,2] F32"},
      {snapshot({3, 3}, {3, 3}, "F16"), Kind::malformed,
       "v.safetensors: layer 0 cache shape [2, 1, 3, 2, 2] does not match [2,1,n,2,2] F32"},
      {safetensors("{\"transformer.layers.0.self_attn/cache\":{\"dtype\":\"F32\",\"shape\":[2,1,2,2,2],"
                   "\"data_offsets\":[0,60]},\"transformer.layers.0.self_attn/offset\":{\"dtype\":\"I64\","
                   "\"shape\":[1],\"data_offsets\":[60,68]}}",
                   std::string(68, '\0')),
       Kind::invalidSize, "v.safetensors layer 0 cache", 64, 60},
      {safetensors("{\"transformer.layers.0.self_attn/cache\":{\"dtype\":\"F32\",\"shape\":[2,1,0,2,2],"
                   "\"data_offsets\":[0,0]},\"transformer.layers.0.self_attn/offset\":{\"dtype\":\"I64\","
                   "\"shape\":[1],\"data_offsets\":[0,4]}}",
                   std::string(8, '\0')),
       Kind::malformed, "v.safetensors: layer 0 offset is not an I64 scalar"},
      {safetensors("{\"transformer.layers.0.self_attn/cache\":{\"dtype\":\"F32\",\"shape\":[2,1,-1,2,2],"
                   "\"data_offsets\":[0,0]},\"transformer.layers.0.self_attn/offset\":{\"dtype\":\"I64\","
                   "\"shape\":[1],\"data_offsets\":[0,8]}}",
                   std::string(8, '\xff')),
       Kind::malformed, "v.safetensors: layer 0 cache shape [2, 1, -1, 2, 2] does not match [2,1,n,2,2] F32"},
  };
  for (const Case& c : cases) {
    // Every case overwrites the same file, and the constants loaded at the top serve them all.
    writeBytes(bin() / "v.safetensors", c.file);
    expectLoadError(c.kind, c.message, c.expected, c.actual, [&] { constants.loadVoice("v"); });
  }
}

TEST_F(PocketTtsSmallPack, LoadsConditioningRows) {
  const auto constants = PocketTtsSmallConstants::load(dir_.path());
  const auto voices = dir_.path() / "voices";
  // Twelve floats, 48 bytes: three rows at d_model 4. The cases below reuse these bytes under
  // different headers.
  const std::string rows = floatBytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  // A sole tensor is taken whatever its name. The leading 1 of [1,3,4] adds no rows, so the count
  // is 3.
  writeBytes(voices / "solo.safetensors",
             safetensors("{\"speaker\":{\"dtype\":\"F32\",\"shape\":[1,3,4],\"data_offsets\":[0,48]}}", rows));
  const auto solo = constants.loadVoiceConditioning("solo");
  EXPECT_EQ(solo.count, 3);
  EXPECT_EQ(solo.rows.back(), 12.0f);
  // With several tensors the one called "emb" is chosen. Its range starts at byte 16, four floats
  // in, so its first value is 5; the shape may also lack the leading 1.
  writeBytes(voices / "named.safetensors",
             safetensors("{\"x\":{\"dtype\":\"F16\",\"shape\":[1],\"data_offsets\":[0,2]},"
                         "\"emb\":{\"dtype\":\"F32\",\"shape\":[2,4],\"data_offsets\":[16,48]}}",
                         rows));
  EXPECT_EQ(constants.loadVoiceConditioning("named").rows.front(), 5.0f);

  // Two tensors, neither called "emb", leave no rule to choose by, so the load fails instead of
  // taking the first.
  writeBytes(voices / "two.safetensors",
             safetensors("{\"a\":{\"dtype\":\"F32\",\"shape\":[4],\"data_offsets\":[0,16]},"
                         "\"b\":{\"dtype\":\"F32\",\"shape\":[4],\"data_offsets\":[16,32]}}",
                         rows));
  expectLoadError(Kind::malformed, "voices/two.safetensors: no emb tensor", 0, 0,
                  [&] { constants.loadVoiceConditioning("two"); });
  // 6 x 4 values of 2 bytes fill the 48 bytes exactly, so the size is right and the type alone
  // causes the refusal.
  writeBytes(voices / "alba.safetensors",
             safetensors("{\"emb\":{\"dtype\":\"F16\",\"shape\":[1,6,4],\"data_offsets\":[0,48]}}", rows));
  expectLoadError(Kind::malformed, "voices/alba.safetensors: emb [1, 6, 4] F16, expected [..., 4] F32", 0, 0,
                  [&] { constants.loadVoiceConditioning("alba"); });
  // The 12 values would divide into three rows of 4, but the last dimension must itself equal
  // d_model; a width of 6 is not reshaped.
  writeBytes(voices / "wide.safetensors",
             safetensors("{\"emb\":{\"dtype\":\"F32\",\"shape\":[1,2,6],\"data_offsets\":[0,48]}}", rows));
  expectLoadError(Kind::malformed, "voices/wide.safetensors: emb [1, 2, 6] F32, expected [..., 4] F32", 0, 0,
                  [&] { constants.loadVoiceConditioning("wide"); });
  // Slashes are dropped here as well, giving "nobody". The "voices/" prefix tells these errors
  // apart from those of snapshots.
  expectLoadError(Kind::fileNotFound, "voices/nobody.safetensors", 0, 0,
                  [&] { constants.loadVoiceConditioning("no/body"); });
}

}  // namespace
}  // namespace sonwick
