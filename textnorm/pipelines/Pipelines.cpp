#include "textnorm/pipelines/Pipelines.h"

#include "platform/text/Unicode.h"
#include "textnorm/core/BlankGroups.h"
#include "textnorm/core/ChapterVerse.h"
#include "textnorm/core/LeadingSign.h"
#include "textnorm/core/ScoreCues.h"
#include "textnorm/core/ShortPrice.h"
#include "textnorm/core/UnitRange.h"
#include "textnorm/core/WrittenToSpoken.h"
#include "textnorm/fst/Driver.h"
#include "textnorm/pipelines/AdjectivalNoun.h"
#include "textnorm/pipelines/ClauseYear.h"
#include "textnorm/pipelines/CompactNumbers.h"
#include "textnorm/pipelines/DashedPair.h"
#include "textnorm/pipelines/FemininePlace.h"
#include "textnorm/pipelines/FrenchOrdinal.h"
#include "textnorm/pipelines/FrenchClock.h"
#include "textnorm/pipelines/FrenchSecond.h"
#include "textnorm/pipelines/MarkPair.h"
#include "textnorm/pipelines/MasculineAccusative.h"
#include "textnorm/pipelines/NumberCompound.h"
#include "textnorm/pipelines/QuotedYear.h"
#include "textnorm/pipelines/RomanNumeral.h"
#include "textnorm/pipelines/SlashedDate.h"
#include "textnorm/pipelines/GermanShorthand.h"
#include "textnorm/pipelines/HalfBeforeNoun.h"
#include "textnorm/pipelines/HindiDigits.h"
#include "textnorm/pipelines/HindiYear.h"
#include "textnorm/pipelines/HourOne.h"
#include "textnorm/pipelines/IsoDate.h"
#include "textnorm/pipelines/SeasonYears.h"
#include "textnorm/pipelines/ShortMonth.h"
#include "textnorm/pipelines/SignWords.h"
#include "textnorm/pipelines/SpelledCodes.h"
#include "textnorm/tn/en/Ascii.h"
#include "textnorm/tn/en/Date.h"
#include "textnorm/tn/en/Roman.h"

#include <algorithm>
#include <iterator>


