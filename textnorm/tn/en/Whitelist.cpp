/*
 * Reads fixed abbreviations, numbers after "No." or a hash, names after "St" and dotted capitals,
 * and answers questions about how such short forms behave next to other text. parse tries the
 * exact table first, then the number forms, then "St", and dottedCapitals last; a form that does
 * not work out falls through to the next one. The lookup table is built from kEntries on first use
 * and shared by parse and ends_phrase. The half-day, unit and street tables belong to the time,
 * measure and address code.
 */
#include "textnorm/tn/en/Whitelist.h"

#include "platform/text/Unicode.h"
#include "textnorm/tn/en/Address.h"
#include "textnorm/tn/en/Cardinal.h"
#include "textnorm/tn/en/Measure.h"
#include "textnorm/tn/en/NumberWords.h"
#include "textnorm/tn/en/Time.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace textnorm::tn::en::whitelist {
namespace {

constexpr bool kEnds = true;

// "No." and "St." are not listed because their reading depends on what follows; parse handles them
// itself. An entry without kEnds keeps endsPhrase false.
const std::vector<Entry> kEntries = {
    {"Dr.", "doctor"},         {"Dr", "doctor"},          {"Mrs.", "misses"},         {"Mrs", "misses"},
    {"Mr.", "mister"},         {"Mr", "mister"},          {"Ms.", "miss"},            {"Ms", "miss"},
    {"Prof.", "professor"},    {"Jr.", "junior", kEnds},  {"Sr.", "senior", kEnds},   {"Gen.", "general"},
    {"Gov.", "governor"},      {"Sgt.", "sergeant"},      {"Capt.", "captain"},       {"Lt.", "lieutenant"},
    {"Rev.", "reverend"},      {"e.g.", "for example"},   {"i.e.", "that is"},        {"etc.", "et cetera", kEnds},
    {"vs.", "versus"},         {"vs", "versus"},          {"ft.", "feet", kEnds},     {"oz.", "ounces", kEnds},
    {"lb.", "pounds", kEnds},  {"lbs.", "pounds", kEnds}, {"Ave.", "avenue", kEnds},  {"Blvd.", "boulevard", kEnds},
    {"Dept.", "department", kEnds}, {"Inc.", "incorporated", kEnds}, {"Corp.", "corporation", kEnds},
    {"Ltd.", "limited", kEnds}, {"Co.", "company", kEnds}, {"approx.", "approximately"}, {"tv", "TV"},
    {"ssn", "SSN"},            {"401(k)", "four oh one k"}, {"24/7", "twenty four seven"}, {"9/11", "nine eleven"},
    {"7/11", "seven eleven"},
};

// The labels written short that a number follows, each form as written (case matters: "P." is an
// initial).
constexpr std::pair<std::string_view, std::string_view> kNumberLabels[] = {
    {"p.", "page"},       {"pp.", "pages"},       {"Nos.", "numbers"},   {"vol.", "volume"},   {"Vol.", "volume"},
    {"vols.", "volumes"}, {"Vols.", "volumes"},   {"ch.", "chapter"},    {"Ch.", "chapter"},   {"fig.", "figure"},
    {"Fig.", "figure"},   {"figs.", "figures"},   {"Figs.", "figures"},  {"\xC2\xA7", "section"}, {"\xC2\xA7\xC2\xA7", "sections"}};

// The map holds pointers into kEntries, so that vector must never change after the map is built.
// Should a written form be listed twice, emplace would keep the first.
const std::unordered_map<std::string_view, const Entry*>& byWritten() {
  static const auto table = [] {
    std::unordered_map<std::string_view, const Entry*> out;
    for (const auto& entry : kEntries) out.emplace(entry.written, &entry);
    return out;
  }();
  return table;
}

// Single capitals, each with a dot after it ("U.S.A.", "J. K."); without blanks the last dot may
// be missing ("U.S.A"). "I. I" is no abbreviation.
std::optional<std::string> dottedCapitals(std::string_view text) {
  // For "U.S.A" the loop collects U, S and A and stops at the end of the text, where the last dot
  // may be absent. At most one blank is taken after a dot, since the next character must be a
  // capital.
  std::string letters;
  bool blank = false;
  std::size_t at = 0;
  while (at < text.size()) {
    if (!isUpper(text[at])) return std::nullopt;
    letters += text[at++];
    if (at == text.size()) break;
    if (text[at++] != '.') return std::nullopt;
    if (at < text.size() && text[at] == ' ') {
      blank = true;
      ++at;
    }
  }
  // One letter is not enough, so "U." is refused, and "J. K" fails because a text with a blank
  // needs its last dot. The length test comes first and keeps back() from being called on an empty
  // text.
  if (letters.size() < 2 || (blank && text.back() != '.')) return std::nullopt;
  return letters;
}

}  // namespace

