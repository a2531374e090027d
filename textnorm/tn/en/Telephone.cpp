#include "textnorm/tn/en/Telephone.h"

#include "textnorm/tn/en/Date.h"
#include "textnorm/tn/en/NumberWords.h"

#include <algorithm>

namespace textnorm::tn::en::telephone {
namespace {

bool isSeparator(char c) { return c == ' ' || c == '(' || c == ')' || c == '-' || c == '.'; }

std::optional<std::string> dashed(std::string_view text) {
  const auto parts = splitAt(text, '-');
  if (parts.size() < 3 || std::any_of(text.begin(), text.end(), isLower)) return std::nullopt;
  bool anyDigits = false, anyLetters = false;
  for (const auto part : parts) {
    if (allDigits(part)) anyDigits = true;
    else if (allLetters(part)) anyLetters = true;
    else return std::nullopt;
  }
  if (!anyDigits || !anyLetters) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const bool digits = allDigits(parts[i]);
    if (digits) {
      const auto value = parseInt64(parts[i]);
      if (!value) return std::nullopt;
      out += number_to_words(*value);
    } else {
      out += parts[i];
    }
    if (i + 1 < parts.size()) out += digits ? ", " : " ";
  }
  return out;
}

// Digit groups joined by single marks: a blank, "-" or "." stands after a digit or ")" (and so,
// the text ending in a digit, before a digit or "("), and each "(" opens before a digit and closes
// after its digits. A mark outside the groups (a full stop before the number, a bracket never
// closed) is no part of the number.
bool wellFormed(std::string_view text) {
  bool open = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '(') {
      if (open || i + 1 == text.size() || !isDigit(text[i + 1])) return false;
      open = true;
    } else if (c == ')') {
      if (!open) return false;
      open = false;
    } else if (c == ' ' || c == '-' || c == '.') {
      if (open || i == 0 || !(isDigit(text[i - 1]) || text[i - 1] == ')')) return false;
    } else if (c == '+') {
      return false;
    }
  }
  return !open;
}

}  // namespace

std::vector<std::string> split_digit_groups(std::string_view text) {
  std::vector<std::string> groups;
  std::string current;
  for (const char c : text) {
    if (isDigit(c)) {
      current += c;
    } else if (isSeparator(c) && !current.empty()) {
      groups.push_back(std::move(current));
      current.clear();
    }
  }
  if (!current.empty()) groups.push_back(std::move(current));
  return groups;
}

std::optional<std::string> parse(std::string_view span) {
  const std::string text = trim(span);
  if (text.empty()) return std::nullopt;
  if (text.find('-') != std::string::npos) {
    if (auto spoken = dashed(text)) return spoken;
  }
  const auto digitCount = std::count_if(text.begin(), text.end(), isDigit);
  const bool allowed = std::all_of(text.begin(), text.end(), [](char c) { return isDigit(c) || isSeparator(c) || c == '+'; });
  if (digitCount < 7 || !allowed) return std::nullopt;
  if (!isDigit(text.back()) || std::none_of(text.begin(), text.end(), isSeparator)) return std::nullopt;
  const bool international = text.front() == '+';
  if (!wellFormed(international ? std::string_view(text).substr(1) : std::string_view(text))) return std::nullopt;
  // A date among the groups is a date ("2021-03-07 31" is a date and a number).
  for (const auto& piece : words(text)) {
    if (!allDigits(piece) && date::parse(piece)) return std::nullopt;
  }
  const auto groups = split_digit_groups(international ? std::string_view(text).substr(1) : std::string_view(text));
  std::string out;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (i > 0) out += ", ";
    if (i == 0 && international) out += "plus ";
    out += spell_digits(groups[i]);
  }
  return out;
}

}  // namespace textnorm::tn::en::telephone
