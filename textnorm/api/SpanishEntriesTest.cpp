// Spanish through the C entries: the sentence entry, and the round trip from digits to spoken
// words (the finite-state grammars) and back to the value (the cardinal reading).
#include "textnorm/api/Nemo.h"
#include "textnorm/api/TakenString.h"
#include "textnorm/itn/es/Cardinal.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using textnorm::testing::taken;

TEST(SpanishEntries, SentencesIgnoreTheEnglishOptions) {
  for (const int flags : {0, 1}) {
    EXPECT_EQ(taken(nemo_normalize_sentence_lang_with_options("pagué veinte euros el cinco de mayo", "es", flags, 0,
                                                              flags, flags)),
              "pagué €20 el 5 de mayo")
        << flags;
  }
  EXPECT_EQ(taken(nemo_normalize_sentence_lang_with_options("veinte euros", "es", 0, 1, 0, 0)), "\u20AC20") << "span 1 grows";
}

TEST(SpanishEntries, SpokenNumbersReadBackAsTheirValues) {
  std::vector<long long> values;
  for (long long n = 0; n <= 1000; ++n) values.push_back(n);
  for (long long p = 1; p <= 1000000000000LL; p *= 10) values.push_back(p);
  std::mt19937_64 random(57);
  std::uniform_int_distribution<long long> below(0, 999999999999LL);
  for (int i = 0; i < 200; ++i) values.push_back(below(random));
  for (const long long n : values) {
    // Ten or eleven digits in one run but a round number are a telephone number's, said digit by
    // digit.
    if (n >= 1000000000 && n <= 99999999999 && n % 1000 != 0) continue;
    const std::string spoken = taken(nemo_tn_fst(std::to_string(n).c_str(), "es"));
    const auto read = textnorm::itn::es::cardinal::words_to_number(spoken);
    ASSERT_TRUE(read.has_value()) << n << " spoken as '" << spoken << "'";
    EXPECT_EQ(static_cast<long long>(*read), n) << n << " spoken as '" << spoken << "'";
  }
}

}  // namespace
