/*
 * Finds spoken commands in a dictated text and carries them out, in English and German.
 * applySpokenCommands first looks for an instruction about the selected text, which ends the work
 * at once; otherwise it turns line break phrases into breaks, takes off a closing conversion
 * phrase and reports its action, and last drops what the speaker took back. Phrases are compared
 * without regard to case, while the cuts are made in the original text, so the rest keeps its
 * capitals.
 */
#include "app/notes-model/SpokenCommands.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <array>
#include <memory>

namespace quillory {
namespace {

using icu::UnicodeString;

// Phrase tables. All lower case; German letters precomposed.
constexpr std::array<const char*, 5> kSelectionPhrases{"rewrite selection", "change selection",
                                                       "auswahl umschreiben", "\u00e4ndere die auswahl",
                                                       "auswahl \u00e4ndern"};

struct LineBreakGroup {
  std::array<const char*, 3> phrases;  // nullptr-padded
  const char* replacement;
};
constexpr std::array<LineBreakGroup, 2> kLineBreakGroups{{
    {{"new paragraph", "neuer absatz", "neuen absatz"}, "\n\n"},
    {{"new line", "neue zeile", nullptr}, "\n"},
}};

// The phrase is matched only at the end of the text; the identifier is handed to the caller as the
// action to run.
struct Conversion {
  const char* phrase;
  const char* actionID;
};
constexpr std::array<Conversion, 7> kConversions{{
    {"make this a list", "bullets"},
    {"turn this into a list", "bullets"},
    {"turn this into an email", "email"},
    {"mach daraus eine liste", "bullets"},
    {"als liste", "bullets"},
    {"mach daraus eine e-mail", "email"},
    {"mach daraus eine email", "email"},
}};

constexpr std::array<const char*, 3> kScratchPhrases{"scratch that", "streich das", "l\u00f6sch das"};

// Character classes: white space without line breaks (space separators and tab); with line
// breaks; Unicode punctuation (general category P).
bool isSpace(UChar32 c) { return u_charType(c) == U_SPACE_SEPARATOR || c == 0x09; }
bool isLineBreak(UChar32 c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }
bool isPunctuation(UChar32 c) { return (U_GET_GC_MASK(c) & U_GC_P_MASK) != 0; }

// The values are single bits, so that callers can join the classes they want to trim with |.
enum CharSet : unsigned { kSpace = 1, kLineBreaks = 2, kPunctuation = 4 };

bool inSet(UChar32 c, unsigned set) {
  return ((set & kSpace) && isSpace(c)) || ((set & kLineBreaks) && isLineBreak(c)) ||
         ((set & kPunctuation) && isPunctuation(c));
}

// Moves by whole code points, so a surrogate pair is never split. A text made up only of
// characters in the set becomes empty.
UnicodeString trimmed(const UnicodeString& text, unsigned set) {
  int32_t begin = 0;
  int32_t end = text.length();
  while (begin < end && inSet(text.char32At(begin), set)) begin = text.moveIndex32(begin, 1);
  while (end > begin) {
    int32_t previous = text.moveIndex32(end, -1);
    if (!inSet(text.char32At(previous), set)) break;
    end = previous;
  }
  return UnicodeString(text, begin, end - begin);
}

UnicodeString fromUtf8(std::string_view text) {
  // The length is passed along because a string_view need not end in a null character.
  return UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUtf8(const UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// Lower-cased and composed, for comparing with the phrase tables.
UnicodeString comparable(const UnicodeString& text) {
  UnicodeString lower(text);
  // The root locale keeps the result independent of the user's language; Turkish rules, for one,
  // would lower "I" to a dotless letter and miss the phrases.
  lower.toLower(icu::Locale::getRoot());
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return lower;
  // An "a" followed by a combining diaeresis becomes the single letter that the tables use.
  UnicodeString composed = nfc->normalize(lower, status);
  return U_FAILURE(status) ? lower : composed;
}

// Lengths are carried from a phrase to the dictated text in user-perceived characters, because
// code units may differ: a decomposed umlaut takes two units in the text and one in the table.
int32_t graphemeCount(const UnicodeString& text) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status)) return text.countChar32();
  it->setText(text);
  int32_t count = 0;
  for (it->first(); it->next() != icu::BreakIterator::DONE;) ++count;
  return count;
}

// The code-unit offset after the first `count` user-perceived characters (or before the last
// `count` ones, with `fromEnd`).
int32_t graphemeOffset(const UnicodeString& text, int32_t count, bool fromEnd) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status)) return fromEnd ? text.moveIndex32(text.length(), -count) : text.moveIndex32(0, count);
  it->setText(text);
  int32_t offset = fromEnd ? it->last() : it->first();
  for (int32_t i = 0; i < count && offset != icu::BreakIterator::DONE; ++i) offset = fromEnd ? it->previous() : it->next();
  // A count larger than the text stops at its far end instead of failing.
  if (offset == icu::BreakIterator::DONE) return fromEnd ? 0 : text.length();
  return offset;
}

UnicodeString escapedForPattern(const char* phrase) {
  UnicodeString escaped;
  UnicodeString literal = UnicodeString::fromUTF8(phrase);
  for (int32_t i = 0; i < literal.length(); i = literal.moveIndex32(i, 1)) {
    UChar32 c = literal.char32At(i);
    // Punctuation is escaped so that it stands for itself in the pattern. Letters must stay bare,
    // since a backslash before a letter can have a meaning of its own.
    if (!u_isalnum(c) && c != ' ') escaped.append(u'\\');
    escaped.append(c);
  }
  return escaped;
}

