#include "platform/json/Json.h"
#include "platform/json/JsonReader.h"

#include <gtest/gtest.h>

#include <limits>

namespace quillory::json {
namespace {

std::string nested(int depth, std::string_view inner = "1") {
  return std::string(static_cast<std::size_t>(depth), '[') + std::string(inner) +
         std::string(static_cast<std::size_t>(depth), ']');
}

// The whole text through the streaming reader, as a tree; nullopt where the reader refuses it.
std::optional<Json> readWhole(std::string_view text) {
  try {
    JsonReader reader(text);
    Json value = readValue(reader, reader.next());
    if (reader.next() != JsonReader::Token::end) return std::nullopt;
    return value;
  } catch (const SyntaxError&) {
    return std::nullopt;
  }
}

// Whole numbers that fit in 64 bits, written as integers or as floats without a fraction.
TEST(Json, WholeIntegersAreThoseThatFitIn64Bits) {
  const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
      {"0", 0},
      {"-7", -7},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"3.0", 3},
      {"3.5", std::nullopt},
      {"1e3", 1000},
      {"9.2233720368547758e18", std::nullopt},
      {"\"3\"", std::nullopt},
      {"true", std::nullopt},
      {"null", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(wholeInteger(*parse(text)), expected) << text;
  }
}

TEST(Json, NestingBeyondTheLimitIsRefusedByBothReaders) {
  EXPECT_TRUE(parse(nested(kDepthLimit)));
  EXPECT_TRUE(readWhole(nested(kDepthLimit)));
  EXPECT_FALSE(parse(nested(kDepthLimit + 1)));
  EXPECT_FALSE(readWhole(nested(kDepthLimit + 1)));
  // A settings file of 80,000 nested arrays: refused, not a crash when the value is later used.
  EXPECT_FALSE(parse("{\"deep\":" + nested(80'000) + "}"));
  EXPECT_FALSE(readWhole("{\"deep\":" + nested(80'000) + "}"));
  // Brackets inside texts are no nesting.
  const std::string inText = "[\"" + std::string(2000, '[') + "\\\"{{\"]";
  EXPECT_TRUE(parse(inText));
  EXPECT_TRUE(readWhole(inText));
}

// A number past the range of a double makes the text unreadable to parse, and is one null value
// to parseKeepingHugeNumbers, wherever it stands; the largest double, numbers that only lose
// precision or underflow, and numbers inside texts stay as they are.
TEST(Json, HugeNumbersAreNullWhereTheyAreKept) {
  const std::string digits400 = "[" + std::string(400, '9') + "]";
  const struct {
    std::string text;
    std::string kept;
    bool parses;
  } cases[] = {
      {R"({"a": 1.8e308, "b": 2})", R"({"a":null,"b":2})", false},
      {R"({"a": -1.8e308})", R"({"a":null})", false},
      {R"([1e400, "1e400", [2E+999]])", R"([null,"1e400",[null]])", false},
      {digits400, "[null]", false},
      {"1.7976931348623157e308", "1.7976931348623157e+308", true},
      {"1e-400", "0.0", true},
      {R"({"k\"1e999": 3})", R"({"k\"1e999":3})", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto value = parseKeepingHugeNumbers(c.text);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->dump(), c.kept);
    EXPECT_EQ(parse(c.text).has_value(), c.parses);
  }
  EXPECT_FALSE(parseKeepingHugeNumbers(R"({"a": 1.8e308,})"));  // malformed stays malformed
}

// The streaming reader accepts exactly what json::parse accepts, and reads the same values.
TEST(JsonReader, AgreesWithParseOnValidAndDamagedText) {
  const char* texts[] = {
      R"({"a":[1,-2,3.5,-0,1e2,1E-2,18446744073709551615,18446744073709551616,-9223372036854775809]})",
      R"(["\"\\\/\b\f\n\r\t","\u00e9\u20AC\ud83d\ude00","Grüße 😀"])",
      "\xEF\xBB\xBF{\"bom\":true}",
      " \t\r\n{ \"a\" : null , \"b\" : [ ] , \"c\" : { } , \"a\" : false } ",
      "1e-400",
      "\"x\"",
      // damaged
      "", " ", "{", "[1,]", "{\"a\":1,}", "{\"a\" 1}", "{a:1}", "[01]", "[1.]", "[.5]", "[+1]", "[1e]", "[-]",
      "1e400", "[1] [2]", "[1]x", "tru", "nul", "[\"\\ud800\"]", "[\"\\udc00\"]", "[\"\\ud800\\u0041\"]",
      "[\"\\x\"]", "[\"\\u12g4\"]", "[\"a\nb\"]", "[\"\xC3\"]", "[\"\xC0\xAF\"]", "[\"\xED\xA0\x80\"]",
      "[\"\xF4\x90\x80\x80\"]", "[\"open]", "{\"a\":1]", "[1}",
  };
  for (const char* text : texts) {
    const auto expected = parse(text);
    const auto streamed = readWhole(text);
    ASSERT_EQ(expected.has_value(), streamed.has_value()) << text;
    if (!expected) continue;
    EXPECT_EQ(*streamed, *expected) << text;
    EXPECT_EQ(streamed->dump(), expected->dump()) << text;  // the same integer and floating kinds
  }
}

TEST(JsonReader, SkipsTheRestOfAValueFromAnyDepth) {
  JsonReader reader(R"([{"a":[1,{"b":2}],"c":3},"next"])");
  ASSERT_EQ(reader.next(), JsonReader::Token::beginArray);
  const int depth = reader.depth();
  ASSERT_EQ(reader.next(), JsonReader::Token::beginObject);
  ASSERT_EQ(reader.next(), JsonReader::Token::key);
  ASSERT_EQ(reader.next(), JsonReader::Token::beginArray);  // a decoder gives up here
  reader.skipTo(depth);
  ASSERT_EQ(reader.next(), JsonReader::Token::string);
  EXPECT_EQ(reader.text(), "next");
  EXPECT_EQ(reader.next(), JsonReader::Token::endArray);
  EXPECT_EQ(reader.next(), JsonReader::Token::end);
}

}  // namespace
}  // namespace quillory::json
