#pragma once
// What the finite-state grammars of one language need to know of it: how it says numbers, signs,
// decimals, ordinals, money, measures, dates and times, and how its written text marks them. The
// grammars themselves (LanguageGrammars) are the same for every language.
#include "textnorm/grammars/language/NumberBlocks.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace textnorm::grammars::lang {

struct Currency {
  std::vector<std::string> signs;  // "€", "EUR"...: before or after the amount
  std::string majorOne, majorOther, minorOne, minorOther;
  // Where set, the noun whose gender the amount takes, where the currency's name alone is also a
  // noun of another gender ("livre sterling": a "livre" alone is a book).
  std::string genderNoun = {};
};

struct Unit {
  std::vector<std::string> signs;  // "km", "%"...
  std::string one, other;
  bool before = false;  // said before the number ("百分之五十")
};

// A count whose last word is one agrees with the noun after it ("veintiún años", "una casa",
// "treinta y una personas", "eine Stunde", "vingt et une filles"): how that word is said before a
// masculine (or neuter) and a feminine noun, and how a noun's gender is told from its ending, with
// the nouns whose ending misleads.
struct CountedNouns {
  // {"veintiuno", "veintiún"}...: the count's last word; a pair written with a leading "-" is the
  // end of that word, for numbers written as one word ({"-tuno", "-tun"}: "centoventuno" ->
  // "centoventun").
  std::vector<std::pair<std::string, std::string>> masculine, feminine;
  // Words anywhere in a count that agree with a feminine noun too ("doscientas mil pesetas"), but
  // for those before a scale word (`Language::scaleWords`), which is the noun they count
  // ("doscientos millones de pesetas", "doscientos mil millones").
  std::vector<std::pair<std::string, std::string>> feminineWithin;
  // Where set, a feminine one before a vowel is this, joined to the word after it ("un'ora").
  std::string elidedOne;
  // Beginnings of a word before which a masculine count is said as counted ("uno studente").
  std::vector<std::string> countedBefore;
  // "a", "as", "ción"...: the longest ending of either list that a noun has tells its gender; a
  // noun with none is masculine.
  std::vector<std::string> feminineEndings, masculineEndings;
  // Whatever they end in ("días", "mano", "mil"); a listed noun of two words is counted as one
  // ("livres sterling"), and a listed plural keeps its list's gender whatever the plural of a
  // noun of the other list gives ("morti" of "morto", not of "morte").
  std::vector<std::string> masculineNouns, feminineNouns;
  // The nouns of a dictionary by gender; those whose ending tells the other gender are listed.
  std::vector<std::string> dictionaryMasculine, dictionaryFeminine;
  bool capitalNouns = false;  // nouns are written with a capital ("Stunde"), other words without
  // Nouns compound into one word and take the gender of their last part: a word that ends in a
  // listed noun of four letters or more after three letters or more has that noun's gender
  // ("Wochenende" as "Ende", "Großstadt" as "Stadt"), the longest such noun or ending deciding.
  bool compounds = false;
  // Words a number stands before without counting them ("de", "es", "más"). After a count of more
  // than one only a plural (a word with one of `pluralEndings`) or a listed noun is counted.
  std::vector<std::string> notNouns;
  std::vector<std::string> pluralEndings{"s", "x"};
  // Words that join counts before one noun ("1 o 2 plazas", "1, 2 oder 3 Katzen", "1 bis 2
  // Stunden"): each count agrees with the noun, unit or currency after the last one.
  std::vector<std::string> joins;
  // Where set, a masculine count is cut short right before its noun only: joined before another
  // it is said as counted ("uno o dos días", "uno o due anni"; but "una o dos semanas").
  bool joinedMasculineAsCounted = false;
  // Endings of a plural that tell its gender whatever its singular ends in ("case", "Katzen"
  // feminine, "Hunde" not), and masculine ones that do so after a stem with a vowel, a syllable
  // of its own (the weak masculines: "Agenten", "Studenten", "Touristen", "Motoren"; "Renten",
  // "Sporen" are none).
  std::vector<std::string> femininePluralEndings, masculinePluralEndings, masculinePluralsAfterStem;
  // How a listed noun, a compound's listed last part and an ending make their plural, which has
  // their gender, the longest such form deciding: the first change whose singular ending the word
  // has ({"e", "i"}: "notte" -> "notti"; {"", "en"}: "Bett" -> "Betten"), and, where set, the
  // vowel of the last syllable changed (the last of `pluralUmlauts`' keys the word has, the longer
  // key where two end alike: "Maus" -> "Mäus") before one of `umlautPluralEndings` ("Nächte",
  // "Mütter", "Städte").
  std::vector<std::pair<std::string, std::string>> pluralChanges, pluralUmlauts;
  std::vector<std::string> umlautPluralEndings;
  // Where nouns compound: the joints between the parts ("Jahr-es-ende"). A compound whose first
  // part is a listed noun, a word ending in a listed part, or a word with one of
  // `nounOnlyEndings` (endings no verb's stem has, "-ung", "-tel", "-ts"), then a joint, takes the
  // gender of its listed last part though an ending says otherwise ("ein Bettende", "ein
  // Jahresende", "ein Sitzungsende", "ein Tunnelende"; but "eine Reisende").
  std::vector<std::string> compoundJoints, nounOnlyEndings;
  // Listed nouns that are also a verb's stem ("Tanz", "Arbeit"): right before a listed part they
  // make a participle noun ("eine Tanzende"), a compound only with a joint ("ein Arbeitsende").
  std::vector<std::string> verbStemNouns;
  // Where set, a feminine noun whose first syllable is a stressed "a" (written "á", "há", or "a",
  // "ha" with one syllable after it) takes the masculine one right after it ("un águila", "un
  // aula"), unless listed in `stressedAWomen` ("una árbitra").
  bool masculineOneBeforeStressedA = false;
  std::vector<std::string> stressedAWomen;
  // Adjectives between a count and its noun ("una gran idea", "eine kleine Katze", "vingt et une
  // belles maisons"): the listed words, and where nouns are capitals an adjective's base with one
  // of the endings, compared ("-er") or not, unless it is one of `notAdjectives` ("aber", "oder").
  // A base is one of `adjectiveStems` ("klein"), a word of two letters or more with one of
  // `adjectiveSuffixes` ("wichtig"), or `participlePrefix`, two letters or more and one of
  // `participleEnds` ("geöffnet"). An adjective of one gender tells the count's; one that shows
  // none ("gran", "jeune") leaves it to the noun.
  std::vector<std::string> masculineAdjectives, feminineAdjectives, adjectives;
  std::vector<std::string> masculineAdjectiveEndings, feminineAdjectiveEndings;
  std::vector<std::string> adjectiveStems, adjectiveSuffixes;
  std::string participlePrefix;
  std::vector<std::string> participleEnds;
  std::vector<std::string> notAdjectives;
  // Endings that only a finite verb has, no adjective before an ending ("arbeite", "öffne",
  // "studiere"): a word with one is no adjective; where nouns are written without a capital, no
  // noun either unless listed ("ganó": "El 1 ganó" keeps "uno").
  std::vector<std::string> verbEndings;
  // Endings of given names ("Anna", "Maria"): a noun whose gender one of them tells is no proof
  // that a word with an adjective's ending on no listed base before it is an adjective ("Gegen 1
  // arbeite Anna").
  std::vector<std::string> nameEndings;
  // A number right after a label noun names it ("Artikel 1 Absatz 2", "chapitre 1 section 2") and
  // is said bare, not as a count of the word after it: one of `labelNouns`, with a capital or not,
  // in French after "l'" too.
  std::vector<std::string> labelNouns;
  // Where nouns are written without a capital: after one of these articles and a noun, a number
  // names that noun as a label noun's does ("el día 1 empieza", "la mano 1 duele": "uno"); what
  // it counts comes after an article seldom written with digits.
  std::vector<std::string> labelledAfterArticles;
  // Where set, the whole part of a decimal agrees with a feminine noun after it as a count does
  // ("doscientas coma cinco toneladas", "una coma cinco horas"); before a masculine noun it is
  // said whole, as it stands before its decimal mark ("uno coma cinco kilómetros").
  bool decimalsAgree = false;
  // A count of one right after a word that asks for another case than the subject's ("mit 1 Frau"
  // -> "mit einer Frau", "seit 1 Jahr" -> "seit einem Jahr", "wegen 1 Fehlers" -> "wegen eines
  // Fehlers"): the words, with a capital as written too, and the one said in that case before a
  // masculine or neuter and before a feminine noun, in place of `masculine`'s and `feminine`'s
  // one. Alone or before the counts joined before the noun ("mit 1 oder 2 Kindern").
  struct Case {
    std::vector<std::string> words;
    std::string masculine, feminine;
  };
  std::vector<Case> cases;
  bool any() const { return !masculine.empty(); }
};

