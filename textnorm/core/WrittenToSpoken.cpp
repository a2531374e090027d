#include "textnorm/core/WrittenToSpoken.h"

#include "platform/text/Unicode.h"
#include "textnorm/core/BlankGroups.h"
#include "textnorm/core/ChapterVerse.h"
#include "textnorm/core/GluedSides.h"
#include "textnorm/core/LeadingSign.h"
#include "textnorm/core/NormalizeOptions.h"
#include "textnorm/core/ReadingCue.h"
#include "textnorm/core/SentenceLoop.h"
#include "textnorm/core/ShortPrice.h"
#include "textnorm/tn/en/Address.h"
#include "textnorm/tn/en/Ascii.h"
#include "textnorm/tn/en/Cardinal.h"
#include "textnorm/tn/en/Date.h"
#include "textnorm/tn/en/Decimal.h"
#include "textnorm/tn/en/Electronic.h"
#include "textnorm/tn/en/Fraction.h"
#include "textnorm/tn/en/Math.h"
#include "textnorm/tn/en/Measure.h"
#include "textnorm/tn/en/Money.h"
#include "textnorm/tn/en/Ordinal.h"
#include "textnorm/tn/en/Range.h"
#include "textnorm/tn/en/Ratio.h"
#include "textnorm/tn/en/Roman.h"
#include "textnorm/tn/en/Serial.h"
#include "textnorm/tn/en/Telephone.h"
#include "textnorm/tn/en/Time.h"
#include "textnorm/tn/en/Whitelist.h"
#include "textnorm/tn/en/Word.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>
#include <vector>

namespace textnorm {
namespace {

using ClassGrammar = std::optional<std::string> (*)(std::string_view);
namespace en = tn::en;

constexpr std::array<ClassGrammar, 15> kExpressionClasses = {
    en::whitelist::parse, en::math::parse,      en::roman::parse,    en::money::parse,       en::measure::parse,
    en::date::parse,      en::time::parse,      en::ratio::parse,    en::fraction::parse,    en::electronic::parse,
    en::range::parse,     en::telephone::parse, en::ordinal::parse,  en::decimal::parse,     en::cardinal::parse,
};

constexpr std::array<ClassGrammar, 18> kSpanClasses = {
    en::whitelist::parse, en::math::parse,      en::roman::parse,    en::money::parse,       en::measure::parse,
    en::address::parse,   en::date::parse,      en::time::parse,     en::ratio::parse,       en::fraction::parse,
    en::electronic::parse, en::range::parse,    en::telephone::parse, en::ordinal::parse,    en::decimal::parse,
    en::cardinal::parse,  en::serial::parse,    en::word::parse,
};

template <std::size_t N>
std::optional<std::string> firstReading(const std::array<ClassGrammar, N>& classes, std::string_view text) {
  for (const auto grammar : classes) {
    if (auto spoken = grammar(text)) return spoken;
  }
  return std::nullopt;
}

// Where `text` ends before its trailing blanks and closing marks.
std::size_t endBeforeClosingMarks(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && std::string_view(" \t\n\r\"')]}").find(text[end - 1]) != std::string_view::npos) --end;
  return end;
}

// A reading that took in the dot of an abbreviation that normally ends a phrase gives the dot back
// as the sentence's stop when a capitalised word follows after a blank ("Turn at 5th Ave. Then go"
// -> "... fifth avenue. Then go"); a title's dot is its own ("Mr. Smith" -> "mister Smith").
bool givesBackItsStop(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match) {
  const std::size_t end = match.end;
  if (end < start + 2 || end >= tokens.size() || tokens[end - 1].text != "." || !tokens[end - 1].separator.empty()) return false;
  if (tokens[end].separator.empty() || !en::whitelist::begins_with_capital(tokens[end].text)) return false;
  const std::size_t spokenEnd = endBeforeClosingMarks(match.written);
  if (spokenEnd > 0 && match.written[spokenEnd - 1] == '.') return false;
  return en::whitelist::ends_phrase(tokens[end - 2].text + ".");
}

// The dot right after a reading that ends in a unit or street word written short ("5 min.",
// "Main St.") is that word's: the reading takes it in, and it stays the sentence's full stop only
// before a blank and a capitalised word (or, given back, at the end of the text).
bool takesInItsDot(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match) {
  const std::size_t end = match.end;
  if (end >= tokens.size() || end == start || tokens[end].text != "." || !tokens[end].separator.empty()) return false;
  if (!en::whitelist::is_shortened(tokens[end - 1].text)) return false;
  const bool stopBeforeCapital = end + 1 < tokens.size() && !tokens[end + 1].separator.empty() &&
                                 en::whitelist::begins_with_capital(tokens[end + 1].text);
  return !stopBeforeCapital;
}

}  // namespace

