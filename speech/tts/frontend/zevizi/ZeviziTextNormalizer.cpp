/*
 * Turns written text into words that can be spoken. symbolsRead walks the scalars once from left
 * to right, and the first branch that matches a scalar decides how it is read; branches look at
 * the input around the scalar and at what the Buffer already holds, so their order carries
 * meaning. normalize passes that result through the word-level rewriter and then strips closing
 * quotes. prepareTextPrompt is a separate step that calls neither: it tidies whatever text it is
 * given and picks the trailing frame count. The only shared state is the table of Latin base
 * letters, built on first use and read-only afterwards.
 */
#include "speech/tts/frontend/zevizi/ZeviziTextNormalizer.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

#include <optional>
#include <unordered_map>

#include "speech/tts/frontend/zevizi/ZeviziScalars.h"
#include "speech/tts/frontend/zevizi/ZeviziTextRewriter.h"

namespace sonwick::ZeviziTextNormalizer {

namespace {

using namespace zeviziScalars;
namespace text = quillory::text;

// En and em dashes (0x2013, 0x2014) are absent here because isPauseSymbol takes them: they become
// a space, not a hyphen.
std::optional<char32_t> foldedQuoteOrDash(char32_t c) {
  switch (c) {
    case 0x00AB: case 0x00BB: case 0x201C: case 0x201D: case 0x201E: case 0x201F: case 0x2033: case 0x2036:
    case 0x2039: case 0x203A: case 0x275D: case 0x275E: case 0x2760: case 0x2E42: case 0x301D: case 0x301E:
    case 0x301F: case 0xFF02:
      return U'"';
    case 0x0060: case 0x00B4: case 0x02B9: case 0x02BB: case 0x02BC: case 0x2018: case 0x2019: case 0x201A:
    case 0x201B: case 0x2032: case 0x2035: case 0x275B: case 0x275C: case 0x275F: case 0xFF07:
      return U'\'';
    case 0x2010: case 0x2011: case 0x2012: case 0x2015:
      return U'-';
    default:
      return std::nullopt;
  }
}

// Precomposed Latin letters whose canonical decomposition begins with an ASCII letter, to that
// letter; the accented letters of French and Spanish are left out and pass unchanged.
const std::unordered_map<char32_t, char32_t>& latinBaseLetters() {
  // A function-local static, so the table is built once, even when several threads make the first
  // call together.
  static const std::unordered_map<char32_t, char32_t> table = [] {
    constexpr std::u32string_view kept = U"ÀÁÂÃÄÅÇÈÉÊËÍÎÏÑÓÔÕÖÙÚÛÜàáâãäåçèéêëíîïñóôõöùúûü";
    std::unordered_map<char32_t, char32_t> out;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    // Without ICU's normaliser data the table stays empty for the life of the process, and
    // accented letters then pass unchanged.
    if (U_FAILURE(status)) return out;
    for (const auto& [first, last] : {std::pair{0x00C0, 0x024F}, std::pair{0x1E00, 0x1EFF}}) {
      for (char32_t c = first; c <= static_cast<char32_t>(last); ++c) {
        icu::UnicodeString decomposition;
        if (kept.find(c) != std::u32string_view::npos || !nfd->getDecomposition(static_cast<UChar32>(c), decomposition) ||
            decomposition.isEmpty()) {
          continue;
        }
        // The decomposition starts with the base letter: ř gives r plus a caron, so it maps to r.
        // Ø has no decomposition and was skipped above, which is why it is kept as it stands.
        const auto base = static_cast<char32_t>(decomposition.char32At(0));
        if (isAsciiLetter(base)) out.emplace(c, base);
      }
    }
    return out;
  }();
  return table;
}

std::optional<char32_t> subscript(char32_t c) {
  // Subscript digits are contiguous, so the offset carries over: 0x2082 gives '0' + 2, the digit
  // 2.
  if (c >= 0x2080 && c <= 0x2089) return U'0' + (c - 0x2080);
  switch (c) {
    case 0x208A: return U'+';
    case 0x208B: return U'-';
    case 0x2090: return U'a';
    case 0x2091: return U'e';
    case 0x2092: return U'o';
    case 0x2093: return U'x';
    case 0x2095: return U'h';
    case 0x2096: return U'k';
    case 0x2097: return U'l';
    case 0x2098: return U'm';
    case 0x2099: return U'n';
    case 0x209A: return U'p';
    case 0x209B: return U's';
    case 0x209C: return U't';
    case 0x1D62: return U'i';
    case 0x2C7C: return U'j';
    default: return std::nullopt;
  }
}

std::optional<char32_t> superscript(char32_t c) {
  // Only 4 to 9 are contiguous with their values, as in 0x2076 giving '4' + 2, the digit 6; 0 to 3
  // sit elsewhere and need their own cases.
  if (c >= 0x2074 && c <= 0x2079) return U'4' + (c - 0x2074);
  switch (c) {
    case 0x00B9: return U'1';
    case 0x00B2: return U'2';
    case 0x00B3: return U'3';
    case 0x2070: return U'0';
    case 0x207A: return U'+';
    case 0x207B: return U'-';
    case 0x207F: return U'n';
    default: return std::nullopt;
  }
}

const char* greekName(char32_t c) {
  // Indexed by distance from alpha, so the order must follow the code points. "sigma" stands twice
  // because final sigma (0x03C2, index 17) comes just before sigma (index 18); among the capitals
  // index 17 is the unassigned 0x03A2, excluded below.
  static constexpr const char* names[] = {"alpha", "beta",    "gamma", "delta", "epsilon", "zeta",  "eta",
                                          "theta", "iota",    "kappa", "lambda", "mu",     "nu",    "xi",
                                          "omicron", "pi",    "rho",   "sigma", "sigma",   "tau",   "upsilon",
                                          "phi",   "chi",     "psi",   "omega"};
  if (c >= 0x03B1 && c <= 0x03C9) return names[c - 0x03B1];
  if (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) return names[c - 0x0391];
  return nullptr;
}

const char* mathWords(char32_t c) {
  switch (c) {
    case 0x00D7: return "times";
    case 0x00F7: return "divided by";
    case 0x2030: return "per mille";
    case 0x2211: return "sigma";
    case 0x221A: return "square root of";
    case 0x221E: return "infinity";
    case 0x2248: return "approximately";
    case 0x2260: return "is not equal to";
    case 0x2264: return "less than or equal to";
    case 0x2265: return "greater than or equal to";
    default: return nullptr;
  }
}

bool isPauseSymbol(char32_t c) {
  switch (c) {
    case U'*': case U'[': case U']': case U'{': case U'}': case 0x00B7: case 0x2013: case 0x2014: case 0x2022:
    case 0x2023: case 0x2190: case 0x2191: case 0x2192: case 0x2193: case 0x25E6: case 0x279C: case 0x27A1:
      return true;
    default:
      return false;
  }
}

bool isCurrencySymbol(char32_t c) { return c == U'$' || c == 0x00A2 || c == 0x00A3 || c == 0x00A5 || c == 0x20AC; }

// The wide ranges also cover stars, hearts, some arrows and ornamental quotes, so this must be
// asked only after the branches that give those a reading. The joiner 0x200D and the selector
// 0xFE0F count as pauses too, so an emoji sequence leaves a single space.
bool readsAsPause(char32_t c) {
  return (c >= 0x2B00 && c <= 0x2BFF) || (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) ||
         c == 0x200D || c == 0xFE0F || u_charType(static_cast<UChar32>(c)) == U_CONTROL_CHAR || text::isWhiteSpace(c);
}

// The output under construction. Spaces go in only through ensureSpace, which adds none at the
// start and none after another space, so the result has no leading or doubled space.
class Buffer {
 public:
  // An append can also change the end of what is already written: "Yes ,no" comes out as "Yes,no".
  void append(char32_t c) { ZeviziTextRewriter::appendCollapsingPunctuation(scalars_, c); }
  void append(std::string_view ascii) {
    for (char c : ascii) append(static_cast<char32_t>(static_cast<unsigned char>(c)));
  }
  void ensureSpace() {
    if (!scalars_.empty() && !text::isWhiteSpace(scalars_.back())) scalars_.push_back(U' ');
  }
  // Leaves a space after the word, so a caller that wants punctuation right against it must trim
  // first.
  void speak(std::string_view word) {
    ensureSpace();
    append(word);
    ensureSpace();
  }
  void trimTrailingSpace() {
    while (!scalars_.empty() && text::isWhiteSpace(scalars_.back())) scalars_.pop_back();
  }
  std::u32string& scalars() { return scalars_; }