// The first case-insensitive occurrence of `phrase` in `text`: [start, end) in code units.
std::optional<std::pair<int32_t, int32_t>> findIgnoringCase(const UnicodeString& text, const char* phrase) {
  UErrorCode status = U_ZERO_ERROR;
  // The literal flag makes the phrase plain text, so it needs no escaping here. The search runs on
  // the original text, and its offsets can be used there directly.
  icu::RegexMatcher matcher(UnicodeString::fromUTF8(phrase), text, UREGEX_LITERAL | UREGEX_CASE_INSENSITIVE, status);
  if (U_FAILURE(status) || !matcher.find(status) || U_FAILURE(status)) return std::nullopt;
  int32_t start = matcher.start(status);
  int32_t end = matcher.end(status);
  if (U_FAILURE(status)) return std::nullopt;
  return std::make_pair(start, end);
}

// An opening selection phrase followed by white space or punctuation and something more.
std::optional<UnicodeString> selectionInstruction(const UnicodeString& current) {
  const UnicodeString lower = comparable(current);
  for (const char* phrase : kSelectionPhrases) {
    UnicodeString wanted = UnicodeString::fromUTF8(phrase);
    if (!lower.startsWith(wanted)) continue;
    // The match was made in the lowered copy, but the cut is made in the original. "Rewrite
    // selection: use Plain English" gives "use Plain English".
    UnicodeString rest = current.tempSubString(graphemeOffset(current, graphemeCount(wanted), false));
    if (rest.isEmpty()) continue;
    UChar32 first = rest.char32At(0);
    // Without this check "rewrite selections" would count as the command, with "s" as its
    // instruction.
    if (!u_isUWhiteSpace(first) && !isPunctuation(first)) continue;
    UnicodeString instruction = trimmed(rest, kSpace | kLineBreaks | kPunctuation);
    // A phrase followed only by punctuation carries no instruction, and the text goes on as
    // ordinary dictation.
    if (!instruction.isEmpty()) return instruction;
  }
  return std::nullopt;
}

UnicodeString lineBreaks(UnicodeString text) {
  for (const LineBreakGroup& group : kLineBreakGroups) {
    for (const char* phrase : group.phrases) {
      if (!phrase) continue;
      // The pattern takes in the comma before the phrase, one mark after it and the white space
      // around both: "Hello, new line, world" becomes "Hello" and "world" on two lines. White
      // space is required on both sides, so a phrase at the very start or end stays as words.
      UnicodeString pattern = UnicodeString(u",?\\s+") + escapedForPattern(phrase) + UnicodeString(u"[,.;:]?\\s+");
      UErrorCode status = U_ZERO_ERROR;
      icu::RegexMatcher matcher(pattern, text, UREGEX_CASE_INSENSITIVE, status);
      // The replacement holds only line breaks, nothing the replacer would interpret.
      UnicodeString replaced = matcher.replaceAll(UnicodeString::fromUTF8(group.replacement), status);
      // After a regex error the text stays as the previous phrase left it.
      if (U_SUCCESS(status)) text = replaced;
    }
  }
  return text;
}

// Changes the text only when a phrase matches. "Milk, eggs. Make this a list." becomes "Milk,
// eggs" and returns "bullets"; the first matching row decides.
std::optional<const char*> closingConversion(UnicodeString& current) {
  for (const Conversion& row : kConversions) {
    UnicodeString wanted = UnicodeString::fromUTF8(row.phrase);
    if (!trimmed(comparable(current), kSpace | kPunctuation).endsWith(wanted)) continue;
    UnicodeString body = trimmed(current, kSpace | kPunctuation);
    // Both this text and the compared copy had their end trimmed of the same characters, so
    // counting back the length of the phrase lands on its beginning.
    body.truncate(graphemeOffset(body, graphemeCount(wanted), true));
    current = trimmed(body, kSpace | kLineBreaks | kPunctuation);
    return row.actionID;
  }
  return std::nullopt;
}

// Drops the unfinished sentence before the first scratch phrase, and the phrase itself.
void scratch(UnicodeString& current) {
  std::optional<std::pair<int32_t, int32_t>> found;
  for (const char* phrase : kScratchPhrases) {
    if ((found = findIgnoringCase(current, phrase))) break;
  }
  if (!found) return;
  UnicodeString before = trimmed(UnicodeString(current, 0, found->first), kSpace | kLineBreaks);
  int32_t mark = before.length();
  while (mark > 0) {
    UChar c = before.charAt(mark - 1);
    if (c == u'.' || c == u'!' || c == u'?') break;
    --mark;
  }
  UnicodeString kept(before, 0, mark);
  UnicodeString after = trimmed(current.tempSubString(found->second), kSpace | kLineBreaks | kPunctuation);
  // The space is added only between two parts that both hold text, so none is left at the start or
  // end.
  if (!kept.isEmpty() && !after.isEmpty()) kept.append(u' ');
  current = kept + after;
}

}  // namespace

std::string applyLineBreakCommands(std::string_view text) { return toUtf8(lineBreaks(fromUtf8(text))); }

SpokenCommandResult applySpokenCommands(std::string_view transcript, bool hasSelection) {
  UnicodeString current = trimmed(fromUtf8(transcript), kSpace | kLineBreaks);
  if (hasSelection) {
    // This runs before any rewriting, so the instruction comes out without line break phrases
    // replaced. The text is returned empty, as there is nothing to insert.
    if (auto instruction = selectionInstruction(current)) return {"", std::nullopt, toUtf8(*instruction)};
  }
  current = lineBreaks(current);
  SpokenCommandResult result;
  // The closing phrase has to go before scratch joins the remaining parts. In "Buy milk make this
  // a list scratch that" the conversion is not at the end, so it sets no action and scratch
  // removes it with the rest.
  if (auto action = closingConversion(current)) result.actionID = *action;
  scratch(current);
  result.text = toUtf8(current);
  return result;
}

}  // namespace quillory