struct Language {
  std::string code;
  Numbering numbering;
  // Japanese and Chinese: no white space between pieces; every character no class takes is a
  // name token of its own, and the spoken pieces are joined without a separator.
  bool compact = false;
  // Where set: said between the two numbers of a range ("3-5", "3～5", "100-200 रुपये"); none:
  // no range is read.
  std::string rangeWord;
  // Where set: said for a dash between two numbers that make a range only beside what tells one,
  // the counts of one noun, unit or currency after the second ("5-10 Minuten" -> "fünf bis zehn
  // Minuten", "100-200 €"), two times ("9:00-17:00") and two years ("1990-2000"); `rangeOpening`,
  // where set, said before the first ("da cinque a dieci minuti"). Numbers with a dash and
  // nothing of these after them stay as written (a score, a code).
  std::string rangeJoin, rangeOpening;
  // Where set: how a written fraction of small numbers is said, a numerator below its denominator
  // of 2 to 10 ("3/4" -> "drei Viertel"); an empty text leaves that fraction as written.
  std::function<std::string(unsigned numerator, unsigned denominator)> fraction;
  // Where set: said for ":" between two whole numbers that are no time ("3:1", a ratio or a score).
  std::string ratioWord;
  // Words right before numbers with ":" or a dash that make them a ratio or a score though they
  // have a clock's or a range's shape ("अनुपात 3:20", "स्कोर 2-1", "Maßstab 1:50", "ganó 3-1"; in
  // compact languages with one of `digitCueJoins` or none between them: "比分是3:10"; in the others
  // with a capital first letter too, or after an elided article: "à l'échelle 1:50").
  std::vector<std::string> ratioCues;
  // Words right after such numbers that make them a score the same way ("3:20 से हराया", "2-1 की
  // जीत").
  std::vector<std::string> ratioCuesAfter;
  std::string negative = "true";  // the value of the "negative" field
  std::string minus;              // how the sign is said
  std::vector<std::string> groupMarks;  // thousands separators of written numbers
  bool indianGrouping = false;          // 12,34,567 beside 1,234,567
  bool devanagariDigits = false;        // ०१२... beside 012...
  std::string decimalMarks;             // the bytes that mark a decimal
  std::string decimalWord;              // said between the two parts
  bool fractionAsNumber = false;        // the digits after the mark as one number, else one by one
  std::vector<std::string> digitNames;  // what the digits 0 to 9 are called one by one
  std::string one;                      // 1 before a noun ("un euro", "ein Euro"); empty: as counted
  CountedNouns counted;                 // none: a count is said alike before every noun
  // Words are elided before the next with an apostrophe ("l'11 settembre", "d'8 euros").
  bool elisions = false;
  // Marks that may stand after a number as tokens of their own.
  std::vector<std::string> marks{",", ".", "!", "?", ";", ":"};
  // Marks of the language's own script that the post-process joins to the word before them.
  std::vector<std::string> tightMarks;
  // "un million de dollars": the word put between an amount that ends in a scale word and its
  // currency or unit.
  std::vector<std::string> scaleWords;
  std::string ofWord;

