#include "textnorm/core/EnglishSentence.h"

#include "platform/text/Unicode.h"
#include "textnorm/core/Determiner.h"
#include "textnorm/core/ReadingCue.h"
#include "textnorm/core/SpokenToWritten.h"
#include "textnorm/core/SubjectPronoun.h"
#include "textnorm/itn/en/AmountList.h"
#include "textnorm/itn/en/Cardinal.h"
#include "textnorm/itn/en/Date.h"
#include "textnorm/itn/en/Decimal.h"
#include "textnorm/itn/en/Electronic.h"
#include "textnorm/itn/en/Fraction.h"
#include "textnorm/itn/en/Measure.h"
#include "textnorm/itn/en/Money.h"
#include "textnorm/itn/en/Ordinal.h"
#include "textnorm/itn/en/Punctuation.h"
#include "textnorm/itn/en/Telephone.h"
#include "textnorm/itn/en/Time.h"
#include "textnorm/itn/en/Whitelist.h"
#include "textnorm/rules/CustomRules.h"
#include "textnorm/tn/en/Address.h"
#include "textnorm/tn/en/Ascii.h"

#include <algorithm>
#include <cctype>

namespace textnorm {
namespace {

bool oneWord(std::string_view span) { return quillory::text::splitAtWhiteSpace(span).size() == 1; }

bool isSmallNumberWord(std::string_view span) {
  if (!oneWord(span)) return false;
  std::string word = tn::en::lowerAscii(quillory::text::trimmed(span));
  while (!word.empty() && std::ispunct(static_cast<unsigned char>(word.back()))) word.pop_back();
  static constexpr std::string_view kSmall[] = {"zero", "one", "two",   "three", "four",   "five",  "six",
                                                "seven", "eight", "nine", "ten",  "eleven", "twelve"};
  return std::find(std::begin(kSmall), std::end(kSmall), word) != std::end(kSmall);
}

bool isLoneSecond(std::string_view span) {
  return oneWord(span) && tn::en::lowerAscii(quillory::text::trimmed(span)) == "second";
}

constexpr std::uint8_t kWhitelistPriority = 100;
constexpr std::uint8_t kTimePriority = 85;
constexpr std::uint8_t kMoneyPriority = 95;
constexpr std::uint8_t kSharedScalePriority = 91;
constexpr std::uint8_t kOrdinalPriority = 75;
constexpr std::uint8_t kTelephonePriority = 88;

// Whether the one-word ordinal at `start` is a share: of the whole number said before "and a"
// ("two and a third"), or after "a" and before "of" ("a third of a cup"): it stays a word, as "two
// and a half" and "a quarter of a mile" do.
bool shareAfterWhole(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match) {
  if (match.priority != kOrdinalPriority || match.end != start + 1 || start < 1) return false;
  const auto lower = [&](std::size_t k) { return tn::en::lowerAscii(tokens[k].text); };
  if (lower(start - 1) != "a") return false;
  if (start + 1 < tokens.size() && !tokens[start + 1].separator.empty() && lower(start + 1) == "of") return true;
  return start >= 3 && lower(start - 2) == "and" && itn::en::cardinal::words_to_number(lower(start - 3)).has_value();
}

// Whether the lone "second" at `start` is the unit of time: after "a", "every", "per" or "split"
// with no noun after it that it orders ("just a second", "every second counts", "per second"; "a
// second chance" and "every second day" order theirs). No noun follows where the sentence ends or
// a mark, a function or discourse word, a form of "be", a modal, a verb with "-s" or in the past, or
// an adverb comes next ("a second later").
bool secondOfTime(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match) {
  const auto lower = [&](std::size_t k) { return tn::en::lowerAscii(tokens[k].text); };
  if (match.priority != kOrdinalPriority || match.end != start + 1 || start < 1 || lower(start) != "second") return false;
  static constexpr std::string_view kBefore[] = {"a", "every", "per", "split"};
  if (std::find(std::begin(kBefore), std::end(kBefore), lower(start - 1)) == std::end(kBefore)) return false;
  if (lower(start - 1) == "split" || match.end >= tokens.size() || tokens[match.end].separator.empty()) return true;
  const std::string next = lower(match.end);
  if (!std::all_of(next.begin(), next.end(), [](unsigned char c) { return std::isalpha(c); })) return true;
  static constexpr std::string_view kNoNoun[] = {
      "of",   "to",    "in",    "on",       "at",        "and",  "or",    "for",    "the",     "a",    "an",
      "that", "ago",   "later", "earlier",  "longer",    "more", "too",   "now",    "here",    "there", "is",
      "was",  "it",    "i",     "you",      "we",        "he",   "she",   "they",   "today",   "tonight",
      "tomorrow", "yesterday", "again", "then", "so", "but", "as",  "by",   "with", "from", "ok", "okay"};
  if (std::find(std::begin(kNoNoun), std::end(kNoNoun), next) != std::end(kNoNoun)) return true;
  const bool inflectedVerb = is_a_verb("en", next, true) && !is_a_verb("en", next, false);
  return inflectedVerb || has_a_past_ending("en", next) || is_function_word("en", next) || is_discourse_word("en", next) ||
         is_copula("en", next) || is_modal("en", next) || tn::en::endsWith(next, "ly");
}

// Whether the lone "one" at `start` is a pronoun: after a determiner, a quantifier or a word that
// asks which ("no one knows", "which one", "this one", "each one of us"), or before "another" ("one
// another"), with no number beside it. It stays a word.
bool pronounOne(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match) {
  const auto lower = [&](std::size_t k) { return tn::en::lowerAscii(tokens[k].text); };
  if (match.end != start + 1 || lower(start) != "one") return false;
  const auto numberAt = [&](std::size_t k) { return itn::en::cardinal::words_to_number(lower(k)).has_value(); };
  const bool spacedBefore = start > 0 && !tokens[start].separator.empty();
  const bool spacedAfter = match.end < tokens.size() && !tokens[match.end].separator.empty();
  if ((spacedBefore && numberAt(start - 1)) || (spacedAfter && numberAt(match.end))) return false;
  if (spacedAfter && lower(match.end) == "another") return true;
  if (!spacedBefore) return false;
  static constexpr std::string_view kAskers[] = {"no", "which", "each", "every", "any", "another", "either", "neither",
                                                 "whichever", "what"};
  const std::string before = lower(start - 1);
  return std::find(std::begin(kAskers), std::end(kAskers), before) != std::end(kAskers) ||
         is_determiner("en", before, false) || is_quantifier("en", before);
}

// The span without the "and" that joins its last word to a scale word before it: an ordinal said
// so closes the number ("one hundred and first" is "101st", as "one hundred first" is).
std::string withoutAndAfterScale(std::string_view span) {
  const auto words = quillory::text::splitAtWhiteSpace(span);
  if (words.size() < 3 || tn::en::lowerAscii(words[words.size() - 2]) != "and") return std::string(span);
  static constexpr std::string_view kScales[] = {"hundred", "thousand", "million", "billion", "trillion"};
  const std::string scale = tn::en::lowerAscii(words[words.size() - 3]);
  if (std::find(std::begin(kScales), std::end(kScales), scale) == std::end(kScales)) return std::string(span);
  return std::string(span.substr(0, words[words.size() - 2].data() - span.data())) + std::string(words.back());
}

// Whether the tokens from `from` on name a street: one to three name words, then a street word
// ("main street", "oak avenue"). A word of the sentence ("near the main street") or a number
// before the street word makes it no street name.
bool namesStreet(const std::vector<Pretoken>& tokens, std::size_t from) {
  static const auto streetWords = [] {
    std::vector<std::string> words;
    for (const auto& [abbreviation, word] : tn::en::address::street_suffixes()) words.push_back(tn::en::lowerAscii(word));
    return words;
  }();
  static constexpr std::string_view kSentenceWords[] = {"the", "a", "an", "and", "or", "to", "at", "in", "on", "of",
                                                        "for", "by", "near", "from", "with", "is", "was"};
  for (std::size_t k = from; k < tokens.size() && k <= from + 3; ++k) {
    const std::string word = tn::en::lowerAscii(tokens[k].text);
    if (k > from && std::find(streetWords.begin(), streetWords.end(), word) != streetWords.end()) return true;
    const bool letters = !word.empty() && std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isalpha(c); });
    if (!letters || std::find(std::begin(kSentenceWords), std::end(kSentenceWords), word) != std::end(kSentenceWords)) {
      return false;
    }
  }
  return false;
}

