/*
 * Finds each colon in a text and, where a known book name and a chapter stand before it and a
 * verse after it, puts a blank or the language's verse word in its place. One forward scan drives
 * the work: from each colon the chapter and the book are read backwards, then the verse or range
 * forwards. A table picked once per call supplies the names, the words to write and the time words
 * that veto a match. Text reaches the result in slices, so whatever a check rejects is copied byte
 * for byte.
 */
#include "textnorm/core/ChapterVerse.h"

#include "textnorm/core/WordList.h"

#include <cctype>
#include <cstddef>
#include <vector>

namespace textnorm {
namespace {

// The views point at string literals, so a table owns no text and can be kept for the whole run.
struct VerseWords {
  std::vector<std::string_view> books;
  std::string_view verse, verses, to;  // an empty verse word: the two numbers alone
  std::vector<std::string_view> timeWords;
};

// The tables are function statics, built on the first call and kept, so the returned pointer holds
// for the rest of the program. Null means that the language has no table.
const VerseWords* verseWordsOf(std::string_view language) {
  // Short forms stand without their point ("Ps", "Gen"), because one point is stripped from the
  // name before it is looked up. With `verse` empty, `verses` is not read either, while `to` still
  // joins a range.
  static const VerseWords kEnglish{
      {"Genesis", "Gen",       "Exodus",   "Leviticus",  "Numbers",      "Deuteronomy",   "Joshua",  "Judges",   "Ruth",
       "Samuel",  "Kings",     "Chronicles", "Ezra",     "Nehemiah",     "Esther",        "Job",     "Psalm",    "Psalms",
       "Ps",      "Proverbs",  "Ecclesiastes", "Isaiah", "Jeremiah",     "Lamentations",  "Ezekiel", "Daniel",   "Hosea",
       "Joel",    "Amos",      "Obadiah",  "Jonah",      "Micah",        "Nahum",         "Habakkuk", "Zephaniah", "Haggai",
       "Zechariah", "Malachi", "Matthew",  "Matt",       "Mark",         "Luke",          "John",    "Acts",     "Romans",
       "Rom",     "Corinthians", "Cor",    "Galatians",  "Ephesians",    "Philippians",   "Colossians", "Thessalonians",
       "Timothy", "Titus",     "Philemon", "Hebrews",    "James",        "Peter",         "Jude",    "Revelation", "Rev"},
      "", "", "to", {"am", "a.m.", "pm", "p.m.", "o'clock"}};
  static const VerseWords kGerman{
      {"Mose",       "Josua",     "Richter",   "Rut",       "Ruth",      "Samuel",    "Könige",   "Chronik",  "Esra",
       "Nehemia",    "Ester",     "Esther",    "Hiob",      "Ijob",      "Psalm",     "Psalmen",  "Ps",       "Sprüche",
       "Prediger",   "Kohelet",   "Jesaja",    "Jeremia",   "Klagelieder", "Hesekiel", "Ezechiel", "Daniel",  "Hosea",
       "Joel",       "Amos",      "Obadja",    "Jona",      "Micha",     "Nahum",     "Habakuk",  "Zefanja",  "Haggai",
       "Sacharja",   "Maleachi",  "Matthäus",  "Mt",        "Markus",    "Mk",        "Lukas",    "Lk",       "Johannes",
       "Joh",        "Apostelgeschichte", "Römer", "Röm",   "Korinther", "Kor",       "Galater",  "Epheser",  "Philipper",
       "Kolosser",   "Thessalonicher", "Timotheus", "Titus", "Philemon", "Hebräer",   "Jakobus",  "Petrus",   "Judas",
       "Offenbarung", "Offb"},
      "Vers", "Verse", "bis", {"Uhr", "h"}};
  static const VerseWords kSpanish{
      {"Génesis",   "Éxodo",     "Levítico",  "Números",   "Deuteronomio", "Josué",   "Jueces",    "Rut",       "Samuel",
       "Reyes",     "Crónicas",  "Esdras",    "Nehemías",  "Ester",     "Job",       "Salmo",     "Salmos",    "Proverbios",
       "Eclesiastés", "Isaías",  "Jeremías",  "Lamentaciones", "Ezequiel", "Daniel",  "Oseas",     "Joel",      "Amós",
       "Abdías",    "Jonás",     "Miqueas",   "Nahúm",     "Habacuc",   "Sofonías",  "Hageo",     "Zacarías",  "Malaquías",
       "Mateo",     "Marcos",    "Lucas",     "Juan",      "Hechos",    "Romanos",   "Corintios", "Gálatas",   "Efesios",
       "Filipenses", "Colosenses", "Tesalonicenses", "Timoteo", "Tito", "Filemón",   "Hebreos",   "Santiago",  "Pedro",
       "Judas",     "Apocalipsis"},
      "versículo", "versículos", "a", {"h", "horas"}};
  static const VerseWords kFrench{
      {"Genèse",    "Exode",     "Lévitique", "Nombres",   "Deutéronome", "Josué",    "Juges",     "Ruth",      "Samuel",
       "Rois",      "Chroniques", "Esdras",   "Néhémie",   "Esther",    "Job",       "Psaume",    "Psaumes",   "Proverbes",
       "Ecclésiaste", "Isaïe",   "Jérémie",   "Lamentations", "Ézéchiel", "Daniel",   "Osée",      "Joël",      "Amos",
       "Abdias",    "Jonas",     "Michée",    "Nahum",     "Habacuc",   "Sophonie",  "Aggée",     "Zacharie",  "Malachie",
       "Matthieu",  "Marc",      "Luc",       "Jean",      "Actes",     "Romains",   "Corinthiens", "Galates", "Éphésiens",
       "Philippiens", "Colossiens", "Thessaloniciens", "Timothée", "Tite", "Philémon", "Hébreux",  "Jacques",   "Pierre",
       "Jude",      "Apocalypse"},
      "verset", "versets", "à", {"h", "heures"}};
  static const VerseWords kItalian{
      {"Genesi",    "Esodo",     "Levitico",  "Numeri",    "Deuteronomio", "Giosuè",  "Giudici",   "Rut",       "Samuele",
       "Cronache",  "Esdra",     "Neemia",    "Ester",     "Giobbe",    "Salmo",     "Salmi",     "Proverbi",  "Ecclesiaste",
       "Qoelet",    "Isaia",     "Geremia",   "Lamentazioni", "Ezechiele", "Daniele", "Osea",      "Gioele",    "Amos",
       "Abdia",     "Giona",     "Michea",    "Naum",      "Abacuc",    "Sofonia",   "Aggeo",     "Zaccaria",  "Malachia",
       "Matteo",    "Marco",     "Luca",      "Giovanni",  "Atti",      "Romani",    "Corinzi",   "Galati",    "Efesini",
       "Filippesi", "Colossesi", "Tessalonicesi", "Timoteo", "Tito",    "Filemone",  "Ebrei",     "Giacomo",   "Pietro",
       "Giuda",     "Apocalisse"},
      "versetto", "versetti", "a", {"h", "ore"}};
  if (language == "en") return &kEnglish;
  if (language == "de") return &kGerman;
  if (language == "es") return &kSpanish;
  if (language == "fr") return &kFrench;
  if (language == "it") return &kItalian;
  return nullptr;
}

// A plain range check also holds for the bytes of UTF-8 letters, which may be negative as char and
// must not go to std::isdigit uncast.
bool isVerseDigit(char c) { return c >= '0' && c <= '9'; }

// The end of the number of one to three digits, not zero-led, at `at`, or `at` where none is.
std::size_t numberEnd(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && isVerseDigit(text[end]) && end - at < 4) ++end;
  // The loop takes up to four digits so that a fourth is noticed: "1000" gives a length of 4 and
  // is refused whole instead of being read as "100". The empty case is tested first because `at`
  // may be the end of the text, where text[at] must not be read.
  if (end == at || end - at > 3 || text[at] == '0') return at;
  return end;
}

}  // namespace