namespace textnorm::fst {
namespace {

std::string run(GrammarSlots& grammars, Slot classify, Slot verbalize, std::optional<Slot> postprocess,
                std::string_view text, std::string_view separator) {
  const Grammar& classifier = grammars.get(classify);
  const Grammar& verbalizer = grammars.get(verbalize);
  const Grammar* polisher = postprocess ? &grammars.get(*postprocess) : nullptr;
  return driver::normalize(classifier, verbalizer, polisher, text, separator);
}

// Typeset text puts a no-break, narrow no-break, thin or figure space between a number and its
// unit or currency and between groups of thousands ("20\u00A0€", "21\u202F000", "10\u00A0h"): the
// grammars part words at plain blanks only, so each such space beside a digit is one.
std::string withPlainBlanksBesideDigits(std::string_view text) {
  static constexpr std::string_view kSpaces[] = {"\u00A0", "\u202F", "\u2009", "\u2007"};
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 0;
    for (const std::string_view space : kSpaces) {
      if (text.compare(at, space.size(), space) == 0) length = space.size();
    }
    const bool besideDigit = length > 0 && ((!out.empty() && isDigit(out.back())) ||
                                            (at + length < text.size() && isDigit(text[at + length])));
    if (besideDigit) {
      out += ' ';
      at += length;
    } else {
      out += text[at++];
    }
  }
  return out;
}

// Chinese and Japanese text writes its digits at full width as often as in ASCII, and often both
// in one number ("５０％", "１２：３０", "２0２4年"): the grammars read the ASCII ones, so each
// full-width digit is read as its ASCII digit, and so are the marks a number holds at full width:
// the point and solidus between two digits ("３．５", "２０２４／３／５"), the comma before a group of
// three digits ("１，０００元"), the hyphen before a digit ("－５", "３－５") and the letters of a unit
// sign right after one ("３ｋｇ"). The full-width colon and percent sign the grammars read as they
// stand; every other character stays as written ("５，６", "ＡＢＣ").
std::string withAsciiDigits(std::string_view text) {
  // The ASCII character a full-width one at `at` stands for, or 0 (U+FF01 to U+FF5E are the ASCII
  // characters from "!" to "~"), and the length of any character there.
  const auto asciiOf = [&](std::size_t at) -> char {
    if (at + 2 >= text.size() || text[at] != '\xEF') return 0;
    const auto middle = static_cast<unsigned char>(text[at + 1]), last = static_cast<unsigned char>(text[at + 2]);
    if (middle == 0xBC && last >= 0x81) return static_cast<char>(last - 0x81 + '!');
    if (middle == 0xBD && last >= 0x80 && last <= 0x9E) return static_cast<char>(last - 0x80 + '`');
    return 0;
  };
  const auto length = [&](std::size_t at) -> std::size_t { return asciiOf(at) != 0 ? 3 : 1; };
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const auto digitAt = [&](std::size_t at) { return at < text.size() && (isDigit(text[at]) || isDigit(asciiOf(at))); };
  const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  std::string out;
  out.reserve(text.size());
  bool unitLetters = false;  // the last character written is a letter folded after a digit
  for (std::size_t at = 0; at < text.size(); at += length(at)) {
    const char ascii = asciiOf(at);
    const bool afterDigit = !out.empty() && isDigit(out.back());
    bool folds = isDigit(ascii);
    if ((ascii == '.' || ascii == '/') && afterDigit) folds = digitAt(at + 3);
    if (ascii == '-') folds = digitAt(at + 3);
    if (ascii == ',' && afterDigit) {
      std::size_t next = at + 3;
      int digits = 0;
      for (; digits < 4 && digitAt(next); ++digits) next += length(next);
      folds = digits == 3;
    }
    if (isLetter(ascii)) folds = afterDigit || unitLetters;
    unitLetters = folds && isLetter(ascii);
    if (folds) out += ascii;
    else out.append(text.substr(at, length(at)));
  }
  return out;
}

bool startsWithAny(std::string_view digits, std::initializer_list<std::string_view> heads) {
  for (const auto head : heads) {
    if (digits.substr(0, head.size()) == head) return true;
  }
  return false;
}

// The runs a blank-parted number keeps its blanks in, as the grammars read them: Spanish mobile and
// fixed lines of nine digits from 6 to 9 ("612 345 678"); Italian mobiles of ten from 3, toll-free,
// shared-cost and premium numbers of nine and short service numbers of six ("800 123 456",
// "892 892"). German dials no number without its leading zero.
bool spanishTelephone(std::string_view digits) { return digits.size() == 9 && digits[0] >= '6'; }
bool italianTelephone(std::string_view digits) {
  return (digits.size() == 10 && digits[0] == '3') || (digits.size() == 9 && startsWithAny(digits, {"800", "840", "848", "199", "899"})) ||
         (digits.size() == 6 && startsWithAny(digits, {"803", "892", "894"}));
}

// The words of time taken before hours, minutes and seconds, which make them a duration
// (`withDurations`: "Zeit: 1:23:45", "Tiempo: 1:23:45"), and the units they are said with: a noun
// of a time or a length, a verb of lasting, of taking or of running a race ("Corrió 2:08:30"),
// and the preposition of the time a race took ("en 2:08:30", "in 2:08:30"), where a clock time
// takes another ("a las 10:30"); Hindi names the time taken after it too ("1:45:30 लगा"). Minutes
// and seconds with a decimal are a lap's time wherever they stand ("1:23,456", and with the point
// of timing boards, "1:23.456", but before three zeros: "1:25.000" is a ratio's thousands).
const DurationWords* durationWordsOf(std::string_view code) {
  // The longer first: a join is the first of them the text ends with. A time's "of" joins too ("un
  // tiempo de 2:05:30", "mit einer Zeit von 2:05:30").
  static const std::vector<std::string_view> kJoins{" : ", ": ", " ist ", " war ", " es de ", " fue de ", " est de ", " était de ", " è di ",
                                                    " es ", " fue ", " est ", " était ", " è ", " de ", " di ", " von ", " "};
  static const DurationWords kGerman{{"Zeit", "zeit", "Dauer", "Laufzeit", "Spielzeit", "Fahrzeit", "Gesamtzeit", "Bestzeit", "Endzeit",
                                      "Siegerzeit", "dauert", "dauerte", "brauchte", "benötigte", "läuft", "lief", "rannte", "in"},
                                     kJoins, {"Stunde", "Stunden"}, {"Minute", "Minuten"}, {"Sekunde", "Sekunden"}, " ", "und", true, true,
                                     {}, {}, {}, ',', '.'};
  static const DurationWords kSpanish{{"Tiempo", "tiempo", "Duración", "duración", "dura", "duró", "tardó", "tarda", "Corrió", "corrió",
                                       "corre", "Terminó", "terminó", "en"},
                                      kJoins, {"hora", "horas"}, {"minuto", "minutos"}, {"segundo", "segundos"}, " ", "y", true, true,
                                      {}, {}, {}, ',', '.'};
  static const DurationWords kFrench{{"Temps", "temps", "Durée", "durée", "dure", "duré", "Chrono", "chrono", "couru", "court",
                                      "terminé", "bouclé", "en"},
                                     kJoins, {"heure", "heures"}, {"minute", "minutes"}, {"seconde", "secondes"}, " ", "et", true, true,
                                     {}, {}, {}, ',', '.'};
  static const DurationWords kItalian{{"Tempo", "tempo", "Durata", "durata", "dura", "durò", "durato", "corso", "corre", "corse",
                                       "terminato", "chiuso", "in"},
                                      kJoins, {"ora", "ore"}, {"minuto", "minuti"}, {"secondo", "secondi"}, " ", "e", true, true,
                                      {}, {}, {}, ',', '.'};
  static const DurationWords kHindi{{"समय", "अवधि", "टाइम"}, kJoins, {"घंटा", "घंटे"}, "मिनट", "सेकंड", " ", "", true, true,
                                    {}, {}, {"लगा", "लगे", "लगी", "में", "के समय", "का समय"}};
  if (code == "de") return &kGerman;
  if (code == "es") return &kSpanish;
  if (code == "fr") return &kFrench;
  if (code == "it") return &kItalian;
  if (code == "hi") return &kHindi;
  return nullptr;
}

// German, Spanish and Italian group thousands with points and keep them before a decimal comma.
constexpr GroupMarks kPointGroups{'.', ',', true};

// A French round million or more written in blank-parted thousands ("1 000 000", "2 000 000 000"),
// unparted: the grammar reads such a run before "de" as a telephone number's groups, where it
// reads the digits unparted as the count ("un million de personnes").
std::string withRoundScalesUnparted(std::string_view text) {
  using tn::en::isDigit;
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const bool starts = isDigit(text[at]) && text[at] != '0' && (at == 0 || text[at - 1] == ' ');
    std::size_t head = at;
    while (starts && head < text.size() && isDigit(text[head])) ++head;
    std::size_t end = head, zeroGroups = 0;
    while (starts && end + 4 <= text.size() && text.compare(end, 4, " 000") == 0 && (end + 4 == text.size() || !isDigit(text[end + 4]))) {
      end += 4;
      ++zeroGroups;
    }
    const bool digitsAfter = end + 1 < text.size() && text[end] == ' ' && isDigit(text[end + 1]);
    if (!starts || head - at > 3 || zeroGroups < 2 || (end < text.size() && text[end] != ' ') || digitsAfter) {
      out += text[at++];
      continue;
    }
    out.append(text.substr(at, head - at));
    out.append(3 * zeroGroups, '0');
    at = end;
  }
  return out;
}