// Whether the token at `at` is a word for nought that stands as one side of a count or score said
// with "to" whose other side is a number ("two to nothing", "three to nil", "zero to sixty"): it
// reads as 0 there. Two such words ("nil to nil") have no number beside them and stay words.
bool noughtBesideNumber(const std::vector<Pretoken>& tokens, std::size_t at) {
  static constexpr std::string_view kNought[] = {"zero", "oh", "nil", "nothing", "nought", "naught"};
  const auto lower = [&](std::size_t k) { return tn::en::lowerAscii(tokens[k].text); };
  if (std::find(std::begin(kNought), std::end(kNought), lower(at)) == std::end(kNought)) return false;
  const auto number = [&](std::size_t k) {
    const std::string word = lower(k);
    return std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c); }) ||
           itn::en::cardinal::words_to_number(word).has_value();
  };
  const auto spaced = [&](std::size_t k) { return !tokens[k].separator.empty(); };
  if (at >= 2 && spaced(at) && spaced(at - 1) && lower(at - 1) == "to" && number(at - 2)) return true;
  return at + 2 < tokens.size() && spaced(at + 1) && spaced(at + 2) && lower(at + 1) == "to" && number(at + 2);
}

// Whether a spoken count goes on at token `at`: a number word, or "and" before one.
bool countGoesOn(const std::vector<Pretoken>& tokens, std::size_t at, const NumberWordTest& isNumberWord) {
  const auto numberAt = [&](std::size_t k) {
    return k < tokens.size() && !tokens[k].separator.empty() && isNumberWord(tn::en::lowerAscii(tokens[k].text));
  };
  return numberAt(at) || (at < tokens.size() && tn::en::lowerAscii(tokens[at].text) == "and" && numberAt(at + 1));
}

