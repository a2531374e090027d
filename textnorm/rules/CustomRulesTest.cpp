/*
 * Exercises lookup in the custom rules, replacement in place and use from several threads. The
 * table belongs to the whole process, so the fixture empties it before and after each test; a rule
 * left behind would change the counts and matches of the next one. The tests go through the public
 * functions only, so they fix the results and not the way the table is stored.
 */
#include "textnorm/rules/CustomRules.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace textnorm::custom_rules {
namespace {

class CustomRules : public ::testing::Test {
 protected:
  void SetUp() override { clear_rules(); }
  void TearDown() override { clear_rules(); }
};

TEST_F(CustomRules, MatchTheWholeTextLowerCasedAndTrimmed) {
  add_rule("Dot Com", ".com");
  // The spoken form keeps its leading blank while the text looked up is trimmed, so both "coffee"
  // and " coffee" are sought as "coffee" and miss this rule.
  add_rule(" coffee", "Coffee");
  add_rule("", "<empty>");
  add_rule("\xCE\x9F\xCE\xA3", "sigma");  // "ΟΣ": its final capital sigma lower-cases to a final sigma
  const struct {
    const char* text;
    std::optional<std::string> written;
  } cases[] = {
      {"dot com", ".com"}, {"DOT COM", ".com"}, {"  dot com  ", ".com"}, {"dot  com", std::nullopt},
      {"dot", std::nullopt}, {"coffee", std::nullopt}, {" coffee", std::nullopt}, {"   ", "<empty>"},
      {"\xCE\xBF\xCF\x82", "sigma"}, {"\xCE\xBF\xCF\x83", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse(c.text), c.written) << c.text;
}

TEST_F(CustomRules, AddingReplacesInPlaceAndRemovingTakesEveryCase) {
  add_rule("X", "first");
  add_rule("y", "other");
  add_rule("x", "  Second ");
  EXPECT_EQ(rule_count(), 2u);
  EXPECT_EQ(parse("x"), "  Second ") << "the written form as given";
  EXPECT_TRUE(remove_rule("X"));
  EXPECT_FALSE(remove_rule("X"));
  EXPECT_EQ(parse("x"), std::nullopt);
  EXPECT_EQ(parse("Y"), "other");
  clear_rules();
  clear_rules();
  EXPECT_EQ(rule_count(), 0u);
}

TEST_F(CustomRules, EightThreadsAddRemoveAndParse) {
  add_rule("kept", "K");
  std::atomic<bool> keptAlwaysSeen{true};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &keptAlwaysSeen] {
      const std::string mine = "rule " + std::to_string(t);
      for (int i = 0; i < 500; ++i) {
        add_rule(mine, std::to_string(i));
        if (parse("KEPT") != "K") keptAlwaysSeen = false;
        // Each thread has a rule name of its own, so no other thread can remove it between the add
        // and this lookup.
        if (!parse(mine)) keptAlwaysSeen = false;
        EXPECT_TRUE(remove_rule(mine));
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_TRUE(keptAlwaysSeen);
  EXPECT_EQ(rule_count(), 1u);
}

}  // namespace
}  // namespace textnorm::custom_rules