std::string with_closing_stop(std::string_view written, std::string spoken) {
  const std::size_t writtenEnd = endBeforeClosingMarks(written), spokenEnd = endBeforeClosingMarks(spoken);
  if (writtenEnd == 0 || written[writtenEnd - 1] != '.' || spokenEnd == 0 || spoken[spokenEnd - 1] == '.') return spoken;
  spoken.insert(spokenEnd, ".");
  return spoken;
}

std::string tn_normalize(std::string_view text) {
  const std::string trimmed = quillory::text::trimmed(text);
  const std::vector<Pretoken> tokens = pretokenize(trimmed);
  if (tokens.empty()) return trimmed;
  if (auto cued = cued_reading(tokens, 0, tokens.size())) return std::move(*cued);
  if (auto spoken = firstReading(kExpressionClasses, trimmed)) return std::move(*spoken);
  return trimmed;
}

std::optional<std::string> tn_classify_span(std::string_view span) {
  if (span.empty()) return std::nullopt;
  return firstReading(kSpanClasses, span);
}

namespace {

// Whether the token at `at` is a quote mark that may open a quote: "'", "\"" or a typographic
// one at the start, after a blank or after a mark.
bool opensQuote(const std::vector<Pretoken>& tokens, std::size_t at) {
  const std::string& mark = tokens[at].text;
  return (mark == "'" || mark == "\"" || mark == "\u2018" || mark == "\u2019" || mark == "\u201C") &&
         (at == 0 || !tokens[at].separator.empty() || !quillory::text::hasLetterOrNumber(tokens[at - 1].text));
}

// Where the decade at `start` written with "'s" attached ends, or 0 for none: two or four digits
// ending in 0, then "'" and "s" (or "’s", which stays in the number's token), the word ending
// there ("80's", "80’s", not "80's5" nor "80'sy").
std::size_t decadeEnd(const std::vector<Pretoken>& tokens, std::size_t start) {
  std::string_view digits = tokens[start].text;
  std::size_t end = start + 1;
  constexpr std::string_view kTypographic = "\xE2\x80\x99s";
  if (digits.size() > kTypographic.size() && digits.substr(digits.size() - kTypographic.size()) == kTypographic) {
    digits.remove_suffix(kTypographic.size());
  } else if (start + 2 < tokens.size() && is_apostrophe(tokens[start + 1]) && tokens[start + 1].separator.empty() &&
             tokens[start + 2].text == "s" && tokens[start + 2].separator.empty()) {
    end = start + 3;
  } else {
    return 0;
  }
  if ((digits.size() != 2 && digits.size() != 4) || digits.back() != '0' ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return 0;
  }
  const bool wordEnds = end == tokens.size() || !tokens[end].separator.empty() || !quillory::text::hasLetterOrNumber(tokens[end].text);
  return wordEnds ? end : 0;
}

// A span of tokens a cue reads, and its reading.
struct CuedSpan {
  std::size_t start = 0, end = 0;
  std::string spoken;
};

// The search the sentence loop runs over `tokens`, noting in `cued` (where given) each span a
// cue word made it read otherwise than its shape, and each number a quote mark opened.
SpanSearch sentenceSearch(const std::vector<Pretoken>& tokens, std::vector<CuedSpan>* cued) {
  return [&tokens, cued](std::size_t start, std::size_t endLimit) -> std::optional<SpanMatch> {
    // An apostrophe inside a word ("5'11\"") begins no reading: a year written short ("'99")
    // is a word of its own.
    if (start > 0 && tokens[start].separator.empty() && tokens[start].text == "'" &&
        quillory::text::hasLetterOrNumber(tokens[start - 1].text)) {
      return std::nullopt;
    }
    auto match = find_best_span(tokens, start, endLimit, tn_classify_span);
    // A foot mark with a word attached after it is an apostrophe ("the 1960's"), and one after a
    // number a quote mark opened ("said '5' and"), attached to it after a blank or a mark, closes
    // that quote: no feet.
    const bool quoted = start > 0 && opensQuote(tokens, start - 1) && tokens[start].separator.empty();
    // The quote mark itself begins no reading there ("'10'" is no year written short).
    if (match && tokens[start].text == "'" && opensQuote(tokens, start) && match->end < tokens.size() && tokens[match->end].text == "'" &&
        tokens[match->end].separator.empty()) {
      return std::nullopt;
    }
    if (match && match->end > start + 1 && tokens[match->end - 1].text == "'" &&
        (quoted || (match->end < tokens.size() && tokens[match->end].separator.empty() &&
                    quillory::text::hasLetterOrNumber(tokens[match->end].text)))) {
      match = find_best_span(tokens, start, match->end - 1, tn_classify_span);
    }
    // A quotation mark right after a number closes a quote where one is open before the number
    // ("he wrote \"12\" here"); only where none is open, and no foot mark after a number stands
    // right before the number or a blank before it ("5'12\"", "5' 12\"" are no heights), is it an
    // inch mark ("a 12\" pizza").
    bool closesQuote = false;
    if (match && match->end == start + 2 && tokens[start + 1].text == "\"" && tokens[start + 1].separator.empty()) {
      const auto marks = std::count_if(tokens.begin(), tokens.begin() + start, [](const Pretoken& t) { return t.text == "\""; });
      const bool afterFeet = start > 1 && (tokens[start].separator.empty() || tokens[start].separator == " ") &&
                             is_apostrophe(tokens[start - 1]) && tokens[start - 1].separator.empty() &&
                             en::allDigits(tokens[start - 2].text);
      closesQuote = marks % 2 == 1;
      if (closesQuote || afterFeet) match = find_best_span(tokens, start, start + 1, tn_classify_span);
    }
    // A decade written with an apostrophe is the decade ("the 1960's", "the 80's").
    if (const std::size_t end = decadeEnd(tokens, start); end != 0 && (!match || match->end == start + 1)) {
      const std::string& number = tokens[start].text;
      if (auto decade = tn_classify_span(number.substr(0, number.find_first_not_of("0123456789")) + "s")) {
        match = SpanMatch{std::move(*decade), end, 0};
      }
    }
    // A decimal mark out of a whole ("4.5/5") or a version ("2.1.3", "v2.1") is no class's shape: a
    // cue may still read it.
    const std::string& first = tokens[start].text;
    const auto digitAt = [&](std::size_t at) { return at < first.size() && std::isdigit(static_cast<unsigned char>(first[at])); };
    // Nor is a model's or a road's capital before its number ("Route A1"), which a name before it
    // reads.
    const bool dotted = (digitAt(0) || ((first[0] == 'v' || first[0] == 'V') && digitAt(1))) && first.find_first_of("/.") != std::string::npos;
    const bool lettered = first.size() > 1 && first[0] >= 'A' && first[0] <= 'Z' && std::isdigit(static_cast<unsigned char>(first.back()));
    if (!match && !first.empty() && (dotted || lettered)) {
      if (auto rating = cued_reading(tokens, start, start + 1)) match = SpanMatch{std::move(*rating), start + 1};
    }
    if (match) {
      auto reading = cued_reading(tokens, start, match->end);
      if (reading) match->written = std::move(*reading);
      // A number a quote mark opened or closes is read as it is outside the quote ("said '5'",
      // "\"I am 12\""), which the finite-state road would keep as written or read as inches.
      if (cued && (reading || quoted || closesQuote)) cued->push_back({start, match->end, match->written});
    }
    if (match && givesBackItsStop(tokens, start, *match)) match->written += '.';
    if (match && takesInItsDot(tokens, start, *match)) ++match->end;
    return match;
  };
}

}  // namespace