// Whether the token before `start` is a noun that a number labels: an hour and minutes said after
// it are its number ("room three oh four" is "room 304", "gate two fifteen" "gate 215").
bool afterLabelNoun(const std::vector<Pretoken>& tokens, std::size_t start) {
  static constexpr std::string_view kLabels[] = {"room",    "gate",    "flight",  "page",     "bus",     "route",
                                                 "platform", "track",  "suite",   "apartment", "seat",   "row",
                                                 "exit",    "highway", "channel", "chapter",  "section", "terminal",
                                                 "train",   "extension", "locker", "cabin",   "aisle",  "code",
                                                 "line",    "model",   "unit",    "version",  "lane",    "level",
                                                 "block",   "building", "ward",   "box",     "boeing",  "airbus",
                                                 "cessna",  "embraer"};
  if (start == 0 || start >= tokens.size() || tokens[start].separator.empty()) return false;
  const std::string word = tn::en::lowerAscii(tokens[start - 1].text);
  return std::find(std::begin(kLabels), std::end(kLabels), word) != std::end(kLabels);
}

// Whether a word that asks for a clock stands right before `start` ("at", "by", "until", "till",
// "before", "after", "from", "since", "around").
bool clockCueBefore(const std::vector<Pretoken>& tokens, std::size_t start) {
  static constexpr std::string_view kCues[] = {"at", "by", "until", "till", "before", "after", "from", "since", "around"};
  return start > 0 && start <= tokens.size() &&
         std::find(std::begin(kCues), std::end(kCues), tn::en::lowerAscii(tokens[start - 1].text)) != std::end(kCues);
}

