#include "textnorm/itn/hi/Address.h"

#include "textnorm/itn/hi/Telephone.h"
#include "textnorm/itn/hi/Words.h"

#include <optional>
#include <vector>

namespace textnorm::itn::hi::address {
namespace {

std::optional<std::string_view> separator(std::string_view word) {
  if (word == "-" || word == "हाइफन" || word == "हाइफ़न") return "-";
  if (word == "/" || word == "बटा") return "/";
  return std::nullopt;
}

// A digit token, or one followed by a single comma.
struct Digits {
  std::string_view digits;
  bool comma = false;
};
std::optional<Digits> digitsOf(std::string_view word) {
  if (telephone::is_digit_token(word)) return Digits{word, false};
  if (!word.empty() && word.back() == ',' && telephone::is_digit_token(word.substr(0, word.size() - 1))) {
    return Digits{word.substr(0, word.size() - 1), true};
  }
  return std::nullopt;
}

}  // namespace

std::string process(std::string_view text) {
  const Words w = split_words(text);
  if (w.empty()) return std::string(text);
  const std::size_t n = w.size();
  Pieces pieces;
  for (std::size_t c = 0; c < n;) {
    const auto start = digitsOf(w[c]);
    if (!start) {
      pieces.emplace_back(w[c++]);
      continue;
    }
    const std::size_t first = c;
    std::string merged(start->digits);
    ++c;
    if (start->comma) {
      pieces.push_back(merged + ",");
      continue;
    }
    bool closedByComma = false;
    bool separated = false;
    while (c < n) {
      std::optional<Digits> next = digitsOf(w[c]);
      std::string_view joint;
      std::size_t used = 1;
      if (!next) {
        const auto mark = separator(w[c]);
        if (!mark || c + 1 >= n) break;
        next = digitsOf(w[c + 1]);
        if (!next) break;
        joint = *mark;
        used = 2;
        separated = true;
      }
      merged += joint;
      merged += next->digits;
      c += used;
      if (next->comma) {
        closedByComma = true;
        break;
      }
    }
    // Numbers side by side with no dash or slash between them are two numbers of the sentence
    // ("मैच दो एक से", two-one); a run long enough for a telephone number is joined before this.
    if (!separated) {
      for (std::size_t k = first; k < c; ++k) pieces.emplace_back(w[k]);
      continue;
    }
    pieces.push_back(closedByComma ? merged + "," : merged);
  }
  return joined(pieces);
}

}  // namespace textnorm::itn::hi::address
