#include "textnorm/grammars/en/EnglishTokens.h"

#include "textnorm/grammars/en/ElectronicTokens.h"
#include "textnorm/grammars/en/LetteredTokens.h"
#include "textnorm/grammars/en/TokenParts.h"

#include "textnorm/tn/en/Date.h"
#include "textnorm/tn/en/Fraction.h"
#include "textnorm/tn/en/Measure.h"
#include "textnorm/tn/en/Money.h"
#include "textnorm/tn/en/NumberWords.h"
#include "textnorm/tn/en/Ordinal.h"
#include "textnorm/tn/en/Range.h"
#include "textnorm/tn/en/Time.h"
#include "textnorm/tn/en/Whitelist.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace textnorm::grammars::en {
namespace {

namespace words = tn::en;

// A semiotic reading beats the plain-word reading of the same piece, a year beats a cardinal,
// and a reading that takes in the following piece ("5:30 pm", "5 km") beats reading them apart.
constexpr float kClassWeight = -1.0f;
constexpr float kYearWeight = -1.2f;
constexpr float kJoinedWeight = -1.5f;
// A date of numbers beats the telephone reading of the same digits ("2024-03-05").
constexpr float kNumericDateWeight = -1.6f;
// A mixed number or a measure of two pieces beats its pieces read apart, even when both are
// readings of their own ("2 1/2", "100 km/h").
constexpr float kMixedWeight = 2 * kClassWeight - 0.2f;  // past the plural weight
// Two readings joined beat the telephone reading of their digits ("1939-1945"), but not a
// telephone number that takes in the piece before them ("(555) 123-4567", each blank of which
// weighs kClassWeight - 0.01); the reading of a range or a mixed number that takes in the next
// piece beats its parts read apart.
constexpr float kRangeWeight = kJoinedWeight - 0.005f;
constexpr float kRangeStep = -0.0005f;  // the kinds of range, the first that reads both sides winning
constexpr float kJoinedRangeWeight = kRangeWeight - 0.5f;
// A ratio gives way to a time of the same text, and colon groups said one by one to both.
constexpr float kBelowTime = 0.01f;
// The plural reading of a unit or currency gives way to the singular one for exactly 1.
constexpr float kPluralWeight = 0.1f;
constexpr std::size_t kLaterGroups = 5;  // up to the quadrillions
constexpr std::size_t kOrdinalLaterGroups = 6;  // the ordinals read every 64-bit number
// Of two readings of a piece that say it differently, the one that takes in the dot is this much
// better ("p.m." rather than "p.m" and a full stop).
constexpr float kWithItsDot = -0.001f;
// Each blank between the sides of a measure ("2 x 4 in") or between feet and inches: more than two
// readings of their own, so that the sides are read together.
constexpr float kSidesWeight = 2 * kClassWeight - 0.3f;

std::string padded(unsigned value, std::size_t width) {
  std::string text = std::to_string(value);
  return std::string(width > text.size() ? width - text.size() : 0, '0') + text;
}

// How a number's last group of three digits says its tens and units: plainly ("105" -> "one
// hundred five"), with "and" after its hundreds ("one hundred and five", as cardinals say it), or
// with "and" whatever stands before them (the last group of an amount: "1,005" -> "one thousand
// and five").
enum class LastGroup { Plain, AndAfterHundreds, AndAlways };

// The pieces below write every word with a blank before it and read one digit at a time, so that
// a number of many groups is a few states a group, not a table of every group's words.
std::string saidAfterBlank(unsigned v) { return " " + words::number_to_words(v); }

// Tens and units of two digits, not both zero ("05" -> " five", "23" -> " twenty three"), `before`
// said before their words.
Fst tensAndUnits(const std::string& before) {
  Pairs units, teens, tens;
  for (unsigned u = 1; u < 10; ++u) units.emplace_back(std::to_string(u), " " + before + words::number_to_words(u));
  for (unsigned u = 0; u < 10; ++u) teens.emplace_back("1" + std::to_string(u), " " + before + words::number_to_words(10 + u));
  for (unsigned t = 2; t < 10; ++t) tens.emplace_back(std::to_string(t), " " + before + words::number_to_words(10 * t));
  Pairs unitAfterTens;
  for (unsigned u = 1; u < 10; ++u) unitAfterTens.emplace_back(std::to_string(u), saidAfterBlank(u));
  return unite({sequence({remove("0"), mapOf(units)}), mapOf(teens),
                sequence({mapOf(tens), unite({remove("0"), mapOf(unitAfterTens)})})});
}

Fst hundreds() {
  Pairs digits;
  for (unsigned d = 1; d < 10; ++d) digits.emplace_back(std::to_string(d), saidAfterBlank(d) + " hundred");
  return mapOf(digits);
}

// Three digits, not all zero ("005", "120").
Fst groupSaid(LastGroup kind) {
  const std::string afterHundreds = kind == LastGroup::Plain ? "" : "and ";
  const std::string alone = kind == LastGroup::AndAlways ? "and " : "";
  return unite({sequence({remove("0"), tensAndUnits(alone)}),
                sequence({hundreds(), unite({remove("00"), tensAndUnits(afterHundreds)})})});
}

// 1 to 999 without a leading zero.
Fst belowThousandSaid(LastGroup kind) {
  Pairs units;
  for (unsigned u = 1; u < 10; ++u) units.emplace_back(std::to_string(u), saidAfterBlank(u));
  const Fst twoDigits = compose(sequence({byte_of("123456789"), anyDigit()}), tensAndUnits(""));
  const Fst threeDigits = sequence({hundreds(), unite({remove("00"), tensAndUnits(kind == LastGroup::Plain ? "" : "and ")})});
  return unite({mapOf(units), twoDigits, threeDigits});
}

// The blank before the first word taken out.
Fst withoutFirstBlank(const Fst& said) { return optimize(compose(said, sequence({remove(" "), star(byte_except(""))}))); }

// Groups of three digits ("," between them when `commas`), up to `laterGroups` after the first
// (which has no leading zero), each group's scale said after it; `last` says the last group.
Fst groupedNumber(bool commas, LastGroup last, std::size_t laterGroups = kLaterGroups) {
  static const std::array<const char*, kOrdinalLaterGroups> kScales = {"thousand",    "million",    "billion", "trillion",
                                                                       "quadrillion", "quintillion"};
  // rest[k]: the k groups after the first, the last of them said as `last`.
  std::vector<Fst> rest{bytes("")};
  for (std::size_t k = 1; k <= laterGroups; ++k) {
    const Fst group = k == 1 ? groupSaid(last) : sequence({groupSaid(LastGroup::Plain), insert(std::string(" ") + kScales[k - 2])});
    rest.push_back(chain({commas ? remove(",") : bytes(""), unite({remove("000"), group}), rest[k - 1]}));
  }
  std::vector<Fst> lengths;
  for (std::size_t later = 1; later <= laterGroups; ++later) {
    lengths.push_back(chain({belowThousandSaid(LastGroup::Plain), insert(std::string(" ") + kScales[later - 1]), rest[later]}));
  }
  return withoutFirstBlank(unite(lengths));
}

Fst numbersBelow(unsigned below, const std::function<std::string(unsigned)>& speak) {
  Pairs pairs;
  for (unsigned v = 0; v < below; ++v) pairs.emplace_back(std::to_string(v), speak(v));
  return mapOf(pairs);
}

std::string andWords(unsigned v) { return words::number_to_words_and(v); }
std::string plainWords(unsigned v) { return words::number_to_words(v); }

// A whole number, leading zeros dropped ("007" is seven), its groups with or without commas.
Fst wholeNumberSaid(LastGroup kind) {
  const Fst magnitude = unite({withoutFirstBlank(belowThousandSaid(kind)), groupedNumber(false, kind), groupedNumber(true, kind)});
  const Fst noLeadingZero = sequence({byte_except("0"), star(byte_of("0123456789,"))});
  return optimize(unite({sequence({remove(star(bytes("0"))), compose(noLeadingZero, magnitude)}),
                         cross(plus(bytes("0")), bytes("zero"))}));
}

// With "and" in its last group ("101" is one hundred and one).
Fst wholeNumber() {
  static const Fst number = wholeNumberSaid(LastGroup::AndAfterHundreds);
  return number;
}

// The words of a number without a sign: below ten thousand and in groups with commas as a
// number, leading zeros and other long runs digit by digit.
Fst cardinalWords() {
  const Fst longDigits = unite({sequence({bytes("0"), plus(anyDigit())}),
                                sequence({anyDigit(), anyDigit(), anyDigit(), anyDigit(), anyDigit(), star(anyDigit())})});
  return unite({numbersBelow(10000, andWords), compose(longDigits, spelledDigits()), groupedNumber(true, LastGroup::AndAfterHundreds)});
}

Fst cardinal() {
  const Fst negative = chain({remove("-"), insert("negative: \"true\" "), field("integer", wholeNumber())});
  return unite({token("cardinal", field("integer", cardinalWords())), token("cardinal", negative)});
}

// Digit strings without a leading zero of the same length as `most` and not above it.
Fst atMost(const std::string& most) {
  std::vector<Fst> below{bytes(most)};
  for (std::size_t i = 0; i < most.size(); ++i) {
    std::string smaller;
    for (char d = i == 0 ? '1' : '0'; d < most[i]; ++d) smaller += d;
    if (smaller.empty()) continue;
    std::vector<Fst> parts{bytes(most.substr(0, i)), byte_of(smaller)};
    for (std::size_t j = i + 1; j < most.size(); ++j) parts.push_back(anyDigit());
    below.push_back(chain(parts));
  }
  return optimize(unite(below));
}

// Ordinals as the hand-written ordinal grammar reads them: any 64-bit number, commas and leading
// zeros dropped ("1,000,000th" -> "one millionth", "05th" -> "fifth"); a suffix that does not fit
// the number is said after it, the number as words up to 99 and digit by digit beyond ("22th" ->
// "twenty two th", "1000st" -> "one zero zero zero st").
Fst ordinal() {
  const Fst suffix = byte_of("stndrh");
  const Fst suffixes = unite({bytes("st"), bytes("nd"), bytes("rd"), bytes("th")});
  // The commas go first, so that the rest reads digits and the suffix.
  const Fst withoutCommas = chain({anyDigit(), star(unite({anyDigit(), remove(",")})), suffixes});
  // The ending that fits each last two digits ("1st", "11th", "...12th", "...22nd").
  std::vector<Fst> fitting, wrong;
  Pairs smallWrong;
  for (unsigned v = 0; v < 100; ++v) {
    for (const char* ending : {"st", "nd", "rd", "th"}) {
      const bool fits = *words::ordinal::parse(std::to_string(v) + ending) == words::ordinal::number_to_ordinal_words(v);
      std::vector<Fst>& endings = fits ? fitting : wrong;
      if (v < 10) endings.push_back(bytes(std::to_string(v) + ending));
      endings.push_back(chain({star(anyDigit()), bytes(padded(v, 2) + ending)}));
      if (!fits) smallWrong.emplace_back(std::to_string(v) + ending, plainWords(v) + " " + ending);
    }
  }
  const Fst nonZero = byte_of("123456789");
  // Without its leading zeros, a number of at most 18 digits or one of 19 up to 2^63 - 1.
  const Fst significant = unite({sequence({nonZero, upTo(17, anyDigit())}), atMost("9223372036854775807")});
  const Fst value = unite({sequence({remove(star(bytes("0"))),
                                     compose(significant, unite({withoutFirstBlank(belowThousandSaid(LastGroup::Plain)),
                                                                 groupedNumber(false, LastGroup::Plain, kOrdinalLaterGroups)}))}),
                           cross(plus(bytes("0")), bytes("zero"))});
  const Fst right = compose(optimize(unite(fitting)), sequence({value, remove(sequence({suffix, suffix}))}));
  // A wrong ending: up to 99 as words, from 100 on every digit (leading zeros too).
  const Fst wrongEnding = optimize(unite(wrong));
  const Fst wrongSmall = compose(wrongEnding, sequence({remove(star(bytes("0"))), mapOf(smallWrong)}));
  const Fst large = chain({star(bytes("0")), unite({chain({nonZero, anyDigit(), anyDigit(), upTo(15, anyDigit())}),
                                                    atMost("9223372036854775807")}),
                           suffixes});
  const Fst wrongLarge = compose(compose(wrongEnding, large), chain({spelledDigits(), insert(" "), suffixes}));
  const Fst spokenWrong = chain({insert("tokens { name: \""), unite({wrongSmall, wrongLarge}), insert("\" } ")});
  const Fst fittingOrdinal = compose(withoutCommas, token("ordinal", field("integer", right)));
  // Joined by a hyphen to the word it ranks ("3rd-floor", "21st-century"): the ordinal and the
  // word; only an ordinal whose suffix fits ("3th-floor" is a code).
  const Fst ranked = chain({fittingOrdinal, remove("-"), insert("tokens { name: \""), plus(anyLetter()), insert("\" } ")});
  return unite({compose(withoutCommas, unite({token("ordinal", field("integer", right)), spokenWrong})), ranked});
}

Fst decimal() {
  const Fst integer = compose(plus(anyDigit()), wholeNumberSaid(LastGroup::Plain));
  const Fst body = chain({optional(field("integer_part", integer)), remove("."), field("fractional_part", spelledDigits())});
  return unite({token("decimal", body), token("decimal", chain({remove("-"), insert("negative: \"true\" "), body}))});
}

// The whole amount of money the hand-written money reading says: "1005" -> "one thousand and
// five"; from ten thousand on, the thousands and above plainly, the last group as below them
// ("$2,000,000", "$12,345" -> "twelve thousand three hundred and forty five dollars"). Its commas
// are taken out wherever they stand between digits ("$5,50" is five hundred and fifty dollars).
Fst wholeAmount() {
  const Fst commasOut = chain({byte_of("123456789"), star(unite({anyDigit(), sequence({remove(","), anyDigit()})}))});
  return compose(commasOut, unite({withoutFirstBlank(belowThousandSaid(LastGroup::AndAfterHundreds)),
                                   groupedNumber(false, LastGroup::AndAlways)}));
}

// An amount after its currency's sign or code ("$5", "USD5"), or, with `codeAfter`, before a blank
// and a code of letters ("5 USD", "2.50 USD").
Fst money(bool codeAfter = false) {
  Pairs minors;
  for (unsigned v = 1; v < 100; ++v) {
    minors.emplace_back("." + padded(v, 2), plainWords(v));
    if (v % 10 == 0) minors.emplace_back("." + std::to_string(v / 10), plainWords(v));
  }
  const Fst majorAmount = wholeAmount();
  // Zeros after the cents count for nothing ("$1.500" is one dollar fifty cents).
  const Fst zeros = remove(star(bytes("0")));
  const Fst minorAmount = sequence({mapOf(minors), zeros});
  // A full stop after the amount ends the sentence: it is a token of its own ("$5." -> "five dollars.").
  const Fst pointZeros = sequence({bytes("."), plus(bytes("0"))});
  const Fst noMinor = remove(unite({bytes(""), pointZeros}));
  const Fst zeroMajor = remove(unite({bytes(""), bytes("0")}));
  // Three digits or more before the trailing zeros: the amount and its point said as a number
  // ("$5.999" -> "five point nine nine nine dollars", "$.125" -> "point one two five dollars").
  const Fst longFraction = compose(chain({anyDigit(), anyDigit(), star(anyDigit()), byte_of("123456789"), star(bytes("0"))}), spelledDigits());
  const Fst pointed = chain({unite({sequence({majorAmount, insert(" ")}), cross(plus(bytes("0")), bytes("zero ")), bytes("")}),
                             cross(".", "point "), longFraction});
  std::vector<Fst> readings;
  const auto major = [&](const Fst& amount, std::string_view name) {
    return chain({field("integer_part", amount), insert("currency_maj: \"" + std::string(name) + "\" ")});
  };
  const auto minor = [&](const Fst& amount, std::string_view name) {
    return chain({field("fractional_part", amount), insert("currency_min: \"" + std::string(name) + "\" ")});
  };
  for (const auto& c : words::money::currencies()) {
    if (codeAfter && !words::money::is_code(c)) continue;
    const Fst majorOne = major(cross("1", "one"), c.majorOne);
    const Fst majorOther = weighted(major(majorAmount, c.majorOther), kPluralWeight);
    const Fst minorOne = minor(sequence({cross(".01", "one"), zeros}), c.minorOne);
    const Fst minorOther = weighted(minor(minorAmount, c.minorOther), kPluralWeight);
    const Fst majors = unite({majorOne, majorOther});
    const Fst minorsRead = unite({minorOne, minorOther});
    const Fst amounts = unite({sequence({majors, noMinor}), sequence({majors, minorsRead}), sequence({zeroMajor, minorsRead}),
                               chain({remove("0"), noMinor, insert("integer_part: \"zero\" currency_maj: \"" + std::string(c.majorOther) + "\" ")}),
                               chain({remove(pointZeros), insert("integer_part: \"zero\" currency_maj: \"" + std::string(c.majorOther) + "\" ")}),
                               major(pointed, c.majorOther)});
    const Fst preserved = insert("preserve_order: true ");
    readings.push_back(codeAfter ? chain({amounts, remove(" " + std::string(c.symbol)), preserved}) : chain({remove(c.symbol), amounts, preserved}));
  }
  return token("money", unite(readings));
}

// An amount with a scale word or letter: "$1.2 million", "$5m", "$3B", "\xE2\x82\xB9" "5 lakh" (the blank before the
// scale, and a code of letters after it, "5 million USD", read by the joined reading). The currency
// is always plural after a scale.
Fst scaledMoney(bool joined) {
  std::vector<Fst> scales;
  for (const auto& [written, said] : words::money::scale_words()) scales.push_back(cross(written, said));
  for (const auto& [letter, scale] : {std::pair<const char*, const char*>{"b", "billion"}, {"bn", "billion"}, {"k", "thousand"},
                                      {"m", "million"}, {"t", "trillion"}}) {
    scales.push_back(cross(anyCase(letter), bytes(scale)));
  }
  const Fst whole = wholeNumberSaid(LastGroup::Plain);
  const Fst pointed = chain({compose(plus(anyDigit()), whole), cross(".", " point "), spelledDigits()});
  const Fst amount = chain({unite({whole, pointed}), joined ? cross(" ", " ") : insert(" "), unite(scales)});
  std::vector<Fst> readings;
  for (const auto& c : words::money::currencies()) {
    const Fst currency = insert("currency_maj: \"" + std::string(c.majorOther) + "\" preserve_order: true ");
    readings.push_back(chain({remove(c.symbol), field("integer_part", amount), currency}));
    if (joined && words::money::is_code(c)) readings.push_back(chain({field("integer_part", amount), remove(" " + std::string(c.symbol)), currency}));
  }
  return token("money", unite(readings));
}

// "/" and the unit or time word a rate is per ("/kg" -> "per kilogram", "/hr" -> "per hour"), its
// words tokens of their own.
Fst perUnit() {
  std::vector<Fst> units;
  for (const auto& [written, spoken] : words::measure::per_words()) {
    units.push_back(chain({remove("/" + std::string(written)), insert("tokens { name: \"per\" } tokens { name: \""),
                           insert(spoken), insert("\" } ")}));
  }
  return unite(units);
}

// An amount per a unit or time word ("$15/hr", "$15/hour", "$3/kg", "$50k/year").
Fst moneyPerUnit() { return chain({unite({money(), scaledMoney(false)}), perUnit()}); }

// A minus before the currency ("-$5" -> "minus five dollars").
Fst negativeMoney() {
  return chain({remove("-"), insert("tokens { name: \"minus\" } "), unite({money(), scaledMoney(false), moneyPerUnit()})});
}

Fst time(bool joined) {
  Pairs hours;
  for (unsigned h = 0; h < 24; ++h) {
    hours.emplace_back(std::to_string(h), plainWords(h));
    if (h < 10) hours.emplace_back(padded(h, 2), plainWords(h));
  }
  Pairs minutes, oneDigitMinutes;
  for (unsigned m = 1; m < 60; ++m) {
    minutes.emplace_back(padded(m, 2), m < 10 ? "oh " + plainWords(m) : plainWords(m));
    if (m < 10) oneDigitMinutes.emplace_back(std::to_string(m), "oh " + plainWords(m));
  }
  const Fst hour = field("hours", mapOf(hours));
  // A clock writes its minutes with two digits: "3:2" alone is a ratio, a time only with a half of
  // the day or a zone after it. The day ends at 24:00.
  const Fst minute = unite({sequence({remove(":"), field("minutes", mapOf(minutes))}), remove(":00")});
  const Fst endOfDay = sequence({field("hours", cross("24", plainWords(24))), remove(":00")});
  if (!joined) return token("time", unite({sequence({hour, minute}), endOfDay}));
  const Fst anyMinute = unite({minute, sequence({remove(":"), field("minutes", mapOf(oneDigitMinutes))}), remove(":0")});
  // Minutes after a dot, the British way, only with a half of the day after them ("10.30 am").
  const Fst dottedMinute = unite({sequence({remove("."), field("minutes", unite({mapOf(minutes), mapOf(oneDigitMinutes)}))}),
                                  remove(unite({bytes(".00"), bytes(".0")}))});
  // The halves of the hand-written time grammar and their capitals; "p.m." is read with its dot,
  // which gives the sentence its stop back when the half ends the reading before a capitalised word.
  std::vector<Fst> halves, lastHalves;
  for (const auto& [written, spoken] : words::time::halves_of_day()) {
    const float weight = written.back() == '.' ? kWithItsDot : 0.0f;
    const std::string said(spoken);
    halves.push_back(weighted(cross(written, said), weight));
    lastHalves.push_back(weighted(cross(written, said + std::string(words::whitelist::ends_phrase(written) ? kStopMark : "")), weight));
  }
  for (const char* capitals : {"AM", "PM"}) {
    halves.push_back(bytes(capitals));
    lastHalves.push_back(bytes(capitals));
  }
  const Fst suffix = sequence({optional(remove(" ")), field("suffix", unite(halves))});
  const Fst lastSuffix = sequence({optional(remove(" ")), field("suffix", unite(lastHalves))});
  // A zone after the time ("5:30 pm EST"): its blank is worth more than a token of its own.
  std::vector<Fst> zones;
  for (const char* zone : {"est", "pst", "cst", "mst", "gmt", "utc"}) {
    const std::string name(zone);
    const std::string dotted{name[0], '.', name[1], '.', name[2]};
    std::string upper = name;
    for (auto& c : upper) c = static_cast<char>(c - 'a' + 'A');
    zones.push_back(cross(unite({anyCase(name), anyCase(dotted)}), bytes(upper)));
  }
  const Fst zone = sequence({unite({weighted(remove(" "), kClassWeight - 0.01f), bytes("")}), field("zone", unite(zones))});
  return token("time", unite({chain({hour, anyMinute, lastSuffix}), chain({hour, dottedMinute, lastSuffix}), chain({hour, lastSuffix}),
                              chain({hour, anyMinute, suffix, zone}), chain({hour, dottedMinute, suffix, zone}),
                              chain({hour, suffix, zone}), chain({hour, anyMinute, zone})}));
}

// A clock with seconds ("23:59:59"): hours 0 to 23, minutes and seconds of two digits, said as
// the hand-written time grammar says a time taken ("twenty three hours fifty nine minutes and fifty
// nine seconds"), seconds of zero unsaid ("1:45:00", and minutes of zero before them, "2:00:00";
// "0:00:00" is "zero seconds").
// Seconds with a decimal make a time taken of hours, minutes and seconds ("2:15:30.5") or of a
// lap's minutes and seconds, the minutes unsaid where they are zero ("1:23.456", "0:10.49").
Fst clockWithSeconds() {
  Pairs hours, minutes, laterMinutes, laterSeconds, bareSeconds, lapMinutes;
  for (unsigned h = 0; h < 24; ++h) {
    hours.emplace_back(std::to_string(h), words::time::length_words(h, "hour"));
    if (h < 10) hours.emplace_back(padded(h, 2), words::time::length_words(h, "hour"));
  }
  const Pairs laterHours(hours.begin() + 2, hours.end());  // past "0" and "00"
  for (unsigned m = 0; m < 60; ++m) {
    minutes.emplace_back(padded(m, 2), words::time::length_words(m, "minute"));
    bareSeconds.emplace_back(padded(m, 2), plainWords(m));
    if (m == 0) continue;
    laterMinutes.emplace_back(padded(m, 2), words::time::length_words(m, "minute"));
    laterSeconds.emplace_back(padded(m, 2), words::time::length_words(m, "second"));
    lapMinutes.emplace_back(std::to_string(m), words::time::length_words(m, "minute") + " ");
    if (m < 10) lapMinutes.emplace_back(padded(m, 2), words::time::length_words(m, "minute") + " ");
  }
  const Fst decimalSeconds = chain({mapOf(bareSeconds), cross(".", " point "), spelledDigits(), insert(" seconds")});
  const Fst hoursAndMinutes = chain({mapOf(hours), cross(":", " "), mapOf(minutes)});
  const Fst taken = unite({chain({hoursAndMinutes, cross(":", " and "), mapOf(laterSeconds)}),
                           chain({mapOf(hours), cross(":", " "), mapOf(laterMinutes), remove(":00")}),
                           chain({mapOf(laterHours), remove(":00:00")}),
                           cross(unite({bytes("0:00:00"), bytes("00:00:00")}), bytes(words::time::duration_words(0, 0, 0))),
                           chain({hoursAndMinutes, cross(":", " and "), decimalSeconds}),
                           chain({unite({mapOf(lapMinutes), remove(unite({bytes("0"), bytes("00")}))}), remove(":"), decimalSeconds})});
  return chain({insert("tokens { name: \""), taken, insert("\" } ")});
}

// Numbers joined by ":" ("3:2", "16:9", "1:2:3", "1:25,000", "1:1.5"), "to" said between them, as
// the hand-written ratio grammar reads them: two or three sides, each a whole number with its
// thousands grouped by commas or not, or a decimal, none with a leading zero but in a clock's
// shape, where two digits are a count ("25:00" is "twenty five to zero"); three not in a clock's
// shape (two digits after each colon: a time or none); and a time of the same text the better
// reading ("10:30").
Fst ratio() {
  const Fst digit = anyDigit(), first = byte_of("123456789");
  const Fst twoDigits = sequence({first, digit});
  const Fst whole = unite({bytes("0"), sequence({first, star(digit)})});
  const Fst grouped = chain({first, upTo(2, digit), plus(chain({bytes(","), digit, digit, digit}))});
  const Fst decimalSide = chain({whole, bytes("."), plus(digit)});
  const Fst otherLength = unite({bytes("0"), first, chain({first, digit, plus(digit)}), grouped, decimalSide});
  const Fst written = unite({twoDigits, otherLength});
  const Fst colon = bytes(":");
  const Fst clock = chain({digit, optional(digit), colon, digit, digit});
  const Fst shape = unite({chain({written, colon, written}), chain({written, colon, otherLength, colon, written}),
                           chain({written, colon, twoDigits, colon, otherLength}), clock});
  const Fst anyTwoDigits = sequence({digit, digit});
  const Fst side = unite({token("cardinal", field("integer", compose(unite({whole, anyTwoDigits, grouped}), wholeNumber()))),
                          compose(decimalSide, decimal())});
  const Fst to = sequence({remove(":"), insert("tokens { name: \"to\" } ")});
  return compose(shape, chain({side, to, side, optional(sequence({to, side}))}));
}

// The numbers of decades: "00", "10" to "90", "1000" to "9990" in tens.
std::vector<std::string> decadeNumbers() {
  std::vector<std::string> numbers{"00"};
  for (unsigned y = 10; y <= 9990; y += 10) {
    if (y < 100 || y >= 1000) numbers.push_back(std::to_string(y));
  }
  return numbers;
}

// Decades written with an s, an apostrophe before them or not ("1990s", "'90s"), as the
// hand-written date grammar says them.
Pairs decadesWritten() {
  Pairs decades;
  for (const std::string& number : decadeNumbers()) {
    for (const std::string& text : {number + "s", "'" + number + "s"}) {
      if (const auto said = words::date::parse(text)) decades.emplace_back(text, *said);
    }
  }
  return decades;
}

Fst date() {
  Pairs months, days, years, bareYears;
  for (unsigned m = 1; m <= 12; ++m) {
    months.emplace_back(std::to_string(m), *words::date::month_by_number(m));
    if (m < 10) months.emplace_back(padded(m, 2), *words::date::month_by_number(m));
  }
  for (unsigned d = 1; d <= 31; ++d) {
    days.emplace_back(std::to_string(d), words::date::day_ordinal(d));
    if (d < 10) days.emplace_back(padded(d, 2), words::date::day_ordinal(d));
  }
  for (unsigned y = 0; y <= 9999; ++y) {
    years.emplace_back(padded(y, 4), words::date::verbalize_year(y));
    if (y >= 1000 && y <= 2099 && y % 100 != 0) bareYears.emplace_back(std::to_string(y), words::date::verbalize_year(y));
  }
  Pairs shortYears = years, laterDays;
  for (unsigned y = 0; y < 100; ++y) shortYears.emplace_back(padded(y, 2), *words::date::speak_short_year(padded(y, 2)));
  for (unsigned d = 13; d <= 31; ++d) laterDays.emplace_back(std::to_string(d), words::date::day_ordinal(d));
  const Fst month = field("month", mapOf(months));
  const Fst day = field("day", mapOf(days));
  // Month first ("3/15/2020", "5-6-21"), the day first when it cannot be a month ("15/03/2020",
  // spoken "the fifteenth of march twenty twenty"), or the year first ("2024-03-05"); the same
  // mark twice.
  std::vector<Fst> numeric;
  for (const char* mark : {"/", "-", "."}) {
    const Fst sep = remove(mark);
    numeric.push_back(chain({month, sep, day, sep, field("year", mapOf(shortYears))}));
    numeric.push_back(chain({field("day", mapOf(laterDays)), sep, month, sep, field("year", mapOf(shortYears)),
                             insert("preserve_order: true ")}));
    numeric.push_back(chain({field("year", mapOf(years)), sep, month, sep, day}));
  }
  // Decades: "1990s", "'90s", "80s", "80's", and years written short ("'08"), as the hand-written date
  // grammar says them.
  Pairs decades = decadesWritten();
  // With an apostrophe before the s ("1960's", "80’s"), said as the decade.
  for (const std::string& number : decadeNumbers()) {
    if (const auto said = words::date::parse(number + "s")) {
      for (const char* apostrophe : {"'", "\xE2\x80\x99"}) decades.emplace_back(number + apostrophe + "s", *said);
    }
  }
  for (unsigned y = 0; y < 100; ++y) decades.emplace_back("'" + padded(y, 2), *words::date::parse("'" + padded(y, 2)));
  // A month and a day past twelve ("12/25"), which the hand-written date grammar reads as a date.
  Pairs monthsAndDays;
  for (unsigned m = 1; m <= 12; ++m) {
    for (unsigned d = 13; d <= 31; ++d) {
      for (const std::string& month : {std::to_string(m), padded(m, 2)}) {
        if (const auto said = words::date::parse(month + "/" + std::to_string(d))) monthsAndDays.emplace_back(month + "/" + std::to_string(d), *said);
      }
    }
  }
  numeric.push_back(field("year", mapOf(monthsAndDays)));
  return unite({weighted(token("date", unite(numeric)), kNumericDateWeight - kClassWeight), token("date", field("year", mapOf(decades))),
                weighted(token("date", field("year", mapOf(bareYears))), kYearWeight - kClassWeight)});
}

// Dates with a month word: "March 5", "Jan. 5 2020", "5 March 2021", "the 1st of..." is not one
// (four words). A day before the month is spoken "the fifth of march". Each blank inside is worth
// more than the tokens it joins; a year after a comma is a token of its own.
Fst wordedDate() {
  // A capitalised month leaves the capital mark ("etc. May 5": the stop stays before "may").
  const auto month = [](std::string_view written, const Fst& after, const std::string& name) {
    const Fst lower = sequence({bytes(std::string(1, written[0])), anyCase(written.substr(1))});
    const Fst capital = sequence({bytes(std::string(1, static_cast<char>(written[0] - 'a' + 'A'))), anyCase(written.substr(1))});
    return unite({cross(sequence({lower, after}), bytes(name)), cross(sequence({capital, after}), bytes(std::string(kCapitalMark) + name))});
  };
  std::vector<Fst> months;
  for (unsigned m = 1; m <= 12; ++m) {
    const std::string name = *words::date::month_by_number(m);
    months.push_back(month(name, bytes(""), name));
    const std::string abbreviation = m == 9 ? "sept" : name.substr(0, 3);
    if (abbreviation != name) months.push_back(month(abbreviation, optional(bytes(".")), name));
    if (m == 9) months.push_back(month("sep", optional(bytes(".")), name));
  }
  Pairs days;
  for (unsigned d = 1; d <= 31; ++d) {
    for (const char* suffix : {"", "st", "nd", "rd", "th"}) {
      days.emplace_back(std::to_string(d) + suffix, words::date::day_ordinal(d));
      if (d < 10) days.emplace_back("0" + std::to_string(d) + suffix, words::date::day_ordinal(d));
    }
  }
  Pairs years;
  for (unsigned y = 0; y <= 9999; ++y) years.emplace_back(padded(y, 4), words::date::verbalize_year(y));
  const Fst monthWord = field("month", unite(months));
  const Fst day = field("day", mapOf(days));
  const Fst blank = unite({weighted(remove(" "), kClassWeight - 0.01f), remove("-")});
  const Fst yearBlank = unite({weighted(remove(" "), kYearWeight - 0.05f), remove("-")});
  const Fst year = optional(sequence({yearBlank, field("year", mapOf(years))}));
  const Fst flag = insert("preserve_order: true ");
  const Fst monthFirst = chain({monthWord, blank, day, year});
  const Fst dayFirst = chain({optional(sequence({remove("the"), blank})), day, blank, monthWord, year});
  return unite({token("date", sequence({monthFirst, flag})), token("date", sequence({dayFirst, flag}))});
}

// Codes of digit and capital-letter parts between dashes, at least one of each: "1-800-FLOWERS"
// -> "one, eight hundred, FLOWERS" (a comma after a number, a blank after letters).
Fst letteredTelephone() {
  const Fst capital = byte_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  const Fst number = compose(plus(anyDigit()), wholeNumberSaid(LastGroup::Plain));
  const Fst letters = plus(capital);
  const Fst notLast = unite({sequence({number, cross("-", ", ")}), sequence({letters, cross("-", " ")})});
  const Fst parts = chain({notLast, plus(notLast), unite({number, letters})});
  const Fst anything = star(byte_except(""));
  const Fst both = unite({chain({anything, anyDigit(), anything, capital, anything}),
                          chain({anything, capital, anything, anyDigit(), anything})});
  return token("telephone", field("number_part", compose(both, parts)));
}

Fst ordinalWords();

// A denominator's words, singular after a numerator of one or plural ("1/3" third, "2/3" thirds),
// as the hand-written fraction grammar says them: its leading zeros dropped, "over one" for one,
// and an ordinal's suffix or a plural's "s" after it dropped ("1/3rd", "3/4s").
Fst denominatorWords(bool one) {
  Pairs small;
  for (unsigned d = 0; d < 10000; ++d) {
    std::string word;
    if (d == 1) word = "over one";
    else if (d == 2) word = one ? "half" : "halves";
    else if (d == 3) word = one ? "third" : "thirds";
    else if (d == 4) word = one ? "quarter" : "quarters";
    else word = words::ordinal::number_to_ordinal_words(d) + (one ? "" : "s");
    small.emplace_back(std::to_string(d), word);
  }
  // From ten thousand on, the ordinal of the number's words.
  const Fst large = compose(compose(chain({byte_of("123456789"), anyDigit(), anyDigit(), anyDigit(), plus(anyDigit())}),
                                    wholeNumberSaid(LastGroup::Plain)),
                            sequence({ordinalWords(), one ? bytes("") : insert("s")}));
  std::vector<Fst> suffixes;
  for (const std::string_view suffix : words::fraction::denominator_suffixes()) suffixes.push_back(anyCase(suffix));
  const Fst suffix = unite(suffixes);
  return chain({remove(star(bytes("0"))), unite({mapOf(small), large}), optional(remove(suffix))});
}

// A fraction's words as the numerator, a blank and the denominator ("3/4" -> "three quarters"),
// each a field of the fraction token or, without `fields`, plain words.
Fst fractionWords(bool fields) {
  const auto part = [&](const char* name, const Fst& words) { return fields ? field(name, words) : words; };
  const Fst minus = optional(cross("-", "minus "));
  const Fst numerator = sequence({minus, compose(plus(anyDigit()), wholeNumberSaid(LastGroup::Plain))});
  const Fst one = chain({part("numerator", sequence({minus, cross(sequence({star(bytes("0")), bytes("1")}), bytes("one"))})), remove("/"),
                         fields ? bytes("") : insert(" "), part("denominator", denominatorWords(true))});
  const Fst other = chain({part("numerator", numerator), remove("/"), fields ? bytes("") : insert(" "),
                           part("denominator", denominatorWords(false))});
  return unite({one, weighted(other, kPluralWeight)});
}

Fst fraction() { return token("fraction", fractionWords(true)); }

// Two numbers of two digits that make a hundred are a split, said as the two numbers ("50/50" ->
// "fifty fifty", "60/40").
Fst split() {
  Pairs splits;
  for (unsigned left = 10; left <= 90; ++left) {
    splits.emplace_back(std::to_string(left) + "/" + std::to_string(100 - left), plainWords(left) + " " + plainWords(100 - left));
  }
  return chain({insert("tokens { name: \""), mapOf(splits), insert("\" } ")});
}

// Two years in a row parted by a slash, as a season names them ("2020/21" -> "twenty twenty to
// twenty one", "1999/2000"): the hand-written reading of each such pair.
Fst season() {
  Pairs seasons;
  for (unsigned first = 1000; first < 2099; ++first) {
    for (const std::string& second : {padded((first + 1) % 100, 2), std::to_string(first + 1)}) {
      const std::string written = std::to_string(first) + "/" + second;
      if (const auto said = words::date::season(written)) seasons.emplace_back(written, *said);
    }
  }
  return chain({insert("tokens { name: \""), mapOf(seasons), insert("\" } ")});
}

// A hash right before a whole number is "number" ("#1 hit" -> "number one hit"); alone or before
// letters it is said, as the hand-written word class says it ("#tag" -> "hash tag").
Fst numberAfterHash() { return chain({remove("#"), insert("tokens { name: \"number\" } "), compose(plus(anyDigit()), cardinal())}); }
Fst hashWord() {
  return chain({insert("tokens { name: \""), cross("#", "hash"), optional(sequence({insert(" "), plus(anyLetter())})), insert("\" } ")});
}

// The measure token's fields.
std::string unitsField(std::string_view words) { return "units: \"" + std::string(words) + "\" preserve_order: true "; }
Fst signedNumber(const Fst& said) {
  const Fst sign = optional(chain({remove("-"), insert("negative: \"true\" ")}));
  return chain({insert("cardinal { "), sign, field("integer", said), insert("} ")});
}
// "2.5": the digits after the point one by one, the whole part's thousands grouped by commas or
// not ("21,000.5"); without a whole part, zero (".5 km").
Fst pointedNumber() {
  return chain({unite({compose(plus(byte_of("0123456789,")), wholeNumber()), insert("zero")}), cross(".", " point "), spelledDigits()});
}

Fst measure(bool joined) {
  // Attached ("5km") only for units of more than one letter and without a blank; after a blank
  // ("5 km", a reading of two pieces) every unit, and a unit that is also a word ("in") only after a
  // decimal number. A unit of two words is a reading of two pieces attached too ("5sq ft"); "60/s"
  // is "sixty per second". A unit written short takes in the dot after it ("5 min."), which the
  // post-process gives back as a full stop before a capital.
  Pairs singular, plural, dottedSingular, dottedPlural, spacedSingular, spacedPlural, pointedOnly, hyphened, per;
  for (const auto& [key, unit] : words::measure::UNITS()) {
    const std::string written(key);
    const bool singleLetter = !words::measure::attaches_to_number(key);
    const bool spaced = written.find(' ') != std::string::npos;
    const bool shortened = words::whitelist::is_shortened(key);
    if (joined && words::measure::only_attached(key)) continue;
    if (joined && spaced) {
      spacedSingular.emplace_back(written, unitsField(unit.singular));
      spacedPlural.emplace_back(written, unitsField(unit.plural));
    }
    if (!joined && (singleLetter || spaced)) continue;
    if (!joined && words::measure::is_also_a_word(key)) hyphened.emplace_back("-" + written, unitsField(unit.singular));
    if (joined && words::measure::is_also_a_word(key)) {
      pointedOnly.emplace_back(written, unitsField(unit.plural));
      if (shortened) pointedOnly.emplace_back(written + ".", unitsField(std::string(unit.plural) + std::string(kStopMark)));
      continue;
    }
    singular.emplace_back(written, unitsField(unit.singular));
    plural.emplace_back(written, unitsField(unit.plural));
    if (shortened) {
      dottedSingular.emplace_back(written + ".", unitsField(std::string(unit.singular) + std::string(kStopMark)));
      dottedPlural.emplace_back(written + ".", unitsField(std::string(unit.plural) + std::string(kStopMark)));
    }
  }
  if (!joined) {
    for (const auto& [written, word] : words::measure::per_words()) per.emplace_back("/" + std::string(written), unitsField("per " + std::string(word)));
  }
  const Fst gap = joined ? remove(" ") : bytes("");
  const auto reading = [&](const Fst& said, const Pairs& units, const Pairs& dotted, const Pairs& attachedUnits) {
    const Fst apart = chain({signedNumber(said), gap, unite({mapOf(units), weighted(mapOf(dotted), kWithItsDot)})});
    return attachedUnits.empty() ? apart : unite({apart, sequence({signedNumber(said), mapOf(attachedUnits)})});
  };
  std::vector<Fst> readings{reading(cross("1", "one"), singular, dottedSingular, spacedSingular),
                            weighted(reading(unite({wholeNumber(), pointedNumber()}), plural, dottedPlural, spacedPlural), kPluralWeight)};
  if (joined) {
    std::vector<Fst> pointedUnits;
    for (const auto& [written, said] : pointedOnly) {
      pointedUnits.push_back(weighted(cross(written, said), written.back() == '.' ? kWithItsDot : 0.0f));
    }
    readings.push_back(weighted(chain({signedNumber(pointedNumber()), gap, unite(pointedUnits)}), kPluralWeight));
  } else {
    readings.push_back(chain({insert("cardinal { "), field("integer", wholeNumber()), insert("} "), mapOf(per)}));
    // "5-in": a unit that is also a word, made one by the hyphen, said as before a noun.
    readings.push_back(chain({insert("cardinal { "), field("integer", wholeNumber()), insert("} "), mapOf(hyphened)}));
  }
  return token("measure", unite(readings));
}

// A measure per a unit or time word ("5 kg/m", "5kg/m", "5 lbs/week"): a measure whose unit holds no
// slash of its own, a little worse than a unit that holds one ("10 m/s").
Fst measurePerUnit() {
  return weighted(chain({compose(star(byte_except("/")), unite({measure(true), measure(false)})), perUnit()}), -kWithItsDot);
}

// A number and one unit after a blank, whatever else the unit may be: the side of "2 x 4 in", the
// inches after feet.
Fst spacedMeasure(std::string_view key) {
  const auto& unit = words::measure::UNITS().at(key);
  const Fst written = remove(" " + std::string(key));
  return token("measure", unite({chain({signedNumber(cross("1", "one")), written, insert(unitsField(unit.singular))}),
                                 weighted(chain({signedNumber(unite({wholeNumber(), pointedNumber()})), written,
                                                 insert(unitsField(unit.plural))}),
                                          kPluralWeight)}));
}

// "5 ft 6 in": the inches after feet.
Fst feetAndInches() { return chain({spacedMeasure("ft"), weighted(remove(" "), kSidesWeight), spacedMeasure("in")}); }

// "5'11\"", "5' 11\"", "6'", "5′11″": whole feet written with a prime or an apostrophe, and after
// them, with or without a blank, the inches, 0 to 11, with a double prime or a quotation mark.
Fst primedFeetAndInches() {
  const auto& foot = words::measure::UNITS().at("ft");
  const auto& inch = words::measure::UNITS().at("in");
  const auto said = [](const Fst& number, const Fst& mark, std::string_view unit) {
    return token("measure", chain({insert("cardinal { "), field("integer", number), insert("} "), remove(mark), insert(unitsField(unit))}));
  };
  const Fst feetMark = unite({bytes("'"), bytes("\xE2\x80\xB2")});
  const Fst inchMark = unite({bytes("\""), bytes("\xE2\x80\xB3")});
  // Whole feet or inches without a leading zero ("05'" is no length).
  const Fst length = compose(unite({bytes("0"), sequence({byte_of("123456789"), star(anyDigit())})}), wholeNumber());
  const Fst feet = unite({said(cross("1", "one"), feetMark, foot.singular), weighted(said(length, feetMark, foot.plural), kPluralWeight)});
  Pairs inches;
  for (unsigned i = 0; i <= 11; ++i) {
    if (i != 1) inches.emplace_back(std::to_string(i), plainWords(i));
  }
  const Fst inchesSaid = unite({said(cross("1", "one"), inchMark, inch.singular), said(mapOf(inches), inchMark, inch.plural)});
  // Inches alone ("a 12\" pizza", "65″"); a quotation mark that closes a quote is read before the
  // grammar, which sees the number already in words.
  const Fst inchesAlone =
      unite({said(cross("1", "one"), inchMark, inch.singular), weighted(said(length, inchMark, inch.plural), kPluralWeight)});
  // After feet and a blank, a number past the inches' bound and the mark are no inches ("5' 12\"").
  const Fst pastBound = compose(unite({sequence({byte_of("023456789"), anyDigit()}), sequence({bytes("1"), byte_of("23456789")}),
                                       chain({anyDigit(), anyDigit(), plus(anyDigit())})}),
                                cardinal());
  const Fst feetAndNumber = chain({feet, weighted(remove(" "), kSidesWeight), pastBound, insert("tokens { name: \""), bytes("\""), insert("\" } ")});
  // Inches right after the foot mark without their own mark ("5'11"), worth less than with it.
  Pairs allInches;
  for (unsigned i = 0; i <= 11; ++i) allInches.emplace_back(std::to_string(i), plainWords(i));
  const Fst unmarkedInches = weighted(chain({feet, token("cardinal", field("integer", mapOf(allInches)))}), 0.01f);
  return unite({chain({feet, optional(sequence({optional(weighted(remove(" "), kSidesWeight)), inchesSaid}))}), inchesAlone, feetAndNumber,
                unmarkedInches});
}

// Sides joined by "x" or "by" ("12 x 8 x 4" -> "twelve by eight by four", "2 x 4 in", "2 in x 4
// in"): numbers, or numbers and their units; once one side has a unit, the last one has it too.
Fst sides() {
  const Fst by = chain({weighted(remove(" "), kSidesWeight), remove(unite({bytes("x"), bytes("X"), bytes("by")})), remove(" "),
                        insert("tokens { name: \"by\" } ")});
  const Fst bare = cardinal();
  std::vector<Fst> units{measure(true)};
  for (const auto& [key, unit] : words::measure::UNITS()) {
    if (words::measure::is_also_a_word(key)) units.push_back(spacedMeasure(key));
  }
  // A side and its unit are two pieces read together, worth a reading of their own.
  const Fst measured = weighted(unite(units), kClassWeight);
  // Lengths written with marks ("5'x10'", "5' x 10'"), an "x" between them with or without blanks.
  const Fst primedBy = chain({optional(weighted(remove(" "), kSidesWeight)), remove(unite({bytes("x"), bytes("X")})),
                              optional(remove(" ")), insert("tokens { name: \"by\" } ")});
  const Fst primed = primedFeetAndInches();
  return unite({chain({bare, plus(sequence({by, bare}))}), chain({plus(sequence({unite({bare, measured}), by})), measured}),
                chain({primed, plus(sequence({unite({by, primedBy}), primed}))})});
}

// Telephone numbers of seven digits or more in groups: "(555) 123-4567" -> "five five five, one
// two three, four five six seven", a leading "+" spoken "plus". Each blank inside the number is
// worth a little more than a token of its own, so that the groups are read together.
Fst telephone() {
  // Groups joined by single marks, a bracket closed around its group's digits, the last group
  // bare: "1988 (1988)" is no number.
  const Fst blank = weighted(remove(" "), kClassWeight - 0.01f);
  const Fst separator = unite({remove(byte_of("-.")), blank});
  const Fst group = spelledDigits();
  const Fst bracketed = chain({remove("("), group, remove(")")});
  const Fst before = unite({sequence({group, separator}), sequence({bracketed, optional(separator)})});
  const Fst number = sequence({plus(sequence({before, insert(", ")})), group});
  const Fst sevenDigits = chain({star(byte_except("0123456789")), anyDigit(), star(byte_except("0123456789")), anyDigit(),
                                 star(byte_except("0123456789")), anyDigit(), star(byte_except("0123456789")), anyDigit(),
                                 star(byte_except("0123456789")), anyDigit(), star(byte_except("0123456789")), anyDigit(),
                                 star(byte_except("0123456789")), anyDigit(), star(byte_except(""))});
  // One dot between two runs of digits is a decimal point ("555.1234", "314.1592"): only a
  // telephone word before it makes such a number a telephone number, and words are read before
  // the grammar ("call 555.1234").
  const Fst anything = star(byte_except(""));
  const Fst notOneDot = unite({chain({anything, byte_except("0123456789."), anything}),
                               chain({anything, bytes("."), anything, bytes("."), anything})});
  const Fst read = unite({number, sequence({remove("+"), insert("plus "), number})});
  return token("telephone", field("number_part", compose(notOneDot, compose(sevenDigits, read))));
}

// A fraction before a unit after a blank, as the hand-written measure grammar says it: a share of
// one unit ("1/2 tsp" -> "half a teaspoon", "3/4 tbsp" -> "three quarters of a tablespoon"), or
// after a whole number that many units ("1 1/2 tsp" -> "one and a half teaspoons"); not before a
// unit that is also a word, nor one of a rate.
Fst fractionOfUnit() {
  Pairs one, many;
  for (const auto& [key, unit] : words::measure::UNITS()) {
    if (words::measure::is_also_a_word(key) || words::measure::only_attached(key) || key.find('/') != std::string_view::npos) continue;
    one.emplace_back(" " + std::string(key), words::measure::with_article(unit.singular));
    many.emplace_back(" " + std::string(key), " " + std::string(unit.plural));
  }
  const Fst share = unite({cross("1/2", "half "), weighted(sequence({fractionWords(false), insert(" of ")}), 0.01f)});
  const Fst whole = compose(plus(anyDigit()), wholeNumberSaid(LastGroup::Plain));
  const Fst mixed = chain({whole, cross(" ", " and "), unite({cross("1/2", "a half"), weighted(fractionWords(false), 0.01f)})});
  // The whole number and the share are one reading, better than the number and a share of one.
  const Fst said = unite({chain({share, mapOf(one)}), weighted(chain({mixed, mapOf(many)}), kClassWeight - 0.01f)});
  return chain({insert("tokens { name: \""), said, insert("\" } ")});
}

// Mixed numbers: "2 1/2" -> "two and a half", "1 1/4" -> "one and one quarter" (the fraction's
// numerator field carries the whole number).
Fst mixedFraction() {
  Pairs singular, plural;
  for (unsigned d = 3; d <= 100; ++d) {
    const std::string one = d == 3 ? "third" : d == 4 ? "quarter" : words::ordinal::number_to_ordinal_words(d);
    singular.emplace_back(std::to_string(d), one);
    plural.emplace_back(std::to_string(d), d == 3 ? "thirds" : d == 4 ? "quarters" : one + "s");
  }
  plural.emplace_back("2", "halves");
  const Fst whole = sequence({optional(cross("-", "minus ")), compose(plus(anyDigit()), wholeNumberSaid(LastGroup::Plain))});
  const Fst numerator = [&] {
    const Fst one = chain({cross("1/", " and one\" denominator: \""), mapOf(singular)});
    const Fst half = cross("1/2", " and a\" denominator: \"half");
    const Fst other = chain({insert(" and "), numbersBelow(1000, plainWords), cross("/", "\" denominator: \""), mapOf(plural)});
    return unite({one, half, weighted(other, kPluralWeight)});
  }();
  return token("fraction", chain({insert("numerator: \""), whole, remove(" "), numerator, insert("\" ")}));
}

// Two readings joined by a dash ("1990-1995", "9am-5pm", "$5-$10", "5-10 km", "3-5"), a plus
// ("1+1") or a rate ("$15/hr"): the readings are tokens of their own with the joining word
// between them, the first kind that reads both sides winning.
Fst joinedReadings(bool joined) {
  const auto word = [](const std::string& spoken) { return insert("tokens { name: \"" + spoken + "\" } "); };
  const Fst to = sequence({remove("-"), word("to")});
  Pairs years;
  for (unsigned y = 0; y <= 9999; ++y) years.emplace_back(padded(y, 4), words::date::verbalize_year(y));
  const Fst year = token("date", field("year", mapOf(years)));
  const Fst number = cardinal();
  const Fst decade = token("date", field("year", mapOf(decadesWritten())));
  const Fst times = unite({time(false), time(true)});
  // An hour before a time with a half of the day or a zone shares it ("5-6 pm").
  Pairs clockHours;
  for (unsigned h = 1; h <= 12; ++h) clockHours.emplace_back(std::to_string(h), plainWords(h));
  const Fst hourBefore = token("cardinal", field("integer", mapOf(clockHours)));
  // "$5-10": the currency written before the first amount alone is said once, after the second;
  // said in full on both sides when the first has cents ("$5.50-7.50").
  const auto oneCurrency = [&](const Fst& dash, const Fst& second) {
    std::vector<Fst> amounts;
    for (const auto& c : words::money::currencies()) {
      const std::string symbol(c.symbol);
      const Fst secondWithSymbol = compose(sequence({insert(symbol), star(byte_except(""))}), second);
      const Fst withCents = compose(chain({bytes(symbol), star(byte_of("0123456789,")), bytes("."), plus(anyDigit())}), money());
      amounts.push_back(chain({unite({chain({remove(symbol), token("cardinal", field("integer", wholeAmount()))}), withCents}), dash,
                               secondWithSymbol}));
    }
    return weighted(unite(amounts), 5 * kRangeStep);
  };
  // Between amounts a dash with blanks around it is the range's too ("$5 - $10"): each blank
  // outweighs a token of its own.
  const Fst spacedTo = chain({remove(" - "), word("to")});
  std::vector<Fst> readings;
  if (joined) {
    readings.push_back(chain({number, to, measure(true)}));
    readings.push_back(oneCurrency(to, scaledMoney(true)));
    readings.push_back(weighted(chain({money(), spacedTo, money()}), 5 * kRangeStep));
    readings.push_back(oneCurrency(spacedTo, unite({money(), scaledMoney(false)})));
    readings.push_back(chain({hourBefore, to, time(true)}));
    // A blank after the currency's symbol ("$ 1,000").
    std::vector<Fst> symbols;
    for (const auto& c : words::money::currencies()) symbols.push_back(bytes(c.symbol));
    readings.push_back(compose(chain({unite(symbols), remove(" "), star(byte_except(""))}),
                               unite({money(), scaledMoney(false), scaledMoney(true)})));
  } else {
    const Fst amount = unite({money(), scaledMoney(false)});
    readings.push_back(weighted(chain({amount, to, amount}), 5 * kRangeStep));
    readings.push_back(oneCurrency(to, amount));
    readings.push_back(weighted(chain({times, to, times}), 4 * kRangeStep));
    readings.push_back(weighted(chain({hourBefore, to, time(true)}), 4 * kRangeStep));
    readings.push_back(weighted(chain({number, to, measure(false)}), 3 * kRangeStep));
    readings.push_back(weighted(chain({decade, to, decade}), 2 * kRangeStep));
    readings.push_back(weighted(chain({year, to, unite({year, compose(plus(anyDigit()), number)})}), kRangeStep));
    // Two plain numbers: one piece of words, so that the dash keeps the blanks it has in the text
    // whatever other dashes the text holds ("3-5" -> "three-five").
    const Fst signedWords = unite({cardinalWords(), sequence({cross("-", "minus "), wholeNumber()})});
    readings.push_back(chain({insert("tokens { name: \""), cardinalWords(), bytes("-"), signedWords, insert("\" } ")}));
    readings.push_back(chain({number, remove("+"), word("plus"), number}));
    // A decade after "mid-", "late-" ... ("mid-1990s" -> "mid nineteen nineties").
    for (const std::string_view prefix : words::range::decade_prefixes()) {
      readings.push_back(chain({remove(std::string(prefix) + "-"), word(std::string(prefix)), decade}));
    }
    readings.push_back(moneyPerUnit());
    // A plus after an amount ("$5+" -> "five dollars plus").
    readings.push_back(chain({amount, remove("+"), word("plus")}));
  }
  return unite(readings);
}

// Marks that stand before or after a semiotic piece are tokens of their own ("12," is a cardinal
// and ",", "(1988)" a bracket, a year and a bracket), as the sentence road parts them off a word.
Fst marksAround(std::string_view marks) {
  return star(chain({insert("tokens { name: \""), byte_of(marks), insert("\" } ")}));
}
Fst leadingMarks() { return marksAround("\"([`{"); }
Fst trailingMarks() { return marksAround("!\"(),.:;?[]`{}"); }

// Verbalizers: each reads one token back (white space between its parts is free) and speaks it.
Fst value() { return plus(byte_except("\"")); }
Fst readField(const std::string& key, const Fst& speak) {
  return chain({read_syntax(key + ": \""), speak, read_syntax("\"")});
}
Fst wrapper(const std::string& name, const Fst& body) {
  return chain({read_syntax("tokens { " + name + " {"), body, read_syntax("} }"), remove(star(white_space()))});
}
Fst readFlag() { return read_syntax("preserve_order: true"); }

Fst cardinalBody() {
  return chain({optional(sequence({read_syntax("negative: \"true\""), insert("minus ")})), readField("integer", value())});
}

Fst ordinalWords() {
  Pairs lastWords;
  for (unsigned v : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 15u, 16u, 17u, 18u, 19u, 20u, 30u, 40u,
                     50u, 60u, 70u, 80u, 90u}) {
    lastWords.emplace_back(plainWords(v), words::ordinal::words_to_ordinal(plainWords(v)));
  }
  for (const char* scale : {"hundred", "thousand", "million", "billion", "trillion"}) {
    lastWords.emplace_back(scale, words::ordinal::words_to_ordinal(scale));
  }
  const Fst word = plus(byte_except("\" "));
  const Fst last = unite({mapOf(lastWords), weighted(sequence({word, insert("th")}), 1.0f)});
  return sequence({star(sequence({word, bytes(" ")})), last});
}

