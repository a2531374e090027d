/*
 * Checks both directions of the tagged-token text: reading it into field lists, and writing field
 * lists out as candidates or spoken words. One table of inputs feeds two tests: the first compares
 * the parsed lists with written-out expectations, the second compares the token-by-token reader
 * with the parsed lists. The other tests build their texts or lists in place.
 */
#include "textnorm/fst/TaggedTokens.h"

#include <gtest/gtest.h>

#include <iterator>

namespace textnorm::fst::driver {
namespace {

Val text(std::string value) { return Val::ofText(std::move(value)); }
Val nested(FieldList fields) { return Val::ofFields(std::move(fields)); }

// Answering false to each candidate keeps serialize_candidates going to its end, so the result
// holds the whole set in the order offered. The number grows with the factorial of the list's
// length (three fields give 6), so pass short lists only.
std::vector<std::string> allCandidates(const FieldList& fields) {
  std::vector<std::string> out;
  serialize_candidates(fields, [&](const std::string& candidate) {
    out.push_back(candidate);
    return false;
  });
  return out;
}

struct ReadCase {
  const char* input;
  FieldList expected;
};

const std::vector<ReadCase>& readCases() {
  static const std::vector<ReadCase> cases{
      {"tokens { cardinal { integer: \"twelve\" } }", {{"tokens", nested({{"cardinal", nested({{"integer", text("twelve")}})}})}}},
      {"tokens{name:\"I\"}tokens { name: \"have\" }",
       {{"tokens", nested({{"name", text("I\"}tokens { name: \"have")}})}}},
      {"a: \"say \"hi\"x\" b: \"2\"", {{"a", text("say \"hi\"x")}, {"b", text("2")}}},
      {"name: \"open", {{"name", text("open")}}},
      {"name: bare\" next: \"1\"", {{"name", text("bare")}, {"next", text("1")}}},
      {"tokens { money { preserve_order: true x: \"1\" } ", {{"tokens", nested({{"money", nested({{"preserve_order", Val::flag()}, {"x", text("1")}})}})}}},
      {"preserve_order  true x: \"1\"", {{"preserve_order", Val::flag()}, {"x", text("1")}}},
      {"preserve_order x: \"1\"", {{"preserve_order", Val::flag()}}},
      {"a: \"1\" } b: \"2\"", {{"a", text("1")}}},
      {"a: \"1\" - b: \"2\"", {{"a", text("1")}}},
      {"a { b: \"1\" - c: \"2\" } d: \"3\"", {{"a", nested({{"b", text("1")}})}}},
      {"\u00A0key\u3000: \"v\"", {{"key", text("v")}}},
      // Values keep their characters; bytes that are no UTF-8 read as U+FFFD, and a character
      // that is no white space (U+00E9, U+3042) ends a list like any other.
      {"a: \"\u00e9\u3042\" b\u2028: \"\xff\xc3\"", {{"a", text("\u00e9\u3042")}, {"b", text("\uFFFD\uFFFD")}}},
      {"\u3000 ab\u00a0 \u2028\t: \"v\"", {{"ab", text("v")}}},
      {"a: \"1\" \u00e9 b: \"2\"", {{"a", text("1")}}},
      {"a: \"1\" \u3042 b: \"2\"", {{"a", text("1")}}},
      {"key", {{"key", nested({})}}},
      {"AZaz_09: \"v\"", {{"AZaz_09", text("v")}}},
      {"", {}},
  };
  return cases;
}

TEST(TaggedTokens, ReadsTheFormatAndToleratesItsFaults) {
  for (const auto& c : readCases()) EXPECT_EQ(parse_tagged_tokens(c.input), c.expected) << c.input;
}

// A text is read to its end and no further: each is a view that the longer text goes on past.
TEST(TaggedTokens, NothingPastTheEndOfTheTextIsRead) {
  // In the first row the view ends right after the second quote, so that quote closes the value; a
  // reader that looked at the b behind it would see no space and read on.
  const struct {
    const char* whole;
    std::size_t length;
    FieldList expected;
  } cases[] = {
      {"a: \"1\"b: \"2\"", 6, {{"a", text("1")}}},
      {"a: bare_x", 7, {{"a", text("bare")}}},
      {"ab_c: \"1\"", 2, {{"ab", nested({})}}},
      {"a { b: \"1\" }c: \"2\"", 12, {{"a", nested({{"b", text("1")}})}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_tagged_tokens(std::string_view(c.whole).substr(0, c.length)), c.expected) << c.whole;
  }
}

// Two values are equal only when kind, text and fields all are; the table has pairs that differ in
// the kind alone, the text alone and the fields alone.
TEST(TaggedTokens, ValuesAreEqualOnlyInKindTextAndFields) {
  const Val values[] = {text("1"), text("2"), nested({}), nested({{"a", text("1")}}), nested({{"a", text("2")}}),
                        nested({{"b", text("1")}}), Val::flag()};
  // Each value meets every entry in both orders, itself included. The expectation i == j holds
  // only while the entries are pairwise different, so a repeated entry would fail.
  for (std::size_t i = 0; i < std::size(values); ++i) {
    for (std::size_t j = 0; j < std::size(values); ++j) EXPECT_EQ(values[i] == values[j], i == j) << i << " " << j;
  }
}

// Counts the value's own field plus those below it, independently of the code under test: a text
// or a flag gives 1, and the value of `b { c: "2" }` gives 2.
std::size_t fieldsIn(const Val& value) {
  std::size_t count = 1;
  for (const auto& field : value.fields) count += fieldsIn(field.second);
  return count;
}

// Reading token by token gives each top-level field as the lists hold it: its text reads back
// as the field alone, and its emitted order and field count are those of the field.
TEST(TaggedTokens, ReadingTokenByTokenAgreesWithTheLists) {
  // A hundred open lists behind a plain field go past the nesting limit of 64, so agreement is
  // also checked where reading is cut off.
  std::string deep = "x: \"1\" ";
  for (int i = 0; i < 100; ++i) deep += "a { ";
  std::vector<std::string> inputs{deep, "tokens { a: \"1\" } tokens { b { c: \"2\" } } d: \"3\"",
                                  "tokens { a: \"\xff\" } } b: \"2\""};
  for (const auto& c : readCases()) inputs.emplace_back(c.input);
  for (const auto& input : inputs) {
    const FieldList fields = parse_tagged_tokens(input);
    std::size_t at = 0;
    read_tagged_tokens(input, [&](const ReadToken& token) {
      // Guards the index below against surplus tokens. A failure leaves only this callback, not
      // the test; the count after the reading catches missing tokens.
      ASSERT_LT(at, fields.size()) << input;
      const auto& [key, value] = fields[at++];
      EXPECT_EQ(parse_tagged_tokens(token.text), (FieldList{{key, value}})) << input;
      EXPECT_EQ(token.emitted.serialisation, emitted_serialization(key, value).serialisation) << input;
      EXPECT_EQ(token.emitted.fields, fieldsIn(value)) << input;
    });
    EXPECT_EQ(at, fields.size()) << input;
  }
}

TEST(TaggedTokens, TheEmittedSerialisationIsTheFirstCandidate) {
  const Val money = nested({{"preserve_order", Val::flag()}, {"x", text("1")}, {"m", nested({{"y", text("2")}})}, {"e", nested({})}});
  EXPECT_EQ(emitted_serialization("tokens", money).serialisation, allCandidates({{"tokens", money}}).front());
  EXPECT_EQ(emitted_serialization("name", text("a b")).serialisation, "name: \"a b\" ");
}

TEST(TaggedTokens, DeepNestingStopsBeingRead) {
  // Lists are read 64 deep; those below are not.
  for (const auto& [nesting, read] : {std::pair<int, std::size_t>{63, 63}, {64, 64}, {65, 64}, {100000, 64}}) {
    std::string deep;
    for (int i = 0; i < nesting; ++i) deep += "a { ";
    const auto fields = parse_tagged_tokens(deep);
    std::size_t depth = 0;
    // Each level holds a single field, so following the front one reaches the bottom. With nesting
    // 65 the 64th `a` is still there but its list is empty, and the count stops at 64.
    for (const FieldList* level = &fields; !level->empty(); level = &level->front().second.fields) ++depth;
    EXPECT_EQ(depth, read) << nesting;
  }
}

TEST(TaggedTokens, CandidatesComeInEveryOrderTheGivenOneFirst) {
  // The doubled spaces belong to the expected text: a nested field writes a space before its key
  // and on both sides of its closing brace, and a text field ends with a space, so two meet after
  // "twelve".
  const FieldList token{{"tokens", nested({{"cardinal", nested({{"integer", text("twelve")}})}})}};
  EXPECT_EQ(allCandidates(token),
            std::vector<std::string>{" tokens {  cardinal { integer: \"twelve\"  }  } "});
  EXPECT_EQ(allCandidates({{"a", text("1")}, {"b", text("2")}, {"c", text("3")}}),
            (std::vector<std::string>{"a: \"1\" b: \"2\" c: \"3\" ", "a: \"1\" c: \"3\" b: \"2\" ",
                                      "b: \"2\" a: \"1\" c: \"3\" ", "b: \"2\" c: \"3\" a: \"1\" ",
                                      "c: \"3\" a: \"1\" b: \"2\" ", "c: \"3\" b: \"2\" a: \"1\" "}));
  // No fields still make one candidate, the empty text, rather than none.
  EXPECT_EQ(allCandidates({}), std::vector<std::string>{""});
}

TEST(TaggedTokens, TheOrderFlagFixesOnlyItsOwnList) {
  const FieldList token{{"x", text("1")},
                        {"m", nested({{"preserve_order", Val::flag()}, {"p", text("2")}, {"q", text("3")}})}};
  EXPECT_EQ(allCandidates(token),
            (std::vector<std::string>{"x: \"1\"  m { preserve_order: true p: \"2\" q: \"3\"  } ",
                                      " m { preserve_order: true p: \"2\" q: \"3\"  } x: \"1\" "}));
}

TEST(TaggedTokens, CandidatesAreMadeOnlyUntilOneIsTaken) {
  // Twelve fields have 479001600 orders; asking for the third builds three.
  FieldList twelve;
  for (int i = 0; i < 12; ++i) twelve.emplace_back("k" + std::to_string(i), text(std::to_string(i)));
  int seen = 0;
  // The visitor answers false, false, true; a count that stays at 3 shows that nothing was offered
  // after the true.
  EXPECT_TRUE(serialize_candidates(twelve, [&](const std::string&) { return ++seen == 3; }));
  EXPECT_EQ(seen, 3);
}

TEST(TaggedTokens, SpokenValuesFollowTheEmittedOrder) {
  // The flag between the two values adds neither a word nor a second space.
  EXPECT_EQ(spoken_values({{"tokens", nested({{"money", nested({{"integer_part", text("five")},
                                                                 {"preserve_order", Val::flag()},
                                                                 {"currency_maj", text("dollars")}})}})}}),
            "five dollars");
  EXPECT_EQ(spoken_values({{"tokens", nested({{"name", text("apples.")}})}}), "apples.");
  EXPECT_EQ(spoken_values({{"tokens", nested({})}}), "");
}

}  // namespace
}  // namespace textnorm::fst::driver
