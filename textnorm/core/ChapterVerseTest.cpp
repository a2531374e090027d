/*
 * Checks the rewriting of chapters and verses from three sides: the exact wording in each language
 * and surrounding, the completeness of the book tables, and the texts that must come back
 * unchanged. The cases are tables of literals run through the one public function, and each
 * failure message names the language and the input.
 */
#include "textnorm/core/ChapterVerse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

namespace textnorm {
namespace {

// A chapter and a verse or a range of verses after a book's name of each language, in each frame
// around it, with the name's short form and its point; the verse's word and the word of a range
// are each language's.
TEST(ChapterVerse, AChapterAndVerseAfterABooksNameAreSaidWithTheVersesWord) {
  // `one` and `range` are what must follow the book's name once "23:4" and "5:3-12" are rewritten,
  // so the name and the frame are added around them by the loops.
  struct Language {
    const char *code, *book, *shortBook, *one, *range;
  };
  // Spanish, French and Italian repeat the full name as `shortBook`, since their tables hold no
  // short forms. "Ps." and "Röm." test that the point is ignored for the lookup and still kept in
  // the output.
  const Language languages[] = {
      {"en", "Psalm", "Ps.", "23 4", "5 3 to 12"},
      {"de", "Römer", "Röm.", "23, Vers 4", "5, Verse 3 bis 12"},
      {"es", "Juan", "Juan", "23, versículo 4", "5, versículos 3 a 12"},
      {"fr", "Jean", "Jean", "23, verset 4", "5, versets 3 à 12"},
      {"it", "Giovanni", "Giovanni", "23, versetto 4", "5, versetti 3 a 12"},
  };
  // The bracket and the quote are the two marks besides a blank at which the search for the name's
  // start stops. The words that follow in the other frames are not time words, so they must not
  // block the rewriting.
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"Lies ", " heute."}, {"(", ")"}, {"See ", ", then"}, {"\"", "\""}};
  for (const auto& l : languages) {
    for (const auto& [before, after] : frames) {
      for (const char* book : {l.book, l.shortBook}) {
        const std::string opened = std::string(before) + book + " ";
        EXPECT_EQ(with_chapters_and_verses(opened + "23:4" + after, l.code), opened + l.one + after) << l.code << ": " << opened;
        EXPECT_EQ(with_chapters_and_verses(opened + "5:3-12" + after, l.code), opened + l.range + after) << l.code << ": " << opened;
        // The en dash must give the same words as the hyphen, although it takes three bytes and
        // not one.
        EXPECT_EQ(with_chapters_and_verses(opened + "5:3\u201312" + after, l.code), opened + l.range + after) << l.code << ": " << opened;
      }
    }
  }
  // Two pairs in one text: the scan has to go on after the first and keep the words between them.
  // 176 also covers a number of three digits, the longest accepted.
  EXPECT_EQ(with_chapters_and_verses("Psalm 119:176 and John 3:16.", "en"), "Psalm 119 176 and John 3 16.");
}

