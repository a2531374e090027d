#include "textnorm/core/LeadingSign.h"

#include "textnorm/tn/en/Ascii.h"

#include <algorithm>
#include <iterator>

namespace textnorm {
namespace {

struct SaidSign {
  std::string_view sign, words;
};

struct LanguageSigns {
  std::string_view language;
  std::initializer_list<SaidSign> signs;
};

// The plus sign is said only where it is listed.
const LanguageSigns kLanguageSigns[] = {
    {"en", {{"~", "about"}, {"\u2248", "approximately"}, {">", "more than"}, {"<", "less than"}, {"\u2265", "at least"}, {">=", "at least"}, {"\u2264", "at most"}, {"<=", "at most"}}},
    {"de", {{"~", "etwa"}, {"\u2248", "etwa"}, {">", "mehr als"}, {"<", "weniger als"}, {"\u2265", "mindestens"}, {">=", "mindestens"}, {"\u2264", "h\u00F6chstens"}, {"<=", "h\u00F6chstens"}, {"+", "plus"}}},
    {"fr", {{"~", "environ"}, {"\u2248", "environ"}, {">", "plus de"}, {"<", "moins de"}, {"\u2265", "au moins"}, {">=", "au moins"}, {"\u2264", "au plus"}, {"<=", "au plus"}, {"+", "plus"}}},
    {"es", {{"~", "aproximadamente"}, {"\u2248", "aproximadamente"}, {">", "m\u00E1s de"}, {"<", "menos de"}, {"\u2265", "al menos"}, {">=", "al menos"}, {"\u2264", "como m\u00E1ximo"}, {"<=", "como m\u00E1ximo"}, {"+", "m\u00E1s"}}},
    {"it", {{"~", "circa"}, {"\u2248", "circa"}, {">", "pi\u00F9 di"}, {"<", "meno di"}, {"\u2265", "almeno"}, {">=", "almeno"}, {"\u2264", "al massimo"}, {"<=", "al massimo"}, {"+", "pi\u00F9"}}},
    {"hi", {{"~", "\u0932\u0917\u092D\u0917"}, {"\u2248", "\u0932\u0917\u092D\u0917"}}}};

// The most digits a number after a plus sign may have: more begin a telephone number.
constexpr std::size_t kMostDigitsAfterPlus = 3;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether the number at `at` after a plus sign may be a telephone number's start: more digits than
// a signed count has, or another group of digits or a trunk zero in brackets after it, glued, after
// a dash, a slash or blanks, or after the bracket that closes the country code ("+49(0)30", "+1-555",
// "(+34) 612").
bool telephoneAfterPlus(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && tn::en::isDigit(text[end])) ++end;
  if (end - at > kMostDigitsAfterPlus) return true;
  if (end < text.size() && text[end] == ')') ++end;
  if (const std::string_view mark = text.substr(end, 1); mark == "-" || mark == "/") ++end;
  while (end < text.size() && isBlank(text[end])) ++end;
  return end < text.size() && (tn::en::isDigit(text[end]) || text[end] == '(');
}

}  // namespace

std::string with_leading_signs_said(std::string_view text, std::string_view language) {
  const auto table = std::find_if(std::begin(kLanguageSigns), std::end(kLanguageSigns), [&](const LanguageSigns& l) { return l.language == language; });
  if (table == std::end(kLanguageSigns)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const bool wordStarts = i == 0 || isBlank(text[i - 1]) || std::string_view("([{\"").find(text[i - 1]) != std::string_view::npos;
    const SaidSign* said = nullptr;
    for (const auto& sign : table->signs) {
      const std::size_t after = i + sign.sign.size();
      if (wordStarts && text.compare(i, sign.sign.size(), sign.sign) == 0 && after < text.size() && tn::en::isDigit(text[after]) &&
          (sign.sign != "+" || !telephoneAfterPlus(text, after))) {
        said = &sign;
        break;
      }
    }
    if (said == nullptr) {
      out += text[i++];
      continue;
    }
    out.append(said->words).append(" ");
    i += said->sign.size();
  }
  return out;
}

}  // namespace textnorm