namespace {
// Stand beside a dash or an ellipsis glued to a word where a blank was put between them: before
// it, after it.
constexpr std::string_view kBlankBeforeDash = "\xEF\xB7\x92", kBlankAfterDash = "\xEF\xB7\x93";
// The number classes read thousands grouped by commas, and a decimal's whole part only ungrouped.
constexpr GroupMarks kEnglishGroupMarks{',', '.', false};

// The length of the ellipsis at `at` ("..." or more dots, or "\u2026"), or 0.
std::size_t ellipsisAt(std::string_view text, std::size_t at) {
  if (text.compare(at, 3, "\xE2\x80\xA6") == 0) return 3;
  const std::size_t dots = std::min(text.find_first_not_of('.', at), text.size()) - at;
  return dots >= 3 && (at == 0 || text[at - 1] != '.') ? dots : 0;
}
}  // namespace

namespace {
// Where the sides of a dimension glued by "x", "X" or "\u00D7" that begin at `at` end, with the
// sides written with a blank around each sign, where a blank and a unit follow the last ("4x100 m",
// "3\u00D74 m", "12x8x4 cm"): so spaced, the measure reads them as sides with the unit said once
// after the last ("three by four meters"). Whole numbers only, none with a zero first; a unit that
// is also a word ("in") may be the sentence's word ("2x4 in stock").
std::optional<std::pair<std::string, std::size_t>> spacedSidesAt(std::string_view text, std::size_t at) {
  const auto glued = glued_sides(text.substr(at));
  if (!glued) return std::nullopt;
  const std::size_t end = at + glued->end;
  if (end >= text.size() || text[end] != ' ') return std::nullopt;
  const std::size_t unitEnd = std::min(text.find_first_of(" .,;:!?)", end + 1), text.size());
  const std::string_view unit = text.substr(end + 1, unitEnd - end - 1);
  if (en::measure::UNITS().count(unit) == 0 || en::measure::is_also_a_word(unit)) return std::nullopt;
  std::string sides;
  for (const auto side : glued->sides) sides.append(sides.empty() ? "" : " x ").append(side);
  return std::pair(sides, end);
}

// The word of the label written short at `at` and where the number after it begins: after one
// blank, or for the section sign glued too ("\u00A712"), or nothing.
std::optional<std::pair<std::string_view, std::size_t>> labelBeforeNumberAt(std::string_view text, std::size_t at) {
  const std::size_t blank = std::min(text.find(' ', at), text.size());
  const auto isDigit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
  if (const auto word = en::whitelist::label_before_number(text.substr(at, blank - at)); word && isDigit(blank + 1)) {
    return std::pair(*word, blank + 1);
  }
  constexpr std::string_view kSection = "\xC2\xA7";
  std::size_t signs = at;
  while (text.compare(signs, kSection.size(), kSection) == 0) signs += kSection.size();
  const auto word = signs > at ? en::whitelist::label_before_number(text.substr(at, signs - at)) : std::nullopt;
  if (word && isDigit(signs)) return std::pair(*word, signs);
  return std::nullopt;
}
}  // namespace