// French puts "de" between a scale word and the noun it counts ("un million de dollars"), elided
// before a vowel or a mute h: "un million d'euros", "deux milliards d'habitants". The grammar reads
// the number apart from the word after it, so the elision is made on the spoken text.
std::string withElidedOf(std::string spoken) {
  static const char* const kScales[] = {"million", "millions", "milliard", "milliards", "billion", "billions", "billiard", "billiards"};
  // The common nouns whose h is aspirated and keeps "de" ("un million de héros").
  static const char* const kAspirated[] = {"hall", "hamburger", "handicap", "hangar", "haricot", "hérisson", "héros", "hibou", "hockey", "homard"};
  const auto startsVowel = [](std::string_view word) {
    static const char* const kAccented[] = {"à", "â", "ä", "é", "è", "ê", "ë", "î", "ï", "ô", "ö", "ù", "û", "ü", "É", "È", "Ê", "À"};
    if (word.empty()) return false;
    if (std::string_view("aeiouyAEIOUY").find(word[0]) != std::string_view::npos) return true;
    for (const std::string_view accented : kAccented) {
      if (word.substr(0, accented.size()) == accented) return true;
    }
    if (word[0] != 'h' && word[0] != 'H') return false;
    for (const std::string_view aspirated : kAspirated) {
      if (word.substr(0, aspirated.size()) == aspirated) return false;
    }
    return true;
  };
  std::size_t at = 0;
  while ((at = spoken.find(" de ", at)) != std::string::npos) {
    std::size_t start = spoken.rfind(' ', at == 0 ? 0 : at - 1);
    start = start == std::string::npos ? 0 : start + 1;
    const std::string_view before(spoken.data() + start, at - start);
    bool scale = false;
    for (const std::string_view word : kScales) scale = scale || before == word;
    if (scale && startsVowel(std::string_view(spoken).substr(at + 4))) {
      spoken.replace(at + 1, 3, "d'");
    }
    at += 1;
  }
  return spoken;
}