// Every book of each language's table before a chapter and a verse.
TEST(ChapterVerse, EveryBookOfEachLanguageIsNamed) {
  // The names are written out again here instead of being taken from the code's tables, so an
  // entry lost or misspelt there fails by name. A book added to a table has to be added here too
  // to be covered.
  const std::pair<const char*, const char*> books[] = {
      {"en",
       "Genesis Gen Exodus Leviticus Numbers Deuteronomy Joshua Judges Ruth Samuel Kings Chronicles Ezra "
       "Nehemiah Esther Job Psalm Psalms Ps Proverbs Ecclesiastes Isaiah Jeremiah Lamentations Ezekiel "
       "Daniel Hosea Joel Amos Obadiah Jonah Micah Nahum Habakkuk Zephaniah Haggai Zechariah Malachi "
       "Matthew Matt Mark Luke John Acts Romans Rom Corinthians Cor Galatians Ephesians Philippians "
       "Colossians Thessalonians Timothy Titus Philemon Hebrews James Peter Jude Revelation Rev"},
      {"de",
       "Mose Josua Richter Rut Ruth Samuel Könige Chronik Esra Nehemia Ester Esther Hiob Ijob Psalm Psalmen "
       "Ps Sprüche Prediger Kohelet Jesaja Jeremia Klagelieder Hesekiel Ezechiel Daniel Hosea Joel Amos "
       "Obadja Jona Micha Nahum Habakuk Zefanja Haggai Sacharja Maleachi Matthäus Mt Markus Mk Lukas Lk "
       "Johannes Joh Apostelgeschichte Römer Röm Korinther Kor Galater Epheser Philipper Kolosser "
       "Thessalonicher Timotheus Titus Philemon Hebräer Jakobus Petrus Judas Offenbarung Offb"},
      {"es",
       "Génesis Éxodo Levítico Números Deuteronomio Josué Jueces Rut Samuel Reyes Crónicas Esdras Nehemías "
       "Ester Job Salmo Salmos Proverbios Eclesiastés Isaías Jeremías Lamentaciones Ezequiel Daniel Oseas "
       "Joel Amós Abdías Jonás Miqueas Nahúm Habacuc Sofonías Hageo Zacarías Malaquías Mateo Marcos Lucas "
       "Juan Hechos Romanos Corintios Gálatas Efesios Filipenses Colosenses Tesalonicenses Timoteo Tito "
       "Filemón Hebreos Santiago Pedro Judas Apocalipsis"},
      {"fr",
       "Genèse Exode Lévitique Nombres Deutéronome Josué Juges Ruth Samuel Rois Chroniques Esdras Néhémie "
       "Esther Job Psaume Psaumes Proverbes Ecclésiaste Isaïe Jérémie Lamentations Ézéchiel Daniel Osée "
       "Joël Amos Abdias Jonas Michée Nahum Habacuc Sophonie Aggée Zacharie Malachie Matthieu Marc Luc Jean "
       "Actes Romains Corinthiens Galates Éphésiens Philippiens Colossiens Thessaloniciens Timothée Tite "
       "Philémon Hébreux Jacques Pierre Jude Apocalypse"},
      {"it",
       "Genesi Esodo Levitico Numeri Deuteronomio Giosuè Giudici Rut Samuele Cronache Esdra Neemia Ester "
       "Giobbe Salmo Salmi Proverbi Ecclesiaste Qoelet Isaia Geremia Lamentazioni Ezechiele Daniele Osea "
       "Gioele Amos Abdia Giona Michea Naum Abacuc Sofonia Aggeo Zaccaria Malachia Matteo Marco Luca "
       "Giovanni Atti Romani Corinzi Galati Efesini Filippesi Colossesi Tessalonicesi Timoteo Tito Filemone "
       "Ebrei Giacomo Pietro Giuda Apocalisse"},
  };
  for (const auto& [language, list] : books) {
    const std::string all = list;
    // Empty for Spanish, French and Italian, where the loop only asks that the text changes; their
    // exact wording is checked in the test above.
    const std::string said = std::string(language) == "en" ? " 3 16." : std::string(language) == "de" ? " 3, Vers 16." : "";
    // Splits the list at single blanks. For the last name find gives npos, which min turns into
    // the list's size; `at` then lies past the end and the loop stops.
    for (std::size_t at = 0, end = 0; at < all.size(); at = end + 1) {
      end = std::min(all.find(' ', at), all.size());
      const std::string book = all.substr(at, end - at);
      const std::string written = book + " 3:16.";
      EXPECT_NE(with_chapters_and_verses(written, language), written) << language << ": " << book;
      if (!said.empty()) EXPECT_EQ(with_chapters_and_verses(written, language), book + said) << language << ": " << book;
    }
  }
}

// No book before the pair, a time word after it, a zero-led or four-digit number, a third part or
// a letter glued after it, a name in small letters and a language with no books keep the text.
TEST(ChapterVerse, OtherPairsKeepTheirShape) {
  // Each text fails one particular check. "The ratio is 23:4." has "is" where a book should stand,
  // "John 3:" has no verse, "John 3:16-" has no last verse, and "John3:16" has no blank before the
  // chapter. "Uhr." and "pm." are time words only once their final point is taken off, while
  // "a.m." is listed with its points. Chinese and Hindi have no table, so their text is returned
  // before any colon is looked for.
  const std::tuple<const char*, const char*> kept[] = {
      {"en", "The ratio is 23:4."},  {"en", "Mark 10:30 am"},     {"en", "Mark 10:30 p.m."}, {"en", "John 03:16"},
      {"en", "John 1000:1"},        {"en", "John 3:16:20"},      {"en", "John 3:16a"},      {"en", "john 3:16"},
      {"en", "John3:16"},           {"en", "John 3:"},           {"en", "John 3:16-"},      {"de", "Markus 10:30 Uhr"},
      {"fr", "Marc 10:30 h"},       {"es", "Lucas 10:30 horas"}, {"it", "Luca 10:30 ore"},  {"zh", "John 3:16"},
      {"hi", "John 3:16"},          {"en", "John 10:30 a.m."},   {"en", "John 10:30 pm"},   {"en", "John 10:30 o'clock"},
      {"de", "Markus 10:30 h"},     {"es", "Lucas 10:30 h"},     {"fr", "Marc 10:30 heures"}, {"it", "Luca 10:30 h"},
      {"de", "Markus 10:30 Uhr."},  {"en", "Mark 10:30 pm."},
  };
  // The expected value is the input itself, so a change to any byte fails, not just a wrongly
  // replaced colon.
  for (const auto& [language, written] : kept) EXPECT_EQ(with_chapters_and_verses(written, language), written) << language << ": " << written;
}

}  // namespace
}  // namespace textnorm
