#include "textnorm/api/Entries.h"

#include "textnorm/api/Nemo.h"
#include "textnorm/fst/GrammarArchive.h"
#include "textnorm/grammars/builder/TokenSyntax.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace textnorm::api {
namespace {

std::string taken(char* text) {
  EXPECT_NE(text, nullptr);
  std::string copy = text ? text : "<null>";
  nemo_free_string(text);
  return copy;
}

TEST(Entries, RefuseNullAndMalformedArguments) {
  EXPECT_EQ(nemo_tn_fst("I have 25 apples.", nullptr), nullptr);
  EXPECT_EQ(nemo_tn_fst(nullptr, "en"), nullptr);
  EXPECT_EQ(nemo_tn_fst("a \xFF b", "en"), nullptr);
  EXPECT_EQ(nemo_tn_fst("a", "e\xFF"), nullptr);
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
  EXPECT_EQ(taken(nemo_tn_normalize_sentence("I paid $5 on 1/2/2020.")), "I paid five dollars on january second twenty twenty.");
  EXPECT_EQ(taken(nemo_tn_normalize_sentence("   ")), "") << "an empty string, not NULL";
}

TEST(Entries, NormaliseEveryLanguageWithTheEmbeddedGrammars) {
  for (const char* code : {"en", "de", "es", "fr", "hi", "it"}) {
    EXPECT_EQ(taken(nemo_tn_fst("  Guten   Tag ,  Welt ", code)), "Guten Tag , Welt") << code;
  }
  for (const char* code : {"ja", "zh"}) EXPECT_EQ(taken(nemo_tn_fst("a b", code)), "ab") << code;
  EXPECT_EQ(taken(nemo_tn_fst("", "en")), "");
}

TEST(Entries, VersionIsStatic) {
  const char* version = nemo_version();
  EXPECT_STREQ(version, "0.3.4");
  EXPECT_EQ(nemo_version(), version);
}

TEST(Entries, InternalFailuresBecomeNullButExhaustedMemoryPassesThrough) {
  const auto fails = [](std::exception_ptr error) {
    return string_entry({"x"}, [&](const auto&) -> std::optional<std::string> { std::rethrow_exception(error); });
  };
  EXPECT_EQ(fails(std::make_exception_ptr(fst::GrammarLoadError("bundled grammar is valid gzip"))), nullptr);
  EXPECT_EQ(fails(std::make_exception_ptr(std::logic_error("impossible state"))), nullptr);
  EXPECT_EQ(fails(std::make_exception_ptr(42)), nullptr);
  EXPECT_THROW(fails(std::make_exception_ptr(std::bad_alloc())), std::bad_alloc);
  EXPECT_EQ(string_entry({"x"}, [](const auto&) { return std::optional<std::string>(std::string("a\0b", 3)); }), nullptr)
      << "a result holding a NUL byte";
  EXPECT_EQ(string_entry({"x"}, [](const auto&) { return std::optional<std::string>(); }), nullptr);
}

TEST(Entries, APoisonedLanguageKeepsGivingNull) {
  using namespace grammars;
  const std::string classify = gzip_member(classify_pieces(name_token()), "c.fst");
  const std::string verbalize = gzip_member(name_verbalizer(), "v.fst");
  const std::string post = gzip_member(identity(), "p.fst");
  fst::GrammarMembers members{};
  members[static_cast<std::size_t>(fst::Slot::EN_CLASSIFY)] = classify;
  members[static_cast<std::size_t>(fst::Slot::EN_VERBALIZE)] = verbalize;
  members[static_cast<std::size_t>(fst::Slot::EN_POSTPROCESS)] = post;
  const std::string damaged = classify.substr(0, 10);
  members[static_cast<std::size_t>(fst::Slot::DE_CLASSIFY)] = damaged;
  members[static_cast<std::size_t>(fst::Slot::DE_VERBALIZE)] = verbalize;
  fst::GrammarSlots slots(members);
  for (int call = 0; call < 2; ++call) EXPECT_EQ(tn_fst(slots, "Tag", "de"), nullptr);
  EXPECT_EQ(taken(tn_fst(slots, "Hello  there", "en")), "Hello there");
}

}  // namespace
}  // namespace textnorm::api