// Arithmetic between two numbers ("7×24小时", "3+2=5", "10 ÷ 2"), and in Chinese the sides of a
// dimension or a resolution joined by a letter x ("3x3的网格", "1920x1080"): each sign is written as the
// language's word for it, with the blanks beside it, so that the grammars read the numbers on
// either side and the sentence says the sum. A sign not between two digits stays as written
// ("+86", "18+", "a=b"). A hyphen between two numbers is a minus only inside a sum, with another
// sign before or after its numbers ("5-3=2", "10+5-3"); elsewhere it joins a range, a score or a code.
// A sign of comparison or of an approximate number is said before a number with no digit before
// it too (">100人" -> 大于100人, "≈3公里" -> 约3公里), and "~" there only, with no number a few
// characters before it: after one it is the wave of a range ("3~5", "1万元~2万元").
enum class SignPlace { between, inSum, alsoBefore, onlyBefore };
struct SaidSign {
  std::string_view sign, word;
  SignPlace place = SignPlace::between;
};
constexpr SaidSign kChineseSigns[] = {{"×", "乘"},          {"x", "乘"},     {"X", "乘"},     {"÷", "除以"},   {"+", "加"},
                                      {"＋", "加"},         {"=", "等于"},   {"＝", "等于"},
                                      {"−", "减"},          {"-", "减", SignPlace::inSum},
                                      {"≥", "大于等于", SignPlace::alsoBefore}, {"≤", "小于等于", SignPlace::alsoBefore},
                                      {">", "大于", SignPlace::alsoBefore},     {"<", "小于", SignPlace::alsoBefore},
                                      {"≈", "约", SignPlace::alsoBefore},       {"~", "约", SignPlace::onlyBefore}};
constexpr SaidSign kJapaneseSigns[] = {{"×", "かける"}, {"÷", "わる"}, {"+", "たす"}, {"＋", "たす"}, {"=", "は"}, {"＝", "は"},
                                       {"−", "引く"},   {"-", "引く", SignPlace::inSum},
                                       {"≈", "約", SignPlace::alsoBefore}, {"~", "約", SignPlace::onlyBefore}};

template <std::size_t N>
std::string withSaidSigns(std::string_view text, const SaidSign (&signs)[N]) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const auto signAt = [&](std::size_t at) {
    return std::any_of(std::begin(signs), std::end(signs), [&](const SaidSign& sign) {
      return (sign.place == SignPlace::between || sign.place == SignPlace::alsoBefore) && text.substr(at, sign.sign.size()) == sign.sign;
    });
  };
  std::string out;
  out.reserve(text.size());
  std::size_t saidEnd = std::string::npos;  // where the last sign said ends in `out`
  for (std::size_t at = 0; at < text.size();) {
    const SaidSign* said = nullptr;
    std::size_t before = out.size(), after = at;
    for (const auto& sign : signs) {
      if (text.substr(at, sign.sign.size()) != sign.sign) continue;
      while (before > 0 && out[before - 1] == ' ') --before;
      after = at + sign.sign.size();
      while (after < text.size() && text[after] == ' ') ++after;
      const bool digitBefore = before > 0 && isDigit(out[before - 1]), digitAfter = after < text.size() && isDigit(text[after]);
      // A wave a few characters after a number closes a range's first side ("1万元~2万元").
      constexpr std::size_t kRangeSide = 12;
      const std::string_view near = std::string_view(out).substr(before > kRangeSide ? before - kRangeSide : 0);
      const bool sideBefore = std::any_of(near.begin(), near.end(), isDigit);
      const bool leading = sign.place == SignPlace::alsoBefore || (sign.place == SignPlace::onlyBefore && !sideBefore);
      if (digitAfter && (digitBefore ? sign.place != SignPlace::onlyBefore : leading)) said = &sign;
      break;
    }
    if (said != nullptr && said->place == SignPlace::inSum) {
      // The left number right after a sign said, or another sign after the right number.
      std::size_t left = before;
      while (left > 0 && (isDigit(out[left - 1]) || out[left - 1] == '.')) --left;
      while (left > 0 && out[left - 1] == ' ') --left;
      std::size_t right = after;
      while (right < text.size() && (isDigit(text[right]) || text[right] == '.')) ++right;
      while (right < text.size() && text[right] == ' ') ++right;
      if (left != saidEnd && !signAt(right)) said = nullptr;
    }
    if (said == nullptr) {
      out += text[at++];
      continue;
    }
    out.resize(before);
    out += said->word;
    saidEnd = out.size();
    at = after;
  }
  return out;
}

