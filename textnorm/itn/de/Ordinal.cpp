#include "textnorm/itn/de/Ordinal.h"

#include "textnorm/itn/de/Cardinal.h"

#include <array>
#include <utility>

namespace textnorm::itn::de::ordinal {
namespace {

constexpr std::array<std::string_view, 40> kSmallOrdinals = {
    "nullte",  "nullter",  "nulltem",  "nulltes",  "erste",   "erster",   "erstem",   "erstes",
    "zweite",  "zweiter",  "zweitem",  "zweites",  "dritte",  "dritter",  "drittem",  "drittes",
    "vierte",  "vierter",  "viertem",  "viertes",  "fünfte",  "fünfter",  "fünftem",  "fünftes",
    "sechste", "sechster", "sechstem", "sechstes", "siebte",  "siebter",  "siebtem",  "siebtes",
    "achte",   "achter",   "achtem",   "achtes",   "neunte",  "neunter",  "neuntem",  "neuntes",
};

constexpr std::array<std::string_view, 11> kArticles = {"dem ", "der ", "des ", "die ", "das ", "den ",
                                                        "am ",  "im ",  "vom ", "zum ", "beim "};

// The forms in -en are the ones running text says most ("im einundzwanzigsten Stock").
constexpr std::array<std::string_view, 10> kSuffixes = {"stem", "stes", "ster", "sten", "ste",
                                                        "tem",  "tes",  "ter",  "ten",  "te"};

// "sech" is the stem of "sechste" and "sechsten": without it no form of six would read.
constexpr std::pair<std::string_view, std::string_view> kStemCorrections[] = {
    {"er", "eins"}, {"ers", "eins"}, {"ach", "acht"}, {"drit", "drei"}, {"sech", "sechs"}, {"sieb", "sieben"},
};

}  // namespace

std::string_view corrected_stem(std::string_view stem) {
  for (const auto& [from, to] : kStemCorrections) {
    if (stem == from) return to;
  }
  return stem;
}

std::optional<std::string> parse(std::string_view span) {
  const std::string t = lowered_trimmed(span);
  for (const auto small : kSmallOrdinals) {
    if (t == small) return t;
  }
  std::string_view article;
  std::string_view rest = t;
  for (const auto prefix : kArticles) {
    if (starts_with(t, prefix)) {
      article = prefix.substr(0, prefix.size() - 1);
      rest.remove_prefix(prefix.size());
      break;
    }
  }
  for (const auto suffix : kSuffixes) {
    if (!ends_with(rest, suffix)) continue;
    // An -en form is read alone: with its article ("am zwanzigsten") it would take the day of a
    // date that the month after it makes ("am zwanzigsten märz").
    if (!article.empty() && suffix.back() == 'n') return std::nullopt;
    const auto value = cardinal::words_to_number(corrected_stem(rest.substr(0, rest.size() - suffix.size())));
    if (!value || *value <= 9) continue;
    std::string written = to_digits(*value) + ".";
    if (!article.empty()) written = std::string(article) + " " + written;
    return written;
  }
  return std::nullopt;
}

}  // namespace textnorm::itn::de::ordinal
