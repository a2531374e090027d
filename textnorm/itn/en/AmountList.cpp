#include "textnorm/itn/en/AmountList.h"

#include "textnorm/tn/en/Ascii.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace textnorm::itn::en {
namespace {

using tn::en::joinWords;

bool figure(char c) { return c >= '0' && c <= '9'; }

// The figures of a written count without its group marks and leading zeros ("20 000" -> "20000").
std::string figures(std::string_view written) {
  std::string out;
  for (const char c : written) {
    if (figure(c) && !(out.empty() && c == '0')) out += c;
  }
  return out;
}

bool less(const std::string& a, const std::string& b) { return a.size() != b.size() ? a.size() < b.size() : a < b; }

// The last amount said as words: its count before any scale word ("two" of "two thousand
// dollars"), the scale words that close its count ("thousand"), and the words after the count
// ("dollars", "de euros").
struct AmountWords {
  std::string lead;
  std::string leadFigures;
  std::string scale;
  std::string rest;
};

std::vector<std::string_view> wordsOf(std::string_view text) {
  std::vector<std::string_view> words;
  for (std::size_t from = 0; from <= text.size();) {
    const std::size_t blank = std::min(text.find(' ', from), text.size());
    if (blank > from) words.push_back(text.substr(from, blank - from));
    from = blank + 1;
  }
  return words;
}

// The amount words of `text`, its count the longest run of its first `most` words or fewer that
// reads as one.
std::optional<AmountWords> amountWords(std::string_view text, const DayReader& count, bool wholeText = false) {
  const std::vector<std::string_view> words = wordsOf(text);
  if (words.empty()) return std::nullopt;
  std::size_t countEnd = 0;
  std::string countFigures;
  for (std::size_t k = words.size() - (wholeText ? 0 : 1); k > 0 && countEnd == 0; --k) {
    if (const auto written = count(joinWords(words, 0, k))) {
      countEnd = k;
      countFigures = figures(*written);
    }
  }
  if (countEnd == 0 || countFigures.empty()) return std::nullopt;
  AmountWords out{joinWords(words, 0, countEnd), countFigures, "", joinWords(words, countEnd, words.size())};
  // Its scale: the shortest first words whose value times a power of ten of two or more zeros is
  // the count's ("ten" of "ten thousand", "twenty five" of "twenty five thousand").
  for (std::size_t j = 1; j < countEnd; ++j) {
    const auto written = count(joinWords(words, 0, j));
    if (!written) continue;
    const std::string lead = figures(*written);
    if (lead.empty() || countFigures.size() < lead.size() + 2 || countFigures.compare(0, lead.size(), lead) != 0 ||
        !std::all_of(countFigures.begin() + static_cast<std::ptrdiff_t>(lead.size()), countFigures.end(),
                     [](char c) { return c == '0'; })) {
      continue;
    }
    out.lead = joinWords(words, 0, j);
    out.leadFigures = lead;
    out.scale = joinWords(words, j, countEnd);
    break;
  }
  return out;
}

// A written count split at its last figure: "600" + "", "300" + " thousand", "500" + " km".
std::optional<std::pair<std::string, std::string>> figuresAndRest(const std::string& written) {
  if (written.empty() || !figure(written[0])) return std::nullopt;
  const auto last = std::find_if(written.rbegin(), written.rend(), figure).base();
  return std::pair{std::string(written.begin(), last), std::string(last, written.end())};
}

std::string withSingularScale(std::string written, std::initializer_list<ScaleSingular> singulars) {
  for (const auto& [plural, singular] : singulars) {
    for (std::size_t at = written.find(plural); at != std::string::npos; at = written.find(plural, at + 1)) {
      const bool wordStart = at == 0 || written[at - 1] == ' ';
      const std::size_t end = at + plural.size();
      if (wordStart && (end == written.size() || written[end] == ' ')) return written.replace(at, plural.size(), singular);
    }
  }
  return written;
}

}  // namespace

