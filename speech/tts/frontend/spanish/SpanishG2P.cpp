/*
 * Turns Spanish text into a phoneme string in two passes. The first normalizes the text, splits it
 * into tokens and gives each word a stress from its class and the token after it. The second finds
 * the phonemes of each word, adapts them to the last sound before them and, where needed, goes
 * back to change the final consonant of the preceding word. Two variables carry the context
 * between words: the last phone and whether a pause has just occurred. The resulting pieces are
 * joined last, when spacing around punctuation is settled.
 */
#include "speech/tts/frontend/spanish/SpanishG2P.h"

#include <unicode/uchar.h>

#include <set>

#include "platform/text/Unicode.h"

namespace sonwick::SpanishG2P {

namespace {

namespace text = quillory::text;

char32_t firstScalar(std::string_view character) {
  const auto scalars = text::scalars(character);
  return scalars.empty() ? 0 : scalars.front();
}

const std::set<std::string> unstressedWords = {"de",  "la", "el", "en",  "que", "y",  "los",   "a",  "las",
                                               "se",  "del", "con", "su", "por", "o",  "al",    "sus", "si",
                                               "lo",  "le", "sin", "tras", "e",  "quien", "u",  "nos", "mis",
                                               "me",  "te", "mi", "tu",  "tus", "les", "os"};
const std::set<std::string> secondaryStressWords = {"para",  "como",   "entre",   "pero",    "cuando",  "sobre",
                                                    "desde", "hacia",  "hasta",   "quienes", "bajo",    "aunque",
                                                    "donde", "mientras", "porque", "nuestros", "nuestra", "nuestro",
                                                    "nuestras", "ante", "cuanto"};
// These marks do two jobs in phonemize: they give full stress to a function word right before them
// and cut the sound context for the word after. "¿", "¡" and "-" are absent, so speech runs on
// across them.
const std::set<std::string> pausePunctuation = {",", ".", "!", "?", ";", ":", "—", "…", "(", ")", "«", "»", "\"", "“", "”"};
const std::set<std::string> closingPunctuation = {",", ".", "!", "?", ";", ":", "…", ")", "»", "”"};
const std::set<std::string> openingPunctuation = {"(", "«", "“", "¿", "¡"};
const std::set<char32_t> nasalPhones = {U'm', U'n', U'\u0272', U'\u014B'};
const std::set<char32_t> vowelPhones = {U'a', U'e', U'i', U'o', U'u', U'\u025B', U'I', U'A', U'W', U'O', U'\u026A', U'\u028A'};

bool isStressMark(char32_t c) { return c == U'\u02C8' || c == U'\u02CC'; }

enum class Kind { word, acronym, punctuation };
// Words and acronyms are held in lower case. The stress of a punctuation item is a filler that
// nothing reads.
struct Item {
  Kind kind;
  std::string text;
  Stress stress;
};

// A closing mark first removes the space left by the word before it, and an opening mark adds none
// after itself. Marks in neither set, such as "-" and "—", keep a space on both sides.
std::string joinPieces(const std::vector<std::pair<bool, std::string>>& pieces) {
  std::string out;
  for (const auto& [isWord, piece] : pieces) {
    if (isWord) {
      out += piece + " ";
    } else if (closingPunctuation.contains(piece)) {
      while (!out.empty() && out.back() == ' ') out.pop_back();
      out += piece + " ";
    } else if (openingPunctuation.contains(piece)) {
      out += piece;
    } else {
      out += piece + " ";
    }
  }
  return text::trimmed(out);
}

}  // namespace

std::vector<Token> tokenize(std::string_view input) {
  std::vector<Token> tokens;
  std::string current;
  for (const auto& c : text::graphemes(input)) {
    const char32_t first = firstScalar(c);
    // The first scalar decides for the whole grapheme, so a letter with combining accents stays in
    // one piece.
    if (u_isUAlphabetic(static_cast<UChar32>(first))) {
      current += c;
      continue;
    }
    if (!current.empty()) tokens.push_back({std::move(current), true});
    // A moved-from string has an unspecified value; clearing it makes it fit to collect the next
    // word.
    current.clear();
    const bool numeric = u_getIntPropertyValue(static_cast<UChar32>(first), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
    // Digits, spaces and "_" leave no token but have already ended the word, so "ab1c" gives "ab"
    // and "c".
    if (!text::isWhiteSpace(first) && !numeric && c != "_") tokens.push_back({c, false});
  }
  if (!current.empty()) tokens.push_back({std::move(current), true});
  return tokens;
}

bool isAcronym(std::string_view word) {
  const std::string upper = text::toUpper(word), lower = text::toLower(word);
  // The second test rejects text without case, for which upper and lower forms are equal.
  if (upper != word || lower == word) return false;
  const auto chars = text::graphemes(lower);
  for (const auto& c : chars) {
    if (!letterNames().contains(c)) return false;
  }
  static const std::set<std::string> vowels = {"a", "e", "i", "o", "u", "á", "é", "í", "ó", "ú", "ü", "y"};
  // A single consonant is spelled out, while a single vowel or "y" is read as a word. Longer
  // candidates need two to five letters and no vowel: "PSG" passes, "OTAN" does not.
  if (chars.size() == 1) return std::string_view("aeiouy").find(chars[0]) == std::string_view::npos;
  if (chars.size() > 5) return false;
  for (const auto& c : chars) {
    if (vowels.contains(c)) return false;
  }
  return true;
}

std::string applyAllophones(std::string_view phonemes, std::optional<char32_t> previous, bool onlyFirst) {
  const auto scalars = text::scalars(phonemes);
  std::string out;
  bool handled = false;
  for (std::size_t i = 0; i < scalars.size(); ++i) {
    const char32_t c = scalars[i];
    // Stress marks are copied and do not count as phones, so with onlyFirst the first real phone
    // is still treated when a mark precedes it.
    if (isStressMark(c) || (onlyFirst && handled)) {
      text::appendUtf8(out, c);
      continue;
    }
    handled = true;
    // The next phone is taken from the input, past any stress mark, whereas `previous` holds what
    // was written out. In "nb" the n becomes m, and the b then sees a nasal and stays a stop.
    std::optional<char32_t> next;
    for (std::size_t j = i + 1; j < scalars.size(); ++j) {
      if (!isStressMark(scalars[j])) {
        next = scalars[j];
        break;
      }
    }
    // Despite its name, `soft` marks the places where b, d and ɡ stay hard: after a pause or a
    // nasal. Elsewhere b softens before anything but t, while d and ɡ also need a vowel, glide, l
    // or r sound to follow.
    const bool soft = !previous || nasalPhones.contains(*previous);
    const bool lenites = next && !soft &&
                         (vowelPhones.contains(*next) || *next == U'\u027E' || *next == U'l' || *next == U'w' ||
                          *next == U'j' || *next == U'r');
    std::u32string result(1, c);
    if (c == U'b') {
      if (!soft && next != U't') result = U"\u03B2";
    } else if (c == U'p') {
      if (next == U't') result = U"p\u02D0";
    } else if (c == U'n') {
      if (next == U'b' || next == U'p' || next == U'f') {
        result = U"m";
      } else if (next == U'\u0261' || next == U'x') {
        result = U"\u014B";
      }
    } else if (c == U'd') {
      if (lenites) result = U"\u00F0";
    } else if (c == U'\u0261') {
      if (lenites) result = U"\u0263";
    }
    for (char32_t r : result) text::appendUtf8(out, r);
    previous = result.back();
  }
  return out;
}

std::string phonemize(std::string_view input, const KokoroAneLexicon& lexicon) {
  std::string prepared;
  // Composing first lets accented letters match the single-character forms in the tables. The
  // apostrophe becomes a space, so "l'amour" is read as two words.
  for (const auto& c : text::graphemes(text::nfc(input))) {
    prepared += c == "«" ? "“" : c == "»" ? "”" : c == "'" ? " " : c;
  }
  const auto tokens = tokenize(prepared);
  std::vector<Item> items;
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    if (!tokens[t].isWord) {
      items.push_back({Kind::punctuation, tokens[t].text, Stress::primary});
      continue;
    }
    const auto lower = text::toLower(tokens[t].text);
    Stress stress = unstressedWords.contains(lower)        ? Stress::none
                    : secondaryStressWords.contains(lower) ? Stress::secondary
                                                           : Stress::primary;
    if (stress != Stress::primary) {
      // The end of the text counts as a full stop, so a lone "con" is stressed.
      const std::string following = t + 1 < tokens.size() ? tokens[t + 1].text : ".";
      if (pausePunctuation.contains(following)) stress = Stress::primary;
    }
    // The acronym test needs the original capitals, so it runs on the token and not on its
    // lower-case copy.
    items.push_back({isAcronym(tokens[t].text) ? Kind::acronym : Kind::word, lower, stress});
  }

  std::vector<std::pair<bool, std::string>> pieces;
  bool atPause = true;
  std::optional<char32_t> previous;
  for (const auto& item : items) {
    if (item.kind == Kind::punctuation) {
      pieces.emplace_back(false, item.text);
      if (pausePunctuation.contains(item.text)) {
        previous.reset();
        atPause = true;
      }
      continue;
    }
    std::string phonemes;
    bool onlyFirst = false;
    if (item.kind == Kind::acronym) {
      phonemes = spellAcronym(item.text);
    } else if (auto found = item.stress == Stress::primary ? lexicon.lookup(item.text) : std::nullopt) {
      phonemes = *found;
      onlyFirst = true;
    } else if (item.text == "y") {
      phonemes = "i";
    } else {
      phonemes = phonemizeWord(item.text, item.stress);
    }
    const auto g = applyAllophones(phonemes, atPause ? std::nullopt : previous, onlyFirst);
    const auto h = stripStressMarks(g);
    // The last consonant of the previous word could not be settled until this word's first sound
    // was known. A punctuation piece in between blocks the change. Thus "un pan" gives "ˈum pˈan"
    // and "ciudad antigua" ends its first word in ð.
    if (!atPause && !pieces.empty() && pieces.back().first && !h.empty()) {
      const char32_t w = text::scalars(h).front();
      auto& v = pieces.back().second;
      if (v.ends_with("n") && (w == U'p' || w == U'b')) {
        v.back() = 'm';
      } else if (v.ends_with("n") && (w == U'\u0261' || w == U'x')) {
        // ŋ and ð take two bytes in UTF-8, so the final byte is replaced by a string; m fits in
        // place.
        v.replace(v.size() - 1, 1, "ŋ");
      } else if (v.ends_with("d") && std::u32string_view(U"aeiou").find(w) != std::u32string_view::npos) {
        v.replace(v.size() - 1, 1, "ð");
      }
    }
    pieces.emplace_back(true, g);
    // A word without sounds, such as a lone "h", leaves the context as it was for the next word.
    if (!h.empty()) {
      previous = text::scalars(h).back();
      atPause = false;
    }
  }
  return joinPieces(pieces);
}

}  // namespace sonwick::SpanishG2P
