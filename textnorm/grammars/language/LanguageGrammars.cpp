// The classify and verbalize grammars of a language described by a Language value. Every class
// reading weighs one unit less per byte it reads, so that the reading that takes in the most of
// the text wins ("5 km" as one measure rather than a number and a word), and a little more per
// token, so that of two readings of the same bytes the one with fewer tokens wins.
#include "textnorm/grammars/language/Language.h"

#include "textnorm/grammars/builder/OpenFstAlgorithms.h"
#include "textnorm/grammars/builder/TokenParts.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>

namespace textnorm::grammars::lang {
namespace {

constexpr float kPerByte = -1.0f;
constexpr float kPerToken = 0.1f;
// Among readings of the same bytes: a date or a time before money, money before a measure.
constexpr float kDatePreference = -0.03f;
constexpr float kMoneyPreference = -0.02f;
constexpr float kMeasurePreference = -0.01f;
// A digit run that the words beside it read (a quantity before its unit word, a number named
// after a cue) before a telephone number or a date of the same digits.
constexpr float kNamedDigitsPreference = -0.05f;
// The plural reading of a unit or currency gives way to the singular one for exactly 1.
constexpr float kPluralWeight = 0.001f;
// A count before a plain word gives way to any class that reads the same bytes ("1 km"), and to
// the bare number that labels the noun before it ("Artikel 1 Absatz").
constexpr float kCountedNounWeight = 0.05f;
constexpr float kLabelWeight = 0.04f;
// A count of one in the case the word before it asks for, before the same count said alone.
constexpr float kCaseWeight = -0.005f;

// The pieces of a compact text are not parted by white space, so what stands beside a reading
// decides whether it holds. The classify writes marks beside its tokens (bytes no UTF-8 text
// holds) and a filter takes them out again, refusing the paths they forbid: after each token
// what its text ends with, inside a token what may not stand right before it.
constexpr char kEndsOther = '\xF8', kEndsDigit = '\xF9', kEndsLetter = '\xFA', kEndsUnit = '\xFB';
constexpr char kSign = '\xFC';    // a reading that starts no digit run, never after a digit
constexpr char kMinus = '\xF7';   // a minus sign, never after a digit or a letter ("3-5", "COVID-19")
constexpr char kDollar = '\xFD';  // a "$" before its amount, never after a letter ("NZ$")
constexpr char kLetter = '\xFE';  // a letter, never after a unit ("10ms" holds no metre)
const std::string kAsciiLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
const std::string kDigitBytes = "0123456789";

std::string markText(char c) { return std::string(1, c); }

std::string padded(unsigned value, std::size_t width) {
  std::string text = std::to_string(value);
  return std::string(width > text.size() ? width - text.size() : 0, '0') + text;
}

std::string range(unsigned char first, unsigned char last) {
  std::string out;
  for (unsigned b = first; b <= last; ++b) out.push_back(static_cast<char>(b));
  return out;
}

// One UTF-8 character of more than one byte.
Fst wideCharacter() {
  const Fst tail = byte_of(range(0x80, 0xBF));
  return unite({sequence({byte_of(range(0xC2, 0xDF)), tail}), sequence({byte_of(range(0xE0, 0xEF)), tail, tail}),
                sequence({byte_of(range(0xF0, 0xF4)), tail, tail, tail})});
}

// Texts whose last byte is one of `set`.
Fst endingIn(const Fst& set) { return sequence({star(byte_except("")), set}); }

// The token readings with the mark of what their text ends with written after them; a reading
// that ends in a letter may mark it as a unit.
Fst endMarked(const Fst& readings, char letterEnd = kEndsLetter) {
  return unite({sequence({compose(endingIn(byte_of(kDigitBytes)), readings), insert(markText(kEndsDigit))}),
                sequence({compose(endingIn(byte_of(kAsciiLetters)), readings), insert(markText(letterEnd))}),
                sequence({compose(endingIn(byte_except(kDigitBytes + kAsciiLetters)), readings), insert(markText(kEndsOther))})});
}

// Copies the classify output without its marks, refusing a mark that stands after what it may
// not: one state per kind of end (other, digit, letter, unit).
Fst contextFilter() {
  Fst filter;
  const std::string ends{kEndsOther, kEndsDigit, kEndsLetter, kEndsUnit};
  for (std::size_t s = 0; s < ends.size(); ++s) filter.SetFinal(filter.AddState(), ::fst::TropicalWeight::One());
  filter.SetStart(0);
  for (int s = 0; s < static_cast<int>(ends.size()); ++s) {
    for (int b = 1; b <= 255; ++b) {
      const char c = static_cast<char>(b);
      const auto end = ends.find(c);
      if (end != std::string::npos) {
        filter.AddArc(s, ::fst::StdArc(b, 0, ::fst::TropicalWeight::One(), static_cast<int>(end)));
      } else if (c == kMinus) {
        if (ends[static_cast<std::size_t>(s)] == kEndsOther) filter.AddArc(s, ::fst::StdArc(b, 0, ::fst::TropicalWeight::One(), s));
      } else if (c == kSign || c == kDollar || c == kLetter) {
        const char refused = c == kSign ? kEndsDigit : c == kDollar ? kEndsLetter : kEndsUnit;
        if (ends[static_cast<std::size_t>(s)] != refused) filter.AddArc(s, ::fst::StdArc(b, 0, ::fst::TropicalWeight::One(), s));
      } else {
        filter.AddArc(s, ::fst::StdArc(b, b, ::fst::TropicalWeight::One(), s));
      }
    }
  }
  return filter;
}

Fst digitsFrom(char first) { return byte_of(range(static_cast<unsigned char>(first), '9')); }

Fst repeat(const Fst& fst, unsigned times) {
  std::vector<Fst> parts(times, fst);
  return chain(parts);
}

Fst upTo(const Fst& fst, unsigned times) {
  Fst out = bytes("");
  for (unsigned i = 1; i <= times; ++i) out = unite({out, repeat(fst, i)});
  return out;
}

class Grammars {
 public:
  explicit Grammars(const Language& language)
      : l_(language), sep_(language.compact ? "" : " ") {
    maxDigits_ = static_cast<unsigned>(std::to_string(limit(l_.numbering)).size() - 1);
    listDictionaryNouns();
  }

