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

// A whole and a part said after it ("zweieinhalb", "dos y medio", "deux et demi", "due e mezzo"),
// the half in the gender of a feminine noun where the language gives the half one.
struct MixedPart {
  std::vector<std::string_view> written;  // "1/2", "½"
  std::string_view decimals;               // what the part adds to the whole, written after its comma
  std::string_view de, es, esFeminine, fr, frFeminine, it, itFeminine;
};

const MixedPart kMixedParts[] = {
    {{"1/2", "\u00bd"}, "5", "einhalb", "y medio", "y media", "et demi", "et demie", "e mezzo", "e mezza"},
    {{"1/4", "\u00bc"}, "25", "einviertel", "y cuarto", "y cuarto", "et quart", "et quart", "e un quarto", "e un quarto"},
    {{"3/4", "\u00be"}, "75", "dreiviertel", "y tres cuartos", "y tres cuartos", "trois quarts", "trois quarts", "e tre quarti", "e tre quarti"},
};

std::string_view partSaid(const MixedPart& part, std::string_view code, bool feminine) {
  if (code == "de") return part.de;
  if (code == "es") return feminine ? part.esFeminine : part.es;
  if (code == "fr") return feminine ? part.frFeminine : part.fr;
  return feminine ? part.itFeminine : part.it;
}

std::string joinedFrom(const std::vector<std::string_view>& words, std::size_t from) {
  std::string out;
  for (std::size_t k = from; k < words.size(); ++k) out.append(k == from ? "" : " ").append(words[k]);
  return out;
}

// Whether a noun as written looks like a plural: after one and a half a Romance noun is said in
// the singular, which the grammars say only where the text has it.
bool looksPlural(std::string_view noun, std::string_view code) {
  if (noun.empty()) return false;
  const char last = static_cast<char>(std::tolower(static_cast<unsigned char>(noun.back())));
  return code == "it" ? last != 'a' && last != 'o' : last == 's' || last == 'x';
}

// The whole `whole`, the part after it and the noun as the language says them, or nothing where
// the grammars do not say the whole and the noun as the pass expects.
std::optional<std::string> mixedSaid(std::string_view whole, const MixedPart& part, std::string_view noun, std::string_view code,
                                     const std::function<std::string(std::string_view)>& say) {
  const std::string wholeSaid = say(whole);
  const std::vector<std::string_view> wholeWords = spokenWords(wholeSaid);
  if (wholeWords.empty()) return std::nullopt;
  if (code == "de") {
    // German glues the part to the whole and says the noun in the plural: "eineinhalb Stunden".
    if (wholeWords.size() != 1) return std::nullopt;
    std::string out = whole == "1" ? std::string("ein") : std::string(wholeWords[0]);
    out.append(part.de);
    if (noun.empty()) return out;
    const std::string twoOfNoun = say("2 " + std::string(noun));
    const std::string twoSaid = say("2");
    const std::vector<std::string_view> saidTwo = spokenWords(twoOfNoun);
    const std::vector<std::string_view> two = spokenWords(twoSaid);
    if (saidTwo.size() <= two.size() || !std::equal(two.begin(), two.end(), saidTwo.begin())) return std::nullopt;
    return out + " " + joinedFrom(saidTwo, two.size());
  }
  if (noun.empty()) return joinedFrom(wholeWords, 0) + " " + std::string(partSaid(part, code, false));
  // The noun's gender is the one the language says before it ("una hora", an Italian "un'ora"
  // elided); Romance languages say the part after the noun ("dos horas y media").
  const std::string oneOfNoun = say("1 " + std::string(noun));
  const std::vector<std::string_view> saidOne = spokenWords(oneOfNoun);
  if (saidOne.empty()) return std::nullopt;
  const bool elided = code == "it" && saidOne[0].substr(0, 3) == "un'" && saidOne[0].size() > 3;
  if (!elided && saidOne.size() < 2) return std::nullopt;
  const bool feminine = elided || saidOne[0] == "una" || saidOne[0] == "une";
  const std::string nounSaid = elided ? std::string(saidOne[0].substr(3)) + (saidOne.size() > 1 ? " " + joinedFrom(saidOne, 1) : "") : joinedFrom(saidOne, 1);
  if (whole == "1") {
    // A unit the grammars spell out they say in the singular; a noun as written is said as written.
    if (nounSaid == noun && looksPlural(noun, code)) return std::nullopt;
    return joinedFrom(saidOne, 0) + " " + std::string(partSaid(part, code, feminine));
  }
  const std::string saidWhole = say(std::string(whole) + " " + std::string(noun));
  const std::vector<std::string_view> saidWords = spokenWords(saidWhole);
  if (saidWords.size() <= wholeWords.size() || !std::equal(wholeWords.begin(), wholeWords.end(), saidWords.begin())) return std::nullopt;
  return saidWhole + " " + std::string(partSaid(part, code, feminine));
}

// A word and the closing marks after it ("kg." -> "kg", ".").
std::pair<std::string_view, std::string_view> withoutClosingMarks(std::string_view word) {
  const std::size_t marks = word.find_last_not_of(".,;:!?)");
  const std::size_t cut = marks == std::string_view::npos ? 0 : marks + 1;
  return {word.substr(0, cut), word.substr(cut)};
}

bool isWholeNumber(std::string_view word) {
  return !word.empty() && word.size() <= 9 && word[0] != '0' && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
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
    const auto [noun, closing] = withoutClosingMarks(words[i + 1]);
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


std::string with_mixed_numbers_said(std::string_view text, std::string_view code, const std::function<std::string(std::string_view)>& say) {
  if (code != "de" && code != "es" && code != "fr" && code != "it") return std::string(text);
  const std::vector<std::string_view> words = words_parted_by_blanks(text);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto [fraction, fractionClosing] = withoutClosingMarks(words[i]);
    const MixedPart* part = nullptr;
    for (const MixedPart& p : kMixedParts) {
      if (std::find(p.written.begin(), p.written.end(), fraction) != p.written.end()) part = &p;
    }
    if (part == nullptr || i == 0 || !isWholeNumber(words[i - 1])) {
      out.emplace_back(words[i]);
      continue;
    }
    // A noun right after the part, unless a mark ends the amount or the word is one of "of".
    const auto [noun, closing] = fractionClosing.empty() && i + 1 < words.size() ? withoutClosingMarks(words[i + 1]) : std::pair<std::string_view, std::string_view>();
    const bool letters = !noun.empty() && std::all_of(noun.begin(), noun.end(), isLetterByte);
    const std::string lowered = quillory::text::toLower(noun);
    const auto halves = std::find_if(std::begin(kHalves), std::end(kHalves), [&](const Halves& h) { return h.code == code; });
    const bool nounAfter = letters && std::find(halves->ofWords.begin(), halves->ofWords.end(), lowered) == halves->ofWords.end();
    const std::optional<std::string> said = mixedSaid(words[i - 1], *part, nounAfter ? noun : std::string_view(), code, say);
    if (!said) {
      // Still one amount: the whole with its part as decimals, which every grammar reads.
      out.back().append(",").append(part->decimals).append(fractionClosing);
      continue;
    }
    out.back() = *said + std::string(nounAfter ? closing : fractionClosing);
    if (nounAfter) ++i;
  }
  std::string joined;
  for (std::size_t k = 0; k < out.size(); ++k) joined.append(k == 0 ? "" : " ").append(out[k]);
  return joined;
}

}  // namespace textnorm::fst