// A clock time said the military way: an hour, "hundred" (or its minutes) and "hours", after a
// time cue or with the hour's leading "zero" or "oh" ("at fourteen hundred hours" is "at 14:00",
// "oh six hundred hours" "06:00", "at nineteen thirty hours" "at 19:30"); an hour with its leading zero and "hundred" alone is its four digits ("zero six
// hundred" is "0600"). Without either, "fourteen hundred hours" is a count of hours.
std::optional<SpanMatch> militaryTime(const std::vector<Pretoken>& tokens, std::size_t start) {
  const auto lower = [&](std::size_t k) { return tn::en::lowerAscii(tokens[k].text); };
  const auto spaced = [&](std::size_t k) { return k < tokens.size() && !tokens[k].separator.empty(); };
  const bool zero = start < tokens.size() && (lower(start) == "zero" || lower(start) == "oh");
  const std::size_t from = zero ? start + 1 : start;
  // "zero hundred hours" is midnight.
  const bool midnight = zero && spaced(from) && lower(from) == "hundred";
  for (std::size_t hundred = midnight ? from : from + 1; hundred <= from + 2 && spaced(hundred); ++hundred) {
    if (lower(hundred) != "hundred") continue;
    if (zero && !spaced(from)) return std::nullopt;
    const auto hour = midnight ? std::optional<itn::en::int128>(0) : itn::en::cardinal::words_to_number(join_span(tokens, from, hundred));
    // Midnight at the day's end is "twenty four hundred hours", on the hour alone.
    if (!hour || *hour > (zero ? 9 : 24) || (zero && hundred > from + 1)) return std::nullopt;
    const std::string hh = (*hour < 10 ? "0" : "") + itn::en::to_decimal(*hour);
    const bool hours = spaced(hundred + 1) && lower(hundred + 1) == "hours";
    const bool cue = clockCueBefore(tokens, start);
    if (hours && (zero || cue)) return SpanMatch{hh + ":00", hundred + 2, kTimePriority};
    if (zero) return SpanMatch{hh + "00", hundred + 1, 70};
    return std::nullopt;
  }
  // The hour and its minutes before "hours", said whole ("nineteen thirty hours") or with "oh"
  // ("oh six oh five hours"), after a time cue or with the hour's leading zero.
  const bool cue = clockCueBefore(tokens, start);
  if (!zero && !cue) return std::nullopt;
  for (std::size_t hours = from + 2; hours <= from + 4 && spaced(hours); ++hours) {
    if (lower(hours) != "hours") continue;
    for (std::size_t split = from + 1; split < hours; ++split) {
      const auto hour = itn::en::cardinal::words_to_number(join_span(tokens, from, split));
      const bool oh = lower(split) == "oh" && split + 2 == hours;
      const auto minutes = itn::en::cardinal::words_to_number(join_span(tokens, oh ? split + 1 : split, hours));
      if (!hour || *hour > (zero ? 9 : 23) || !minutes || *minutes > 59 || *minutes < (oh ? 1 : 10) || (oh && *minutes > 9)) {
        continue;
      }
      const auto two = [](itn::en::int128 v) { return (v < 10 ? "0" : "") + itn::en::to_decimal(v); };
      return SpanMatch{two(*hour) + ":" + two(*minutes), hours + 1, kTimePriority};
    }
    return std::nullopt;
  }
  return std::nullopt;
}

// Seven or ten digits said one by one after a telephone word in the clause, or eleven led by a
// one, are a telephone number, written in its groups ("call five five five one two three four" is
// "call 555-1234"); "double" and "triple" before a digit say it two and three times, and a digit
// before "hundred" the digit and two zeros. A run of another length, or one that
// goes on past the match's limit, is read as any other number.
std::optional<SpanMatch> spokenTelephone(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t endLimit) {
  const auto lower = [&](std::size_t k) { return tn::en::lowerAscii(tokens[k].text); };
  const auto digitAt = [&](std::size_t k) {
    return k < tokens.size() && (k == start || !tokens[k].separator.empty()) && itn::en::telephone::digit_char(lower(k));
  };
  const auto repeatAt = [&](std::size_t k) -> std::size_t {
    if (!digitAt(k + 1) || (k != start && tokens[k].separator.empty())) return 0;
    return lower(k) == "double" ? 2 : lower(k) == "triple" ? 3 : 0;
  };
  if (start > 0 && !tokens[start].separator.empty() && (digitAt(start - 1) || repeatAt(start - 1) != 0)) return std::nullopt;
  // Right after a telephone word a digit and "eleven" are a service number ("call nine eleven" is
  // "call 911").
  const auto digit = digitAt(start) ? itn::en::telephone::digit_char(lower(start)) : std::nullopt;
  if (digit && *digit != '0' && start + 1 < tokens.size() && !tokens[start + 1].separator.empty() &&
      lower(start + 1) == "eleven" && start + 2 <= endLimit && !digitAt(start + 2) && repeatAt(start + 2) == 0 &&
      telephone_cue_before(tokens, start, true)) {
    return SpanMatch{std::string(1, *digit) + "11", start + 2, kTelephonePriority};
  }
  // The digits said, "<digit> hundred" as the digit and two zeros ("one eight hundred ...").
  std::string said;
  std::size_t digits = 0, end = start;
  while (true) {
    const bool hundred = digitAt(end) && lower(end) != "zero" && lower(end) != "oh" && lower(end) != "o" &&
                         end + 1 < tokens.size() && !tokens[end + 1].separator.empty() && lower(end + 1) == "hundred";
    if (hundred) {
      digits += 3;
      said += " " + lower(end) + " oh oh";
      end += 2;
    } else if (digitAt(end)) {
      ++digits;
      said += " " + lower(end);
      ++end;
    } else if (const std::size_t times = repeatAt(end)) {
      digits += times;
      said += " " + lower(end) + " " + lower(end + 1);
      end += 2;
    } else {
      break;
    }
  }
  // Eleven digits are a number with its country code one ("one eight hundred five five five ...").
  const bool countryCode = digits == 11 && lower(start) == "one";
  if ((digits != 7 && digits != 10 && !countryCode) || end > endLimit || !telephone_cue_before(tokens, start)) {
    return std::nullopt;
  }
  auto written = itn::en::telephone::parse_phone_number(said.substr(1));
  if (!written) return std::nullopt;
  return SpanMatch{std::move(*written), end, kTelephonePriority};
}

