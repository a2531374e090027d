#include "textnorm/itn/en/Whitelist.h"

#include "platform/text/Unicode.h"

#include <algorithm>

namespace textnorm::itn::en::whitelist {
namespace {

struct Entry {
  std::string_view spoken;
  std::string_view written;
  bool wholeSpan;
};

constexpr Entry kWhitelist[] = {
    {"l g a eleven fifty", "LGA 1150", false}, {"p c i e x eight", "PCIe x8", true},
    {"s and p five hundred", "S&P 500", false}, {"seven eleven", "7-eleven", false},
    {"cat five e", "CAT5e", true},             {"c u d n n", "cuDNN", true},
    {"r t x", "RTX", true},                    {"for example", "e.g.", false},
    {"doctor", "dr.", false},                  {"misses", "mrs.", false},
    {"mister", "mr.", false},                  {"saint", "st.", false},
    // Names said as their numbers.
    {"nine eleven", "9/11", true},             {"twenty four seven", "24/7", true},
    {"twenty four seven three sixty five", "24/7/365", true}, {"four oh one k", "401(k)", true},
    {"fifty fifty", "50-50", true},            {"twenty twenty vision", "20/20 vision", true},
    {"forty niners", "49ers", true},
};

// The value with its first character upper-cased.
std::string capitalised(std::string_view value) {
  const auto scalars = quillory::text::scalarsWithOffsets(value);
  if (scalars.empty()) return std::string(value);
  return quillory::text::toUpper(value.substr(0, scalars[0].length)) + std::string(value.substr(scalars[0].length));
}

// A text as a whole-span key is compared: lower-cased and trimmed, a number written with its
// hyphen ("twenty-four seven") as its words said apart.
std::string asSaid(std::string_view text) {
  std::string lower = quillory::text::toLower(quillory::text::trimmed(text));
  std::replace(lower.begin(), lower.end(), '-', ' ');
  return lower;
}

}  // namespace

std::optional<std::string> parse(std::string_view text) {
  const std::string lower = quillory::text::toLower(quillory::text::trimmed(text)), said = asSaid(text);
  std::string working(text);
  bool changed = false;
  for (const auto& entry : kWhitelist) {
    if (entry.wholeSpan) {
      if (said == entry.spoken) return std::string(entry.written);
      continue;
    }
    if (lower.find(entry.spoken) == std::string::npos) continue;
    changed = true;
    const std::string workingLower = quillory::text::toLower(working);
    const auto at = workingLower.find(entry.spoken);
    // The position found in the lower-cased text is used in the text itself, which is exact only
    // while lower-casing keeps the length; otherwise this entry leaves the text alone.
    if (at == std::string::npos || workingLower.size() != working.size()) continue;
    const auto first = quillory::text::scalars(std::string_view(working).substr(at, 4));
    const bool upper = !first.empty() && quillory::text::isLetter(first[0]) && quillory::text::isUppercase(first[0]);
    working = working.substr(0, at) + (upper ? capitalised(entry.written) : std::string(entry.written)) +
              working.substr(at + entry.spoken.size());
  }
  if (!changed) return std::nullopt;
  return working;
}

bool is_title(std::string_view word) {
  return word == "doctor" || word == "mister" || word == "misses" || word == "saint";
}

std::optional<std::string> term(std::string_view text) {
  const std::string lower = quillory::text::toLower(quillory::text::trimmed(text)), said = asSaid(text);
  for (const auto& entry : kWhitelist) {
    if ((entry.wholeSpan ? said : lower) == entry.spoken) return parse(text);
  }
  return std::nullopt;
}

}  // namespace textnorm::itn::en::whitelist
