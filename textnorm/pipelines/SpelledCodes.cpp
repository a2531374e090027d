#include "textnorm/pipelines/SpelledCodes.h"

#include "platform/text/Unicode.h"
#include "textnorm/core/CodeWord.h"
#include "textnorm/core/CountedNoun.h"
#include "textnorm/core/SpokenCode.h"
#include "textnorm/tn/en/Ascii.h"

#include <algorithm>
#include <array>
#include <vector>

namespace textnorm::fst {
namespace {

using Digits = std::array<std::string_view, 10>;

// Each language's words for the digits, as its grammar says a number digit by digit.
const Digits* digitWords(std::string_view language) {
  static constexpr Digits kGerman = {"null", "eins", "zwei", "drei", "vier", "fünf", "sechs", "sieben", "acht", "neun"};
  static constexpr Digits kSpanish = {"cero", "uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"};
  static constexpr Digits kFrench = {"zéro", "un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf"};
  static constexpr Digits kItalian = {"zero", "uno", "due", "tre", "quattro", "cinque", "sei", "sette", "otto", "nove"};
  static constexpr Digits kHindi = {"शून्य", "एक", "दो", "तीन", "चार", "पाँच", "छह", "सात", "आठ", "नौ"};
  if (language == "de") return &kGerman;
  if (language == "es") return &kSpanish;
  if (language == "fr") return &kFrench;
  if (language == "it") return &kItalian;
  if (language == "hi") return &kHindi;
  return nullptr;
}

constexpr std::size_t kShortestCode = 3, kLongestCode = 12;
// The words before a code its name may take: the name, a word that names it after the word for a
// code, four words between a name that is the clause's subject and its join, the join and a colon.
constexpr std::size_t kWordsBeforeCode = 8;

bool isClosingMark(char c) { return c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?' || c == ')'; }

struct Word {
  std::size_t begin, end;  // bytes of the text
};

// The word as a code's name is looked up: in lower case, without an opening bracket before it; a
// colon glued to it is a word of its own.
void addLookedUp(std::string_view word, std::vector<std::string>& into) {
  if (!word.empty() && word.front() == '(') word.remove_prefix(1);
  const bool colon = word.size() > 1 && word.back() == ':';
  if (colon) word.remove_suffix(1);
  into.push_back(quillory::text::toLower(word));
  if (colon) into.emplace_back(":");
}

// The words from `w` that write an account number after "IBAN" ("IBAN DE89 3704 0044 0532 0130
// 00"): a country's two capitals and two check digits, then groups of one to four capitals or
// digits, the last of which may take the marks that close it; fifteen to thirty-four characters in
// all. The index past the last word, or `w` where the words write none.
std::size_t ibanEnd(std::string_view text, const std::vector<Word>& words, std::size_t w) {
  constexpr std::size_t kShortest = 15, kLongest = 34, kLongestGroup = 4;
  const auto at = [&](std::size_t k) { return text.substr(words[k].begin, words[k].end - words[k].begin); };
  const auto capital = [](char c) { return c >= 'A' && c <= 'Z'; };
  std::vector<std::string> name;
  addLookedUp(at(w - 1), name);
  const std::string_view first = at(w);
  if (name[0] != "iban" || first.size() != kLongestGroup || !capital(first[0]) || !capital(first[1]) ||
      !tn::en::isDigit(first[2]) || !tn::en::isDigit(first[3])) {
    return w;
  }
  std::size_t characters = 0, end = w;
  for (; end < words.size(); ++end) {
    std::string_view group = at(end);
    const bool closed = !group.empty() && isClosingMark(group.back());
    while (!group.empty() && isClosingMark(group.back())) group.remove_suffix(1);
    if (group.empty() || group.size() > kLongestGroup ||
        !std::all_of(group.begin(), group.end(), [&](char c) { return capital(c) || tn::en::isDigit(c); })) {
      break;
    }
    characters += group.size();
    if (closed) {
      ++end;
      break;
    }
  }
  return characters >= kShortest && characters <= kLongest ? end : w;
}

// A blank or a line break between two words.
bool partsWords(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

// The groups of digits of `word` joined by single dashes, two or more of up to eight digits each,
// with closing marks after the last ("2024-0001.", "94105-1234"), or none.
std::vector<std::string_view> dashedGroups(std::string_view word) {
  constexpr std::size_t kLongestGroup = 8;
  while (!word.empty() && isClosingMark(word.back())) word.remove_suffix(1);
  std::vector<std::string_view> groups;
  for (std::size_t at = 0; at <= word.size();) {
    const std::size_t dash = std::min(word.find('-', at), word.size());
    const std::string_view group = word.substr(at, dash - at);
    if (group.empty() || group.size() > kLongestGroup || !std::all_of(group.begin(), group.end(), tn::en::isDigit)) return {};
    groups.push_back(group);
    at = dash + 1;
  }
  return groups.size() >= 2 ? groups : std::vector<std::string_view>{};
}

// The words from `w` that write a telephone number with a slash after its area code and its line
// in groups parted by blanks ("0800 / 123 456", "089/ 12 34 56"): an area code of two to five
// digits led by a zero, the slash glued to it or alone, then groups of two to four digits, three
// to ten in all, the last of which may take the marks that close it. The index past the last word,
// or `w` where the words write none.
std::size_t slashedLineEnd(std::string_view text, const std::vector<Word>& words, std::size_t w) {
  constexpr std::size_t kShortestArea = 2, kLongestArea = 5, kShortestGroup = 2, kLongestGroup = 4, kShortestLine = 3,
                        kLongestLine = 10;
  const auto at = [&](std::size_t k) { return text.substr(words[k].begin, words[k].end - words[k].begin); };
  const auto digitsOnly = [](std::string_view part) { return !part.empty() && std::all_of(part.begin(), part.end(), tn::en::isDigit); };
  std::string_view area = at(w);
  const bool gluedSlash = !area.empty() && area.back() == '/';
  if (gluedSlash) area.remove_suffix(1);
  if (!digitsOnly(area) || area[0] != '0' || area.size() < kShortestArea || area.size() > kLongestArea) return w;
  std::size_t k = w + 1;
  if (!gluedSlash) {
    if (k >= words.size() || at(k) != "/") return w;
    ++k;
  }
  std::size_t digits = 0, groups = 0;
  for (; k < words.size(); ++k) {
    std::string_view group = at(k);
    const bool closed = !group.empty() && isClosingMark(group.back());
    while (!group.empty() && isClosingMark(group.back())) group.remove_suffix(1);
    if (!digitsOnly(group) || group.size() < kShortestGroup || group.size() > kLongestGroup) break;
    digits += group.size();
    ++groups;
    if (closed) {
      ++k;
      break;
    }
  }
  // One group after a glued slash is the grammars' own telephone shape ("030/ 1234").
  return groups >= (gluedSlash ? 2 : 1) && digits >= kShortestLine && digits <= kLongestLine ? k : w;
}

// How many capitals, one to three, open `word` before one to four digits and the marks that close
// it ("LH400", "AF1234."), or 0 where it has another shape.
std::size_t lettersBeforeDigits(std::string_view word) {
  constexpr std::size_t kMostCapitals = 3, kMostDigits = 4;
  std::size_t capitals = 0;
  while (capitals < word.size() && word[capitals] >= 'A' && word[capitals] <= 'Z') ++capitals;
  std::size_t end = capitals;
  while (end < word.size() && tn::en::isDigit(word[end])) ++end;
  if (capitals == 0 || capitals > kMostCapitals || end == capitals || end - capitals > kMostDigits ||
      !std::all_of(word.begin() + end, word.end(), isClosingMark)) {
    return 0;
  }
  return capitals;
}

bool opensWithCapital(std::string_view word) {
  const std::u32string scalars = quillory::text::scalars(word.substr(0, 4));
  return !scalars.empty() && quillory::text::isUppercase(scalars[0]);
}

// Whether a line break stands between the end of one word and the start of the next.
bool lineBreakBetween(std::string_view text, std::size_t end, std::size_t begin) {
  return text.substr(end, begin - end).find('\n') != std::string_view::npos;
}

// The languages whose postal codes are five digits written before the town's name.
bool writesPostalCodeBeforeTown(std::string_view language) {
  return language == "de" || language == "es" || language == "fr" || language == "it";
}

// The prepositions of a place, where one lives or goes, before a postal code and its town in a
// sentence ("Wir wohnen in 20095 Hamburg", "Il habite à 69001 Lyon").
bool placePreposition(std::string_view language, std::string_view word) {
  static constexpr std::string_view kGerman[] = {"in", "nach", "aus"};
  static constexpr std::string_view kSpanish[] = {"en", "a", "de"};
  static constexpr std::string_view kFrench[] = {"à", "a", "de", "en"};
  static constexpr std::string_view kItalian[] = {"a", "in", "da", "di"};
  const auto among = [&](const auto& words) { return std::find(std::begin(words), std::end(words), word) != std::end(words); };
  if (language == "de") return among(kGerman);
  if (language == "es") return among(kSpanish);
  if (language == "fr") return among(kFrench);
  return language == "it" && among(kItalian);
}

// The verbs of living somewhere that take the place without a preposition ("Il habite 69001
// Lyon", "Il vit 75015 Paris").
bool verbOfLiving(std::string_view language, std::string_view word) {
  static constexpr std::string_view kFrench[] = {"habite", "habites", "habitons", "habitez", "habitent", "vit", "vis",
                                                 "vivons", "vivez", "vivent", "demeure", "réside", "résident"};
  return language == "fr" && std::find(std::begin(kFrench), std::end(kFrench), word) != std::end(kFrench);
}

// The words that join a second clause or place after a town ("in 80331 München und ...").
bool joinsAnother(std::string_view language, std::string_view word) {
  static constexpr std::string_view kGerman[] = {"und", "oder", "sowie"};
  static constexpr std::string_view kSpanish[] = {"y", "e", "o"};
  static constexpr std::string_view kFrench[] = {"et", "ou"};
  static constexpr std::string_view kItalian[] = {"e", "ed", "o"};
  const auto among = [&](const auto& words) { return std::find(std::begin(words), std::end(words), word) != std::end(words); };
  if (language == "de") return among(kGerman);
  if (language == "es") return among(kSpanish);
  if (language == "fr") return among(kFrench);
  return language == "it" && among(kItalian);
}

// Whether word `w + 1`, after the five digits of word `w`, is a town's name: a word with a
// capital and no digit, no word of time or of a count ("in 12345 Tagen"), and with no German noun
// after it ("in 12345 Fuß Höhe"). A word of a plural noun's shape (German nouns have capitals,
// and "München", "Köln" end as "Metern" does) is a town only where the clause or the address ends
// after it, and in a sentence only after digits that are no round hundreds: a count goes on into
// its sentence or is round ("nach 42195 Metern ins Ziel", "in 10000 Fällen").
bool townAfter(std::string_view text, const std::vector<Word>& words, std::size_t w, std::string_view language, bool addressLine) {
  const auto at = [&](std::size_t k) { return text.substr(words[k].begin, words[k].end - words[k].begin); };
  std::string_view town = at(w + 1);
  const bool closed = !town.empty() && isClosingMark(town.back());
  while (!town.empty() && isClosingMark(town.back())) town.remove_suffix(1);
  if (!opensWithCapital(town) || std::any_of(town.begin(), town.end(), tn::en::isDigit) || is_word_of_time(language, town)) return false;
  const bool lastWord = w + 2 == words.size() || lineBreakBetween(text, words[w + 1].end, words[w + 2].begin);
  if (language == "de" && !closed && !lastWord && opensWithCapital(at(w + 2))) return false;
  const bool nounShaped = is_counted_noun(language, town) || (language == "de" && is_german_counted_by_small_number(town));
  if (!nounShaped) return true;
  const bool clauseEnds = closed || lastWord || joinsAnother(language, quillory::text::toLower(at(w + 2)));
  return clauseEnds && (addressLine || at(w).substr(3) != "00");
}

// Whether the five digits of word `w` are a postal code before its town's name: on the line of an
// address ("80331 München", "Musterstraße 1, 80331 München", "Firma XY, 20095 Hamburg.", "28013
// Madrid, España") they open the text or a line or follow a comma, and the town after them ends
// the line or stands before a comma; a count before its noun goes on into its sentence ("10000
// Menschen kamen"). In a sentence they follow a preposition of a place or a verb of living that
// takes none, and no round thousands ("in 30000 Fuß Höhe").
bool postalCodeBeforeTown(std::string_view text, const std::vector<Word>& words, std::size_t w, std::string_view language) {
  const auto at = [&](std::size_t k) { return text.substr(words[k].begin, words[k].end - words[k].begin); };
  const std::string_view code = at(w);
  if (code.size() != 5 || !std::all_of(code.begin(), code.end(), tn::en::isDigit) || w + 1 >= words.size()) return false;
  const bool opensLine = w == 0 || lineBreakBetween(text, words[w - 1].end, words[w].begin) || at(w - 1).back() == ',';
  std::string_view town = at(w + 1);
  const bool beforeComma = town.size() > 1 && town.back() == ',';
  const bool endsLine = w + 2 == words.size() || lineBreakBetween(text, words[w + 1].end, words[w + 2].begin);
  if (opensLine && (beforeComma || endsLine) && townAfter(text, words, w, language, true)) return true;
  if (w == 0 || code.substr(2) == "000") return false;
  const std::string before = quillory::text::toLower(at(w - 1));
  const auto afterPlaceWord = [&](std::size_t k) {
    const std::string word = quillory::text::toLower(at(k));
    return placePreposition(language, word) || verbOfLiving(language, word);
  };
  // A second code and town joined to a first after its preposition ("in 80331 München und 80333
  // München").
  const auto joinedToFirst = [&] {
    if (w < 4 || !joinsAnother(language, before)) return false;
    const std::string_view first = at(w - 3);
    return first.size() == 5 && std::all_of(first.begin(), first.end(), tn::en::isDigit) && afterPlaceWord(w - 4) &&
           townAfter(text, words, w - 3, language, false);
  };
  return (afterPlaceWord(w - 1) || joinedToFirst()) && townAfter(text, words, w, language, false);
}

// Ten or eleven digits in one run are a telephone number's, said digit by digit: no one writes a
// count of billions without its group marks but a round one ("2000000000"). Right before a noun
// they count they are that count ("3331234567 Besucher"); a leading zero the grammars read as a
// telephone number already, and Italian runs by their telephone shape (`italianTelephone`).
bool ungroupedLongRun(std::string_view text, const std::vector<Word>& words, std::size_t w, std::size_t run, std::string_view language) {
  const std::string_view digits = text.substr(words[w].begin, run);
  if ((run != 10 && run != 11) || digits.front() == '0' || digits.substr(run - 3) == "000" || language == "it") return false;
  if (w + 1 == words.size() || words[w].end - words[w].begin > run) return true;
  std::string_view next = text.substr(words[w + 1].begin, words[w + 1].end - words[w + 1].begin);
  while (!next.empty() && isClosingMark(next.back())) next.remove_suffix(1);
  // Hindi writes no noun apart by its shape: there the run is a telephone number's before the
  // postposition of calling ("3331234567 पर") or the copula alone.
  if (language == "hi") {
    if (next.size() > 3 && next.substr(next.size() - 3) == "।") next.remove_suffix(3);
    return next == "पर" || next == "है";
  }
  return !is_counted_noun(language, next) && !(language == "de" && is_german_counted_by_small_number(next));
}

}  // namespace

std::string with_spelled_codes(std::string_view text, std::string_view language) {
  const Digits* digits = digitWords(language);
  if (digits == nullptr || std::none_of(text.begin(), text.end(), tn::en::isDigit)) return std::string(text);
  std::vector<Word> words;
  for (std::size_t at = 0; at < text.size();) {
    if (partsWords(text[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && !partsWords(text[end])) ++end;
    words.push_back({at, end});
    at = end;
  }
  // The words before word `w` a code's name may take, as names are looked up.
  const auto wordsBefore = [&](std::size_t w) {
    std::vector<std::string> before;
    for (std::size_t k = w - std::min<std::size_t>(w, kWordsBeforeCode); k < w; ++k) addLookedUp(text.substr(words[k].begin, words[k].end - words[k].begin), before);
    return before;
  };
  std::string out;
  std::size_t copied = 0;
  for (std::size_t w = 0; w < words.size(); ++w) {
    // An IBAN's characters one by one: its capitals as they are, its digits as digit words.
    if (const std::size_t end = w == 0 ? w : ibanEnd(text, words, w); end != w) {
      out.append(text.substr(copied, words[w].begin - copied));
      bool first = true;
      for (const char c : text.substr(words[w].begin, words[end - 1].end - words[w].begin)) {
        if (c == ' ' || isClosingMark(c)) continue;
        out.append(first ? "" : " ").append(tn::en::isDigit(c) ? (*digits)[c - '0'] : std::string_view(&c, 1));
        first = false;
      }
      copied = words[end - 1].end;
      while (copied > words[end - 1].begin && isClosingMark(text[copied - 1])) --copied;
      w = end - 1;
      continue;
    }
    const std::string_view word = text.substr(words[w].begin, words[w].end - words[w].begin);
    // Groups of digits joined by dashes with a later group of three digits or more led by a zero,
    // or after a code's name, are a code's: each group said digit by digit, a pause between them
    // ("Rechnung 2024-0001"); a date's groups stay the date's ("2024-01-05"), and a first group led
    // by a zero is a telephone's area code, after a code's name too ("030-1234567").
    if (const auto groups = dashedGroups(word); !groups.empty()) {
      const std::vector<std::string> before = wordsBefore(w);
      const bool zeroLed = std::any_of(groups.begin() + 1, groups.end(), [](std::string_view g) { return g.size() >= 3 && g[0] == '0'; });
      const bool date = groups.size() == 3 && groups[0].size() == 4 && groups[1].size() == 2 && groups[2].size() == 2;
      const bool areaCode = groups[0].size() > 1 && groups[0][0] == '0';
      if ((zeroLed || names_code(language, before)) && !date && !areaCode) {
        out.append(text.substr(copied, words[w].begin - copied));
        for (std::size_t g = 0; g < groups.size(); ++g) {
          if (g > 0) out += ", ";
          for (std::size_t k = 0; k < groups[g].size(); ++k) out.append(k > 0 ? " " : "").append((*digits)[groups[g][k] - '0']);
        }
        copied = static_cast<std::size_t>(groups.back().data() + groups.back().size() - text.data());
        continue;
      }
    }
    // A telephone number with its area code before a slash and its line in groups ("0800 / 123
    // 456"): the area code, a pause, the line's digits one by one, as the grammars say "030/1234567".
    if (const std::size_t end = slashedLineEnd(text, words, w); end != w) {
      out.append(text.substr(copied, words[w].begin - copied));
      bool line = false;
      std::string_view last;
      for (std::size_t k = w; k < end; ++k) {
        std::string_view group = text.substr(words[k].begin, words[k].end - words[k].begin);
        while (!group.empty() && (isClosingMark(group.back()) || group.back() == '/')) group.remove_suffix(1);
        if (group.empty()) continue;
        out.append(k == w ? "" : line ? " " : ", ");
        if (k > w) line = true;
        for (std::size_t d = 0; d < group.size(); ++d) out.append(d > 0 ? " " : "").append((*digits)[group[d] - '0']);
        last = group;
      }
      copied = static_cast<std::size_t>(last.data() + last.size() - text.data());
      w = end - 1;
      continue;
    }
    // A flight's or a code's capitals glued to its digits after its name: the capitals as one word
    // and the digits one by one, as English says them ("Flug LH400" -> "Flug LH vier null null").
    if (const std::size_t capitals = lettersBeforeDigits(word); capitals > 0) {
      const std::vector<std::string> before = wordsBefore(w);
      if (names_code(language, before)) {
        out.append(text.substr(copied, words[w].begin - copied));
        const std::size_t end = std::min(word.find_first_not_of("0123456789", capitals), word.size());
        out.append(word.substr(0, capitals));
        for (std::size_t k = capitals; k < end; ++k) out.append(" ").append((*digits)[word[k] - '0']);
        copied = words[w].begin + end;
        continue;
      }
    }
    const std::size_t run = std::min(word.find_first_not_of("0123456789"), word.size());
    if (run < kShortestCode || run > kLongestCode || !std::all_of(word.begin() + run, word.end(), isClosingMark)) continue;
    const std::vector<std::string> before = wordsBefore(w);
    // A service number to dial after its verb and article is said as it is dialled ("Ruf die 110
    // an"); a telephone number, led by its zero, is the grammars' ("Wähl die 0800 123456").
    const bool dialled = word[0] != '0' && before.size() >= 2 && dials_number_after(language, before[before.size() - 2], before.back());
    const bool named = names_code(language, before) || dialled;
    if (!named && !ungroupedLongRun(text, words, w, run, language) &&
        !(writesPostalCodeBeforeTown(language) && postalCodeBeforeTown(text, words, w, language))) {
      continue;
    }
    // The word for a number written short right before the code is written out, which the
    // grammars leave as written ("Pedido n.º 12345").
    if (named) {
      const Word& last = words[w - 1];
      if (const auto number = number_word_written_out(language, text.substr(last.begin, last.end - last.begin))) {
        out.append(text.substr(copied, last.begin - copied)).append(*number);
        copied = last.end;
      }
    }
    out.append(text.substr(copied, words[w].begin - copied));
    for (std::size_t k = 0; k < run; ++k) {
      if (k > 0) out += ' ';
      out += (*digits)[word[k] - '0'];
    }
    copied = words[w].begin + run;
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace textnorm::fst
