#include "textnorm/grammars/en/LetteredTokens.h"

#include "textnorm/grammars/builder/OpenFstAlgorithms.h"
#include "textnorm/grammars/en/TokenParts.h"

#include "textnorm/tn/en/Address.h"
#include "textnorm/tn/en/Date.h"
#include "textnorm/tn/en/NumberWords.h"
#include "textnorm/tn/en/Ordinal.h"
#include "textnorm/tn/en/Roman.h"
#include "textnorm/tn/en/Serial.h"
#include "textnorm/tn/en/Whitelist.h"

#include <string>
#include <vector>

namespace textnorm::grammars::en {
namespace {

namespace words = tn::en;

// Where two readings of the same pieces say them differently, the one the hand-written grammar
// tries first is this much better.
constexpr float kFirstTried = -0.001f;

const std::string kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string kLower = "abcdefghijklmnopqrstuvwxyz";
const std::string kDigits = "0123456789";

Fst upperLetter() { return byte_of(kUpper); }
Fst nonZeroDigit() { return byte_of("123456789"); }
Fst nameToken(const Fst& spoken) { return chain({insert("tokens { name: \""), spoken, insert("\" } ")}); }
Fst spokenBlank(float weight) { return weighted(cross(" ", " "), weight); }

std::string zeros(std::size_t count) { return std::string(count, '0'); }

// A segment of a code (between "-" and "/"): runs of letters and of digits, each whole, and
// symbols, a blank between each two. A letter run never follows a letter run, nor digits digits.
Fst segmentOf(const Fst* letters, const Fst& digits, const Fst& symbol) {
  const Fst blank = insert(" ");
  const Fst alternating =
      letters ? unite({chain({*letters, star(chain({blank, digits, blank, *letters})), optional(sequence({blank, digits}))}),
                       chain({digits, star(chain({blank, *letters, blank, digits})), optional(sequence({blank, *letters}))})})
              : digits;
  const Fst afterSymbol = star(chain({blank, symbol, optional(sequence({blank, alternating}))}));
  return optional(unite({sequence({alternating, afterSymbol}),
                         chain({symbol, optional(sequence({blank, alternating})), afterSymbol})}));
}

}  // namespace

Fst romanNumeral(float blankWeight) {
  Pairs numbers, ordinals;
  for (uint32_t v = 1; v <= 3999; ++v) {
    const std::string numeral = words::roman::to_roman(v);
    numbers.emplace_back(numeral, words::number_to_words(v));
    // After a name only the numbers of kings and popes: "Washington DC" is no six hundredth.
    if (numeral.size() >= 2 && v <= 39) ordinals.emplace_back(numeral, words::ordinal::number_to_ordinal_words(v));
    if (v <= 39) {
      std::string lower = numeral;
      for (auto& c : lower) c = static_cast<char>(c - 'A' + 'a');
      numbers.emplace_back(lower, words::number_to_words(v));
    }
  }
  std::vector<Fst> sections;
  for (const auto word : words::roman::kSectionWords) sections.push_back(anyCase(word));
  const Fst blank = spokenBlank(blankWeight);
  const Fst name = sequence({upperLetter(), plus(byte_of(kLower))});
  // The world wars are numbered: "World War II" -> "World War two" (its blank more beats "War second").
  Pairs wars;
  for (uint32_t v = 1; v <= 39; ++v) wars.emplace_back(words::roman::to_roman(v), words::number_to_words(v));
  const std::string_view worldWar = words::roman::kWorldWar;
  const Fst war = chain({bytes(worldWar.substr(0, 5)), blank, bytes(worldWar.substr(6, 3)), blank, mapOf(wars)});
  // A section word is also a capitalised word: its number reading is the one tried first.
  return nameToken(unite({weighted(chain({unite(sections), blank, mapOf(numbers)}), kFirstTried),
                          chain({name, blank, mapOf(ordinals)}), war}));
}

// The words of 1 to 10^digits - 1 without leading zeros, built from the words of each group
// ("1005" -> "one thousand five").
Fst numberWords(std::size_t digits) {
  Pairs ones, belowHundred, paddedBelowHundred;
  for (int64_t v = 1; v < 100; ++v) {
    if (v < 10) ones.emplace_back(std::to_string(v), words::number_to_words(v));
    belowHundred.emplace_back(std::to_string(v), words::number_to_words(v));
    paddedBelowHundred.emplace_back((v < 10 ? "0" : "") + std::to_string(v), words::number_to_words(v));
  }
  const Fst tensAfter = unite({remove("00"), sequence({insert(" "), mapOf(paddedBelowHundred)})});
  const Fst hundreds = chain({mapOf(ones), insert(" hundred"), tensAfter});
  const Fst hundredsAfter = unite({sequence({remove("0"), tensAfter}), chain({insert(" "), hundreds})});
  std::vector<Fst> lengths{mapOf(belowHundred)};
  if (digits >= 3) lengths.push_back(hundreds);
  if (digits >= 4) lengths.push_back(chain({mapOf(ones), insert(" thousand"), hundredsAfter}));
  return optimize(unite(lengths));
}

namespace {

// A run of digits in a code without letters: a number up to four digits, else its digits one by
// one, as is any run with a leading zero ("34" -> "thirty four", "05" -> "zero five").
Fst digitsAlone() {
  const Fst digit = byte_of(kDigits);
  const Fst leadingZero = sequence({bytes("0"), star(digit)});
  return optimize(unite({numberWords(4), compose(unite({leadingZero, chain({nonZeroDigit(), digit, digit, digit, digit, star(digit)})}),
                                                 spelledDigits())}));
}

}  // namespace

Fst colonGroups() {
  const Fst group = digitsAlone();
  const Fst next = sequence({cross(":", " "), group});
  return nameToken(chain({group, next, plus(next)}));
}

Fst serial(const Fst& wholeNumber) {
  Pairs round;
  // Round numbers that fit 64 bits: one digit and up to eighteen zeros.
  for (int64_t d = 1; d <= 9; ++d) {
    int64_t value = d;
    for (std::size_t z = 1; z <= 18; ++z) {
      value *= 10;
      round.emplace_back(std::to_string(d) + zeros(z), words::number_to_words(value));
    }
  }
  const Fst digit = byte_of(kDigits);
  const Fst leadingZero = sequence({bytes("0"), star(digit)});
  const Fst spelled = spelledDigits();
  // Beside letters a run is a number when it has at most two digits or is round; alone, at most four.
  const Fst notRoundLong = compose(chain({digit, digit, digit, star(digit)}),
                                   chain({nonZeroDigit(), star(digit), nonZeroDigit(), star(digit)}));
  const Fst tooLongRound = chain({nonZeroDigit(), bytes(zeros(19)), star(bytes("0"))});
  const Fst besideLetters =
      optimize(unite({numberWords(2), mapOf(round), compose(unite({leadingZero, notRoundLong, tooLongRound}), spelled)}));
  const Fst alone = digitsAlone();
  std::vector<Fst> symbols;
  for (const auto& [symbol, word] : words::serial::symbols()) symbols.push_back(cross(bytes(symbol), bytes(word)));
  const Fst symbol = unite(symbols);
  const Fst letters = plus(anyLetter());
  const Fst notMark = byte_except("-/");
  const Fst withLetter = chain({star(notMark), anyLetter(), star(notMark)});
  const Fst segment = optimize(unite({compose(withLetter, optimize(segmentOf(&letters, besideLetters, symbol))),
                                      optimize(segmentOf(nullptr, alone, symbol))}));
  const Fst code = optimize(sequence({segment, star(sequence({byte_of("-/"), segment}))}));
  // "60/z" -> "sixty per Z".
  Pairs capitals;
  for (const char c : kLower + kUpper) capitals.emplace_back(std::string(1, c), std::string(1, static_cast<char>(c & ~0x20)));
  const Fst rate = chain({compose(plus(digit), wholeNumber), cross("/", " per "), mapOf(capitals)});
  // A capital run and a last 0, 1 or 2 ("A1", "AB2") is no code.
  const Fst anything = star(byte_except(""));
  const Fst notCapitalsAndDigit = unite({byte_of("012"), sequence({anything, byte_except("012")}),
                                         chain({anything, byte_except(kUpper), anything, byte_of("012")})});
  const Fst withDigit = chain({anything, digit, anything});
  return optimize(compose(optimize(compose(withDigit, notCapitalsAndDigit)), optimize(unite({code, weighted(rate, kFirstTried)}))));
}

Fst abbreviation() {
  std::vector<Fst> entries;
  for (const auto& entry : words::whitelist::entries()) {
    const std::string written(entry.written);
    const std::string spoken = std::string(words::whitelist::begins_with_capital(written) ? kCapitalMark : "") +
                               std::string(entry.spoken) + std::string(entry.endsPhrase ? kStopMark : "");
    // "Dr." is read with its dot, not as "Dr" and a full stop.
    entries.push_back(weighted(cross(written, spoken), written.back() == '.' ? kFirstTried : 0.0f));
  }
  // "U.S.A" and "U.S.A." -> "USA", the dot taken in.
  const Fst letter = upperLetter();
  const Fst dotted = sequence({letter, plus(sequence({remove("."), letter}))});
  return nameToken(unite({unite(entries), dotted, weighted(sequence({dotted, remove(".")}), kFirstTried)}));
}

Fst joinedAbbreviation(float blankWeight, const Fst& number) {
  const Fst blank = weighted(remove(" "), blankWeight);
  const std::string marks = "!\"(),.:;?[]`{}", blanks = " \t\n\v\f\r";
  // One word with a capital first, the marks at its end read as marks of their own.
  const Fst name = sequence({capitalLetter(), optional(sequence({star(byte_except(blanks)), byte_except(blanks + marks)}))});
  // A word that opens a sentence names no saint: after "St." it begins the next sentence, and the
  // dot, the stop mark here, ends a street's name ("Main St. The house" -> "Main Street. The house").
  std::vector<Fst> openerWords;
  for (const std::string_view word : words::whitelist::sentence_openers()) openerWords.push_back(bytes(word));
  const Fst opener = optimize(unite(openerWords));
  Fst names = name, saintName;
  ::fst::RmEpsilon(&names);
  ::fst::Difference(optimize(names), opener, &saintName);
  const Fst saint = nameToken(chain({cross("St", std::string(kCapitalMark) + "saint "), optional(remove(".")), blank, saintName}));
  const Fst streetEnd = nameToken(chain({cross("St.", "Street" + std::string(kStopMark) + " "), blank, opener}));
  const Fst numbered = chain({nameToken(cross("No.", std::string(kCapitalMark) + "number")), blank, number});
  const Fst letter = upperLetter();
  const Fst dotted = nameToken(chain({letter, remove("."), plus(chain({optional(blank), letter, remove(".")}))}));
  const Fst withBlank = chain({star(byte_except("")), bytes(" "), star(byte_except(""))});
  return unite({saint, streetEnd, numbered, compose(withBlank, dotted)});
}

// A number of up to four digits read as a year ("123" -> "one twenty three", "1600" -> "sixteen
// hundred", "2005" -> "two thousand five"), built from the words of its halves.
Fst yearWords() {
  Pairs ones, teens, tens, lastTwo;
  for (uint32_t v = 1; v < 100; ++v) {
    const std::string text = std::to_string(v), spoken = words::date::verbalize_year(v);
    if (v < 10) ones.emplace_back(text, spoken);
    if (v >= 10) teens.emplace_back(text, spoken);
    if (v >= 10 && v % 10 != 0) tens.emplace_back(text, spoken);
    lastTwo.emplace_back(v < 10 ? "0" + text : text, v < 10 ? "oh " + spoken : spoken);
  }
  const Fst pair = sequence({insert(" "), mapOf(lastTwo)});
  return optimize(unite({cross("0", "zero"), mapOf(ones), mapOf(teens),
                         chain({mapOf(ones), unite({cross("00", " hundred"), pair})}),
                         chain({mapOf(ones), cross("000", " thousand")}),
                         chain({mapOf(tens), cross("00", " hundred")}),
                         chain({cross("20", "two thousand"), cross("0", " "), mapOf(ones)}),
                         chain({weighted(mapOf(teens), -kFirstTried), pair})}));
}

// A house number as the hand-written address says it: as a year up to four digits, digit by digit
// when it has five or a leading zero.
Fst houseNumber() {
  const Fst digit = byte_of(kDigits);
  const Fst spelled = unite({chain({bytes("0"), digit, upTo(3, digit)}), chain({nonZeroDigit(), digit, digit, digit, digit})});
  return optimize(unite({yearWords(), compose(spelled, spelledDigits())}));
}

Fst address(float blankWeight) {
  // Street numbers of up to four digits with any ending, each read as the ordinal grammar reads it:
  // "1000th" -> "one thousandth", "22th" -> "twenty two th", and past 99 a wrong ending after the
  // digits one by one ("101th" -> "one zero one th").
  Pairs ordinals, wrongEndings, directions, states;
  for (uint32_t v = 0; v < 10000; ++v) {
    for (const char* ending : {"st", "nd", "rd", "th"}) {
      const std::string text = std::to_string(v) + ending;
      const auto spoken = words::ordinal::parse(text);
      if (v <= 99 || *spoken == words::ordinal::number_to_ordinal_words(v)) ordinals.emplace_back(text, *spoken);
      if (v <= 99 && *spoken != words::ordinal::number_to_ordinal_words(v)) {
        wrongEndings.emplace_back((v < 10 ? "0" : "") + text, words::spell_digits((v < 10 ? "0" : "") + std::to_string(v)) + " " + ending);
      }
    }
  }
  const Fst digit = byte_of(kDigits);
  const Fst wrongLong = chain({compose(sequence({nonZeroDigit(), upTo(1, digit)}), spelledDigits()), insert(" "), mapOf(wrongEndings)});
  for (const auto& [key, word] : words::address::directions()) directions.emplace_back(key, word);
  for (const auto& [key, word] : words::address::states()) states.emplace_back(key, word);
  // A suffix written short takes in its dot ("Ave." -> "Avenue" and the stop mark), tried first;
  // no place follows it.
  std::vector<Fst> suffix, dottedSuffix;
  for (const auto& [key, word] : words::address::street_suffixes()) {
    suffix.push_back(cross(anyCase(key), bytes(word)));
    if (words::whitelist::is_shortened(key)) {
      dottedSuffix.push_back(weighted(cross(sequence({anyCase(key), bytes(".")}), bytes(std::string(word) + std::string(kStopMark))),
                                      kFirstTried));
    }
  }
  const Fst blank = spokenBlank(blankWeight);
  const Fst capitalWord = sequence({upperLetter(), star(anyLetter())});
  const Fst nameWord =
      sequence({unite({mapOf(ordinals), wrongLong, sequence({upperLetter(), star(byte_of(kUpper + kLower + kDigits))})}), blank});
  // A direction right after the number, then the street's name words: one piece at least, four names at most.
  const Fst street = unite({chain({weighted(mapOf(directions), kFirstTried), blank, upTo(4, nameWord)}),
                            sequence({nameWord, upTo(3, nameWord)})});
  const Fst zip = compose(chain({digit, digit, digit, digit, digit}), spelledDigits());
  const Fst zipPlusFour = chain({zip, bytes("-"), compose(chain({digit, digit, digit, digit}), spelledDigits())});
  const Fst placeWord = unite({weighted(mapOf(states), kFirstTried), zip, zipPlusFour, capitalWord});
  const Fst place = chain({bytes(","), blank, placeWord, star(chain({optional(bytes(",")), blank, placeWord}))});
  return nameToken(chain({houseNumber(), blank, street, unite({sequence({unite(suffix), optional(place)}), unite(dottedSuffix)})}));
}

}  // namespace textnorm::grammars::en
