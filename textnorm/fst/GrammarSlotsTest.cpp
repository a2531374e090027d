/*
 * Runs slot loading and language dispatch end to end on small built grammars. Each test builds a
 * CountedSlots, which owns the member bytes and counts decodes, then a GrammarSlots over them; the
 * count shows how often the loader was reached, and the returned text shows what the grammars did.
 * The fixture is declared first because the slots hold views into its strings and a loader that
 * points back to it.
 */
#include "textnorm/fst/GrammarSlots.h"

#include "textnorm/fst/GrammarArchive.h"
#include "textnorm/fst/TestGrammars.h"
#include "textnorm/pipelines/Pipelines.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace textnorm::fst {
namespace {
using namespace std::string_literals;

// Members for every slot (a tagger, a verbalizer, an identity post-process), with a loader that
// counts its calls per slot member.
struct CountedSlots {
  std::string classify = grammars::gzip_member(testing::digitTagger(), "classify.fst");
  std::string verbalize = grammars::gzip_member(testing::digitVerbalizer(), "verbalize.fst");
  std::string postprocess = grammars::gzip_member(testing::identityGrammar(), "postprocess.fst");
  // Changes the top byte of the gzip length field, so the data still matches its CRC32 and only
  // the final length check fails. Built from classify, so it must be declared after it.
  std::string broken = classify.substr(0, classify.size() - 1) + "\x7f";
  std::atomic<int> loads{0};

  GrammarMembers members(bool breakGerman = false) const {
    GrammarMembers table{};
    // Slots not listed keep an empty view, which get() turns into a GrammarLoadError.
    const std::pair<Slot, const std::string*> roles[] = {
        {Slot::DE_CLASSIFY, breakGerman ? &broken : &classify}, {Slot::DE_VERBALIZE, &verbalize},
        {Slot::EN_CLASSIFY, &classify}, {Slot::EN_VERBALIZE, &verbalize}, {Slot::EN_POSTPROCESS, &postprocess},
        {Slot::ES_CLASSIFY, &classify}, {Slot::ES_VERBALIZE, &verbalize},
        {Slot::ZH_CLASSIFY, &classify}, {Slot::ZH_VERBALIZE, &verbalize},
    };
    for (const auto& [slot, member] : roles) table[static_cast<std::size_t>(slot)] = *member;
    return table;
  }

  GrammarSlots::Loader loader() {
    return [this](std::string_view member) {
      // Counted before decoding so that failed attempts show too; atomic because different slots
      // may load at the same time.
      ++loads;
      return load_embedded_fst(member);
    };
  }
};

TEST(GrammarSlots, APoisonedSlotKeepsFailingWhileOtherLanguagesWork) {
  CountedSlots fixture;
  GrammarSlots slots(fixture.members(true), fixture.loader());
  // The first pass decodes and fails; the other two get the stored message.
  for (int call = 0; call < 3; ++call) {
    try {
      normalize_lang(slots, "I have 25", "de");
      ADD_FAILURE() << "the broken member loaded";
    } catch (const GrammarLoadError& error) {
      EXPECT_EQ(std::string(error.what()), "bundled grammar is valid gzip: incorrect length check");
    }
  }
  EXPECT_EQ(fixture.loads, 1) << "a poisoned slot is not decoded again";
  EXPECT_EQ(normalize_lang(slots, "I have 25", "en"), "I have two five"s);
}

TEST(GrammarSlots, ConcurrentFirstCallsLoadEachSlotOnce) {
  CountedSlots fixture;
  GrammarSlots slots(fixture.members(), fixture.loader());
  // Sized before the threads start: each writes its own element through a reference that a
  // reallocation would break.
  std::vector<std::optional<std::string>> results(8);
  std::vector<std::thread> threads;
  for (auto& result : results) {
    threads.emplace_back([&] { result = normalize_lang(slots, "room 12", "en"); });
  }
  for (auto& thread : threads) thread.join();
  for (const auto& result : results) EXPECT_EQ(result, "room one two"s);
  EXPECT_EQ(fixture.loads, 3) << "classify, verbalize and post-process, once each";
  normalize_lang(slots, "room 12", "en");
  EXPECT_EQ(fixture.loads, 3) << "a second call loads nothing";
}

TEST(GrammarSlots, DispatchTakesExactlyTheEightCodes) {
  CountedSlots fixture;
  GrammarSlots slots(fixture.members(), fixture.loader());
  for (const char* code : {"EN", "eng", "", "pt", "e", "en "}) {
    EXPECT_EQ(normalize_lang(slots, "12", code), std::nullopt) << code;
  }
  EXPECT_EQ(fixture.loads, 0) << "an unknown code touches no grammar";
  EXPECT_EQ(normalize_lang(slots, "a 1", "es"), "a one"s);
  EXPECT_EQ(fixture.loads, 2) << "Spanish has no post-process grammar";
  EXPECT_EQ(normalize_lang(slots, "a 1 b", "zh"), "aoneb"s) << "Chinese joins its tokens directly";
  // A known code whose slot is empty throws, while an unknown code gives nullopt.
  EXPECT_THROW(normalize_lang(slots, "a", "fr"), GrammarLoadError) << "a slot without a member";
}

TEST(GrammarSlots, TheEnumeratorPrePassRunsForEnglishOnly) {
  CountedSlots fixture;
  GrammarSlots slots(fixture.members(), fixture.loader());
  NormalizeOptions spelled;
  spelled.spell_enumerators = true;
  // With the option on, English turns i. and ii. into one. and two.; Spanish keeps them, though
  // its grammar still reads the digit 2 as two.
  const std::string list = "i. apples\nii. pears 2";
  EXPECT_EQ(normalize_lang_with_options(slots, list, "en", spelled), "one. apples two. pears two"s);
  EXPECT_EQ(normalize_lang_with_options(slots, list, "es", spelled), "i. apples ii. pears two"s);
  EXPECT_EQ(normalize_lang_with_options(slots, list, "en", NormalizeOptions{}), normalize_lang(slots, list, "en"));
  EXPECT_EQ(normalize_lang_with_options(slots, list, "pt", spelled), std::nullopt);
}

}  // namespace
}  // namespace textnorm::fst
