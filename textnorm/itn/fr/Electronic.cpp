#include "textnorm/itn/fr/Electronic.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/en/AddressNumbers.h"
#include "textnorm/itn/en/AddressParts.h"
#include "textnorm/itn/en/AddressSayings.h"
#include "textnorm/itn/fr/Cardinal.h"
#include "textnorm/itn/fr/Measure.h"
#include "textnorm/itn/fr/Money.h"
#include "textnorm/tn/en/Ascii.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <utility>
#include <vector>

namespace textnorm::itn::fr::electronic {
namespace {

const en::AddressNumberWords kNumberWords{
    "point", {"deux", "points"}, "slash", {"zéro", "un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf"},
    cardinal::words_to_number, {"arobase", "at"}};

}  // namespace

std::optional<std::string> spell_part(std::string_view text) {
  static const std::unordered_map<std::string_view, std::string_view> kWords{
      {"un", "1"},   {"une", "1"},    {"zero", "0"},  {"zéro", "0"},  {"deux", "2"},  {"trois", "3"},
      {"quatre", "4"}, {"cinq", "5"}, {"six", "6"},   {"sept", "7"},  {"huit", "8"},  {"neuf", "9"},
      {"point", "."}, {"tiret", "-"}, {"sous-tiret", "_"}, {"underscore", "_"}, {"slash", "/"},
  };
  const auto spoken = en::with_address_numbers_spelled(quillory::text::splitAtWhiteSpace(text), kNumberWords);
  const std::vector<std::string_view> words(spoken.begin(), spoken.end());
  // Articles, pronouns, prepositions and "est" of the sentence.
  static const std::vector<std::string_view> kSentenceWords = {
      "est", "et",  "le",  "la",  "les",  "des",  "du",  "un",  "une", "mon", "ma",  "mes", "ton",   "ta",
      "tes", "son", "sa",  "ses", "au",   "aux",  "en",  "par", "pour", "avec", "sur", "ou", "que",  "qui",
      "je",  "tu",  "il",  "elle", "on",  "nous", "vous", "ils", "elles", "me", "te",  "se",  "lui", "leur",
      "ce",  "c'est", "dans", "chez", "sans", "sous", "vers", "\u00E0"};
  // A separator's word ("point", "tiret", "slash" ...), or the first of "deux points".
  const auto separatorAt = [&](std::size_t k) {
    if (k >= words.size()) return false;
    if (words[k] == "deux") return k + 1 < words.size() && words[k + 1] == "points";
    const auto found = kWords.find(words[k]);
    return found != kWords.end() && !tn::en::isDigit(found->second.front());
  };
  // A word between two separators is a label ("w w w point mon tiret shop ..."), but "du" after
  // "tiret" begins the underscore's name, which is no label half said ("jean tiret du point fr").
  // A word the hyphen joins to the next is a label wherever it stands ("luc arobase mon tiret site
  // point fr").
  const auto betweenSeparators = [&](std::size_t k) {
    return (k > 0 && separatorAt(k - 1) && separatorAt(k + 1) && !(words[k] == "du" && words[k - 1] == "tiret")) ||
           (k + 1 < words.size() && words[k + 1] == "tiret");
  };
  std::string out;
  en::AddressParts parts;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "tiret" && i + 2 < words.size() && words[i + 1] == "du" && words[i + 2] == "bas") {
      parts.take(en::AddressWord::separator);
      out.push_back('_');
      i += 2;
    } else if (words[i] == "tiret" && i + 1 < words.size() && words[i + 1] == "bas") {
      parts.take(en::AddressWord::separator);
      out.push_back('_');
      ++i;
    } else if (words[i] == "deux" && i + 1 < words.size() && words[i + 1] == "points") {
      parts.take(en::AddressWord::separator);
      out.push_back(':');
      ++i;
    } else if (const auto mark = out.find('/') != std::string::npos ? en::path_mark("fr", words, i) : std::nullopt) {
      // The marks of a path's query and fragment, said after its slash ("slash recherche point
      // d'interrogation q égal chats").
      parts.take(en::AddressWord::separator);
      out.push_back(mark->first);
      i += mark->second - 1;
    } else if (words[i] == "de" && i > 0 && words[i - 1] == "point") {
      // "de" after "point" is the preposition ("point de vue"), or Germany's ending where it ends
      // the host.
      const bool hostEnds = i + 1 == words.size() || words[i + 1] == "slash" ||
                            (words[i + 1] == "deux" && i + 2 < words.size() && words[i + 2] == "points");
      if (!en::is_ending_de(out, hostEnds)) return std::nullopt;
      if (!parts.take(en::AddressWord::plain)) return std::nullopt;
      out += words[i];
    } else if (const auto found = kWords.find(words[i]); found != kWords.end()) {
      const bool digit = tn::en::isDigit(found->second.front());
      const en::AddressWord kind = digit                   ? en::AddressWord::spelled
                                   : found->second == "/" ? en::AddressWord::pathSeparator
                                                          : en::AddressWord::separator;
      if (!parts.take(kind)) return std::nullopt;
      out += found->second;
    } else if (en::holds_sentence_mark(words[i]) ||
               std::all_of(words[i].begin(), words[i].end(), [](char c) { return std::ispunct(static_cast<unsigned char>(c)); })) {
      // A mark the recogniser wrote ("?", "b.") is the sentence's; the address says its marks.
      return std::nullopt;
    } else if (en::is_sentence_word(words[i], i > 0 && words[i - 1] == "point", betweenSeparators(i), kSentenceWords)) {
      return std::nullopt;
    } else {
      // "a" and "y" are words of the sentence as well as letters ("à" is the preposition alone).
      const bool letterWord = words[i] == "a" || words[i] == "y";
      const en::AddressWord kind = letterWord ? en::AddressWord::spelledWord : en::spelled_or_plain(words[i]);
      if (!parts.take(kind)) return std::nullopt;
      out += words[i];
    }
  }
  if (!parts.may_end()) return std::nullopt;
  return out;
}

