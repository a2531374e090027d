#include "textnorm/itn/fr/Word.h"

#include "platform/text/Unicode.h"

#include <algorithm>
#include <unordered_map>

namespace textnorm::itn::fr::word {

std::optional<std::string> parse(std::string_view text) {
  // The single-word letter names; "double vé" (W) and "i grec" (Y) take two words.
  static const std::unordered_map<std::string_view, char> kLetters{
      {"a", 'A'},    {"bé", 'B'},    {"cé", 'C'},   {"dé", 'D'},   {"e", 'E'},    {"effe", 'F'},
      {"gé", 'G'},   {"hache", 'H'}, {"i", 'I'},    {"ji", 'J'},   {"ka", 'K'},   {"elle", 'L'},
      {"emme", 'M'}, {"enne", 'N'},  {"o", 'O'},    {"pé", 'P'},   {"ku", 'Q'},   {"erre", 'R'},
      {"esse", 'S'}, {"té", 'T'},    {"u", 'U'},    {"vé", 'V'},   {"ixe", 'X'},  {"zède", 'Z'},
  };
  const std::string t = quillory::text::trimmed(quillory::text::toLower(text));
  const auto words = quillory::text::splitAtWhiteSpace(t);
  if (words.size() < 2) return std::nullopt;
  // "a" and "elle" are also words of every French sentence ("elle a fini"): a run of them alone
  // is that sentence, not a spelling.
  if (std::all_of(words.begin(), words.end(), [](std::string_view w) { return w == "a" || w == "elle"; })) {
    return std::nullopt;
  }
  std::string letters;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const bool hasNext = i + 1 < words.size();
    if (hasNext && words[i] == "double" && words[i + 1] == "vé") {
      letters.push_back('W');
      ++i;
    } else if (hasNext && words[i] == "i" && words[i + 1] == "grec") {
      letters.push_back('Y');
      ++i;
    } else if (const auto letter = kLetters.find(words[i]); letter != kLetters.end()) {
      letters.push_back(letter->second);
    } else {
      return std::nullopt;
    }
  }
  return letters;
}

}  // namespace textnorm::itn::fr::word
