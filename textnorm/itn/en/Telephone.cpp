/*
 * Turns spoken digits into phone numbers, dotted addresses, social security numbers and codes that
 * mix letters with numbers. The entry point normalizes the text and picks a path by what it
 * contains: " dot " and "ssn" each settle the path for good, while a letter code that does not fit
 * falls through to the phone reading. The phone and social security paths share one reader that
 * turns words into a digit string, and each then applies its own length rule and grouping. The
 * paths return nothing when the words do not fit.
 */
#include "textnorm/itn/en/Telephone.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/en/Cardinal.h"
#include "textnorm/tn/en/Ascii.h"

#include <algorithm>
#include <vector>

namespace textnorm::itn::en::telephone {
namespace {

using tn::en::startsWith;
using Words = std::vector<std::string_view>;

constexpr std::string_view kTens[] = {"twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
constexpr std::string_view kTeens[] = {"ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                       "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};

template <std::size_t N>
bool among(const std::string_view (&words)[N], std::string_view word) {
  return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

// The converter's value in the low 64 bits, as every path but the letter codes writes it.
std::string low64(int128 value) { return std::to_string(static_cast<int64_t>(static_cast<uint64_t>(value))); }

std::optional<int128> convert(std::string_view text) { return cardinal::words_to_number(text); }

std::string pair(std::string_view a, std::string_view b) { return std::string(a) + " " + std::string(b); }

// "o" is left out because digit_char reads it as zero; counted as a letter, it would turn a spoken
// number into a letter code.
bool isLetterWord(std::string_view lower) { return lower.size() == 1 && tn::en::isLower(lower[0]) && lower[0] != 'o'; }

// One such word is enough for `parse` to try the phone reading; "plus" alone does not start it.
bool isTrigger(std::string_view word) {
  return digit_char(word) || word == "double" || word == "triple" || is_teen_word(word) || is_tens_word(word);
}

std::optional<std::string> addressPath(std::string_view t) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // The step of 5 is the length of " dot ", blanks included.
  for (std::size_t at; (at = t.find(" dot ", start)) != std::string_view::npos; start = at + 5) {
    parts.push_back(t.substr(start, at - start));
  }
  parts.push_back(t.substr(start));
  if (parts.size() < 2) return std::nullopt;
  std::string out;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    const Words words = quillory::text::splitAtWhiteSpace(parts[p]);
    if (words.empty()) return std::nullopt;
    std::string digits;
    for (std::size_t i = 0; i < words.size();) {
      if (words[i] == "double" && i + 1 < words.size()) {
        if (const auto d = digit_char(words[i + 1])) {
          digits += std::string(2, *d);
          i += 2;
          continue;
        }
        if (const auto v = convert(words[i + 1])) {
          digits += low64(*v) + low64(*v);
          i += 2;
          continue;
        }
      }
      // Digit words are taken singly before a pair is tried, so "one six" stays "16" digit by
      // digit. The pair comes before the lone word so that "twenty five" gives "25" and not "205".
      if (const auto d = digit_char(words[i])) {
        digits += *d;
        i += 1;
      } else if (const auto v = i + 1 < words.size() ? convert(pair(words[i], words[i + 1])) : std::nullopt) {
        digits += low64(*v);
        i += 2;
      } else if (const auto alone = convert(words[i])) {
        digits += low64(*alone);
        i += 1;
      } else {
        return std::nullopt;  // a word that is no number is no part of an address
      }
    }
    if (digits.empty()) return std::nullopt;
    if (p > 0) out += '.';
    out += digits;
  }
  return out;
}

// `t` is the trimmed lower-case form of `span` and must contain "ssn". The words in front are
// taken from `t`, while "ssn" itself keeps its spoken case. The result has "is" before the number
// whether or not it was said.
std::optional<std::string> socialSecurityPath(std::string_view span, std::string_view t) {
  const auto p = t.find("ssn");
  std::string rest = quillory::text::trimmed(t.substr(p + 3));
  if (startsWith(rest, "is ")) rest.erase(0, 3);
  // The word as spoken, from the span at the same place; this holds while lower-casing keeps the
  // byte length of what comes before it, which is checked.
  const std::string spanLower = quillory::text::toLower(span);
  const auto at = spanLower.find("ssn");
  if (at == std::string::npos || spanLower.size() != span.size()) return std::nullopt;
  const std::string spoken(span.substr(at, 3));
  const auto digits = words_to_digits(rest);
  // Nine digits: a tenth would be lost from the number, so more digits make no such number.
  if (!digits || digits->size() != 9) return std::nullopt;
  const std::string number = digits->substr(0, 3) + "-" + digits->substr(3, 2) + "-" + digits->substr(5, 4);
  if (p == 0) return spoken + " is " + number;
  return quillory::text::trimmed(t.substr(0, p)) + " " + spoken + " is " + number;
}

// Letter words next to each other gather in `run` until another kind of word or the end writes
// them out. It takes the text in its original case, since words that are neither letters nor
// numbers are copied as spoken.
std::optional<std::string> letterCodePath(std::string_view span) {
  const Words words = quillory::text::splitAtWhiteSpace(span);
  std::vector<std::string> lower;
  for (const auto word : words) lower.push_back(quillory::text::toLower(word));
  const auto isNumberWord = [](std::string_view w) { return digit_char(w) || is_tens_word(w) || is_teen_word(w); };
  // A scale word goes on with the number before it ("nineteen hundred"), which this path would
  // cut into a value and a word.
  if (words.size() < 2 || std::none_of(lower.begin(), lower.end(), isLetterWord) ||
      std::none_of(lower.begin(), lower.end(), isNumberWord) || has_scale_word(quillory::text::toLower(span))) {
    return std::nullopt;
  }
  // A code that starts with a digit and holds nothing but letters and numbers is written without
  // blanks: "two x four" gives "2x4".
  const bool compact = digit_char(lower[0]) && std::all_of(lower.begin(), lower.end(), [&](const std::string& w) {
                         return isLetterWord(w) || isNumberWord(w);
                       });
  std::string out, run;
  bool lastWasNumber = false;
  const auto spaceBefore = [&] {
    if (!out.empty() && out.back() != ' ') out += ' ';
  };
  const auto flush = [&](bool spacing) {
    if (run.empty()) return;
    if (spacing) spaceBefore();
    out += is_uppercase_acronym(run) ? tn::en::upperAscii(run) : run;
    // "x" stays joined to the number after it: "model x two" gives "model x2".
    if (spacing && run != "x") out += ' ';
    run.clear();
  };
  for (std::size_t i = 0; i < words.size();) {
    const std::string& w = lower[i];
    if (isLetterWord(w)) {
      run += w;
      ++i;
      continue;
    }
    // This must run before lastWasNumber is set for the current word, as it still tells what stood
    // before the letters: after a number they join it without a blank.
    flush(!compact && !lastWasNumber);
    const std::string* n = i + 1 < words.size() ? &lower[i + 1] : nullptr;
    lastWasNumber = true;
    // Two tens words are the halves of a four-digit number: "r t x forty ninety" gives 40 / 10 *
    // 1000 + 90 = 4090, written "RTX 4090".
    if (n && is_tens_word(w) && is_tens_word(*n)) {
      const auto a = convert(w), b = convert(*n);
      if (a && b) {
        out += to_decimal(*a / 10 * 1000 + *b);
        i += 2;
        continue;
      }
    }
    // A teen word is the upper half in the same way: "ten eighty" gives 10 * 100 + 80 = 1080.
    if (n && is_teen_word(w) && is_tens_word(*n)) {
      const auto a = convert(w), b = convert(*n);
      if (a && b) {
        out += to_decimal(*a * 100 + *b);
        i += 2;
        continue;
      }
    }
    if (n && is_tens_word(w)) {
      const auto v = convert(pair(w, *n));
      // The pair must be worth more than the tens word alone, or the second word would be used up
      // without adding anything.
      if (v && *v > convert(w).value_or(0)) {
        out += to_decimal(*v);
        i += 2;
        continue;
      }
    }
    if (const auto d = digit_char(w)) {
      out += *d;
      ++i;
      continue;
    }
    if (const auto v = convert(w); v && *v >= 10 && *v <= 99) {
      out += to_decimal(*v);
      ++i;
      continue;
    }
    spaceBefore();
    out.append(words[i]);
    lastWasNumber = false;
    ++i;
  }
  // The last run keeps the blank before it after a word ("model x y" -> "model xy").
  if (!run.empty() && !compact && !lastWasNumber) spaceBefore();
  if (!run.empty()) out += is_uppercase_acronym(run) ? tn::en::upperAscii(run) : run;
  // An unchanged text is no code, and `parse` may then go on to the phone reading.
  if (out.empty() || out == span) return std::nullopt;
  return out;
}

// Groups by length: 7 digits as 3-4, 10 as 3-3-4, 11 with the first digit set apart. From 12 up
// the third group takes the n - 11 digits left over, so 14 digits split into 3, 4, 3 and 4. Three
// or fewer stay whole, and other lengths get one dash after the third digit.
std::string grouped(const std::string& d) {
  const std::size_t n = d.size();
  if (n <= 3) return d;
  if (n == 7) return d.substr(0, 3) + "-" + d.substr(3);
  if (n == 10) return d.substr(0, 3) + "-" + d.substr(3, 3) + "-" + d.substr(6);
  if (n == 11) return d.substr(0, 1) + " " + d.substr(1, 3) + "-" + d.substr(4, 3) + "-" + d.substr(7);
  if (n >= 12) return d.substr(0, 3) + " " + d.substr(3, 4) + " " + d.substr(7, n - 11) + " " + d.substr(n - 4);
  return d.substr(0, 3) + "-" + d.substr(3);
}

}  // namespace

std::optional<char> digit_char(std::string_view word) {
  if (word == "zero" || word == "o" || word == "oh") return '0';
  return cardinal::digit_word_to_char(word);
}

bool is_tens_word(std::string_view word) { return among(kTens, word); }
bool is_teen_word(std::string_view word) { return among(kTeens, word); }

bool has_scale_word(std::string_view text) {
  static constexpr std::string_view kScales[] = {"hundred",     "thousand",    "million",    "billion", "trillion",
                                                 "quadrillion", "quintillion", "sextillion", "lakh",    "crore"};
  const Words words = quillory::text::splitAtWhiteSpace(text);
  return std::any_of(words.begin(), words.end(), [](std::string_view w) { return among(kScales, w); });
}

bool is_uppercase_acronym(std::string_view letters) {
  static constexpr std::string_view kRuns[] = {"rx", "rtx", "gtx", "amd", "cpu", "gpu", "usb", "hdmi"};
  return among(kRuns, letters);
}

// Joins the digits of each word or pair in order and gives nothing as soon as one word cannot be
// read. "double five" adds "55" and "triple five" adds "555"; "double" also repeats a larger
// number, but "triple" takes digit words only.
std::optional<std::string> words_to_digits(std::string_view text) {
  const Words words = quillory::text::splitAtWhiteSpace(text);
  if (words.empty()) return std::nullopt;
  std::string digits;
  for (std::size_t i = 0; i < words.size();) {
    const bool hasNext = i + 1 < words.size();
    if (words[i] == "double" && hasNext) {
      if (const auto d = digit_char(words[i + 1])) {
        digits += std::string(2, *d);
        i += 2;
        continue;
      }
      if (const auto v = convert(words[i + 1])) {
        digits += low64(*v) + low64(*v);
        i += 2;
        continue;
      }
    }
    if (words[i] == "triple" && hasNext) {
      if (const auto d = digit_char(words[i + 1])) {
        digits += std::string(3, *d);
        i += 2;
        continue;
      }
    }
    if (const auto d = digit_char(words[i])) {
      digits += *d;
      ++i;
      continue;
    }
    const auto v = convert(words[i]);
    if (!v) return std::nullopt;  // the words are a number only when every word is part of it
    if (hasNext) {
      // A pair is taken only if it changes the value: "twenty five" is 25 against 20, so both
      // words are used and "25" is added.
      if (const auto both = convert(pair(words[i], words[i + 1])); both && *both != *v) {
        digits += low64(*both);
        i += 2;
        continue;
      }
    }
    digits += low64(*v);
    ++i;
  }
  if (digits.empty()) return std::nullopt;
  return digits;
}

// Expects lower-case text, as the words are compared as they stand. After "plus" it splits off a
// country code, then reads and groups the remaining digits.
std::optional<std::string> parse_phone_number(std::string_view text) {
  std::string country;
  std::string_view rest = text;
  const bool plus = startsWith(text, "plus ");
  if (plus) {
    const Words words = quillory::text::splitAtWhiteSpace(text.substr(5));
    std::optional<int128> code;
    std::size_t used = 0;
    // The pair is tried before single words so that "forty four" becomes code 44 instead of 40
    // with a stray 4.
    if (words.size() >= 2 && is_tens_word(words[0])) {
      const auto v = convert(pair(words[0], words[1]));
      if (v && *v >= 10 && *v <= 999) {
        code = *v;
        used = 2;
      }
    }
    if (!code && !words.empty()) {
      if (const auto d = digit_char(words[0])) {
        code = *d - '0';
        used = 1;
        if (words.size() >= 2) {
          if (const auto second = digit_char(words[1])) {
            // Two digit words in a row make a two-digit code: "nine one" gives 9 * 10 + 1 = 91.
            code = *code * 10 + (*second - '0');
            used = 2;
          }
        }
      } else if (is_tens_word(words[0])) {
        const auto v = convert(words[0]);
        if (v && *v >= 10 && *v <= 99) {
          code = *v;
          used = 1;
        }
      }
    }
    if (code) {
      country = "+" + to_decimal(*code);
      std::string remaining;
      for (std::size_t i = used; i < words.size(); ++i) {
        if (!remaining.empty()) remaining += ' ';
        remaining.append(words[i]);
      }
      const auto at = remaining.empty() ? std::string_view::npos : text.find(remaining);
      rest = at == std::string_view::npos ? text.substr(text.size()) : text.substr(at);
    } else {
      rest = text.substr(5);  // the digits after "plus", written without a country part
    }
  }
  // When no words follow the code, `rest` is empty and this gives nothing, so "plus forty four"
  // alone is no phone number.
  const auto digits = words_to_digits(rest);
  if (!digits) return std::nullopt;
  const std::size_t n = digits->size();
  // Without "plus", just 3 digits ("nine one one") or at least 7 pass, which keeps other short
  // numbers from being written as phone numbers.
  if (!plus && n != 3 && n < 7) return std::nullopt;
  const std::string written = grouped(*digits);
  return country.empty() ? written : country + " " + written;
}

std::optional<std::string> parse(std::string_view text) {
  const std::string t = quillory::text::trimmed(quillory::text::toLower(text));
  if (t.find(',') != std::string::npos || t.find(" point ") != std::string::npos) return std::nullopt;
  if (t.find(" dot ") != std::string::npos) return addressPath(t);
  if (t.find("ssn") != std::string::npos) return socialSecurityPath(text, t);
  // This path gets `text` and not `t`, because it copies plain words in their spoken case.
  if (auto code = letterCodePath(text)) return code;
  for (const auto word : quillory::text::splitAtWhiteSpace(t)) {
    if (!isTrigger(word)) continue;
    // A scale word marks a quantity, whose words must not be strung together as digits.
    if (has_scale_word(t)) return std::nullopt;
    return parse_phone_number(t);
  }
  return std::nullopt;
}

}  // namespace textnorm::itn::en::telephone