// The fractions of one character, with the digits and slash that write them.
constexpr VulgarFraction kVulgarFractions[] = {
    {"\u00BD", "1/2"}, {"\u00BC", "1/4"}, {"\u00BE", "3/4"}, {"\u2153", "1/3"}, {"\u2154", "2/3"},
    {"\u2155", "1/5"}, {"\u2156", "2/5"}, {"\u2157", "3/5"}, {"\u2158", "4/5"}, {"\u2159", "1/6"},
    {"\u215A", "5/6"}, {"\u2150", "1/7"}, {"\u215B", "1/8"}, {"\u215C", "3/8"}, {"\u215D", "5/8"},
    {"\u215E", "7/8"}, {"\u2151", "1/9"}, {"\u2152", "1/10"}};

const VulgarFraction* vulgar_fraction_at(std::string_view text, std::size_t at) {
  const auto found = std::find_if(std::begin(kVulgarFractions), std::end(kVulgarFractions),
                                  [&](const VulgarFraction& f) { return text.compare(at, f.glyph.size(), f.glyph) == 0; });
  return found == std::end(kVulgarFractions) ? nullptr : found;
}

std::string with_vulgar_fractions_in_digits(std::string_view text, bool gluedToWhole) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const auto endsWord = [&](std::size_t at) {
    if (at >= text.size()) return true;
    const char c = text[at];
    return static_cast<unsigned char>(c) < 0x80 && !isDigit(c) && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && c != '/';
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const VulgarFraction* fraction = vulgar_fraction_at(text, at);
    const bool afterWhole = gluedToWhole && at > 0 && isDigit(text[at - 1]);
    if (fraction != nullptr && (at == 0 || text[at - 1] == ' ' || afterWhole) && endsWord(at + fraction->glyph.size())) {
      if (afterWhole) out += ' ';
      out += fraction->digits;
      at += fraction->glyph.size();
    } else {
      out += text[at++];
    }
  }
  return out;
}

