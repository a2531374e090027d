#include "textnorm/core/ReadingCue.h"

#include "platform/text/Unicode.h"
#include "textnorm/core/CountedNoun.h"
#include "textnorm/core/Determiner.h"
#include "textnorm/core/GluedSides.h"
#include "textnorm/core/SubjectPronoun.h"
#include "textnorm/core/WordList.h"
#include "textnorm/itn/en/Cardinal.h"
#include "textnorm/tn/en/Address.h"
#include "textnorm/tn/en/Ascii.h"
#include "textnorm/tn/en/Cardinal.h"
#include "textnorm/tn/en/Date.h"
#include "textnorm/tn/en/Decimal.h"
#include "textnorm/tn/en/Electronic.h"
#include "textnorm/tn/en/Fraction.h"
#include "textnorm/tn/en/Measure.h"
#include "textnorm/tn/en/Money.h"
#include "textnorm/tn/en/NumberWords.h"
#include "textnorm/tn/en/Ordinal.h"
#include "textnorm/tn/en/Range.h"
#include "textnorm/tn/en/Ratio.h"
#include "textnorm/tn/en/Telephone.h"
#include "textnorm/tn/en/Time.h"
#include "textnorm/tn/en/Whitelist.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace textnorm {
namespace {

// Words in the clause before a number that make "N:MM" a ratio or a score.
constexpr std::string_view kRatioWords[] = {"ratio", "ratios", "score", "scores", "scored", "odds", "aspect",
                                            "proportion", "proportions", "scale", "mix", "mixed", "won", "win",
                                            "wins", "lost", "lose", "beat", "beats", "beating", "beaten", "defeated",
                                            "led", "trailed", "tied", "drew", "tally", "result", "results",
                                            "vote", "votes", "voted", "passed", "approved", "rejected", "ruled",
                                            "dilute", "diluted", "dilution", "bet", "bets", "betting",
                                            "wager", "wagers", "wagered", "priced", "chances", "bookies",
                                            "bookie", "bookmaker", "bookmakers"};
// The ratio words that say where a count stands, the odds of a bet among them: "at" before "two
// to one" is no time after them ("the odds stand at two to one", "tied at two to two", "the bets
// were at five to one").
constexpr std::string_view kStandingWords[] = {"ratio", "ratios", "score", "scores", "odds", "proportion",
                                               "proportions", "tied", "tally", "bet", "bets", "betting",
                                               "wager", "wagers", "wagered", "priced", "chances", "bookies",
                                               "bookie", "bookmaker", "bookmakers"};
// Words in the clause before two whole numbers joined by a slash that make them the odds of a
// bet, said with "to" ("the odds are 3/1", "priced at 100/1").
constexpr std::string_view kOddsWords[] = {"odds",  "bet",   "bets",    "betting", "wager",     "wagers",
                                           "wagered", "priced", "bookies", "bookie", "bookmaker", "bookmakers"};
// Words in the clause before a mark written with a slash that make it a rating, said "out of" ("I'd
// rate it 4/5", "Rated 4.5/5"), and nouns right after it that do ("4.5/5 stars").
constexpr std::string_view kRatingWords[] = {"rate",  "rated", "rates",  "rating", "ratings", "rank",     "ranked",
                                             "ranks", "score", "scored", "scores", "grade",   "graded",   "grades",
                                             "review", "reviews", "reviewed", "mark", "marked", "marks"};
constexpr std::string_view kRatingNouns[] = {"star", "stars", "point", "points", "mark", "marks"};
// Words in the clause before two counts joined by a dash that make them a score, but leave a
// clock a clock ("It ended 2-2", "Leading 3-2 at halftime"; "It ended 7:30").
constexpr std::string_view kDashedScoreWords[] = {"ended", "finished", "leading", "trailing"};
// Nouns right after the number that make it a result ("a 21:19 lead", "a 3:2 win", "a 1:50
// scale model").
constexpr std::string_view kResultNouns[] = {"lead", "win", "victory", "defeat", "loss", "ratio", "score", "split", "scale", "majority"};
// Nouns right after the number whose shape a ratio gives: a screen's, a picture's ("a 16:10
// monitor", "a 4:3 TV", "10:15 format").
constexpr std::string_view kShapeNouns[] = {"monitor", "monitors", "screen", "screens", "display", "displays", "tv",
                                            "tvs", "television", "televisions", "widescreen", "projector", "projectors",
                                            "laptop", "laptops", "panel", "panels", "format", "formats", "aspect",
                                            "photo", "photos", "picture", "pictures", "image", "images", "print", "prints"};
// Ratio nouns a few words after the number, in its clause, that name what it is ("(16:10) is the
// ratio", "3:45 was the final score"); a mark of a clause's end or a comma comes first.
constexpr std::string_view kRatioNounsAfter[] = {"ratio", "ratios", "proportion", "proportions", "aspect", "scale",
                                                 "score", "scores", "odds"};
constexpr std::size_t kRatioNounReach = 5;
// Words in the clause before a number that make "NNN-NNNN" a telephone number.
constexpr std::string_view kTelephoneWords[] = {
    "call",    "calls",   "called",    "calling", "phone",   "phones",  "phoned",    "phoning", "telephone",
    "dial",    "dials",   "dialed",    "dialled", "dialing", "dialling", "tel",      "fax",     "faxed",
    "faxing",  "text",    "texts",     "texted",  "texting", "number",  "reach",     "reached", "reaching",
    "ring",    "rang",    "ringing",   "cell",    "mobile",  "hotline", "contact",   "contacted"};
// Nouns of work after a dashed pair of hours, which make it the working day ("a 9-5 job").
constexpr std::string_view kWorkNouns[] = {"job", "jobs", "shift", "shifts", "workday", "workdays"};
// Words right before a clock-shaped number that make it a time whatever the clause holds.
constexpr std::string_view kTimeWords[] = {"at", "time", "times", "until", "till"};
// The words that open a span from a time of day ("from 10:00:00", "since 9:05:01").
constexpr std::string_view kSinceWords[] = {"from", "since"};

std::string lowered(const Pretoken& token) { return quillory::text::toLower(token.text); }

// The first token of the word a stop at `stop` is attached to ("Dr" of "Dr.", "p" of "p.m.").
std::size_t attachedFrom(const std::vector<Pretoken>& tokens, std::size_t stop) {
  std::size_t first = stop;
  while (first > 0 && tokens[first].separator.empty()) --first;
  return first;
}

// Whether the stop at `stop` ends the sentence: the dot of a title never does ("Call Dr. Smith at
// ..."), nor that of an abbreviation or a word written short unless a blank and a capitalised
// word follow it ("Call at 7 p.m. on ..."); any other stop does.
bool endsSentence(const std::vector<Pretoken>& tokens, std::size_t stop) {
  const std::size_t first = attachedFrom(tokens, stop);
  const std::string written = join_span(tokens, first, stop + 1);
  const auto& entries = tn::en::whitelist::entries();
  const auto entry = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.written == written; });
  if (entry != entries.end() && !entry->endsPhrase) return false;
  const bool shortened = stop == first + 1 && tn::en::whitelist::is_shortened(tokens[first].text);
  if (entry == entries.end() && !shortened && !tn::en::whitelist::ends_phrase(written)) return true;
  return stop + 1 < tokens.size() && !tokens[stop + 1].separator.empty() &&
         tn::en::whitelist::begins_with_capital(tokens[stop + 1].text);
}

// Whether a word of `cues` stands in the clause before `start`: back to the last ";", "!", "?" or
// full stop that ends the sentence, a stop right after a cue being its abbreviation's ("Tel.
// 555-1234"). "number of" is a count, no cue.
template <std::size_t N>
bool cueBefore(const std::vector<Pretoken>& tokens, std::size_t start, const std::string_view (&cues)[N]) {
  for (std::size_t i = start; i-- > 0;) {
    const std::string word = lowered(tokens[i]);
    if (word == ";" || word == "!" || word == "?") return false;
    if (word == ".") {
      if (i > 0 && listed(cues, lowered(tokens[i - 1]))) return true;
      if (endsSentence(tokens, i)) return false;
      i = attachedFrom(tokens, i);
      continue;
    }
    if (listed(cues, word) && !(word == "number" && i + 1 < start && lowered(tokens[i + 1]) == "of")) return true;
  }
  return false;
}

// A time word right before the number ("at 7:30", "the time 7:30") or "o'clock" right after it
// make a time whatever the clause holds.
bool timeWordBefore(const std::vector<Pretoken>& tokens, std::size_t start) {
  return start > 0 && listed(kTimeWords, lowered(tokens[start - 1]));
}

bool timeWord(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t end) {
  if (timeWordBefore(tokens, start)) return true;
  return end + 2 < tokens.size() && lowered(tokens[end]) == "o" && is_apostrophe(tokens[end + 1]) &&
         lowered(tokens[end + 2]) == "clock";
}

