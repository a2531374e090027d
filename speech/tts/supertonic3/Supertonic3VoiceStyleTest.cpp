/*
 * Tests loading by building a valid style in memory, spoiling a copy in a chosen way, writing it
 * to a temporary folder and reading it back. The expected errors are compared by kind and, where
 * the wording is fixed, by their whole message. The mapping between voice names, enum values and
 * file names is tested without files. The reader of the indexer file is tested here as well,
 * because it needs the same folder and write helper.
 */
#include "speech/tts/supertonic3/Supertonic3VoiceStyle.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/json/Json.h"
#include "speech/tts/supertonic3/Supertonic3Error.h"
#include "speech/tts/supertonic3/Supertonic3UnicodeProcessor.h"
#include "platform/files/PrivateTempDir.h"

namespace sonwick {
namespace {

using quillory::json::Json;

// A component of the given dims whose values count up from `first`, nested outermost first;
// `drop` values are left off the end.
Json component(const std::vector<int>& dims, float first, int drop = 0) {
  Json data = Json::array();
  float next = first;
  // Needs exactly three dims. {1, 50, 256} with a drop of 1 leaves 12799 values to hand out.
  int remaining = dims[0] * dims[1] * dims[2] - drop;
  for (int a = 0; a < dims[0]; ++a) {
    Json middle = Json::array();
    for (int b = 0; b < dims[1]; ++b) {
      Json inner = Json::array();
      // When the values run out, the row ends early but is still added, so the nesting stays three
      // levels deep and only the count is wrong.
      for (int c = 0; c < dims[2] && remaining > 0; ++c, --remaining) inner.push_back(next++);
      middle.push_back(inner);
    }
    data.push_back(middle);
  }
  return {{"data", data}, {"dims", dims}, {"type", "float32"}};
}

// The two components start at 0 and 0.5, so values that end up in the wrong one are noticed. All
// of these numbers are exact in a float, which allows comparison with EXPECT_EQ.
Json style() { return {{"style_ttl", component({1, 50, 256}, 0)}, {"style_dp", component({1, 8, 16}, 0.5F)}}; }

class Supertonic3VoiceStyleTest : public ::testing::Test {
 protected:
  std::filesystem::path write(const std::string& name, const std::string& content) {
    const auto path = folder_.path() / name;
    // The stream is a temporary that is flushed and closed at the end of this statement, so the
    // content is on file before the path is handed to a loader.
    std::ofstream(path) << content;
    return path;
  }