// Two whole numbers with a slash between them, alone ("12/25", "2/3"; not "1/3/5", "2024/3/5",
// "1.5/2"), are a month and a day or a fraction. A month and a day are a date where they are one
// ("2/30" is none) and where the slash makes no common fraction of them: the day past 10, the day
// no later than the month, or a number written with its zero ("12/25", "5/3", "7/7", "03/05"), and,
// in Japanese, any such pair before a weekday in brackets ("3/5(火)"). The date is written with
// its month and day signs ("12月25日"), which the grammars read. The rest of the pairs whose first
// number is the smaller are fractions ("2/3", "3/10", "1/32"), written as the language says them,
// the denominator first and the fraction's word between ("3分之2", "3分の2"), which the grammars
// read as the two numbers and the word, but before a bracket, which opens a date's weekday or its
// note whole or not ("3/5(祝)", "3/5(月"); two numbers around the fraction slash U+2044 are a
// fraction whatever they are ("2⁄3"). Any other pair stays as written ("24/7", "13/5(月)").
std::string withSlashPairs(std::string_view text, bool weekdays, std::string_view fractionWord) {
  static constexpr std::string_view kWeekdays[] = {"月", "火", "水", "木", "金", "土", "日"};
  static constexpr std::pair<std::string_view, std::string_view> kBrackets[] = {{"(", ")"}, {"（", "）"}};
  // A number that reads: no more digits than a fraction's side says.
  constexpr std::size_t kLongestSide = 9;
  constexpr std::string_view kFractionSlash = "\u2044";
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  const auto runEnd = [&](std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && isDigit(text[end])) ++end;
    return end;
  };
  const auto valueOf = [&](std::size_t from, std::size_t end) {
    unsigned long value = 0;
    for (std::size_t at = from; at < end; ++at) value = value * 10 + static_cast<unsigned long>(text[at] - '0');
    return value;
  };
  const auto bracketAt = [&](std::size_t at) {
    for (const auto& [open, close] : kBrackets) {
      if (text.substr(at, open.size()) == open) return true;
    }
    return false;
  };
  const auto weekdayAt = [&](std::size_t at) {
    for (const auto& [open, close] : kBrackets) {
      if (text.substr(at, open.size()) != open) continue;
      for (const auto day : kWeekdays) {
        if (text.substr(at + open.size(), day.size()) == day && text.substr(at + open.size() + day.size(), close.size()) == close) return true;
      }
    }
    return false;
  };
  // Nothing of a number, a decimal, a time or a word glued before the pair.
  const auto freeBefore = [&](std::size_t at) {
    if (at == 0) return true;
    const char c = text[at - 1];
    return !isDigit(c) && !isLetter(c) && c != '/' && c != '.' && c != ':';
  };
  const auto freeAfter = [&](std::size_t at) {
    if (at >= text.size()) return true;
    const char c = text[at];
    return c != '/' && c != ':' && !isLetter(c) && !(c == '.' && at + 1 < text.size() && isDigit(text[at + 1]));
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (!isDigit(text[at]) || !freeBefore(at)) {
      out += text[at++];
      continue;
    }
    const std::size_t firstEnd = runEnd(at);
    const bool fractionSlash = text.substr(firstEnd, kFractionSlash.size()) == kFractionSlash;
    const std::size_t second = firstEnd + (fractionSlash ? kFractionSlash.size() : 1);
    const std::size_t secondEnd = second < text.size() && (fractionSlash || text[firstEnd] == '/') ? runEnd(second) : second;
    if (secondEnd == second || !freeAfter(secondEnd) || firstEnd - at > kLongestSide || secondEnd - second > kLongestSide) {
      out.append(text.substr(at, firstEnd - at));
      at = firstEnd;
      continue;
    }
    const unsigned long first = valueOf(at, firstEnd), last = valueOf(second, secondEnd);
    const bool zeroWritten = text[at] == '0' || text[second] == '0';
    const bool shortSides = firstEnd - at <= 2 && secondEnd - second <= 2;
    const bool isDate = shortSides && tn::en::date::is_day_of_month(first, last);
    const bool bracket = bracketAt(secondEnd);
    if (!fractionSlash && isDate && ((weekdays && weekdayAt(secondEnd)) || last > 10 || last <= first || zeroWritten)) {
      out.append(text.substr(at, firstEnd - at)).append("月").append(text.substr(second, secondEnd - second)).append("日");
    } else if (fractionSlash || (!bracket && !zeroWritten && first >= 1 && first < last)) {
      out.append(text.substr(second, secondEnd - second)).append(fractionWord).append(text.substr(at, firstEnd - at));
    } else {
      out.append(text.substr(at, secondEnd - at));
    }
    at = secondEnd;
  }
  return out;
}

}  // namespace

namespace en {
std::string normalize(GrammarSlots& grammars, std::string_view text) {
  const std::string cued = tn_with_cued_readings(with_plain_number_marks(text));
  return with_glued_dashes(with_closing_stop(text, run(grammars, Slot::EN_CLASSIFY, Slot::EN_VERBALIZE, Slot::EN_POSTPROCESS, cued, " ")));
}
}  // namespace en

