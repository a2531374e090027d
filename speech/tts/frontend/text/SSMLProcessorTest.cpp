#include <gtest/gtest.h>

#include "speech/tts/frontend/text/SSMLProcessor.h"

namespace sonwick {
namespace {

using Strings = std::vector<std::string>;

TEST(SSMLProcessorTest, ElementsBecomeTheirSpokenText) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"Good morning", "Good morning"},
      {"a < b", "a < b"},
      {"<sub alias=\"World Health Organization\">WHO</sub>", "World Health Organization"},
      {"<say-as interpret-as=\"cardinal\">42</say-as>", "forty-two"},
      {"<say-as interpret-as='date' format='dmy'>25/12/2024</say-as>", "twenty-fifth December twenty twenty-four"},
      {"<SUB ALIAS='x'>y</SUB>", "x"},
      {"<sub alias=\"x'>y</sub>", "x"},  // either quote closes
      {"<sub>y</sub>", "<sub>y</sub>"},
      {"<sub alias=\"x\"/>", "<sub alias=\"x\"/>"},
      {"<phoneme>w</phoneme>", "<phoneme>w</phoneme>"},
      {"<phoneme alphabet=\"ipa\">w</phoneme>", "<phoneme alphabet=\"ipa\">w</phoneme>"},
      {"<sub alias=\"a\">b<i>c</i></sub>", "<sub alias=\"a\">b<i>c</i></sub>"},
      {"<speak>Hi <sub alias=\"there\">t</sub></speak>", "<speak>Hi there</speak>"},
      {"&amp; <sub alias=\"&lt;\">x</sub>", "&amp; &lt;"},
      {"<say-as interpret-as=\"unknown\"> 5 </say-as>", " 5 "},
      // Attributes: after any white space, up to the first ">"; a name starts a word; white space
      // may stand around "=".
      {"<sub\nalias=\"x\">y</sub>", "x"},
      {"<sub alias=\"a\" <sub alias=\"b\">x</sub>", "a"},
      {"<sub xalias=\"a\" alias = 'b'>y</sub>", "b"},
      {"<sub _alias=\"a\" 1alias=\"b\" \u00E9alias=\"c\" alias=\"d\">y</sub>", "d"},  // each kind of word character
      {"<sub \u0301alias=\"a\" alias=\"b\">y</sub>", "a"},  // a mark is looked through to the space
      // Unclosed elements stay; the search goes on after them.
      {"<say-as interpret-as=\"cardinal\"<say-as interpret-as=\"cardinal\"<sub alias=\"x\">y</sub>",
       "<say-as interpret-as=\"cardinal\"<say-as interpret-as=\"cardinal\"x"},
      {"<sub alias=\"x\">y</sub", "<sub alias=\"x\">y</sub"},
  };
  for (const auto& c : cases) {
    const auto result = SSMLProcessor::process(c.text);
    EXPECT_EQ(result.text, c.expected) << c.text;
    EXPECT_TRUE(result.phoneticOverrides.empty()) << c.text;
  }
}

TEST(SSMLProcessorTest, PhonemeOverrides) {
  auto result = SSMLProcessor::process("Say <phoneme alphabet=\"ipa\" ph=\"təˈmeɪtoʊ\">tomato</phoneme> now");
  EXPECT_EQ(result.text, "Say tomato now");
  ASSERT_EQ(result.phoneticOverrides.size(), 1u);
  const auto& entry = result.phoneticOverrides[0];
  EXPECT_EQ(entry.wordIndex, 1);
  EXPECT_EQ(entry.tokens, Strings{"təˈmeɪtoʊ"});
  EXPECT_EQ(entry.scalarTokens, (Strings{"t", "ə", "ˈ", "m", "e", "ɪ", "t", "o", "ʊ"}));
  EXPECT_EQ(entry.raw, "təˈmeɪtoʊ");
  EXPECT_EQ(entry.word, "tomato");

  result = SSMLProcessor::process("<phoneme alphabet=\"x-sampa\" ph=\" t ə m\"> w </phoneme>");
  EXPECT_EQ(result.text, " w ");
  EXPECT_EQ(result.phoneticOverrides[0].tokens, (Strings{"t", "ə", "m"}));
  EXPECT_EQ(result.phoneticOverrides[0].scalarTokens.size(), 6u);
  EXPECT_EQ(result.phoneticOverrides[0].word, "w");

  result = SSMLProcessor::process("<phoneme ph=\"\">y</phoneme>");
  EXPECT_EQ(result.phoneticOverrides[0].tokens, Strings{""});
  EXPECT_TRUE(result.phoneticOverrides[0].scalarTokens.empty());

  // Word indices count the words of the returned text.
  struct Case {
    const char* text;
    std::vector<std::int64_t> indices;
  };
  const Case cases[] = {
      {"It's <phoneme ph=\"x\">y</phoneme>", {1}},
      {"It\u2019s <phoneme ph=\"x\">y</phoneme>", {2}},  // the right quotation mark ends a word
      {"foo<phoneme ph=\"x\">y</phoneme>", {0}},
      {"\U0001F600 # <phoneme ph=\"x\">y</phoneme>", {2}},
      {"<sub alias=\"World Health Organization\">WHO</sub> said <phoneme ph=\"x\">y</phoneme>", {4}},
      {"<phoneme ph=\"b\">two</phoneme> <phoneme ph=\"a\">one</phoneme>", {0, 1}},
      // A content that begins with a mark extends the character before the element.
      {"a<phoneme ph=\"x\">\u0301b</phoneme> <phoneme ph=\"y\">c</phoneme>", {0, 1}},
      // ... and may make it no word character: an apostrophe with a mark.
      {"x '<phoneme ph=\"1\">\u0301</phoneme> <phoneme ph=\"2\">b</phoneme>", {1, 1}},
  };
  for (const auto& c : cases) {
    std::vector<std::int64_t> indices;
    for (const auto& entry : SSMLProcessor::process(c.text).phoneticOverrides) indices.push_back(entry.wordIndex);
    EXPECT_EQ(indices, c.indices) << c.text;
  }
  // Every apostrophe keeps its word whole; a look-alike mark ends it.
  for (const auto& [mark, index] : std::vector<std::pair<std::string, std::int64_t>>{
           {"'", 1}, {"\u02BC", 1}, {"\u201B", 1}, {"\u2035", 1}, {"\u2032", 1},
           {"\u2033", 2}, {"`", 2}, {"\u00B4", 2}}) {
    const auto overrides = SSMLProcessor::process("It" + mark + "s <phoneme ph=\"x\">y</phoneme>").phoneticOverrides;
    ASSERT_EQ(overrides.size(), 1u) << mark;
    EXPECT_EQ(overrides[0].wordIndex, index) << mark;
  }
  // Equal indices keep the later element first.
  result = SSMLProcessor::process("<phoneme ph=\"1\">a</phoneme><phoneme ph=\"2\">b</phoneme>");
  ASSERT_EQ(result.phoneticOverrides.size(), 2u);
  EXPECT_EQ(result.phoneticOverrides[0].raw, "2");
  EXPECT_EQ(result.phoneticOverrides[1].raw, "1");
}

}  // namespace
}  // namespace sonwick
