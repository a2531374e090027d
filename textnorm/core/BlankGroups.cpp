#include "textnorm/core/BlankGroups.h"

#include "textnorm/tn/en/Ascii.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <vector>

namespace textnorm {

std::string with_joined_blank_groups(std::string_view text, GroupMarks marks, const std::function<bool(std::string_view digits)>& telephone) {
  using tn::en::isDigit;
  const auto isAlnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  const auto markedDigitAt = [&](std::size_t at, char mark) { return at + 1 < text.size() && text[at] == mark && isDigit(text[at + 1]); };
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  std::size_t joinedEnd = std::string_view::npos;  // where the last run joined ends
  while (at < text.size()) {
    if (!isDigit(text[at]) || (at > 0 && isDigit(text[at - 1]))) {
      out += text[at++];
      continue;
    }
    // The digit groups from here, parted by single blanks or by the group mark alone.
    std::size_t end = at;
    while (end < text.size() && isDigit(text[end])) ++end;
    std::vector<std::string_view> groups{text.substr(at, end - at)};
    const char parting = markedDigitAt(end, ' ') ? ' ' : marks.group;
    while (markedDigitAt(end, parting)) {
      std::size_t stop = end + 1;
      while (stop < text.size() && isDigit(text[stop])) ++stop;
      groups.push_back(text.substr(end + 1, stop - end - 1));
      end = stop;
    }
    // What stands before the run, past one blank: no digit of a number or code it goes on from.
    std::size_t back = at;
    if (back > 0 && text[back - 1] == ' ') --back;
    const char before = back > 0 ? text[back - 1] : ' ';
    const bool gluedBefore = back == at && at > 0;
    // A dash glued before is a minus at the start of a word ("-21 000"), or a range's right after
    // a joined run ("10 000-20 000"); after other digits or letters a code's.
    const bool sign = gluedBefore && before == '-' && (at == 1 || !isAlnum(text[at - 2]) || at - 1 == joinedEnd);
    // A colon glued after digits is a ratio's or a scale's ("1:50 000", "1:100 000") where the
    // head is no clock's two minutes or only zeros follow it; after a clock a count may follow
    // ("at 10:30 100 people").
    const bool zerosAfterHead = std::all_of(groups.begin() + 1, groups.end(), [](std::string_view g) { return g == "000"; });
    const bool ratio = gluedBefore && before == ':' && at >= 2 && isDigit(text[at - 2]) && (groups[0].size() != 2 || zerosAfterHead);
    const bool markBefore = gluedBefore && !sign && !ratio && std::string_view(".,/:-").find(before) != std::string_view::npos;
    const bool digitBefore = !gluedBefore && isDigit(before);
    // A unit may be glued to the number ("2 500km"), an ordinal's ending not: "5 101th St." is a
    // house number and a street.
    const auto lowerAt = [&](std::size_t k) { return k < text.size() ? static_cast<char>(std::tolower(static_cast<unsigned char>(text[k]))) : ' '; };
    const std::string ending{lowerAt(end), lowerAt(end + 1)};
    const bool ordinal = (ending == "st" || ending == "nd" || ending == "rd" || ending == "th") && !isAlnum(lowerAt(end + 2));
    const bool blankDigitsAfter = markedDigitAt(end, ' ');
    bool joins = groups.size() > 1 && groups[0].size() <= 3 && groups[0][0] != '0' && !markBefore && !digitBefore && before != '+' &&
                 before != ')' && !ordinal && !blankDigitsAfter;
    std::string digits(groups[0]);
    for (std::size_t g = 1; joins && g < groups.size(); ++g) {
      joins = groups[g].size() == 3;
      digits += groups[g];
    }
    // A telephone number before a word is written unparted: the grammars read such a run as the
    // count of a word it counts ("612345678 euros") and as a telephone number before any other.
    const bool phone = joins && telephone && telephone(digits);
    // Written with the group mark it is read as with blanks ("612.345.678").
    if (phone && end + 1 < text.size() && text[end] == ' ' && text[end + 1] != ' ') {
      out.append(digits);
    } else if (phone) {
      for (std::size_t g = 0; g < groups.size(); ++g) out.append(g > 0 ? " " : "").append(groups[g]);
    } else if (!joins) {
      out.append(text.substr(at, end - at));
    } else {
      const bool ungrouped = !marks.grouped_decimals && markedDigitAt(end, marks.decimal);
      for (std::size_t g = 0; g < groups.size(); ++g) {
        if (g > 0 && !ungrouped) out += marks.group;
        out.append(groups[g]);
      }
      joinedEnd = end;
    }
    at = end;
  }
  return out;
}

}  // namespace textnorm
