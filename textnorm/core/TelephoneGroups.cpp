#include "textnorm/core/TelephoneGroups.h"

#include "platform/text/Unicode.h"
#include "textnorm/core/CountedNoun.h"
#include "textnorm/core/Determiner.h"
#include "textnorm/core/NormalizeOptions.h"
#include "textnorm/itn/de/Telephone.h"
#include "textnorm/itn/es/Telephone.h"
#include "textnorm/itn/fr/Telephone.h"
#include "textnorm/itn/hi/Cardinal.h"
#include "textnorm/itn/hi/Pipeline.h"
#include "textnorm/itn/hi/Telephone.h"

#include <algorithm>

namespace textnorm {
namespace {

// The fewest digits of a telephone number a count after it leaves.
constexpr std::size_t kShortestNumber = 7;

std::size_t digitCount(std::string_view written) {
  return static_cast<std::size_t>(std::count_if(written.begin(), written.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

// Whether the word at `noun` is what the count before it counts: a noun a count stands before,
// or in German any noun, written with its capital, after a count of two or more, which makes it
// a plural whatever its ending ("zwei Kinder").
bool countsNoun(std::string_view language, const Pretoken& count, const Pretoken& noun) {
  if (is_counted_noun(language, language == "de" ? noun.text : quillory::text::toLower(noun.text))) return true;
  if (language != "de") return false;
  const std::u32string scalars = quillory::text::scalars(noun.text);
  const auto digit = itn::de::telephone::digit_char(quillory::text::toLower(count.text));
  return digit && *digit >= '2' && scalars.size() >= 2 && quillory::text::isUppercase(scalars[0]) &&
         std::all_of(scalars.begin(), scalars.end(), [](char32_t c) { return quillory::text::isLetter(c); }) &&
         !is_discourse_word("de", noun.text);
}

}  // namespace

TelephoneGroups::TelephoneGroups(const std::vector<Pretoken>& tokens, const NumberWordTest& isGroupWord,
                                 std::string_view language)
    : tokens_(tokens), language_(language), groupWord_(tokens.size() + 1), groupComma_(tokens.size() + 1),
      at_(tokens.size() + 1) {
  const std::size_t n = tokens.size();
  for (std::size_t k = 0; k < n; ++k) groupWord_[k] = isGroupWord(quillory::text::toLower(tokens[k].text));
  // The Spanish "y" inside a group's pair ("setenta y ocho") is a word of the group.
  for (std::size_t k = 1; language == "es" && k + 1 < n; ++k) {
    groupWord_[k] = groupWord_[k] || (quillory::text::toLower(tokens[k].text) == "y" && groupWord_[k - 1] && groupWord_[k + 1] &&
                                      !tokens[k].separator.empty() && !tokens[k + 1].separator.empty());
  }
  for (std::size_t k = 1; k + 1 < n; ++k) {
    groupComma_[k] = tokens[k].text == "," && groupWord_[k - 1] && groupWord_[k + 1] && !tokens[k + 1].separator.empty();
  }
  for (std::size_t k = 0; k < n; ++k) {
    at_[k] = joined_.size();
    if (!groupComma_[k]) joined_.push_back(tokens[k]);
  }
  at_[n] = joined_.size();
}

std::optional<SpanMatch> TelephoneGroups::read(std::size_t start, std::size_t endLimit, const Reader& read) const {
  const auto sameGroup = [&](std::size_t k) { return groupWord_[k] && !tokens_[k].separator.empty(); };
  // The groups begin at the start of one: not inside a group, nor inside a word.
  if (!groupWord_[start] || (start > 0 && groupWord_[start - 1] && !groupComma_[start - 1])) return std::nullopt;
  std::vector<std::size_t> ends;
  std::size_t k = start;
  while (true) {
    ++k;  // past the group's first word
    while (k < endLimit && sameGroup(k)) ++k;
    if (sameGroup(k)) return std::nullopt;  // a group the limit cuts
    ends.push_back(k);
    if (!groupComma_[k]) break;
    if (k + 1 >= endLimit) return std::nullopt;  // groups going on past the limit
    ++k;  // over the comma to the next group's first word
  }
  if (ends.size() < 2 || ends.front() - start < 2) return std::nullopt;
  const std::size_t last = ends.back();
  if (last - ends[ends.size() - 2] == 2 && last < tokens_.size() && !tokens_[last].separator.empty() &&
      countsNoun(language_, tokens_[last - 1], tokens_[last])) {
    ends.pop_back();
  }
  for (std::size_t g = ends.size(); g-- > 1;) {
    if (auto written = read(at_[start], at_[ends[g]])) return SpanMatch{std::move(*written), ends[g]};
  }
  return std::nullopt;
}

bool is_group_word(std::string_view language, std::string_view word, const NumberWordTest& isNumberWord) {
  if (word == "double" || word == "triple" || word == (language == "es" ? "más" : "plus") || isNumberWord(word)) return true;
  // Spanish and German say a digit twice with their own word too; the German cardinal reader
  // reads no "null".
  if (language == "es") return word == "doble";
  return language == "de" && (word == "doppel" || itn::de::telephone::digit_char(word).has_value());
}

std::optional<std::string> read_telephone(std::string_view language, std::string_view span) {
  if (language == "de") return itn::de::telephone::parse(span);
  if (language == "es") return itn::es::telephone::parse(span);
  if (language == "fr") return itn::fr::telephone::parse(span);
  return std::nullopt;
}

std::string hindi_without_group_commas(std::string_view text) {
  if (text.find(',') == std::string_view::npos) return std::string(text);
  const auto tokens = pretokenize(text);
  const TelephoneGroups groups(
      tokens,
      [](std::string_view word) {
        const auto value = itn::hi::cardinal::word_to_value(word);
        return (value && *value <= 9) || itn::hi::telephone::is_digit_token(word) ||
               itn::hi::telephone::english_digit(word) || word == "प्लस" || word == "plus" || word == "डबल" || word == "ट्रिपल";
      },
      "hi");
  // The groups as said without their commas, where the passes write them as digits alone.
  const auto readGroups = [&](std::size_t from, std::size_t to) -> std::optional<std::string> {
    std::string said = join_span(groups.joined(), from, to);
    std::size_t digits = 0;
    for (const char32_t c : quillory::text::scalars(normalize_hi(said))) {
      if (c >= U'\u0966' && c <= U'\u096F') {
        ++digits;
      } else if (c != U'+' && c != U' ') {
        return std::nullopt;
      }
    }
    if (digits < kShortestNumber) return std::nullopt;
    return said;
  };
  std::string out;
  bool joined = false;
  for (std::size_t i = 0; i < tokens.size();) {
    const auto match = groups.read(i, std::min(tokens.size(), i + kDefaultMaxSpan), readGroups);
    out += tokens[i].separator + (match ? match->written : tokens[i].text);
    joined = joined || match;
    i = match ? match->end : i + 1;
  }
  return joined ? out : std::string(text);
}

bool counts_noun_after_number(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                              std::string_view language, const NumberWordTest& isNumberWord) {
  const std::size_t end = match.end;
  if (end >= tokens.size() || end < start + 2 || tokens[end].separator.empty() || !isNumberWord(quillory::text::toLower(tokens[end - 1].text)) ||
      !countsNoun(language, tokens[end - 1], tokens[end])) {
    return false;
  }
  if (!read_telephone(language, join_span(tokens, start, end))) return false;
  const auto shorter = read_telephone(language, join_span(tokens, start, end - 1));
  return shorter && digitCount(*shorter) >= kShortestNumber;
}

}  // namespace textnorm