  Fst classify() const {
    const auto scored = [](const Fst& readings) { return weighted(weighted_per_byte(readings, kPerByte), kPerToken); };
    const Fst amounts = weighted(optimize(money()), kMoneyPreference);
    std::vector<Fst> readings{optimize(cardinal()), optimize(decimal()), ordinal(), amounts,
                              weighted(optimize(date()), kDatePreference), weighted(time(), kDatePreference)};
    const bool ranges = !l_.rangeWord.empty();
    const Fst measures = scored(unite({weighted(optimize(measure()), kMeasurePreference), ranges && l_.compact ? optimize(unitRange()) : none()}));
    if (l_.compact) {
      readings.push_back(optimize(numberRange()));
      readings.push_back(weighted(optimize(telephone()), kDatePreference));
      if (!l_.ratioWord.empty()) readings.push_back(optimize(ratio()));
      if (!l_.yearCountBefore.empty() || !l_.yearCountBetween.empty() || !l_.yearCountAfter.empty()) {
        readings.push_back(optimize(yearCount()));
      }
      const auto name = [](const Fst& characters) {
        return sequence({insert("tokens { name: \""), characters, insert("\" } ")});
      };
      const Fst letters = byte_of(kAsciiLetters);
      std::string otherAscii;
      for (const char c : range(0x01, 0x7F)) {
        if (kAsciiLetters.find(c) == std::string::npos) otherAscii += c;
      }
      const Fst names = unite({sequence({insert(markText(kLetter)), name(letters)}), name(unite({byte_of(otherAscii), wideCharacter()}))});
      std::vector<Fst> tokens{endMarked(scored(unite(readings))), endMarked(measures, kEndsUnit), endMarked(names)};
      // The words around a quantity or a named digit run are names; the number alone is weighed
      // against its other readings.
      const auto words = [&name](const std::vector<std::string>& list) {
        return sequence({name(listing(list)), insert(markText(kEndsOther))});
      };
      std::vector<std::string> counters = l_.counterWords;
      for (const auto& unit : l_.units) {
        if (!unit.before) counters.push_back(unit.other);
      }
      if (!l_.unzeroedNumbers.empty() && !l_.counterWords.empty()) {
        const Fst quantity = token("cardinal", field("integer", compose(mobileShape(), wholeNumber())));
        tokens.push_back(sequence({insert(markText(kSign)), endMarked(scored(weighted(optimize(quantity), kNamedDigitsPreference))),
                                   words(counters)}));
      }
      if (!l_.twoBeforeCounter.empty()) {
        const Fst counted = unite({token("cardinal", field("integer", twoCounted())), twoSides()});
        // A blank before the counter stays as written ("2 个" -> "两 个").
        const Fst gap = optional(sequence({name(bytes(" ")), insert(markText(kEndsOther))}));
        tokens.push_back(sequence({insert(markText(kSign)), endMarked(scored(weighted(optimize(counted), kNamedDigitsPreference))), gap,
                                   words(counters)}));
      }
      if (!l_.digitCues.empty()) {
        const Fst run = token("cardinal", field("integer", compose(sequence({repeat(anyDigit(), 3), star(anyDigit())}), spelledDigits())));
        // A join, a blank, or both ("编号是 98765").
        const Fst joins = upTo(words(l_.digitCueJoins), 2);
        tokens.push_back(sequence({insert(markText(kSign)), words(l_.digitCues), joins,
                                   endMarked(scored(weighted(optimize(run), kNamedDigitsPreference)))}));
      }
      if (!l_.ratioCues.empty() || !l_.ratioCuesAfter.empty()) {
        // Beside a ratio cue word, after it with a join or none ("比分是") or before it, numbers
        // with a colon are a ratio whatever their shape ("比分3:10" -> 三比十, "1:10兑水"), a zero
        // before a side said as its number ("比分是25:00" -> 二十五比零). Sides of one or two digits,
        // a clock's: the ratio reads longer ones whatever stands beside them.
        const Fst side = token("cardinal", field("integer", numberOf(0, 99, [this](unsigned v) { return spoken(v); }, true)));
        const Fst ratioSide = chain({cross(colon(), bytes("tokens { name: \"" + l_.ratioWord + "\" } ")), side});
        const Fst score = endMarked(scored(weighted(optimize(chain({side, ratioSide, optional(ratioSide)})), kNamedDigitsPreference)));
        if (!l_.ratioCues.empty()) tokens.push_back(sequence({words(l_.ratioCues), upTo(words(l_.digitCueJoins), 2), score}));
        if (!l_.ratioCuesAfter.empty()) tokens.push_back(sequence({insert(markText(kSign)), score, words(l_.ratioCuesAfter)}));
      }
      return optimize(compose(star(unite(tokens)), contextFilter()));
    }
    if (ranges) readings.push_back(optimize(joinedNumbers()));
    readings.push_back(fraction());
    readings.push_back(weighted(optimize(telephone()), kDatePreference));
    if (!l_.ratioWord.empty() && !ranges) readings.push_back(optimize(ratio()));
    std::vector<Fst> classes{measures};
    if (!l_.counted.any()) {
      // A telephone number in groups parted by blanks is said digit by digit before the name or
      // sign of a currency or unit too ("98765 43210 रुपये"): its last group is no amount.
      std::vector<std::string> after;
      for (const auto& c : l_.currencies) after.insert(after.end(), c.signs.begin(), c.signs.end());
      for (const auto& unit : l_.units) {
        if (!unit.before) after.insert(after.end(), unit.signs.begin(), unit.signs.end());
      }
      const Fst grouped = compose(sequence({plus(byte_except(" ")), bytes(" "), star(byte_except(""))}), telephone());
      const Fst name = chain({insert("tokens { name: \""), listing(after), insert("\" } ")});
      classes.push_back(scored(sequence({weighted(optimize(grouped), kDatePreference), remove(" "), name})));
    }
    if (l_.counted.any()) {
      const Fst counted = countedNoun(true);
      readings.push_back(weighted(counted, kCountedNounWeight));
      classes.push_back(countsOfOneInCases(unite({scored(weighted(counted, kCountedNounWeight)), measures, scored(amounts)})));
      // A telephone number counts nothing: with the words after it said as they stand, it takes in
      // as much as a count of them would and weighs less, so no count takes those words from it
      // or from its last group ("3331234567 domani", "333 123 4567 domani"). A run without a zero
      // or a plus before a word that a number counts is that count ("800123456 persone",
      // "800123456 euro"): it is a telephone number only by its shape, which a count may have. So
      // is such a run parted by blanks ("892 892 persone"): no group of these languages is parted
      // by a blank, so its groups are numbers of their own, the last counting the word.
      const Fst word = sequence({insert("tokens { name: \""), unite({letter(), capital()}), star(letter()), insert("\" } ")});
      const Fst any = star(byte_except(""));
      const Fst parted = sequence({anyDigit(), star(sequence({optional(remove(plus(bytes(" ")))), anyDigit()}))});
      const Fst shaped = project_input(compose(parted, mobileShape()));
      const Fst counting = sequence({shaped, bytes(" "), countedWords(), optional(sequence({bytes(" "), any}))});
      const Fst phoneThenWords = sequence({weighted(optimize(telephone()), kDatePreference), plus(sequence({remove(" "), word}))});
      classes.push_back(scored(l_.unzeroedNumbers.empty() ? phoneThenWords : compose(minus(any, counting), phoneThenWords)));
      // The label noun is a plain word and weighs nothing, the number after it with the words it
      // would count weighs as their count does.
      classes.push_back(sequence({labelNoun(), remove(" "), scored(weighted(countedNoun(false), kLabelWeight))}));
      // After an article and a noun a number names the noun as after a label noun ("el día 1").
      if (!l_.counted.labelledAfterArticles.empty()) {
        const auto name = [](const Fst& word) { return chain({insert("tokens { name: \""), word, insert("\" } ")}); };
        const Fst noun = minus(plus(letter()), listing(l_.counted.notNouns));
        classes.push_back(sequence({name(withCapitals(l_.counted.labelledAfterArticles)), remove(" "), name(noun), remove(" "),
                                    scored(weighted(countedNoun(false), kLabelWeight))}));
      }
      // Where nouns are capitals, a number between one and a label noun with a number of its own
      // labels the noun before it as well ("Gleichung 1 Zeile 2", "Formel 3 Absatz 1"): labels
      // name the parts of what they follow.
      if (l_.counted.capitalNouns) {
        const Fst noun = sequence({insert("tokens { name: \""), minus(sequence({capital(), star(letter())}), listing(l_.counted.notNouns)),
                                   insert("\" } ")});
        const Fst labelled = chain({token("cardinal", field("integer", wholeNumber())), remove(" "), labelNoun()});
        classes.push_back(sequence({noun, remove(" "), scored(weighted(labelled, kLabelWeight)), remove(" "), scored(cardinal())}));
      }
    }
    // A number of four digits after a year cue names a year: the cue is a plain word, the year
    // wins over the cardinal of the same bytes. So does one before the participle of an event
    // ("1985 geboren"), and one after a cue that a count follows as often ("seit 1985") where a
    // mark or a word that is neither a noun nor a joining word comes next ("seit 1985 lebt er",
    // "seit 1985,"; not "seit 1200 Jahren", "bis 1500 oder 2000 Euro").
    const auto named = [](const Fst& word) { return chain({insert("tokens { name: \""), word, insert("\" } ")}); };
    const Fst year = scored(weighted(token("cardinal", field("integer", years())), kDatePreference));
    if (!l_.yearCues.empty() || !l_.yearCueEndings.empty()) {
      // A cue is listed or a compound of a listed end ("Geschäftsjahr", "Spätsommer"); two years
      // joined by a mark after it are a range of years ("Baujahr 1999/2000").
      const Fst cue = unite({listing(l_.yearCues), sequence({capital(), plus(letter()), listing(l_.yearCueEndings)})});
      std::vector<Fst> joins{none()};
      for (const auto& [written, said] : l_.yearRanges) joins.push_back(cross(written, "tokens { name: \"" + said + "\" } "));
      classes.push_back(sequence({named(cue), remove(" "), year, optional(sequence({unite(joins), year}))}));
    }
    if (!l_.yearEvents.empty()) classes.push_back(sequence({year, remove(" "), named(listing(l_.yearEvents))}));
    classes.push_back(dashedRange(year, year));
    classes.push_back(scored(weighted(dashedRange(time(), time()), kDatePreference)));
    classes.push_back(cuedOrdinals());
    // "80er" -> "achtziger", "3-mal" -> "dreimal": the whole word before its digits and a word.
    if (!l_.numberWords.empty()) {
      classes.push_back(scored(weighted(token("cardinal", field("integer", mapOf(l_.numberWords))), kNamedDigitsPreference)));
    }
    // "Nr. 5" -> "Nummer fünf"; before a noun the label class reads it.
    if (!l_.labelAbbreviations.empty()) {
      const Fst number = token("cardinal", field("integer", numberOf(0, 9999, [this](unsigned v) { return spoken(v); }, false)));
      classes.push_back(sequence({named(mapOf(l_.labelAbbreviations)), remove(" "), scored(weighted(number, kNamedDigitsPreference))}));
    }
    // "Version 2.1" -> "Version zwei Punkt eins"; a point after it, which a date of a day and a
    // month would read, is a mark ("Version 2.1." ends its sentence).
    if (!l_.versionCues.empty()) {
      const Fst part = numberOf(0, 999, [this](unsigned v) { return spoken(v); }, false);
      const Fst version = token("cardinal", field("integer", sequence({part, plus(sequence({cross(".", sep_ + l_.versionPoint + sep_), part}))})));
      const Fst stop = optional(named(bytes(".")));
      classes.push_back(sequence({named(withCapitals(l_.versionCues)), remove(" "), scored(weighted(sequence({version, stop}), kNamedDigitsPreference))}));
    }
    // "am 24.12." -> "am vierundzwanzigsten Zwölften".
    if (!l_.yearlessDateCues.words.empty()) {
      classes.push_back(sequence({named(withCapitals(l_.yearlessDateCues.words)), remove(" "),
                                  scored(weighted(yearlessDate(l_.yearlessDateCues.ending), kDatePreference))}));
    }
    if (!l_.yearCuesBeforeNoNoun.empty()) {
      std::vector<Fst> each{none()};
      for (const auto& mark : l_.marks) each.push_back(bytes(mark));
      const Fst word = minus(sequence({letter(), star(letter())}), listing(l_.counted.joins));
      classes.push_back(sequence({named(listing(l_.yearCuesBeforeNoNoun)), remove(" "), year,
                                  unite({named(unite(each)), sequence({remove(" "), named(word)})})}));
    }
    // Beside a ratio cue word, before the numbers or after them, numbers with ":" are a ratio
    // whatever their shape: a clock's ("अनुपात 3:20", "3:20 से हराया") or one with a zero before
    // its side ("अनुपात 25:00"); and two numbers with a dash are a score, said as a ratio, not a
    // range ("स्कोर 2-1", "2-1 की जीत"). Sides of one or two digits: each side of three would be
    // a copy of the words of a thousand numbers, in each of the two places.
    if (!l_.ratioCues.empty() || !l_.ratioCuesAfter.empty()) {
      const Fst part = numberOf(0, 99, [this](unsigned v) { return spoken(v); }, true);
      const Fst clockShaped = sequence({cross(":", "\" sides: \""), part, optional(sequence({bytes(":"), part}))});
      const Fst dashed = sequence({cross(rangeDash(), bytes("\" sides: \"")), part});
      const Fst score = scored(weighted(eitherDigits(chain({insert("tokens { cardinal { integer: \""), part, unite({clockShaped, dashed}),
                                                            insert("\" } } ")})),
                                        kNamedDigitsPreference));
      // A cue may open a sentence ("Escala 1:50") or, where words elide, follow an elided article
      // ("à l'échelle 1:50").
      const auto cues = [this](const std::vector<std::string>& words) {
        return sequence({l_.elisions ? optional(elidedWord()) : bytes(""), withCapitals(words)});
      };
      if (!l_.ratioCues.empty()) classes.push_back(sequence({named(cues(l_.ratioCues)), remove(" "), score}));
      if (!l_.ratioCuesAfter.empty()) classes.push_back(sequence({score, remove(" "), named(cues(l_.ratioCuesAfter))}));
    }
    // After a word of a line to call or of a code ("Notruf 112", "Die PLZ ist 10115", "llama al
    // 112") a run of three digits or more, its groups too, is said digit by digit.
    if (!l_.digitCues.empty()) {
      const Fst digit = anyDigit();
      const Fst gap = byte_of(" -");
      const Fst written = sequence({digit, optional(gap), digit, optional(gap), digit, star(sequence({optional(gap), digit}))});
      const Fst said = sequence({spelledDigits(), star(sequence({remove(gap), insert(sep_), spelledDigits()}))});
      const Fst run = token("cardinal", field("integer", compose(written, said)));
      const Fst cue = sequence({withCapitals(l_.digitCues), optional(bytes(":"))});
      const Fst join = optional(sequence({remove(" "), named(listing(l_.digitCueJoins))}));
      classes.push_back(sequence({named(cue), join, remove(" "), scored(weighted(run, kNamedDigitsPreference))}));
    }
    classes.push_back(scored(unite(readings)));
    std::vector<Fst> each;
    for (const auto& mark : l_.marks) each.push_back(bytes(mark));
    const Fst marks = star(chain({insert("tokens { name: \""), unite(each), insert("\" } ")}));
    // Where words elide, a word elided before the number it stands beside is a name of its own
    // ("l'11 settembre", "dell'8 marzo", "d'8 euros").
    const Fst elided = l_.elisions ? chain({insert("tokens { name: \""), elidedWord(), insert("\" } ")}) : none();
    return classify_pieces(unite({name_token(), sequence({optional(elided), unite(classes), marks})}));
  }

  Fst verbalize() const {
    const Fst space = insert(sep_);
    const Fst flag = optional(read_syntax("preserve_order: true"));
    const Fst sign = optional(sequence({read_syntax("negative: \"" + l_.negative + "\""), insert(l_.minus + sep_)}));
    const Fst cardinalBody = chain({sign, readField("integer")});
    const Fst decimalBody = chain({sign, readField("integer_part"), insert(sep_ + l_.decimalWord + sep_), readField("fractional_part")});
    // Ranges and ratios read as one token (joinedNumbers, and beside a ratio cue): the sides of a
    // ratio after the first, two or three in all said with the ratio word between them, four or
    // more one by one.
    const bool joined = !l_.compact && !l_.rangeWord.empty();
    Fst sides = none();
    if (!l_.compact && !l_.ratioWord.empty()) {
      const Fst side = plus(byte_except("\":"));
      const Fst said = insert(sep_ + l_.ratioWord + sep_);
      const Fst ratio = sequence({said, side, optional(sequence({cross(":", sep_ + l_.ratioWord + sep_), side}))});
      const Fst group = sequence({cross(":", sep_), side});
      const Fst groups = sequence({insert(sep_), side, group, group, star(group)});
      sides = chain({read_syntax("sides: \""), unite({ratio, groups}), read_syntax("\"")});
    }
    std::vector<Fst> tokens{name_verbalizer(), wrapper("cardinal", chain({cardinalBody, optional(sides)})), wrapper("ordinal", readField("integer")),
                            wrapper("decimal", sequence({decimalBody, flag})), wrapper("fraction", readField("value"))};
    if (l_.decimalMoney) {
      const Fst fraction = optional(sequence({insert(l_.decimalWord), readField("fractional_part")}));
      tokens.push_back(wrapper("money", chain({readField("integer_part"), fraction, readField(l_.currencyKey), flag})));
    } else {
      const Fst major = chain({readField("integer_part"), space, readField("currency_maj")});
      const Fst minor = chain({readField("fractional_part"), space, readField("currency_min")});
      const Fst join = l_.moneyJoin.empty() ? space : insert(sep_ + l_.moneyJoin + sep_);
      // A range after a currency sign: the currency said after the range.
      const Fst range = joined ? chain({readField("integer_part"), space, readField("range"), space, readField("currency_maj")}) : none();
      tokens.push_back(wrapper("money", chain({unite({major, minor, chain({major, join, minor}), range}), flag})));
    }
    const Fst amount = unite({chain({read_syntax("cardinal {"), cardinalBody, read_syntax("}")}),
                              chain({read_syntax("decimal {"), decimalBody, read_syntax("}")})});
    std::vector<Fst> measures{chain({amount, space, readField("units"), flag})};
    for (const auto& unit : l_.units) {
      if (unit.before) measures.push_back(chain({insert(unit.one), amount, read_syntax("units_before: \"" + unit.one + "\""), flag}));
    }
    tokens.push_back(wrapper("measure", unite(measures)));
    if (l_.yearFirst) {
      const Fst day = chain({readField("day"), optional(readField("weekday"))});
      tokens.push_back(wrapper("date", chain({unite({chain({readField("year"), readField("month"), optional(day)}),
                                                      readField("year"), chain({readField("month"), day})}),
                                               flag})));
    } else {
      const Fst dayMonth = chain({readField("day"), insert(l_.dayMonthJoin), readField("month")});
      tokens.push_back(wrapper("date", chain({dayMonth, optional(sequence({insert(l_.monthYearJoin), readField("year")})), flag})));
    }
    tokens.push_back(wrapper("time", chain({readField("hours"), optional(sequence({space, readField("minutes")})),
                                            optional(sequence({space, readField("seconds")})), flag})));
    return optimize(unite(tokens));
  }

 private:
  // Reading back: a field's value, and the token around the fields.
  static Fst readField(const std::string& key) {
    return chain({read_syntax(key + ": \""), plus(byte_except("\"")), read_syntax("\"")});
  }
  static Fst wrapper(const std::string& name, const Fst& body) {
    return chain({read_syntax("tokens { " + name + " {"), body, read_syntax("} }"), remove(star(white_space()))});
  }

  // A blank inside a reading of several pieces; none between the pieces of a compact language.
  Fst blank() const { return l_.compact ? bytes("") : optional(remove(" ")); }
  // A blank between a number and its unit sign, in every language ("12 kg").
  static Fst unitGap() { return optional(remove(" ")); }

  // The field of a unit said before its number, written after the number.
  static std::string unitBefore(const Unit& unit) { return "units_before: \"" + unit.one + "\" preserve_order: true "; }

  // Written whole numbers to their plain digits: without leading zeros, grouped or not.
  Fst writtenDigits() const {
    const Fst digit = anyDigit();
    const Fst lead = sequence({digitsFrom('1'), upTo(digit, maxDigits_ - 1)});
    std::vector<Fst> forms{lead};
    for (const auto& mark : l_.groupMarks) {
      const Fst gap = remove(mark);
      forms.push_back(chain({digitsFrom('1'), upTo(digit, 2), plus(sequence({gap, repeat(digit, 3)}))}));
      if (l_.indianGrouping) {
        forms.push_back(chain({digitsFrom('1'), upTo(digit, 1), plus(sequence({gap, repeat(digit, 2)})), gap, repeat(digit, 3)}));
      }
    }
    return unite(forms);
  }

