#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "speech/tts/frontend/text/NemoTextNormalizer.h"

namespace sonwick {
namespace {

using namespace NemoTextNormalizer;

// A stand-in for the library's C functions: upper-cases "en" text, answers NULL for "xx" and for
// an empty text, and counts what it hands out and gets back.
std::vector<std::string> calls;
int allocated = 0;
std::vector<char*> released;

char* fakeNormalize(const char* text, const char* language) {
  calls.emplace_back(text);
  if (std::strcmp(language, "xx") == 0 || *text == '\0') return nullptr;
  std::string out = text;
  if (std::strcmp(language, "en") == 0) {
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  ++allocated;
  return strdup(out.c_str());
}
void fakeRelease(char* s) {
  released.push_back(s);
  free(s);
}

TEST(NemoTextNormalizerTest, LanguageCodes) {
  EXPECT_EQ(fromRawValue("zh"), Language::mandarin);
  EXPECT_EQ(fromRawValue("EN"), std::nullopt);
  EXPECT_EQ(fromRawValue("it"), std::nullopt);
  EXPECT_EQ(fromRawValue(""), std::nullopt);
  for (auto language : {Language::english, Language::mandarin, Language::japanese, Language::french,
                        Language::spanish, Language::german, Language::hindi}) {
    EXPECT_EQ(fromRawValue(rawValue(language)), language);
  }
  EXPECT_EQ(rawValue(Language::hindi), "hi");
}

TEST(NemoTextNormalizerTest, CopiesAndReleasesEachResultOnce) {
  calls.clear();
  released.clear();
  allocated = 0;
  const auto library = libraryCall(fakeNormalize, fakeRelease);
  EXPECT_EQ(normalize("abc", Language::english, library), "ABC");
  EXPECT_EQ(normalize("abc", Language::french, library), "abc");  // the same text, still released
  EXPECT_EQ(normalize("abc", "xx", library), "abc");              // NULL: the input stays
  EXPECT_EQ(normalize("", Language::english, library), "");       // an empty text goes to the library too
  EXPECT_EQ(calls, (std::vector<std::string>{"abc", "abc", "abc", ""}));
  EXPECT_EQ(allocated, 2);
  EXPECT_EQ(released.size(), 2u);

  // The pieces around a NUL are each normalised; none is lost.
  calls.clear();
  EXPECT_EQ(normalize(std::string_view("ab\0cd", 5), Language::english, library), std::string("AB\0CD", 5));
  EXPECT_EQ(calls, (std::vector<std::string>{"ab", "cd"}));
  EXPECT_EQ(normalize(std::string_view("\0x\0", 3), Language::english, library), std::string("\0X\0", 3));
}

}  // namespace
}  // namespace sonwick
