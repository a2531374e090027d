#include "textnorm/fst/Driver.h"

#include "textnorm/fst/Engine.h"
#include "textnorm/fst/TestGrammars.h"

#include <gtest/gtest.h>

namespace textnorm::fst::driver {
namespace {
using namespace std::string_literals;

using namespace grammars;

TEST(Driver, ClassifiesVerbalizesAndJoins) {
  const Fst classify = testing::digitTagger();
  const Fst verbalize = testing::digitVerbalizer();
  EXPECT_EQ(normalize(classify, verbalize, nullptr, "I have 12 apples.", " "), "I have one two apples.");
  EXPECT_EQ(normalize(classify, verbalize, nullptr, "a 1 b", ""), "aoneb");
  // The classify grammar has no path for white space alone: the input comes back as it was.
  EXPECT_EQ(normalize(classify, verbalize, nullptr, "  \t ", " "), "  \t ");
  EXPECT_EQ(normalize(classify, verbalize, nullptr, "", " "), "");
  // A post-process grammar rewrites the joined text; one without a path leaves it.
  const Fst shout = optimize(star(unite({byte_except("o"), cross("o", "O")})));
  EXPECT_EQ(normalize(classify, verbalize, &shout, "2 go", " "), "twO gO");
  const Fst noPath = cross("zzz", "y");
  EXPECT_EQ(normalize(classify, verbalize, &noPath, "2 go", " "), "two go");
}

TEST(Driver, ATokenNoOrderVerbalizesIsSpokenAsItsValues) {
  // The verbalizer reads names and cardinals only: the money token has no path.
  const Fst money = sequence({remove("$"), insert("tokens { money { currency_maj: \"dollars\" integer_part: \""),
                              string_map("5\tfive"), insert("\" } } ")});
  const Fst classify = classify_pieces(unite({weighted(money, -1), name_token()}));
  EXPECT_EQ(normalize(classify, testing::digitVerbalizer(), nullptr, "costs $5 now", " "), "costs dollars five now");
}

TEST(Driver, ALaterOrderIsTriedWhenTheEmittedOneHasNoPath) {
  // The verbalizer accepts negative before integer only; the tagger emits integer first.
  const Fst verbalize = optimize(sequence({read_syntax("tokens { cardinal { negative: \"true\" integer: \""),
                                           insert("minus "), plus(byte_except("\"")), read_syntax("\" } }"),
                                           remove(star(white_space()))}));
  const FieldList cardinal{{"integer", Val::ofText("five")}, {"negative", Val::ofText("true")}};
  EXPECT_EQ(verbalize_token(verbalize, "tokens", Val::ofFields({{"cardinal", Val::ofFields(cardinal)}})),
            "minus five"s);
}

TEST(Driver, ATokenWithoutAPathInItsEmittedOrderIsReadAgain) {
  // The tagger writes integer before negative; the verbalizer takes negative first only.
  const Fst minus = sequence({remove("-"), insert("tokens { cardinal { integer: \""), string_map("5\tfive"),
                              insert("\" negative: \"true\" } } ")});
  const Fst classify = classify_pieces(unite({weighted(minus, -1), name_token()}));
  const Fst verbalize = optimize(unite({name_verbalizer(), sequence({read_syntax("tokens { cardinal { negative: \"true\" integer: \""),
                                                                     insert("minus "), plus(byte_except("\"")),
                                                                     read_syntax("\" } }"), remove(star(white_space()))})}));
  EXPECT_EQ(normalize(classify, verbalize, nullptr, "it was -5 today", " "), "it was minus five today");
}

TEST(Driver, ATokenOverTheLargestIsSpokenAsItsValues) {
  // A token of n fields (itself and n - 1 values); the verbalizer copies what it is offered.
  const auto tagged = [](std::size_t n) {
    std::string out = "tokens { ";
    for (std::size_t i = 1; i < n; ++i) out += "a: \"v\" ";
    return out + "} ";
  };
  // The largest a verbalizer is offered: 256 fields.
  constexpr std::size_t kLargest = 256;
  for (const std::size_t n : {kLargest, kLargest + 1}) {
    const Fst classify = classify_pieces(unite({weighted(cross("x", tagged(n)), -1), name_token()}));
    const std::string spoken = normalize(classify, identity(), nullptr, "x", " ");
    if (n <= kLargest) {
      EXPECT_EQ(spoken.rfind("tokens { a: \"v\" a:", 0), 0u) << spoken;
    } else {
      std::string values = "v";
      for (std::size_t i = 2; i < n; ++i) values += " v";
      EXPECT_EQ(spoken, values);
    }
  }
}

TEST(Driver, TriesOfATokenAreCapped) {
  // Eight fields: the first order, the last order tried (the 5,040th, all orders of seven fields)
  // and the first order past the cap, each the only one the verbalizer takes.
  constexpr std::size_t kCap = 5040;
  FieldList eight;
  for (int i = 0; i < 8; ++i) eight.emplace_back("k" + std::to_string(i), Val::ofText("v"));
  std::vector<std::string> orders;
  serialize_candidates({{"tokens", Val::ofFields(eight)}}, [&](const std::string& candidate) {
    orders.push_back(candidate);
    return orders.size() > kCap;
  });
  ASSERT_EQ(orders.size(), kCap + 1);
  for (const std::size_t taken : {std::size_t{0}, kCap - 1}) {
    EXPECT_EQ(verbalize_token(cross(orders[taken], "said"), "tokens", Val::ofFields(eight)), "said"s) << taken;
  }
  EXPECT_EQ(verbalize_token(cross(orders[kCap], "said"), "tokens", Val::ofFields(eight)), std::nullopt);

  // Twelve fields and a verbalizer that takes no order: 5,040 tries, then nothing.
  FieldList twelve;
  for (int i = 0; i < 12; ++i) twelve.emplace_back("k" + std::to_string(i), Val::ofText("v"));
  EXPECT_EQ(verbalize_token(testing::digitVerbalizer(), "tokens", Val::ofFields(twelve)), std::nullopt);
  // A token counts itself and its fields: one field fewer than the limit is read, the limit not.
  FieldList huge;
  for (std::size_t i = 0; i + 2 < kLargestToken; ++i) huge.emplace_back("k", Val::ofText("v"));
  huge.emplace_back("k", Val::ofFields({}));
  EXPECT_NE(verbalize_token(identity(), "tokens", Val::ofFields(huge)), std::nullopt);
  huge.back().second.fields.emplace_back("k", Val::ofText("v"));
  EXPECT_EQ(verbalize_token(identity(), "tokens", Val::ofFields(huge)), std::nullopt);
}

TEST(Driver, FinishRepairsSpacingAgainstTheInput) {
  const struct {
    std::vector<std::string> pieces;
    const char* separator;
    const char* input;
    const char* expected;
  } cases[] = {
      {{"It", "costs", "five dollars fifty cents", ",", "ok", "?"}, " ", "It costs $5.50 , ok ?",
       "It costs five dollars fifty cents , ok ?"},
      {{"red", ",", "blue"}, " ", "red , blue", "red , blue"},
      {{"red", ",", "blue"}, " ", "red, blue", "red, blue"},
      {{"a", ",b"}, " ", "a, b", "a, b"},
      {{"x", "-", "y"}, " ", "x-y", "x-y"},
      {{"twelve", ""}, " ", "12 x", "twelve"},
      {{"", "twelve", ""}, " ", "12", "twelve"},
      {{"a  b", "c"}, "", "x", "a bc"},
      {{"he", "said", "\"", "hi", "\""}, " ", "he said ``hi''", "he said \"hi \""},
      // Every `` of the input stands for the quote the pieces have, the first character too.
      {{"\"", "hi"}, " ", "``hi", "\"hi"},
      {{"\"", "a", "\"", "b"}, " ", "``a'' ``b''", "\"a \"b"},
      {{"(", "a", ")"}, " ", "(a)", "(a)"},
      {{"a", "!", "!", "!"}, " ", "a!", "a!!!"},
      {{}, " ", "x", ""},
      // A space before . , ! ? ; and : goes, one space a mark; before other marks it stays.
      {{"a", ".", "b", ",", "c", "!", "d", "?", "e", ";", "f", ":"}, " ", "", "a. b, c! d? e; f:"},
      {{"a", "-", "b"}, " ", "", "a - b"},
      // A mark the input lacks keeps its spacing.
      {{"a- b"}, " ", "a b", "a- b"},
      // The mark is repaired when its left neighbour matches the input's, or its right one, or
      // both texts have the mark as often; otherwise it stays as it was.
      {{"a- b"}, " ", "a-b", "a-b"},
      {{"x -b"}, " ", "a- b", "x- b"},
      {{"x -y"}, " ", "a- b", "x- y"},
      {{"x -y -z"}, " ", "a- b", "x -y -z"},
      {{"a -b -c"}, " ", "x-b", "a-b -c"},
      // Neighbours are compared as whole characters.
      {{"\u00e9- b"}, " ", "\u00e9-b", "\u00e9-b"},
      {{"\u00e9- b"}, " ", "e-b-c", "\u00e9- b"},
      // Marks pair up in order; once the input has no more, later marks stay.
      {{"a-b -c"}, " ", "a- b-c", "a- b-c"},
      {{"a -b -c"}, " ", "a - b", "a - b -c"},
      // Nothing is repaired on a side where either text ends.
      {{"x", "-y"}, " ", "-y", "x -y"},
      {{"-y"}, " ", "x - y", "- y"},
      {{"x-"}, " ", "x - y", "x -"},
      {{"x-y"}, " ", "x -", "x -y"},
      // Marks are repaired one kind after another: a bracket's repair gives the dash before it a
      // space, after which that dash is no longer a lone dash to repair.
      {{"x -(y"}, " ", "x- (y", "x - (y"},
      {{"-!b-c"}, " ", "b -c !", "- !b -c"},
      // A space taken out beside one mark is given back beside the next.
      {{"a( -b"}, " ", "a(x -b", "a( -b"},
      {{"a( -b"}, " ", "a(x-b", "a(-b"},
      // Bytes that are no UTF-8 read as U+FFFD.
      {{"a\xff b"}, " ", "a b", "a\xef\xbf\xbd b"},
      // The last ASCII character and the first scalar past it are no marks (the sanitizer
      // preset sees a look-up past the ASCII table).
      {{"a\x7f -b\xc2\x80 -c"}, " ", "a\x7f-b\xc2\x80-c", "a\x7f-b\xc2\x80-c"},
  };
  for (const auto& c : cases) EXPECT_EQ(finish(c.pieces, nullptr, c.input, c.separator), c.expected) << c.input;
}

}  // namespace
}  // namespace textnorm::fst::driver
