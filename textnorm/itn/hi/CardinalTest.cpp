#include "textnorm/itn/hi/Cardinal.h"

#include <gtest/gtest.h>

#include <limits>

namespace textnorm::itn::hi::cardinal {
namespace {

std::string repeated(std::string_view word, std::size_t count) {
  std::string out;
  for (std::size_t k = 0; k < count; ++k) {
    if (k > 0) out += ' ';
    out += word;
  }
  return out;
}

TEST(HindiCardinal, WordsToNumber) {
  const struct {
    const char* words;
    std::optional<std::int64_t> value;
  } cases[] = {
      {"तीन करोड़ बीस लाख", 32000000}, {"सौ सौ", 200}, {"दस लाख हजार", 1001000}, {"हजार सौ दो", 1102},
      {"बीस हजार सौ", 20100}, {"हज़ार हजार", 2000}, {"नौ अरब", 9000000000}, {"शून्य", 0}, {"अठाहरवीं", 18},
      {"साढ़े तीन सौ", 350}, {"सवा सौ", 125}, {"ढाई हजार", 2500}, {"डेढ़ लाख", 150000}, {"पौने दो सौ", 175},
      {"साढ़े तीन लाख पचास हजार", 350500}, {"सवा दो लाख दस", 225010}, {"साढ़े तीन", 3}, {"पौने तीन", 3},
      {"ढाई तीन", 4}, {"पौने शून्य सौ", -25},
      {"", std::nullopt}, {"दो तीन", std::nullopt}, {"दो हजार ढाई सौ", std::nullopt}, {"ढाई", std::nullopt},
      {"एक", 1}, {"पांचवां", std::nullopt}, {"Five", std::nullopt},
      // Just inside 64 bits, and past it: no value, never a wrapped one.
      {"नौ सौ करोड़ अरब", 9000000000000000000}, {"दस सौ करोड़ अरब", std::nullopt},
      {"नौ सौ करोड़ अरब नौ सौ करोड़ अरब", std::nullopt}, {"निन्यानवे सौ हजार लाख करोड़ अरब", std::nullopt},
      {"नौ अरब अरब", 10000000000},
  };
  for (const auto& c : cases) EXPECT_EQ(words_to_number(split_words(c.words)), c.value) << c.words;
  EXPECT_EQ(find_lowest_scale(split_words("दो लाख दस सौ")), 100);
  EXPECT_EQ(find_lowest_scale({}), 1);
}

TEST(HindiCardinal, ARunLongerThanTheCapHasNoValue) {
  EXPECT_EQ(words_to_number(split_words(repeated("सौ", kMaxRunWords))), 6400);
  EXPECT_EQ(words_to_number(split_words(repeated("सौ", kMaxRunWords + 1))), std::nullopt);
}

TEST(HindiCardinal, DevanagariDigits) {
  EXPECT_EQ(to_devanagari(0), "०");
  EXPECT_EQ(to_devanagari(-42), "-४२");
  EXPECT_EQ(to_devanagari(1234567890), "१२३४५६७८९०");
  EXPECT_EQ(to_devanagari(std::numeric_limits<std::int64_t>::min()), "-९२२३३७२०३६८५४७७५८०८");
  EXPECT_EQ(ascii_to_devanagari_digits("Room 12b"), "Room १२b");
  EXPECT_EQ(digits_to_devanagari({0, 9, 5}), "०९५");
  EXPECT_EQ(digits_to_devanagari({}), "");
}

TEST(HindiCardinal, ProcessRewritesEveryRun) {
  const struct {
    std::string text, written;
  } cases[] = {
      {"दो सौ", "२००"},
      {"मेरे पास दो सौ पचास रुपये हैं", "मेरे पास २५० रुपये हैं"},
      {"तीन करोड़ बीस लाख पाँच हज़ार एक सौ ग्यारह रुपये।", "३२००५१११ रुपये।"},
      {"साढ़े तीन सौ,", "३५०,"}, {"पौने दो सौ रुपये", "१७५ रुपये"}, {"डेढ़ सौ", "१५०"}, {"ढाई हजार", "२५००"},
      {"शून्य", "०"}, {"हजार", "१०००"}, {"हज़ार हजार", "२०००"}, {"नौ अरब", "९०००००००००"},
      {"ढाई", "ढाई"}, {"डेढ़", "डेढ़"}, {"साढ़े", "साढ़े"}, {"साढ़े सात", "७"}, {"ढाई तीन", "४"},
      {"सौ, दो", "१०२"}, {"दो, तीन", "२, ३"}, {"दो सौ। तीन", "२ सौ। ३"}, {"सौ,,", "सौ,,"},
      {"दो हजार, तीन", "२००३"}, {"एक दो तीन चार", "१ २ ३ ४"},
      {repeated("सौ", 17), "१५०० २००"},
      {repeated("एक", 14) + " सौ", repeated("१", 13) + " १००"},
      {"  दो   सौ  ", "२००"}, {"   ", "   "}, {"", ""}, {"a \t b", "a b"},
      // The largest run that fits is taken: the last scale word overflows and stands alone.
      {"निन्यानवे सौ हजार लाख करोड़ अरब", "९९०००००००००० १००००००००००००००००"},
  };
  for (const auto& c : cases) EXPECT_EQ(process(c.text), c.written) << c.text;
}

TEST(HindiCardinal, ATextOfScaleWordsCostsNoStack) {
  // Read as one run, a hundred thousand "सौ" once nested a call per word.
  const std::string text = repeated("सौ", 100000);
  const std::string written = process(text);
  EXPECT_EQ(written, repeated("१५००", 6666) + " १०००");
}

}  // namespace
}  // namespace textnorm::itn::hi::cardinal