  // Devanagari digits read as the ASCII ones.
  Fst asciiDigits() const {
    Pairs digits;
    for (unsigned d = 0; d < 10; ++d) {
      digits.emplace_back(std::to_string(d), std::to_string(d));
      if (l_.devanagariDigits) digits.emplace_back(std::string("\xE0\xA5") + static_cast<char>(0xA6 + d), std::to_string(d));
    }
    return mapOf(digits);
  }

  // Any written digits, as ASCII digits (the marks between groups kept).
  Fst readDigits(const Fst& asciiForm) const {
    if (!l_.devanagariDigits) return asciiForm;
    Pairs marks;
    for (const auto& mark : l_.groupMarks) marks.emplace_back(mark, mark);
    for (const char c : l_.decimalMarks) marks.emplace_back(std::string(1, c), std::string(1, c));
    return compose(star(unite({asciiDigits(), mapOf(marks)})), asciiForm);
  }

  // A reading of ASCII digits that takes the Devanagari ones as well, whatever stands beside them
  // ("१५:३० बजे", "१५/८/१९४७").
  Fst eitherDigits(const Fst& asciiForm) const {
    if (!l_.devanagariDigits) return asciiForm;
    return compose(star(unite({asciiDigits(), byte_except(kDigitBytes)})), asciiForm);
  }

  // Plain digits without leading zeros to their words, built on first use.
  const Fst& number() const {
    if (number_.NumStates() == 0) number_ = numberGrammar(l_.numbering);
    return number_;
  }

  const Fst& wholeNumber() const {
    if (wholeNumber_.NumStates() == 0) {
      wholeNumber_ = optimize(readDigits(unite({compose(writtenDigits(), number()), cross("0", l_.numbering.zero)})));
    }
    return wholeNumber_;
  }

  Fst spelledDigits() const {
    Pairs digits;
    for (unsigned d = 0; d < 10; ++d) digits.emplace_back(std::to_string(d), l_.digitNames[d]);
    const Fst one = mapOf(digits);
    return sequence({one, star(sequence({insert(sep_), one}))});
  }

  Fst numberOf(unsigned from, unsigned to, const std::function<std::string(unsigned)>& say, bool zeroPadded) const {
    Pairs pairs;
    for (unsigned v = from; v <= to; ++v) {
      pairs.emplace_back(std::to_string(v), say(v));
      if (zeroPadded && v < 10) pairs.emplace_back(padded(v, 2), say(v));
    }
    return mapOf(pairs);
  }

  std::string spoken(unsigned v) const { return spell(l_.numbering, v); }
  std::string oneBeforeNoun() const { return l_.one.empty() ? spoken(1) : l_.one; }

  // The gender of a noun a count agrees with: a listed noun's of two words ("livre sterling"),
  // else the one told from its first word ("kilómetro por hora"); none where the language's
  // counts agree with no noun or the word is no noun ("por ciento").
  enum Gender { kNoGender, kMasculine, kFeminine };
  Gender genderOf(const std::string& noun) const {
    const CountedNouns& c = l_.counted;
    if (!c.any()) return kNoGender;
    const auto listed = [](const std::vector<std::string>& words, const std::string& word) {
      return std::find(words.begin(), words.end(), word) != words.end();
    };
    if (listed(c.masculineNouns, noun)) return kMasculine;
    if (listed(c.feminineNouns, noun)) return kFeminine;
    const std::string word = noun.substr(0, noun.find(' '));
    if (listed(c.notNouns, word)) return kNoGender;
    if (listed(c.masculineNouns, word)) return kMasculine;
    if (listed(c.feminineNouns, word)) return kFeminine;
    return genderByEnding(word);
  }

  // The nouns of a dictionary join the lists where their ending tells the other gender; a word
  // already listed keeps its list.
  void listDictionaryNouns() {
    CountedNouns& c = l_.counted;
    std::vector<std::string> masculine, feminine;
    const auto listed = [&](const std::string& word) {
      for (const auto* list : {&c.masculineNouns, &c.feminineNouns, &c.notNouns}) {
        if (std::find(list->begin(), list->end(), word) != list->end()) return true;
      }
      return false;
    };
    for (const auto& word : c.dictionaryMasculine) {
      if (genderByEnding(word) != kMasculine && !listed(word)) masculine.push_back(word);
    }
    for (const auto& word : c.dictionaryFeminine) {
      if (genderByEnding(word) != kFeminine && !listed(word)) feminine.push_back(word);
    }
    c.masculineNouns.insert(c.masculineNouns.end(), masculine.begin(), masculine.end());
    c.feminineNouns.insert(c.feminineNouns.end(), feminine.begin(), feminine.end());
  }

  Gender genderByEnding(const std::string& word) const {
    const auto longest = [&](Gender gender) {
      std::size_t most = 0;
      for (const auto& ending : endingsOf(gender)) {
        if (word.size() < ending.text.size() || word.compare(word.size() - ending.text.size(), ending.text.size(), ending.text) != 0) continue;
        if (ending.compound && letters(word.substr(0, word.size() - ending.text.size())) < kCompoundHead) continue;
        most = std::max(most, ending.text.size());
      }
      return most;
    };
    const std::size_t feminine = longest(kFeminine);
    return feminine > 0 && feminine >= longest(kMasculine) ? kFeminine : kMasculine;
  }

