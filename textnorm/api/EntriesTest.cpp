/*
 * Checks the C entries from the caller's side: which input gives NULL, which gives an empty
 * string, and how custom rules, language codes and options change an answer. Most tests call the
 * exported functions; the last two call `string_entry` and `tn_fst` directly, to inject exceptions
 * and a damaged grammar. Custom rules are shared by the whole process, so the tests that add some
 * clear them before they start and again at the end.
 */
#include "textnorm/api/Entries.h"

#include "textnorm/api/Nemo.h"
#include "textnorm/api/TakenString.h"
#include "textnorm/fst/GrammarArchive.h"
#include "textnorm/grammars/builder/TokenSyntax.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace textnorm::api {
namespace {

using textnorm::testing::taken;

TEST(Entries, RefuseNullAndMalformedArguments) {
  EXPECT_EQ(nemo_tn_fst("I have 25 apples.", nullptr), nullptr);
  EXPECT_EQ(nemo_tn_fst(nullptr, "en"), nullptr);
  // The byte 0xFF occurs nowhere in valid UTF-8, so one is enough to have the argument refused.
  EXPECT_EQ(nemo_tn_fst("a \xFF b", "en"), nullptr);
  EXPECT_EQ(nemo_tn_fst("a", "e\xFF"), nullptr);
  // On this road a code must match exactly, in case too. The spoken-to-written entries differ:
  // there an unknown code is read as English.
  for (const char* code : {"EN", "eng", "pt", ""}) EXPECT_EQ(nemo_tn_fst("I have 25 apples.", code), nullptr) << code;
  for (auto entry : {nemo_tn_normalize, nemo_tn_normalize_sentence}) {
    EXPECT_EQ(entry(nullptr), nullptr);
    EXPECT_EQ(entry("$5 \xFF"), nullptr);
  }
  nemo_free_string(nullptr);
}

TEST(Entries, WrittenToSpokenEntries) {
  EXPECT_EQ(taken(nemo_tn_normalize("  $5 ")), "five dollars");
  EXPECT_EQ(taken(nemo_tn_normalize("   ")), "");
  // The sentence entry finds the amount and the date inside running text and leaves the words
  // around them and the full stop in place.
  EXPECT_EQ(taken(nemo_tn_normalize_sentence("I paid $5 on 1/2/2020.")), "I paid five dollars on january second twenty twenty.");
  EXPECT_EQ(taken(nemo_tn_normalize_sentence("   ")), "") << "an empty string, not NULL";
}

TEST(Entries, NormaliseEveryLanguageWithTheEmbeddedGrammars) {
  // The text need not be in the language of the code: plain words pass through, runs of spaces
  // shrink to one, and the comma stays a token of its own.
  for (const char* code : {"en", "de", "es", "fr", "hi", "it"}) {
    EXPECT_EQ(taken(nemo_tn_fst("  Guten   Tag ,  Welt ", code)), "Guten Tag , Welt") << code;
  }
  // Every character no class takes is a token of its own, a space too; the tokens are joined as
  // they come.
  for (const char* code : {"ja", "zh"}) EXPECT_EQ(taken(nemo_tn_fst("a b", code)), "a b") << code;
  EXPECT_EQ(taken(nemo_tn_fst("", "en")), "");
}

TEST(Entries, SpokenToWrittenEntriesAndTheirRules) {
  nemo_clear_rules();
  for (auto entry : {nemo_normalize, nemo_normalize_sentence}) {
    EXPECT_EQ(entry(nullptr), nullptr);
    EXPECT_EQ(entry("a \xFF"), nullptr);
  }
  EXPECT_EQ(nemo_normalize_sentence_with_options(nullptr, 0, 0, 0), nullptr);
  EXPECT_EQ(nemo_normalize_sentence_lang_with_options("a", nullptr, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(nemo_normalize_sentence_lang_with_options("a", "e\xFF", 0, 0, 0, 0), nullptr);
  EXPECT_EQ(taken(nemo_normalize("  red  ")), "red");
  EXPECT_EQ(taken(nemo_normalize_sentence("")), "");
  EXPECT_EQ(taken(nemo_normalize_sentence("   ")), "") << "an empty string, not NULL";
  EXPECT_EQ(taken(nemo_normalize_sentence("red ,  blue")), "red , blue");

  // Stored with capitals on purpose: the lookups below, and the removal, spell the phrase in other
  // cases and still find it.
  nemo_add_rule("Smiley Face", ":-)");
  nemo_add_rule("x", nullptr);
  nemo_add_rule(nullptr, "x");
  nemo_add_rule("x", "\xFF");
  // Counted after three refused calls, so the 1 is the smiley rule alone.
  EXPECT_EQ(nemo_rule_count(), 1u) << "a NULL or malformed argument adds nothing";
  EXPECT_EQ(taken(nemo_normalize(" SMILEY FACE ")), ":-)");
  EXPECT_EQ(taken(nemo_normalize_sentence("visit my smiley face today")), "visit my :-) today");
  // A maximum span of 0 is the default of 16; 1 offers single tokens only.
  EXPECT_EQ(taken(nemo_normalize_sentence_with_options("a smiley face", 0, 0, 0)), "a :-)");
  // With single tokens the two words "smiley face" are not offered together, so the rule cannot
  // match.
  EXPECT_EQ(taken(nemo_normalize_sentence_with_options("a smiley face", 0, 1, 0)), "a smiley face");
  EXPECT_EQ(taken(nemo_normalize_sentence_lang_with_options("a smiley face", "en", 0, 1, 0, 0)), "a smiley face");
  // "xx" and "FR" are no known codes and fall back to English, which applies the rules; the
  // options set here do not get in their way.
  for (const char* code : {"en", "xx", "FR", "de", "es", "fr"}) {
    EXPECT_EQ(taken(nemo_normalize_sentence_lang_with_options("a smiley face", code, 1, 0, 1, 1)), "a :-)") << code;
  }
  for (const char* code : {"hi", "ja", "zh"}) {
    EXPECT_EQ(taken(nemo_normalize_sentence_lang_with_options("smiley face", code, 0, 0, 0, 0)), "smiley face") << "no rules: " << code;
  }
  EXPECT_EQ(nemo_remove_rule(nullptr), 0);
  EXPECT_EQ(nemo_remove_rule("no such rule"), 0);
  EXPECT_EQ(nemo_remove_rule("smiley face"), 1);
  EXPECT_EQ(taken(nemo_normalize("smiley face")), "smiley face");
  nemo_add_rule("a", "b");
  nemo_clear_rules();
  EXPECT_EQ(nemo_rule_count(), 0u);
}

TEST(Entries, HindiRunsItsWholeTextPipelineWithoutRules) {
  nemo_clear_rules();
  // Spells the very phrase tested below, so the answer would be "rule" if the Hindi pipeline
  // looked at the rules.
  nemo_add_rule("दो सौ रुपये", "rule");
  // The span and the English flags have no effect, and the rule none either.
  for (const unsigned span : {0u, 1u, 16u}) {
    EXPECT_EQ(taken(nemo_normalize_sentence_lang_with_options("  दो सौ   रुपये  ", "hi", 1, span, 1, 1)), "₹२००") << span;
  }
  EXPECT_EQ(taken(nemo_normalize_sentence_lang_with_options("   ", "hi", 0, 0, 0, 0)), "");
  // "HI" is not "hi", so the text takes the English road and the rule fires. This also proves that
  // the rule was really stored while the loop above ignored it.
  EXPECT_EQ(taken(nemo_normalize_sentence_lang_with_options("दो सौ रुपये", "HI", 0, 0, 0, 0)), "rule") << "English";
  nemo_clear_rules();
}

TEST(Entries, VersionIsStatic) {
  const char* version = nemo_version();
  EXPECT_STREQ(version, "0.3.4");
  // Compares the pointers, not the characters: both calls must return the same storage.
  EXPECT_EQ(nemo_version(), version);
}

TEST(Entries, InternalFailuresBecomeNullButExhaustedMemoryPassesThrough) {
  // Rethrows the given exception inside the operation, with its own type, so each line below tests
  // one handler of `string_entry`.
  const auto fails = [](std::exception_ptr error) {
    return string_entry({"x"}, [&](const auto&) -> std::optional<std::string> { std::rethrow_exception(error); });
  };
  EXPECT_EQ(fails(std::make_exception_ptr(fst::GrammarLoadError("bundled grammar is valid gzip"))), nullptr);
  EXPECT_EQ(fails(std::make_exception_ptr(std::logic_error("impossible state"))), nullptr);
  // An int does not derive from std::exception, so just a catch-all can contain it.
  EXPECT_EQ(fails(std::make_exception_ptr(42)), nullptr);
  // Can be observed here because `string_entry` is not noexcept; through an exported entry the
  // same exception would end the process.
  EXPECT_THROW(fails(std::make_exception_ptr(std::bad_alloc())), std::bad_alloc);
  // The length 3 is needed: built from the literal alone, the string would stop at the NUL and
  // hold just "a".
  EXPECT_EQ(string_entry({"x"}, [](const auto&) { return std::optional<std::string>(std::string("a\0b", 3)); }), nullptr)
      << "a result holding a NUL byte";
  EXPECT_EQ(string_entry({"x"}, [](const auto&) { return std::optional<std::string>(); }), nullptr);
}

// Builds a small grammar set in memory, sound for English and damaged for German, to show that a
// failed load stays within its language.
TEST(Entries, APoisonedLanguageKeepsGivingNull) {
  using namespace grammars;
  const std::string classify = gzip_member(classify_pieces(name_token()), "c.fst");
  const std::string verbalize = gzip_member(name_verbalizer(), "v.fst");
  const std::string post = gzip_member(identity(), "p.fst");
  fst::GrammarMembers members{};
  members[static_cast<std::size_t>(fst::Slot::EN_CLASSIFY)] = classify;
  members[static_cast<std::size_t>(fst::Slot::EN_VERBALIZE)] = verbalize;
  members[static_cast<std::size_t>(fst::Slot::EN_POSTPROCESS)] = post;
  // Ten bytes are the fixed part of a gzip header, so the member starts like a real one but holds
  // no data.
  const std::string damaged = classify.substr(0, 10);
  members[static_cast<std::size_t>(fst::Slot::DE_CLASSIFY)] = damaged;
  members[static_cast<std::size_t>(fst::Slot::DE_VERBALIZE)] = verbalize;
  fst::GrammarSlots slots(members);
  // Called twice because the second call meets slots that have already failed once; it must give
  // NULL again, not a half-loaded grammar.
  for (int call = 0; call < 2; ++call) EXPECT_EQ(tn_fst(slots, "Tag", "de"), nullptr);
  // The same slots still serve English after the German failures.
  EXPECT_EQ(taken(tn_fst(slots, "Hello  there", "en")), "Hello there");
}

}  // namespace
}  // namespace textnorm::api
