/*
 * Splits a number into groups from the largest down, looks up each part in the table and lists the
 * words in speaking order. The three languages follow the same path: a group's quotient is
 * expanded by recursion, its group word follows, and the remainder moves on to the next smaller
 * group. They differ in when a multiplier of one is spoken and in how word endings or stress marks
 * change. Spanish lenition is separate and works on one finished word and the sound before it.
 */
#include "speech/tts/paradee/ParadeeNumbers.h"

#include <algorithm>

#include "platform/text/Unicode.h"

namespace sonwick::ParadeeNumbers {
namespace {

namespace text = quillory::text;

constexpr char32_t primaryStress = U'\u02C8';
constexpr char32_t secondaryStress = U'\u02CC';

// A missing key gives an empty string that still takes up a place in the list, so the count of
// words doesn't depend on the table.
std::string word(const NumberTable& numbers, const std::string& key) {
  const auto found = numbers.find(key);
  return found == numbers.end() ? std::string() : found->second;
}

std::string word(const NumberTable& numbers, std::uint64_t value) { return word(numbers, std::to_string(value)); }

void append(std::vector<std::string>& to, std::vector<std::string> words) {
  to.insert(to.end(), std::make_move_iterator(words.begin()), std::make_move_iterator(words.end()));
}

std::string utf8(std::u32string_view scalars) {
  std::string out;
  for (const char32_t c : scalars) text::appendUtf8(out, c);
  return out;
}

// Works on scalars because each mark takes two bytes in UTF-8. Marks inside the word go as well as
// leading ones.
std::string withoutStressMarks(const std::string& w) {
  std::u32string scalars = text::scalars(w);
  std::erase_if(scalars, [](char32_t c) { return c == primaryStress || c == secondaryStress; });
  return utf8(scalars);
}

}  // namespace

std::vector<std::string> hindiNumberWords(std::uint64_t n, const NumberTable& numbers) {
  // Ends the recursion, and is the only way zero gets a word.
  if (n <= 99) return {word(numbers, n)};
  std::vector<std::string> words;
  const std::pair<std::uint64_t, const char*> groups[] = {{10'000'000, "crore"}, {100'000, "lakh"}, {1'000, "thousand"}};
  for (const auto& [size, key] : groups) {
    if (n >= size) {
      // The quotient of the crore group has no upper limit, hence the recursion: 1'500'000'000
      // gives 150, spoken as the words for 100 and 50 before the crore word.
      append(words, hindiNumberWords(n / size, numbers));
      words.push_back(word(numbers, key));
      n %= size;
    }
  }
  if (n > 99) {
    // Rounds down to the hundred for the key: 678 looks up "600" and leaves 78.
    words.push_back(word(numbers, n / 100 * 100));
    n %= 100;
  }
  // Skipped for a zero remainder, so 100'000 ends with the lakh word.
  if (n >= 1) words.push_back(word(numbers, n));
  return words;
}

std::vector<std::string> frenchNumberWords(std::uint64_t n, const NumberTable& numbers, bool topLevel) {
  std::vector<std::string> words;
  const struct {
    std::uint64_t size;
    const char* singular;
    const char* plural;
  } groups[] = {{1'000'000'000, "milliard", "milliards"}, {1'000'000, "million", "millions"}};
  for (const auto& group : groups) {
    if (n < group.size) continue;
    const std::uint64_t q = n / group.size;
    if (q == 1) {
      // One million or milliard takes this fixed nasal vowel as its article, not the table's word
      // for 1.
      words.push_back("\u0153\u0303");
      words.push_back(word(numbers, group.singular));
    } else {
      append(words, frenchNumberWords(q, numbers, false));
      words.push_back(word(numbers, group.plural));
    }
    n %= group.size;
  }
  if (n >= 1000) {
    // One thousand is the bare thousand word: 1'999 starts with it, while 2'000 puts the word for
    // 2 in front.
    if (n >= 2000) append(words, frenchNumberWords(n / 1000, numbers, false));
    words.push_back(word(numbers, "thousand"));
    n %= 1000;
  }
  if (n >= 100) {
    words.push_back(word(numbers, n / 100 * 100));
    n %= 100;
  }
  if (n > 0 || words.empty()) words.push_back(word(numbers, n));
  // Runs once over the finished list, because the recursive calls pass false. The last word is
  // left out of the loop, and a single word keeps its marks.
  if (topLevel && words.size() >= 2) {
    for (std::size_t i = 0; i + 1 < words.size(); ++i) words[i] = withoutStressMarks(words[i]);
  }
  return words;
}

std::vector<std::string> spanishNumberWords(std::uint64_t n, const NumberTable& numbers) {
  std::vector<std::string> words;
  if (n >= 1'000'000) {
    if (n >= 2'000'000) {
      // Uses the plain form, not the multiplier form, so 21 before "millones" keeps its final "o".
      append(words, spanishNumberWords(n / 1'000'000, numbers));
      words.push_back(word(numbers, "millones"));
    } else {
      words.push_back(word(numbers, "mill\u00F3n"));
    }
    n %= 1'000'000;
  }
  if (n >= 1000) {
    const std::uint64_t m = n / 1000;
    if (n >= 2000) append(words, spanishMultiplierWords(m, numbers));
    words.push_back(word(numbers, "thousand"));
    n -= m * 1000;
  }
  std::uint64_t rest = n;
  if (n >= 100) {
    rest = n % 100;
    // A hundred followed by more has its own key: 101 looks up "100+" and then "1", while exactly
    // 100 looks up "100".
    words.push_back(n / 100 == 1 && rest != 0 ? word(numbers, "100+") : word(numbers, n / 100 * 100));
  }
  // A zero remainder is spoken only when nothing came before it, that is, for the number 0 itself.
  if (rest == 0 && !words.empty()) return words;
  words.push_back(word(numbers, rest));
  return words;
}

std::vector<std::string> spanishMultiplierWords(std::uint64_t m, const NumberTable& numbers) {
  auto words = spanishNumberWords(m, numbers);
  // Removing one byte is enough because "o" is ASCII. 111 ends in 11 and stays whole; a word
  // without a final "o" is also left alone.
  if (m % 10 == 1 && m % 100 != 11 && !words.empty() && words.back().ends_with('o')) words.back().pop_back();
  return words;
}

bool scalarsContain(std::string_view haystack, std::string_view needle) {
  const std::u32string h = text::scalars(haystack);
  const std::u32string n = text::scalars(needle);
  if (n.empty()) return true;
  if (n.size() > h.size()) return false;
  return h.find(n) != std::u32string::npos;
}

// Skips leading stress marks, picks the replacement from the first real sound, then lets the
// previous sound veto it. The marks and the rest of the word are kept.
std::string spanishLenited(const std::string& w, const std::string& previous) {
  const auto scalars = text::scalarsWithOffsets(w);
  std::size_t i = 0;
  while (i < scalars.size() && (scalars[i].scalar == primaryStress || scalars[i].scalar == secondaryStress)) ++i;
  if (i == scalars.size()) return w;
  const char* replacement = nullptr;
  switch (scalars[i].scalar) {
    case U'b': replacement = "\u03B2"; break;
    case U'd': replacement = "\u00F0"; break;
    // This is the IPA letter U+0261; an ASCII "g" falls to the default and stays unchanged.
    case U'\u0261': replacement = "\u0263"; break;
    default: return w;
  }
  // An empty previous sound counts as contained, so a word with nothing before it keeps its stop.
  if (scalarsContain("#nm\u0272\u014B", previous)) return w;
  if (scalars[i].scalar == U'd' && previous == "l") return w;
  // Offsets and lengths are in bytes, so only the one scalar is swapped, whatever its encoded
  // size.
  return w.substr(0, scalars[i].offset) + replacement + w.substr(scalars[i].offset + scalars[i].length);
}

}  // namespace sonwick::ParadeeNumbers