std::string with_plain_number_marks(std::string_view original) {
  // A chapter and its verse are parted only once thousands parted by blanks are joined, so that
  // the two never read as one number ("Psalm 119:105").
  const std::string grouped = with_chapters_and_verses(
      with_joined_blank_groups(with_unit_once_in_ranges(with_leading_signs_said(with_short_prices_apart(original, "en"), "en"), "en"), kEnglishGroupMarks),
      "en");
  const std::string_view text = grouped;
  constexpr std::string_view kEnDash = "\xE2\x80\x93", kEmDash = "\xE2\x80\x94", kMinus = "\xE2\x88\x92";
  constexpr std::string_view kPlusMinus = "\xC2\xB1", kTimes = "\xC3\x97", kRightQuote = "\xE2\x80\x99";
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  std::string out;
  std::size_t wordStart = 0;  // where the word before the current byte starts in `out`
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = text.compare(i, kEnDash.size(), kEnDash) == 0 || text.compare(i, kEmDash.size(), kEmDash) == 0;
    if (dash && i + kEnDash.size() < text.size()) {
      const std::string_view after = text.substr(i + kEnDash.size());
      const auto& currencies = en::money::currencies();
      const bool numberAfter = isDigit(after[0]) || std::any_of(currencies.begin(), currencies.end(), [&](const auto& c) {
                                 return after.substr(0, c.symbol.size()) == c.symbol;
                               });
      const std::string_view word = std::string_view(out).substr(wordStart);
      if (numberAfter && std::any_of(word.begin(), word.end(), isDigit)) {
        out += '-';
        i += kEnDash.size() - 1;
        continue;
      }
    }
    // Any other dash glued to a word is the sentence's, as an ellipsis is: a blank, marked, parts it
    // from the word, so that the word is read as it is beside a blank ("5 kg\u2014heavy",
    // "Tuesday\u2014April 2nd", "then...5").
    const std::size_t pause = dash ? kEnDash.size() : ellipsisAt(text, i);
    if (pause > 0) {
      const bool gluedBefore = !out.empty() && !blank(out.back());
      const bool gluedAfter = i + pause < text.size() && !blank(text[i + pause]);
      if (gluedBefore) out += " " + std::string(kBlankBeforeDash);
      out.append(text.substr(i, pause));
      if (gluedAfter) out += std::string(kBlankAfterDash) + " ";
      i += pause - 1;
      wordStart = out.size();
      continue;
    }
    if (text.compare(i, kMinus.size(), kMinus) == 0 && i + kMinus.size() < text.size() && isDigit(text[i + kMinus.size()])) {
      out += '-';
      i += kMinus.size() - 1;
      continue;
    }
    const bool wordStarts = i == 0 || blank(text[i - 1]) || std::string_view("([{\"").find(text[i - 1]) != std::string_view::npos;
    // A label written short before a number is said as its word ("pp. 10-12" is "pages 10-12",
    // "\u00A712" "section 12"), so that the number after it is read as after the word.
    if (const auto label = wordStarts ? labelBeforeNumberAt(text, i) : std::nullopt) {
      out.append(label->first).append(" ");
      i = label->second - 1;
      continue;
    }
    if (const auto sides = wordStarts && isDigit(text[i]) ? spacedSidesAt(text, i) : std::nullopt) {
      out += sides->first;
      i = sides->second - 1;
      continue;
    }
    // A plus-minus sign before a number, glued to it or not, is said "plus or minus" ("±2").
    if (text.compare(i, kPlusMinus.size(), kPlusMinus) == 0) {
      const std::size_t next = i + kPlusMinus.size();
      const std::size_t number = next < text.size() && text[next] == ' ' ? next + 1 : next;
      if (number < text.size() && isDigit(text[number])) {
        out += "plus or minus ";
        i = number - 1;
        continue;
      }
    }
    // A multiplication sign between two numbers, glued or not, is said "times" ("5×3", "5 × 3"),
    // but glued between two whole numbers before the noun they describe it joins the sides of a
    // dimension, as a glued "x" does ("A 4×4 truck").
    if (text.compare(i, kTimes.size(), kTimes) == 0) {
      const std::size_t next = i + kTimes.size();
      const std::size_t number = next < text.size() && text[next] == ' ' ? next + 1 : next;
      const bool digitBefore = (!out.empty() && isDigit(out.back())) ||
                               (out.size() > 1 && out.back() == ' ' && isDigit(out[out.size() - 2]));
      std::size_t numberEnd = number;
      while (numberEnd < text.size() && isDigit(text[numberEnd])) ++numberEnd;
      const std::size_t nounEnd = std::min(text.find_first_of(" .,;:!?)", numberEnd + 1), text.size());
      const bool dimension = number == next && !out.empty() && isDigit(out.back()) && numberEnd > number && numberEnd < text.size() &&
                             text[numberEnd] == ' ' && is_noun_a_number_describes(text.substr(numberEnd + 1, nounEnd - numberEnd - 1));
      if (dimension) {
        out += 'x';
        i += kTimes.size() - 1;
        continue;
      }
      if (digitBefore && number < text.size() && isDigit(text[number])) {
        if (out.back() != ' ') out += ' ';
        out += "times ";
        i = number - 1;
        continue;
      }
    }
    // A fraction of one character is written with its slash, a blank parting it from a whole
    // number before it, as the fraction classes read it ("2½" is "2 1/2", "¾" "3/4"), where it
    // ends its word ("½-inch" stays).
    const auto endsWord = [&](std::size_t at) {
      return at >= text.size() || blank(text[at]) || std::string_view(".,;:!?)]}\"").find(text[at]) != std::string_view::npos;
    };
    if (const VulgarFraction* fraction = vulgar_fraction_at(text, i);
        fraction != nullptr && (out.empty() || isDigit(out.back()) || wordStarts) && endsWord(i + fraction->glyph.size())) {
      if (!out.empty() && isDigit(out.back())) out += ' ';
      out += fraction->digits;
      i += fraction->glyph.size() - 1;
      continue;
    }
    // The typographic apostrophe that begins a year written short is the apostrophe ("’99",
    // "’80s"); one after a letter, or before more than the year ("’99’", "’10:30’"), stays.
    if (text.compare(i, kRightQuote.size(), kRightQuote) == 0 && wordStarts) {
      const std::size_t digits = i + kRightQuote.size();
      // The word ends after the two digits, or after an "s" of a decade.
      const bool twoDigits = digits + 1 < text.size() && isDigit(text[digits]) && isDigit(text[digits + 1]);
      const std::size_t after = digits + 2;
      if (twoDigits && text.compare(after, 1, ":") != 0 && (endsWord(after) || (text[after] == 's' && endsWord(after + 1)))) {
        out += '\'';
        i += kRightQuote.size() - 1;
        continue;
      }
    }
    out += text[i];
    if (blank(text[i])) wordStart = out.size();
  }
  return out;
}