bool isLetter(char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
bool isLetterAt(std::string_view text, std::size_t at) { return at < text.size() && isLetter(text[at]); }

// Whether a word of `kRatioNounsAfter` stands within reach after `end`, before any stop or comma.
bool ratioNounAfter(const std::vector<Pretoken>& tokens, std::size_t end) {
  for (std::size_t i = end; i < tokens.size() && i < end + kRatioNounReach; ++i) {
    const std::string word = lowered(tokens[i]);
    if (word == "." || word == "," || word == ";" || word == "!" || word == "?") return false;
    if (listed(kRatioNounsAfter, word)) return true;
  }
  return false;
}

// Whether a ratio or score word governs the tokens [start, end); a noun of a shape right after
// them does too where `shapes` is set (a colon's pair: "a 16:10 monitor"; "3-4 monitors" counts).
bool ratioCue(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t end, bool shapes = false) {
  if (timeWord(tokens, start, end)) return false;
  if (end < tokens.size() && !tokens[end].separator.empty()) {
    const std::string after = lowered(tokens[end]);
    if (listed(kResultNouns, after) || (shapes && listed(kShapeNouns, after))) return true;
  }
  return cueBefore(tokens, start, kRatioWords) || ratioNounAfter(tokens, end);
}

// A local number: three digits, a dash or dot, four digits.
bool localTelephoneShape(std::string_view text) {
  if (text.size() != 8 || (text[3] != '-' && text[3] != '.')) return false;
  return std::all_of(text.begin(), text.begin() + 3, tn::en::isDigit) && std::all_of(text.begin() + 4, text.end(), tn::en::isDigit);
}

// A service number a telephone word asks for by itself: three digits ending in 11 (911, 411),
// or 999, 112, 110, 119, 000.
bool serviceNumber(std::string_view text) {
  if (text.size() != 3 || !std::all_of(text.begin(), text.end(), tn::en::isDigit)) return false;
  return text.substr(1) == "11" || text == "999" || text == "112" || text == "110" || text == "119" || text == "000";
}

// Two whole numbers joined by a dash, of up to `leftMost` and `rightMost` digits, neither with a
// leading zero: a score of two counts of up to three ("6-4", "21-19"), counts of a range of up to
// three and four ("3-4", "500-1000"; a first of four digits is a year).
bool dashedCounts(std::string_view text, std::size_t leftMost, std::size_t rightMost) {
  const auto dash = text.find('-');
  if (dash == std::string_view::npos) return false;
  const auto count = [](std::string_view side, std::size_t most) {
    return !side.empty() && side.size() <= most && std::all_of(side.begin(), side.end(), tn::en::isDigit) &&
           (side.size() == 1 || side.front() != '0');
  };
  return count(text.substr(0, dash), leftMost) && count(text.substr(dash + 1), rightMost);
}
bool dashedScore(std::string_view text) { return dashedCounts(text, 3, 3); }

// Whether `word` begins with a capital and holds letters only ("Arsenal", "PSG").
bool capitalisedName(std::string_view word) {
  return !word.empty() && word.front() >= 'A' && word.front() <= 'Z' &&
         std::all_of(word.begin(), word.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// The token at `end` where a blank stands before it, or nothing.
std::string_view wordAfter(const std::vector<Pretoken>& tokens, std::size_t end) {
  if (end >= tokens.size() || tokens[end].separator.empty()) return {};
  return tokens[end].text;
}

// The last year a range's upper bound after "in" may be.
constexpr int kLastCalendarYear = 2099;

// Words right before a dashed pair that make it the bounds of a range ("from 800-1200", "between
// 200-300"), and era words right after it ("800-1200 AD").
constexpr std::string_view kRangeWordsBefore[] = {"from", "between"};
constexpr std::string_view kEraWords[] = {"ad", "bc", "ce", "bce"};

// The word before the blank right before the tokens from `start`, lowered, or nothing.
std::string loweredWordBefore(const std::vector<Pretoken>& tokens, std::size_t start) {
  if (start == 0 || tokens[start].separator.empty()) return {};
  return lowered(tokens[start - 1]);
}

// Whether three digits and four joined by a dash give the bounds of a range rather than a
// telephone number: after a noun they count or a range word, or before an era ("Pages 100-1000",
// "The years 999-1066", "From 800-1200 AD"), or after "in" where the second is a year of the
// calendar and no telephone word stands in the clause ("In 800-1200 the city grew").
bool rangeAroundTelephoneShape(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t end) {
  const std::string before = loweredWordBefore(tokens, start);
  if (listed(kRangeWordsBefore, before) || is_counted_noun("en", before)) return true;
  if (before == "in") {
    const std::string text = join_span(tokens, start, end);
    if (std::stoi(text.substr(4)) <= kLastCalendarYear && !cueBefore(tokens, start, kTelephoneWords)) return true;
  }
  return listed(kEraWords, quillory::text::toLower(std::string(wordAfter(tokens, end))));
}

// Whether the slash at `slash` parts a month and a day past twelve standing alone in `text`, no
// digit or slash around them ("12/25", not "3/15/2020" or "1/2").
bool monthAndDayAt(std::string_view text, std::size_t slash) {
  std::size_t begin = slash, end = slash + 1;
  while (begin > 0 && tn::en::isDigit(text[begin - 1])) --begin;
  while (end < text.size() && tn::en::isDigit(text[end])) ++end;
  if ((begin > 0 && text[begin - 1] == '/') || (end < text.size() && text[end] == '/')) return false;
  return tn::en::date::is_month_and_day(text.substr(begin, end - begin));
}

// Words right before a year that govern it ("In 1900", "By 1500", "The year 1600").
constexpr std::string_view kYearWordsBefore[] = {"in",     "by",    "since", "until",  "till", "before",
                                                 "after",  "from",  "year",  "circa",  "around", "through"};

// Four digits of whole hundreds but not whole thousands ("1900", "2100"): a year said in hundreds
// ("nineteen hundred"), a count in thousands ("one thousand nine hundred").
bool wholeHundreds(std::string_view text) {
  return text.size() == 4 && std::all_of(text.begin(), text.end(), tn::en::isDigit) && text[0] != '0' && text.substr(2) == "00" &&
         text[1] != '0';
}

// Whether `text` is whole hundreds and an era word after a blank ("1200 AD", "1500 B.C."): the
// date class's year of an era.
bool wholeHundredsOfAnEra(std::string_view text) {
  const auto blank = text.find(' ');
  if (blank == std::string_view::npos || !wholeHundreds(text.substr(0, blank))) return false;
  std::string era;
  for (const char c : text.substr(blank + 1)) {
    if (c != '.') era += static_cast<char>(c | 0x20);
  }
  return listed(kEraWords, era);
}

// Words right before a month and a day that govern a date ("due 12/25", "On 4/15").
constexpr std::string_view kDateWordsBefore[] = {"on",     "due",      "by",     "until",  "till",    "since",
                                                  "from",   "before",   "after",  "through", "thru",   "dated",
                                                  "born",   "starting", "starts", "ends",    "ending", "effective",
                                                  "expires", "opens",   "closes"};

// The words of dates that name a day and nothing else before a slashed pair ("due 5/6").
constexpr std::string_view kDayWordsBefore[] = {"on",        "due",       "dated", "deadline", "date", "born",
                                                 "expires",   "effective", "until", "till",     "starting"};

// Verbs of meeting someone before a month and a day, right before them or before the one met
// ("meet me 5/6", "see you 5/6"), and nouns of an event right after them ("the 5/6 meeting"),
// that make the pair that date.
constexpr std::string_view kMeetingVerbs[] = {"meet", "meets", "meeting", "met", "see", "seeing", "visit", "visiting"};
constexpr std::string_view kMetPronouns[] = {"me", "you", "us", "them", "him", "her"};
// The days of the week, in full and written short, that name the date after them, a comma
// between or not ("Thursday 11/28", "Fri, 3/8").
constexpr std::string_view kWeekdays[] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday", "mon", "tue",
                                          "tues", "wed", "thu", "thur", "thurs", "fri", "sat", "sun"};
constexpr std::string_view kEventNouns[] = {"meeting", "meetings", "appointment", "party", "event", "session", "conference",
                                            "concert", "show", "game", "match", "launch", "release", "sale", "dinner", "lunch",
                                            "wedding", "interview", "workshop", "webinar", "call", "trip", "celebration", "deadline"};
// Nouns of a test a few words after a mark out of a whole that make it one ("She got 45/50 on the
// test"), and verbs of giving a mark before the one given it ("I give it 8/10").
constexpr std::string_view kTestNouns[] = {"test", "tests", "exam", "exams", "quiz", "quizzes", "paper", "assignment",
                                           "essay", "homework", "midterm", "final", "finals", "coursework"};
constexpr std::size_t kTestNounReach = 4;
constexpr std::string_view kGivingVerbs[] = {"give", "gives", "gave", "given", "giving"};
constexpr std::string_view kGivenObjects[] = {"it", "this", "that", "them", "him", "her", "one", "a"};
// Nouns of people right after a fraction that make it a count of them out of a whole ("3/5
// people agree" is "three out of five people"); a share "of" them stays a fraction.
constexpr std::string_view kPeopleNouns[] = {"people", "persons", "adults", "children", "kids", "men", "women", "students",
                                             "voters", "respondents", "users", "customers", "patients", "doctors", "americans",
                                             "employees", "workers", "teens", "parents", "players", "fans", "dentists"};

// Words that make the digits after them a code said digit by digit ("PIN 1234", "extension
// 4321", "ext. 4321", "CVV 123", "the last four digits 4242").
constexpr std::string_view kDigitByDigitWords[] = {"pin", "code", "passcode", "password", "otp", "extension", "ext",
                                                   "cvv", "cvc", "cvv2", "digits", "sku", "upc", "ean", "imei"};

// The nouns of a card or an account whose last digits "ending" or "ends in" gives ("Card ending in
// 4242", "The card ends in 4242", "Account ending 4242").
constexpr std::string_view kCardWords[] = {"card", "cards", "account", "accounts", "acct", "visa", "mastercard", "amex"};

// The words that join two clauses; a code's name before one is no subject of the clause after it.
constexpr std::string_view kClauseJoins[] = {"and", "or", "but", "so", "while", "because"};

// The most words between a code's name that is the subject of the clause and the "is" before the
// number ("The PIN for your new card is 1234", "The code you need is 4417").
constexpr std::size_t kWordsBetweenSubjectAndVerb = 4;

bool isOrWas(const Pretoken& token) { return lowered(token) == "is" || lowered(token) == "was"; }

// Whether a token is a word of its own after a blank, no mark ("card" of "card,", not the comma).
bool wordAfterBlank(const Pretoken& token) {
  const unsigned char first = token.text.empty() ? 0 : static_cast<unsigned char>(token.text[0]);
  return !token.separator.empty() && (std::isalnum(first) || first >= 0x80);
}

// Whether a word of `kDigitByDigitWords` stands right before `start`, or before "is", "was" or
// ":" right before it ("My PIN is 1234", "Code: 1234"), or is the subject of the clause with up to
// four words, no mark, verb of being nor clause join among them, between it and that "is" ("The
// PIN for your new card is 1234"); "ext" takes its dot. The last digits of a card or an account
// after "ending" or "ends in" are said so too ("Card ending in 4242", "The card ends in 4242"),
// the card's noun at most three words before them.
bool digitByDigitCue(const std::vector<Pretoken>& tokens, std::size_t start) {
  constexpr std::size_t kCardWordReach = 3;
  std::size_t ending = start;
  if (ending > 0 && lowered(tokens[ending - 1]) == "in") --ending;
  if (ending > 0 && (lowered(tokens[ending - 1]) == "ending" || (ending < start && lowered(tokens[ending - 1]) == "ends"))) {
    const std::size_t word = ending - 1;
    for (std::size_t k = word; k-- > 0 && word - k <= kCardWordReach;) {
      if (listed(kCardWords, lowered(tokens[k]))) return true;
    }
  }
  std::size_t at = start;
  const bool verb = at > 0 && isOrWas(tokens[at - 1]);
  if (at > 0 && (verb || tokens[at - 1].text == ":")) --at;
  if (at > 1 && tokens[at - 1].text == "." && tokens[at - 1].separator.empty() && lowered(tokens[at - 2]) == "ext") --at;
  if (at > 0 && listed(kDigitByDigitWords, lowered(tokens[at - 1]))) return true;
  for (std::size_t between = 1; verb && between <= kWordsBetweenSubjectAndVerb && between < at; ++between) {
    const Pretoken& word = tokens[at - between];
    if (!wordAfterBlank(word) || isOrWas(word) || listed(kClauseJoins, lowered(word))) return false;
    if (listed(kDigitByDigitWords, lowered(tokens[at - between - 1]))) return true;
  }
  return false;
}

// Nouns of a place or a vehicle whose number of four digits is said in pairs, as a year is ("Office
// 2301" "twenty three oh one", "Suite 1400" "fourteen hundred", "Train 4521").
constexpr std::string_view kPlaceNouns[] = {"room",  "office",  "suite", "apartment", "apt",    "desk",   "locker",
                                            "gate",  "platform", "seat", "cabin",     "ward",   "bed",    "table",
                                            "pier",  "lot",     "bay",   "dock",      "stall",  "booth",  "hall",
                                            "studio", "lab",    "hangar", "berth",    "train",  "bus",    "tram",
                                            "flight", "ferry",  "coach", "route",     "exit",   "terminal"};

// Words of a code or an account whose number, of five digits or more, is said digit by digit
// ("Your order 12345678 shipped", "Zip 90210"), beside those of `kDigitByDigitWords` and the
// telephone words.
constexpr std::string_view kCodeWords[] = {"order",   "orders",  "zip",       "zipcode", "postcode", "account",
                                           "flight",  "invoice", "ticket",    "tracking", "reference", "ref",
                                           "serial",  "id",      "booking",   "confirmation", "policy", "member",
                                           "customer", "case",   "receipt",   "transaction", "item",  "model",
                                           "part",    "batch",   "lot",       "voucher",  "card",     "license",
                                           "licence", "registration", "claim", "room",  "suite",    "apartment",
                                           "apt",     "gate",    "platform",  "seat",    "box"};

// Whether the digits at `start` are a code's: a word of a code or a telephone word right before
// them, or before "is", "was" or ":" right before them ("My account number is 12345678", "Call
// 12345"), one written short with its dot ("Order no. 12345", "Ref. 12345"), or a state's two
// capitals right before them ("IL 62704"). With `namesOnly` only the names of what a code numbers
// count ("Invoice", "Order no.").
bool codeBefore(const std::vector<Pretoken>& tokens, std::size_t start, bool namesOnly = false) {
  std::size_t at = start;
  if (at > 0 && (lowered(tokens[at - 1]) == "is" || lowered(tokens[at - 1]) == "was" || tokens[at - 1].text == ":")) --at;
  if (at == 0) return false;
  const std::string word = lowered(tokens[at - 1]);
  // A word of a code written short with its dot ("No. 12345", "Ref. 12345", "Acct. 12345").
  if (word == "." && at > 1) {
    const std::string shortened = lowered(tokens[at - 2]);
    return shortened == "no" || shortened == "acct" || listed(kCodeWords, shortened);
  }
  if (listed(kCodeWords, word)) return true;
  if (namesOnly) return false;
  if (listed(kDigitByDigitWords, word) || listed(kTelephoneWords, word)) return true;
  const std::string& written = tokens[at - 1].text;
  return at == start && written.size() == 2 && std::all_of(written.begin(), written.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Whether the name of a street follows the tokens before `end`: up to four capitalised words and
// a street's suffix ("Main St", "North Oak Avenue"), whose number is a house's.
bool streetAfter(const std::vector<Pretoken>& tokens, std::size_t end) {
  const auto& suffixes = tn::en::address::street_suffixes();
  for (std::size_t k = end; k < tokens.size() && k <= end + 4 && !tokens[k].separator.empty(); ++k) {
    const std::string word = quillory::text::toLower(tokens[k].text);
    const bool suffix = suffixes.count(word) != 0 || std::any_of(suffixes.begin(), suffixes.end(), [&](const auto& entry) {
                          return quillory::text::toLower(std::string(entry.second)) == word;
                        });
    if (suffix) return k > end;
    if (!capitalisedName(tokens[k].text)) return false;
  }
  return false;
}

// Whether `word`, as written, is a plural noun a count stands before ("people", "tickets",
// "days"), no singular word of time ("the 1999 season", "year").
bool pluralCountedNoun(std::string_view word) {
  return is_counted_noun("en", word) && !(is_word_of_time("en", word) && word.back() != 's');
}

// A year of the calendar right after a word of years and the number after it, parted by a
// blank, are two numbers: the year and a count ("In 2020 500 people died", "By 2030 1000
// cities"), said apart, never one telephone number of their digits, as are a year and the count
// of a plural noun after them ("1990 200 times"). Without either, or with a telephone word in the
// clause, or a leading zero in either, they stay the groups of one.
std::optional<std::string> yearThenCount(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t end) {
  // A count of one or two digits, which no reading joins to the year, is read after the year's
  // span: the year takes the pause before it alone ("Back in 1990 20 of us met").
  const bool apart = end == start + 1 && end < tokens.size() && tokens[end].text.size() <= 2 &&
                     (end + 1 == tokens.size() || !tokens[end + 1].separator.empty());
  if (!apart && (end != start + 2 || tokens[start + 1].separator != " ")) return std::nullopt;
  if (tokens[start + 1].separator != " ") return std::nullopt;
  const std::string& year = tokens[start].text;
  const std::string& count = tokens[start + 1].text;
  if (year.size() != 4 || year[0] == '0' || !tn::en::allDigits(year) || std::stoi(year) > kLastCalendarYear) return std::nullopt;
  if (count[0] == '0' || count.size() > 18 || !tn::en::allDigits(count)) return std::nullopt;
  const bool yearWord = listed(kYearWordsBefore, loweredWordBefore(tokens, start));
  if (!(yearWord || pluralCountedNoun(wordAfter(tokens, end))) || cueBefore(tokens, start, kTelephoneWords)) return std::nullopt;
  const std::string said = tn::en::date::verbalize_year(static_cast<uint32_t>(std::stoi(year))) + ",";
  return apart ? said : said + " " + tn::en::number_to_words_and(std::stoull(count));
}

// Digits, one dot, digits ("555.1234", "3.14").
bool oneDotNumber(std::string_view text) {
  const auto dot = text.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == text.size()) return false;
  return std::all_of(text.begin(), text.begin() + dot, tn::en::isDigit) && std::all_of(text.begin() + dot + 1, text.end(), tn::en::isDigit);
}

// Whether a side of a dashed pair holds a point between digits or ends in a scale ("1.5", "$2.5",
// "10k", "2 million").
bool pointOrScale(std::string_view side) {
  for (std::size_t i = 1; i + 1 < side.size(); ++i) {
    if (side[i] == '.' && tn::en::isDigit(side[i - 1]) && tn::en::isDigit(side[i + 1])) return true;
  }
  return !side.empty() && tn::en::money::find_scale(std::string(side));
}

// Words right before two small counts joined by a dash that make them a range with no noun after
// them ("Children aged 3-6", "Open 9-5 daily", the labels of a text's parts: "Page 10-20", "pp.
// 10-20", "Chapter 3-4"), beside the range words and a noun they count written before them
// ("Pages 12-20", "Chapters 3-4").
constexpr std::string_view kCountRangeWordsBefore[] = {"aged",    "ages",  "open",     "opens",   "opened",
                                                       "page",    "p",     "pp",       "chapter", "section",
                                                       "verse",   "line",  "question", "slide",   "lesson",
                                                       "episode", "step",  "exercise", "track",   "issue",
                                                       "volume",  "figure"};

// The ordinal a written side says where its ending fits its number ("1st", "22nd", "11th"; not
// "1th" or "22th").
std::optional<std::string> ordinalOf(std::string_view side) {
  if (side.size() < 3 || !std::all_of(side.begin(), side.end() - 2, tn::en::isDigit)) return std::nullopt;
  const std::string number(side.substr(0, side.size() - 2));
  const std::string ending = quillory::text::toLower(std::string(side.substr(side.size() - 2)));
  const int last = number.back() - '0', tens = number.size() > 1 ? number[number.size() - 2] - '0' : 0;
  const std::string_view fits = tens == 1 || last == 0 || last > 3 ? "th" : last == 1 ? "st" : last == 2 ? "nd" : "rd";
  if (ending != fits) return std::nullopt;
  return tn::en::ordinal::parse(side);
}

// A month of one or two digits, a slash and a day of one or two digits that the month has
// ("5/6" -> "may sixth", "12/1" -> "december first"), or nothing.
std::optional<std::string> monthAndDayOf(std::string_view text) {
  const auto slash = text.find('/');
  if (slash == std::string_view::npos || slash == 0 || slash > 2 || text.size() <= slash + 1 || text.size() > slash + 3 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return tn::en::isDigit(c) || c == '/'; }) ||
      text.find('/', slash + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  const int month = std::stoi(std::string(text.substr(0, slash))), day = std::stoi(std::string(text.substr(slash + 1)));
  if (!tn::en::date::is_day_of_month(month, day)) return std::nullopt;
  return *tn::en::date::month_by_number(static_cast<uint32_t>(month)) + " " + tn::en::date::day_ordinal(static_cast<uint32_t>(day));
}

// Whether the words around the tokens [start, end) ask for a month and a day: a verb of meeting
// right before them or before the one met, a day of the week before them, "at" and a time right after them ("See you 5/6 at
// 7:30"), or a noun of an event right after them.
bool dayAskedFor(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t end) {
  const std::string before = loweredWordBefore(tokens, start);
  if (listed(kMeetingVerbs, before) || listed(kWeekdays, before)) return true;
  // A comma after the day, or the dot of its short form ("Fri, 3/8", "Mon. 3/8").
  if ((before == "," || before == ".") && start >= 2 && listed(kWeekdays, lowered(tokens[start - 2]))) return true;
  if (listed(kMetPronouns, before) && listed(kMeetingVerbs, loweredWordBefore(tokens, start - 1))) return true;
  const std::string after = quillory::text::toLower(std::string(wordAfter(tokens, end)));
  if (listed(kEventNouns, after)) return true;
  return after == "at" && end + 1 < tokens.size() && !tokens[end + 1].separator.empty() &&
         (tn::en::isDigit(tokens[end + 1].text[0]) || lowered(tokens[end + 1]) == "noon" || lowered(tokens[end + 1]) == "midnight");
}

// Whether a noun of a test stands within reach after `end`, before any stop or comma.
bool testNounAfter(const std::vector<Pretoken>& tokens, std::size_t end) {
  for (std::size_t i = end; i < tokens.size() && i < end + kTestNounReach; ++i) {
    const std::string word = lowered(tokens[i]);
    if (word == "." || word == "," || word == ";" || word == "!" || word == "?") return false;
    if (listed(kTestNouns, word)) return true;
  }
  return false;
}

// Whether a verb of giving a mark stands before the one given it, right before `start` ("give it
// 8/10", "gave it a 9/10").
bool markGivenBefore(const std::vector<Pretoken>& tokens, std::size_t start) {
  std::size_t at = start;
  if (loweredWordBefore(tokens, at) == "a") --at;
  if (!listed(kGivenObjects, loweredWordBefore(tokens, at))) return false;
  return listed(kGivingVerbs, loweredWordBefore(tokens, at - 1));
}

// The wholes a mark is given out of that make a full mark a rating with no word beside it ("Solid
// 10/10"); another whole out of itself is a fraction ("12/12" is "twelve twelfths"), two splitting
// a hundred a split ("50/50").
constexpr std::string_view kFullMarks[] = {"5", "10", "100"};

// A mark, whole or decimal, a slash and a whole number no smaller ("4/5", "4.5/5", "10/10"), said
// "out of", and whether it is a full mark out of a whole of `kFullMarks`.
struct Rating {
  std::string said;
  bool fullMark;
};
std::optional<Rating> ratingOf(std::string_view text) {
  const auto slash = text.find('/');
  if (slash == std::string_view::npos || !tn::en::allDigits(text.substr(slash + 1))) return std::nullopt;
  const std::string_view mark = text.substr(0, slash), whole = text.substr(slash + 1);
  if (!tn::en::allDigits(mark) && !oneDotNumber(mark)) return std::nullopt;
  if (whole.size() > 6 || mark.size() > 9 || std::stod(std::string(mark)) > std::stod(std::string(whole))) return std::nullopt;
  std::string colon(text);
  colon[slash] = ':';
  auto said = tn::en::ratio::parse(colon);
  if (!said) return std::nullopt;
  said->replace(said->find(" to "), 4, " out of ");
  return Rating{*said, mark == whole && listed(kFullMarks, whole)};
}

// Nouns right after an hour and its minutes parted by a point that make them a clock time: what
// leaves or starts at one ("the 8.30 train").
constexpr std::string_view kTimedNouns[] = {"train", "trains", "bus", "buses", "flight", "flights", "ferry", "tram",
                                            "coach", "boat", "service", "departure", "arrival", "show", "showing",
                                            "screening", "performance", "kickoff", "class", "lecture", "meeting",
                                            "appointment", "slot", "shift", "alarm", "news", "mass"};
// Words right before dotted numbers that make them a version ("version 2.1.3"), as a "v" glued
// before them does ("v2.1.3").
constexpr std::string_view kVersionWords[] = {"version", "versions", "ver", "release", "build", "update", "firmware", "patch", "v"};
// Words that make two numbers joined by "x" a screen's resolution, right after them or in their
// clause before them ("1920x1080 pixels", "a resolution of 1920x1080"), beside the nouns of a
// shape right after them ("a 1920x1080 screen").
constexpr std::string_view kResolutionWords[] = {"resolution", "resolutions", "pixels", "px"};
// The heights a video's resolution is named by with a "p" after them ("1080p").
constexpr std::string_view kVideoHeights[] = {"240", "360", "480", "576", "720", "1080", "1440", "2160", "4320"};

// The ASCII digit groups of `text` parted by `mark`, or nothing where a group is empty or holds
// anything else.
std::optional<std::vector<std::string_view>> digitGroups(std::string_view text, char mark) {
  std::vector<std::string_view> groups;
  for (std::size_t at = 0;;) {
    const std::size_t next = std::min(text.find(mark, at), text.size());
    const std::string_view group = text.substr(at, next - at);
    if (!tn::en::allDigits(group) || group.size() > 4) return std::nullopt;
    groups.push_back(group);
    if (next == text.size()) return groups;
    at = next + 1;
  }
}

// A number of a resolution, said in pairs as a year is ("1920" "nineteen twenty", "720" "seven
// twenty").
std::string resolutionWords(std::string_view side) { return tn::en::date::verbalize_year(static_cast<uint32_t>(std::stoul(std::string(side)))); }

// Shapes of dotted numbers and of numbers joined by "x" that the word before or after them reads
// (`before`, `after`, lowered): an hour and its minutes parted by a point after a time word or
// before a noun of what leaves at one ("until 8.30", "the 8.30 train"), or where the words around
// ask for a clock (`clockAsked`: "meet at 8.30", "the 6.15 to London"), three groups or more after a
// version word or two or more after a glued "v" ("version 2.1.3", "v2.1"), said group by group
// with "point", a screen's resolution where `resolution` (a word of resolutions or a noun of a
// shape governs it: "a 1920x1080 screen" is "nineteen twenty by ten eighty"), and a video's
// height before "p" ("1080p").
std::optional<std::string> dottedOrCrossedShape(std::string_view text, std::string_view before, std::string_view after, bool resolution,
                                                bool clockAsked) {
  if (text.size() > 1 && text.back() == 'p' && listed(kVideoHeights, text.substr(0, text.size() - 1))) {
    return resolutionWords(text.substr(0, text.size() - 1)) + " p";
  }
  // A decimal glued to the word it describes by a hyphen is said before it as a whole number is
  // ("a 2.5-mile run" as "a 5-mile run").
  if (const auto hyphen = text.find('-'); hyphen != std::string_view::npos && oneDotNumber(text.substr(0, hyphen)) &&
                                          hyphen + 1 < text.size() &&
                                          std::all_of(text.begin() + static_cast<std::ptrdiff_t>(hyphen) + 1, text.end(), isLetter)) {
    if (auto number = tn::en::decimal::parse(text.substr(0, hyphen))) return *number + std::string(text.substr(hyphen));
  }
  const bool versionMark = text.size() > 1 && (text[0] == 'v' || text[0] == 'V') && tn::en::isDigit(text[1]);
  if (const auto groups = digitGroups(versionMark ? text.substr(1) : text, '.'); groups && groups->size() >= 2) {
    const auto& g = *groups;
    // "at" is as often a price's ("sold at 1.50") but where the words before it ask for a clock,
    // and a lone zero a decimal's ("until 0.05").
    const bool timeWord = listed(kTimeWords, before) && (before != "at" || clockAsked);
    if (g.size() == 2 && g[0].size() <= 2 && g[0] != "0" && g[1].size() == 2 &&
        (timeWord || listed(kTimedNouns, after) || (before != "at" && clockAsked)) && !versionMark) {
      const uint32_t hour = static_cast<uint32_t>(std::stoul(std::string(g[0]))), minute = static_cast<uint32_t>(std::stoul(std::string(g[1])));
      if (hour <= 23 && minute <= 59) return tn::en::time::clock_words(hour, minute, true);
    }
    if (versionMark || (g.size() >= 3 && listed(kVersionWords, before))) {
      std::string said = versionMark ? "version " : "";
      for (std::size_t i = 0; i < g.size(); ++i) {
        const bool zeroLed = g[i].size() > 1 && g[i][0] == '0';
        said += (i == 0 ? "" : " point ") + (zeroLed ? tn::en::spell_digits(g[i]) : tn::en::number_to_words(std::stoul(std::string(g[i]))));
      }
      return said;
    }
  }
  if (const auto sides = digitGroups(text, 'x'); sides && sides->size() == 2 && resolution) {
    const auto& s = *sides;
    const bool wide = s[0].size() >= 3 && s[1].size() >= 3 && s[0][0] != '0' && s[1][0] != '0';
    if (wide) return resolutionWords(s[0]) + " by " + resolutionWords(s[1]);
  }
  return std::nullopt;
}

// Verbs of meeting, going or starting before "at" and a dotted hour and minutes, right before it
// or before the one met, that make them a clock time ("We meet at 8.30", "See you at 6.15"); after
// any other word "at" is as often a price's ("sold at 1.50").
constexpr std::string_view kVerbsBeforeAClock[] = {"meet", "meets", "met", "see", "start", "starts", "started", "begin", "begins",
                                                   "began", "open", "opens", "opened", "arrive", "arrives", "arrived", "leave",
                                                   "leaves", "left", "depart", "departs", "departed", "land", "lands", "landed",
                                                   "finish", "finishes", "finished", "wake", "woke", "back", "home", "there", "here"};

// Whether the words around the tokens [start, end) ask for a dotted clock time: a verb of
// `kVerbsBeforeAClock` before "at" right before them, or "the" before them and "to" or "from" and
// a place's name after them, the service that leaves at that time ("Catch the 6.15 to London").
bool clockAskedFor(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t end) {
  const std::string before = loweredWordBefore(tokens, start);
  if (before == "at") {
    std::string verb = loweredWordBefore(tokens, start - 1);
    if (listed(kMetPronouns, verb)) verb = loweredWordBefore(tokens, start - 2);
    return listed(kVerbsBeforeAClock, verb);
  }
  const std::string after = quillory::text::toLower(std::string(wordAfter(tokens, end)));
  return before == "the" && (after == "to" || after == "from") && capitalisedName(wordAfter(tokens, end + 1));
}

// A day, a month and a year of four digits parted by points, the day first as every country that
// writes dots writes it ("05.06.2024" is "the fifth of june twenty twenty four"), or nothing.
std::optional<std::string> dottedDateOf(std::string_view text) {
  const auto groups = digitGroups(text, '.');
  if (!groups || groups->size() != 3 || (*groups)[0].size() > 2 || (*groups)[1].size() > 2 || (*groups)[2].size() != 4) return std::nullopt;
  const int day = std::stoi(std::string((*groups)[0])), month = std::stoi(std::string((*groups)[1]));
  const uint32_t year = static_cast<uint32_t>(std::stoul(std::string((*groups)[2])));
  if (!tn::en::date::is_day_of_month(month, day) || (*groups)[2][0] == '0') return std::nullopt;
  return "the " + tn::en::date::day_ordinal(static_cast<uint32_t>(day)) + " of " +
         *tn::en::date::month_by_number(static_cast<uint32_t>(month)) + " " + tn::en::date::verbalize_year(year);
}

// Words of seeing after "20/20".
constexpr std::string_view kSightWords[] = {"vision", "eyesight", "sight", "hindsight"};

// Whether `word` labels a part of a year, a quarter, a half or a fiscal year, before its year
// ("Q3 2024", "H1 2024", "FY 2023").
bool periodLabel(std::string_view word) {
  return word == "fy" || (word.size() == 2 && ((word[0] == 'q' && word[1] >= '1' && word[1] <= '4') || (word[0] == 'h' && (word[1] == '1' || word[1] == '2'))));
}

// Number words with their last word as a plural noun ("four" "fours", "six" "sixes", "twenty"
// "twenties").
std::string pluralOfNumberWords(const std::string& words) {
  if (words.back() == 'y') return words.substr(0, words.size() - 1) + "ies";
  if (words.back() == 'x') return words + "es";
  return words + "s";
}

// Whether `word` is shaped as an English plural of letters ("runs", "votes"; not "glass").
bool pluralShape(std::string_view word) {
  return word.size() >= 3 && word.back() == 's' && word[word.size() - 2] != 's' &&
         std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Words that follow an amount or a measure as the clause's, not as a noun it describes: words of
// when and where ("It costs $5 today", "I ran the 5 km yesterday"), of how much more or less ("$3
// extra", "$5 cheaper", "$5 left"), the adjectives of a size said after it ("5 km long"), and the
// short words no list of function words holds, since they spell letters and domains too.
constexpr std::string_view kWordsAfterAQuantity[] = {
    "today", "tonight", "tomorrow", "yesterday", "now",    "then",    "later",   "earlier", "ago",    "away",   "apart",
    "ahead", "back",    "home",     "here",      "there",  "more",    "less",    "extra",   "too",    "again",  "already",
    "instead", "overall", "apiece", "total",     "long",   "tall",    "wide",    "high",    "deep",   "thick",  "old",
    "short", "heavy",   "north",    "south",     "east",   "west",    "once",    "twice",   "last",   "next",   "up",
    "down",  "out",     "flat",     "net",       "gross",  "cash",    "left",    "cheaper", "dearer", "longer", "shorter",
    "higher", "lower",  "heavier",  "lighter",   "a",      "as",      "so",      "it",      "me",     "us",     "him",
    "them",  "and",     "or",       "but",       "each",   "plus",    "minus",   "not",     "only",   "all"};

// Groups of digits joined by dashes that are a code's, each said digit by digit and parted by a
// pause ("Invoice 2024-0001" is "two zero two four, zero zero zero one"): after the name of what a
// code numbers ("Part no. 4711-0815", "Zip 94105-1234"; a word of a code said by its digits or a
// telephone word before a pair leaves it to the telephone and the range readings), or where a
// group is of three digits or more with a zero first, which no count, range or year is written
// with ("Case 19-0042", "Call 0800-123456"); a date keeps its reading ("2024-01-05").
std::optional<std::string> dashedCodeOf(const std::vector<Pretoken>& tokens, std::size_t start, const std::string& text) {
  // The longest group of a code's digits ("94105-1234", "0800-123456").
  constexpr std::size_t kLongestGroup = 8;
  std::vector<std::string_view> groups;
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t dash = std::min(text.find('-', at), text.size());
    const std::string_view group = std::string_view(text).substr(at, dash - at);
    if (!tn::en::allDigits(group) || group.size() > kLongestGroup) return std::nullopt;
    groups.push_back(group);
    at = dash + 1;
  }
  if (groups.size() < 2 || tn::en::date::parse(text)) return std::nullopt;
  const bool zeroLed = std::any_of(groups.begin(), groups.end(), [](std::string_view group) { return group.size() >= 3 && group[0] == '0'; });
  if (!zeroLed && !codeBefore(tokens, start, true)) return std::nullopt;
  std::string said;
  for (const auto group : groups) said += (said.empty() ? "" : ", ") + tn::en::spell_digits(group);
  return said;
}

// Whether a name stands right before the number at `start`: a capitalised word that is no word of
// the clause (a function word, a pronoun, a verb of being, an adverb in "-ly": "In 2025", "Only
// 2000"), and no word of a code, a place or a part, whose numbers are read otherwise.
bool nameBefore(const std::vector<Pretoken>& tokens, std::size_t start) {
  static constexpr std::string_view kCountWords[] = {"only", "just", "about", "around", "some", "almost", "nearly", "over", "under", "total"};
  if (start == 0 || tokens[start].separator.empty() || !capitalisedName(tokens[start - 1].text)) return false;
  const std::string word = lowered(tokens[start - 1]);
  const bool clauseWord = listed(kCountWords, word) || listed(kWordsAfterAQuantity, word) || is_function_word("en", word) ||
                          is_preposition_before_noun("en", word) || is_copula("en", word) || is_modal("en", word) ||
                          is_subject_pronoun("en", word) || (word.size() > 4 && word.compare(word.size() - 2, 2, "ly") == 0);
  const bool labelWord = listed(kCodeWords, word) || listed(kDigitByDigitWords, word) || listed(kPlaceNouns, word) ||
                         listed(kCountRangeWordsBefore, word) || listed(kTelephoneWords, word);
  return !clauseWord && !labelWord;
}

// Whether four digits after a name are the year of the event or the plan it names ("Expo 2025
// opens", "Euro 2024", "Vision 2030").
bool nameBeforeYear(const std::vector<Pretoken>& tokens, std::size_t start) {
  return nameBefore(tokens, start) && tn::en::date::parse(join_span(tokens, start, start + 1)).has_value();
}

// Whether three digits after a name are the model or the number it names, said in pairs as a year
// is, as they are after a noun of a place or a vehicle ("A Boeing 747" is "seven forty seven", "A
// Porsche 911" "nine eleven", "Route 101" "one oh one"):
// not after a verb said at the start of a sentence ("Add 250 g"), nor before a unit or a plural
// they count ("Boeing 300 jets").
bool nameBeforeModel(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t end) {
  const std::string_view next = wordAfter(tokens, end);
  return nameBefore(tokens, start) && !is_a_verb("en", lowered(tokens[start - 1]), true) &&
         !tn::en::measure::UNITS().count(std::string(next)) && !pluralCountedNoun(next);
}

// A number glued to a capital that writes a unit of electricity short after a name, a place's noun
// or "flat", or after a copula with such a noun in its clause, is a label of that place ("Gate 5A",
// "Flat 12A", "My seat is 14A", "Ward 3W"): its letter is said as it stands, no unit.
std::optional<std::string> labelOfPlace(const std::vector<Pretoken>& tokens, std::size_t start, const std::string& text) {
  static constexpr std::string_view kFlats[] = {"flat", "flats"};
  if (text.size() < 2 || !tn::en::measure::only_attached(text.substr(text.size() - 1))) return std::nullopt;
  const std::string_view number = std::string_view(text).substr(0, text.size() - 1);
  if (!tn::en::allDigits(number) || number[0] == '0') return std::nullopt;
  const std::string before = loweredWordBefore(tokens, start);
  const bool place = listed(kPlaceNouns, before) || listed(kFlats, before) ||
                     (is_copula("en", before) && (cueBefore(tokens, start, kPlaceNouns) || cueBefore(tokens, start, kFlats))) ||
                     (nameBefore(tokens, start) && !is_a_verb("en", lowered(tokens[start - 1]), true));
  const auto words = place ? tn::en::cardinal::parse(number) : std::nullopt;
  return words ? std::optional(*words + " " + text.back()) : std::nullopt;
}

// Whether a maker's or a name's word or a place's noun stands before the number at `start`, which
// then names a model, a road or a person ("Ford F-150", "Route A1", "Agent 007"): no verb.
bool modelNameBefore(const std::vector<Pretoken>& tokens, std::size_t start) {
  return listed(kPlaceNouns, loweredWordBefore(tokens, start)) || (nameBefore(tokens, start) && !is_a_verb("en", lowered(tokens[start - 1]), true));
}

// A model or a road named by a capital and a number, a dash between them or not, after a name or a
// place's noun ("A Ford F-150", "An Airbus A380", "Route A1"): the capital said as a letter, the
// number as a model's, in pairs where it has three digits or four ("F one fifty", "A three
// eighty", "A one"). Two capitals are an airline's or a maker's code, the flight's digits said one
// by one ("Flight BA123").
std::optional<std::string> lettersAndModel(const std::vector<Pretoken>& tokens, std::size_t start, const std::string& text) {
  if (text.size() < 2 || text[0] < 'A' || text[0] > 'Z') return std::nullopt;
  const std::string_view number = std::string_view(text).substr(text[1] == '-' ? 2 : 1);
  if (number.empty() || number.size() > 4 || !tn::en::allDigits(number) || number[0] == '0' || !modelNameBefore(tokens, start)) {
    return std::nullopt;
  }
  const uint32_t value = static_cast<uint32_t>(std::stoul(std::string(number)));
  return std::string(1, text[0]) + " " + (number.size() >= 3 ? tn::en::date::verbalize_year(value) : tn::en::number_to_words(value));
}

// Digits with a zero first after a name, a code name's, are said one by one with "oh" for a zero
// and "double" before a digit said twice ("Agent 007" is "double oh seven", "Unit 0404" "oh four oh
// four"); after a place's noun they keep the code's zeros ("Room 0123").
std::optional<std::string> codeNameDigits(const std::vector<Pretoken>& tokens, std::size_t start, const std::string& text) {
  if (text.size() < 2 || text.size() > 4 || text[0] != '0' || !tn::en::allDigits(text) || !nameBefore(tokens, start) ||
      is_a_verb("en", lowered(tokens[start - 1]), true) || listed(kPlaceNouns, loweredWordBefore(tokens, start))) {
    return std::nullopt;
  }
  const auto digit = [](char c) { return c == '0' ? std::string("oh") : tn::en::spell_digits(std::string_view(&c, 1)); };
  std::string said;
  for (std::size_t i = 0; i < text.size(); ++i) {
    said += said.empty() ? "" : " ";
    if (i + 1 < text.size() && text[i + 1] == text[i] && (i + 2 == text.size() || text[i + 2] != text[i])) {
      said += "double " + digit(text[i++]);
      continue;
    }
    said += digit(text[i]);
  }
  return said;
}

// Whether `word` may be the noun a number before it describes: a word of letters in lower case
// that is none of the clause's words above, no function word, copula, modal or pronoun.
bool nounItDescribes(std::string_view word) {
  const bool lowerCase = std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  return !word.empty() && lowerCase && !listed(kWordsAfterAQuantity, word) && !is_function_word("en", word) &&
         !is_preposition_before_noun("en", word) && !is_copula("en", word) && !is_modal("en", word) &&
         !is_perfect_auxiliary("en", word) && !is_subject_pronoun("en", word);
}

// The units of one letter a number is written glued to ("100m", "10s", "3h", "5t", "200g"), which
// the measure class reads only after a blank, since alone such a letter is as often a name's.
constexpr std::string_view kGluedLetterUnits[] = {"m", "s", "h", "t", "g"};

// A number of digits, commas and one point glued to a unit of one letter, with a blank put
// between them ("100m" -> "100 m"), or nothing.
// Whether `number` is digits with one point at most inside them ("100", "2.5"), no zero first but
// before its point ("0.5"; "'00s" is a decade written short).
bool plainNumber(std::string_view number) {
  const bool zeroLed = number.size() > 1 && number[0] == '0' && number[1] != '.';
  return !number.empty() && !zeroLed && tn::en::isDigit(number.front()) && tn::en::isDigit(number.back()) && std::count(number.begin(), number.end(), '.') <= 1 &&
         std::all_of(number.begin(), number.end(), [](char c) { return tn::en::isDigit(c) || c == '.'; });
}

std::optional<std::string> spacedGluedUnit(std::string_view text) {
  if (text.size() < 2 || !listed(kGluedLetterUnits, text.substr(text.size() - 1)) || !plainNumber(text.substr(0, text.size() - 1))) {
    return std::nullopt;
  }
  return std::string(text.substr(0, text.size() - 1)) + " " + std::string(text.substr(text.size() - 1));
}

// The reading of a number glued to a unit of one letter or to "bn" ("He ran 100m in 10s" is "one
// hundred meters in ten seconds", "2bn users" "two billion users"): "m" before a plural noun it
// counts is a million ("5m people"), and a whole number of tens with "s" is a decade after a
// determiner, a possessive or a word of a decade's part, and before the noun it describes ("in
// her 30s", "the 80s", "early 90s", "80s music"; "Wait 30s." is seconds); four digits with "s" are
// always one ("1930s").
std::optional<std::string> gluedUnitReading(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t end, const std::string& text) {
  const auto numberWords = [](std::string_view number) {
    return number.find('.') != std::string_view::npos ? tn::en::decimal::parse(number) : tn::en::cardinal::parse(number);
  };
  if (text.size() > 2 && text.compare(text.size() - 2, 2, "bn") == 0) {
    const std::string_view number = std::string_view(text).substr(0, text.size() - 2);
    const auto words = plainNumber(number) ? numberWords(number) : std::nullopt;
    return words ? std::optional(*words + " billion") : std::nullopt;
  }
  const auto spaced = spacedGluedUnit(text);
  if (!spaced) return std::nullopt;
  const std::string number = spaced->substr(0, spaced->size() - 2);
  const char unit = text.back();
  const std::string_view next = wordAfter(tokens, end);
  if (unit == 'm' && pluralCountedNoun(next)) {
    const auto words = numberWords(number);
    return words ? std::optional(*words + " million") : std::nullopt;
  }
  if (unit == 's' && tn::en::allDigits(number) && number.back() == '0' && number.size() >= 2) {
    static constexpr std::string_view kDecadeParts[] = {"her", "early", "mid", "late", "their", "our", "his", "my", "your", "its", "the"};
    const std::string before = loweredWordBefore(tokens, start);
    if (number.size() == 4 || listed(kDecadeParts, before) || is_determiner("en", before) || nounItDescribes(next)) return std::nullopt;
  }
  return tn::en::measure::parse(*spaced);
}

// Whether `word` is a number said before an amount that counts what the amount describes ("Two $5
// bills", "3 $20 notes").
bool countBefore(const std::string& word) {
  if (!word.empty() && std::all_of(word.begin(), word.end(), tn::en::isDigit)) return true;
  return !word.empty() && itn::en::cardinal::words_to_number(word).has_value();
}

}  // namespace

// An amount or a measure between a determiner or a count and the noun it describes is said in the
// singular, as the adjective it is there ("a $5 fee" -> "a five dollar fee", "The 5 km run" -> "The
// five kilometer run", "Two $5 bills" -> "Two five dollar bills"), and so is an amount of money
// with no word before it that governs it ("$20 bills are rare"); a measure needs the determiner or
// the count, since one before a noun alone is as often a quantity of it ("Add 200 g flour", "16GB
// RAM"). One whose last word is no plural currency or unit keeps its words ("a $5.50 fee"), and so
// does one with no noun after it ("a $5 or $10 fee", "paid a $5.", "It costs $5 today").
std::optional<std::string> singularBeforeItsNoun(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t end) {
  // The words that join a second amount to a first, which keeps the plural the first keeps before
  // them ("a $5 or $10 fee").
  static constexpr std::string_view kJoins[] = {"or", "and", "nor", "to", "than"};
  const std::string before = loweredWordBefore(tokens, start);
  const std::string_view next = wordAfter(tokens, end);
  if (listed(kJoins, before)) return std::nullopt;
  const bool governed = before == "a" || before == "an" || before == "her" || before == "that" ||
                        is_determiner("en", before, false) || countBefore(before);
  // "can" with no verb after it is the noun of a tin ("A 12 oz can.", "a 12 oz can of beans"; "The
  // 5 kg can hold it" is the modal).
  const std::string_view afterNext = wordAfter(tokens, end + 1);
  const bool tin = next == "can" && (end + 1 == tokens.size() || afterNext.empty() || !is_a_verb("en", quillory::text::toLower(std::string(afterNext)), true));
  if (!nounItDescribes(next) && !tin) return std::nullopt;
  const std::string text = join_span(tokens, start, end);
  const auto singular = [](const std::string& said, std::string_view plural, std::string_view one) -> std::optional<std::string> {
    if (plural == one || said.size() <= plural.size() || said.compare(said.size() - plural.size(), plural.size(), plural) != 0 ||
        said[said.size() - plural.size() - 1] != ' ') {
      return std::nullopt;
    }
    return said.substr(0, said.size() - plural.size()) + std::string(one);
  };
  // A range of amounts, its currency's sign before the first, is an amount as one alone is ("$5-10
  // tickets" as "$20 bills"), and one with the sign before both says it once there ("$5-$10
  // tickets" is "five to ten dollar tickets").
  const std::size_t dash = text.find('-');
  const bool ranged = dash != std::string::npos;
  const auto& currencies = tn::en::money::currencies();
  const auto sign = std::find_if(currencies.begin(), currencies.end(), [&](const auto& c) { return text.compare(0, c.symbol.size(), c.symbol) == 0; });
  std::string amounts = text;
  if (ranged && sign != currencies.end() && text.compare(dash + 1, sign->symbol.size(), sign->symbol) == 0) amounts.erase(dash + 1, sign->symbol.size());
  if (const auto money = ranged ? (sign != currencies.end() ? tn::en::range::parse(amounts) : std::nullopt) : tn::en::money::parse(text)) {
    // Without a word that governs it the amount is the clause's where a verb or an adverb follows
    // it ("$5 buys a coffee", "Pay $5 monthly"), and a verb's object where one stands before it,
    // as often before a word of the clause that is no noun of it ("It cost $3 more").
    const bool clauseWord = is_chiefly_a_verb("en", next) || (next.size() > 4 && next.substr(next.size() - 2) == "ly") ||
                            is_a_verb("en", before, true) || has_a_past_ending("en", before);
    if (!governed && clauseWord) return std::nullopt;
    for (const auto& currency : tn::en::money::currencies()) {
      if (auto one = singular(*money, currency.majorOther, currency.majorOne)) return one;
    }
    // A currency whose plural is its singular says the range with its sign once all the same.
    if (amounts != text) return money;
    return std::nullopt;
  }
  // A range of measures before a plural it describes needs no word before it ("Cut 10-15 cm
  // strips"); one measure there is as often a quantity of the noun.
  if (!governed && !(ranged && pluralShape(next))) return std::nullopt;
  // A range of measures says its unit once, after the second ("A 5-10 km run").
  const auto measure = ranged ? tn::en::range::parse(text) : tn::en::measure::parse(spacedGluedUnit(text).value_or(text));
  if (measure) {
    for (const auto& [written, unit] : tn::en::measure::UNITS()) {
      if (auto one = singular(*measure, unit.plural, unit.singular)) return one;
    }
  }
  return std::nullopt;
}

// Hours, minutes and seconds of a clock ("23:59:59": hours to 23, minutes and seconds of two digits
// to 59), or nothing.
std::optional<std::array<uint32_t, 3>> clockWithSeconds(std::string_view text) {
  if (text.size() < 7 || text.size() > 8 || text[text.size() - 3] != ':' || text[text.size() - 6] != ':') return std::nullopt;
  const auto hours = tn::en::time::parse_number(text.substr(0, text.size() - 6));
  const auto minutes = tn::en::time::parse_number(text.substr(text.size() - 5, 2));
  const auto seconds = tn::en::time::parse_number(text.substr(text.size() - 2));
  if (!hours || !minutes || !seconds || *hours > 23 || *minutes > 59 || *seconds > 59) return std::nullopt;
  return std::array<uint32_t, 3>{*hours, *minutes, *seconds};
}

// Hours, minutes and seconds after a word of a time of day ("at", "until", "from"; "to" after such
// a clock, the end of its range) are a clock time, its seconds said after it, none of zero ("Born
// at 23:59:59" is "born at twenty three fifty nine and fifty nine seconds", "from 10:00:00 to
// 12:30:00" "from ten o'clock to twelve thirty"); elsewhere they are a time taken.
std::optional<std::string> clockOfDayWithSeconds(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t end,
                                                 std::string_view text) {
  const auto clock = clockWithSeconds(text);
  if (!clock || start == 0 || end != start + 1) return std::nullopt;
  const std::string before = lowered(tokens[start - 1]);
  const bool rangeEnd = (before == "to" || before == "and") && start >= 3 && clockWithSeconds(tokens[start - 2].text) &&
                        (listed(kTimeWords, lowered(tokens[start - 3])) || listed(kSinceWords, lowered(tokens[start - 3])));
  if (!listed(kTimeWords, before) && !listed(kSinceWords, before) && !rangeEnd) return std::nullopt;
  const auto [hours, minutes, seconds] = *clock;
  std::string said = tn::en::time::clock_words(hours, minutes, true);
  if (seconds > 0) said += " and " + tn::en::time::length_words(seconds, "second");
  return said;
}

std::optional<std::string> cued_reading(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t end) {
  const std::string text = join_span(tokens, start, end);
  if (auto clock = clockOfDayWithSeconds(tokens, start, end, text)) return clock;
  // A month and a day before a noun of an attack or a disaster name the day it struck, said as
  // their two numbers ("The 7/7 bombings" "seven seven", "the 3/11 earthquake" "three eleven").
  static constexpr std::string_view kStrikeNouns[] = {"bombing", "bombings", "attack", "attacks", "earthquake", "tsunami",
                                                      "disaster", "shooting", "shootings", "massacre", "riots"};
  if (const auto slash = text.find('/'); slash != std::string::npos && slash > 0 && slash <= 2 && text.size() - slash - 1 >= 1 &&
                                        text.size() - slash - 1 <= 2 && tn::en::allDigits(text.substr(0, slash)) &&
                                        tn::en::allDigits(text.substr(slash + 1)) &&
                                        listed(kStrikeNouns, quillory::text::toLower(std::string(wordAfter(tokens, end))))) {
    const int month = std::stoi(text.substr(0, slash)), day = std::stoi(text.substr(slash + 1));
    if (tn::en::date::is_day_of_month(month, day)) return tn::en::number_to_words(month) + " " + tn::en::number_to_words(day);
  }
  if (tn::en::allDigits(text) && digitByDigitCue(tokens, start)) return tn::en::spell_digits(text);
  if (auto code = dashedCodeOf(tokens, start, text)) return code;
  // An address with a port or a path, which the grammars read as numbers and marks.
  if (auto address = tn::en::electronic::speak_host_with_port(text)) return address;
  if (auto two = yearThenCount(tokens, start, end)) return two;
  if (auto label = end == start + 1 ? labelOfPlace(tokens, start, text) : std::nullopt) return label;
  if (auto model = lettersAndModel(tokens, start, text)) return model;
  if (auto code = codeNameDigits(tokens, start, text)) return code;
  if (auto one = singularBeforeItsNoun(tokens, start, end)) return one;
  if (auto glued = gluedUnitReading(tokens, start, end, text)) return glued;
  if (text.size() == 4 && tn::en::allDigits(text) && text[0] != '0' && listed(kPlaceNouns, loweredWordBefore(tokens, start))) {
    return tn::en::date::verbalize_year(static_cast<uint32_t>(std::stoi(text)));
  }
  // Four digits a bare year reads are a count before a plural noun they count ("There were 1999
  // people", "We sold 2015 tickets"), unless a word of years or a determiner governs them ("In
  // 1999 people left", "the 2012 Olympics").
  // A verb right before them counts them before any plural ("He scored 1904 runs").
  const std::string before = loweredWordBefore(tokens, start);
  // Four digits after the label of a part of a year are that year, before a plural too ("Q3 2024
  // results"), and so are those after the name of an event or a plan ("Expo 2025", "Vision 2030").
  if (text.size() == 4 && tn::en::allDigits(text) && text[0] != '0' && (periodLabel(before) || nameBeforeYear(tokens, start))) {
    return tn::en::date::verbalize_year(static_cast<uint32_t>(std::stoi(text)));
  }
  if (text.size() == 3 && tn::en::allDigits(text) && text[0] != '0' && (listed(kPlaceNouns, before) || nameBeforeModel(tokens, start, end))) {
    return tn::en::date::verbalize_year(static_cast<uint32_t>(std::stoi(text)));
  }
  // The label of a fiscal year glued to its year is said before it ("FY2024"), as before the two
  // years of one fiscal year, said as a season is ("FY2024/25" is "FY twenty twenty four to
  // twenty five").
  if (const std::size_t digits = std::min(text.find_first_of("0123456789"), text.size()); digits > 0 && digits < text.size() &&
                                                                                         periodLabel(quillory::text::toLower(text.substr(0, digits)))) {
    const std::string label = text.substr(0, digits), years = text.substr(digits);
    const bool year = years.size() == 4 && tn::en::allDigits(years) && years[0] != '0';
    const auto season = year ? std::nullopt : tn::en::date::season(years);
    if (std::all_of(label.begin(), label.end(), isLetter) && (year || season)) {
      return label + " " + (year ? tn::en::date::verbalize_year(static_cast<uint32_t>(std::stoi(years))) : *season);
    }
  }

  const bool verbBefore = is_a_verb("en", before, true) || has_a_past_ending("en", before);
  if (text.size() == 4 && tn::en::allDigits(text) &&
      (pluralCountedNoun(wordAfter(tokens, end)) || (verbBefore && pluralShape(wordAfter(tokens, end)))) &&
      !listed(kYearWordsBefore, before) && !is_determiner("en", before, false) && tn::en::date::parse(text)) {
    return tn::en::cardinal::parse(text);
  }
  // Eight digits after a word of dates that names a day, with a colon after it or not, are a year
  // of this century or the last, a month and a day written without their dashes ("On 20240605").
  const std::size_t dayCueAt = start > 1 && tokens[start - 1].text == ":" ? start - 1 : start;
  if (text.size() == 8 && tn::en::allDigits(text) && (text.compare(0, 2, "19") == 0 || text.compare(0, 2, "20") == 0) &&
      listed(kDayWordsBefore, dayCueAt < start ? lowered(tokens[dayCueAt - 1]) : before) &&
      tn::en::date::is_day_of_month(std::stoi(text.substr(4, 2)), std::stoi(text.substr(6, 2)))) {
    return tn::en::date::parse(text.substr(0, 4) + "-" + text.substr(4, 2) + "-" + text.substr(6, 2));
  }
  // Five digits or more, a number's (no leading zero), are a count before a plural noun they count
  // ("I walked 10000 steps") and in running text ("The stadium holds 80000 fans", "He earns 50000
  // a year", "A population of 12345."); after a word of a code or a telephone word they are a
  // code's, said digit by digit ("Your order 12345678 shipped", "Call 12345"), and before a
  // street's name or where no word stands around them their shape reads them.
  if (text.size() >= 5 && text.size() <= 18 && text[0] != '0' && tn::en::allDigits(text)) {
    const bool counts = pluralCountedNoun(wordAfter(tokens, end));
    const bool alone = start == 0 && wordAfter(tokens, end).empty();
    // Ten or eleven digits with a telephone word anywhere in their clause are a telephone
    // number's ("Call me at 5551234567", "5551234567 is my cell").
    const bool telephone = (text.size() == 10 || text.size() == 11) &&
                           (cueBefore(tokens, start, kTelephoneWords) || telephone_cue_after(tokens, end));
    if (counts || (!alone && !telephone && !codeBefore(tokens, start) && !streetAfter(tokens, end))) {
      return tn::en::number_to_words_and(std::stoull(text));
    }
  }
  if (tn::en::time::parse(text)) {
    if (auto ratio = tn::en::ratio::parse(text); ratio && ratioCue(tokens, start, end, true)) return ratio;
    return std::nullopt;
  }
  const std::string after = quillory::text::toLower(std::string(wordAfter(tokens, end)));
  const bool resolution = listed(kShapeNouns, after) || listed(kResolutionWords, after) || cueBefore(tokens, start, kResolutionWords) ||
                          cueBefore(tokens, start, kShapeNouns);
  if (auto date = dottedDateOf(text)) return date;
  // A screen's sides are joined by a small "x" or a capital one alike ("1920X1080").
  std::string crossed = text;
  if (std::all_of(text.begin(), text.end(), [](char c) { return tn::en::isDigit(c) || c == 'x' || c == 'X'; })) {
    std::replace(crossed.begin(), crossed.end(), 'X', 'x');
  }
  if (auto shaped = dottedOrCrossedShape(crossed, before, after, resolution, clockAskedFor(tokens, start, end))) return shaped;
  // Two whole numbers joined by a glued "x" or "X" are the sides of a dimension, "by" between them ("A
  // 10x10 room", "a 3x3 grid"); before a unit the measure reads them with it. With an "s" glued
  // after them they are pieces of that size, the last side said as a plural ("4 2x4s" is "four two
  // by fours").
  const auto glued = glued_sides(text);
  const bool pieces = glued && glued->end + 1 == text.size() && text.back() == 's';
  if (glued && glued->sides.size() == 2 && (glued->end == text.size() || pieces) &&
      !tn::en::measure::UNITS().count(std::string(wordAfter(tokens, end))) &&
      !tn::en::measure::parse(text + " " + std::string(wordAfter(tokens, end)))) {
    const auto first = tn::en::cardinal::parse(glued->sides[0]), last = tn::en::cardinal::parse(glued->sides[1]);
    if (first && last) return *first + " by " + (pieces ? pluralOfNumberWords(*last) : *last);
  }
  if (localTelephoneShape(text) && cueBefore(tokens, start, kTelephoneWords)) return tn::en::telephone::parse(text);
  // A score written with a dash is a score too where a ratio or score word governs it ("won 6-4"),
  // or between the names of two sides ("Arsenal 2-1 Chelsea").
  const bool betweenNames = start > 0 && !tokens[start].separator.empty() && capitalisedName(tokens[start - 1].text) &&
                            capitalisedName(wordAfter(tokens, end));
  // An even pair before the noun it describes is one word of two halves ("a 50-50 split", "a 2-2
  // draw"), and so is any pair before a split's noun, its shares ("a 60-40 split"), said with the
  // dash as they stand, whatever governs them; before a noun of work the pair is the hours of the
  // working day ("a 9-5 job" is "a nine to five job").
  static constexpr std::string_view kSplitNouns[] = {"split", "splits"};
  if (const auto dash = text.find('-'); dashedScore(text)) {
    const std::string first = text.substr(0, dash), second = text.substr(dash + 1);
    const std::string next = quillory::text::toLower(std::string(wordAfter(tokens, end)));
    if ((first == second && nounItDescribes(wordAfter(tokens, end))) || listed(kSplitNouns, next)) {
      return *tn::en::cardinal::parse(first) + "-" + *tn::en::cardinal::parse(second);
    }
    if (listed(kWorkNouns, next) && std::stoi(first) <= 12 && std::stoi(second) <= 12) {
      return *tn::en::cardinal::parse(first) + " to " + *tn::en::cardinal::parse(second);
    }
  }
  if (dashedScore(text) && (ratioCue(tokens, start, end) || cueBefore(tokens, start, kDashedScoreWords) || betweenNames)) {
    std::string colon = text;
    colon[colon.find('-')] = ':';
    return tn::en::ratio::parse(colon);
  }
  // Counts joined by a dash before a noun they count or after a range word are a range ("3-4
  // days", "30-40 people", "from 9-5"), as three digits and four are where a range's words stand
  // around them. After "between" the bounds are joined by "and", as any range's are there.
  const bool telephoneShape = localTelephoneShape(text) && text[3] == '-';
  const std::string joiner = before == "between" ? " and " : " to ";
  // Two days joined by a dash beside a month's name, the first the earlier, are a range of days
  // said as ordinals ("June 5-7" is "June fifth to seventh", "5-7 June" "fifth to seventh June").
  if (dashedCounts(text, 2, 2) && (tn::en::date::month_name(before) || tn::en::date::month_name(wordAfter(tokens, end)))) {
    const auto dash = text.find('-');
    const int first = std::stoi(text.substr(0, dash)), last = std::stoi(text.substr(dash + 1));
    if (first >= 1 && first < last && last <= 31) {
      return tn::en::date::day_ordinal(first) + joiner + tn::en::date::day_ordinal(last);
    }
  }
  // The label a dot writes short stands before its dot ("pp. 10-20").
  const std::string label = before == "." && start >= 2 && tokens[start - 1].separator.empty() ? lowered(tokens[start - 2]) : before;
  // A day of the week before the pair, or the last of a range of days, gives the hours it is open
  // ("Open Sat 10-4", "Open Mon-Fri 9-5").
  const bool rangeBefore = listed(kRangeWordsBefore, before) || listed(kCountRangeWordsBefore, label) || is_counted_noun("en", before) ||
                           listed(kWeekdays, std::string_view(before).substr(before.rfind('-') + 1));
  // A pair that goes up between "a" and the noun it describes is a range of that noun's size ("A
  // 2-3 person tent", "a 4-5 star hotel"); a result's noun after it makes a score ("a 1-3 loss"),
  // and a noun of work hours of the day ("a 9-13 job" stays).
  const std::string_view next = wordAfter(tokens, end);
  const bool sizeBeforeNoun = (before == "a" || before == "an") && dashedCounts(text, 3, 4) && nounItDescribes(next) &&
                              !listed(kResultNouns, next) && !listed(kWorkNouns, next) && std::stoi(text.substr(0, text.find('-'))) < std::stoi(text.substr(text.find('-') + 1));
  if (dashedCounts(text, 3, 4) && (is_counted_noun("en", next) || (!telephoneShape && rangeBefore) || sizeBeforeNoun ||
                                   (telephoneShape && rangeAroundTelephoneShape(tokens, start, end)))) {
    const auto dash = text.find('-');
    return *tn::en::cardinal::parse(text.substr(0, dash)) + joiner + *tn::en::cardinal::parse(text.substr(dash + 1));
  }
  // Amounts joined by a dash with a point in either, or a scale after the second, are a range
  // whatever stands around them ("1.5-2 km", "5-10k people", "$1.5-2 million").
  if (const auto dash = text.find('-'); dash != std::string::npos && dash > 0 &&
                                        (pointOrScale(text.substr(0, dash)) || pointOrScale(text.substr(dash + 1)))) {
    auto range = tn::en::range::parse(text);
    if (range && range->find(" to ") != std::string::npos) range->replace(range->find(" to "), 4, joiner);
    if (range) return range;
  }
  // Two ordinals joined by a dash are a range of them ("the 1st-2nd of May", "3rd-5th
  // place"), joined as any range is, "between" before their article too ("between the 3rd-5th").
  if (const auto dash = text.find('-'); dash != std::string::npos && dash > 0) {
    // The first may leave its ending to the second ("the 5-7th of June").
    const std::string firstSide = text.substr(0, dash);
    const bool bare = firstSide.size() <= 3 && std::all_of(firstSide.begin(), firstSide.end(), tn::en::isDigit);
    const auto second = ordinalOf(text.substr(dash + 1));
    const auto first = bare && second ? std::optional(tn::en::ordinal::number_to_ordinal_words(std::stoi(firstSide)))
                                      : ordinalOf(firstSide);
    const bool between = before == "between" || (before == "the" && loweredWordBefore(tokens, start - 1) == "between");
    if (first && second) return *first + (between ? " and " : " to ") + *second;
  }
  if (before == "between" && text.find('-') != std::string::npos) {
    auto range = tn::en::range::parse(text);
    if (range && range->find(" to ") != std::string::npos) return range->replace(range->find(" to "), 4, joiner);
  }
  // Three digits and four joined by a dash are a telephone number with or without a telephone
  // word ("The code 123-4567 works").
  if (telephoneShape) return tn::en::telephone::parse(text);
  if (const auto slash = text.find('/'); slash != std::string::npos && tn::en::allDigits(text.substr(0, slash)) &&
                                         tn::en::allDigits(text.substr(slash + 1)) && cueBefore(tokens, start, kOddsWords)) {
    std::string colon = text;
    colon[slash] = ':';
    return tn::en::ratio::parse(colon);
  }
  // Twenty out of twenty before a word of seeing is a measure of sight, said as its numbers ("20/20
  // vision", "20/20 hindsight").
  if (text == "20/20" && listed(kSightWords, after)) return std::string("twenty twenty");
  // After a word of dates that names a day alone, with a colon after it or not, a month and any
  // day it has are that date, before any rating or share ("due 5/6", "Deadline: 6/30"; "from 1/2
  // to 3/4" may be shares), but for a share "of" something ("On 3/4 of the days").
  const std::size_t cueAt = start > 1 && tokens[start - 1].text == ":" ? start - 1 : start;
  const std::string dateCue = cueAt < start ? lowered(tokens[cueAt - 1]) : before;
  if ((listed(kDayWordsBefore, dateCue) || dayAskedFor(tokens, start, end)) && after != "of") {
    if (auto date = monthAndDayOf(text)) return date;
  }
  // A mark out of a whole number is a rating where a rating word governs it or a noun of a rating
  // follows it, the mark no greater than the whole ("I'd rate it 4/5", "4.5/5 stars"), and so is a
  // full mark out of five, ten or a hundred wherever it stands ("Solid 10/10"): no one writes one
  // as that. A word of dates right before it makes it a date ("due 10/10"), and "of" right after
  // it a share ("He scored 2/3 of the goals").
  // So is one a noun of a test follows or a verb of giving gives ("She got 45/50 on the test", "I
  // give it 8/10"), and a count of people out of a whole before their noun ("3/5 people agree");
  // a mark after "the" is a point on a way ("The 3/4 mark" is a fraction).
  const bool point = after == "mark" && before == "the";
  if (const auto rating = ratingOf(text); rating && !listed(kDateWordsBefore, before) && after != "of" && !point &&
      (rating->fullMark || cueBefore(tokens, start, kRatingWords) || listed(kRatingNouns, after) || listed(kPeopleNouns, after) ||
       testNounAfter(tokens, end) || markGivenBefore(tokens, start))) {
    return rating->said;
  }
  // A month and a day without a year is a date only where a word of dates governs it; elsewhere
  // the pair is a fraction or a mark out of the second ("He got 11/20").
  if (tn::en::date::is_month_and_day(text) && !listed(kDateWordsBefore, before)) return tn::en::fraction::parse(text);
  // Right after a telephone word a service number is said digit by digit ("Call 911"), and so it
  // is between a determiner and a noun of a call to it ("Make a 911 call", "the 999 operator"; "We
  // had 911 calls" counts them).
  static constexpr std::string_view kCallNouns[] = {"call", "operator", "dispatcher"};
  const bool callNamed = (before == "a" || is_determiner("en", before, false)) && listed(kCallNouns, after);
  if (serviceNumber(text) && (telephone_cue_before(tokens, start, true) || callNamed)) {
    return tn::en::spell_digits(text);
  }
  // A year of whole hundreds after a word of years or before an era is said in hundreds ("In
  // 1900 they left", "1200 AD"), as the date class says other years in pairs.
  // The year named before a copula is the year too ("The year is 2100").
  const bool yearBefore = before == "year" || ((before == "is" || before == "was") && loweredWordBefore(tokens, start - 1) == "year");
  if (wholeHundreds(text) && (listed(kYearWordsBefore, before) || yearBefore || listed(kEraWords, after))) {
    return tn::en::date::verbalize_year(static_cast<uint32_t>(std::stoi(text)));
  }
  if (wholeHundredsOfAnEra(text)) return tn::en::date::parse(text);
  // Four digits after the word "year" are that year, past the calendar's years too ("In the year
  // 2525" is "twenty five twenty five").
  if (text.size() == 4 && tn::en::allDigits(text) && text[0] != '0' && yearBefore) {
    return tn::en::date::verbalize_year(static_cast<uint32_t>(std::stoi(text)));
  }
  // A number after an era written before it is a year ("in AD 476" is "four seventy six").
  if (before == "ad" && text.size() <= 4 && tn::en::allDigits(text) && text[0] != '0') {
    return tn::en::date::verbalize_year(static_cast<uint32_t>(std::stoi(text)));
  }
  // Without a telephone word a number of one dot is a decimal ("It weighs 555.1234 grams").
  if (oneDotNumber(text)) return tn::en::decimal::parse(text);
  return std::nullopt;
}

std::vector<itn::en::time::ScoreClause> ratio_cues_before(const std::vector<Pretoken>& tokens) {
  using itn::en::time::ScoreClause;
  // The clause bounds of `cueBefore`, read forwards; no ratio word is written short, so a stop
  // after one ends its sentence as any other does.
  std::vector<ScoreClause> before(tokens.size() + 1, ScoreClause::none);
  ScoreClause cue = ScoreClause::none;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    before[i] = cue;
    const std::string word = lowered(tokens[i]);
    if (word == ";" || word == "!" || word == "?" || (word == "." && endsSentence(tokens, i))) {
      cue = ScoreClause::none;
    } else if (listed(kStandingWords, word)) {
      cue = ScoreClause::standing;
    } else if (listed(kRatioWords, word) && cue == ScoreClause::none) {
      cue = ScoreClause::score;
    }
  }
  before[tokens.size()] = cue;
  return before;
}

bool is_noun_a_number_describes(std::string_view word) { return nounItDescribes(word); }

bool time_word_before(const std::vector<Pretoken>& tokens, std::size_t start) { return timeWordBefore(tokens, start); }

bool time_word_around(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t end) {
  return timeWord(tokens, start, end);
}

bool telephone_cue_before(const std::vector<Pretoken>& tokens, std::size_t start, bool rightBefore) {
  if (rightBefore) return start > 0 && listed(kTelephoneWords, lowered(tokens[start - 1]));
  return cueBefore(tokens, start, kTelephoneWords);
}

bool telephone_cue_after(const std::vector<Pretoken>& tokens, std::size_t end) {
  // The nouns of a line to call: a verb after the digits is a count's ("... people called").
  static constexpr std::string_view kTelephoneNouns[] = {"number", "phone", "telephone", "cell", "mobile", "hotline", "fax"};
  constexpr std::size_t kReach = 4;
  for (std::size_t k = end, words = 0; k < tokens.size() && words < kReach; ++k) {
    if (!wordAfterBlank(tokens[k])) return false;
    if (listed(kTelephoneNouns, lowered(tokens[k]))) return true;
    ++words;
  }
  return false;
}

bool may_hold_cue(std::string_view text) {
  // An address with a port or a path ("10.0.0.5:22", "localhost:3000"), word by word.
  for (std::size_t begin = 0; begin < text.size();) {
    const std::size_t blank = std::min(text.find(' ', begin), text.size());
    std::string_view word = text.substr(begin, blank - begin);
    while (!word.empty() && std::string_view(".,;!?)]\"'").find(word.back()) != std::string_view::npos) word.remove_suffix(1);
    while (!word.empty() && std::string_view("([\"'").find(word.front()) != std::string_view::npos) word.remove_prefix(1);
    if (word.find_first_of(":/") != std::string_view::npos && tn::en::electronic::speak_host_with_port(word)) return true;
    begin = blank + 1;
  }
  // An amount or a measure before a word, which may make it an adjective ("a $5 fee", "The 5 km
  // run", "$20 bills"): a digit with a word of letters after it.
  const std::size_t firstDigit = static_cast<std::size_t>(std::find_if(text.begin(), text.end(), tn::en::isDigit) - text.begin());
  for (std::size_t i = firstDigit; i + 1 < text.size(); ++i) {
    if (text[i] == ' ' && isLetter(text[i + 1])) return true;
    // A unit of one letter, or "bn", glued to a number ("100m", "2bn").
    if (tn::en::isDigit(text[i]) && isLetter(text[i + 1]) && (i + 2 == text.size() || !isLetter(text[i + 2]) || text.compare(i + 1, 2, "bn") == 0)) {
      return true;
    }
  }
  // A quotation mark glued before a number or its currency's sign, or after the number ("“$5”").
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (!tn::en::isDigit(text[i])) continue;
    std::string_view before = text.substr(0, i);
    for (const auto& currency : tn::en::money::currencies()) {
      if (!currency.symbol.empty() && !isLetter(currency.symbol.front()) && before.size() > currency.symbol.size() &&
          before.substr(before.size() - currency.symbol.size()) == currency.symbol) {
        before.remove_suffix(currency.symbol.size());
        break;
      }
    }
    for (const std::string_view mark : {"'", "\"", "\u2018", "\u2019", "\u201C"}) {
      if (before.size() >= mark.size() && before.substr(before.size() - mark.size()) == mark) return true;
    }
    if (text.compare(i + 1, 1, "\"") == 0 || text.compare(i + 1, 3, "\u201D") == 0 || text.compare(i + 1, 3, "\u2019") == 0) return true;
  }
  bool joinedDigits = false, slashedDigits = false;
  for (std::size_t i = 0; i + 3 <= text.size() && !joinedDigits; ++i) {
    const bool alone = (i == 0 || !tn::en::isDigit(text[i - 1])) && (i + 3 == text.size() || !tn::en::isDigit(text[i + 3]));
    joinedDigits = alone && serviceNumber(text.substr(i, 3));
  }
  // Three digits after a capitalised word, which may name a model ("Boeing 747").
  for (std::size_t i = 2; i + 3 <= text.size(); ++i) {
    const bool three = text[i - 1] == ' ' && tn::en::isDigit(text[i]) && tn::en::isDigit(text[i + 1]) && tn::en::isDigit(text[i + 2]) &&
                       (i + 3 == text.size() || !tn::en::isDigit(text[i + 3]));
    std::size_t word = i - 1;
    while (word > 0 && isLetter(text[word - 1])) --word;
    if (three && word < i - 1 && text[word] >= 'A' && text[word] <= 'Z') return true;
  }
  // A capital before digits, a dash between them or not, which a name before them may make a model
  // ("Ford F-150", "Route A1").
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (!tn::en::isDigit(text[i]) || tn::en::isDigit(text[i - 1])) continue;
    const std::size_t capital = (text[i - 1] == '-' ? i - 1 : i) - 1;
    if (capital >= 1 && capital < i && text[capital] >= 'A' && text[capital] <= 'Z' && text[capital - 1] == ' ') return true;
  }
  // Four digits or more, which the words around them may make a year or a count.
  for (std::size_t i = 0, run = 0; i < text.size(); ++i) {
    run = tn::en::isDigit(text[i]) ? run + 1 : 0;
    if (run == 4) return true;
  }
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    // A slash may part a month and a day past twelve, whose reading a word of dates decides, or
    // the odds of a bet.
    if (text[i] == '/' && monthAndDayAt(text, i)) return true;
    if (text[i] == '/' && tn::en::isDigit(text[i - 1]) && tn::en::isDigit(text[i + 1])) {
      slashedDigits = true;
      // A full mark ("10/10") is a rating with no word beside it.
      std::size_t begin = i, end = i + 1;
      while (begin > 0 && tn::en::isDigit(text[begin - 1])) --begin;
      while (end < text.size() && tn::en::isDigit(text[end])) ++end;
      if (text.substr(begin, i - begin) == text.substr(i + 1, end - i - 1) && listed(kFullMarks, text.substr(begin, i - begin))) return true;
    }
    // A dash between an ordinal's ending and a digit may join two ordinals ("1st-2nd"), and one
    // after a scale written short an amount and its range ("$5k-6k").
    const bool letterBefore = (text[i - 1] | 0x20) >= 'a' && (text[i - 1] | 0x20) <= 'z';
    if (text[i] == '-' && tn::en::isDigit(text[i + 1]) && letterBefore && ((i >= 2 && tn::en::isDigit(text[i - 2])) || (i >= 3 && tn::en::isDigit(text[i - 3])))) {
      return true;
    }
    // A video's height before "p" ("720p"), read with no word beside it.
    if (text[i] == 'p' && tn::en::isDigit(text[i - 1]) && !isLetterAt(text, i + 1)) return true;
    if (text[i] == 'x' && tn::en::isDigit(text[i - 1]) && tn::en::isDigit(text[i + 1])) joinedDigits = true;
    // A decimal glued to a word by a hyphen ("2.5-mile").
    if (text[i] == '-' && tn::en::isDigit(text[i - 1]) && isLetterAt(text, i + 1)) {
      std::size_t point = i - 1;
      while (point > 0 && tn::en::isDigit(text[point - 1])) --point;
      if (point >= 2 && text[point - 1] == '.' && tn::en::isDigit(text[point - 2])) return true;
    }
    if (!(text[i] == ':' || text[i] == '-' || text[i] == '.') || !tn::en::isDigit(text[i - 1]) || !tn::en::isDigit(text[i + 1])) continue;
    // A dash between digits may join counts before a noun, a score between two names or a
    // telephone number, which need no cue word.
    if (text[i] == '-') return true;
    joinedDigits = true;
    // Three digits and a dot may begin a number the telephone class would take ("555.1234"),
    // which is a decimal without a telephone word.
    if (text[i] == '.' && i >= 3 && tn::en::isDigit(text[i - 2]) && tn::en::isDigit(text[i - 3])) return true;
  }
  const bool anyDigit = std::any_of(text.begin(), text.end(), tn::en::isDigit);
  if (!anyDigit) return false;
  // Every cue is a word of ASCII letters: a run of them, lowered, is looked up.
  for (std::size_t i = 0; i < text.size();) {
    if (!isLetter(text[i])) {
      ++i;
      continue;
    }
    std::string word;
    for (; i < text.size() && isLetter(text[i]); ++i) word += static_cast<char>(text[i] | 0x20);
    if (listed(kDigitByDigitWords, word) || word == "ad" ||
        (slashedDigits && (listed(kOddsWords, word) || listed(kRatingWords, word) || listed(kRatingNouns, word) ||
                           listed(kDayWordsBefore, word) || listed(kMeetingVerbs, word) || listed(kEventNouns, word) || listed(kWeekdays, word) || listed(kSightWords, word) ||
                           listed(kTestNouns, word) || listed(kGivingVerbs, word) || listed(kPeopleNouns, word) || word == "at"))) {
      return true;
    }
    if (joinedDigits &&
        (listed(kRatioWords, word) || listed(kDashedScoreWords, word) || listed(kResultNouns, word) || listed(kShapeNouns, word) ||
         listed(kTelephoneWords, word) || listed(kTimeWords, word) || listed(kTimedNouns, word) || listed(kVersionWords, word) ||
         listed(kResolutionWords, word) || word == "to" || listed(kSinceWords, word))) {
      return true;
    }
  }
  return false;
}

}  // namespace textnorm
