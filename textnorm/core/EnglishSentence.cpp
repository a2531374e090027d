#include "textnorm/core/EnglishSentence.h"

#include "platform/text/Unicode.h"
#include "textnorm/core/CountedNoun.h"
#include "textnorm/core/CountGuess.h"
#include "textnorm/core/Determiner.h"
#include "textnorm/core/FixedPhrase.h"
#include "textnorm/core/OperatorWord.h"
#include "textnorm/core/ReadingCue.h"
#include "textnorm/core/ShortPrice.h"
#include "textnorm/core/SpokenCode.h"
#include "textnorm/core/SpokenToWritten.h"
#include "textnorm/core/SubjectPronoun.h"
#include "textnorm/core/TelephoneGroups.h"
#include "textnorm/core/VerbFrame.h"
#include "textnorm/core/WordList.h"
#include "textnorm/itn/en/AmountList.h"
#include "textnorm/itn/en/Cardinal.h"
#include "textnorm/itn/en/CountryCode.h"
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
constexpr std::uint8_t kMeasurePriority = 90;
constexpr std::uint8_t kSharedScalePriority = 91;
constexpr std::uint8_t kOrdinalPriority = 75;
constexpr std::uint8_t kCardinalPriority = 70;
constexpr std::uint8_t kTelephonePriority = 88;
constexpr std::uint8_t kFractionPriority = 78;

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