namespace de {
std::string normalize(GrammarSlots& grammars, std::string_view text) {
  const std::string written = with_number_compounds_apart(
      with_read_dashed_pairs(with_joined_blank_groups(with_german_shorthand_written_out(with_day_first_dates(with_named_dotted_months(text), "de")), kPointGroups), "de"));
  std::string spoken = with_nominative_ordinals_before_adjectival_nouns(with_number_compounds_joined(
      with_opened_year_joins(written, run(grammars, Slot::DE_CLASSIFY, Slot::DE_VERBALIZE, std::nullopt, written, " "))));
  // A day and a month that end the sentence take its stop in ("Am 24.12."), as an abbreviation
  // that ends one does ("Es dauert 2 Std."): the stop is said again. A measure alone or in a phrase
  // ("2 Std.", "seit 1 Std.") keeps its abbreviation's dot to itself: a sentence opens with a
  // capital and has three words or more.
  const std::size_t end = text.find_last_not_of(" \t\n");
  const bool stopAfterDigit = end != std::string_view::npos && end > 0 && text[end] == '.' && text[end - 1] >= '0' && text[end - 1] <= '9';
  const std::u32string opening = quillory::text::scalars(text.substr(0, text.find(' ')));
  const bool sentence = !opening.empty() && quillory::text::isUppercase(opening[0]) && std::count(text.begin(), text.end(), ' ') >= 2;
  return stopAfterDigit || sentence ? with_closing_stop(text, std::move(spoken)) : spoken;
}
}  // namespace de

namespace hi {
std::string normalize(GrammarSlots& grammars, std::string_view text) {
  return run(grammars, Slot::HI_CLASSIFY, Slot::HI_VERBALIZE, Slot::HI_POSTPROCESS,
             with_read_dashed_pairs(with_day_first_dates(text, "hi"), "hi"), " ");
}
}  // namespace hi

namespace it {
std::string normalize(GrammarSlots& grammars, std::string_view text) {
  return run(grammars, Slot::IT_CLASSIFY, Slot::IT_VERBALIZE, std::nullopt, with_read_dashed_pairs(with_joined_blank_groups(with_day_first_dates(text, "it"), kPointGroups, italianTelephone), "it"), " ");
}
}  // namespace it