  // Written ordinals of v (1 to 100) and how each is said.
  std::function<std::vector<std::pair<std::string, std::string>>(unsigned v)> ordinals;
  // Written ordinals said otherwise before a masculine noun, and how ("el 1º piso" -> "el primer
  // piso").
  std::vector<std::pair<std::string, std::string>> ordinalsBeforeMasculine;
  // Where set: a written ordinal of 1 to 100 with a point ("3.") after one of the words of a cue,
  // with a capital as written too, before a noun (a word with a capital, `counted.notNouns` none),
  // said as this with the cue's ending ("der 3. Platz" -> "der dritte Platz", "am 3. Tag" -> "am
  // dritten Tag"); where the cue's `feminineEnding` is set, that one before a feminine noun ("der
  // 2. Halbzeit" -> "der zweiten Halbzeit").
  // A date after a cue takes its day (and a month by its number) in the cue's ending too ("der 3.
  // Oktober" -> "der dritte Oktober", "ein 5. Mai" -> "ein fünfter Mai", "Der 24.12." -> "Der
  // vierundzwanzigste Zwölfte"); so does the ordinal before one of `ordinalPartitives` ("der 5.
  // von 10" -> "der fünfte von zehn"). Where the cue's `neuterEnding` is set, that one before one of
  // `neuterNouns` ("ein 2. Mal" -> "ein zweites Mal"). A noun may be an abbreviation of capitals
  // ("der 1. FC Köln").
  std::function<std::string(unsigned v)> pointedOrdinal;
  struct OrdinalCue {
    std::vector<std::string> words;
    std::string ending;
    std::optional<std::string> feminineEnding = {}, neuterEnding = {};
  };
  std::vector<OrdinalCue> ordinalCues;
  std::vector<std::string> ordinalPartitives, neuterNouns;
  // Where set: the ending of the day of a date after a word closed by a comma, a dateline
  // ("Berlin, 3. Oktober 2024" -> "dritter Oktober").
  std::string datelineDayEnding;
  // Words written with digits said as one word, whatever stands beside them ("80er" ->
  // "achtziger", "3-mal" -> "dreimal").
  std::vector<std::pair<std::string, std::string>> numberWords;
  // Abbreviations of label nouns and how each is said ("Nr. 5" -> "Nummer fünf"); the number after
  // one is said bare, as after a label noun.
  std::vector<std::pair<std::string, std::string>> labelAbbreviations;
  // Words after which numbers parted by points are a version, each said with `versionPoint`
  // between them ("Version 2.1" -> "Version zwei Punkt eins"); a point after the last one stays a
  // mark of its own.
  std::vector<std::string> versionCues;
  std::string versionPoint;