std::string with_glued_dashes(std::string spoken) {
  for (const std::string& mark : {" " + std::string(kBlankBeforeDash), std::string(kBlankAfterDash) + " "}) {
    for (auto at = spoken.find(mark); at != std::string::npos; at = spoken.find(mark, at)) spoken.erase(at, mark.size());
  }
  return spoken;
}

std::string with_glued_ellipses_apart(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t pause = ellipsisAt(text, i);
    if (pause == 0) {
      out += text[i++];
      continue;
    }
    if (!out.empty() && !blank(out.back())) out.append(" ").append(kBlankBeforeDash);
    out.append(text.substr(i, pause));
    i += pause;
    if (i < text.size() && !blank(text[i])) out.append(kBlankAfterDash).append(" ");
  }
  return out;
}

std::string with_bracketed_numbers_apart(std::string_view text) {
  // Opening marks with the closing mark each answers.
  static constexpr std::pair<std::string_view, std::string_view> kPairs[] = {
      {"(", ")"}, {"[", "]"}, {"{", "}"}, {"\"", "\""}, {"\u201E", "\u201C"}, {"\u201C", "\u201D"},
      {"\u00AB", "\u00BB"}, {"\u00BB", "\u00AB"}, {"\u2039", "\u203A"}, {"\u00BF", "?"}, {"\u00A1", "!"}};
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    bool parted = false;
    // The trunk zero a country code leaves out, in brackets before the area code ("+49 (0)30
    // 123456", "+49(0)30123456", "+49 (0) 30 123456", "0049 (0)30 123456"), is said as the digit
    // it is there, glued to the area code: the code is one to three digits after "+" or "00".
    if (const std::size_t after = text.compare(i, 4, "(0) ") == 0 ? i + 4 : i + 3;
        text.compare(i, 3, "(0)") == 0 && after < text.size() && tn::en::isDigit(text[after])) {
      const std::size_t codeEnd = i > 0 && text[i - 1] == ' ' ? i - 1 : i;
      std::size_t code = codeEnd;
      while (code > 0 && tn::en::isDigit(text[code - 1])) --code;
      const bool plus = code > 0 && text[code - 1] == '+' && codeEnd - code >= 1 && codeEnd - code <= 3;
      const bool zeros = text.compare(code, 2, "00") == 0 && codeEnd - code >= 3 && codeEnd - code <= 5 &&
                         (code == 0 || !std::isalnum(static_cast<unsigned char>(text[code - 1])));
      if (plus || zeros) {
        out += codeEnd == i ? " 0" : "0";
        i = after;
        continue;
      }
    }
    // A country code in brackets before the number ("(+34) 612 345 678": six digits or more in
    // groups parted by blanks) is the number's first group, read as a country code is without them.
    if ((i == 0 || blank(text[i - 1])) && text.compare(i, 2, "(+") == 0) {
      constexpr std::size_t kShortestNumber = 6;
      std::size_t close = i + 2;
      while (close < text.size() && tn::en::isDigit(text[close])) ++close;
      std::size_t digits = 0;
      for (std::size_t k = close + 2; k < text.size() && (tn::en::isDigit(text[k]) || text[k] == ' '); ++k) {
        digits += tn::en::isDigit(text[k]) ? 1 : 0;
      }
      if (close - i - 2 >= 1 && close - i - 2 <= 3 && text.compare(close, 2, ") ") == 0 && digits >= kShortestNumber &&
          tn::en::isDigit(text[close + 2])) {
        out.append(text.substr(i + 1, close - i - 1));
        i = close + 1;
        continue;
      }
    }
    if (i == 0 || blank(text[i - 1])) {
      for (const auto& [open, close] : kPairs) {
        if (text.compare(i, open.size(), open) != 0) continue;
        const std::size_t inside = i + open.size();
        if (inside >= text.size() || blank(text[inside])) break;
        const std::size_t end = text.find(close, inside);
        const std::size_t line = text.find('\n', inside);
        if (end == std::string_view::npos || end == inside || (line != std::string_view::npos && line < end) || blank(text[end - 1])) break;
        const std::string_view within = text.substr(inside, end - inside);
        if (std::none_of(within.begin(), within.end(), [](char c) { return c >= '0' && c <= '9'; })) break;
        // Digits right after the closing mark make the pair a telephone number's area code
        // ("(030) 1234567"), which the grammars read with its brackets.
        std::size_t after = end + close.size();
        if (after < text.size() && text[after] == ' ') ++after;
        if (after < text.size() && text[after] >= '0' && text[after] <= '9') break;
        out.append(open).append(kBlankAfterDash).append(" ").append(within);
        out.append(" ").append(kBlankBeforeDash).append(close);
        i = end + close.size();
        parted = true;
        break;
      }
    }
    if (!parted) out += text[i++];
  }
  return out;
}