Fst classifyTokens() {
  const Fst single = unite({cardinal(), ordinal(), decimal(), money(), scaledMoney(false), time(false), clockWithSeconds(),
                            weighted(ratio(), kBelowTime), weighted(colonGroups(), 2 * kBelowTime), date(), fraction(), split(),
                            numberAfterHash(), hashWord(), negativeMoney(), measure(false), letteredTelephone(), electronic(), abbreviation()});
  // The blanks of an address outweigh any reading of its pieces: a ZIP code beside it is its own.
  const Fst joined = unite({time(true), scaledMoney(true), money(true), telephone(), wordedDate(), romanNumeral(kClassWeight - 0.01f),
                            address(2 * kClassWeight), joinedAbbreviation(kClassWeight - 0.01f, cardinal())});
  const auto around = [](const Fst& readings, float weight) {
    return weighted(chain({leadingMarks(), readings, trailingMarks()}), weight);
  };
  return unite({name_token(), around(single, kClassWeight), around(joined, kJoinedWeight),
                around(joinedReadings(false), kRangeWeight), around(joinedReadings(true), kJoinedRangeWeight),
                around(unite({mixedFraction(), measure(true), feetAndInches(), primedFeetAndInches(), sides(), measurePerUnit()}),
                       kMixedWeight),
                around(fractionOfUnit(), kMixedWeight - 0.1f), around(season(), kYearWeight)});
}