std::optional<std::string> normalize_lang(GrammarSlots& grammars, std::string_view typeset, std::string_view code) {
  const std::string plain = withPlainBlanksBesideDigits(typeset);
  const std::string_view text = plain;
  if (code == "en") return en::normalize(grammars, text);
  if (code == "zh") {
    static const ScaledRange kRange{{"百", "千", "万", "亿", "百万", "千万", "万亿"}, "到", "两"};
    static const ScoreWords kScores{{std::begin(core::kChineseScoreCuesBefore), std::end(core::kChineseScoreCuesBefore)},
                                   {std::begin(core::kChineseScoreCuesAfter), std::end(core::kChineseScoreCuesAfter)},
                                   {std::begin(core::kChineseCueJoins), std::end(core::kChineseCueJoins)}};
    // A race's time is one taken: after the race's name, before the verb of its finish or its mark
    // ("马拉松2:08:30完赛", "以2:05:30的成绩夺冠").
    static const DurationWords kDurations{{"用时", "计时", "耗时", "历时", "时长", "成绩", "用了", "花了", "跑了", "马拉松", "全马", "半马"},
                                          {std::begin(core::kChineseCueJoins), std::end(core::kChineseCueJoins)},
                                          "小时", "分", "秒", "", "", false, true,
                                          {"时长", "长度", "片长"}, {}, {"完赛", "跑完", "夺冠", "撞线", "的成绩", "的用时"}};
    static const std::vector<std::string_view> kDayParts{"上午", "下午", "晚上", "早上", "中午", "凌晨", "傍晚", "早晨", "夜里"};
    static const std::vector<std::string_view> kRatingWords{"评分", "打分", "评价", "得分", "评级", "星级"};
    static const std::vector<std::string_view> kJoins{std::begin(core::kChineseCueJoins), std::end(core::kChineseCueJoins)};
    static const std::vector<SignName> kCurrencies{{"US$", "美元"}, {"HK$", "港元"}, {"AU$", "澳元"}, {"A$", "澳元"},
                                                  {"CA$", "加元"},  {"C$", "加元"},  {"NT$", "新台币"}, {"S$", "新加坡元"},
                                                  {"$", "美元"},    {"¥", "元"},     {"￥", "元"},      {"€", "欧元"}, {"£", "英镑"}};
    const std::string ascii = withAngleDegrees(withSignsAfterScales(withDurations(withDottedGroups(withAsciiDigits(text)), kDurations), kCurrencies,
                                                                    {"万亿", "千万", "百万", "亿", "万", "千"}), "度");
    const std::string said = withSlashPairs(withRatings(withSaidSigns(with_unit_range_words(withPricesPerUnit(ascii, {"元", "块", "美元", "欧元", "英镑", "港元"}, "每"), "到", kDayParts),
                                                                      kChineseSigns), kRatingWords, kJoins, "分之"),
                                            false, "分之");
    static const ScoreWords kShapes{{std::begin(core::kChineseShapeNounsBefore), std::end(core::kChineseShapeNounsBefore)},
                                   {std::begin(core::kChineseShapeNounsAfter), std::end(core::kChineseShapeNounsAfter)},
                                   {std::begin(core::kChineseCueJoins), std::end(core::kChineseCueJoins)}};
    const std::string scored =
        withShapedRatios(withCompactPairs(withDashedScores(withScoresAfterYi(withScaledRanges(said, kRange)), kScores), {"比", "到", "", {"时间", "营业", "上班", "办公", "开放"}, "", {"号", "楼", "栋", "幢", "室", "单元", "层"}}), kShapes, "比");
    const std::string written = withLongOrdinalsApart(withNamesApart(withCountedYearsApart(withTwoBeforeSmallUnits(withSpelledDigits(scored, chinese_spelled_digits()))), {"元", "英镑"}), {"第"}, {});
    return withoutJoiners(run(grammars, Slot::ZH_CLASSIFY, Slot::ZH_VERBALIZE, std::nullopt, written, ""));
  }
  if (code == "ja") {
    static const ScaledRange kRange{{"千", "万", "億", "兆", "百万", "千万"}, "から", "", true};
    static const ScoreWords kScores{{std::begin(core::kJapaneseScoreCuesBefore), std::end(core::kJapaneseScoreCuesBefore)},
                                   {std::begin(core::kJapaneseScoreCuesAfter), std::end(core::kJapaneseScoreCuesAfter)},
                                   {std::begin(core::kJapaneseCueJoins), std::end(core::kJapaneseCueJoins)}};
    // What is left of a time is one taken too ("残り0:45:10"), as a race's is ("マラソン2:08:30",
    // "2:05:30でゴール").
    static const DurationWords kDurations{{"所要時間", "計時", "タイム", "記録", "残り", "マラソン"},
                                          {std::begin(core::kJapaneseCueJoins), std::end(core::kJapaneseCueJoins)},
                                          "時間", "分", "秒", "", "", false, true,
                                          {"再生時間", "収録時間", "演奏時間", "長さ"}, {"所要時間"}, {"でゴール", "で完走", "で優勝"}};
    static const std::vector<std::string_view> kDayParts{"午前", "午後", "夜", "朝", "夕方"};
    static const std::vector<std::string_view> kRatingWords{"評価", "評点", "採点", "満足度"};
    static const std::vector<std::string_view> kJoins{std::begin(core::kJapaneseCueJoins), std::end(core::kJapaneseCueJoins)};
    static const std::vector<SignName> kCurrencies{
        {"US$", "米ドル"}, {"HK$", "香港ドル"}, {"AU$", "豪ドル"}, {"A$", "豪ドル"}, {"CA$", "カナダドル"}, {"C$", "カナダドル"},
        {"NT$", "台湾ドル"}, {"S$", "シンガポールドル"}, {"$", "ドル"}, {"¥", "円"}, {"￥", "円"}, {"€", "ユーロ"}, {"£", "ポンド"}};
    const std::string ascii = withoutZeroSeconds(withAngleDegrees(
        withSignsAfterScales(withDurations(withDottedGroups(withAsciiDigits(text)), kDurations), kCurrencies, {"千万", "百万", "兆", "億", "万", "千"}), "度"), kScores);
    const std::string said = withSlashPairs(withRatings(withSaidSigns(with_unit_range_words(withPricesPerUnit(ascii, {"円", "ドル", "ユーロ"}, "毎", {"月", "年", "日", "週", "時"}), "から", kDayParts),
                                                                      kJapaneseSigns), kRatingWords, kJoins, "分の"),
                                            true, "分の");
    static const ScoreWords kShapes{{std::begin(core::kJapaneseShapeNounsBefore), std::end(core::kJapaneseShapeNounsBefore)},
                                   {std::begin(core::kJapaneseShapeNounsAfter), std::end(core::kJapaneseShapeNounsAfter)},
                                   {std::begin(core::kJapaneseCueJoins), std::end(core::kJapaneseCueJoins)}};
    const std::string scored = withShapedRatios(withCompactPairs(withDashedScores(withScaledRanges(said, kRange), kScores), {"対", "", "の", {"時間", "営業", "受付"}, "から", {"号", "番", "丁目", "階", "棟", "室"}, {"丁目"}}), kShapes, "対");
    const std::string written = withLongOrdinalsApart(withNamesApart(withSpelledDigits(scored, japanese_spelled_digits()), {"円"}), {"第"}, {"番目", "位"});
    return withoutJoiners(run(grammars, Slot::JA_CLASSIFY, Slot::JA_VERBALIZE, std::nullopt, written, ""));
  }
  // These languages' grammars read a number only between blanks: a bracket or quotation mark
  // glued to one is parted from it for them, and glued to its words again after. A code after
  // its name is said digit by digit, which the grammars would weigh against a count.
  // Hours, minutes and seconds after a word of time taken are written with their units.
  // A range with its unit on both sides says it once (Hindi says it on both), and the signs the
  // grammars leave or misread (a degree, a number sign, a price's slash before its unit) are
  // written as their words.
  // A sign of comparison or of an approximate number glued before a number is said too ("~50 Leute").
  // An ellipsis glued to a word is parted from it, as a blank would; Hindi numbers in Devanagari
  // digits, and fractions of one character, are read as the ASCII ones are (glued to a whole
  // number too, but in Hindi, which says a whole and a half with a word of its own).
  const std::string paused = with_glued_ellipses_apart(text);
  const std::string fractions = code == "hi" ? with_hindi_digits_in_ascii(paused) : with_vulgar_fractions_in_digits(paused, true);
  // A month written short is written with its name, as the grammars read a date's month.
  // A German one before a masculine noun in the accusative is said as such. A book's chapter and
  // verse are said with the verse's word, no clock's or ratio's.
  const std::string signsSaid = with_leading_signs_said(
      with_short_prices_apart(with_masculine_accusative_ones(with_short_months_named(with_chapters_and_verses(fractions, code), code), code), code),
      code);
  const std::string ranged = code == "hi" ? signsSaid : with_unit_once_in_ranges(signsSaid, code);
  const std::string signed_ = with_prices_per_unit_said(with_degree_signs_said(with_number_signs_said(ranged, code), code), code);
  const DurationWords* durations = durationWordsOf(code);
  const std::string timed = durations != nullptr ? withDurations(signed_, *durations) : signed_;
  // A short year with its apostrophe, the hour one after an hour's article, a day and a month
  // with a slash where a day's article names it, roman numerals and the French "2de" are written as
  // the grammars read years, clock times, dates and numbers, or said.
  const std::string marked =
      with_read_marks(with_read_ratio_pairs(with_spelled_codes(with_bracketed_numbers_apart(with_hour_one_as_clock(with_quoted_years_bare(timed, code), code)), code), code), code);
  // A season's second year is written whole, as the grammars read two years.
  const std::string seasons = with_season_years_whole(marked, code);
  const std::string named = with_french_clocks_glued(with_french_seconds_said(with_roman_numerals_in_digits(with_french_ordinals_plain(with_named_slashed_months(seasons, code), code), code), code), code);
  // A whole and a half is said as one amount; one half before its noun agrees with it as the one
  // of the noun the grammars say does. A German year that ends a clause after a verb of time is
  // said as the road says a year, and a woman's place as it says a feminine's ordinal.
  const auto say = [&](std::string_view probe) { return normalize_lang(grammars, probe, code).value_or(""); };
  const std::string halves =
      with_halves_agreeing(with_mixed_numbers_said(with_feminine_places_said(with_clause_end_years_said(named, code, say), code, say), code, say), code, say);
  // A Hindi year where the words around it name one that the grammars do not see.
  const std::string apart = code == "hi" ? with_hindi_years_said(halves, say) : halves;
  std::string spoken;
  if (code == "fr") {
    spoken = with_french_plurals_joined(withElidedOf(run(grammars, Slot::FR_CLASSIFY, Slot::FR_VERBALIZE, std::nullopt, with_read_dashed_pairs(with_day_first_dates(withRoundScalesUnparted(apart), "fr"), "fr"), " ")));
  } else if (code == "es") {
    spoken = run(grammars, Slot::ES_CLASSIFY, Slot::ES_VERBALIZE, std::nullopt, with_read_dashed_pairs(with_joined_blank_groups(with_day_first_dates(apart, "es"), kPointGroups, spanishTelephone), "es"), " ");
  } else if (code == "de") {
    spoken = de::normalize(grammars, apart);
  } else if (code == "hi") {
    spoken = hi::normalize(grammars, apart);
  } else if (code == "it") {
    spoken = it::normalize(grammars, apart);
  } else {
    return std::nullopt;
  }
  return with_glued_dashes(std::move(spoken));
}

std::optional<std::string> normalize_lang_with_options(GrammarSlots& grammars, std::string_view text,
                                                       std::string_view code, const NormalizeOptions& options) {
  if (options.spell_enumerators && code == "en") return normalize_lang(grammars, tn::en::roman::spell_enumerators(text), code);
  return normalize_lang(grammars, text, code);
}

}  // namespace textnorm::fst