std::optional<std::string> joined_amounts(std::string_view text, const DayReader& amount, const DayReader& count,
                                          std::initializer_list<std::string_view> joiners,
                                          std::initializer_list<ScaleSingular> singulars) {
  for (const std::string_view joiner : joiners) {
    for (std::size_t at = text.find(joiner); at != std::string_view::npos; at = text.find(joiner, at + 1)) {
      const std::string_view lastText = text.substr(at + joiner.size());
      const auto last = amount(lastText);
      if (!last) continue;
      // The amount's figure runs from its first digit to its last ("$10", "10 €", "$2 million").
      const auto first = std::find_if(last->begin(), last->end(), figure);
      if (first == last->end()) continue;
      const std::string before(last->begin(), first);
      const std::string after(std::find_if(last->rbegin(), last->rend(), figure).base(), last->end());
      const auto words = amountWords(lastText, count);
      const auto each = [&](std::string_view spoken) -> std::optional<std::string> {
        const auto digits = count(spoken);
        if (!digits) {
          // A count no count reader takes may still make the amount ("two point five"), with the
          // last count's scale first.
          if (!words) return std::nullopt;
          for (const std::string& scale : {words->scale, std::string()}) {
            const auto own = amount(std::string(spoken) + (scale.empty() ? "" : " " + scale) + " " + words->rest);
            if (own && std::any_of(own->begin(), own->end(), figure)) return own;
          }
          return std::nullopt;
        }
        std::string said(spoken);
        if (words && !words->scale.empty() && less(figures(*digits), words->leadFigures)) said += " " + words->scale;
        if (words) {
          const auto own = amount(said + " " + words->rest);
          if (own && std::any_of(own->begin(), own->end(), figure)) {
            return figures(*digits) == "1" ? withSingularScale(*own, singulars) : *own;
          }
        }
        // The pattern keeps a scale word the amount writes as a word ("$2 million"): the count
        // goes in without it.
        const bool scaleInPattern = std::any_of(after.begin(), after.end(), [](unsigned char c) { return std::islower(c); });
        const auto figuresSaid = said.size() == spoken.size() || scaleInPattern ? digits : count(said);
        if (!figuresSaid) return std::nullopt;
        const std::string written = before + *figuresSaid + after;
        return figures(*digits) == "1" ? withSingularScale(written, singulars) : written;
      };
      if (const auto counts = comma_days(text.substr(0, at), each)) return *counts + std::string(joiner) + *last;
    }
  }
  return std::nullopt;
}

std::optional<std::string> counts_sharing_scale(std::string_view text, const DayReader& number, const DayReader& count,
                                                std::initializer_list<std::string_view> joiners) {
  for (const std::string_view joiner : joiners) {
    for (std::size_t at = text.find(joiner); at != std::string_view::npos; at = text.find(joiner, at + 1)) {
      const std::string_view lastText = text.substr(at + joiner.size());
      const auto last = number(lastText);
      const auto lastParts = last ? figuresAndRest(*last) : std::nullopt;
      const auto words = amountWords(lastText, count, true);
      if (!lastParts || !words || words->scale.empty()) continue;
      bool shared = false;
      const auto each = [&](std::string_view spoken) -> std::optional<std::string> {
        const auto digits = count(spoken);
        if (!digits || !less(figures(*digits), words->leadFigures)) return digits;
        const auto own = number(std::string(spoken) + " " + words->scale + (words->rest.empty() ? "" : " " + words->rest));
        const auto parts = own ? figuresAndRest(*own) : std::nullopt;
        if (!parts || parts->second != lastParts->second) return std::nullopt;
        shared = true;
        return parts->first;
      };
      const auto counts = comma_days(text.substr(0, at), each);
      if (counts && shared) return *counts + std::string(joiner) + *last;
    }
  }
  return std::nullopt;
}

}  // namespace textnorm::itn::en