// A saying whose number word counts nothing, from `start`: it stays as said ("thanks a million",
// "one in a million"), unless an amount or a unit follows its last number word ("thanks a million
// dollars").
std::optional<SpanMatch> saying(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t endLimit) {
  static constexpr std::string_view kSayings[] = {"thanks a million", "one in a million", "a million thanks",
                                                  "a thousand thanks", "in a million years", "a thousand times",
                                                  "a million times", "a thousand apologies", "a million apologies"};
  for (const std::string_view said : kSayings) {
    const auto words = quillory::text::splitAtWhiteSpace(said);
    const std::size_t end = start + words.size();
    if (end > endLimit) continue;
    bool same = true;
    for (std::size_t k = 0; k < words.size() && same; ++k) {
      same = (k == 0 || !tokens[start + k].separator.empty()) && tn::en::lowerAscii(tokens[start + k].text) == words[k];
    }
    if (same && end < tokens.size() && !tokens[end].separator.empty()) {
      const std::string amount = "a " + std::string(words.back()) + " " + tn::en::lowerAscii(tokens[end].text);
      same = !itn::en::money::parse(amount) && !itn::en::measure::parse(amount);
    }
    if (same) return SpanMatch{join_span(tokens, start, end), end, kWhitelistPriority};
  }
  return std::nullopt;
}

// Whether the e-mail name of the match is one hour word said right after "at" ("meet at eight at
// cafe dot com"): the hour is the time the sentence names, and the "at" after it the place's.
bool hourAfterAt(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match) {
  const std::size_t at = match.written.find('@');
  if (at == std::string::npos || at == 0 || at > 2 || start == 0 || start + 1 >= match.end ||
      tn::en::lowerAscii(tokens[start - 1].text) != "at" || tn::en::lowerAscii(tokens[start + 1].text) != "at") {
    return false;
  }
  const std::string name = match.written.substr(0, at);
  if (!std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); })) return false;
  const int hour = std::stoi(name);
  return hour >= 1 && hour <= 12;
}

// A match that reaches the span limit grows past it (`reaches_span_limit`, `grown_past_limit`).
SpanMatch grown(const std::vector<Pretoken>& tokens, std::size_t start, SpanMatch match,
                const EnglishFlags& flags) {
  return grown_past_limit(tokens, start, std::move(match), [&](std::size_t end) -> std::optional<SpanMatch> {
    if (end > tokens.size()) return std::nullopt;
    const std::string span = join_span(tokens, start, end);
    auto classified = classify_span(span, flags);
    if (!classified || !acceptable(classified->first, span)) return std::nullopt;
    return SpanMatch{std::move(classified->first), end, classified->second};
  });
}

}  // namespace

