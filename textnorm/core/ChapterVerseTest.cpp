#include "textnorm/core/ChapterVerse.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace textnorm {
namespace {

// A chapter and a verse or a range of verses after a book's name of each language, in each frame
// around it, with the name's short form and its point; the verse's word and the word of a range
// are each language's.
TEST(ChapterVerse, AChapterAndVerseAfterABooksNameAreSaidWithTheVersesWord) {
  struct Language {
    const char *code, *book, *shortBook, *one, *range;
  };
  const Language languages[] = {
      {"en", "Psalm", "Ps.", "23 4", "5 3 to 12"},
      {"de", "Römer", "Röm.", "23, Vers 4", "5, Verse 3 bis 12"},
      {"es", "Juan", "Juan", "23, versículo 4", "5, versículos 3 a 12"},
      {"fr", "Jean", "Jean", "23, verset 4", "5, versets 3 à 12"},
      {"it", "Giovanni", "Giovanni", "23, versetto 4", "5, versetti 3 a 12"},
  };
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"Lies ", " heute."}, {"(", ")"}, {"See ", ", then"}, {"\"", "\""}};
  for (const auto& l : languages) {
    for (const auto& [before, after] : frames) {
      for (const char* book : {l.book, l.shortBook}) {
        const std::string opened = std::string(before) + book + " ";
        EXPECT_EQ(with_chapters_and_verses(opened + "23:4" + after, l.code), opened + l.one + after) << l.code << ": " << opened;
        EXPECT_EQ(with_chapters_and_verses(opened + "5:3-12" + after, l.code), opened + l.range + after) << l.code << ": " << opened;
        EXPECT_EQ(with_chapters_and_verses(opened + "5:3\u201312" + after, l.code), opened + l.range + after) << l.code << ": " << opened;
      }
    }
  }
  EXPECT_EQ(with_chapters_and_verses("Psalm 119:176 and John 3:16.", "en"), "Psalm 119 176 and John 3 16.");
}

// No book before the pair, a time word after it, a zero-led or four-digit number, a third part or
// a letter glued after it, a name in small letters and a language with no books keep the text.
TEST(ChapterVerse, OtherPairsKeepTheirShape) {
  const std::tuple<const char*, const char*> kept[] = {
      {"en", "The ratio is 23:4."},  {"en", "Mark 10:30 am"},     {"en", "Mark 10:30 p.m."}, {"en", "John 03:16"},
      {"en", "John 1000:1"},        {"en", "John 3:16:20"},      {"en", "John 3:16a"},      {"en", "john 3:16"},
      {"en", "John3:16"},           {"en", "John 3:"},           {"en", "John 3:16-"},      {"de", "Markus 10:30 Uhr"},
      {"fr", "Marc 10:30 h"},       {"es", "Lucas 10:30 horas"}, {"it", "Luca 10:30 ore"},  {"zh", "John 3:16"},
      {"hi", "John 3:16"},
  };
  for (const auto& [language, written] : kept) EXPECT_EQ(with_chapters_and_verses(written, language), written) << language << ": " << written;
}

}  // namespace
}  // namespace textnorm
