/*
 * Takes a number and the word hyphened to it apart before the number is put into words, and joins
 * the two again in the spoken text. The first function puts a separator in the hyphen's place, and
 * the second finds it and writes one compound: "3-stündig" becomes "dreistündig",
 * "12-Monats-Vertrag" becomes "Zwölf-Monats-Vertrag". The separator is all that passes between
 * them, so it must come through the step between unchanged.
 */
#include "textnorm/pipelines/NumberCompound.h"

#include "platform/text/Unicode.h"
#include "textnorm/tn/en/Ascii.h"

namespace textnorm::fst {
namespace {

// The blank lets the number stand as a word of its own; the invisible word joiner after it tells
// this blank from those of the text.
constexpr std::string_view kApart = " \u2060";
constexpr std::size_t kLongestNumber = 3;

// A byte that goes on a word: an ASCII letter or digit, or a byte of a character past ASCII.
bool inWord(char c) {
  return tn::en::isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
}

// The letters a word's first part begins with at `at`, up to its next hyphen or mark.
std::size_t lettersAt(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && inWord(text[end]) && !tn::en::isDigit(text[end])) ++end;
  return end - at;
}

// The first character of `word` in the case `lower` asks for, and the rest as it stands.
std::string withFirstCase(std::string_view word, bool lower) {
  // Takes in the UTF-8 continuation bytes, so that "ü" changes case whole. The word must not be
  // empty, or the last substr throws.
  std::size_t first = 1;
  while (first < word.size() && (static_cast<unsigned char>(word[first]) & 0xC0) == 0x80) ++first;
  const std::string_view head = word.substr(0, first);
  return (lower ? quillory::text::toLower(head) : quillory::text::toUpper(head)) + std::string(word.substr(first));
}

}  // namespace

std::string with_number_compounds_apart(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    // Keeps out digits that end something longer, such as the "5" of "2,5-Liter".
    const bool opensWord = at == 0 || !(inWord(text[at - 1]) || text[at - 1] == '-' || text[at - 1] == '.' || text[at - 1] == ',' ||
                                        text[at - 1] == '/');
    std::size_t end = at;
    while (end < text.size() && tn::en::isDigit(text[end])) ++end;
    if (end == at) {
      out += text[at++];
      continue;
    }
    // At the end of the text compare sees an empty piece, which is no hyphen.
    const std::size_t letters = text.compare(end, 1, "-") == 0 ? lettersAt(text, end + 1) : 0;
    const std::string part = letters > 0 ? quillory::text::toLower(text.substr(end + 1, letters)) : std::string();
    const bool counted = part == "mal" || part.compare(0, 4, "fach") == 0;
    const std::size_t partEnd = end + 1 + letters;
    const bool wholePart = partEnd >= text.size() || !tn::en::isDigit(text[partEnd]);
    // "2024-Modell" has too many digits and "3-D" too few letters, counted in bytes; both keep
    // their hyphen, as do "3-mal" and "3-fach".
    if (opensWord && text[at] != '0' && end - at <= kLongestNumber && letters >= 2 && wholePart && !counted) {
      out.append(text.substr(at, end - at)).append(kApart);
      at = end + 1;
    } else {
      out.append(text.substr(at, end - at));
      at = end;
    }
  }
  return out;
}

std::string with_number_compounds_joined(std::string_view spoken) {
  std::string out;
  out.reserve(spoken.size());
  std::size_t copied = 0;
  for (std::size_t at = spoken.find(kApart); at != std::string_view::npos; at = spoken.find(kApart, copied)) {
    std::size_t start = at;
    while (start > copied && spoken[start - 1] != ' ' && spoken[start - 1] != '\n') --start;
    std::size_t end = at + kApart.size();
    while (end < spoken.size() && spoken[end] != ' ' && spoken[end] != '\n') ++end;
    std::string number(spoken.substr(start, at - start));
    const std::string_view words = spoken.substr(at + kApart.size(), end - at - kApart.size());
    // A final one before a word is "ein" ("einstündig", "einundzwanzig" ends otherwise).
    if (number.size() >= 4 && number.compare(number.size() - 4, 4, "eins") == 0) number.pop_back();
    const std::size_t lastHyphen = words.rfind('-');
    const std::string_view last = lastHyphen == std::string_view::npos ? words : words.substr(lastHyphen + 1);
    // Four bytes hold any first UTF-8 character whole; a later one cut short doesn't matter.
    const std::u32string lastScalars = quillory::text::scalars(last.substr(0, 4));
    // The last part sets the compound's case: "Vertrag" makes it a noun with a capital, "stündig"
    // does not.
    const bool noun = !lastScalars.empty() && quillory::text::isUppercase(lastScalars[0]);
    out.append(spoken.substr(copied, start - copied));
    if (number.empty()) {
      out.append(words);
    } else {
      out.append(withFirstCase(number, !noun));
      if (lastHyphen == std::string_view::npos) out.append(withFirstCase(words, true));
      else out.append("-").append(words);
    }
    // Going on from the end of the joined word keeps the next search for a number's start from
    // reaching back into text already written.
    copied = end;
  }
  out.append(spoken.substr(copied));
  return out;
}

}  // namespace textnorm::fst