  quillory::files::PrivateTempDir folder_{"supertonic3-voice-style-test"};
};

TEST_F(Supertonic3VoiceStyleTest, LoadsAndFlattensBothComponents) {
  const auto loaded = Supertonic3VoiceStyle::load(write("custom.voice.json", style().dump()));
  // Only the last extension is removed, so a dot inside the name survives.
  EXPECT_EQ(loaded.name, "custom.voice");
  ASSERT_EQ(loaded.ttlValues.size(), 12800U);
  EXPECT_EQ(loaded.ttlValues[0], 0.0F);
  EXPECT_EQ(loaded.ttlValues[255], 255.0F);  // the first row's 256 numbers come first
  EXPECT_EQ(loaded.ttlValues[12799], 12799.0F);
  EXPECT_EQ(loaded.ttlDims, (std::vector<int>{1, 50, 256}));
  ASSERT_EQ(loaded.dpValues.size(), 128U);
  // The last of the 1 * 8 * 16 = 128 values, counted up from 0.5.
  EXPECT_EQ(loaded.dpValues[127], 127.5F);
  EXPECT_EQ(loaded.dpDims, (std::vector<int>{1, 8, 16}));

  // The value count is checked only when the style is shaped into a tensor.
  Json shortTtl = style();
  // The dims still say 12800 values while the data holds 12799, and loading must succeed.
  shortTtl["style_ttl"] = component({1, 50, 256}, 0, 1);
  EXPECT_EQ(Supertonic3VoiceStyle::load(write("short.json", shortTtl.dump())).ttlValues.size(), 12799U);
}

TEST_F(Supertonic3VoiceStyleTest, ReportsUnreadableUndecodableAndMisshapenFiles) {
  Json noType = style();
  noType["style_dp"].erase("type");
  Json flatTtl = style();
  // Only the dims change and the data keeps its three levels, so decoding succeeds and the shape
  // check is what fails.
  flatTtl["style_ttl"]["dims"] = {50, 256};
  // Copied after "style_ttl" was spoiled, so this style has two faults; the expected message names
  // "style_ttl", which is tested first.
  Json bothWrong = flatTtl;
  bothWrong["style_dp"]["dims"] = {8, 16};
  Json dpWrong = style();
  // The product is still 128, which shows that the dims are compared one by one and not by their
  // total.
  dpWrong["style_dp"]["dims"] = {1, 16, 8};
  Json stringValue = style();
  stringValue["style_dp"]["data"][0][0][0] = "x";
  const std::string folder = folder_.path().string();
  // An empty message means that the exact wording isn't compared, only that the text holds the
  // file's name followed by "decode: ".
  struct Case {
    std::string name;
    std::string content;
    Supertonic3Error::Kind kind;
    std::string message;
  } cases[] = {
      {"missing.json", "", Supertonic3Error::Kind::voiceStyleLoadFailed,
       "Supertonic3 voice style load failed at " + folder + "/missing.json: No such file or directory"},
      {"broken.json", "{\"style_ttl\":", Supertonic3Error::Kind::voiceStyleLoadFailed,
       "Supertonic3 voice style load failed at " + folder + "/broken.json: decode: malformed JSON"},
      {"notype.json", noType.dump(), Supertonic3Error::Kind::voiceStyleLoadFailed, ""},
      {"string.json", stringValue.dump(), Supertonic3Error::Kind::voiceStyleLoadFailed, ""},
      {"flat.json", flatTtl.dump(), Supertonic3Error::Kind::voiceStyleShapeMismatch,
       "Supertonic3 voice style style_ttl shape mismatch: expected [1, 50, 256], got [50, 256]"},
      {"both.json", bothWrong.dump(), Supertonic3Error::Kind::voiceStyleShapeMismatch,
       "Supertonic3 voice style style_ttl shape mismatch: expected [1, 50, 256], got [50, 256]"},
      {"dp.json", dpWrong.dump(), Supertonic3Error::Kind::voiceStyleShapeMismatch,
       "Supertonic3 voice style style_dp shape mismatch: expected [1, 8, 16], got [1, 16, 8]"},
  };
  for (const auto& c : cases) {
    // The missing file must not be written, so only its path is formed.
    const auto path = c.name == "missing.json" ? folder_.path() / c.name : write(c.name, c.content);
    try {
      Supertonic3VoiceStyle::load(path);
      // Unlike FAIL, this doesn't leave the function, so the remaining cases still run.
      ADD_FAILURE() << c.name << " loaded";
    } catch (const Supertonic3Error& error) {
      EXPECT_EQ(error.kind(), c.kind) << c.name;
      if (!c.message.empty()) {
        EXPECT_EQ(std::string(error.what()), c.message);
      } else {
        EXPECT_NE(std::string(error.what()).find(c.name + ": decode: "), std::string::npos) << error.what();
      }
    }
  }
}

TEST(Supertonic3VoicesTest, NamesAndFiles) {
  using namespace Supertonic3Voices;
  EXPECT_EQ(fromName("f2"), Supertonic3Voice::f2);
  EXPECT_EQ(fromName("M3"), Supertonic3Voice::m3);
  // "F6" is one past the last F voice and must not run on into the M voices.
  EXPECT_EQ(fromName("F6"), std::nullopt);
  EXPECT_EQ(fromName(""), std::nullopt);
  // The same letters in upper case would match: only fromName changes the case before comparing.
  EXPECT_EQ(fromRawValue("m3"), std::nullopt);
  EXPECT_EQ(fromRawValue("M5"), Supertonic3Voice::m5);
  EXPECT_EQ(defaultVoice, Supertonic3Voice::m1);
  EXPECT_EQ(fileName(defaultVoice), "voice_styles/M1.json");
  // Checking the first and last entries catches a list of voices that has shifted against the list
  // of names.
  EXPECT_EQ(rawValue(allCases.front()), "F1");
  EXPECT_EQ(rawValue(allCases.back()), "M5");
}

TEST_F(Supertonic3VoiceStyleTest, IndexerFileIsAnArrayOfIntegers) {
  // 9007199254740993 is 2^53 + 1, which a double can't hold, so the entry comes back intact only
  // if it never passes through floating point. The -1 shows that negative entries are accepted.
  EXPECT_EQ(Supertonic3UnicodeProcessor::readIndexer(write("ok.json", "[5, -1, 9007199254740993]")),
            (std::vector<std::int64_t>{5, -1, 9007199254740993}));
  // Covers a wrong outer type, a fraction among integers and text that is cut short. The entry
  // number in the message counts from zero, so 2.5 is entry 1.
  const std::pair<const char*, const char*> failures[] = {
      {"{\"a\": 1}", "Supertonic3 unicode_indexer.json load failed: expected a JSON array of integers"},
      {"[1, 2.5]", "Supertonic3 unicode_indexer.json load failed: entry 1 is not an integer"},
      {"[1,", "Supertonic3 unicode_indexer.json load failed: malformed JSON"},
  };
  for (const auto& [content, message] : failures) {
    try {
      // Each round overwrites the same file, as opening the stream empties it first.
      Supertonic3UnicodeProcessor::readIndexer(write("bad.json", content));
      ADD_FAILURE() << content << " was read";
    } catch (const Supertonic3Error& error) {
      EXPECT_EQ(error.kind(), Supertonic3Error::Kind::unicodeIndexerLoadFailed);
      EXPECT_STREQ(error.what(), message);
    }
  }
  // For an absent file only the exception type is tested, not its kind or message.
  EXPECT_THROW(Supertonic3UnicodeProcessor::readIndexer(folder_.path() / "absent.json"), Supertonic3Error);
}

}  // namespace
}  // namespace sonwick
