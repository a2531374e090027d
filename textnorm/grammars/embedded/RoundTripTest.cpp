// The written-to-spoken grammars against the spoken-to-written readers of the same language: the
// reader gives back the number the grammar said.
#include "textnorm/grammars/embedded/EmbeddedGrammars.h"

#include "textnorm/pipelines/Pipelines.h"
#include "textnorm/itn/hi/Cardinal.h"
#include "textnorm/itn/ja/Cardinal.h"
#include "textnorm/itn/zh/Cardinal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace textnorm::grammars {
namespace {

// 0 to 1,000, the powers of ten to 10^12 and 200 seeded numbers below 10^12.
std::vector<std::int64_t> numbers() {
  std::vector<std::int64_t> out;
  for (std::int64_t n = 0; n <= 1000; ++n) out.push_back(n);
  for (std::int64_t p = 10000; p <= 1000000000000; p *= 10) out.push_back(p);
  std::mt19937_64 random(57);
  std::uniform_int_distribution<std::int64_t> below(1, 999999999999);
  for (int i = 0; i < 200; ++i) out.push_back(below(random));
  return out;
}

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

// Ten digits from 6 to 9 are an Indian mobile number, eleven from 13 to 19 a Chinese one: said
// digit by digit.
bool indianMobile(std::int64_t n) { return n >= 6000000000 && n <= 9999999999; }
bool chineseMobile(std::int64_t n) { return n >= 13000000000 && n <= 19999999999; }
// Any other run of ten or eleven digits but a round one is said digit by digit before the Hindi
// grammars read it (pipelines' SpelledCodesTest).
bool telephoneRun(std::int64_t n) { return n >= 1000000000 && n <= 99999999999 && n % 1000 != 0; }

TEST(RoundTrip, HindiReaderGivesBackEveryNumberTheGrammarSays) {
  int wrong = 0;
  for (const std::int64_t n : numbers()) {
    if (indianMobile(n) || telephoneRun(n)) continue;
    const std::string said = fst::normalize_lang(embedded_grammars(), std::to_string(n), "hi").value();
    const auto pieces = words(said);
    const std::vector<std::string_view> views(pieces.begin(), pieces.end());
    const auto read = itn::hi::cardinal::words_to_number(views);
    if (read != n && ++wrong <= 10) ADD_FAILURE() << n << ": " << said;
  }
  EXPECT_EQ(wrong, 0);
}

TEST(RoundTrip, JapaneseAndChineseReadersGiveBackEveryNumberTheGrammarsSay) {
  for (const char* code : {"ja", "zh"}) {
    int wrong = 0;
    for (const std::int64_t n : numbers()) {
      if (std::string(code) == "zh" && chineseMobile(n)) continue;
      const std::string said = fst::normalize_lang(embedded_grammars(), std::to_string(n), code).value();
      const auto read = std::string(code) == "ja" ? itn::ja::cardinal::kanji_to_number(said) : itn::zh::cardinal::zh_to_number(said);
      if (read != n && ++wrong <= 10) ADD_FAILURE() << code << " " << n << ": " << said;
    }
    EXPECT_EQ(wrong, 0) << code;
  }
}

}  // namespace
}  // namespace textnorm::grammars