std::string with_chapters_and_verses(std::string_view text, std::string_view language) {
  const VerseWords* words = verseWordsOf(language);
  if (words == nullptr) return std::string(text);
  constexpr std::string_view kEnDash = "\xE2\x80\x93";
  std::string out;
  out.reserve(text.size() + 16);
  // Everything before `copied` is already in `out`. It moves only when a pair is written, so a
  // rejected colon can simply be skipped.
  std::size_t copied = 0;
  for (std::size_t colon = text.find(':'); colon != std::string_view::npos; colon = text.find(':', colon + 1)) {
    // The chapter: digits after a blank, which follows the book's name (its short form with a point or not).
    std::size_t chapter = colon;
    while (chapter > copied && isVerseDigit(text[chapter - 1])) --chapter;
    // The second test refuses a chapter that is zero-led or too long: in "John 1000:1" numberEnd
    // gives back the chapter's start, not the colon. A chapter index below 2 leaves no room for a
    // name and a blank, and the test also keeps text[chapter - 1] inside the text.
    if (chapter == colon || numberEnd(text, chapter) != colon || chapter < 2 || text[chapter - 1] != ' ') continue;
    std::size_t bookEnd = chapter - 1;
    // The name reaches back to a blank, an opening bracket or a quote, so "1 John 3:16" looks up
    // "John" and keeps the "1" as written.
    std::size_t bookStart = bookEnd;
    while (bookStart > 0 && text[bookStart - 1] != ' ' && text[bookStart - 1] != '(' && text[bookStart - 1] != '"') --bookStart;
    std::string_view book = text.substr(bookStart, bookEnd - bookStart);
    if (!book.empty() && book.back() == '.') book.remove_suffix(1);
    if (!listed(words->books, book)) continue;
    // The verse, or the first and the last of a range.
    const std::size_t verse = colon + 1;
    const std::size_t verseEnd = numberEnd(text, verse);
    if (verseEnd == verse) continue;
    std::size_t end = verseEnd, last = verseEnd;
    // `dash` is the length in bytes to skip: three for an en dash, one for a hyphen, zero for no
    // range. `verseEnd` may be the end of the text; compare then sees an empty piece and does not
    // match.
    const std::size_t dash = text.compare(verseEnd, kEnDash.size(), kEnDash) == 0 ? kEnDash.size() : verseEnd < text.size() && text[verseEnd] == '-' ? 1 : 0;
    if (dash > 0) {
      last = verseEnd + dash;
      end = numberEnd(text, last);
      // A dash without a valid number after it drops the whole match, not just the range.
      if (end == last) continue;
    }
    // What follows: the end, a blank or a mark, but no digit, letter or colon glued to it, and no time word.
    if (end < text.size() && (isVerseDigit(text[end]) || text[end] == ':' || std::isalpha(static_cast<unsigned char>(text[end])) != 0)) continue;
    // Some book names are also first names, so "Mark 10:30 pm" has to stay a clock time. Only the
    // word after a single blank is looked at.
    if (end + 1 < text.size() && text[end] == ' ') {
      std::size_t wordEnd = end + 1;
      while (wordEnd < text.size() && text[wordEnd] != ' ' && text[wordEnd] != ',' && text[wordEnd] != ';') ++wordEnd;
      std::string_view next = text.substr(end + 1, wordEnd - end - 1);
      // The word is tried as it stands, which finds "p.m.", and then without a final point, which
      // finds "pm" in "pm." at the end of a sentence.
      if (listed(words->timeWords, next) || (next.size() > 1 && next.back() == '.' && listed(words->timeWords, next.substr(0, next.size() - 1)))) {
        continue;
      }
    }
    // The slice stops before the colon, which is thereby dropped. "Matthew 5:3-12" adds "Matthew
    // 5", then " 3", then " to 12"; "Römer 5:3-12" adds "Römer 5", then ", Verse 3", then " bis
    // 12".
    out.append(text.substr(copied, colon - copied));
    const bool range = dash > 0;
    if (words->verse.empty()) {
      out.append(" ").append(text.substr(verse, verseEnd - verse));
    } else {
      out.append(", ").append(range ? words->verses : words->verse).append(" ").append(text.substr(verse, verseEnd - verse));
    }
    if (range) out.append(" ").append(words->to).append(" ").append(text.substr(last, end - last));
    copied = end;
    // The loop searches on from colon + 1, which is now `end`, so the verses just written are not
    // scanned again.
    colon = end - 1;
  }
  // The rest after the last pair, or the whole text when nothing matched.
  return out.append(text.substr(copied));
}

}  // namespace textnorm