  std::vector<Currency> currencies;
  // The scale words an amount of money is written with before its currency, in full or short, and
  // how each is said after 1 and after more ("1 Mio. \xE2\x82\xAC" -> "eine Million Euro", "2,5 M\xE2\x82\xAC" ->
  // "deux virgule cinq millions d'euros"); the currency is said after them, with `ofWord`.
  std::vector<Unit> moneyScales;
  std::string moneyJoin;  // between the major and the minor amount ("und", "con"...)
  bool decimalMoney = false;  // the amount said as a decimal before one currency word (ja, zh)
  std::string currencyKey = "currency_maj";

  std::vector<Unit> units;

  // Dates: day, month and year said; months by number 1 to 12.
  std::function<std::string(unsigned day)> day;
  std::array<std::string, 12> months;
  std::vector<std::vector<std::string>> monthSigns;  // written names of each month (any case)
  std::function<std::string(unsigned year)> year;
  std::string dateMarks;            // between the numbers of a numeric date
  bool yearFirst = false;           // 2024年3月5日 / 2024-03-05
  std::string dayMonthJoin, monthYearJoin;  // said between the parts of a date
  // Written between two days before one month ("5. bis 7. Juni", "5.-7. Juni") and how each is
  // said: the first day is then a day of that month too.
  std::vector<std::pair<std::string, std::string>> dayRanges;
  // Where set: a day and a month as numbers without a year, each with its point ("24.12."), after
  // one of the words of `yearlessDateCues` with a capital as written too, or of `ordinalCues`, the
  // day its `pointedOrdinal` and the month as this, both with the cue's ending ("Am 24.12." -> "Am
  // vierundzwanzigsten Zwölften").
  std::array<std::string, 12> monthsByNumber;
  OrdinalCue yearlessDateCues;
  std::string yearSign, monthSign, daySign; // 年, 月, 日 in the written and the spoken date
  // Written after a year in place of its sign and said as written ("2020赛季", "2019-2020学年").
  std::vector<std::string> yearWords;
  // Compact languages: a number before the year sign that counts years rather than names one,
  // said as a number: after one of `yearCountBefore` ("活了1000年"), with one of
  // `yearCountBetween` before the sign ("1000多年"), or with one of `yearCountAfter` right after the
  // sign ("1000年前", "3000年历史", "2000年之久"), but for the words of `yearCountAfterNot` that
  // begin as one does and keep the year ("2000年前后", "2000年来到").
  std::vector<std::string> yearCountBefore, yearCountBetween, yearCountAfter, yearCountAfterNot;
  // Weekdays written in brackets after a date ("(火)") and how each is said.
  std::vector<std::pair<std::string, std::string>> weekdays;
  // Words after which a number of four digits names a year and is said as one ("im Jahr 1990" ->
  // "im Jahr neunzehnhundertneunzig"), with a capital as written.
  // A compound of one of `yearCueEndings` is a cue too ("Geschäftsjahr", "Spätsommer"); after a
  // cue, two years joined by one of `yearRanges` are a range, the word said between them
  // ("Baujahr 1999/2000" -> "neunzehnhundertneunundneunzig bis zweitausend").
  std::vector<std::string> yearCues, yearCueEndings;
  std::vector<std::pair<std::string, std::string>> yearRanges;
  // Participles of an event before which a number of four digits names a year ("1985 geboren"),
  // and words after which one does where no noun follows it ("seit 1985 lebt er"; "seit 1200
  // Jahren" counts).
  std::vector<std::string> yearEvents, yearCuesBeforeNoNoun;

