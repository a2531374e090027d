/*
 * Runs both tone rewriters over short syllable strings and compares the resulting tones. `parse`
 * turns a string such as "bu4 dui4" into syllables, the rewriter changes them in place, and
 * `tones` joins the digits for comparison. The second test adds word ranges and tags, and ends
 * with lists whose counts do not match.
 */
#include <gtest/gtest.h>

#include "speech/tts/frontend/mandarin/MandarinToneSandhi.h"

namespace sonwick {
namespace {

using Syllables = std::vector<MandarinPinyinNormalizer::Syllable>;

// "bu4 dui4" -> syllables.
Syllables parse(const std::string& text) {
  Syllables out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    // The last character of a token is its tone digit: "bu4" gives the base "bu" and the tone 4.
    // An empty token would break the length, so exactly one space separates syllables.
    out.push_back({text.substr(start, end - start - 1), text[end - 1] - '0'});
    start = end + 1;
  }
  return out;
}

std::string tones(const Syllables& syllables) {
  std::string out;
  for (const auto& s : syllables) out += std::to_string(s.tone);
  return out;
}

TEST(MandarinToneSandhi, WithoutWords) {
  // In yi1 yi1 yi1 the first two each see an unchanged 1 after them and become 4, while the last
  // has no successor and stays 1.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},         {"ni3", "3"},           {"bu4 bu4", "24"},       {"bu4 dui4", "24"},   {"bu4 hao3", "43"},
      {"yi1 ge4", "24"}, {"yi1 tian1", "41"},   {"yi1 nian2", "42"},     {"yi1 qi3", "43"},    {"yi1 de5", "15"},
      {"hao3 yi1", "31"}, {"ni3 hao3", "23"},   {"a3 b3 c3", "223"},     {"a3 b3 c4 d3 e3", "23423"},
      {"shi4 bu4 shi4", "424"}, {"yi1 yi1 yi1", "441"},
  };
  for (const auto& [in, out] : cases) {
    Syllables syllables = parse(in);
    MandarinToneSandhi::apply(syllables);
    EXPECT_EQ(tones(syllables), out) << in;
  }
  // The flags set here must survive the change of tone, so the whole syllable is compared below.
  Syllables erhua = {{"bu", 4, true, true}, {"dui", 4}};
  MandarinToneSandhi::apply(erhua);
  EXPECT_EQ(erhua[0], (MandarinPinyinNormalizer::Syllable{"bu", 2, true, true}));
}

TEST(MandarinToneSandhi, WithWordsAndTags) {
  using Range = MandarinToneSandhiPOS::WordRange;
  // Equal syllables recur with different ranges: a3 b3 c3 gives 223 when split after b, but 323
  // when split after a, since b has then already become 2.
  const struct {
    std::string syllables;
    std::vector<Range> words;
    std::vector<std::string> tags;
    std::string tones;
  } cases[] = {
      {"shi4 bu4 shi4", {{0, 3}}, {"v"}, "444"},
      {"yi1 ge4", {{0, 1}, {1, 2}}, {"m", "q"}, "14"},
      {"yi1 ge4", {{0, 2}}, {"m"}, "24"},
      {"yi1 ge4", {}, {}, "24"},
      {"a3 b3 c3", {{0, 2}, {2, 3}}, {"n", "n"}, "223"},
      {"a3 b3 c3", {{0, 1}, {1, 3}}, {"n", "n"}, "323"},
      {"a3 b3", {{0, 1}, {1, 2}}, {"n", "n"}, "23"},
      {"a3 b3", {}, {}, "33"},  // no word: no third-tone rule
      {"a3 b3", {{0, 0}, {0, 1}, {1, 2}}, {"x", "n", "n"}, "23"},  // a word of no syllables has no edge
      {"a3 b3", {{0, 1}, {1, 2}, {2, 2}}, {"n", "n", "x"}, "23"},
      {"bu4 dui4", {{0, 2}}, {"d"}, "24"},
  };
  for (const auto& c : cases) {
    Syllables syllables = parse(c.syllables);
    MandarinToneSandhiPOS::apply(syllables, c.words, c.tags);
    EXPECT_EQ(tones(syllables), c.tones) << c.syllables;
  }
  Syllables one = parse("yi1");
  MandarinToneSandhiPOS::apply(one, {{0, 1}}, {});  // mismatched counts are not looked at below two
  EXPECT_EQ(tones(one), "1");
  Syllables mismatched = parse("yi1 ge4");
  // The death test runs the call in a child process and looks for the text on its stderr, so the
  // abort does not end the test run.
  EXPECT_DEATH(MandarinToneSandhiPOS::apply(mismatched, {{0, 2}}, {}), "differ");
}

}  // namespace
}  // namespace sonwick
