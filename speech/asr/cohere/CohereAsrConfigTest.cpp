/*
 * Checks the language table, the prompts built from it and the text of CohereAsrError.
 */
#include "speech/asr/cohere/CohereAsrConfig.h"

#include <gtest/gtest.h>

#include "speech/asr/cohere/CohereAsrError.h"

namespace sonwick {
namespace {

using namespace CohereAsrConfig;

TEST(CohereAsrConfig, FindsLanguagesByTheirExactCode) {
  EXPECT_EQ(languageFromRawValue("zh"), Language::chinese);
  // Near misses: the look-up neither folds case, trims, nor accepts a longer code, and an empty
  // code matches no row.
  for (const char* code : {"EN", "eng", "", " en"}) EXPECT_EQ(languageFromRawValue(code), std::nullopt) << code;
  ASSERT_EQ(allLanguages().size(), 14u);
  // The round trip also guards the table order: with two rows swapped, rawValue would give the
  // other language's code and the look-up would return that other language.
  for (const Language language : allLanguages()) EXPECT_EQ(languageFromRawValue(rawValue(language)), language);
  EXPECT_EQ(englishName(Language::korean), "Korean");
  EXPECT_EQ(tokenId(Language::vietnamese), 194);
  EXPECT_TRUE(writesWithoutSpaces(Language::japanese));
  EXPECT_FALSE(writesWithoutSpaces(Language::korean));
}

TEST(CohereAsrConfig, PromptsWithTheLanguageAsSourceAndTarget) {
  EXPECT_EQ(promptSequence(Language::english), (std::array<std::int64_t, 10>{13764, 7, 4, 16, 62, 62, 5, 9, 11, 13}));
  EXPECT_EQ(promptSequence(Language::german)[4], 76);
  EXPECT_EQ(promptSequence(Language::german)[5], 76);
}

TEST(CohereAsrError, DescribesItselfAsPrefixAndDetail) {
  EXPECT_STREQ(CohereAsrError::invalidInput("Audio too short to extract mel features").what(),
               "Invalid input: Audio too short to extract mel features");
  // Built through the constructor because this kind has no factory function of its own.
  EXPECT_STREQ(CohereAsrError(CohereAsrError::Kind::generationFailed, "x").what(), "Generation failed: x");
  EXPECT_EQ(CohereAsrError::modelNotFound("Invalid vocab.json format").detail(), "Invalid vocab.json format");
}

}  // namespace
}  // namespace sonwick