  // Times: hours 0 to `lastHour` and minutes 1 to 59 said.
  std::function<std::string(unsigned hours, bool alone)> hours;
  // 24, or past it where clocks of a day that runs on past midnight are written ("25:00", 1 a.m. of
  // a Japanese broadcast day).
  unsigned lastHour = 24;
  // Minutes 1 to 59 as said after the hours; 0 as said before seconds, or nothing where no minutes
  // are said then ("9:00:07" -> "neun Uhr und sieben Sekunden").
  std::function<std::string(unsigned minutes)> minutes;
  std::vector<std::string> hourSigns;  // "h", "Uhr", "時"...: written after the hours
  // Whether an hour alone with a blank before the sign is a time ("10 Uhr", "10 h" -> "dix heures");
  // where the hours are said without an hour word it is a count of hours, a measure ("5 h" ->
  // "cinco horas").
  bool hourAloneIsATime = true;
  // Where a point parts the hours from the minutes of a time as well: before an hour sign alone
  // ("8.15 Uhr"; "8.15" is none), or wherever it stands ("alle 8.30").
  enum class PointedTimes { kNone, kBeforeSign, kAlways };
  PointedTimes pointedTimes = PointedTimes::kNone;
  // Where set: seconds 1 to 59 said, for times written with them ("13:10:36").
  std::function<std::string(unsigned seconds)> seconds;
  // Telephone numbers: the "+" before an international number as said ("plus", "más", 加), and the
  // numbers written without a leading zero (mobile, toll-free), each a run of so many digits that
  // starts with one of its starts (none: every number of the language starts with its area code's
  // zero).
  struct DigitRun {
    std::vector<std::string> starts;
    std::size_t digits = 0;
  };
  std::string plusWord;
  // Where set, a group of two digits of a telephone number is said as its number, one from a zero
  // as the zero and its digit ("06 12 34 56 78" -> "zéro six douze trente-quatre ..."), as the
  // language says its numbers in pairs; longer groups are said digit by digit.
  bool telephonePairs = false;
  std::vector<DigitRun> unzeroedNumbers;
  // Numbers in the country's own groups parted by blanks that the shapes of an area code with
  // its zero do not take: a first group that starts with one of its starts, and the lengths of
  // the groups ("91 234 56 78": from 8 or 9, groups of 2, 3, 2 and 2; "0 800 123 456").
  struct GroupedNumber {
    std::vector<std::string> starts;
    std::vector<unsigned> groups;
  };
  std::vector<GroupedNumber> groupedNumbers;
  // Compact languages: words that count what stands before them ("个", "公里"; the units' words
  // count too). A run of a mobile number's shape right before one is a quantity, said as a number
  // ("14960000000公里"), and where `twoBeforeCounter` is set, 2 right before one, alone or as a
  // side of a range, is said so ("2个人" -> 两个人, "1-2个小时" -> 一到两个小时), and so is 2 before a
  // unit sign said after it ("2kg", "2 kg" -> 两公斤), two whole units of a currency ("2元" -> 两元)
  // and a count of years ("活了2年" -> 活了两年).
  std::vector<std::string> counterWords;
  std::string twoBeforeCounter;
  // Where set with `twoBeforeCounter`: a number whose words start with 2 before one of these scale
  // words has that 2 said so wherever 2 alone would be ("2000人" -> 两千人, "2200元" -> 两千二百元,
  // "20000公里" -> 两万公里, "已经2000年了" -> 已经两千年了); a bare number keeps its word ("2000" -> 二千).
  std::vector<std::string> twoBeforeScales;
  // Words after which a run of three digits or more names something (an account, an order, a
  // line to call, a postal code) and is said digit by digit ("QQ号123456789", "打120", "Notruf
  // 112", "PLZ 10115", "llama al 112"), with one of `digitCueJoins` or none between them ("号码是",
  // "Die PLZ ist"). In compact languages a cue right after a digit is none ("3号" is a day); in
  // the others a cue may have a capital first letter or a colon glued after it ("Telefon: 110"),
  // and the run goes on over groups parted by blanks or dashes ("Telefon 030 1234567").
  std::vector<std::string> digitCues, digitCueJoins;
};

// The classify and verbalize grammars of the language.
Fst classify(const Language& language);
Fst verbalize(const Language& language);
// The post-process grammar: a space before one of the tight marks goes.
Fst postprocess(const Language& language);

}  // namespace textnorm::grammars::lang