std::optional<std::string> parse(std::string_view text) {
  std::string said;
  for (const auto& word : en::with_address_sayings_plain(
           quillory::text::splitAtWhiteSpace(with_plain_apostrophes(quillory::text::toLower(text))), "fr")) {
    said += (said.empty() ? "" : " ") + word;
  }
  const auto isNumberWord = [](std::string_view word) { return cardinal::words_to_number(word).has_value(); };
  const auto isDigit = [](std::string_view word) {
    const auto value = cardinal::words_to_number(word);
    return value && *value < 10;
  };
  if (en::name_says_an_amount(said, {"arobase", "at"}, "point", {{money::parse, measure::parse}, isNumberWord, isDigit, "deux"})) {
    return std::nullopt;
  }
  // Each part is spelled alone below, so the name's count is spelled while the "@" is still said.
  std::string s;
  for (const auto& word : en::with_name_count_spelled(quillory::text::splitAtWhiteSpace(said), kNumberWords)) {
    s += (s.empty() ? "" : " ") + word;
  }
  auto at = s.find(" arobase ");
  std::size_t width = 9;
  if (at == std::string::npos) {
    at = s.find(" at ");
    width = 4;
  }
  std::optional<std::string> address;
  if (at == std::string::npos) {
    // "point" is a word of many sentences ("un point de vue"): a web address without "@" says
    // two of its separators at least ("w w w point exemple point fr", "exemple point fr deux points
    // huit mille"), or one before a known ending ("exemple point com", "exemple point fr"), or names
    // the local host.
    address = spell_part(s);
    const auto separators = [](const std::string& a) {
      return std::count_if(a.begin(), a.end(), [](char c) { return c == '.' || c == '/' || c == ':'; });
    };
    if (!address || (separators(*address) < 2 && !en::ends_in_known_ending(*address) &&
                     !tn::en::startsWith(*address, "localhost:"))) {
      return std::nullopt;
    }
  } else {
    const auto local = spell_part(quillory::text::trimmed(std::string_view(s).substr(0, at)));
    const auto domain = spell_part(quillory::text::trimmed(std::string_view(s).substr(at + width)));
    if (!local || !domain) return std::nullopt;
    address = *local + "@" + *domain;
  }
  if (!en::is_whole_address(*address)) return std::nullopt;
  return address;
}

}  // namespace textnorm::itn::fr::electronic