std::optional<std::pair<std::string, std::uint8_t>> classify_span(std::string_view span, const EnglishFlags& flags) {
  if (quillory::text::splitAtWhiteSpace(span).empty()) return std::nullopt;
  const bool small = flags.smallNumbersAsWords && isSmallNumberWord(span);
  using Grammar = std::optional<std::string> (*)(std::string_view);
  const auto ranked = [](std::optional<std::string> written, std::uint8_t priority) {
    return written ? std::optional(std::make_pair(std::move(*written), priority)) : std::nullopt;
  };
  // A term of the whitelist is written only for a span that is the term whole: the words around
  // it are read by their own grammars ("doctor smith arrives at three p m").
  for (const auto& [grammar, priority] : {std::pair<Grammar, std::uint8_t>{custom_rules::parse, 110},
                                          {itn::en::whitelist::term, kWhitelistPriority},
                                          {itn::en::punctuation::parse, 98},
                                          {itn::en::money::parse, kMoneyPriority},
                                          {itn::en::measure::parse, 90}}) {
    if (auto written = grammar(span)) return ranked(std::move(written), priority);
  }
  // Counts joined before one count's scale words share them ("five or six hundred people").
  if (!small) {
    const auto number = [](std::string_view spoken) -> std::optional<std::string> {
      if (auto measure = itn::en::measure::parse(spoken)) return measure;
      if (auto decimal = itn::en::decimal::parse(spoken)) return decimal;
      if (const auto value = itn::en::cardinal::words_to_number(spoken)) return itn::en::to_decimal(*value);
      return std::nullopt;
    };
    const auto count = [](std::string_view spoken) -> std::optional<std::string> {
      const auto value = itn::en::cardinal::words_to_number(spoken);
      return value ? std::optional(itn::en::to_decimal(*value)) : std::nullopt;
    };
    const std::string lower = tn::en::lowerAscii(quillory::text::trimmed(span));
    if (auto written = itn::en::counts_sharing_scale(lower, number, count, {" or ", " to ", " and ", "-"})) {
      return ranked(std::move(written), kSharedScalePriority);
    }
  }
  if (flags.aviationCardinals && !small) {
    if (auto written = itn::en::cardinal::parse_signed(span, itn::en::cardinal::words_to_number_aviation)) {
      return ranked(std::move(written), 89);
    }
  }
  // After a time word a clock time comes before a year ("at eleven fifteen").
  const auto time = [&] {
    return itn::en::time::parse_with_options(span, flags.smallNumbersAsWords, flags.scoreClause, flags.timeCue);
  };
  if (flags.timeCue != itn::en::time::TimeCue::none) {
    if (auto written = time()) return ranked(std::move(written), kTimePriority);
  }
  if (auto written = itn::en::date::parse(span)) return ranked(std::move(written), kDatePriority);
  if (auto written = time()) return ranked(std::move(written), kTimePriority);
  for (const auto& [grammar, priority] : {std::pair<Grammar, std::uint8_t>{itn::en::electronic::parse, 82},
                                          {itn::en::decimal::parse, 80},
                                          {itn::en::fraction::parse, 78}}) {
    if (auto written = grammar(span)) return ranked(std::move(written), priority);
  }
  if (!(flags.keepSecondAsWord && isLoneSecond(span))) {
    if (auto written = itn::en::ordinal::parse(withoutAndAfterScale(span))) return ranked(std::move(written), kOrdinalPriority);
  }
  if (!flags.aviationCardinals && !small) {
    if (auto written = itn::en::cardinal::parse_signed(span, itn::en::cardinal::words_to_number)) {
      return ranked(std::move(written), 70);
    }
  }
  return std::nullopt;
}

std::optional<SpanMatch> find_best_span(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t endLimit,
                                        const EnglishFlags& flags) {
  EnglishFlags here = flags;
  using itn::en::time::TimeCue;
  here.timeCue = time_word_before(tokens, start) ? TimeCue::timeWord : clockCueBefore(tokens, start) ? TimeCue::clock : TimeCue::none;
  // Longest first, so the first acceptable span is the longest one.
  for (std::size_t end = endLimit; end > start; --end) {
    const std::string span = join_span(tokens, start, end);
    auto classified = classify_span(span, here);
    if (classified && acceptable(classified->first, span)) return SpanMatch{std::move(classified->first), end, classified->second};
  }
  return std::nullopt;
}

