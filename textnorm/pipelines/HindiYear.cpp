#include "textnorm/pipelines/HindiYear.h"

#include "textnorm/pipelines/SlashedDate.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace textnorm::fst {
namespace {

constexpr std::size_t kYearDigits = 4;
constexpr unsigned long kFirstYear = 1100, kLastYear = 1999;
constexpr std::string_view kYearWord = "सन ";
// The marks that close a sentence before the next one opens ("।", "॥", ".", "?", "!").
constexpr std::string_view kSentenceEnds[] = {"।", "॥", ".", "?", "!"};
// "In", "since", "until", "of" after a year ("1857 का विद्रोह"); and the words of comparison after "से"
// that make the number a count, as "से" after "में" does ("1985 में से 12": twelve of the 1985).
constexpr std::string_view kAfterYear[] = {"में", "से", "तक", "का", "की", "के"};
// After the pronoun of a sentence's subject a year is one since or until which it holds ("वह 1999 से
// यहाँ है"); "में" there is also the price a thing went for ("वह 1500 में बिका").
constexpr std::string_view kSubjects[] = {"मैं", "हम", "वह", "वो", "यह", "ये", "वे", "तुम", "तू", "आप"};
constexpr std::string_view kAfterSubject[] = {"से", "तक"};
constexpr std::string_view kSince = "से";
constexpr std::string_view kComparisons[] = {"ज़्यादा", "ज्यादा", "अधिक", "कम", "ऊपर", "नीचे", "बड़ा", "छोटा"};

bool yearEndsWith(std::string_view text, std::size_t end, std::string_view word) {
  return end >= word.size() && text.substr(end - word.size(), word.size()) == word;
}

// The end of a run of four digits from `at`, or `at` where none stands there.
std::size_t fourDigitsEnd(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && end - at <= kYearDigits && text[end] >= '0' && text[end] <= '9') ++end;
  return end - at == kYearDigits ? end : at;
}

// The word that starts at `at` after one blank, without the marks it ends in.
std::string_view yearWordAfter(std::string_view text, std::size_t at) {
  if (at >= text.size() || text[at] != ' ') return {};
  const std::size_t start = at + 1;
  const std::size_t end = std::min(text.find_first_of(" ,.;:!?)", start), text.size());
  std::string_view word = text.substr(start, end - start);
  for (const std::string_view mark : kSentenceEnds) {
    if (word.size() > mark.size() && word.substr(word.size() - mark.size()) == mark) word.remove_suffix(mark.size());
  }
  return word;
}

}  // namespace

std::string with_hindi_years_said(std::string_view text, const std::function<std::string(std::string_view)>& say) {
  const std::array<std::string_view, 12>& months = *month_names_of("hi");
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const bool free = at == 0 || text[at - 1] == ' ';
    const std::size_t end = free ? fourDigitsEnd(text, at) : at;
    const bool whole = end > at && (end == text.size() || text[end] == ' ' || text[end] == ',' ||
                                    std::any_of(std::begin(kSentenceEnds), std::end(kSentenceEnds), [&](std::string_view mark) { return text.compare(end, mark.size(), mark) == 0; }));
    if (!whole) {
      out += text[at++];
      continue;
    }
    const std::string_view digits = text.substr(at, end - at);
    const unsigned long value = std::stoul(std::string(digits));
    // After a month's name and its comma.
    const bool afterMonth = yearEndsWith(text, at, ", ") &&
                            std::any_of(months.begin(), months.end(), [&](std::string_view month) { return yearEndsWith(text, at - 2, month); });
    // Opening a sentence before "में", "से", "तक" or "का", or after a subject's pronoun before "से" or
    // "तक", but "से" and a comparison.
    std::size_t open = at;
    while (open > 0 && text[open - 1] == ' ') --open;
    const bool opens = open == 0 || std::any_of(std::begin(kSentenceEnds), std::end(kSentenceEnds), [&](std::string_view mark) { return yearEndsWith(text, open, mark); });
    const auto subjectBefore = [&] {
      const std::size_t wordStart = text.rfind(' ', open - 1);
      const std::string_view before = text.substr(wordStart == std::string_view::npos ? 0 : wordStart + 1, open - (wordStart == std::string_view::npos ? 0 : wordStart + 1));
      return std::find(std::begin(kSubjects), std::end(kSubjects), before) != std::end(kSubjects);
    };
    const std::string_view next = yearWordAfter(text, end);
    const std::string_view afterNext = yearWordAfter(text, end + 1 + next.size());
    const bool inOrSince = std::find(std::begin(kAfterYear), std::end(kAfterYear), next) != std::end(kAfterYear) && afterNext != kSince &&
                           !(next == kSince && std::find(std::begin(kComparisons), std::end(kComparisons), afterNext) != std::end(kComparisons));
    const bool sinceOrUntil = inOrSince && std::find(std::begin(kAfterSubject), std::end(kAfterSubject), next) != std::end(kAfterSubject);
    if (value < kFirstYear || value > kLastYear || !(afterMonth || (opens && inOrSince) || (!opens && sinceOrUntil && subjectBefore()))) {
      out.append(digits);
      at = end;
      continue;
    }
    const std::string said = say(std::string(kYearWord) + std::string(digits));
    out += said.compare(0, kYearWord.size(), kYearWord) == 0 ? std::string_view(said).substr(kYearWord.size()) : digits;
    at = end;
  }
  return out;
}

}  // namespace textnorm::fst