// The classify's marks taken out: a phrase-ending abbreviation's stop mark becomes its full stop
// before blanks and a capital (written, the capital mark, or spoken), and is dropped elsewhere.
Fst stopsResolved() {
  // Any character but the two marks (U+FDD0 and U+FDD1 are EF B7 90 and EF B7 91).
  const Fst other = unite({byte_except("\xEF"), sequence({bytes("\xEF"), byte_except("\xB7")}),
                           sequence({bytes("\xEF\xB7"), byte_except("\x90\x91")})});
  const Fst capital = unite({remove(kCapitalMark), capitalLetter()});
  const Fst stop = weighted(chain({cross(kStopMark, "."), plus(bytes(" ")), capital}), -1.0f);
  return optimize(star(unite({other, stop, remove(kStopMark), remove(kCapitalMark)})));
}

}  // namespace

Fst classify() { return classify_pieces(classifyTokens()); }

Fst verbalize() {
  const Fst space = insert(" ");
  const Fst cardinalToken = wrapper("cardinal", cardinalBody());
  const Fst ordinalToken = wrapper("ordinal", readField("integer", ordinalWords()));
  const Fst decimalToken = wrapper("decimal", chain({optional(sequence({read_syntax("negative: \"true\""), insert("minus ")})),
                                                    optional(sequence({readField("integer_part", value()), space})),
                                                    insert("point "), readField("fractional_part", value())}));
  const Fst major = chain({readField("integer_part", value()), space, readField("currency_maj", value())});
  const Fst minor = chain({readField("fractional_part", value()), space, readField("currency_min", value())});
  const Fst moneyToken = wrapper("money", chain({unite({major, minor, chain({major, space, minor})}), readFlag()}));
  const Fst zone = optional(sequence({space, readField("zone", value())}));
  // An hour past noon on the hour is the 24-hour clock's, said "hundred" ("18:00" is "eighteen
  // hundred"), as the hand-written time grammar says it; any other "o'clock".
  std::vector<Fst> laterHours;
  for (unsigned h = 13; h <= 24; ++h) laterHours.push_back(bytes(plainWords(h)));
  const Fst onTheHour = unite({chain({readField("hours", unite(laterHours)), insert(" hundred")}),
                               weighted(chain({readField("hours", value()), insert(" o'clock")}), 1.0f)});
  const Fst timeToken = wrapper("time", sequence({unite({onTheHour,
                                                         chain({readField("hours", value()), space, readField("minutes", value())}),
                                                         chain({readField("hours", value()),
                                                                optional(sequence({space, readField("minutes", value())})), space,
                                                                readField("suffix", value())})}),
                                                  zone}));
  const Fst year = optional(sequence({space, readField("year", value())}));
  const Fst monthFirst = chain({readField("month", value()), space, readField("day", value()), year, optional(readFlag())});
  // A day before its month only in the order written.
  const Fst dayFirst = chain({insert("the "), readField("day", value()), insert(" of "), readField("month", value()), year, readFlag()});
  const Fst dateToken = wrapper("date", unite({monthFirst, dayFirst, readField("year", value())}));
  const Fst electronicToken = wrapper("electronic", chain({unite({chain({readField("username", value()), insert(" at ")}),
                                                                  chain({readField("protocol", value()), space}), bytes("")}),
                                                           readField("domain", value()), readFlag()}));
  const Fst fractionToken = wrapper("fraction", chain({readField("numerator", value()), space, readField("denominator", value())}));
  const Fst telephoneToken = wrapper("telephone", readField("number_part", value()));
  const Fst measureToken = wrapper("measure", chain({read_syntax("cardinal {"), cardinalBody(), read_syntax("}"), space,
                                                     readField("units", value()), readFlag()}));
  return optimize(unite({name_verbalizer(), cardinalToken, ordinalToken, decimalToken, moneyToken, timeToken, dateToken,
                         fractionToken, measureToken, telephoneToken, electronicToken}));
}

// A word of the spoken text that still holds a digit is a piece no class read: it is spoken as a
// code ("B12" -> "B twelve", "(W3C)." -> "(W three C)."), the marks around it kept.
Fst postprocess() {
  const std::string blanks = " \t\n\v\f\r";
  const Fst mark = byte_of("!\"(),.:;?[]`{}");
  const Fst word = plus(byte_except(blanks));
  const Fst code = chain({star(mark), serial(wholeNumberSaid(LastGroup::Plain)), star(mark)});
  const Fst spokenWord = unite({weighted(code, kClassWeight), word});
  const Fst gap = plus(byte_of(blanks));
  const Fst spoken =
      optimize(chain({star(byte_of(blanks)), optional(sequence({spokenWord, star(sequence({gap, spokenWord}))})), star(byte_of(blanks))}));
  return optimize(compose(spoken, stopsResolved()));
}

}  // namespace textnorm::grammars::en