// Whether the lone "second" at `start` is the unit of time: after "a", "every", "per", "split",
// "last", "single" or a count ("wait one second") with no noun after it that it orders ("just a second", "every second counts", "per second"; "a
// second chance" and "every second day" order theirs). No noun follows where the sentence ends or
// a mark, a function or discourse word, a form of "be", a modal, a verb with "-s" or in the past, or
// an adverb comes next ("a second later").
bool secondOfTime(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match) {
  const auto lower = [&](std::size_t k) { return tn::en::lowerAscii(tokens[k].text); };
  if (match.priority != kOrdinalPriority || match.end != start + 1 || start < 1 || lower(start) != "second") return false;
  static constexpr std::string_view kBefore[] = {"a", "every", "per", "split", "last", "single"};
  if (std::find(std::begin(kBefore), std::end(kBefore), lower(start - 1)) == std::end(kBefore) &&
      !itn::en::cardinal::words_to_number(lower(start - 1))) {
    return false;
  }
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
// asks which ("no one knows", "which one", "that one", "each one of us"), after an ordinal word
// after a determiner or an adjective ("the second one", "a red one"), or before "another" ("one
// another"), with no number beside it. It stays a word.
bool pronounOne(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match) {
  const auto lower = [&](std::size_t k) { return tn::en::lowerAscii(tokens[k].text); };
  if (match.end != start + 1 || lower(start) != "one") return false;
  const auto numberAt = [&](std::size_t k) { return itn::en::cardinal::words_to_number(lower(k)).has_value(); };
  const bool spacedBefore = start > 0 && !tokens[start].separator.empty();
  const bool spacedAfter = match.end < tokens.size() && !tokens[match.end].separator.empty();
  if ((spacedBefore && numberAt(start - 1)) || (spacedAfter && numberAt(match.end))) return false;
  if (spacedAfter && lower(match.end) == "another") return true;
  // "one of" a group and "one by one" pick out no number ("one of my friends", "one of a kind");
  // "one of five" counts.
  if (spacedAfter && lower(match.end) == "of" && !(match.end + 1 < tokens.size() && numberAt(match.end + 1))) return true;
  if (spacedAfter && lower(match.end) == "by" && match.end + 1 < tokens.size() && lower(match.end + 1) == "one") return true;
  if (spacedBefore && start >= 2 && lower(start - 1) == "by" && lower(start - 2) == "one") return true;
  // At the start of a clause "one" before a part of the day tells a story ("one morning she
  // left"), where after a verb it counts ("i waited one day").
  static constexpr std::string_view kStoryTimes[] = {"day", "morning", "afternoon", "evening", "night"};
  const bool clauseStart = start == 0 || !std::isalnum(static_cast<unsigned char>(tokens[start - 1].text.back()));
  if (clauseStart && spacedAfter && std::find(std::begin(kStoryTimes), std::end(kStoryTimes), lower(match.end)) != std::end(kStoryTimes)) {
    return true;
  }
  // "one" and a noun before "or another" or "or the other" is some one of them ("one way or
  // another", "one reason or the other").
  const auto spacedAt = [&](std::size_t k) { return k < tokens.size() && !tokens[k].separator.empty(); };
  if (spacedAt(match.end) && spacedAt(match.end + 1) && spacedAt(match.end + 2) && lower(match.end + 1) == "or" &&
      (lower(match.end + 2) == "another" ||
       (lower(match.end + 2) == "the" && spacedAt(match.end + 3) && lower(match.end + 3) == "other"))) {
    return true;
  }
  // A number beside it, or beyond a mark or a short word that joins it ("one or two people", "nil
  // to one", "one of two", "one, two, three"), makes it a number.
  const auto countAt = [&](std::size_t k) {
    if (k >= tokens.size()) return false;
    const std::string word = lower(k);
    return numberAt(k) || std::isdigit(static_cast<unsigned char>(word[0])) || word == "nil" || word == "nought" ||
           word == "naught" || word == "oh";
  };
  const auto joinsAt = [&](std::size_t k) {
    static constexpr std::string_view kJoiners[] = {"or", "and", "to", "of", "on", "by", "in", "-", ","};
    return k < tokens.size() && std::find(std::begin(kJoiners), std::end(kJoiners), lower(k)) != std::end(kJoiners);
  };
  // After a determiner and an adjective or an ordinal it picks one thing out, also before a count
  // joined to it that counts a noun of its own ("the big one and three small ones", "a red one or
  // two blue ones"); before a count alone it is a count too ("the best one or two").
  const auto describedBefore = [&] {
    if (!spacedBefore || start < 2 || numberAt(start - 1) || !is_determiner("en", lower(start - 2), false)) return false;
    const std::string before = lower(start - 1);
    return itn::en::ordinal::parse(before).has_value() || is_adjective_before_noun("en", before);
  };
  const auto countsOwnNoun = [&](std::size_t k) {
    return spacedAt(k + 1) && std::isalpha(static_cast<unsigned char>(tokens[k + 1].text[0])) &&
           !is_function_word("en", lower(k + 1)) && !is_discourse_word("en", lower(k + 1)) &&
           !is_adverb_after_a_verb(lower(k + 1)) && !joinsAt(k + 1);
  };
  if (joinsAt(match.end) && countAt(match.end + 1) && countsOwnNoun(match.end + 1) && !numberAt(match.end + 2) &&
      describedBefore()) {
    return true;
  }
  // So does a count and its noun before the joiner ("two goals to one").
  if (countAt(match.end) || (joinsAt(match.end) && countAt(match.end + 1)) ||
      (start >= 1 && countAt(start - 1)) ||
      (start >= 2 && joinsAt(start - 1) && (countAt(start - 2) || (start >= 3 && countAt(start - 3))))) {
    return false;
  }
  // After a verb, its object or a preposition, and before no noun it counts (the sentence ends, a
  // mark, a function word or a verb comes) it stands for a thing named before: "i need one", "it
  // takes one to know one", "in one go", "better than one". "at one" is the clock's; after an
  // ordinal it is counted ("second one").
  if (spacedBefore && lower(start - 1) != "at" && !itn::en::ordinal::parse(lower(start - 1))) {
    const std::string before = lower(start - 1);
    static constexpr std::string_view kObjects[] = {"me", "you", "him", "us", "them"};
    const bool verbBefore = is_a_verb("en", before, true) || has_a_past_ending("en", before) ||
                            std::find(std::begin(kObjects), std::end(kObjects), before) != std::end(kObjects) ||
                            (before.size() > 1 && is_function_word("en", before)) || is_preposition_before_noun("en", before);
    const bool nothingCounted = !spacedAt(match.end) || is_function_word("en", lower(match.end)) ||
                                is_preposition_before_noun("en", lower(match.end)) ||
                                is_subject_pronoun("en", lower(match.end)) || is_chiefly_a_verb("en", lower(match.end));
    if (verbBefore && nothingCounted && !is_copula("en", before) && !is_operator_word("en", before)) return true;
  }
  if (!spacedBefore) return false;
  static constexpr std::string_view kAskers[] = {"no", "which", "each", "every", "any", "another", "either", "neither",
                                                 "whichever", "what", "that", "this", "last", "next", "other", "same"};
  const std::string before = lower(start - 1);
  // An ordinal word or an adjective before it picks one out too ("the second one", "a red one").
  const auto ordinalWord = [&] {
    return !numberAt(start - 1) && itn::en::ordinal::parse(before).has_value() && start >= 2 &&
           (is_determiner("en", lower(start - 2), false) || lower(start - 2) == "that" || lower(start - 2) == "this");
  };
  return std::find(std::begin(kAskers), std::end(kAskers), before) != std::end(kAskers) ||
         is_determiner("en", before, false) || is_quantifier("en", before) || ordinalWord() ||
         (is_adjective_before_noun("en", before) && start >= 2 && is_determiner("en", lower(start - 2), false));
}

// Whether the lone "one" at `start` says a union, no count: after "as" where no noun it counts
// follows ("they rose as one"), or after the copula or "become" of a plural subject ("we are one", "we're one
// team", "they became one"), with no other number beside it. A unit, an amount or a word of time
// after it reads with it, so it counts there ("we are one hour late").
bool oneOfUnion(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match) {
  const auto lower = [&](std::size_t k) { return tn::en::lowerAscii(tokens[k].text); };
  if (match.end != start + 1 || start == 0 || tokens[start].separator.empty() || lower(start) != "one") return false;
  const auto spacedAt = [&](std::size_t k) { return k < tokens.size() && !tokens[k].separator.empty(); };
  const std::string next = spacedAt(match.end) ? lower(match.end) : std::string();
  if (itn::en::cardinal::words_to_number(next) || is_word_of_time("en", next)) return false;
  // A number joined after it makes a range or a choice of counts ("one or two").
  static constexpr std::string_view kJoiners[] = {"or", "and", "to"};
  if (listed(kJoiners, next) && spacedAt(match.end + 1) && itn::en::cardinal::words_to_number(lower(match.end + 1))) return false;
  const std::string before = lower(start - 1);
  if (before == "as") return next.empty() || !is_noun_a_number_describes(next);
  static constexpr std::string_view kJoining[] = {"are", "were", "re", "become", "became"};
  static constexpr std::string_view kPlural[] = {"we", "they", "you"};
  if (!listed(kJoining, before) || start < 2) return false;
  // "we're": the subject, the apostrophe and "re" with no blank between them.
  const std::size_t subject = before == "re" && start >= 3 && is_apostrophe(tokens[start - 2]) ? start - 3 : start - 2;
  return (before != "re" || subject == start - 3) && listed(kPlural, lower(subject));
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
// or its short form ("main street", "oak avenue", "elm rd"). A word of the sentence ("near the main street") or a number
// before the street word makes it no street name.
bool namesStreet(const std::vector<Pretoken>& tokens, std::size_t from) {
  static const auto streetWords = [] {
    std::vector<std::string> words;
    for (const auto& [abbreviation, word] : tn::en::address::street_suffixes()) {
      words.push_back(tn::en::lowerAscii(word));
      words.push_back(tn::en::lowerAscii(abbreviation));
    }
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

// Whether the one-word ordinal or "one" at `start` is part of a fixed phrase, where it names no
// place in an order or count but a manner, a time or a kind ("at first", "at first glance", "first
// of all", "first aid", "second hand", "second to none", "at one point", "back to square one", "one
// on one"): it stays a word. A place in an order keeps its digits ("the first of may", "first
// place", "at first street"), a count its digit ("he scored one point").
bool wordOfFixedPhrase(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match) {
  if ((match.priority != kOrdinalPriority && match.priority != kCardinalPriority) || match.end != start + 1) return false;
  const auto lower = [&](std::size_t k) { return tn::en::lowerAscii(tokens[k].text); };
  const auto spacedAt = [&](std::size_t k) { return k < tokens.size() && !tokens[k].separator.empty(); };
  if (in_fixed_phrase(tokens, start, "en")) return true;
  // After "at" an ordinal is one whatever follows but a street ("at first i was scared").
  const std::string word = lower(start);
  static constexpr std::string_view kAtLooks[] = {"glance", "sight", "look", "light"};
  if (match.priority != kOrdinalPriority || start == 0 || lower(start - 1) != "at" || tokens[start].separator.empty()) return false;
  const bool looks = spacedAt(match.end) && std::find(std::begin(kAtLooks), std::end(kAtLooks), lower(match.end)) != std::end(kAtLooks);
  if (word == "second") return looks;
  return word == "first" && (looks || !namesStreet(tokens, start));
}

// Whether the token at `k` is a one-word ordinal ("first", "tenth"), and whether it joins two of a
// list ("and", "or", "then", ",").
bool ordinalWordAt(const std::vector<Pretoken>& tokens, std::size_t k) {
  return std::all_of(tokens[k].text.begin(), tokens[k].text.end(), [](unsigned char c) { return std::isalpha(c); }) &&
         itn::en::ordinal::parse(tokens[k].text).has_value() &&
         !itn::en::cardinal::words_to_number(tn::en::lowerAscii(tokens[k].text));
}

bool joinsOrdinalsAt(const std::vector<Pretoken>& tokens, std::size_t k) {
  const std::string word = tn::en::lowerAscii(tokens[k].text);
  return word == "and" || word == "or" || word == "then" || word == ",";
}

// Whether the word at `k` joins the two bounds of a range of days ("between june tenth and
// twelfth", "from the first to the third of may").
bool joinsDaysAt(const std::vector<Pretoken>& tokens, std::size_t k) {
  static constexpr std::string_view kJoiners[] = {"and", "to", "through", "thru", "till", "until", "or"};
  return k < tokens.size() && !tokens[k].separator.empty() &&
         std::find(std::begin(kJoiners), std::end(kJoiners), tn::en::lowerAscii(tokens[k].text)) != std::end(kJoiners);
}

// Where the words from `at` say a day of a month as an ordinal of one or two words ("tenth",
// "twenty first"), the longer first: the end of those words and the day's digits.
std::optional<std::pair<std::size_t, std::string>> ordinalDayAt(const std::vector<Pretoken>& tokens, std::size_t at) {
  for (std::size_t end = std::min(tokens.size(), at + 2); end > at; --end) {
    bool spaced = true;
    for (std::size_t k = at; k < end; ++k) spaced = spaced && !tokens[k].separator.empty();
    if (!spaced) continue;
    if (auto day = itn::en::date::day_of_ordinal(tn::en::lowerAscii(join_span(tokens, at, end)))) {
      return std::make_pair(end, std::move(*day));
    }
  }
  return std::nullopt;
}

// The first bound of a range of days said with its article before a day of a month said with
// its article ("from the first to the third of may", "between the tenth and the twelfth of june"):
// it is written as that date writes its day, without the article ("from 1 to 3 may").
std::optional<SpanMatch> dayBeforeDayOfMonth(const std::vector<Pretoken>& tokens, std::size_t start) {
  if (start + 1 >= tokens.size() || tn::en::lowerAscii(tokens[start].text) != "the") return std::nullopt;
  const auto first = ordinalDayAt(tokens, start + 1);
  if (!first || !joinsDaysAt(tokens, first->first)) return std::nullopt;
  std::size_t k = first->first + 1;
  if (k >= tokens.size() || tn::en::lowerAscii(tokens[k].text) != "the") return std::nullopt;
  const auto second = ordinalDayAt(tokens, k + 1);
  if (!second || second->first + 1 >= tokens.size() || tn::en::lowerAscii(tokens[second->first].text) != "of" ||
      !itn::en::date::month_name(tokens[second->first + 1].text)) {
    return std::nullopt;
  }
  return SpanMatch{first->second, first->first, kDatePriority};
}

// The second bound of a range of days after a month and its first day, said as an ordinal alone,
// is a day of that month, written as the first ("between june tenth and twelfth" is "june 10 and
// 12").
bool dayAfterMonthAndDay(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match) {
  if (match.priority != kOrdinalPriority || start < 3 || !joinsDaysAt(tokens, start - 1)) return false;
  const auto day = ordinalDayAt(tokens, start);
  if (!day || day->first != match.end) return false;
  for (std::size_t from = start - 2; from >= 1 && from + 3 >= start; --from) {
    const auto before = ordinalDayAt(tokens, from);
    if (before && before->first == start - 1 && itn::en::date::month_name(tokens[from - 1].text)) return true;
  }
  return false;
}

// Adverbs of time said after a date, which no noun is.
constexpr std::string_view kWhenAfterADate[] = {"tomorrow", "yesterday", "too", "also", "only", "instead", "anyway", "ago"};

// A day of a month said with its article and "of" right before a noun names the day the noun
// belongs to ("the fourth of july parade", "the fifth of november celebrations"): it keeps its
// article and "of", the day written as its ordinal. Before a verb, a preposition or the end it is
// the date ("the fourth of july was hot" is "4 july was hot").
std::optional<std::string> dayOfMonthBeforeNoun(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match) {
  if (match.priority != kDatePriority || match.end < start + 4 || match.end >= tokens.size() ||
      tn::en::lowerAscii(tokens[start].text) != "the" || tn::en::lowerAscii(tokens[match.end - 2].text) != "of" ||
      !itn::en::date::month_name(tokens[match.end - 1].text) || tokens[match.end].separator.empty()) {
    return std::nullopt;
  }
  const std::string next = tn::en::lowerAscii(tokens[match.end].text);
  if (!std::all_of(next.begin(), next.end(), [](unsigned char c) { return std::isalpha(c); }) || is_function_word("en", next) ||
      is_preposition_before_noun("en", next) || is_subject_pronoun("en", next) || is_discourse_word("en", next) ||
      is_chiefly_a_verb("en", next) || has_a_past_ending("en", next) || is_copula("en", next) || is_modal("en", next) ||
      itn::en::cardinal::words_to_number(next) || itn::en::ordinal::parse(next) || itn::en::date::month_name(next) ||
      is_adverb_after_a_verb(next) || has_ending(next, "ly") || listed(kWhenAfterADate, next)) {
    return std::nullopt;
  }
  const auto ordinal = itn::en::ordinal::parse(tn::en::lowerAscii(join_span(tokens, start + 1, match.end - 2)));
  if (!ordinal) return std::nullopt;
  return "the " + *ordinal + " of " + tokens[match.end - 1].text;
}

// The last ordinal of the list of one-word ordinals the one at `start` is in ("first, second and
// third").
std::size_t last_of_ordinal_list(const std::vector<Pretoken>& tokens, std::size_t start) {
  // A joiner may take an article with the next ordinal ("the second and a third time").
  const auto nextOrdinal = [&](std::size_t last) -> std::size_t {
    if (last + 1 < tokens.size() && ordinalWordAt(tokens, last + 1)) return last + 1;
    if (last + 2 >= tokens.size() || !joinsOrdinalsAt(tokens, last + 1)) return 0;
    if (ordinalWordAt(tokens, last + 2)) return last + 2;
    const std::string article = tn::en::lowerAscii(tokens[last + 2].text);
    const bool articled = article == "a" || article == "an" || article == "the";
    return articled && last + 3 < tokens.size() && ordinalWordAt(tokens, last + 3) ? last + 3 : 0;
  };
  std::size_t last = start;
  while (const std::size_t next = nextOrdinal(last)) last = next;
  return last;
}

// Whether the one-word ordinal at `start`, alone or in a list of them ("first, second and third"),
// says in which order things are done or said, no rank: nothing before the list ranks it (a
// determiner, a quantifier, a possessive, a month, a number, "at", or a verb of placing: "came",
// "finished in"), and no noun it ranks follows: the sentence ends or a mark comes ("safety first",
// "first, open the app"), a function or discourse word ("second to last", "first we eat", "second
// of all"), a particle or an adverb of time ("first off", "first today"), a verb ("first open the
// app"), or "time" or "things", which
// an ordinal with no determiner ranks nothing of ("third time lucky", "first things first"). It
// stays a word, as one after "a" with no noun after it does ("a first for me"). A text of
// ordinals alone says their ranks ("third", "first and second").
bool ordinalOfOrder(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match) {
  if (match.priority != kOrdinalPriority || match.end != start + 1) return false;
  const auto lower = [&](std::size_t k) { return tn::en::lowerAscii(tokens[k].text); };
  const auto spacedAt = [&](std::size_t k) { return k < tokens.size() && !tokens[k].separator.empty(); };
  const auto ordinalAt = [&](std::size_t k) { return ordinalWordAt(tokens, k); };
  const auto joinerAt = [&](std::size_t k) { return joinsOrdinalsAt(tokens, k); };
  std::size_t first = start;
  while (first > 0 && (ordinalAt(first - 1) || (first > 1 && joinerAt(first - 1) && ordinalAt(first - 2)))) {
    first -= ordinalAt(first - 1) ? 1 : 2;
  }
  const std::size_t last = last_of_ordinal_list(tokens, start);
  std::size_t after = last + 1;
  while (after < tokens.size() && !spacedAt(after) && std::ispunct(static_cast<unsigned char>(tokens[after].text[0]))) ++after;
  if (first == 0 && after == tokens.size()) return false;
  if (first > 0) {
    static constexpr std::string_view kPlacing[] = {"came",  "come",  "comes",  "coming",   "finished", "finish", "finishes",
                                                    "placed", "ranked", "ranks", "rank",    "ended",    "seeded", "rated", "at"};
    const std::string before = lower(first - 1);
    const auto listed = [&](const std::string& word) {
      return std::find(std::begin(kPlacing), std::end(kPlacing), word) != std::end(kPlacing);
    };
    if (!spacedAt(first)) return false;
    // A count joined before the list ranks with it ("twenty and third").
    if (joinerAt(first - 1) && first > 1 && itn::en::cardinal::words_to_number(lower(first - 2))) return false;
    // After "a" with no noun after it the ordinal is a noun of its own ("a first for me", "a first.").
    if ((before == "a" || before == "an") && first == last) {
      return last + 1 >= tokens.size() || !spacedAt(last + 1) || is_function_word("en", lower(last + 1)) ||
             is_preposition_before_noun("en", lower(last + 1));
    }
    if (is_determiner("en", before, false) || is_quantifier("en", before) || itn::en::date::month_name(before) ||
        itn::en::cardinal::words_to_number(before) || listed(before) || (first > 1 && is_apostrophe(tokens[first - 2])) ||
        (before == "in" && first > 1 && listed(lower(first - 2)))) {
      return false;
    }
  }
  if (last + 1 >= tokens.size() || !spacedAt(last + 1)) return true;
  const std::string next = lower(last + 1);
  static constexpr std::string_view kUnranked[] = {"off",   "up",      "out",      "down",      "over",  "away",   "back",
                                                   "time",  "things",  "today",    "tonight",   "tomorrow", "yesterday",
                                                   "again", "instead", "anyway"};
  if (std::find(std::begin(kUnranked), std::end(kUnranked), next) != std::end(kUnranked)) return true;
  if (next == "of") return last + 2 < tokens.size() && lower(last + 2) == "all";
  if (is_function_word("en", next) || is_preposition_before_noun("en", next) || is_subject_pronoun("en", next) ||
      is_discourse_word("en", next) || is_chiefly_a_verb("en", next) || is_copula("en", next) || is_modal("en", next)) {
    return true;
  }
  // A word that is a verb as much as a noun is the verb said to someone before its object: a
  // determiner or a pronoun, or a name said with "dot" ("first open the app", "first open github
  // dot com"); otherwise it is the noun ranked ("first place goes to anna", "third hand today").
  if (!is_a_verb("en", next, false) || last + 2 >= tokens.size() || !spacedAt(last + 2)) return false;
  const std::string object = lower(last + 2);
  static constexpr std::string_view kObjects[] = {"me", "you", "him", "her", "it", "us", "them"};
  return is_determiner("en", object, false) || std::find(std::begin(kObjects), std::end(kObjects), object) != std::end(kObjects) ||
         (last + 3 < tokens.size() && lower(last + 3) == "dot");
}

// Whether the one-word ordinal at `start` says which of the occasions of something it is, no
// rank: before a noun of an occasion, a try or a view ("the first time", "a second chance", "in
// the second half", "my third attempt", "a second look"). It stays a word, as in prose; "first
// place", "the third floor" rank.
bool ordinalOfOccasion(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match) {
  if (match.priority != kOrdinalPriority || match.end != start + 1 || !ordinalWordAt(tokens, start)) return false;
  static constexpr std::string_view kOccasions[] = {"time",  "times",  "chance",  "chances", "attempt", "attempts", "try",
                                                    "look",  "glance", "thought", "opinion", "half",    "go"};
  // The list it is in shares the noun ("the first and second time").
  const std::size_t after = last_of_ordinal_list(tokens, start) + 1;
  if (after >= tokens.size() || tokens[after].separator.empty()) return false;
  const std::string next = tn::en::lowerAscii(tokens[after].text);
  return std::find(std::begin(kOccasions), std::end(kOccasions), next) != std::end(kOccasions);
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
// it are its number ("room three oh four" is "room 304", "gate two fifteen" "gate 215"). So they
// are after "is" or "was" after the noun of a place or a thing a number names, which leaves or
// opens at no time ("my locker is five forty"; "my flight is nine thirty" is its time).
bool afterLabelNoun(const std::vector<Pretoken>& tokens, std::size_t start) {
  static constexpr std::string_view kNamedByNumber[] = {"room", "suite", "apartment", "seat",  "row",      "locker",
                                                        "cabin", "unit", "box",       "code",  "page",     "chapter",
                                                        "section", "ward", "block",   "level", "extension"};
  if (start >= 2 && start < tokens.size() && !tokens[start].separator.empty()) {
    const std::string verb = tn::en::lowerAscii(tokens[start - 1].text);
    const std::string noun = tn::en::lowerAscii(tokens[start - 2].text);
    if ((verb == "is" || verb == "was") &&
        std::find(std::begin(kNamedByNumber), std::end(kNamedByNumber), noun) != std::end(kNamedByNumber)) {
      return true;
    }
  }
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

// Whether a word that asks for a year stands right before `start` ("in", "of", "year", "circa",
// "during").
bool yearCueBefore(const std::vector<Pretoken>& tokens, std::size_t start) {
  static constexpr std::string_view kYearCues[] = {"in", "of", "year", "circa", "during"};
  return start > 0 && start <= tokens.size() &&
         std::find(std::begin(kYearCues), std::end(kYearCues), tn::en::lowerAscii(tokens[start - 1].text)) != std::end(kYearCues);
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
// "oh six hundred hours" "06:00", "at nineteen thirty hours" "at 19:30", and right after "at"
// "at twenty one hundred" "at 21:00"); an hour with its leading zero and "hundred" alone is its four digits ("zero six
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
    if (zero) return SpanMatch{hh + "00", hundred + 1, kCardinalPriority};
    // Right after "at", an hour past noon and "hundred" are the hour without its "hours" ("at
    // twenty one hundred"), where they count nothing after them ("at fourteen hundred feet"); after
    // the other cues they are a year ("by twenty one hundred").
    const bool counts = spaced(hundred + 1) && (itn::en::cardinal::words_to_number(lower(hundred + 1)) ||
                                                 is_counted_noun("en", tokens[hundred + 1].text));
    if (start > 0 && lower(start - 1) == "at" && *hour >= 13 && *hour <= 23 && !counts) {
      return SpanMatch{hh + ":00", hundred + 1, kTimePriority};
    }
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

// Whether the tokens [start, end) are one side of a score said with "to" whose other side is a
// number: a number after "to" right after them, or digits or a number word before "to" right
// before them ("won one oh five to ninety eight", "ended one ten to one oh eight").
bool sideOfScore(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t end) {
  const auto lower = [&](std::size_t k) { return tn::en::lowerAscii(tokens[k].text); };
  const auto spaced = [&](std::size_t k) { return k < tokens.size() && !tokens[k].separator.empty(); };
  const auto number = [&](std::size_t k) {
    const std::string word = lower(k);
    return std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c); }) ||
           itn::en::cardinal::words_to_number(word).has_value();
  };
  if (spaced(end) && spaced(end + 1) && lower(end) == "to" && number(end + 1)) return true;
  return start >= 2 && spaced(start) && spaced(start - 1) && lower(start - 1) == "to" && number(start - 2);
}

// A price said the short way after a word of paying ("it costs three fifty", "i paid four ninety
// nine"): a count of one to ninety nine and its cents of ten to ninety nine, or "oh" and a digit,
// written with its point; no currency is said, so none is written. Another number word, or a
// currency or unit that reads with it, makes it no price of this kind.
std::optional<SpanMatch> priceAfterPaying(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t endLimit) {
  const auto lower = [&](std::size_t k) { return tn::en::lowerAscii(tokens[k].text); };
  const auto spaced = [&](std::size_t k) { return k < tokens.size() && !tokens[k].separator.empty(); };
  if (start == 0 || !spaced(start) || !is_price_cue("en", lower(start - 1))) {
    return std::nullopt;
  }
  for (std::size_t split = start + 1; split <= start + 2 && spaced(split); ++split) {
    const auto whole = itn::en::cardinal::words_to_number(join_span(tokens, start, split));
    if (!whole || *whole < 1 || *whole > 99) continue;
    for (std::size_t end = split + 1; end <= split + 2 && end <= endLimit; ++end) {
      if (end > split + 1 && !spaced(end - 1)) break;
      // The cents are a tens word, a tens word and a digit, or "oh" and a digit: never digits
      // said one by one ("paid one two three at ...").
      const bool oh = end == split + 2 && (lower(split) == "oh" || lower(split) == "o");
      if (!oh && !itn::en::telephone::is_tens_word(lower(split)) && !itn::en::telephone::is_teen_word(lower(split))) continue;
      const auto cents = itn::en::cardinal::words_to_number(join_span(tokens, oh ? split + 1 : split, end));
      if (!cents || *cents > (oh ? 9 : 99)) continue;
      const auto numberWord = [](std::string_view w) { return itn::en::cardinal::words_to_number(w).has_value(); };
      if (spaced(end) && (countGoesOn(tokens, end, numberWord) || itn::en::money::parse(join_span(tokens, start, end + 1)) ||
                          itn::en::measure::parse(join_span(tokens, start, end + 1)))) {
        continue;
      }
      // Cents that count the noun after them are its count: the price is the dollars ("paid
      // twelve | thirty days ago"); two counts of an estimate are no price ("it costs ten fifteen
      // euros").
      if (spaced(end) && is_counted_noun("en", lower(end))) {
        if (is_estimate_step(*whole, *cents)) return std::nullopt;
        return SpanMatch{itn::en::to_decimal(*whole), split, kMoneyPriority};
      }
      const std::string centDigits = (*cents < 10 ? "0" : "") + itn::en::to_decimal(*cents);
      return SpanMatch{itn::en::to_decimal(*whole) + "." + centDigits, end, kMoneyPriority};
    }
  }
  return std::nullopt;
}

// A version said with "point" or "dot" between three numbers or more ("two point one point four"
// is 2.1.4, "two dot one dot three" 2.1.3): each number one word, or a tens word and a digit.
std::optional<SpanMatch> dottedVersion(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t endLimit) {
  const auto lower = [&](std::size_t k) { return tn::en::lowerAscii(tokens[k].text); };
  const auto spaced = [&](std::size_t k) { return k < tokens.size() && k < endLimit && !tokens[k].separator.empty(); };
  // The end of the number at `at`, or `at` where none begins there.
  const auto numberEnd = [&](std::size_t at) {
    if (at >= endLimit || (at != start && !spaced(at))) return at;
    if (spaced(at + 1) && itn::en::telephone::is_tens_word(lower(at)) && itn::en::cardinal::digit_word_to_char(lower(at + 1)) &&
        lower(at + 1) != "oh" && lower(at + 1) != "o") {
      return at + 2;
    }
    return itn::en::cardinal::words_to_number(lower(at)) || lower(at) == "oh" ? at + 1 : at;
  };
  const auto number = [&](std::size_t from, std::size_t to) {
    const std::string said = join_span(tokens, from, to);
    return said == "oh" ? std::string("0") : itn::en::to_decimal(*itn::en::cardinal::words_to_number(tn::en::lowerAscii(said)));
  };
  std::size_t end = numberEnd(start);
  if (end == start) return std::nullopt;
  std::string written = number(start, end);
  std::size_t parts = 1;
  // The mark said between them, "point" or "dot", the same each time.
  const std::string mark = spaced(end) ? lower(end) : std::string();
  if (mark != "point" && mark != "dot") return std::nullopt;
  while (spaced(end) && lower(end) == mark) {
    const std::size_t next = numberEnd(end + 1);
    if (next == end + 1) break;
    written += "." + number(end + 1, next);
    end = next;
    ++parts;
  }
  if (parts < 3) return std::nullopt;
  // "dot" is an address's mark too: four numbers are an IP address, and a run of them that goes
  // on or begins inside a number is no version ("one dot two dot three dot four dot five", "zero
  // one dot two dot three dot four").
  const bool afterNumber = start > 0 && !tokens[start].separator.empty() &&
                           (itn::en::cardinal::words_to_number(lower(start - 1)) || lower(start - 1) == "oh" ||
                            lower(start - 1) == "dot");
  if (mark == "dot" && (parts != 3 || afterNumber)) return std::nullopt;
  return SpanMatch{std::move(written), end, 80};
}

// A count of a game and "nil" for nought are its score, either way round ("two nil" is 2-0,
// "nil ninety nine" 0-99, "nil nil" 0-0); the count is one word or two, up to 99.
std::optional<SpanMatch> scoreWithNil(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t endLimit) {
  const auto lower = [&](std::size_t k) { return tn::en::lowerAscii(tokens[k].text); };
  const auto spaced = [&](std::size_t k) { return k < tokens.size() && k < endLimit && !tokens[k].separator.empty(); };
  const auto nilAt = [&](std::size_t k) { return spaced(k) && lower(k) == "nil"; };
  // The count of one or two words from `from`, longest first, and where it ends.
  const auto count = [&](std::size_t from) -> std::optional<std::pair<std::string, std::size_t>> {
    for (std::size_t end = from + 2; end > from; --end) {
      if (end > endLimit || !std::all_of(tokens.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                                         tokens.begin() + static_cast<std::ptrdiff_t>(end),
                                         [](const Pretoken& t) { return !t.separator.empty(); })) {
        continue;
      }
      const auto value = itn::en::cardinal::words_to_number(tn::en::lowerAscii(join_span(tokens, from, end)));
      if (value && *value <= 99) return std::make_pair(itn::en::to_decimal(*value), end);
    }
    return std::nullopt;
  };
  if (start > 0 && !tokens[start].separator.empty() && itn::en::cardinal::words_to_number(lower(start - 1))) return std::nullopt;
  if (lower(start) == "nil") {
    if (nilAt(start + 1)) return SpanMatch{"0-0", start + 2, kCardinalPriority};
    if (!spaced(start + 1)) return std::nullopt;
    const auto after = count(start + 1);
    return after ? std::optional(SpanMatch{"0-" + after->first, after->second, kCardinalPriority}) : std::nullopt;
  }
  const auto before = count(start);
  if (!before || !nilAt(before->second)) return std::nullopt;
  return SpanMatch{before->first + "-0", before->second + 1, kCardinalPriority};
}

// Spelled letters before a number are a code ("b two" is b2, "x y z seven" xyz7); "a" and "i",
// which are words, are none, nor is the letter that ends a contraction ("it's", "i'd", "don't"),
// and a number that counts a unit, an amount, a span of time or times after it is none ("plan b
// two days later", "vitamin c three times a day"). Before another plural the code stays ("q five
// results", "b twelve tablets").
std::optional<SpanMatch> letterCode(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t endLimit) {
  const auto countsTimes = [](const std::string& word) { return is_word_of_time("en", word) || word == "times"; };
  const auto contractionEnd = [&](std::size_t k) { return k > 0 && tokens[k].separator.empty() && is_apostrophe(tokens[k - 1]); };
  const auto letterAt = [&](std::size_t k) {
    const std::string word = tn::en::lowerAscii(tokens[k].text);
    return k < endLimit && (k == start || !tokens[k].separator.empty()) && word.size() == 1 && std::isalpha(static_cast<unsigned char>(word[0])) &&
           word != "a" && word != "i" && !contractionEnd(k);
  };
  if (!letterAt(start) || (start > 0 && !tokens[start].separator.empty() && tokens[start - 1].text.size() == 1 &&
                           std::isalpha(static_cast<unsigned char>(tokens[start - 1].text[0])) && !contractionEnd(start - 1))) {
    return std::nullopt;
  }
  // "q" and a digit from one to four is a quarter of the year, whatever follows ("q three twenty
  // twenty four" is "Q3 2024").
  if (tn::en::lowerAscii(tokens[start].text) == "q" && start + 1 < endLimit && !tokens[start + 1].separator.empty()) {
    const auto digit = itn::en::cardinal::digit_word_to_char(tn::en::lowerAscii(tokens[start + 1].text));
    if (digit && *digit >= '1' && *digit <= '4' && tn::en::lowerAscii(tokens[start + 1].text) != "o") {
      return SpanMatch{std::string("Q") + *digit, start + 2, kCardinalPriority};
    }
  }
  std::size_t letters = start;
  std::string written;
  while (letters < tokens.size() && letterAt(letters)) written += tokens[letters++].text;
  for (std::size_t end = std::min(endLimit, letters + 3); end > letters; --end) {
    if (tokens[end - 1].separator.empty()) continue;
    const std::string said = tn::en::lowerAscii(join_span(tokens, letters, end));
    const auto value = itn::en::cardinal::words_to_number(said);
    if (!value || (end < tokens.size() && !tokens[end].separator.empty() &&
                   (itn::en::measure::parse(said + " " + tn::en::lowerAscii(tokens[end].text)) ||
                    itn::en::money::parse(said + " " + tn::en::lowerAscii(tokens[end].text)) ||
                    itn::en::cardinal::words_to_number(tn::en::lowerAscii(tokens[end].text)) ||
                    countsTimes(tn::en::lowerAscii(tokens[end].text))))) {
      continue;
    }
    return SpanMatch{written + itn::en::to_decimal(*value), end, kCardinalPriority};
  }
  return std::nullopt;
}

// Two hours of the clock joined by "and" or "or" before one period share it ("between two and
// three p m" is "between 2 and 3 p.m."), as counts joined before one currency do; "to" before a
// period says minutes to the hour ("ten to five p m"), but after "from" it joins a range's hours
// ("from two to four p m" is "from 2 to 4 p.m.").
std::optional<SpanMatch> hoursSharingAPeriod(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t endLimit) {
  const auto lower = [&](std::size_t k) { return tn::en::lowerAscii(tokens[k].text); };
  const bool range = start > 0 && lower(start - 1) == "from";
  const std::vector<std::string_view> kJoiners = range ? std::vector<std::string_view>{"and", "or", "to"}
                                                       : std::vector<std::string_view>{"and", "or"};
  const auto spaced = [&](std::size_t k) { return k < tokens.size() && k < endLimit && !tokens[k].separator.empty(); };
  const auto hour = [&](std::size_t k) {
    const auto value = itn::en::cardinal::words_to_number(lower(k));
    return value && *value >= 1 && *value <= 12 ? std::optional(itn::en::to_decimal(*value)) : std::nullopt;
  };
  if (start + 3 >= tokens.size() || !spaced(start + 1) || !spaced(start + 2) || !spaced(start + 3)) return std::nullopt;
  const auto first = hour(start), second = hour(start + 2);
  if (!first || !second || std::find(std::begin(kJoiners), std::end(kJoiners), lower(start + 1)) == std::end(kJoiners)) {
    return std::nullopt;
  }
  // The period as one word ("pm") or two letters ("p m"), its case kept in the written form.
  const std::string period = lower(start + 3);
  const bool twoLetters = (period == "p" || period == "a") && spaced(start + 4) && lower(start + 4) == "m";
  if (!twoLetters && period != "pm" && period != "am") return std::nullopt;
  const bool upper = std::isupper(static_cast<unsigned char>(tokens[start + 3].text[0]));
  const std::string written = std::string(upper ? (period[0] == 'a' ? "A.M." : "P.M.") : (period[0] == 'a' ? "a.m." : "p.m."));
  return SpanMatch{*first + " " + tokens[start + 1].text + " " + *second + " " + written, start + (twoLetters ? 5 : 4),
                   kTimePriority};
}

// "double" and "triple" before a digit word inside a run of digits said one by one say that digit
// two and three times: the run reads as the digits said in full ("the pin is triple seven one" as
// "the pin is seven seven seven one", 7771). A repeat with no other digit beside it ("a double
// six") and a digit that heads a scaled number ("double five hundred") stay as said.
std::vector<Pretoken> withRepeatedDigitsSaid(const std::vector<Pretoken>& tokens) {
  const auto apart = [&](std::size_t k) { return k < tokens.size() && (k == 0 || !tokens[k].separator.empty()); };
  const auto lower = [&](std::size_t k) { return tn::en::lowerAscii(tokens[k].text); };
  const auto digitAt = [&](std::size_t k) {
    return apart(k) && itn::en::telephone::digit_char(lower(k)) &&
           !(apart(k + 1) && itn::en::telephone::has_scale_word(lower(k + 1)));
  };
  const auto timesAt = [&](std::size_t k) -> std::size_t {
    if (!apart(k) || !digitAt(k + 1)) return 0;
    const std::string word = lower(k);
    return word == "double" ? 2 : word == "triple" ? 3 : 0;
  };
  std::vector<Pretoken> said;
  for (std::size_t k = 0; k < tokens.size();) {
    const std::size_t times = timesAt(k);
    if (times == 0 || !((k > 0 && digitAt(k - 1)) || digitAt(k + 2) || timesAt(k + 2) != 0)) {
      said.push_back(tokens[k++]);
      continue;
    }
    said.push_back({tokens[k + 1].text, tokens[k].separator});
    for (std::size_t copy = 1; copy < times; ++copy) said.push_back(tokens[k + 1]);
    k += 2;
  }
  return said;
}

// Seven or ten digits said one by one after a telephone word in the clause, or eleven led by a
// one, are a telephone number, written in its groups ("call five five five one two three four" is
// "call 555-1234"); "double" and "triple" before a digit say it two and three times, and a digit
// before "hundred" the digit and two zeros. A run of another length, or one that
// goes on past the match's limit, is read as any other number. Digits said in groups with
// commas between them (`grouped`), or with "dash" said between them, are a telephone number
// without a telephone word before them, as are digits with one in their clause after them ("...
// is my cell").
std::optional<SpanMatch> spokenTelephone(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t endLimit,
                                         bool grouped = false) {
  const auto cued = [&] { return grouped || telephone_cue_before(tokens, start); };
  const auto lower = [&](std::size_t k) { return tn::en::lowerAscii(tokens[k].text); };
  const auto digitAt = [&](std::size_t k) {
    return k < tokens.size() && (k == start || !tokens[k].separator.empty()) && itn::en::telephone::digit_char(lower(k));
  };
  const auto repeatAt = [&](std::size_t k) -> std::size_t {
    if (!digitAt(k + 1) || (k != start && tokens[k].separator.empty())) return 0;
    return lower(k) == "double" ? 2 : lower(k) == "triple" ? 3 : 0;
  };
  if (start > 0 && !tokens[start].separator.empty() && (digitAt(start - 1) || repeatAt(start - 1) != 0)) return std::nullopt;
  // Digits said in pairs among them ("four one five eight six seven fifty three oh nine").
  const auto pairAt = [&](std::size_t k) {
    return k < tokens.size() && k != start && !tokens[k].separator.empty() &&
           (itn::en::telephone::is_tens_word(lower(k)) || itn::en::telephone::is_teen_word(lower(k)));
  };
  // The two digits of the pair at `k` ("fifty three", "twelve", "thirty") and how many words say it.
  const auto pairDigits = [&](std::size_t k) {
    const bool unitsAfter = itn::en::telephone::is_tens_word(lower(k)) && digitAt(k + 1) && lower(k + 1) != "zero" &&
                            lower(k + 1) != "oh" && lower(k + 1) != "o";
    const auto value = itn::en::cardinal::words_to_number(unitsAfter ? lower(k) + " " + lower(k + 1) : lower(k));
    return std::pair{itn::en::to_decimal(*value), std::size_t{unitsAfter ? 2u : 1u}};
  };
  // "plus" and a number led by its country code is the international number: "plus one ..." in
  // its groups, any other country's digits, said one by one or in pairs, as one run ("plus four
  // four two zero ...", "plus thirty three six twelve ..."). "plus" and a country code the
  // numbering plan gives can be nothing else, with no telephone word before them, but after a
  // number.
  if (lower(start) == "plus" && start + 1 < tokens.size() && !tokens[start + 1].separator.empty()) {
    // A number before it makes "plus" the operator ("two plus four four ...").
    if (start > 0 && itn::en::cardinal::words_to_number(lower(start - 1))) return std::nullopt;
    if (auto number = spokenTelephone(tokens, start + 1, endLimit, true); number && lower(start + 1) == "one" &&
                                                                   tn::en::startsWith(number->written, "1 ")) {
      number->written.insert(0, "+");
      return number;
    }
    std::string run;
    std::size_t end = start + 1;
    while (end < endLimit && (digitAt(end) || pairAt(end))) {
      if (digitAt(end)) {
        run += *itn::en::telephone::digit_char(lower(end++));
        continue;
      }
      const auto [digits, words] = pairDigits(end);
      run += digits;
      end += words;
    }
    if (run.size() >= 8 && run.size() <= 15 && run[0] != '0' && (end == tokens.size() || !(digitAt(end) || pairAt(end))) &&
        (cued() || itn::en::country_code_length(run) != 0)) {
      return SpanMatch{"+" + run, end, kTelephonePriority};
    }
    return std::nullopt;
  }
  // Right after a telephone word a digit and "eleven" are a service number ("call nine eleven" is
  // "call 911").
  const auto digit = digitAt(start) ? itn::en::telephone::digit_char(lower(start)) : std::nullopt;
  if (digit && *digit != '0' && start + 1 < tokens.size() && !tokens[start + 1].separator.empty() &&
      lower(start + 1) == "eleven" && start + 2 <= endLimit && !digitAt(start + 2) && repeatAt(start + 2) == 0 &&
      telephone_cue_before(tokens, start, true)) {
    return SpanMatch{std::string(1, *digit) + "11", start + 2, kTelephonePriority};
  }
  static constexpr const char* kDigitWords[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
  // The digits said, "<digit> hundred" as the digit and two zeros ("one eight hundred ...").
  std::string said;
  std::size_t digits = 0, end = start;
  // The length of `said` before its last word, where that word is one digit.
  std::size_t saidBeforeDigit = std::string::npos;
  bool dashed = false, hundredFirst = false, pairs = false;
  while (true) {
    const std::size_t saidBefore = said.size();
    bool lastAlone = false;
    const bool hundred = digitAt(end) && lower(end) != "zero" && lower(end) != "oh" && lower(end) != "o" &&
                         end + 1 < tokens.size() && !tokens[end + 1].separator.empty() && lower(end + 1) == "hundred";
    if (hundred) {
      digits += 3;
      said += " " + lower(end) + " oh oh";
      // Only as the number's first digits ("eight hundred ...", "one eight hundred ...").
      hundredFirst = end == start || (end == start + 1 && lower(start) == "one");
      end += 2;
    } else if (digitAt(end)) {
      ++digits;
      said += " " + lower(end);
      ++end;
      lastAlone = true;
    } else if (pairAt(end)) {
      // Two digits said as a number ("fifty three", "twelve", "thirty"), as the digits they are.
      const auto [pair, words] = pairDigits(end);
      pairs = true;
      digits += 2;
      said += std::string(" ") + kDigitWords[pair[0] - '0'] + " " + kDigitWords[pair[1] - '0'];
      end += words;
    } else if (const std::size_t times = repeatAt(end)) {
      digits += times;
      said += " " + lower(end) + " " + lower(end + 1);
      end += 2;
    } else if (digits > 0 && end + 1 < endLimit && (lower(end) == "dash" || lower(end) == "hyphen") &&
               !tokens[end].separator.empty() && (digitAt(end + 1) || repeatAt(end + 1) != 0)) {
      // A dash said between the groups is the number's own ("five five five dash one two three
      // four" is 555-1234), which the groups' count writes.
      dashed = true;
      ++end;
      continue;
    } else {
      break;
    }
    saidBeforeDigit = lastAlone ? saidBefore : std::string::npos;
  }
  // Eleven digits are a number with its country code one ("one eight hundred five five five ...").
  const auto numberOf = [&](std::size_t count) { return count == 7 || count == 10 || (count == 11 && lower(start) == "one"); };
  // A last digit that counts the noun after it is that count, no digit of the number: "five five
  // five one two three four two kids" is 555-1234 and two kids.
  if (saidBeforeDigit != std::string::npos && end < tokens.size() && !tokens[end].separator.empty() &&
      is_counted_noun("en", lower(end)) && numberOf(digits - 1)) {
    --digits;
    said.resize(saidBeforeDigit);
    --end;
  }
  // One and a toll-free code before a word that is no number are a number spelled in letters
  // ("call one eight hundred flowers" is "call 1-800-flowers").
  std::string code;
  for (const auto word : quillory::text::splitAtWhiteSpace(said)) code += itn::en::telephone::digit_char(word).value_or('?');
  if (digits == 4 && code.size() == 4 && code[0] == '1' && code[1] == '8' && code[2] == code[3] &&
      (code[2] == '0' || (code[2] >= '3' && code[2] <= '8')) && end < endLimit && !tokens[end].separator.empty() &&
      telephone_cue_before(tokens, start)) {
    const std::string word = lower(end);
    if (std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isalpha(c); }) &&
        !itn::en::cardinal::words_to_number(word) && word != "double" && word != "triple") {
      return SpanMatch{code.substr(0, 1) + "-" + code.substr(1) + "-" + tokens[end].text, end + 1, kTelephonePriority};
    }
  }
  // Digits said one by one after a first "<digit> hundred" make no count ("eight hundred five five
  // five zero one nine nine" is 800-555-0199): such a run is a telephone number with no word
  // before it, but for a scale word after it ("... one hundred twenty three thousand").
  const bool hundredThenDigits = hundredFirst && !pairs && !(end < tokens.size() && itn::en::telephone::has_scale_word(lower(end)));
  if (!numberOf(digits) || end > endLimit || !(cued() || dashed || hundredThenDigits || telephone_cue_after(tokens, end))) {
    return std::nullopt;
  }
  auto written = itn::en::telephone::parse_phone_number(said.substr(1));
  if (!written) return std::nullopt;
  return SpanMatch{std::move(*written), end, kTelephonePriority};
}

// A saying whose number word counts nothing, from `start`: it stays as said ("thanks a million",
// "one in a million", "high five", "cloud nine", "my two cents", "it takes two to tango", "three's
// a crowd", any number in "# o'clock shadow"), unless an amount, a unit, a word of time or another
// number word follows it where its last word is a number ("thanks a million dollars", "take five
// minutes"). A
// nickname of a determiner, an adjective and a number ("the big five", "the fab four") is one only
// where no noun follows it (the clause ends, or a function word or a verb comes: "the fab four
// played"; "the big five banks" counts).
std::optional<SpanMatch> saying(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t endLimit) {
  // A tens word before "something" guesses an age ("thirty something").
  if (start + 2 <= endLimit && !tokens[start + 1].separator.empty() && tn::en::lowerAscii(tokens[start + 1].text) == "something" &&
      itn::en::telephone::is_tens_word(tn::en::lowerAscii(tokens[start].text))) {
    return SpanMatch{join_span(tokens, start, start + 2), start + 2, kWhitelistPriority};
  }
  // A number said twice around "by" tells a manner ("they came two by two"), as "one by one" does,
  // where no determiner stands before it and no noun after it ("a two by two grid", "ten by ten
  // meters" measure).
  const auto mannerEnds = [&](std::size_t k) {
    if (k >= tokens.size() || tokens[k].separator.empty()) return true;
    const std::string next = tn::en::lowerAscii(tokens[k].text);
    return is_function_word("en", next) || is_preposition_before_noun("en", next) || is_discourse_word("en", next) ||
           is_subject_pronoun("en", next);
  };
  if (start + 3 <= endLimit && !tokens[start + 1].separator.empty() && !tokens[start + 2].separator.empty() &&
      tn::en::lowerAscii(tokens[start + 1].text) == "by" &&
      tn::en::lowerAscii(tokens[start].text) == tn::en::lowerAscii(tokens[start + 2].text) &&
      itn::en::cardinal::words_to_number(tn::en::lowerAscii(tokens[start].text)) && mannerEnds(start + 3) &&
      !(start > 0 && is_determiner("en", tokens[start - 1].text, false))) {
    return SpanMatch{join_span(tokens, start, start + 3), start + 3, kWhitelistPriority};
  }
  // "#" stands for any number word said alone but "one", which after an adjective is the pronoun
  // ("the big one").
  static constexpr std::string_view kSayings[] = {"thanks a million",     "one in a million",        "a million thanks",
                                                  "a thousand thanks",    "in a million years",      "a thousand times",
                                                  "a million times",      "a thousand apologies",    "a million apologies",
                                                  "high five",            "take five",               "seventh heaven",
                                                  "in one piece",         "cloud nine",              "the big three",
                                                  "ten four",             "my two cents",            "like a million bucks",
                                                  "like a million dollars", "a million dollar question",
                                                  "sixty four thousand dollar question", "six feet under",
                                                  "the whole nine yards", "a million miles away", "the seven seas",
                                                  "the three musketeers", "the seven dwarfs", "one for all",
                                                  "all for one",          "one too many",            "one hell of a",
                                                  "one heck of a",        "two to tango",            "two and two together",
                                                  "two peas in a pod",    "two way street",          "#'s a crowd",
                                                  "#'s company",          "# o'clock shadow",
                                                  "a stitch in time saves nine", "in two minds",
                                                  "two left feet",        "four eyes",               "the eleventh hour",
                                                  "two wrongs don't make a right", "worth two in the bush",
                                                  "nine times out of ten", "one man's trash",        "nine lives",
                                                  "two heads are better than one", "kill two birds with one stone",
                                                  "six of one and half a dozen of the other", "two can play that game",
                                                  "one good turn deserves another", "paints a thousand words",
                                                  "three strikes and you're out", "# horse race", "# horse town",
                                                  "makes one weak",       "one foot in the grave",   "forty winks",
                                                  "sixth sense",          "ocean's eleven",          "twenty one pilots",
                                                  "the twelve days of christmas", "two faced",       "at sixes and sevens"};
  static constexpr std::string_view kNicknames[] = {"the big #", "the fab #", "the famous #", "the magnificent #",
                                                    "the final #", "the fantastic #"};
  static const auto said = [] {
    std::vector<std::pair<std::vector<Pretoken>, bool>> all;
    for (const std::string_view saying : kSayings) all.emplace_back(pretokenize(saying), false);
    for (const std::string_view nickname : kNicknames) all.emplace_back(pretokenize(nickname), true);
    return all;
  }();
  const auto lowerAt = [&](std::size_t k) { return tn::en::lowerAscii(tokens[k].text); };
  for (const auto& [words, nickname] : said) {
    const std::size_t end = start + words.size();
    if (end > endLimit) continue;
    bool same = true;
    for (std::size_t k = 0; k < words.size() && same; ++k) {
      const std::string word = lowerAt(start + k);
      same = (k == 0 || tokens[start + k].separator.empty() == words[k].separator.empty()) &&
             (word == words[k].text || (words[k].text == "#" && word != "one" && itn::en::cardinal::words_to_number(word)));
    }
    const std::string last = lowerAt(end - 1);
    const bool endsWithNumber = itn::en::cardinal::words_to_number(last) || itn::en::cardinal::words_to_number("a " + last);
    if (same && endsWithNumber && end < tokens.size() && !tokens[end].separator.empty()) {
      // A word of time or another number word after its last number word counts or goes on ("take
      // five minutes", "the big three hundred").
      const std::string next = lowerAt(end);
      const std::string amount = last + " " + next;
      same = !is_word_of_time("en", next) && !itn::en::cardinal::words_to_number(next);
      for (const std::string& counted : {"a " + amount, amount}) {
        same = same && !itn::en::money::parse(counted) && !itn::en::measure::parse(counted);
      }
      // A number joined after it makes a list of counts ("the big five and six").
      const bool joined = (next == "and" || next == "or" || next == "to") && end + 1 < tokens.size() &&
                          itn::en::cardinal::words_to_number(lowerAt(end + 1));
      if (nickname) {
        same = same && !joined &&
               (!is_noun_a_number_describes(next) || has_a_past_ending("en", next) || is_chiefly_a_verb("en", next));
      }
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

// A whole and "a" share of one ("two and a half", "one and a quarter") said as the whole and
// "one" share, which the fraction grammar reads; nothing for any other span.
std::optional<std::string> wholeAndAShare(std::string_view span) {
  const auto words = quillory::text::splitAtWhiteSpace(span);
  const std::size_t n = words.size();
  if (n < 4 || tn::en::lowerAscii(words[n - 3]) != "and" || tn::en::lowerAscii(words[n - 2]) != "a" ||
      tn::en::endsWith(words[n - 1], "s")) {
    return std::nullopt;
  }
  return itn::en::fraction::parse(tn::en::joinWords(words, 0, n - 2) + " one " + std::string(words[n - 1]));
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
                                          {itn::en::measure::parse, kMeasurePriority}}) {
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
  // An hour of eleven or twelve and its minutes have a year's shape too ("twelve fifteen"): they
  // are the year only after a word that asks for one ("in twelve fifteen"), a clock elsewhere
  // ("it's twelve fifteen").
  const auto firstWord = tn::en::lowerAscii(span.substr(0, span.find_first_of(" -")));
  const bool hourOfAYear = !flags.yearCue && (firstWord == "eleven" || firstWord == "twelve");
  if (flags.timeCue != itn::en::time::TimeCue::none || hourOfAYear) {
    if (auto written = time()) return ranked(std::move(written), kTimePriority);
  }
  if (auto written = itn::en::date::parse(span)) return ranked(std::move(written), kDatePriority);
  if (auto written = time()) return ranked(std::move(written), kTimePriority);
  for (const auto& [grammar, priority] : {std::pair<Grammar, std::uint8_t>{itn::en::electronic::parse, 82},
                                          {itn::en::decimal::parse, 80},
                                          {itn::en::fraction::parse, kFractionPriority},
                                          {wholeAndAShare, kFractionPriority}}) {
    if (auto written = grammar(span)) return ranked(std::move(written), priority);
  }
  if (!(flags.keepSecondAsWord && isLoneSecond(span))) {
    if (auto written = itn::en::ordinal::parse(withoutAndAfterScale(span))) return ranked(std::move(written), kOrdinalPriority);
  }
  if (!flags.aviationCardinals && !small) {
    if (auto written = itn::en::cardinal::parse_signed(span, itn::en::cardinal::words_to_number)) {
      return ranked(std::move(written), kCardinalPriority);
    }
  }
  return std::nullopt;
}

std::optional<SpanMatch> find_best_span(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t endLimit,
                                        const EnglishFlags& flags) {
  EnglishFlags here = flags;
  using itn::en::time::TimeCue;
  here.timeCue = time_word_before(tokens, start) ? TimeCue::timeWord : clockCueBefore(tokens, start) ? TimeCue::clock : TimeCue::none;
  here.yearCue = yearCueBefore(tokens, start);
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
  const auto tokens = withRepeatedDigitsSaid(pretokenize(trimmed));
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
  // The groups of a telephone number said with commas between them read as the number said
  // without them.
  const TelephoneGroups groups(
      tokens,
      [](std::string_view word) {
        return itn::en::telephone::digit_char(word) || itn::en::telephone::is_tens_word(word) ||
               itn::en::telephone::is_teen_word(word) || word == "double" || word == "triple" || word == "hundred" ||
               word == "plus";
      },
      "en");
  const auto readGroups = [&](std::size_t from, std::size_t to) -> std::optional<std::string> {
    auto number = spokenTelephone(groups.joined(), from, to, true);
    if (!number || number->end != to) return std::nullopt;
    return std::move(number->written);
  };
  // A date of two or more tokens whose last token starts a reading ranked above dates (money, a
  // measure ...) gives that token up; the shorter search may give a date again.
  const auto withLookAhead = [&](std::size_t start, std::size_t endLimit) {
    if (auto military = militaryTime(tokens, start); military && military->end <= endLimit) return military;
    if (auto grouped = groups.read(start, endLimit, readGroups)) {
      grouped->priority = kTelephonePriority;
      return grouped;
    }
    if (auto code = spoken_code(tokens, start, endLimit, "en", isEnglishNumberWord)) {
      code->priority = kTelephonePriority;
      return code;
    }
    if (auto telephone = spokenTelephone(tokens, start, endLimit)) return telephone;
    if (auto said = saying(tokens, start, endLimit)) return said;
    if (auto price = priceAfterPaying(tokens, start, endLimit)) return price;
    if (auto version = dottedVersion(tokens, start, endLimit)) return version;
    if (auto score = scoreWithNil(tokens, start, endLimit)) return score;
    if (auto hours = hoursSharingAPeriod(tokens, start, endLimit)) return hours;
    const auto numberBefore = [&] {
      const std::string before = tn::en::lowerAscii(tokens[start - 1].text);
      return isEnglishNumberWord(before) || std::isdigit(static_cast<unsigned char>(before.front()));
    };
    if (scale_after_guess(tokens, start, "en") || (start > 0 && !numberBefore() && minus_is_no_sign(tokens, start, "en"))) {
      return std::optional<SpanMatch>();
    }
    if (auto bound = dayBeforeDayOfMonth(tokens, start); bound && bound->end <= endLimit) return bound;
    auto match = search(tokens, start, endLimit);
    if (!match) {
      if (auto code = letterCode(tokens, start, endLimit)) return code;
    }
    // A score or ratio word in the clause, before the time or inside its span, may make "two to
    // one" a score ("won two to one today", "the odds stand at two to one").
    // A verb of when something is due, in the present, right before the time keeps it a time
    // ("the bet closes at ten to five"; "betting opened at five to one" gives the odds).
    static constexpr std::string_view kHappens[] = {"opens", "closes", "starts", "begins", "ends",
                                                    "finishes", "leaves", "arrives", "departs"};
    const bool happensBefore = start > 0 && std::find(std::begin(kHappens), std::end(kHappens),
                                                      tn::en::lowerAscii(tokens[start - 1].text)) != std::end(kHappens);
    if (match && match->priority == kTimePriority && scoreBefore[match->end] != itn::en::time::ScoreClause::none &&
        !happensBefore) {
      EnglishFlags scored = flags;
      scored.scoreClause = scoreBefore[match->end];
      match = find_best_span(tokens, start, endLimit, scored);
      // An hour and minutes that are one side of the score are its number, read digit group by
      // digit group ("won one oh five to ninety eight" is "won 105 to 98").
      if (match && match->priority == kTimePriority && sideOfScore(tokens, start, match->end)) {
        if (auto number = itn::en::cardinal::parse_signed(join_span(tokens, start, match->end),
                                                          itn::en::cardinal::words_to_number_aviation)) {
          match->written = std::move(*number);
          match->priority = kCardinalPriority;
        }
      }
    }
    if (!match && !flags.smallNumbersAsWords && noughtBesideNumber(tokens, start)) return std::optional(SpanMatch{"0", start + 1, kCardinalPriority});
    if (match && reaches_span_limit(*match, endLimit, n)) match = grown(tokens, start, std::move(*match), flags);
    while (match && (cuts_address_number(tokens, match->end, match->written, isEnglishNumberWord, written) ||
                     ends_inside_a_word(tokens, match->end, match->written) ||
                     word_after_spelled_ending(tokens, match->end, match->written) ||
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
              countGoesOn(tokens, end, isEnglishNumberWord) && !amount_joined_at(tokens, start, end, written));
    };
    while (match && match->priority == kMoneyPriority && centsGoOn(match->end)) match = search(tokens, start, match->end - 1);
    if (const auto cut = match && match->priority == kMoneyPriority
                             ? minor_part_counts_next(tokens, start, *match, "en", isEnglishNumberWord, written)
                             : std::nullopt) {
      match = search(tokens, start, *cut);
    }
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
    // An amount of a currency left as a word after "and", "or" or "plus" and an amount written
    // with that currency's sign is written with the sign too: a sentence writes its amounts of
    // one currency alike ("two euros forty and three euros" is "€2.40 and €3").
    if (match && start >= 2 && match->end < n && !tokens[match->end].separator.empty() &&
        std::all_of(match->written.begin(), match->written.end(), [](unsigned char c) { return std::isdigit(c) || c == '.'; })) {
      const std::string joiner = tn::en::lowerAscii(tokens[start - 1].text);
      const std::string_view sign = itn::en::money::short_price_sign(tn::en::lowerAscii(tokens[match->end].text));
      // "pounds of" weigh ("three pounds of apples").
      const bool weighs = match->end + 1 < n && tn::en::lowerAscii(tokens[match->end + 1].text) == "of";
      if (!sign.empty() && !weighs && (joiner == "and" || joiner == "or" || joiner == "plus")) {
        for (std::size_t from = start - 1; from-- > 0 && from + 5 >= start;) {
          const auto before = written(join_span(tokens, from, start - 1));
          if (before && tn::en::startsWith(*before, sign) && before->size() > sign.size() &&
              std::isdigit(static_cast<unsigned char>((*before)[sign.size()]))) {
            match->written = std::string(sign) + match->written;
            ++match->end;
            break;
          }
        }
      }
    }
    // A digit said right before a scale word heads the scaled number, not the run of digits said
    // one by one before it ("one two three four one hundred" is 1234 and 100).
    const auto digitRunBeforeScale = [&](const SpanMatch& m) {
      if (m.end >= n || m.end - start < 2 || tokens[m.end].separator.empty() ||
          !itn::en::telephone::has_scale_word(tn::en::lowerAscii(tokens[m.end].text))) {
        return false;
      }
      for (std::size_t k = start; k < m.end; ++k) {
        if (!itn::en::cardinal::digit_word_to_char(tn::en::lowerAscii(tokens[k].text))) return false;
      }
      return true;
    };
    while (match && digitRunBeforeScale(*match)) match = search(tokens, start, match->end - 1);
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
    // "one" and a scale's ordinal before "of" are a share ("one hundredth of a second" is 1/100);
    // after a determiner they are the ordinal ("the one hundredth visitor").
    if (match && match->priority == kOrdinalPriority && match->end == start + 2 && match->end < n &&
        tn::en::lowerAscii(tokens[start].text) == "one" && tn::en::lowerAscii(tokens[match->end].text) == "of" &&
        !(start > 0 && is_determiner("en", tokens[start - 1].text, false))) {
      static constexpr std::pair<std::string_view, std::string_view> kScales[] = {
          {"hundredth", "100"}, {"thousandth", "1000"}, {"millionth", "1000000"}, {"billionth", "1000000000"}};
      for (const auto& [ordinal, value] : kScales) {
        if (tn::en::lowerAscii(tokens[start + 1].text) == ordinal) match->written = "1/" + std::string(value);
      }
    }
    // After "the" a digit and a denominator of tens and units are the hundreds of an ordinal ("the
    // one twenty fifth anniversary" is the 125th).
    if (match && match->priority == kFractionPriority && match->end == start + 3 && start > 0 &&
        tn::en::lowerAscii(tokens[start - 1].text) == "the" && match->written.size() == 4 && match->written[1] == '/') {
      if (auto ordinal = itn::en::ordinal::parse(join_span(tokens, start + 1, match->end))) {
        match->written = match->written.substr(0, 1) + *ordinal;
        match->priority = kOrdinalPriority;
      }
    }
    if (match && minus_between_numbers(tokens, start, *match, isEnglishNumberWord)) match->written.insert(1, " ");
    if (match && (shareAfterWhole(tokens, start, *match) || secondOfTime(tokens, start, *match) || pronounOne(tokens, start, *match) ||
                  oneOfUnion(tokens, start, *match) || wordOfFixedPhrase(tokens, start, *match) || ordinalOfOrder(tokens, start, *match) ||
                  ordinalOfOccasion(tokens, start, *match))) {
      match->written = tokens[start].text;
    }
    if (match && (names_a_mark(tokens, start, *match, "en", isEnglishNumberWord) || asks_for_a_moment(tokens, start, match->end, "en") ||
                  inside_dotted_numbers(tokens, start, *match, isEnglishNumberWord, written))) {
      match->written = join_span(tokens, start, match->end);
    }
    if (match && (counts_equal_parts(match->written) ||
                  sentence_makes_no_address(tokens, start, *match, "en", isEnglishNumberWord, written) ||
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
    // A time whose last word is a tens word that a digit or a digit's ordinal after it goes on is
    // no time: the hour would be cut out of a number ("at ten to twenty five", "half past twenty
    // five", "two twenty first").
    const auto digitGoesOn = [&](std::size_t k) {
      static constexpr std::string_view kUnitOrdinals[] = {"first", "second", "third", "fourth", "fifth",
                                                           "sixth", "seventh", "eighth", "ninth"};
      const std::string next = tn::en::lowerAscii(tokens[k].text);
      return (itn::en::cardinal::digit_word_to_char(next) && next != "oh" && next != "o") ||
             std::find(std::begin(kUnitOrdinals), std::end(kUnitOrdinals), next) != std::end(kUnitOrdinals);
    };
    while (match && match->priority == kTimePriority && match->end < tokens.size() && !tokens[match->end].separator.empty() &&
           itn::en::telephone::is_tens_word(tn::en::lowerAscii(tokens[match->end - 1].text)) && digitGoesOn(match->end)) {
      match = search(tokens, start, match->end - 1);
    }
    // Nor is a time whose hour a word after it counts: a scale word ("about five to six hundred
    // came"), and after "to" a noun, a unit or a currency, which make the two numbers a range
    // ("around five to six dollars", "until ten to twelve people arrive", "at five to ten percent").
    const auto hourCounts = [&](const SpanMatch& time) {
      if (time.priority != kTimePriority || time.end >= n || tokens[time.end].separator.empty()) return false;
      const std::string next = tn::en::lowerAscii(tokens[time.end].text);
      if (itn::en::telephone::has_scale_word(next)) return true;
      if (time.end < start + 3 || tn::en::lowerAscii(tokens[time.end - 2].text) != "to") return false;
      const std::string counted = join_span(tokens, time.end - 1, time.end + 1);
      const auto reading = classify_span(counted, flags);
      return is_counted_noun("en", tokens[time.end].text) ||
             (reading && (reading->second == kMoneyPriority || reading->second == kMeasurePriority));
    };
    while (match && hourCounts(*match)) match = search(tokens, start, match->end - 1);
    // After "from", a number, "to" and an hour are a range ("from two to four p m"), not minutes to
    // the hour ("from a quarter to four" still is): the match ends before its "to".
    if (match && match->priority == kTimePriority && start > 0 && tn::en::lowerAscii(tokens[start - 1].text) == "from") {
      for (std::size_t k = start + 1; k < match->end; ++k) {
        if (tn::en::lowerAscii(tokens[k].text) != "to") continue;
        if (itn::en::cardinal::words_to_number(join_span(tokens, start, k))) match = search(tokens, start, k);
        break;
      }
    }
    // After a label noun a digit and a tens word are its number's digit groups whatever the tens
    // ("flight three seventy" is 370 as "page three forty" is 340): they are no clock, so no
    // minutes limit applies. A unit after the tens word joins it ("room three seventy five").
    const auto spacedAt = [&](std::size_t k) { return k < tokens.size() && !tokens[k].separator.empty(); };
    const auto unitAt = [&](std::size_t k) {
      const auto value = spacedAt(k) ? itn::en::cardinal::words_to_number(tn::en::lowerAscii(tokens[k].text)) : std::nullopt;
      return value && *value >= 1 && *value <= 9;
    };
    // So are they right after a verb of weighing ("he weighs one eighty" is 180).
    static constexpr std::string_view kWeighs[] = {"weigh", "weighs", "weighed"};
    const bool weighed = start > 0 && std::find(std::begin(kWeighs), std::end(kWeighs), tn::en::lowerAscii(tokens[start - 1].text)) != std::end(kWeighs);
    if ((afterLabelNoun(tokens, start) || weighed) && unitAt(start) && spacedAt(start + 1) &&
        itn::en::telephone::is_tens_word(tn::en::lowerAscii(tokens[start + 1].text))) {
      const std::size_t end = start + (unitAt(start + 2) ? 3 : 2);
      const auto number = itn::en::cardinal::parse_signed(join_span(tokens, start, end), itn::en::cardinal::words_to_number_aviation);
      if (number && (!match || match->end <= end)) return std::optional(SpanMatch{*number, end, kTimePriority});
    }
    // The hour and minutes before a street are the house's number ("one twenty three main street"
    // is "123 main street"), and after a label noun its number ("room three oh four"), read as "one
    // twenty three" is read digit group by digit group. So are an hour and minutes where the words
    // around them ask for a number and nothing asks for a clock: an article right before them ("a
    // seven forty seven landed" is "a 747 landed"), a verb of paying, selling or weighing one or
    // two words before ("give me two fifty", "it weighs three fifty"), the noun of a total or a
    // code right before or before "is" ("the score was two fifty", "my pin is eleven twenty two"),
    // a number word beside them ("count ten eleven twelve"), or "of", a noun they count or "for a"
    // after them ("we sold seven forty seven of them", "five thirty seconds", "it's two fifty for a
    // coffee"). A time word or a word of when right before them,
    // "the time is", a verb of when something is due, a range's second time or a period, a zone, a
    // day or "o'clock" with them keep the clock, as does every other frame ("it's nine thirty",
    // "the nine thirty train", "how about eight fifteen").
    const bool plainClock = match && match->priority == kTimePriority && match->written.size() == 5 && match->written[2] == ':';
    const int clockMinutes = plainClock ? std::stoi(match->written.substr(3)) : 0;
    const auto lowerAt = [&](std::size_t k) { return tn::en::lowerAscii(tokens[k].text); };
    const auto timeIsBefore = [&] {
      if (start < 2) return false;
      const std::string verb = lowerAt(start - 1);
      return (verb == "is" || verb == "was") && lowerAt(start - 2) == "time";
    };
    // The first bound of a range of times is one too ("seven thirty to nine p m").
    const auto boundOfRange = [&] {
      if (!match || match->end >= n) return false;
      const std::string next = lowerAt(match->end);
      return next == "to" || next == "until" || next == "till";
    };
    const auto numberAsked = [&] {
      static constexpr std::string_view kArticles[] = {"a", "an"};
      // (A price after a verb of paying is read as one before this.)
      static constexpr std::string_view kVerbs[] = {"give", "gives", "gave", "sell", "sells", "sold", "weigh", "weighs", "weighed"};
      // The nouns of a total or of a code said by its numbers, right before or before "is".
      static constexpr std::string_view kTotals[] = {"score", "price", "total", "bill", "count", "number", "numbers", "sum",
                                                     "code", "pin", "zip", "combination", "password", "passcode", "extension"};
      const auto listed = [](const auto& list, const std::string& word) {
        return std::find(std::begin(list), std::end(list), word) != std::end(list);
      };
      // A number word beside them makes them one of a list or of a number said in parts ("count
      // ten eleven twelve", "oh three oh twelve thirty four").
      const auto numberWordAt = [&](std::size_t k) {
        return k < n && itn::en::cardinal::words_to_number(lowerAt(k)).has_value();
      };
      if (start > 0 && (listed(kArticles, lowerAt(start - 1)) || listed(kTotals, lowerAt(start - 1)) ||
                        numberWordAt(start - 1) || lowerAt(start - 1) == "oh")) {
        return true;
      }
      for (std::size_t back = 1; back <= 2 && back <= start; ++back) {
        if (listed(kVerbs, lowerAt(start - back))) return true;
      }
      const auto be = [](const std::string& word) { return word == "is" || word == "was" || word == "are" || word == "were"; };
      if (start >= 2 && be(lowerAt(start - 1)) && listed(kTotals, lowerAt(start - 2))) return true;
      if (!match || match->end >= n) return false;
      const std::string next = lowerAt(match->end);
      return next == "of" || numberWordAt(match->end) || is_counted_noun("en", tokens[match->end].text) ||
             (next == "for" && match->end + 1 < n && listed(kArticles, lowerAt(match->end + 1)));
    };
    const bool uncued = plainClock && !time_word_before(tokens, start) && !clockCueBefore(tokens, start) && !happensBefore &&
                        !timeIsBefore() && !boundOfRange() && numberAsked();
    if (match && match->priority == kTimePriority && (namesStreet(tokens, match->end) || afterLabelNoun(tokens, start) || uncued)) {
      const std::string span = join_span(tokens, start, match->end);
      if (auto number = itn::en::cardinal::parse_signed(span, itn::en::cardinal::words_to_number_aviation)) {
        match->written = std::move(*number);
      }
    }
    // Two number words of a run or of a list are two numbers, not an hour and its minutes nor a
    // year ("count ten eleven twelve", "pages ten eleven and twelve", "twenty thirty people"); a
    // year's halves after a word that asks for a year stay the year ("in nineteen ninety twenty of
    // us met"). A list goes on after "and" or "or" with a number larger than the minutes; a
    // smaller one is the other bound of a range of times ("between ten thirty and eleven").
    const auto listGoesOn = [&] {
      if (!plainClock || match->end != start + 2 || match->end + 1 >= n || tokens[match->end + 1].separator.empty()) return false;
      const std::string joiner = lowerAt(match->end);
      const auto next = itn::en::cardinal::words_to_number(lowerAt(match->end + 1));
      return (joiner == "and" || joiner == "or") && next && *next > clockMinutes && !clockCueBefore(tokens, start) &&
             !(start > 0 && lowerAt(start - 1) == "between");
    };
    // The hours' unit is said as a word where the words beside it say theirs: before "and" and the
    // minutes or seconds, which are written with their word ("three hours and twelve minutes" is "3
    // hours and 12 minutes"), and in the singular after a determiner and a count above one before a
    // noun, a compound adjective ("a two hour drive" is "a 2 hour drive").
    if (match && match->end > start + 1 && match->written.size() > 2 &&
        match->written.compare(match->written.size() - 2, 2, " h") == 0) {
      const std::string unit = lowerAt(match->end - 1);
      const std::string count = match->written.substr(0, match->written.size() - 2);
      const auto wordAt = [&](std::size_t k) { return k < n && !tokens[k].separator.empty() && tn::en::isLetter(tokens[k].text[0]); };
      const bool minutesAfter = wordAt(match->end) && lowerAt(match->end) == "and" && match->end + 2 < n &&
                                isEnglishNumberWord(lowerAt(match->end + 1)) && is_word_of_time("en", lowerAt(match->end + 2));
      const bool adjective = unit == "hour" && count != "1" && start > 0 && is_determiner("en", lowerAt(start - 1)) &&
                             wordAt(match->end) && !is_function_word("en", lowerAt(match->end));
      if ((unit == "hour" || unit == "hours") && (minutesAfter || adjective)) match->written = count + " " + tokens[match->end - 1].text;
    }
    // "point" after a determiner or an adjective is the noun, no decimal point with no whole part
    // ("a good point five people said it", "fair point two of us agree"); after any other word it
    // is said for the point ("add point five liters").
    if (match && match->written.size() > 1 && match->written[0] == '.' && start > 0 && lowerAt(start) == "point" &&
        (is_determiner("en", lowerAt(start - 1), false) || is_adjective_before_noun("en", lowerAt(start - 1)))) {
      return std::optional<SpanMatch>();
    }
    if (match && dayAfterMonthAndDay(tokens, start, *match)) match->written = ordinalDayAt(tokens, start)->second;
    if (auto named = match ? dayOfMonthBeforeNoun(tokens, start, *match) : std::nullopt) match->written = std::move(*named);
    const auto pair = match ? number_pair_reading(tokens, start, *match, "en", isEnglishNumberWord, written) : NumberPair::kOneNumber;
    const bool listed = listGoesOn() || pair == NumberPair::kTwoNumbersWithComma;
    if (listed || (pair == NumberPair::kTwoNumbers && !yearCueBefore(tokens, start))) {
      const SpanMatch said = *match;
      match = search(tokens, start, start + 1);
      if (match && listed) {
        match->written = first_count_of_pair(tokens, start, said, NumberPair::kTwoNumbersWithComma, match->written, "en",
                                             isEnglishNumberWord, written);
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