const std::vector<Entry>& entries() { return kEntries; }

std::optional<std::string_view> label_before_number(std::string_view written) {
  for (const auto& [label, word] : kNumberLabels) {
    if (label == written) return word;
  }
  return std::nullopt;
}

bool ends_phrase(std::string_view written) {
  if (const auto found = byWritten().find(written); found != byWritten().end()) return found->second->endsPhrase;
  for (const auto& [half, spoken] : time::halves_of_day()) {
    // The table also holds "p.m" and "pm", which have no closing dot to give back. The comparison
    // is exact, so "P.M." does not match the lower-case forms.
    if (half == written && endsWith(half, ".")) return true;
  }
  return false;
}

const std::vector<std::string_view>& sentence_openers() {
  static const std::vector<std::string_view> openers = {
      "The", "A",   "An",   "This", "That",  "These", "Those", "It",  "Its",  "He",    "She",  "We",   "They",
      "I",   "You", "My",   "Our",  "His",   "Her",   "Their", "Your", "There", "Then", "But",  "And",  "Or",
      "So",  "If",  "When", "While", "After", "Before", "Yet",  "Now"};
  return openers;
}

bool is_shortened(std::string_view word) {
  // Units are looked up as written and need two letters or more, so a single letter is not taken
  // for a unit here. Street kinds are looked up in lower case.
  if (word.size() >= 2 && allLetters(word) && measure::UNITS().count(word) != 0) return true;
  const auto suffix = address::street_suffixes().find(lowerAscii(word));
  // A street kind whose full word equals its key, letter case aside, is not shortened.
  return suffix != address::street_suffixes().end() && lowerAscii(suffix->second) != suffix->first;
}

bool is_capital(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= 0xC0 && quillory::text::isUppercase(c)); }

bool begins_with_capital(std::string_view text) {
  // The text is decoded first because a capital may take several bytes, as the two of "\xC3\x89"
  // do.
  const std::u32string scalars = quillory::text::scalars(text);
  return !scalars.empty() && is_capital(scalars.front());
}

std::optional<std::string> parse(std::string_view span) {
  const std::string text = trim(span);
  if (text.empty()) return std::nullopt;
  if (const auto found = byWritten().find(text); found != byWritten().end()) return std::string(found->second->spoken);
  if (startsWith(text, "No. ")) {
    // When cardinal::parse refuses the rest, control goes on to the later readings instead of
    // failing here.
    if (const auto number = cardinal::parse(trim(std::string_view(text).substr(4)))) return "number " + *number;
  }
  // A hash right before a whole number is "number" too ("#1 hit").
  if (text.size() > 1 && text[0] == '#' && allDigits(std::string_view(text).substr(1))) {
    if (const auto number = cardinal::parse(std::string_view(text).substr(1))) return "number " + *number;
  }
  if (startsWith(text, "St. ") || startsWith(text, "St ")) {
    std::string_view name = std::string_view(text).substr(startsWith(text, "St. ") ? 4 : 3);
    const std::string rest = trim(name);  // the end is already trimmed
    // Only one capitalised word is accepted: "St. Louis" passes, while "St. Louis Park" holds a
    // blank and is left unread.
    if (!rest.empty() && begins_with_capital(rest) && rest.find(' ') == std::string::npos) {
      const auto& openers = sentence_openers();
      if (std::find(openers.begin(), openers.end(), rest) == openers.end()) return "saint " + rest;
      // Only a written dot can also end a sentence, so "St. The" gives "Street. The" and "St The"
      // gives nothing.
      if (startsWith(text, "St. ")) return "Street. " + rest;
    }
  }
  return dottedCapitals(text);
}

}  // namespace textnorm::tn::en::whitelist
