#include "textnorm/pipelines/BlankGroups.h"

#include <cstddef>
#include <vector>

namespace textnorm::fst {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string withJoinedBlankGroups(std::string_view text, char mark, const std::function<bool(std::string_view digits)>& telephone) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  std::size_t joinedEnd = std::string_view::npos;  // where the last run joined ends
  while (at < text.size()) {
    if (!isDigit(text[at]) || (at > 0 && isDigit(text[at - 1]))) {
      out += text[at++];
      continue;
    }
    // The digit groups from here, parted by single blanks.
    std::vector<std::string_view> groups;
    std::size_t end = at;
    while (true) {
      std::size_t stop = end;
      while (stop < text.size() && isDigit(text[stop])) ++stop;
      groups.push_back(text.substr(end, stop - end));
      end = stop;
      if (end + 1 < text.size() && text[end] == ' ' && isDigit(text[end + 1])) {
        ++end;
      } else {
        break;
      }
    }
    // What stands before the run, past one blank: no digit of a number or code it goes on from.
    std::size_t back = at;
    if (back > 0 && text[back - 1] == ' ') --back;
    const char before = back > 0 ? text[back - 1] : ' ';
    // A dash right after a joined run is a range's ("10 000-20 000"), after other digits a code's.
    const bool rangeDash = before == '-' && back == at && back - 1 == joinedEnd;
    const bool glued = back == at && (before == '.' || before == ',' || before == '/' || (before == '-' && !rangeDash));
    bool joins = groups.size() > 1 && groups[0].size() <= 3 && groups[0][0] != '0' && !glued && before != '+' && before != ')';
    std::string digits(groups[0]);
    for (std::size_t g = 1; joins && g < groups.size(); ++g) {
      joins = groups[g].size() == 3;
      digits += groups[g];
    }
    if (joins && telephone && telephone(digits)) joins = false;
    if (!joins) {
      out.append(text.substr(at, end - at));
    } else {
      for (std::size_t g = 0; g < groups.size(); ++g) {
        if (g > 0) out += mark;
        out.append(groups[g]);
      }
      joinedEnd = end;
    }
    at = end;
  }
  return out;
}

}  // namespace textnorm::fst
