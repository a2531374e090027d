#include "textnorm/pipelines/HalfBeforeNoun.h"

#include "platform/text/Unicode.h"
#include "textnorm/pipelines/DashedPair.h"

#include <algorithm>
#include <vector>

namespace textnorm::fst {
namespace {

struct HalfOfOne {
  std::string_view one, half;
};

// Each language's one before a noun, in each gender and case its grammar says, and the half
// said in its place; a French half is joined to its noun by a hyphen ("une demi-tasse").
struct Halves {
  std::string_view code;
  std::vector<HalfOfOne> ones;
  std::string_view join;
  std::vector<std::string_view> ofWords;  // a fraction of something, no half of a noun
};

const Halves kHalves[] = {
    {"de",
     {{"ein", "ein halber"}, {"einen", "einen halben"}, {"eine", "eine halbe"}, {"einem", "einem halben"}, {"einer", "einer halben"},
      {"eines", "eines halben"}},
     " ",
     {"von", "der", "des", "aller"}},
    {"es", {{"un", "medio"}, {"uno", "medio"}, {"una", "media"}}, " ", {"de", "del"}},
    {"fr", {{"un", "un demi"}, {"une", "une demi"}}, "-", {"de", "des", "du"}},
    {"it", {{"un", "mezzo"}, {"uno", "mezzo"}, {"una", "mezza"}}, " ", {"di", "del", "della", "dei", "degli", "delle", "dello"}},
};

bool isLetterByte(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80; }

std::vector<std::string_view> spokenWords(std::string_view said) {
  std::vector<std::string_view> out;
  for (const std::string_view word : words_parted_by_blanks(said)) {
    if (!word.empty()) out.push_back(word);
  }
  return out;
}

// The half and the noun `said` gives for one of the noun ("mit einer Tasse" -> "einer halben
// Tasse"), or nothing where it says no one of the language. A German "ein" is a masculine's or a
// neuter's: the ending the grammars give an ordinal after "ein" before the noun tells them apart
// ("ein zweites Glas": "ein halbes Glas").
std::optional<std::string> halfOf(std::string_view said, const Halves& halves, const std::function<std::string(std::string_view)>& say) {
  const std::vector<std::string_view> words = spokenWords(said);
  for (std::size_t k = 0; k < words.size(); ++k) {
    // An Italian one elided before a vowel ("un'ora") is a half elided alike ("mezz'ora").
    if (halves.code == "it" && words[k].substr(0, 3) == "un'" && words[k].size() > 3) return "mezz'" + std::string(words[k].substr(3));
    const auto one = std::find_if(halves.ones.begin(), halves.ones.end(), [&](const HalfOfOne& h) { return h.one == words[k]; });
    if (one == halves.ones.end() || k + 1 == words.size()) continue;
    const bool neuter = halves.code == "de" && one->one == "ein" &&
                        spokenWords(say("ein 2. " + std::string(words[k + 1]))) == std::vector<std::string_view>{"ein", "zweites", words[k + 1]};
    std::string out = std::string(neuter ? "ein halbes" : one->half) + std::string(halves.join);
    for (std::size_t n = k + 1; n < words.size(); ++n) out.append(n == k + 1 ? "" : " ").append(words[n]);
    return out;
  }
  return std::nullopt;
}

}  // namespace

std::string with_halves_agreeing(std::string_view text, std::string_view code, const std::function<std::string(std::string_view)>& say) {
  const auto halves = std::find_if(std::begin(kHalves), std::end(kHalves), [&](const Halves& h) { return h.code == code; });
  if (halves == std::end(kHalves) || text.find("1/2") == std::string_view::npos) return std::string(text);
  const std::vector<std::string_view> words = words_parted_by_blanks(text);
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) out += ' ';
    if (words[i] != "1/2" || i + 1 >= words.size()) {
      out.append(words[i]);
      continue;
    }
    std::string_view noun = words[i + 1];
    const std::size_t marks = noun.find_last_not_of(".,;:!?)");
    const std::string_view closing = marks == std::string_view::npos ? noun : noun.substr(marks + 1);
    noun.remove_suffix(closing.size());
    const bool letters = !noun.empty() && std::all_of(noun.begin(), noun.end(), isLetterByte);
    const std::string lowered = quillory::text::toLower(noun);
    const bool of = std::find(halves->ofWords.begin(), halves->ofWords.end(), lowered) != halves->ofWords.end();
    const std::optional<std::string> half =
        letters && !of ? halfOf(say((i > 0 ? std::string(words[i - 1]) + " " : std::string()) + "1 " + std::string(noun)), *halves, say) : std::nullopt;
    if (!half) {
      out.append(words[i]);
      continue;
    }
    out.append(*half).append(closing);
    ++i;
  }
  return out;
}

}  // namespace textnorm::fst