std::string tn_normalize_sentence_with_max_span(std::string_view text, std::size_t maxSpan) {
  const std::string trimmed = quillory::text::trimmed(with_plain_number_marks(text));
  if (trimmed.empty()) return "";
  std::string quoted;
  for (std::size_t i = 0; i < trimmed.size(); ++i) {
    if (trimmed.compare(i, 2, "``") == 0) {
      quoted += '"';
      ++i;
    } else {
      quoted += trimmed[i];
    }
  }
  const std::vector<Pretoken> tokens = pretokenize(quoted);
  return with_glued_dashes(
      with_closing_stop(quoted, run_sentence_loop(tokens, maxSpan, sentenceSearch(tokens, nullptr), tn_classify_span)));
}

std::string tn_with_cued_readings(std::string_view text) {
  if (!may_hold_cue(text)) return std::string(text);
  const std::vector<Pretoken> tokens = pretokenize(text);
  std::vector<CuedSpan> cued;
  run_sentence_loop(tokens, kDefaultMaxSpan, sentenceSearch(tokens, &cued), tn_classify_span);
  if (cued.empty()) return std::string(text);
  // Each token stands in the text after its blanks, in order; a reading replaces the bytes from
  // the first of its tokens to the end of the last.
  std::vector<std::size_t> begins;
  std::size_t at = 0;
  for (const auto& token : tokens) {
    at = text.find(token.text, at);
    if (at == std::string_view::npos) return std::string(text);  // not the text's own bytes (no UTF-8)
    begins.push_back(at);
    at += token.text.size();
  }
  std::string out;
  std::size_t copied = 0;
  for (const auto& span : cued) {
    out.append(text.substr(copied, begins[span.start] - copied));
    out += span.spoken;
    copied = begins[span.end - 1] + tokens[span.end - 1].text.size();
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace textnorm