 private:
  std::u32string scalars_;
};

// "n" or "N" (optionally with a stop after it) at the end of the buffer, standing as a word.
std::optional<char32_t> numberAbbreviation(const std::u32string& buffer) {
  std::size_t end = buffer.size();
  if (end > 0 && buffer[end - 1] == U'.') --end;
  if (end == 0 || (buffer[end - 1] != U'n' && buffer[end - 1] != U'N')) return std::nullopt;
  // A letter or digit before the n makes it the end of a longer word, so no abbreviation is found;
  // at the start of the buffer there is nothing to check.
  if (end >= 2 && isAlphanumeric(buffer[end - 2])) return std::nullopt;
  return buffer[end - 1];
}

// Singular only when the number is exactly 1: "1" and "-1" give "degree", while "21" and "1.1" end
// in 1 but have a digit, comma or stop before it and give "degrees". An empty buffer gives
// "degrees".
const char* degreeWord(const std::u32string& buffer) {
  std::size_t end = buffer.size();
  while (end > 0 && text::isWhiteSpace(buffer[end - 1])) --end;
  if (end == 0 || buffer[end - 1] != U'1') return "degrees";
  if (end == 1) return "degree";
  const char32_t before = buffer[end - 2];
  return isAsciiDigit(before) || before == U',' || before == U'.' ? "degrees" : "degree";
}

}  // namespace

std::u32string symbolsRead(std::string_view input) {
  const std::u32string in = text::scalars(input);
  Buffer out;
  std::optional<char32_t> previous;
  std::size_t i = 0;
  while (i < in.size()) {
    const char32_t d = in[i];
    const bool hasNext = i + 1 < in.size();
    // Zero stands for the end of the input; branches that test what follows check hasNext or
    // nextIsDigit as well.
    const char32_t next = hasNext ? in[i + 1] : 0;
    const bool nextIsDigit = hasNext && isAsciiDigit(next);
    std::size_t consumed = 1;
    if (auto folded = foldedQuoteOrDash(d)) {
      out.append(*folded);
    } else if (d == 0x2605 || d == 0x2606) {
      // Takes the whole run of stars as one rating. A closing ½ fills one more place, so it adds
      // one to the total: ★☆½ has one filled and one empty star and reads "1.5 out of 3 stars".
      int filled = 0, empty = 0;
      std::size_t end = i;
      for (; end < in.size() && (in[end] == 0x2605 || in[end] == 0x2606); ++end) (in[end] == 0x2605 ? filled : empty)++;
      const bool half = end < in.size() && in[end] == 0x00BD;
      consumed = end - i + (half ? 1 : 0);
      const std::string f = std::to_string(filled);
      if (!half) {
        out.speak(empty == 0 ? f + " stars" : f + " out of " + std::to_string(filled + empty) + " stars");
      } else {
        out.speak(empty == 0 ? f + ".5 stars" : f + ".5 out of " + std::to_string(filled + empty + 1) + " stars");
      }
    } else if (auto letter = (d == 0x00BA || d == 0x00B0) ? numberAbbreviation(out.scalars()) : std::nullopt) {
      auto& scalars = out.scalars();
      // The abbreviation is already in the output, so it is taken back, stop first and then the
      // letter, before the full word is spoken.
      if (scalars.back() == U'.') scalars.pop_back();
      scalars.pop_back();
      out.speak(*letter == U'N' ? "Number" : "number");
    } else if (d == 0x00B0) {
      out.speak(degreeWord(out.scalars()));
      if (hasNext && (next == U'C' || next == U'F')) {
        // C or F is a unit only if no letter or digit follows: "25°C" gives "25 degrees Celsius",
        // but "25°Cx" gives "25 degrees Cx".
        const bool joined = i + 2 < in.size() && isAlphanumeric(in[i + 2]);
        if (!joined) {
          out.append(next == U'C' ? "Celsius" : "Fahrenheit");
          consumed = 2;
        }
      }
    } else if (auto base = d >= 0x00CC ? latinBaseLetters().find(d) : latinBaseLetters().end();
               base != latinBaseLetters().end()) {
      // The lookup is skipped below 0x00CC (Ì), the lowest letter the table can hold, since the
      // accented letters before it are all in the kept set.
      out.append(base->second);
    } else if (auto sub = subscript(d)) {
      out.append(*sub);
    } else if (superscript(d)) {
      // Gathers the whole run, so that "10⁻³" becomes one exponent, "-3", and not two separate
      // readings.
      std::string m;
      std::size_t end = i;
      for (; end < in.size(); ++end) {
        const auto ascii = superscript(in[end]);
        if (!ascii) break;
        m.push_back(static_cast<char>(*ascii));
      }
      consumed = end - i;
      // Tests the input rather than the output: in "f(x)³" the ')' has already been written as a
      // comma, yet the exponent still reads as "cubed". With no base before it, as in "² items",
      // the run becomes plain characters.
      if (previous && (*previous == U')' || isAlphanumeric(*previous))) {
        out.speak(m == "2" ? "squared" : m == "3" ? "cubed" : "to the power of " + m);
      } else {
        out.append(m);
      }
    } else if (const char* name = greekName(d)) {
      out.speak(name);
    } else if (const char* words = mathWords(d)) {
      out.speak(words);
    } else if (d == 0x2665 || d == 0x2764) {
      out.speak("love");
      if (hasNext && next == 0xFE0F) consumed = 2;
    } else if (d == U'*' && nextIsDigit && (!previous || text::isWhiteSpace(*previous))) {
      // At the start or after white space only; in "a*5" the asterisk falls through to the pause
      // symbols.
      out.speak("star");
    } else if (d == U'~' && nextIsDigit) {
      out.speak("about");
    } else if (d == 0x00B1) {
      out.speak("plus or minus");
    } else if (isPauseSymbol(d)) {
      out.ensureSpace();
    } else if (const auto& scalars = out.scalars(); isCurrencySymbol(d) && !nextIsDigit && scalars.size() >= 2 &&
                                                    text::isWhiteSpace(scalars.back()) &&
                                                    isAsciiDigit(scalars[scalars.size() - 2])) {
      // Joins the sign to the number before it, so "5 $" becomes "5$". In "5 $5" a digit follows,
      // so the sign is left to the second number.
      out.trimTrailingSpace();
      out.append(d);
    } else if (d == U'=') {
      out.speak("equals");
    } else if (d == 0x2026) {
      out.append(U'.');
    } else if (d == U':' && previous && !text::isWhiteSpace(*previous) && hasNext && !text::isWhiteSpace(next)) {
      // A colon with text on both sides, as in "10:30", is kept; otherwise the next branch makes
      // it a comma.
      out.append(U':');
    } else if (d == U'(' || d == U')' || d == U';' || d == U':') {
      // Trimming first puts the comma against the word: "a (b) c" gives "a, b, c".
      out.trimTrailingSpace();
      out.append(U',');
      out.ensureSpace();
    } else if (readsAsPause(d)) {
      out.ensureSpace();
    } else {
      out.append(d);
    }
    // After a match of several scalars this is the first of them, not the last.
    previous = d;
    i += consumed;
  }
  out.trimTrailingSpace();
  // scalars() returns a reference, so without the move the whole string would be copied.
  return std::move(out.scalars());
}

std::string normalize(std::string_view input) {
  std::string result = ZeviziTextRewriter::rewrite(symbolsRead(input));
  while (!result.empty() && result.back() == '"') result.pop_back();
  // Runs after the double quotes are gone, so an apostrophe they hid is seen too. It goes only
  // after punctuation: "stop.'" loses it, "rock 'n'" keeps it.
  if (result.size() >= 2 && result.back() == '\'' &&
      std::string_view(".!?,;").find(result[result.size() - 2]) != std::string_view::npos) {
    result.pop_back();
  }
  return result;
}

TextPrompt prepareTextPrompt(std::string_view input) {
  const std::u32string trimmed = text::scalars(text::trimmed(input));
  // Everything below needs at least one word: substr(1) throws on an empty string, and back() is
  // undefined on one.
  if (trimmed.empty()) return {"", 3};
  std::u32string words;
  int count = 0;
  std::size_t i = 0;
  while (i < trimmed.size()) {
    while (i < trimmed.size() && text::isWhiteSpace(trimmed[i])) ++i;
    if (i == trimmed.size()) break;
    if (count++ > 0) words.push_back(U' ');
    while (i < trimmed.size() && !text::isWhiteSpace(trimmed[i])) words.push_back(trimmed[i++]);
  }
  // Upper-casing works on a string because one scalar can become two: "ßig" gives "SSig".
  std::string out = text::toUpper(utf8(words.substr(0, 1))) + utf8(words.substr(1));
  if (isAlphanumeric(words.back())) out += '.';
  return {std::move(out), count < 5 ? 3 : 1};
}

}  // namespace sonwick::ZeviziTextNormalizer