std::string english_sentence(std::string_view text, std::size_t maxSpan, const EnglishFlags& flags,
                             const EnglishSpanSearch& search) {
  const std::string trimmed = quillory::text::trimmed(text);
  if (trimmed.empty()) return "";
  const auto tokens = pretokenize(trimmed);
  const std::size_t n = tokens.size();
  const auto scoreBefore = ratio_cues_before(tokens);
  const NumberWordTest isEnglishNumberWord = [](std::string_view word) {
    return itn::en::cardinal::words_to_number(word).has_value();
  };
  const SpanClassifier written = [&](std::string_view span) -> std::optional<std::string> {
    auto classified = classify_span(span, flags);
    if (!classified) return std::nullopt;
    return std::move(classified->first);
  };
  // A date of two or more tokens whose last token starts a reading ranked above dates (money, a
  // measure ...) gives that token up; the shorter search may give a date again.
  const auto withLookAhead = [&](std::size_t start, std::size_t endLimit) {
    if (auto military = militaryTime(tokens, start); military && military->end <= endLimit) return military;
    if (auto telephone = spokenTelephone(tokens, start, endLimit)) return telephone;
    if (auto said = saying(tokens, start, endLimit)) return said;
    auto match = search(tokens, start, endLimit);
    // A score or ratio word in the clause, before the time or inside its span, may make "two to
    // one" a score ("won two to one today", "the odds stand at two to one").
    if (match && match->priority == kTimePriority && scoreBefore[match->end] != itn::en::time::ScoreClause::none) {
      EnglishFlags scored = flags;
      scored.scoreClause = scoreBefore[match->end];
      match = find_best_span(tokens, start, endLimit, scored);
    }
    if (!match && !flags.smallNumbersAsWords && noughtBesideNumber(tokens, start)) return std::optional(SpanMatch{"0", start + 1, 70});
    if (match && reaches_span_limit(*match, endLimit, n)) match = grown(tokens, start, std::move(*match), flags);
    while (match && (cuts_address_number(tokens, match->end, match->written, isEnglishNumberWord, written) ||
                     ends_inside_a_word(tokens, match->end, match->written) ||
                         email_of_a_web_address(tokens, *match, written) || hourAfterAt(tokens, start, *match))) {
      match = search(tokens, start, match->end - 1);
    }
    // An amount said with its cents ends before a word for cents after them: "twenty euros fifty
    // cents" is the euros and the cents, read below; and so does one whose cents, its last word,
    // go on in a number they do not take ("two euros one hundred"). An amount that ends in a word
    // of its currency ends there: "five dollars and ten cents two times" is $5.10 and 2.
    const auto centsGoOn = [&](std::size_t end) {
      if (end >= tokens.size() || tokens[end].separator.empty()) return false;
      const std::string next = tn::en::lowerAscii(tokens[end].text);
      return next == "cents" || next == "cent" ||
             (end > start + 2 && isEnglishNumberWord(tn::en::lowerAscii(tokens[end - 1].text)) &&
              countGoesOn(tokens, end, isEnglishNumberWord));
    };
    while (match && match->priority == kMoneyPriority && centsGoOn(match->end)) match = search(tokens, start, match->end - 1);
    // Cents after the amount of a currency left as a word, with "and" or without, are that
    // currency's: "twenty euros and fifty cents" is "20 euros and 50 cents".
    const auto amountWordAt = [&](std::size_t k) { return itn::en::measure::is_amount_word(tn::en::lowerAscii(tokens[k].text)); };
    if (match && start >= 1 && tn::en::startsWith(match->written, "$0.") &&
        (amountWordAt(start - 1) || (start >= 2 && tn::en::lowerAscii(tokens[start - 1].text) == "and" && amountWordAt(start - 2)))) {
      const std::string span = join_span(tokens, start, match->end);
      const std::size_t blank = span.rfind(' ');
      const auto count = blank == std::string::npos ? std::nullopt : itn::en::cardinal::words_to_number(span.substr(0, blank));
      if (count) match->written = itn::en::to_decimal(*count) + span.substr(blank);
    }
    // Counts that share a scale end where their last count does: "one or two hundred and fifty"
    // is 1 or 250.
    while (match && match->priority == kSharedScalePriority && countGoesOn(tokens, match->end, isEnglishNumberWord)) {
      match = search(tokens, start, match->end - 1);
    }
    while (match && match->priority == kDatePriority && match->end - start >= 2) {
      const std::size_t j = match->end;
      bool outranked = false;
      for (std::size_t k = j + 1; k <= std::min(n, j - 1 + maxSpan) && !outranked; ++k) {
        const auto other = classify_span(join_span(tokens, j - 1, k), flags);
        outranked = other && other->second > kDatePriority;
      }
      if (!outranked) break;
      match = search(tokens, start, j - 1);
    }
    // A name said as a clock time is the time after a time word ("at nine eleven" is "at 09:11",
    // "since nine eleven" "since 9/11").
    if (match && match->priority == kWhitelistPriority && time_word_around(tokens, start, match->end)) {
      const std::string span = join_span(tokens, start, match->end);
      if (auto time = itn::en::time::parse_with_options(span, flags.smallNumbersAsWords)) match->written = std::move(*time);
    }
    if (match && minus_between_numbers(tokens, start, *match, isEnglishNumberWord)) match->written.insert(1, " ");
    if (match && (shareAfterWhole(tokens, start, *match) || secondOfTime(tokens, start, *match) || pronounOne(tokens, start, *match))) {
      match->written = tokens[start].text;
    }
    if (match && (names_a_mark(tokens, start, *match, "en", isEnglishNumberWord) ||
                  inside_dotted_numbers(tokens, start, *match, isEnglishNumberWord, written))) {
      match->written = join_span(tokens, start, match->end);
    }
    if (match && (sentence_makes_no_address(tokens, start, *match, "en", isEnglishNumberWord, written) ||
                  title_without_name(tokens, start, *match, "en"))) {
      return std::optional<SpanMatch>();
    }
    // A time keeps one word at most in front of its clock: the words before are read on their own
    // ("bob at gmail dot com by ten to six tonight").
    const auto wordsBeforeClock = [](const std::string& written) {
      const auto words = quillory::text::splitAtWhiteSpace(written);
      std::size_t k = 0;
      while (k < words.size() && words[k].find(':') == std::string_view::npos) ++k;
      return k < words.size() ? k : 0;
    };
    while (match && match->priority == kTimePriority && wordsBeforeClock(match->written) > 1) {
      match = search(tokens, start, match->end - 1);
    }
    // A time whose last word is a tens word that a digit after it goes on is no time: the hour
    // would be cut out of a number ("at ten to twenty five", "half past twenty five").
    while (match && match->priority == kTimePriority && match->end < tokens.size() && !tokens[match->end].separator.empty() &&
           itn::en::telephone::is_tens_word(tn::en::lowerAscii(tokens[match->end - 1].text)) &&
           itn::en::cardinal::digit_word_to_char(tn::en::lowerAscii(tokens[match->end].text)) &&
           tn::en::lowerAscii(tokens[match->end].text) != "oh" && tn::en::lowerAscii(tokens[match->end].text) != "o") {
      match = search(tokens, start, match->end - 1);
    }
    // After "from", a number, "to" and an hour are a range ("from two to four p m"), not minutes to
    // the hour ("from a quarter to four" still is): the match ends before its "to".
    if (match && match->priority == kTimePriority && start > 0 && tn::en::lowerAscii(tokens[start - 1].text) == "from") {
      for (std::size_t k = start + 1; k < match->end; ++k) {
        if (tn::en::lowerAscii(tokens[k].text) != "to") continue;
        if (itn::en::cardinal::words_to_number(join_span(tokens, start, k))) match = search(tokens, start, k);
        break;
      }
    }
    // The hour and minutes before a street are the house's number ("one twenty three main street"
    // is "123 main street"), and after a label noun its number ("room three oh four"), read as "one
    // twenty three" is read digit group by digit group.
    if (match && match->priority == kTimePriority && (namesStreet(tokens, match->end) || afterLabelNoun(tokens, start))) {
      const std::string span = join_span(tokens, start, match->end);
      if (auto number = itn::en::cardinal::parse_signed(span, itn::en::cardinal::words_to_number_aviation)) {
        match->written = std::move(*number);
      }
    }
    return match;
  };
  return run_sentence_loop(tokens, maxSpan, withLookAhead, written);
}

std::string normalize_sentence_with_options(std::string_view text, std::size_t maxSpan, bool aviationCardinals,
                                            bool keepSecondAsWord, bool smallNumbersAsWords) {
  const EnglishFlags flags{aviationCardinals, keepSecondAsWord, smallNumbersAsWords};
  return english_sentence(text, maxSpan, flags, [&](const std::vector<Pretoken>& tokens, std::size_t start, std::size_t end) {
    return find_best_span(tokens, start, end, flags);
  });
}

}  // namespace textnorm
