// French through the C interface: sentences spoken to written, and the round trip of the French
// number reader over what the finite-state grammars say for a number.
#include "textnorm/api/Nemo.h"
#include "textnorm/api/TakenString.h"
#include "textnorm/itn/fr/Cardinal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using textnorm::testing::taken;

TEST(FrenchEntries, SentencesIgnoreTheEnglishOptions) {
  const char* text = "il fait moins dix degrés celsius depuis minuit dix";
  const char* written = "il fait -10 \u00B0C depuis 0 h 10";
  EXPECT_EQ(taken(nemo_normalize_sentence_lang_with_options(text, "fr", 0, 0, 0, 0)), written);
  EXPECT_EQ(taken(nemo_normalize_sentence_lang_with_options(text, "fr", 1, 0, 1, 1)), written);
  EXPECT_EQ(taken(nemo_normalize_sentence_lang_with_options("vingt et un", "fr", 0, 1, 0, 0)), "21");
}

// The spoken number the French grammars give for n reads back as n (a run said digit by digit
// aside). Zero is no number to the
// reader (a total of zero gives nothing), so it is checked as the word the grammars say.
TEST(FrenchEntries, ReaderRoundTripsTheGrammarsCardinals) {
  std::vector<std::int64_t> values;
  for (std::int64_t n = 1; n <= 1000; ++n) values.push_back(n);
  for (std::int64_t p = 10; p <= 1000000000000; p *= 10) values.push_back(p);
  std::mt19937_64 random(57);
  std::uniform_int_distribution<std::int64_t> below(1, 999999999999);
  for (int i = 0; i < 200; ++i) values.push_back(below(random));
  int failures = 0;
  for (const auto n : values) {
    // Ten or eleven digits in one run but a round number are a telephone number's, said digit by
    // digit.
    if (n >= 1000000000 && n <= 99999999999 && n % 1000 != 0) continue;
    const std::string spoken = taken(nemo_tn_fst(std::to_string(n).c_str(), "fr"));
    const auto read = textnorm::itn::fr::cardinal::words_to_number(spoken);
    if (read && *read == n) continue;
    if (++failures > 20) continue;
    ADD_FAILURE() << n << " -> '" << spoken << "' -> " << (read ? textnorm::itn::en::to_decimal(*read) : "-");
  }
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(taken(nemo_tn_fst("0", "fr")), "z\u00E9ro");
}

}  // namespace