  // The endings that tell a noun's gender, the longest of them deciding: the language's endings
  // and, where nouns compound into one word ("Wochenende"), each listed noun of four letters or
  // more as the last part of a word of three letters more.
  struct Ending {
    std::string text;
    bool compound;
    bool whole = false;  // the whole word, not an ending
    bool afterSyllable = false;  // an ending after a stem with a vowel ("Ag-enten"; "R-enten" is none)
  };
  static constexpr std::size_t kCompoundPart = 4, kCompoundHead = 3;
  static std::size_t letters(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char b) { return (static_cast<unsigned char>(b) & 0xC0) != 0x80; }));
  }
  std::vector<Ending> endingsOf(Gender gender) const {
    const CountedNouns& c = l_.counted;
    std::vector<Ending> out;
    for (const auto& ending : gender == kFeminine ? c.feminineEndings : c.masculineEndings) out.push_back({ending, false});
    if (!c.compounds) return out;
    for (std::string part : gender == kFeminine ? c.feminineNouns : c.masculineNouns) {
      if (letters(part) < kCompoundPart) continue;
      if (part[0] >= 'A' && part[0] <= 'Z') part[0] = static_cast<char>(part[0] - 'A' + 'a');
      else if (part[0] == '\xC3') part[1] = static_cast<char>(part[1] + 0x20);  // Ä Ö Ü -> ä ö ü
      out.push_back({part, true});
    }
    return out;
  }

  // The words whose text is `ending`'s: the word itself, a word ending in it (after a vowel, for
  // an ending after a syllable), or a compound of it after three letters or more.
  Fst wordsEndingIn(const Ending& ending) const {
    if (ending.whole) return bytes(ending.text);
    if (ending.afterSyllable) {
      const Fst vowel = unite({byte_of("aeiouyAEIOUY"), sequence({bytes("\xC3"), byte_of("\xA4\xB6\xBC\x84\x96\x9C")})});  // ä ö ü Ä Ö Ü
      return sequence({star(byte_except("")), vowel, star(byte_except("")), bytes(ending.text)});
    }
    if (!ending.compound) return sequence({star(byte_except("")), bytes(ending.text)});
    return sequence({capital(), repeat(letter(), kCompoundHead - 1), star(letter()), bytes(ending.text)});
  }

  // The words whose longest ending of `feminine` and `masculine` is a feminine one (a tie is
  // feminine).
  Fst longestFeminine(const std::vector<Ending>& feminine, const std::vector<Ending>& masculine) const {
    Fst out = none();
    for (const auto& ending : feminine) {
      std::vector<Fst> longer{none()};
      for (const auto& other : masculine) {
        const std::string& o = other.text;
        if (o.size() > ending.text.size() && o.compare(o.size() - ending.text.size(), ending.text.size(), ending.text) == 0) {
          longer.push_back(wordsEndingIn(other));
        }
      }
      out = unite({out, minus(wordsEndingIn(ending), unite(longer))});
    }
    return optimize(out);
  }

  // The plurals of a listed noun or compound part (CountedNouns::pluralChanges): the first change
  // of its ending that applies, and its last syllable's vowel changed before each umlaut ending.
  std::vector<std::string> pluralsOf(const std::string& word) const {
    const CountedNouns& c = l_.counted;
    std::vector<std::string> out;
    for (const auto& [singular, plural] : c.pluralChanges) {
      if (word.size() < singular.size() || word.compare(word.size() - singular.size(), singular.size(), singular) != 0) continue;
      out.push_back(word.substr(0, word.size() - singular.size()) + plural);
      break;
    }
    const std::pair<std::string, std::string>* vowel = nullptr;
    std::size_t at = 0, end = 0;
    for (const auto& change : c.pluralUmlauts) {
      const std::size_t found = word.rfind(change.first);
      if (found == std::string::npos) continue;
      const std::size_t past = found + change.first.size();
      if (vowel == nullptr || past > end || (past == end && change.first.size() > vowel->first.size())) {
        vowel = &change;
        at = found;
        end = past;
      }
    }
    if (vowel != nullptr && vowel->first != vowel->second) {
      const std::string stem = word.substr(0, at) + vowel->second + word.substr(end);
      for (const auto& ending : c.umlautPluralEndings) out.push_back(stem + ending);
    }
    return out;
  }

  // The plurals that tell `gender`: the plural endings, and the plurals of the listed nouns and
  // of the compounds' listed parts.
  std::vector<Ending> pluralEndingsOf(Gender gender) const {
    const CountedNouns& c = l_.counted;
    std::vector<Ending> out;
    for (const auto& ending : gender == kFeminine ? c.femininePluralEndings : c.masculinePluralEndings) out.push_back({ending, false});
    if (gender == kMasculine) {
      for (const auto& ending : c.masculinePluralsAfterStem) out.push_back({ending, false, false, true});
    }
    if (c.pluralChanges.empty() && c.pluralUmlauts.empty()) return out;
    for (const auto& noun : gender == kFeminine ? c.feminineNouns : c.masculineNouns) {
      for (auto& plural : pluralsOf(noun)) out.push_back({std::move(plural), false, true});
    }
    for (const auto& part : endingsOf(gender)) {
      if (!part.compound) continue;
      for (auto& plural : pluralsOf(part.text)) out.push_back({std::move(plural), true});
    }
    return out;
  }

  // Compounds whose first part is known to be a noun (CountedNouns::compoundJoints), of a listed
  // last part of `gender`.
  Fst knownCompounds(Gender gender) const {
    const CountedNouns& c = l_.counted;
    if (c.compoundJoints.empty()) return none();
    // A noun that is also a verb's stem ("Tanz", "Arbeit") makes a participle noun right before
    // the part ("Tanzende", "Zusammenarbeitende") and a compound only with a joint ("Arbeitsende").
    std::vector<std::string> stems = c.verbStemNouns;
    for (std::string stem : c.verbStemNouns) {
      if (stem[0] >= 'A' && stem[0] <= 'Z') stem[0] = static_cast<char>(stem[0] - 'A' + 'a');
      stems.push_back(stem);
    }
    const Fst verbStems = sequence({star(byte_except("")), listing(stems)});
    std::vector<Fst> heads{listing(c.masculineNouns, c.feminineNouns)}, parts{none()};
    for (const Gender either : {kMasculine, kFeminine}) {
      for (const auto& ending : endingsOf(either)) {
        if (ending.compound) heads.push_back(wordsEndingIn(ending));
      }
    }
    for (const auto& ending : c.nounOnlyEndings) heads.push_back(sequence({capital(), plus(letter()), bytes(ending)}));
    for (const auto& ending : endingsOf(gender)) {
      if (ending.compound) parts.push_back(bytes(ending.text));
    }
    const Fst head = unite(heads);
    return optimize(unite({sequence({head, listing(c.compoundJoints), unite(parts)}), sequence({minus(head, verbStems), unite(parts)})}));
  }

  // Spanish: the feminine nouns' forms whose first syllable is a stressed "a": written "á" or
  // "há", or "a" or "ha" (with a weak vowel after it) before consonants and the one vowel of
  // a second and last syllable, which is stressed only before a vowel, "n" or "s" ends the word.
  Fst stressedA() const {
    const CountedNouns& c = l_.counted;
    if (!c.masculineOneBeforeStressedA) return none();
    const Fst weak = unite({byte_of("iu"), bytes("\xC3\xBC")}), strong = byte_of("aeo");
    const Fst consonant = unite({byte_of("bcdfghjklmnpqrstvwxyz"), bytes("\xC3\xB1")});  // ñ
    const Fst lastSyllable = unite({sequence({star(weak), strong, star(weak)}), plus(weak)});
    const Fst accented = sequence({optional(bytes("h")), bytes("\xC3\xA1"), star(letter())});  // á
    const Fst plain = sequence({optional(bytes("h")), bytes("a"), optional(weak), plus(consonant), lastSyllable, optional(byte_of("ns"))});
    return minus(unite({accented, plain}), listing(c.stressedAWomen));
  }

  // `amount`'s words with a last word of one said as before a noun of `gender` ("veintiuno" ->
  // "veintiún", "treinta y uno" -> "treinta y una", "quatre-vingt-un" -> "quatre-vingt-une").
  // Without `cutEnds` the ends of longer words stay whole ("ventuno o ventidue case").
  Fst agreeing(const Fst& amount, Gender gender, bool cutEnds = true) const {
    if (gender == kNoGender) return amount;
    const Fst any = star(byte_except(""));
    std::vector<Fst> said{none()}, ends{none()};
    for (const auto& [word, before] : gender == kMasculine ? l_.counted.masculine : l_.counted.feminine) {
      if (word[0] == '-' && cutEnds) ends.push_back(cross(word.substr(1), before.substr(1)));
      else if (word[0] == '-') continue;
      else said.push_back(cross(word, before));
    }
    const Fst lastWord = unite({sequence({optional(sequence({any, unite({bytes(" "), bytes("-")})})), unite(said)}), sequence({any, unite(ends)})});
    const Fst agreed = optimize(compose(amount, unite({any, weighted(lastWord, -0.001f)})));
    const auto& within = l_.counted.feminineWithin;
    if (gender != kFeminine || within.empty()) return agreed;
    // The words after the last scale word agree with the noun, those before it with the scale.
    std::vector<Fst> changed{none()}, kept{none()};
    for (const auto& [word, feminine] : within) {
      changed.push_back(cross(word, feminine));
      kept.push_back(bytes(word));
    }
    const Fst scale = listing(l_.scaleWords);
    const Fst word = unite({minus(plus(byte_except(" ")), unite({unite(kept), scale})), unite(changed)});
    const Fst agreeingWords = sequence({word, star(sequence({bytes(" "), word}))});
    const Fst upToScale = sequence({any, scale});
    return optimize(compose(agreed, unite({agreeingWords, upToScale, sequence({upToScale, bytes(" "), agreeingWords})})));
  }

  // A count of one before a noun of `gender`.
  Fst countOfOne(Gender gender) const { return agreeing(cross("1", gender == kNoGender ? oneBeforeNoun() : spoken(1)), gender); }

  // Any amount before a noun of `gender`, built once a gender.
  const Fst& countBefore(Gender gender) const {
    Fst& built = countBefore_[gender];
    if (built.NumStates() == 0) built = agreeing(amountBeforeNoun(), gender);
    return built;
  }

  static Fst minus(const Fst& words, const Fst& without) {
    Fst out;
    ::fst::Difference(optimize(words), optimize(without), &out);
    return optimize(out);
  }

  // The letters of the words a count agrees with, and the capitals they may start with.
  static Fst letter() {
    std::string latinTails = "\x9F";  // ß
    for (const char b : range(0xA0, 0xBF)) {
      if (b != '\xB7') latinTails += b;  // U+00F7 is no letter
    }
    return unite({byte_of(range('a', 'z')), sequence({bytes("\xC3"), byte_of(latinTails)}), bytes("\xC5\x93")});  // œ
  }
  static Fst capital() { return unite({byte_of(range('A', 'Z')), sequence({bytes("\xC3"), byte_of("\x84\x96\x9C")})}); }  // Ä Ö Ü
  static Fst listing(const std::vector<std::string>& a, const std::vector<std::string>& b = {}) {
    std::vector<Fst> words{none()};
    for (const auto* list : {&a, &b}) {
      for (const auto& word : *list) words.push_back(bytes(word));
    }
    return unite(words);
  }

  // `word` with a capital first letter ("libras" -> "Libras", "étage" -> "Étage").
  static std::string capitalised(std::string word) {
    if (word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 'a' + 'A');
    else if (word.size() > 1 && word[0] == '\xC3' && static_cast<unsigned char>(word[1]) >= 0xA0) word[1] = static_cast<char>(word[1] - 0x20);  // é -> É
    else if (word.compare(0, 2, "\xC5\x93") == 0) word[1] = '\x92';  // œ -> Œ
    return word;
  }

  // A word elided before the next, its letters and an apostrophe ("l'", "dell'", "D'").
  static Fst elidedWord() { return sequence({unite({letter(), capital()}), star(letter()), bytes("'")}); }

  // The noun a number right after it labels, said as it stands: a label noun, its first letter a
  // capital or not ("l'article" in French).
  Fst labelNoun() const {
    const CountedNouns& c = l_.counted;
    std::vector<std::string> capitals;
    for (const auto& word : c.labelNouns) capitals.push_back(capitalised(word));
    const Fst elided = optional(sequence({byte_of("lLdD"), bytes("'")}));
    const Fst abbreviations = l_.labelAbbreviations.empty() ? none() : mapOf(l_.labelAbbreviations);
    return chain({insert("tokens { name: \""), unite({sequence({elided, listing(c.labelNouns, capitals)}), abbreviations}), insert("\" } ")});
  }

  // Where nouns are written without a capital, the names of the currencies and units of `gender`
  // with a capital first letter, which a count agrees with as with the names as they are ("21
  // Libras", "vingt et une Livres sterling"): a name's first word, or the whole name where it is a
  // listed noun of two words.
  std::vector<std::string> capitalNames(Gender gender) const {
    const CountedNouns& c = l_.counted;
    std::vector<std::string> out;
    if (c.capitalNouns) return out;
    std::vector<std::string> names;
    for (const auto& currency : l_.currencies) {
      for (const auto* name : {&currency.majorOne, &currency.majorOther, &currency.minorOne, &currency.minorOther, &currency.genderNoun}) {
        names.push_back(*name);
      }
    }
    for (const auto& unit : l_.units) {
      if (!unit.before) names.insert(names.end(), {unit.one, unit.other});
    }
    const auto firstWord = [](const std::string& text) { return text.substr(0, text.find(' ')); };
    const auto listed = [&](const std::string& noun) {
      for (const auto* list : {&c.masculineNouns, &c.feminineNouns}) {
        if (std::find(list->begin(), list->end(), noun) != list->end()) return true;
      }
      return false;
    };
    // The listed nouns of two words that begin with a name ("livres sterling").
    const std::vector<std::string> single = names;
    for (const auto* list : {&c.masculineNouns, &c.feminineNouns}) {
      for (const auto& noun : *list) {
        if (noun.find(' ') == std::string::npos) continue;
        const auto begins = [&](const std::string& name) { return !name.empty() && firstWord(name) == firstWord(noun); };
        if (std::any_of(single.begin(), single.end(), begins)) names.push_back(noun);
      }
    }
    for (const auto& name : names) {
      if (name.empty() || genderOf(name) != gender) continue;
      const std::string capital = capitalised(listed(name) ? name : firstWord(name));
      if (std::find(out.begin(), out.end(), capital) == out.end()) out.push_back(capital);
    }
    return out;
  }

  // The words a number before them counts: a unit's or a currency's sign or name, and a plural
  // noun (a word of a plural ending or a listed noun, where it is no word of `notNouns`).
  Fst countedWords() const {
    const CountedNouns& c = l_.counted;
    std::vector<std::string> names;
    for (const auto& unit : l_.units) {
      if (unit.before) continue;
      names.insert(names.end(), unit.signs.begin(), unit.signs.end());
      names.push_back(unit.one);
      names.push_back(unit.other);
    }
    for (const auto& currency : l_.currencies) {
      names.insert(names.end(), currency.signs.begin(), currency.signs.end());
      names.push_back(currency.majorOne);
      names.push_back(currency.majorOther);
    }
    const Fst word = c.capitalNouns ? sequence({capital(), star(letter())}) : plus(letter());
    const Fst plurals = unite({compose(word, sequence({star(byte_except("")), listing(c.pluralEndings)})),
                               listing(c.masculineNouns, c.feminineNouns)});
    return unite({listing(names), minus(plurals, listing(c.notNouns))});
  }

  // The nouns of each gender a count of one agrees with, masculine (and neuter) and feminine: a
  // word by its longest ending, but for the compounds of a known first part, which take their last
  // part's gender, and the listed nouns and capitalised names.
  std::array<Fst, 2> singularNouns() const {
    const CountedNouns& c = l_.counted;
    const Fst word = c.capitalNouns ? sequence({capital(), star(letter())}) : plus(letter());
    const Fst listed = listing(c.masculineNouns, c.feminineNouns);
    const Fst knownMasculine = knownCompounds(kMasculine);
    const Fst byRule = unite({minus(compose(word, longestFeminine(endingsOf(kFeminine), endingsOf(kMasculine))), knownMasculine),
                              minus(knownCompounds(kFeminine), knownMasculine)});
    return {unite({minus(minus(word, byRule), listed), listing(c.masculineNouns), listing(capitalNames(kMasculine))}),
            unite({minus(byRule, listed), listing(c.feminineNouns), listing(capitalNames(kFeminine))})};
  }

  // The words of a cue as written and with a capital first letter ("am", "Am").
  static Fst withCapitals(const std::vector<std::string>& words) {
    std::vector<std::string> capitals;
    for (const auto& word : words) capitals.push_back(capitalised(word));
    return listing(words, capitals);
  }

  // After a word that asks for a case, the readings of a count, a measure or an amount whose first
  // number is the one of a masculine or feminine noun, that one said in the case ("mit 1 Frau" ->
  // "mit einer Frau", "mit 1 h" -> "mit einer Stunde", "mit 1 €" -> "mit einem Euro").
  Fst countsOfOneInCases(const Fst& scoredReadings) const {
    const CountedNouns& c = l_.counted;
    if (c.cases.empty()) return none();
    const auto oneOf = [this](const std::vector<std::pair<std::string, std::string>>& forms) {
      for (const auto& [word, before] : forms) {
        if (word == spoken(1)) return before;
      }
      return spoken(1);
    };
    const std::string masculine = oneOf(c.masculine), feminine = oneOf(c.feminine);
    const auto named = [](const Fst& word) { return chain({insert("tokens { name: \""), word, insert("\" } ")}); };
    std::vector<Fst> words{none()}, inCases{none()};
    for (const auto& inCase : c.cases) {
      words.push_back(withCapitals(inCase.words));
      const Fst one = unite({cross(masculine + "\"", inCase.masculine + "\""), cross(feminine + "\"", inCase.feminine + "\"")});
      // The number is the reading's first field.
      inCases.push_back(sequence({bytes("tokens { name: \""), withCapitals(inCase.words), bytes("\" } "), star(byte_except("\"")), bytes("\""), one,
                                  star(byte_except(""))}));
    }
    const Fst reading = sequence({named(unite(words)), remove(" "), weighted(scoredReadings, kCaseWeight)});
    return optimize(compose(reading, unite(inCases)));
  }

  // A day and a month by their numbers without a year ("24.12."), both said with `ending`.
  Fst yearlessDate(const std::string& ending) const {
    Pairs months;
    for (unsigned m = 1; m <= 12; ++m) {
      months.emplace_back(std::to_string(m), l_.monthsByNumber[m - 1] + ending);
      if (m < 10) months.emplace_back(padded(m, 2), l_.monthsByNumber[m - 1] + ending);
    }
    return token("date", sequence({field("day", dayWith(ending)), remove("."), field("month", mapOf(months)), remove("."),
                                   insert("preserve_order: true ")}));
  }

  // The day of a date as its pointed ordinal with `ending`.
  Fst dayWith(const std::string& ending) const {
    return numberOf(1, 31, [&](unsigned d) { return l_.pointedOrdinal(d) + ending; }, true);
  }

  // A written ordinal after a cue before its noun, said with the cue's ending ("der 3. Platz" ->
  // "der dritte Platz", "der 2. Halbzeit" -> "der zweiten Halbzeit"), and a date after a cue with
  // its day in that ending ("der 3. Oktober" -> "der dritte Oktober"): before the same date said
  // alone, as a count of one in its case is.
  Fst cuedOrdinals() const {
    if (!l_.pointedOrdinal || l_.ordinalCues.empty()) return none();
    const auto named = [](const Fst& word) { return chain({insert("tokens { name: \""), word, insert("\" } ")}); };
    const auto said = [this](const std::string& ending) {
      Pairs pairs;
      for (unsigned v = 1; v <= 100; ++v) pairs.emplace_back(std::to_string(v) + ".", l_.pointedOrdinal(v) + ending);
      return token("ordinal", field("integer", mapOf(pairs)));
    };
    const auto scored = [](const Fst& readings) { return weighted(weighted_per_byte(readings, kPerByte), kPerToken); };
    const auto datesWith = [&](const std::string& ending) {
      const Fst dates = unite({date(dayWith(ending)), l_.yearlessDateCues.words.empty() ? none() : yearlessDate(ending)});
      return scored(weighted(optimize(dates), kDatePreference + kCaseWeight));
    };
    const Fst abbreviation = sequence({capital(), plus(capital())});
    const Fst noun = unite({minus(sequence({capital(), star(letter())}), listing(l_.counted.notNouns)), abbreviation});
    const std::array<Fst, 2> nouns = singularNouns();
    const Fst neuter = listing(l_.neuterNouns);
    std::vector<Fst> readings{none()};
    for (const auto& cue : l_.ordinalCues) {
      const Fst before = sequence({named(withCapitals(cue.words)), remove(" ")});
      const auto ordinalBefore = [&](const std::string& ending, const Fst& nouns) {
        return sequence({before, scored(chain({said(ending), remove(" "), named(nouns)}))});
      };
      Fst others = noun;
      if (cue.feminineEnding) {
        readings.push_back(ordinalBefore(*cue.feminineEnding, nouns[1]));
        others = minus(others, nouns[1]);
      }
      if (cue.neuterEnding) {
        readings.push_back(ordinalBefore(*cue.neuterEnding, neuter));
        others = minus(others, neuter);
      }
      readings.push_back(ordinalBefore(cue.ending, unite({others, listing(l_.ordinalPartitives)})));
      readings.push_back(sequence({before, datesWith(cue.ending)}));
    }
    if (!l_.datelineDayEnding.empty()) {
      const Fst closed = sequence({unite({capital(), letter()}), star(letter()), bytes(",")});
      readings.push_back(sequence({named(closed), remove(" "), datesWith(l_.datelineDayEnding)}));
    }
    return optimize(unite(readings));
  }

  // A count before the plain word it counts, agreeing with it: "21 años" -> "veintiún años",
  // "1 casa" -> "una casa", "1 Stunde" -> "eine Stunde", with adjectives between them too ("una
  // gran idea", "ein neues Auto"). A word of lower-case letters (in German after a capital) is the
  // noun, unless it is one a number stands before without counting it; after a count of more than
  // one it is plural or listed. Without `agree`, the same words with the number said bare.
  Fst countedNoun(bool agree) const {
    const CountedNouns& c = l_.counted;
    const Fst letter = this->letter();
    const Fst word = c.capitalNouns ? sequence({capital(), star(letter)}) : plus(letter);
    const Fst listed = listing(c.masculineNouns, c.feminineNouns);
    std::vector<std::string> phrases;
    for (const auto* list : {&c.masculineNouns, &c.feminineNouns}) {
      std::copy_if(list->begin(), list->end(), std::back_inserter(phrases), [](const std::string& noun) { return noun.find(' ') != std::string::npos; });
    }
    const std::array<std::vector<std::string>, 2> capitals{capitalNames(kMasculine), capitalNames(kFeminine)};
    const Fst capitalNamed = listing(capitals[0], capitals[1]);
    // Where nouns are written without a capital, a word with a finite verb's ending is no noun
    // unless listed ("El 1 ganó", "Il cane 1 arrivò").
    const Fst verbs = c.capitalNouns ? none() : minus(sequence({star(byte_except("")), listing(c.verbEndings)}), listed);
    const Fst nouns = unite({minus(word, unite({listing(c.notNouns), verbs})), listing(phrases), capitalNamed});
    const Fst plurals = unite({minus(unite({compose(word, sequence({star(byte_except("")), listing(c.pluralEndings)})), listed}),
                                     listing(c.notNouns)),
                               capitalNamed});
    const std::array<Fst, 2> singular = singularNouns();
    const std::array<std::pair<Gender, Fst>, 2> genders{{{kMasculine, singular[0]}, {kFeminine, singular[1]}}};
    // After a count of more than one, a plural is of the gender of its longest plural ending or
    // plural of a listed noun or part ("case", "Katzen", "Nächte", "Großstädte" feminine; "Hunde",
    // "Namen", "Studenten" not), whatever its singular's ending says.
    const auto endingInAny = [&](const std::vector<std::string>& endings) {
      return compose(word, sequence({star(byte_except("")), listing(endings)}));
    };
    const std::vector<Ending> femininePlurals = pluralEndingsOf(kFeminine), masculinePlurals = pluralEndingsOf(kMasculine);
    const Fst feminineMany = minus(compose(word, longestFeminine(femininePlurals, masculinePlurals)), listing(c.masculineNouns));
    std::vector<Fst> masculineEnds{none()};
    for (const auto& ending : masculinePlurals) masculineEnds.push_back(wordsEndingIn(ending));
    const Fst masculineMany = minus(compose(word, unite(masculineEnds)), feminineMany);
    const Fst feminineOrMany = unite({minus(genders[1].second, unite({endingInAny(c.masculinePluralEndings), masculineMany})), feminineMany});
    const std::array<Fst, 2> pluralGenders{unite({minus(word, feminineOrMany), listing(capitals[0])}), feminineOrMany};
    const Fst notOne = unite({byte_of("023456789"), sequence({byte_except(""), plus(byte_except(""))})});
    const Fst any = star(byte_except(""));
    const auto named = [](const Fst& noun) { return chain({insert("tokens { name: \""), noun, insert("\" } ")}); };
    // The adjectives by the gender they show, each said as it stands and followed by its blank.
    const auto adjectives = [&](const std::vector<std::string>& words, const std::vector<std::string>& endings, const Fst& base,
                                const Fst& without = none()) {
      std::vector<Fst> ends{none()};
      for (const auto& ending : endings) ends.push_back(bytes(ending));
      const Fst byEnding = sequence({base, optional(bytes("er")), unite(ends)});
      return chain({named(minus(unite({listing(words), byEnding}), unite({listing(c.notAdjectives), without}))), remove(" ")});
    };
    // The masculine and neuter endings "-er", "-es" are no finite verb's, so they make an
    // adjective of any base ("ein fescher Hund", "ein schiefes Bild"); the feminine "-e" is a
    // verb's too ("Um 1 gehe Peter"), so on a base no list names it makes an adjective only before
    // a feminine noun ("eine fesche Katze").
    const Fst anyBase = sequence({letter, plus(letter)});
    const Fst either = adjectives(c.adjectives, {}, adjectiveBase());
    const std::array<Fst, 2> shown{adjectives(c.masculineAdjectives, c.masculineAdjectiveEndings, anyBase),
                                   adjectives(c.feminineAdjectives, c.feminineAdjectiveEndings, adjectiveBase())};
    const std::array<Fst, 2> unlisted{none(), adjectives({}, c.feminineAdjectiveEndings, anyBase,
                                                sequence({star(byte_except("")), listing(c.verbEndings)}))};
    std::vector<Fst> readings;
    for (std::size_t g = 0; g < genders.size(); ++g) {
      const Gender gender = genders[g].first;
      const Fst& gendered = genders[g].second;
      // The noun itself, or adjectives before it: those that show no gender leave it to the noun,
      // one that shows this gender tells it whatever the noun's ending says.
      // A noun whose gender only a given name's ending tells ("Anna") proves no adjective before it.
      const Fst byNameEnding = minus(endingInAny(c.nameEndings), listing(c.feminineNouns));
      const auto phrase = [&](const Fst& counted, const Fst& noun) {
        const Fst agreed = named(compose(optimize(noun), counted));
        const Fst proven = named(compose(optimize(minus(noun, byNameEnding)), counted));
        return unite({agreed, sequence({star(either), shown[g], star(unite({either, shown[g]})), named(counted)}),
                      sequence({plus(either), agreed}),
                      sequence({star(unite({either, shown[g]})), unlisted[g], star(unite({either, shown[g], unlisted[g]})), proven})});
      };
      const Fst one = token("cardinal", field("integer", agree ? countOfOne(gender) : cross("1", spoken(1))));
      const Fst many = token("cardinal", field("integer", compose(notOne, agree ? countBefore(gender) : wholeNumber())));
      // "el 1º piso" -> "el primer piso".
      if (agree && gender == kMasculine && !l_.ordinalsBeforeMasculine.empty()) {
        readings.push_back(chain({token("ordinal", field("integer", mapOf(l_.ordinalsBeforeMasculine))), remove(" "), phrase(nouns, gendered)}));
      }
      // Each reading of a count that agrees, alone and after counts joined before it, which agree
      // as it does.
      const auto add = [&](const Fst& reading, Gender joinedGender) {
        readings.push_back(reading);
        if (agree) readings.push_back(sequence({joinedBefore(joinedGender), reading}));
      };
      if (!agree || c.countedBefore.empty() || gender != kMasculine) {
        const Fst elided = agree && gender == kFeminine ? vowelFirst() : none();
        // "un águila": a feminine noun of a stressed "a" right after the count takes the masculine one.
        const Fst stressed = agree && gender == kFeminine ? stressedA() : none();
        add(chain({one, remove(" "), compose(minus(minus(any, elided), stressed), phrase(nouns, gendered))}), gender);
        readings.push_back(chain({token("cardinal", field("integer", countOfOne(kMasculine))), remove(" "),
                                  compose(stressed, phrase(nouns, gendered))}));
        add(chain({many, remove(" "), phrase(plurals, pluralGenders[g])}), gender);
        // "200,5 toneladas" -> "doscientas coma cinco toneladas".
        if (agree && c.decimalsAgree && gender == kFeminine) {
          readings.push_back(chain({token("decimal", decimalBody(agreeing(wholeNumber(), kFeminine))), remove(" "),
                                    phrase(plurals, pluralGenders[g])}));
        }
        if (!c.elidedOne.empty()) add(sequence({remove("1 "), elidedOne(compose(elided, phrase(nouns, gendered)))}), gender);
        continue;
      }
      // "uno studente", "ventuno studenti": before the listed beginnings a count is said as counted.
      const Fst counted = sequence({listing(c.countedBefore), any});
      const Fst oneCounted = token("cardinal", field("integer", cross("1", spoken(1))));
      const Fst manyCounted = token("cardinal", field("integer", compose(notOne, wholeNumber())));
      add(chain({one, remove(" "), compose(minus(any, counted), phrase(nouns, gendered))}), gender);
      add(chain({many, remove(" "), compose(minus(any, counted), phrase(plurals, pluralGenders[g]))}), gender);
      add(chain({oneCounted, remove(" "), compose(counted, phrase(nouns, gendered))}), kNoGender);
      add(chain({manyCounted, remove(" "), compose(counted, phrase(plurals, pluralGenders[g]))}), kNoGender);
    }
    return unite(readings);
  }

  // Counts joined by commas and a joining word before the count of one noun, unit or currency
  // ("1 o 2 plazas", "1, 2 oder 3 Katzen"), each said as before a noun of `gender`; none where the
  // language names no joining word. Built once a gender.
  const Fst& joinedBefore(Gender gender) const {
    Fst& built = joinedBefore_[gender];
    if (built.NumStates() > 0) return built;
    const CountedNouns& c = l_.counted;
    if (c.joins.empty()) return built = none();
    const auto named = [](const Fst& word) { return chain({insert("tokens { name: \""), word, insert("\" } ")}); };
    const bool shortBeforeNounOnly = c.joinedMasculineAsCounted;
    const Gender agreed = gender == kMasculine && shortBeforeNounOnly ? kNoGender : gender;
    const Fst count = token("cardinal", field("integer", agreeing(wholeNumber(), agreed, !shortBeforeNounOnly)));
    const Fst comma = chain({count, named(bytes(",")), remove(" ")});
    const Fst joined = chain({count, remove(" "), named(listing(c.joins)), remove(" ")});
    // A range of two counts with a dash ("1-2 Stunden") agrees as the counts joined by a word do.
    return built = optimize(unite({sequence({star(unite({comma, joined})), joined}), dashedRange(count, bytes(""))}));
  }

  // Where the language elides a feminine one before a vowel ("un'ora"): texts that start with a
  // vowel, and the tokens of `phrase` with that one joined to their first word.
  Fst vowelFirst() const {
    if (l_.counted.elidedOne.empty()) return none();
    return sequence({unite({byte_of("aeiouAEIOU"), sequence({bytes("\xC3"), byte_of("\xA0\xA8\xA9\xAC\xB2\xB9")})}), star(byte_except(""))});
  }
  Fst elidedOne(const Fst& phrase) const {
    const Fst joined = sequence({bytes("tokens { name: \""), insert(l_.counted.elidedOne), star(byte_except(""))});
    return compose(phrase, joined);
  }

  // What an adjective with an ending is built on where nouns are capitals: a listed stem, a word
  // of two letters or more with an adjective's suffix ("wichtig", "freundlich"), or a past
  // participle ("geöffnet", "geschlossen"); a finite verb ("gehe", "habe") is none of them.
  Fst adjectiveBase() const {
    const CountedNouns& c = l_.counted;
    const Fst stem = sequence({letter(), plus(letter())});
    const Fst participle = c.participlePrefix.empty() ? none() : sequence({bytes(c.participlePrefix), stem, listing(c.participleEnds)});
    return unite({listing(c.adjectiveStems), sequence({stem, listing(c.adjectiveSuffixes)}), participle});
  }

  // An amount before a currency or unit: "un million" becomes "un million de".
  Fst amountBeforeNoun() const {
    if (l_.scaleWords.empty()) return wholeNumber();
    std::vector<Fst> scales;
    for (const auto& word : l_.scaleWords) scales.push_back(bytes(word));
    const Fst any = star(byte_except(""));
    const Fst withOf = weighted(sequence({any, bytes(" "), unite(scales), insert(" " + l_.ofWord)}), -0.001f);
    return optimize(compose(wholeNumber(), unite({any, withOf})));
  }

  Fst negativeField() const { return insert("negative: \"" + l_.negative + "\" "); }
  Fst minusSign() const {
    const Fst sign = remove(unite({bytes("-"), bytes("\xE2\x88\x92")}));
    return l_.compact ? sequence({sign, insert(markText(kMinus))}) : sign;
  }

  Fst cardinal() const {
    // Leading zeros and numbers too long to say are read digit by digit.
    const Fst longDigits = unite({sequence({bytes("0"), plus(anyDigit())}),
                                  sequence({repeat(anyDigit(), maxDigits_ + 1), star(anyDigit())})});
    const Fst positive = unite({wholeNumber(), readDigits(compose(longDigits, spelledDigits()))});
    return unite({token("cardinal", field("integer", positive)),
                  token("cardinal", chain({minusSign(), negativeField(), field("integer", positive)}))});
  }

  // Where the language names a range word: two numbers with a dash or a wave between them ("3-5",
  // "1.5～2", "-5-3") are a range, the range word said between them, and two times a range of
  // times ("9:00〜17:00"). In compact languages a number before a year with its sign is a range
  // of years ("2022-2023年").
  Fst rangeSide() const {
    const Fst sign = optional(sequence({minusSign(), negativeField()}));
    return unite({token("cardinal", sequence({sign, field("integer", wholeNumber())})),
                  token("decimal", sequence({sign, decimalBody()}))});
  }
  Fst rangeSides() const { return chain({rangeSide(), rangeWord(), rangeSide()}); }
  // A range with 2 as a side, the 2 said as before a counter (`Language::twoBeforeCounter`).
  Fst twoSides() const {
    const Fst two = token("cardinal", field("integer", twoCounted()));
    return unite({chain({rangeSide(), rangeWord(), two}), chain({two, rangeWord(), rangeSide()})});
  }
  // 2 as said before a counter, and the numbers whose words start with 2 before one of
  // `twoBeforeScales`, that first word said so ("二千二百" -> 两千二百). Built once.
  const Fst& twoCounted() const {
    if (twoCounted_.NumStates() > 0) return twoCounted_;
    const Fst two = cross("2", l_.twoBeforeCounter);
    if (l_.twoBeforeScales.empty()) return twoCounted_ = two;
    const Fst led = sequence({cross(spoken(2), l_.twoBeforeCounter), listing(l_.twoBeforeScales), star(byte_except(""))});
    return twoCounted_ = optimize(unite({two, compose(wholeNumber(), led)}));
  }
  Fst rangeWord() const { return cross(rangeDash(), bytes("tokens { name: \"" + l_.rangeWord + "\" } ")); }
  // Two readings parted by a dash as a range of the range join (`Language::rangeJoin`); none where
  // the language names no join.
  Fst dashedRange(const Fst& first, const Fst& second) const {
    if (l_.rangeJoin.empty()) return none();
    const auto name = [](const std::string& word) { return "tokens { name: \"" + word + "\" } "; };
    const Fst opening = l_.rangeOpening.empty() ? bytes("") : insert(name(l_.rangeOpening));
    return chain({opening, first, cross(rangeDash(), bytes(name(l_.rangeJoin))), second});
  }
  // "3/4" -> "drei Viertel": the fractions the language says, a numerator below its denominator
  // of 2 to 10.
  Fst fraction() const {
    if (!l_.fraction) return none();
    Pairs said;
    for (unsigned d = 2; d <= 10; ++d) {
      for (unsigned n = 1; n < d; ++n) {
        const std::string words = l_.fraction(n, d);
        if (!words.empty()) said.emplace_back(std::to_string(n) + "/" + std::to_string(d), words);
      }
    }
    return token("fraction", field("value", mapOf(said)));
  }
  // "-", the en and em dashes, the full-width hyphen, the waves.
  static Fst rangeDash() {
    return unite({bytes("-"), bytes("\xE2\x80\x93"), bytes("\xE2\x80\x94"), bytes("\xEF\xBC\x8D"), bytes("~"), bytes("\xEF\xBD\x9E"),
                  bytes("\xE3\x80\x9C")});
  }
  // The colon of a time or a ratio; compact texts write the full-width one as often ("12：30", "3：1").
  Fst colon() const { return l_.compact ? unite({bytes(":"), bytes("\xEF\xBC\x9A")}) : bytes(":"); }
  // A range whose second number carries the currency or unit of both ("100-200元" ->
  // 一百到二百元, "3-5km" -> 三到五公里): the word said after the range. A currency sign
  // before the first number is said after the range too ("¥100-200" -> 一百到二百元), and a
  // unit said before its number is said before each ("10-20%", "10%-20%" -> 百分之十到百分之二十).
  Fst unitRange() const {
    const auto name = [](const std::string& word) { return insert("tokens { name: \"" + word + "\" } "); };
    Pairs words;
    std::vector<Fst> ranges;
    for (const auto& c : l_.currencies) {
      std::vector<Fst> signs;
      for (const auto& s : c.signs) {
        words.emplace_back(s, "tokens { name: \"" + c.majorOther + "\" } ");
        signs.push_back(s[0] == '$' ? sequence({remove(s), insert(markText(kDollar))}) : remove(s));
      }
      const Fst sign = unite(signs);
      ranges.push_back(chain({sign, blank(), rangeSide(), rangeWord(), optional(sign), rangeSide(), name(c.majorOther)}));
    }
    Pairs unitWords;
    for (const auto& unit : l_.units) {
      for (const auto& s : unit.signs) {
        if (!unit.before) unitWords.emplace_back(s, "tokens { name: \"" + unit.other + "\" } ");
      }
      if (!unit.before) continue;
      // Each side a measure of its own, the unit written after its number as in measure().
      std::vector<Fst> signs;
      for (const auto& s : unit.signs) signs.push_back(remove(s));
      const Fst sign = unite(signs);
      const Fst side = token("measure", chain({unite({measuredCardinal(amountBeforeNoun()), measuredDecimal()}), insert(unitBefore(unit))}));
      ranges.push_back(chain({side, optional(sign), rangeWord(), side, sign}));
    }
    words.insert(words.end(), unitWords.begin(), unitWords.end());
    ranges.push_back(chain({rangeSides(), unitGap(), mapOf(words)}));
    // 2 as a side of a range before a unit said after it: "1-2kg" -> 一到两公斤, "2-3kg" -> 两到三公斤.
    if (!l_.twoBeforeCounter.empty()) {
      ranges.push_back(weighted(chain({insert(markText(kSign)), twoSides(), unitGap(), mapOf(unitWords)}), kNamedDigitsPreference));
    }
    // Each number with its own unit or currency after it ("60kg-70kg", "100元-200元", "100円〜200円"):
    // each said with its word, the dash the range word, not a minus.
    ranges.push_back(chain({rangeSide(), mapOf(words), rangeWord(), rangeSide(), mapOf(words)}));
    return unite(ranges);
  }
  // The year sign, or a word written in its place and said as written ("2020赛季").
  Fst yearSignOrWord() const { return unite({bytes(l_.yearSign), listing(l_.yearWords)}); }
  // The years of four digits, 1000 to 2999, as the language says them.
  Fst years() const {
    Pairs said;
    for (unsigned y = 1000; y <= 2999; ++y) said.emplace_back(std::to_string(y), l_.year(y));
    return mapOf(said);
  }
  Fst numberRange() const {
    const Fst word = rangeWord();
    const Fst year = years();
    const Fst flag = insert("preserve_order: true ");
    const Fst firstYear = token("date", sequence({field("year", year), flag}));
    const Fst lastYear = token("date", sequence({field("year", sequence({year, yearSignOrWord()})), flag}));
    // A range of places after the ordinal mark of both languages ("第1-3名" -> 第一到三名).
    const Fst places = chain({cross("第", "tokens { name: \"第\" } "), rangeSides()});
    return unite({rangeSides(), chain({time(), word, time()}), chain({firstYear, word, lastYear}), places});
  }

  // Other languages that read ranges read a range or a ratio as one token: the reading of its
  // first number as it stands alone (a cardinal, a decimal, an amount of money, a measure), with
  // the rest said inside that reading's last field ("100-200 रुपये" -> integer: "एक सौ से दो सौ
  // रुपये"), so that the text of the first number is read by the same states as the number alone
  // and the rest, the same after every first number, is built once (joinedRest). Two times are a
  // range of times ("10:00-12:30"). A currency sign before the first number is said after the
  // second: the amount's reading names the currency and a "range" field after it holds the rest,
  // which the verbalizer says before the currency. A ratio's sides after the first are a "sides"
  // field whose ":" the verbalizer says.
  Fst joinedNumbers() const {
    const auto toRest = [&](const std::string& before, const Fst& afterDash) {
      return sequence({cross(rangeDash(), bytes(before + l_.rangeWord + sep_)), afterDash, joinedRest()});
    };
    const Fst nothing = bytes("");
    const Fst sign = optional(sequence({minusSign(), negativeField()}));
    const Fst fraction = sequence({remove(byte_of(l_.decimalMarks)), readDigits(fractionDigits())});
    std::vector<Fst> readings{
        chain({insert("tokens { cardinal { "), sign, insert("integer: \""), wholeNumber(), toRest(sep_, nothing)}),
        chain({insert("tokens { decimal { "), sign, field("integer_part", wholeNumber()), remove(byte_of(l_.decimalMarks)),
               insert("fractional_part: \""), readDigits(fractionDigits()), toRest(sep_, nothing)}),
        chain({time(), rangeWord(), time()})};
    if (!l_.ratioWord.empty()) {
      readings.push_back(chain({insert("tokens { cardinal { integer: \""), wholeNumber(), cross(":", "\" sides: \""), joinedRest()}));
    }
    for (const auto& c : l_.currencies) {
      std::vector<Fst> signs;
      for (const auto& s : c.signs) signs.push_back(remove(s));
      const Fst amount = chain({field("integer_part", countBefore(genderOf(c.genderNoun.empty() ? c.majorOne : c.genderNoun))),
                                insert("currency_maj: \"" + c.majorOther + "\" range: \"")});
      const Fst decimals = optional(sequence({insert(l_.decimalWord + sep_), fraction, insert(sep_)}));
      readings.push_back(chain({insert("tokens { money { "), unite(signs), blank(), amount, decimals, toRest("", optional(unite(signs)))}));
    }
    for (const Gender gender : {kNoGender, kMasculine, kFeminine}) {
      Pairs units;
      for (const auto& unit : l_.units) {
        if (unit.before || genderOf(unit.one) != gender) continue;
        for (const auto& s : unit.signs) units.emplace_back(s, "units: \"" + unit.other);
      }
      if (units.empty()) continue;
      const Fst amount = unite({measuredCardinal(countBefore(gender)), measuredDecimal()});
      readings.push_back(chain({insert("tokens { measure { "), amount, blank(), mapOf(units), toRest(sep_, nothing)}));
    }
    return unite(readings);
  }
  // The rest of a range or a ratio after its first number and the word or mark after it, to the
  // end of its token, the same after every first number: a number, with its sign, whole or
  // decimal, then either the name or sign of a currency or a unit, said after it, or more numbers
  // after ":" (the sides of a ratio, the ":" kept for the verbalizer).
  const Fst& joinedRest() const {
    if (joinedRest_.NumStates() > 0) return joinedRest_;
    Pairs words;
    for (const auto& c : l_.currencies) {
      for (const auto& s : c.signs) words.emplace_back(s, " " + c.majorOther);
    }
    for (const auto& unit : l_.units) {
      for (const auto& s : unit.signs) {
        if (!unit.before) words.emplace_back(s, " " + unit.other);
      }
    }
    const Fst sign = optional(sequence({minusSign(), insert(l_.minus + sep_)}));
    const Fst fraction = optional(sequence({remove(byte_of(l_.decimalMarks)), insert(sep_ + l_.decimalWord + sep_), readDigits(fractionDigits())}));
    const Fst number = sequence({sign, wholeNumber(), fraction});
    const Fst unit = optional(sequence({blank(), mapOf(words)}));
    joinedRest_ = optimize(chain({star(sequence({number, bytes(":")})), number, unit, insert("\" } } ")}));
    return joinedRest_;
  }

  // A number before the year sign that counts years ("活了1000年" -> 活了一千年, "1000多年" ->
  // 一千多年), said as a number: the words around it take it in.
  Fst yearCount() const {
    const auto named = [](const std::vector<std::string>& words) {
      std::vector<Fst> each{none()};
      for (const auto& word : words) each.push_back(bytes(word));
      return chain({insert("tokens { name: \""), unite(each), insert("\" } ")});
    };
    // Years counted are counted as before a counter ("活了2年" -> 活了两年).
    const Fst two = l_.twoBeforeCounter.empty() ? none() : weighted(twoCounted(), kNamedDigitsPreference);
    const Fst number = token("cardinal", field("integer", unite({wholeNumber(), two})));
    // A range counts years as its last number does ("1-2年前" -> 一到两年前).
    const Fst counted = unite({number, rangeSides(), l_.twoBeforeCounter.empty() ? none() : weighted(twoSides(), kNamedDigitsPreference)});
    const Fst sign = named({l_.yearSign});
    // A year before a word that only begins as a count's: the year with that word takes in more
    // than the count's reading ("2000年前后").
    const Fst year = token("date", sequence({field("year", sequence({years(), bytes(l_.yearSign)})), insert("preserve_order: true ")}));
    return unite({chain({named(l_.yearCountBefore), number, optional(named(l_.yearCountBetween)), sign}),
                  chain({number, named(l_.yearCountBetween), sign}),
                  chain({insert(markText(kSign)), counted, sign, named(l_.yearCountAfter)}),
                  chain({insert(markText(kSign)), year, named(l_.yearCountAfterNot)})});
  }

  // "3:1" -> 三比一, "3:2:1" -> 三比二比一, "2:1" -> zwei zu eins; a time of the same text is the
  // preferred reading ("12:30", "12:30:15"). A ratio has two or three sides: four groups or more
  // are said one group at a time ("12:34:56:78" -> zwölf vierunddreißig sechsundfünfzig achtundsiebzig).
  Fst ratio() const {
    // A side of two digits may start with a zero, said as its number ("25:00", "3:05").
    const Fst padded = sequence({remove("0"), unite({compose(digitsFrom('1'), number()), cross("0", l_.numbering.zero)})});
    const Fst side = token("cardinal", field("integer", unite({wholeNumber(), readDigits(padded)})));
    const Fst ratioSide = chain({cross(colon(), bytes("tokens { name: \"" + l_.ratioWord + "\" } ")), side});
    const Fst group = chain({remove(colon()), side});
    return unite({chain({side, ratioSide, optional(ratioSide)}), chain({side, repeat(group, 3), star(group)})});
  }

  // A number in the shape of a telephone number, its digits said one by one:
  // - an international number: "+", the country code and the groups after it parted by blanks or
  //   dashes, seven to fifteen digits in all ("+49 30 1234567", "+33 1 23 45 67 89"), or ten to
  //   fifteen digits unparted ("+493012345678"); the plus said as the language says it;
  // - a mobile number: a run of the language's length that starts as one does, unparted or in
  //   groups of two digits or more after a first of three or more ("13912345678",
  //   "139 1234 5678", "333 123 4567", "98765 43210");
  // - compact languages: digit groups joined by dashes, the first with a leading zero
  //   ("010-64035547") or three groups or more ("090-1234-5678", "1-2-3"), or parted by blanks
  //   after an area code with its leading zero, of two digits or more each ("070 1234 5678");
  // - other languages: an area code with its leading zero and groups of two digits or more after
  //   blanks ("030 1234567"); or the area code closed by a dash or a slash and the number after
  //   it, of two digits or more after an area code of three digits or more ("030-1234567",
  //   "089/12345678", "030 / 1234567"), of six or more after one of two ("06-1234567",
  //   "02/12345678"), or three groups or more after it joined by dashes ("01-23-45-67-89"); or
  //   the area code in brackets ("(030) 1234567"); or pairs of digits parted by dots, four or
  //   more, the first from a zero ("06.12.34.56.78"); or the country's own groups parted by
  //   blanks (Language::groupedNumbers: "91 234 56 78").
  Fst telephone() const {
    const Fst digit = anyDigit();
    const Fst digits = plus(digit);
    // Texts of `least` to `most` digits, whatever stands between them.
    const auto withDigits = [&](unsigned least, unsigned most) {
      const Fst other = star(byte_except(kDigitBytes));
      const Fst one = sequence({digit, other});
      return sequence({other, repeat(one, least), upTo(one, most - least)});
    };
    const Fst gap = unite({plus(bytes(" ")), bytes("-")});
    const Fst anyGroup = l_.telephonePairs ? unite({compose(digit, spelledDigits()), telephoneGroup()}) : spelledDigits();
    const Fst spelledGroups = sequence({anyGroup, star(sequence({remove(gap), insert(sep_), anyGroup}))});
    const Fst countryCode = sequence({digitsFrom('1'), upTo(digit, 2)});
    const Fst internationalShape = unite({compose(withDigits(7, 15), sequence({countryCode, plus(sequence({gap, digits}))})),
                                          compose(withDigits(10, 15), sequence({digitsFrom('1'), digits}))});
    const Fst international = sequence({remove("+"), insert(l_.plusWord + sep_), compose(internationalShape, spelledGroups)});
    const Fst mobileGap = remove(unite({bytes(" "), bytes("-")}));
    const Fst parted = sequence({repeat(digit, 3), star(digit), star(sequence({mobileGap, digit, digits}))});
    // In a compact text a mobile number starts no digit run ("1139 1234 5678" is three numbers).
    const Fst mobile = sequence({l_.compact ? insert(markText(kSign)) : bytes(""), compose(parted, compose(mobileShape(), spelledDigits()))});
    std::vector<Fst> shapes{international, mobile};
    if (!l_.compact) {
      const Fst group = sequence({remove(plus(bytes(" "))), insert(sep_), telephoneGroup()});
      const Fst area = compose(sequence({bytes("0"), digits}), spelledDigits());
      const Fst longArea = compose(sequence({bytes("0"), digit, digits}), spelledDigits());
      const Fst shortArea = compose(sequence({bytes("0"), digit}), spelledDigits());
      const Fst blanks = star(bytes(" "));
      const Fst mark = sequence({remove(unite({bytes("-"), sequence({blanks, bytes("/"), blanks})})), insert(sep_)});
      const Fst subscriber = telephoneGroup();
      const Fst longSubscriber = compose(sequence({repeat(digit, 6), star(digit)}), spelledDigits());
      const Fst dashed = sequence({remove("-"), insert(sep_), telephoneGroup()});
      shapes.push_back(sequence({area, plus(group)}));
      shapes.push_back(sequence({longArea, mark, subscriber, star(group)}));
      shapes.push_back(sequence({shortArea, mark, longSubscriber, star(group)}));
      shapes.push_back(sequence({area, repeat(dashed, 3), star(dashed)}));
      // The area code in brackets: "(030) 1234567", "(030)1234567", "(0711) 123-456"; and that of a
      // number the country dials without a zero, with as many digits in all as such a number has
      // ("(91) 2345678", "(91) 234 56 78").
      shapes.push_back(sequence({remove("("), area, remove(")"),
                                 unite({sequence({plus(group), star(dashed)}), sequence({insert(sep_), subscriber, star(group)})})}));
      const Fst bracketed = sequence({bytes("("), digit, digit, optional(digit), bytes(")"), star(bytes(" ")), digits, star(sequence({plus(bytes(" ")), digits}))});
      const Fst marksOut = star(unite({digit, remove(byte_of("() "))}));
      shapes.push_back(compose(compose(bracketed, marksOut), compose(mobileShape(), spelledDigits())));
      // The country's own groups: "91 234 56 78", "0 800 123 456".
      for (const auto& number : l_.groupedNumbers) {
        std::vector<Fst> first{none()};
        for (const auto& start : number.starts) {
          if (start.size() <= number.groups[0]) first.push_back(sequence({bytes(start), repeat(digit, static_cast<unsigned>(number.groups[0] - start.size()))}));
        }
        std::vector<Fst> parts{compose(unite(first), spelledDigits())};
        for (std::size_t g = 1; g < number.groups.size(); ++g) {
          parts.push_back(sequence({remove(plus(bytes(" "))), insert(sep_), compose(repeat(digit, number.groups[g]), spelledDigits())}));
        }
        shapes.push_back(chain(parts));
      }
      // Pairs parted by dots, from a zero: "06.12.34.56.78".
      const Fst dottedPair = sequence({remove("."), insert(sep_), compose(repeat(digit, 2), telephoneGroup())});
      shapes.push_back(sequence({shortArea, repeat(dottedPair, 3), star(dottedPair)}));
    } else {
      const Fst more = sequence({bytes("-"), digits});
      const Fst shape = unite({chain({bytes("0"), star(digit), plus(more)}), chain({digits, more, plus(more)})});
      shapes.push_back(compose(shape, sequence({spelledDigits(), plus(sequence({remove("-"), spelledDigits()}))})));
      // An area code with its leading zero and groups of two digits or more after blanks
      // ("070 1234 5678", "010 6403 5547").
      const Fst blanks = plus(bytes(" "));
      const Fst grouped = sequence({bytes("0"), digits, plus(sequence({blanks, digit, digits}))});
      // A telephone number starts no digit run: "10 6403 5547" is three numbers.
      shapes.push_back(sequence({insert(markText(kSign)),
                                 compose(grouped, sequence({spelledDigits(), plus(sequence({remove(blanks), spelledDigits()}))}))}));
    }
    const Fst phone = unite(shapes);
    const Fst written = l_.devanagariDigits ? compose(star(unite({asciiDigits(), byte_of(" -/+")})), phone) : phone;
    return token("cardinal", field("integer", written));
  }

  // A group of two digits or more of a telephone number: digit by digit, or, where the language
  // says pairs, a group of two as its number ("12" -> "douze", "06" -> "zéro six").
  Fst telephoneGroup() const {
    const Fst digit = anyDigit();
    if (!l_.telephonePairs) return compose(sequence({digit, plus(digit)}), spelledDigits());
    Pairs pairs;
    for (unsigned v = 0; v < 100; ++v) pairs.emplace_back(padded(v, 2), v < 10 ? l_.digitNames[0] + sep_ + l_.digitNames[v] : spoken(v));
    return unite({mapOf(pairs), compose(sequence({repeat(digit, 3), star(digit)}), spelledDigits())});
  }

  // The unparted runs of the language's mobile numbers ("13912345678"); no text where it has none.
  Fst mobileShape() const {
    std::vector<Fst> runs;
    for (const auto& run : l_.unzeroedNumbers) {
      for (const auto& start : run.starts) {
        if (start.size() < run.digits) runs.push_back(sequence({bytes(start), repeat(anyDigit(), static_cast<unsigned>(run.digits - start.size()))}));
      }
    }
    return runs.empty() ? none() : optimize(unite(runs));
  }

  Fst fractionDigits() const {
    if (!l_.fractionAsNumber) return spelledDigits();
    Pairs zero{{"0", l_.digitNames[0] + sep_}};
    const Fst zeros = star(mapOf(zero));
    return unite({sequence({zeros, compose(sequence({digitsFrom('1'), star(anyDigit())}), number())}),
                  compose(plus(bytes("0")), spelledDigits())});
  }

  // A decimal's fields, its whole part read by `whole`.
  Fst decimalBody() const { return decimalBody(wholeNumber()); }
  Fst decimalBody(const Fst& whole) const {
    return chain({field("integer_part", whole), remove(byte_of(l_.decimalMarks)), field("fractional_part", readDigits(fractionDigits()))});
  }

  Fst decimal() const {
    return unite({token("decimal", decimalBody()), token("decimal", chain({minusSign(), negativeField(), decimalBody()}))});
  }

  Fst ordinal() const {
    Pairs pairs;
    for (unsigned v = 1; v <= 100 && l_.ordinals; ++v) {
      for (const auto& form : l_.ordinals(v)) pairs.push_back(form);
    }
    if (pairs.empty()) return none();
    return token("ordinal", field("integer", mapOf(pairs)));
  }

  Fst money() const {
    std::vector<Fst> readings, joined, named;
    Pairs minors;
    for (unsigned v = 1; v < 100; ++v) {
      minors.emplace_back(padded(v, 2), spoken(v));
      if (v % 10 == 0) minors.emplace_back(std::to_string(v / 10), spoken(v));
    }
    // No minor part: ",00", ",0", or a dash for the cents (",-", ",\xE2\x80\x93": "5,- \xE2\x82\xAC").
    const Fst noMinor = optional(
        remove(sequence({byte_of(l_.decimalMarks), unite({bytes("0"), bytes("00"), bytes("-"), bytes("\xE2\x80\x93")})})));
    const Fst scaled = scaledAmount();
    for (const auto& c : l_.currencies) {
      const Gender majorGender = genderOf(c.genderNoun.empty() ? c.majorOne : c.genderNoun);
      Fst amount;
      if (l_.decimalMoney) {
        // 12.50 -> 十二 and 五: trailing zeros of the fraction are not said.
        const Fst said = compose(sequence({star(anyDigit()), digitsFrom('1')}), spelledDigits());
        const Fst fraction = chain({remove(byte_of(l_.decimalMarks)), field("fractional_part", sequence({said, remove(star(bytes("0")))}))});
        const Fst currency = insert(l_.currencyKey + ": \"" + c.majorOther + "\" ");
        amount = chain({field("integer_part", wholeNumber()), unite({noMinor, fraction}), currency});
        // Two whole ones are counted as before a counter ("2元" -> 两元), never after a digit.
        if (!l_.twoBeforeCounter.empty()) {
          amount = unite({amount, weighted(chain({insert(markText(kSign)), field("integer_part", twoCounted()), noMinor,
                                                  currency}),
                                           kNamedDigitsPreference)});
        }
      } else {
        const auto major = [&](const Fst& value, const std::string& name) {
          return chain({field("integer_part", value), insert("currency_maj: \"" + name + "\" ")});
        };
        const auto minor = [&](const Fst& value, const std::string& name) {
          return chain({remove(byte_of(l_.decimalMarks)), field("fractional_part", value), insert("currency_min: \"" + name + "\" ")});
        };
        const Gender minorGender = genderOf(c.minorOne);
        const Fst majors = unite({major(countOfOne(majorGender), c.majorOne),
                                  weighted(major(countBefore(majorGender), c.majorOther), kPluralWeight)});
        const Fst minorsRead = unite({minor(sequence({remove("0"), countOfOne(minorGender)}), c.minorOne),
                                      weighted(minor(agreeing(mapOf(minors), minorGender), c.minorOther), kPluralWeight)});
        amount = unite({sequence({majors, noMinor}), sequence({majors, minorsRead}), sequence({remove("0"), minorsRead})});
        // An amount with its minor part of two digits before the currency's name is money as before
        // its sign ("12,99 Euro"); a whole one is a count of the name, and one of another length a
        // decimal ("1,5 libras").
        std::vector<std::string> names{c.majorOne, c.majorOther};
        if (!l_.counted.capitalNouns) names.insert(names.end(), {capitalised(c.majorOne), capitalised(c.majorOther)});
        const Fst twoDigits = compose(sequence({byte_of(l_.decimalMarks), anyDigit(), anyDigit()}), minorsRead);
        const Fst withMinor = unite({sequence({majors, twoDigits}), sequence({remove("0"), twoDigits})});
        named.push_back(sequence({withMinor, remove(" "), remove(listing(names))}));
      }
      std::vector<Fst> before, after;
      for (const auto& s : c.signs) {
        after.push_back(remove(s));
        before.push_back(l_.compact && s[0] == '$' ? sequence({remove(s), insert(markText(kDollar))}) : remove(s));
      }
      // A code of letters stands apart from the amount by a blank in every language ("RMB 100").
      const Fst gap = l_.compact ? optional(remove(" ")) : blank();
      readings.push_back(sequence({unite(before), gap, amount}));
      readings.push_back(sequence({amount, gap, unite(after)}));
      if (scaled.NumStates() > 0) {
        const Fst currency = insert("currency_maj: \"" + c.majorOther + "\" ");
        const Fst of = l_.ofWord.empty() ? bytes("") : optional(remove(" " + l_.ofWord));
        readings.push_back(sequence({unite(before), gap, scaled, currency}));
        readings.push_back(sequence({scaled, of, gap, unite(after), currency}));
      }
      if (!l_.counted.joins.empty()) {
        joined.push_back(sequence({joinedBefore(majorGender),
                                   token("money", sequence({amount, blank(), unite(after), insert("preserve_order: true ")}))}));
      }
    }
    if (readings.empty()) return none();
    readings.insert(readings.end(), named.begin(), named.end());
    return unite({token("money", sequence({unite(readings), insert("preserve_order: true ")})), joined.empty() ? none() : unite(joined)});
  }

  // An amount and a scale word of money as one field, the words said ("2,5 Mio." ->
  // "integer_part: \"zwei Komma fünf Millionen\""), with the word that joins a scale to the noun
  // it counts; none where the language lists no such words.
  Fst scaledAmount() const {
    if (l_.moneyScales.empty()) return Fst();
    const Fst decimalSaid = chain({wholeNumber(), remove(byte_of(l_.decimalMarks)), insert(sep_ + l_.decimalWord + sep_),
                                   readDigits(fractionDigits())});
    const Fst of = l_.ofWord.empty() ? bytes("") : insert(sep_ + l_.ofWord);
    std::vector<Fst> readings;
    for (const auto& scale : l_.moneyScales) {
      const Gender gender = genderOf(scale.one);
      std::vector<Fst> signs;
      for (const auto& s : scale.signs) signs.push_back(bytes(s));
      const Fst written = sequence({unitGap(), insert(sep_), remove(unite(signs))});
      readings.push_back(sequence({countOfOne(gender), written, insert(scale.one)}));
      readings.push_back(weighted(sequence({unite({countBefore(gender), decimalSaid}), written, insert(scale.other)}), kPluralWeight));
    }
    return field("integer_part", sequence({unite(readings), of}));
  }

  // The amount of a measure: a cardinal or a decimal, with its sign.
  Fst measuredCardinal(const Fst& amount) const {
    return chain({insert("cardinal { "), optional(sequence({minusSign(), negativeField()})), field("integer", amount), insert("} ")});
  }
  // Where decimals agree, the whole part of one before a feminine unit agrees with it.
  Fst measuredDecimal(Gender gender = kNoGender) const {
    const bool agrees = l_.counted.decimalsAgree && gender == kFeminine;
    return chain({insert("decimal { "), optional(sequence({minusSign(), negativeField()})),
                  agrees ? decimalBody(agreeing(wholeNumber(), kFeminine)) : decimalBody(), insert("} ")});
  }

  Fst measure() const {
    // The units by the gender their count agrees with. A unit said before its number ("50%" ->
    // "百分之五十") is written after it in the token, as a unit said after it is, and the
    // verbalizer says it first: a reading that wrote it first would be a path of its own through
    // every number of a text until its sign came or not, for each such unit.
    std::array<Pairs, 3> one, other;
    Pairs elided;
    for (const auto& unit : l_.units) {
      const Gender gender = genderOf(unit.one);
      const bool elides = gender == kFeminine && compose(vowelFirst(), bytes(unit.one)).NumStates() > 0;
      for (const auto& s : unit.signs) {
        if (unit.before) {
          one[gender].emplace_back(s, unitBefore(unit));
          other[gender].emplace_back(s, unitBefore(unit));
          continue;
        }
        if (elides) elided.emplace_back(s, "tokens { name: \"" + l_.counted.elidedOne + unit.one + "\" } ");
        else one[gender].emplace_back(s, "units: \"" + unit.one + "\" preserve_order: true ");
        other[gender].emplace_back(s, "units: \"" + unit.other + "\" preserve_order: true ");
      }
    }
    const Fst decimalAmount = measuredDecimal();
    std::vector<Fst> readings, joined;
    for (const Gender gender : {kNoGender, kMasculine, kFeminine}) {
      if (one[gender].empty()) continue;
      const Fst cardinalOne = chain({insert("cardinal { "), field("integer", countOfOne(gender)), insert("} ")});
      const Fst ofGender = unite({sequence({cardinalOne, unitGap(), mapOf(one[gender])}),
                                  weighted(sequence({unite({measuredCardinal(countBefore(gender)), measuredDecimal(gender)}), unitGap(),
                                                     mapOf(other[gender])}),
                                           kPluralWeight)});
      readings.push_back(ofGender);
      if (!l_.counted.joins.empty()) joined.push_back(sequence({joinedBefore(gender), token("measure", ofGender)}));
    }
    // 2 before a unit said after it is said as before a counter ("2kg" -> 两公斤), never after a
    // digit.
    Pairs after;
    for (const auto& unit : l_.units) {
      for (const auto& s : unit.signs) {
        if (!unit.before) after.emplace_back(s, "units: \"" + unit.other + "\" preserve_order: true ");
      }
    }
    if (!l_.twoBeforeCounter.empty() && !after.empty()) {
      const Fst two = chain({insert("cardinal { "), field("integer", twoCounted()), insert("} ")});
      readings.push_back(weighted(sequence({insert(markText(kSign)), two, unitGap(), mapOf(after)}), kNamedDigitsPreference));
    }
    // "1 h" -> "un'ora": the one joined to its unit.
    const Fst elidedUnits = elided.empty() ? none() : sequence({remove("1"), unitGap(), mapOf(elided)});
    if (readings.empty()) return none();
    return unite({token("measure", unite(readings)), elidedUnits, joined.empty() ? none() : unite(joined)});
  }

  static Fst none() {
    Fst nothing;
    nothing.SetStart(nothing.AddState());
    return nothing;
  }

  Fst monthName() const {
    std::vector<Fst> names;
    for (unsigned m = 0; m < 12 && m < l_.monthSigns.size(); ++m) {
      for (const auto& s : l_.monthSigns[m]) names.push_back(cross(unite({bytes(s), anyCase(s)}), bytes(l_.months[m])));
    }
    return unite(names);
  }

  Fst date() const { return date(numberOf(1, 31, l_.day, true)); }

  Fst date(const Fst& day) const {
    Pairs months;
    for (unsigned m = 1; m <= 12; ++m) {
      months.emplace_back(std::to_string(m), l_.months[m - 1]);
      if (m < 10) months.emplace_back(padded(m, 2), l_.months[m - 1]);
    }
    Pairs years;
    for (unsigned y = 1000; y <= 2999; ++y) years.emplace_back(std::to_string(y), l_.year(y));
    const Fst month = mapOf(months);
    const Fst year = mapOf(years);
    const Fst flag = insert("preserve_order: true ");
    if (l_.yearFirst) {
      const auto sign = [](const std::string& s) { return bytes(s); };
      const Fst y = field("year", sequence({year, yearSignOrWord()}));
      const Fst m = field("month", sequence({month, sign(l_.monthSign)}));
      const Fst d = chain({field("day", sequence({day, unite({sign(l_.daySign), cross("号", l_.daySign)})})), weekday()});
      std::vector<Fst> dashed;
      for (const char mark : l_.dateMarks) {
        const std::string s(1, mark);
        dashed.push_back(chain({field("year", sequence({year, insert(l_.yearSign)})), remove(s),
                                field("month", sequence({month, insert(l_.monthSign)})), remove(s),
                                field("day", sequence({day, insert(l_.daySign)}))}));
      }
      // A year alone before its sign is a year too ("1998年" -> 一九九八年).
      return token("date", sequence({unite({chain({y, m, optional(d)}), y, chain({m, d}), unite(dashed)}), flag}));
    }
    return eitherDigits(wordedOrNumericDate(day, month, year, flag));
  }

  // "(火)" after a date: the weekday said after the day.
  Fst weekday() const {
    if (l_.weekdays.empty()) return bytes("");
    Pairs days;
    for (const auto& [written, said] : l_.weekdays) {
      for (const auto& [open, close] : {std::pair<std::string, std::string>{"(", ")"}, {"（", "）"}}) {
        days.emplace_back(open + written + close, "weekday: \"" + said + "\" ");
      }
    }
    return optional(mapOf(days));
  }

  Fst wordedOrNumericDate(const Fst& day, const Fst& month, const Fst& year, const Fst& flag) const {
    std::vector<Fst> numeric;
    for (const char mark : l_.dateMarks) {
      const std::string s(1, mark);
      numeric.push_back(chain({field("day", day), remove(s), field("month", month), remove(s), field("year", year)}));
    }
    // "3 mars 2024", "3. März 2024", "3 de marzo de 2024".
    const Fst joinWord = l_.dayMonthJoin == " " ? bytes("") : optional(sequence({remove(l_.dayMonthJoin.substr(1)), blank()}));
    const Fst yearWord = l_.monthYearJoin == " " ? bytes("") : optional(sequence({remove(l_.monthYearJoin.substr(1)), blank()}));
    const Fst worded = chain({field("day", sequence({day, optional(remove("."))})), blank(), joinWord, field("month", monthName()),
                              optional(chain({blank(), yearWord, field("year", year)}))});
    const Fst dates = token("date", sequence({unite({unite(numeric), worded}), flag}));
    if (l_.dayRanges.empty()) return dates;
    // "5. bis 7. Juni": the first day said as the second, a word between them with its blanks, a
    // mark with or without.
    std::vector<Fst> joins;
    for (const auto& [written, said] : l_.dayRanges) {
      const Fst gap = written[0] >= 'a' && written[0] <= 'z' ? remove(" ") : optional(remove(" "));
      joins.push_back(chain({gap, remove(written), gap, insert("tokens { name: \"" + said + "\" } ")}));
    }
    const Fst firstDay = token("ordinal", field("integer", sequence({day, remove(".")})));
    return unite({dates, chain({firstDay, unite(joins), token("date", sequence({worded, flag}))})});
  }

  Fst time() const {
    Pairs alone, withMinutes;
    // Where the day ends at 24, 24 is a time on the hour alone ("24:30" is none).
    for (unsigned h = 0; h <= l_.lastHour; ++h) {
      for (const std::string& written : {std::to_string(h), padded(h, 2)}) {
        alone.emplace_back(written, l_.hours(h, true));
        if (h < 24 || l_.lastHour > 24) withMinutes.emplace_back(written, l_.hours(h, false));
      }
    }
    Pairs minutes;
    for (unsigned m = 1; m < 60; ++m) minutes.emplace_back(padded(m, 2), l_.minutes(m));
    const Fst flag = insert("preserve_order: true ");
    std::vector<Fst> signs;
    for (const auto& s : l_.hourSigns) signs.push_back(bytes(s));
    const Fst mark = remove(unite({colon(), unite(signs)}));
    // "10:00", "10h", "10h00"; never "10:" alone.
    const Fst onTheHour = chain({field("hours", mapOf(alone)),
                                 unite({remove(sequence({colon(), bytes("00")})), l_.hourSigns.empty() ? none() : sequence({remove(unite(signs)), optional(remove("00"))})})});
    const Fst withMinute = chain({field("hours", mapOf(withMinutes)), mark, field("minutes", mapOf(minutes))});
    const Fst hourAlone = l_.hourSigns.empty() || !l_.hourAloneIsATime ? none() : chain({field("hours", mapOf(alone)), blank(), remove(unite(signs))});
    // "13:10:36": hours, minutes (00 among them) and seconds; ":00" seconds are not said, nor ":00"
    // minutes where the language says none before seconds ("9:00:07" -> "neun Uhr und sieben
    // Sekunden"); 24 only on the hour ("24:00:00").
    Fst withSeconds = none();
    if (l_.seconds) {
      Pairs seconds;
      for (unsigned m = 1; m < 60; ++m) seconds.emplace_back(padded(m, 2), l_.seconds(m));
      const std::string noMinutes = l_.minutes(0);
      const Fst minutesOrNone = unite({noMinutes.empty() ? remove("00") : field("minutes", cross("00", noMinutes)), field("minutes", mapOf(minutes))});
      const Fst midnight = l_.lastHour == 24 ? chain({field("hours", cross("24", l_.hours(24, true))), remove(":00:00")}) : none();
      withSeconds = unite({chain({field("hours", mapOf(withMinutes)), remove(colon()), minutesOrNone, remove(colon()),
                                  unite({remove("00"), field("seconds", mapOf(seconds))})}),
                           midnight});
    }
    // "10:30 Uhr": a sign after the time is not said again.
    const Fst sign = l_.hourSigns.empty() ? none() : sequence({blank(), remove(unite(signs))});
    const Fst after = l_.hourSigns.empty() ? bytes("") : optional(sign);
    // "8.15 Uhr", "18.00 Uhr", "alle 8.30".
    const Fst pointed = unite({chain({field("hours", mapOf(withMinutes)), remove("."), field("minutes", mapOf(minutes))}),
                               chain({field("hours", mapOf(alone)), remove(".00")})});
    const Fst pointedTime = l_.pointedTimes == Language::PointedTimes::kAlways       ? sequence({pointed, after})
                            : l_.pointedTimes == Language::PointedTimes::kBeforeSign ? sequence({pointed, sign})
                                                                                     : none();
    // In a compact text a time starts no digit run ("25:00" holds no 5:00).
    const Fst start = l_.compact ? insert(markText(kSign)) : bytes("");
    return eitherDigits(sequence({start, token("time", sequence({unite({sequence({unite({onTheHour, withMinute, withSeconds}), after}), hourAlone,
                                                                         pointedTime}),
                                                                  flag}))}));
  }

  Language l_;
  std::string sep_;
  mutable Fst number_;
  mutable Fst wholeNumber_;
  mutable std::array<Fst, 3> countBefore_;
  mutable std::array<Fst, 3> joinedBefore_;
  mutable Fst joinedRest_;
  mutable Fst twoCounted_;
  unsigned maxDigits_ = 0;
};

}  // namespace

Fst classify(const Language& language) { return Grammars(language).classify(); }
Fst verbalize(const Language& language) { return Grammars(language).verbalize(); }

Fst postprocess(const Language& language) {
  std::vector<Fst> joined{byte_except("")};
  for (const auto& mark : language.tightMarks) joined.push_back(weighted(cross(" " + mark, mark), -1.0f));
  return optimize(star(unite(joined)));
}

}  // namespace textnorm::grammars::lang
