#pragma once
// Small text steps the rescorer's passes share.
#include <string>
#include <string_view>
#include <vector>

namespace sonwick::rescorertext {

// U+2019 read as an apostrophe, so that possessives compare alike.
inline std::string withApostrophes(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    if (s.substr(i, 3) == "\u2019") {
      out += '\'';
      i += 3;
    } else {
      out += s[i++];
    }
  }
  return out;
}

// The pieces between spaces, empty ones left out.
inline std::vector<std::string> spaceSeparated(std::string_view s) {
  std::vector<std::string> pieces;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] != ' ') ++i;
    if (i > start) pieces.emplace_back(s.substr(start, i - start));
  }
  return pieces;
}

}  // namespace sonwick::rescorertext
