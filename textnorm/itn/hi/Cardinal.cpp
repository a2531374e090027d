#include "textnorm/itn/hi/Cardinal.h"

#include "textnorm/itn/hi/Measure.h"
#include "textnorm/itn/hi/Money.h"
#include "textnorm/itn/hi/Score.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <unordered_map>
#include <utility>

namespace textnorm::itn::hi {
namespace {

const std::unordered_map<std::string_view, std::int64_t>& numberWords() {
  static const std::unordered_map<std::string_view, std::int64_t> table = [] {
    const std::pair<std::int64_t, std::vector<std::string_view>> forms[] = {
        {0, {"शून्य", "शुन्य"}}, {1, {"एक"}}, {2, {"दो"}}, {3, {"तीन"}}, {4, {"चार"}},
        {5, {"पाँच", "पांच", "पांचो"}}, {6, {"छह", "छः", "छे"}}, {7, {"सात"}}, {8, {"आठ"}}, {9, {"नौ"}},
        {10, {"दस"}}, {11, {"ग्यारह"}}, {12, {"बारह"}}, {13, {"तेरह"}}, {14, {"चौदह"}},
        {15, {"पंदरह", "पंडरह", "पंद्रह", "पन्द्रह"}}, {16, {"सोलह"}}, {17, {"सत्रह"}},
        {18, {"अठारह", "अठाहर", "अठाहरवीं"}}, {19, {"उन्नीस"}},
        {20, {"बीस"}}, {21, {"इक्कीस"}}, {22, {"बाईस"}}, {23, {"तेईस"}}, {24, {"चौबीस"}}, {25, {"पच्चीस"}},
        {26, {"छब्बीस"}}, {27, {"सत्ताईस"}}, {28, {"अट्ठाईस"}}, {29, {"उनतीस"}},
        {30, {"तीस"}}, {31, {"इकतीस", "इकत्तीस"}}, {32, {"बत्तीस"}}, {33, {"तैंतीस"}}, {34, {"चौंतीस"}},
        {35, {"पैंतीस", "पैंतिस"}}, {36, {"छतीस", "छत्तीस"}}, {37, {"सैंतीस"}}, {38, {"अड़तीस"}}, {39, {"उनतालीस"}},
        {40, {"चालीस"}}, {41, {"इकतालीस"}}, {42, {"बयालीस"}}, {43, {"तैंतालीस"}}, {44, {"चौवालीस", "चवालीस"}},
        {45, {"पैंतालीस", "पैंतालिस"}}, {46, {"छियालीस"}}, {47, {"सैंतालीस"}}, {48, {"अड़तालीस"}}, {49, {"उनचास"}},
        {50, {"पचास"}}, {51, {"इक्यावन"}}, {52, {"बावन"}}, {53, {"तिरपन", "तिरेपन"}}, {54, {"चौवन", "चौंवन"}},
        {55, {"पचपन"}}, {56, {"छप्पन"}}, {57, {"सत्तावन"}}, {58, {"अट्ठावन"}}, {59, {"उनसठ"}},
        {60, {"साठ"}}, {61, {"इकसठ"}}, {62, {"बासठ"}}, {63, {"तिरसठ"}}, {64, {"चौंसठ"}}, {65, {"पैंसठ"}},
        {66, {"छियासठ"}}, {67, {"सरसठ", "सड़सठ"}}, {68, {"अड़सठ"}}, {69, {"उनहत्तर"}},
        {70, {"सत्तर"}}, {71, {"इकहत्तर"}}, {72, {"बहत्तर"}}, {73, {"तिहत्तर"}}, {74, {"चौहत्तर"}},
        {75, {"पिछत्तर", "पचहत्तर"}}, {76, {"छिहत्तर"}}, {77, {"सतत्तर", "सतहत्तर"}}, {78, {"अठत्तर", "अठहत्तर"}},
        {79, {"उनासी", "उन्नासी", "उन्यासी"}},
        {80, {"अस्सी"}}, {81, {"इक्यासी"}}, {82, {"बयासी"}}, {83, {"तिरासी"}}, {84, {"चौरासी"}},
        {85, {"पचासी", "पच्चासी"}}, {86, {"छियासी"}}, {87, {"सत्तासी"}}, {88, {"अठासी", "अट्ठासी"}}, {89, {"नवासी"}},
        {90, {"नब्बे"}}, {91, {"इक्यानबे", "इक्यानवे"}}, {92, {"बानवे"}}, {93, {"तिरानवे"}}, {94, {"चौरानवे"}},
        {95, {"पिचानवे", "पंचानवे"}}, {96, {"छियानवे"}}, {97, {"सत्तानवे"}}, {98, {"अट्ठानवे"}},
        {99, {"निन्यानवे", "निन्यानवें"}},
    };
    std::unordered_map<std::string_view, std::int64_t> words;
    for (const auto& [value, spellings] : forms) {
      for (const auto spelling : spellings) words.emplace(spelling, value);
    }
    return words;
  }();
  return table;
}

// The scale words by rank, largest first: the pivot of a run is the first word of the best rank.
constexpr int kNoRank = 5;
int scaleRank(std::string_view word) {
  if (word == "अरब") return 0;
  if (word == "करोड़") return 1;
  if (word == "लाख") return 2;
  if (word == "हजार" || word == "हज़ार") return 3;
  if (word == "सौ") return 4;
  return kNoRank;
}

constexpr std::int64_t kRankValue[] = {1000000000, 10000000, 100000, 1000, 100};

std::optional<std::int64_t> checkedMul(std::int64_t a, std::int64_t b) {
  std::int64_t out = 0;
  if (__builtin_mul_overflow(a, b, &out)) return std::nullopt;
  return out;
}

std::optional<std::int64_t> checkedAdd(std::int64_t a, std::int64_t b) {
  std::int64_t out = 0;
  if (__builtin_add_overflow(a, b, &out)) return std::nullopt;
  return out;
}

std::optional<std::int64_t> singleWord(std::string_view word) {
  if (auto value = cardinal::word_to_value(word)) return value;
  return cardinal::scale_value(word);
}

// The scale split. The right part of each split is read in the loop, so a long run of scale
// words costs no stack; the left part holds only smaller scales than its pivot, so the nesting
// is at most one level per scale rank. The best rank of every suffix is found in one sweep, so
// each level costs one pass over its words.
std::optional<std::int64_t> parseScaled(const std::string_view* first, const std::string_view* last) {
  const auto count = static_cast<std::size_t>(last - first);  // at most kMaxRunWords
  std::array<int, kMaxRunWords + 1> suffixBest;
  suffixBest[count] = kNoRank;
  for (std::size_t k = count; k-- > 0;) suffixBest[k] = std::min(scaleRank(first[k]), suffixBest[k + 1]);
  std::int64_t total = 0;
  std::size_t start = 0;
  for (;;) {
    if (count - start == 1) {
      const auto value = singleWord(first[start]);
      if (!value) return std::nullopt;
      return checkedAdd(total, *value);
    }
    const int best = suffixBest[start];
    if (best == kNoRank) return std::nullopt;
    std::size_t pivot = start;
    while (scaleRank(first[pivot]) != best) ++pivot;
    std::int64_t multiplier = 1;
    if (pivot != start) {
      const auto left = parseScaled(first + start, first + pivot);
      if (!left) return std::nullopt;
      multiplier = *left;
    }
    const auto scaled = checkedMul(multiplier, kRankValue[best]);
    if (!scaled) return std::nullopt;
    const auto sum = checkedAdd(total, *scaled);
    if (!sum) return std::nullopt;
    total = *sum;
    if (pivot + 1 == count) return total;
    start = pivot + 1;
  }
}

std::int64_t lowestScale(const std::string_view* first, const std::string_view* last) {
  std::int64_t lowest = 0;
  for (const auto* word = first; word != last; ++word) {
    if (const auto value = cardinal::scale_value(*word); value && (lowest == 0 || *value < lowest)) lowest = *value;
  }
  return lowest == 0 ? 1 : lowest;
}

// The unit a quarter or half word counts in: the smallest scale of the words after it, where a
// scale multiplied by the larger ones right after it is one ("सवा सौ करोड़" is a quarter more
// than a hundred crore: 125 crore, "साढ़े तीन सौ करोड़" 350 crore; "सवा दो सौ" 225, "साढ़े तीन लाख
// पचास हजार" 350500); 1 with no scale.
std::optional<std::int64_t> fractionUnit(const std::string_view* first, const std::string_view* last) {
  std::int64_t smallest = 0;
  for (const auto* word = first; word != last;) {
    const auto value = cardinal::scale_value(*word++);
    if (!value) continue;
    std::int64_t unit = *value;
    for (; word != last; ++word) {
      const auto next = cardinal::scale_value(*word);
      if (!next || *next <= unit) break;
      const auto product = checkedMul(unit, *next);
      if (!product) return std::nullopt;
      unit = *product;
    }
    if (smallest == 0 || unit < smallest) smallest = unit;
  }
  return smallest == 0 ? 1 : smallest;
}

constexpr std::string_view kDigits[] = {"०", "१", "२", "३", "४", "५", "६", "७", "८", "९"};

bool isZero(std::string_view word) { return word == "शून्य" || word == "शुन्य"; }

// Number words that are also common words: "दो" is two and the imperative "give", "अरब" a
// thousand million and Arab, "शून्य" zero and the void ("मन शून्य हो गया").
bool isCommonWord(std::string_view word) { return word == "दो" || word == "अरब" || isZero(word); }

// Words no number counts, which stand after a verb: the particles after an imperative ("दे दो
// ना"), the pronouns of an inverted order ("दो मुझे", "रहने दो वो बात") and the possessives
// ("साथ दो मेरा"), the conjunctions that open the next clause ("बता दो कि", "पैसे दो वरना") and
// the adverbs of time, place and manner ("वापस दो अभी", "खेलने दो बाहर", "सोने दो थोड़ी देर").
// "और" and "या" join a number to the next one ("दो या तीन").
constexpr std::string_view kParticles[] = {"ना", "न", "जी", "तो", "भी", "यार", "और", "या"};
constexpr std::string_view kPronouns[] = {
    "मुझे", "हमें", "उसे", "उन्हें", "इसे", "इन्हें", "तुम्हें", "आपको", "मुझको", "हमको", "उसको", "उनको", "इसको",
    "इनको", "तुमको", "तुझे", "तुझको", "मैं", "हम", "तुम", "तू", "आप", "वह", "वो", "यह", "ये", "वे"};
constexpr std::string_view kPossessives[] = {
    "मेरा", "मेरी", "मेरे", "हमारा", "हमारी", "हमारे", "तेरा", "तेरी", "तेरे", "तुम्हारा", "तुम्हारी", "तुम्हारे",
    "आपका", "आपकी", "आपके", "उसका", "उसकी", "उसके", "उनका", "उनकी", "उनके", "इसका", "इसकी", "इसके", "इनका",
    "इनकी", "इनके", "अपना", "अपनी", "अपने"};
constexpr std::string_view kConjunctions[] = {"कि", "ताकि", "क्योंकि", "अगर", "वरना", "फिर", "लेकिन", "मगर", "जब", "तब"};
constexpr std::string_view kAdverbs[] = {
    "अभी", "अब", "आज", "कल", "यहाँ", "यहां", "वहाँ", "वहां", "पहले", "जल्दी", "बाहर", "अंदर", "वापस", "तुरंत",
    "फ़ौरन", "ज़रा", "थोड़ा", "थोड़ी", "थोड़े", "प्लीज़", "प्लीज", "कृपया"};
// Words of quantity that stand before a count ("लगभग दो, तीन किताबें").
constexpr std::string_view kQuantityWords[] = {"लगभग", "करीब", "क\u093Cरीब", "सिर्फ", "सिर्फ\u093C", "केवल", "कुल", "कोई"};

template <std::size_t N>
bool listed(const std::string_view (&words)[N], std::string_view word) {
  return std::find(std::begin(words), std::end(words), word) != std::end(words);
}


bool joinsNumbers(std::string_view word) { return word == "और" || word == "या"; }

// The pronouns of the one given to ("मुझे पाँच दो": give me five).
constexpr std::string_view kRecipients[] = {"मुझे", "हमें", "उसे", "उन्हें", "इसे", "इन्हें", "तुम्हें", "तुझे", "आपको",
                                            "मुझको", "हमको", "उसको", "उनको", "इसको", "इनको", "तुमको", "तुझको"};

// Whether "दो" at `at` is the verb "give" after the count it gives: right after a number word, in
// the verb's place at the end of its clause (before a mark, the text's end or a word that follows
// a verb), with the one given to said before the count in the same clause ("उसे पाँच दो", "मुझे सौ
// दो" give him five, give me a hundred). Without one, "पाँच दो" may be digits said one by one.
// Whether the one given to is said before the word at `from` in its clause.
bool givenTo(const Words& cores, const std::vector<std::string_view>& marks, std::size_t from) {
  for (std::size_t k = from; k > 0 && marks[k - 1].empty(); --k) {
    const std::string_view before = cores[k - 1];
    if (listed(kRecipients, before) || before == "को") return true;
  }
  return false;
}

bool givesCount(const Words& cores, const std::vector<std::string_view>& marks, std::size_t at) {
  const std::size_t n = cores.size();
  if (cores[at] != "दो" || at == 0 || !marks[at - 1].empty() || !cardinal::is_numberish(cores[at - 1])) return false;
  const bool closes = at + 1 == n || !marks[at].empty() || is_mark_word(cores[at + 1]) || cardinal::ends_clause(cores[at + 1]);
  if (!closes) return false;
  std::size_t k = at - 1;  // the count's first word
  while (k > 0 && marks[k - 1].empty() && cardinal::is_numberish(cores[k - 1])) --k;
  return givenTo(cores, marks, k);
}

// Whether a lone common word at `at` stands in number context (the verb that gives a count is in
// none): beside another number word, or,
// for a digit's word, before a word it may count that is none of the words above. A mark parts it
// from the number words beyond, but for a comma of a list: the number before it ("एक, दो"), or the
// one after it where the lone word opens a noun phrase (first in its clause, or after a number, a
// function word, a possessive or a word of quantity: "दो, तीन किताबें"); after any other word, its
// object, it is the verb ("टिकट दो, दो टिकट"). A scale word counts only beside a number: "सऊदी
// अरब", "अरब सागर" name the Arabs.
bool countsHere(const Words& cores, const std::vector<std::string_view>& marks, std::size_t at) {
  if (givesCount(cores, marks, at)) return false;
  const std::size_t n = cores.size();
  const auto numberAt = [&](std::size_t k) { return k < n && cardinal::is_numberish(cores[k]); };
  const auto opensPhrase = [&] {
    if (at == 0 || !marks[at - 1].empty()) return true;
    const std::string_view before = cores[at - 1];
    return numberAt(at - 1) || cardinal::is_function_word(before) || listed(kPossessives, before) || listed(kQuantityWords, before);
  };
  const bool listComma = marks[at] == ",";
  if (at > 0 && numberAt(at - 1) && (marks[at - 1].empty() || marks[at - 1] == ",")) return true;
  // The second of two counts joined by "और" or "या" ("एक या दो").
  if (at > 1 && scaleRank(cores[at]) == kNoRank && joinsNumbers(cores[at - 1]) && numberAt(at - 2) && marks[at - 2].empty() && marks[at - 1].empty()) return true;
  if (numberAt(at + 1) && (marks[at].empty() || (listComma && opensPhrase()))) return true;
  // Said alone, "शून्य" is the number dictated.
  if (n == 1) return isZero(cores[at]);
  if (scaleRank(cores[at]) != kNoRank || at + 1 == n || !marks[at].empty()) return false;
  const std::string_view next = cores[at + 1];
  if (is_mark_word(next)) return false;
  // Before "और" or "या" and a count it is a count, but "दो" after its object (no pronoun) before "और", or with
  // the one given to before it in the clause, is the verb: the count after "और" lends it no number
  // ("चाय दो और दो बिस्किट भी", "उसे पानी दो और दो रोटी"; "उसने कहा दो या तीन" and "उसे दो या तीन
  // दो", right after the one given to, count).
  if (joinsNumbers(next)) {
    // opensPhrase() holds at the text's first word, so cores[at - 1] is read only after another word.
    const bool verb = cores[at] == "दो" && !opensPhrase() && !listed(kRecipients, cores[at - 1]) && cores[at - 1] != "को" &&
                      (givenTo(cores, marks, at) || (next == "और" && !listed(kPronouns, cores[at - 1])));
    return numberAt(at + 2) && !verb;
  }
  // The void is followed by a postposition or an auxiliary ("शून्य से", "शून्य में", "शून्य हो").
  if (isZero(cores[at]) && cardinal::is_function_word(next)) return false;
  // A number word joined to another by a hyphen is a phrase no count counts ("एक-दूसरे" each
  // other, "दो-चार" a few).
  if (const std::size_t hyphen = next.find('-'); hyphen != std::string_view::npos && cardinal::is_numberish(next.substr(0, hyphen))) return false;
  return !cardinal::ends_clause(next);
}

// The words that describe what "एक" stands before, where "एक" is the article ("एक अच्छा लड़का", a good
// boy): the common adjectives in each of their forms, and the words of degree ("एक बहुत सुंदर लड़की").
constexpr std::string_view kDescribingWords[] = {
    "अच्छा", "अच्छी", "अच्छे", "बड़ा", "बड़ी", "बड़े", "छोटा", "छोटी", "छोटे", "नया", "नई", "नए", "नये", "नयी",
    "पुराना", "पुरानी", "पुराने", "सुंदर", "ख़ूबसूरत", "खूबसूरत", "लंबा", "लंबी", "लंबे", "ऊँचा", "ऊँची", "ऊँचे",
    "मोटा", "मोटी", "मोटे", "पतला", "पतली", "पतले", "गहरा", "गहरी", "गहरे", "सस्ता", "सस्ती", "सस्ते", "महँगा",
    "महँगी", "महँगे", "महंगा", "महंगी", "महंगे", "बुरा", "बुरी", "बुरे", "ख़राब", "खराब", "प्यारा", "प्यारी", "प्यारे",
    "ग़रीब", "गरीब", "अमीर", "ईमानदार", "होशियार", "मज़बूत", "मजबूत", "कमज़ोर", "कमजोर", "शानदार", "अजीब", "आसान",
    "मुश्किल", "ख़ास", "खास", "सच्चा", "सच्ची", "सच्चे", "भला", "भली", "भले", "मशहूर", "प्रसिद्ध", "महान", "बेहतरीन",
    "बहुत", "काफ़ी", "काफी", "बेहद", "अत्यंत", "ज़्यादा", "ज्यादा"};
// The subjects that "एक" said before a verb "to be" makes one, united ("हम सब एक हैं").
constexpr std::string_view kUnitedSubjects[] = {"सब", "हम", "वे", "ये", "तुम", "आप", "दोनों"};
constexpr std::string_view kFormsOfBe[] = {"है", "हैं", "था", "थे", "थी", "हो", "हूँ", "हूं"};

// The nouns "एक" says "a" or "one" before in a phrase of time or manner more than in a count: "एक
// बात" (a thing), "एक दिन" (one day), "एक बार" (once), "एक समय" (once upon a time), "एक तरह" (a kind).
constexpr std::string_view kPhraseNouns[] = {"बात", "दिन", "बार", "दफ़ा", "दफा", "समय", "ज़माने", "जमाने", "ज़माना",
                                             "जमाना", "रात", "पल", "वक्त", "वक़्त", "तरह"};
// The words after a lone "एक" opening a sentence that make it a count: a number's label ("एक नंबर पर")
// and the singular of the rupee, which the money pass leaves.
constexpr std::string_view kCountedAfterOne[] = {"नंबर", "रुपया"};

// Whether a lone "एक" at `at` says no number: "one more" before "और" and no number, the article before a describing word or a noun of a
// phrase of "एक" (but after a word of quantity: "सिर्फ एक बार" counts), the article that opens a
// sentence before a word that is no unit, currency, postposition or other number ("एक किताब लाओ";
// "एक किलो", "एक या दो", "एक से दस" count), or "one" (united) between a plural subject and a verb "to
// be". A number beside it makes it a count ("सौ एक अच्छे").
bool saysNoCount(const Words& cores, const std::vector<std::string_view>& marks, std::size_t at, bool opensSentence) {
  const std::size_t n = cores.size();
  if (cores[at] != "एक" || at + 1 == n || !marks[at].empty()) return false;
  if (at > 0 && marks[at - 1].empty() && cardinal::is_numberish(cores[at - 1])) return false;
  const std::string_view next = cores[at + 1];
  if (listed(kDescribingWords, next)) return true;
  // "एक और" before a word that is no number says "one more", "another" ("एक और बात", "एक और कप"):
  // "एक और दो" joins two counts.
  if (next == "और") return at + 2 == n || !marks[at + 1].empty() || !cardinal::is_numberish(cores[at + 2]);
  const bool clauseGoesOn = at > 0 && marks[at - 1].empty();
  if (listed(kPhraseNouns, next)) return !clauseGoesOn || !listed(kQuantityWords, cores[at - 1]);
  if (at == 0 ? opensSentence : ends_sentence(marks[at - 1])) {
    const bool counted = cardinal::is_numberish(next) || joinsNumbers(next) || cardinal::is_function_word(next) || is_mark_word(next) ||
                         measure::starts_unit(next) || money::starts_currency(next) || listed(kCountedAfterOne, next);
    return !counted;
  }
  return clauseGoesOn && listed(kUnitedSubjects, cores[at - 1]) && listed(kFormsOfBe, next);
}

// Whether every comma inside the words [first, last) parts the words of one number: the count
// that follows it (its number words up to the next mark) counts below the smallest scale before
// it ("दो हजार, तीन" is 2003), never as a number of its own ("सौ, दो सौ" are 100 and 200).
bool commasInsideOneNumber(const Words& cores, const std::vector<std::string_view>& marks, std::size_t first, std::size_t last) {
  for (std::size_t comma = first; comma + 1 < last; ++comma) {
    if (marks[comma] != ",") continue;
    std::size_t end = comma + 1;
    while (end < cores.size() && end - comma <= kMaxRunWords && cardinal::is_numberish(cores[end]) && (end == comma + 1 || marks[end - 1].empty())) ++end;
    const auto after = cardinal::words_to_number(cores.data() + comma + 1, cores.data() + end);
    if (after && *after >= lowestScale(cores.data() + first, cores.data() + comma + 1)) return false;
  }
  return true;
}

// Whether a word holds a Devanagari digit: a number an earlier pass wrote ("₹११", "५:३०").
bool holdsWrittenNumber(std::string_view word) {
  for (std::size_t k = 0; k + 2 < word.size(); ++k) {
    if (word.substr(k, 2) == "\xE0\xA5" && static_cast<unsigned char>(word[k + 2]) >= 0xA6 &&
        static_cast<unsigned char>(word[k + 2]) <= 0xAF) {
      return true;
    }
  }
  return false;
}

constexpr std::size_t kWindow = 15;

// Whether the number words [first, last), side by side, say two numbers or more one after
// another of which one is no single digit ("नौ दो ग्यारह", "लाख लाख", "दस बारह"): the words of
// an idiom, not numbers. Digits said one by one ("दो एक", a telephone number) are numbers, but a
// digit said twice and no more ("एक एक करके", "दो दो बार") is said for "each", as a scale word
// said again is.
bool saysNumbersSideBySide(const std::string_view* first, const std::string_view* last) {
  if (last - first == 2 && first[0] == first[1]) return true;
  std::size_t numbers = 0;
  bool digitsOnly = true;
  for (const auto* at = first; at < last;) {
    const auto* end = std::min(last, at + kWindow);
    std::optional<std::int64_t> value;
    for (; end > at && !(value = cardinal::one_number(at, end)); --end) {
    }
    if (!value) end = at + 1;
    digitsOnly = digitsOnly && end == at + 1 && value && *value <= 9 && scaleRank(*at) == kNoRank;
    ++numbers;
    at = end;
  }
  return numbers >= 2 && !digitsOnly;
}

// Whether the words at `first` and after it are the same number word said twice or two plain
// numbers, the second the larger.
bool pairAt(const Words& words, std::size_t first) {
  if (first + 1 >= words.size()) return false;
  const std::string_view a = words[first], b = words[first + 1];
  if (a == b) return cardinal::is_number_or_scale(a);
  const auto x = cardinal::word_to_value(a), y = cardinal::word_to_value(b);
  return x && y && *x < *y;
}

// Whether the run of number words [run, end) is a pair that says "each" or an approximate count
// of the word after it ("दो तीन लोग", "दो दो बार"): such a pair of digits is no telephone number.
bool countsApproximately(const Words& cores, const std::vector<std::string_view>& marks, std::size_t run,
                         std::size_t end) {
  return end - run == 2 && end < cores.size() && marks[end - 1].empty() && pairAt(cores, run) &&
         !cardinal::is_function_word(cores[end]);
}

// The chain of number words from `at`: runs of words side by side, joined by "और" or "या"
// ("एक और एक ग्यारह"), up to a mark. Its end, and whether it is an idiom: a run in it says
// numbers side by side that are no digits, or a written number stands beside it ("नौ दो ₹११").
struct Chain {
  std::size_t end = 0;
  bool idiom = false;
};
Chain chainAt(const Words& cores, const std::vector<std::string_view>& marks, std::size_t at) {
  const std::size_t n = cores.size();
  Chain chain;
  // A clock time before the chain is a reading of its own; the count after it counts ("३:०० पाँच लोग").
  chain.idiom = at > 0 && marks[at - 1].empty() && holdsWrittenNumber(cores[at - 1]) &&
                cores[at - 1].find(':') == std::string_view::npos;
  for (std::size_t run = at;;) {
    std::size_t end = run;
    // The verb that gives the count ends it ("उसे ग्यारह दो" is no idiom).
    while (end < n && cardinal::is_numberish(cores[end]) && (end == run || marks[end - 1].empty()) && !givesCount(cores, marks, end)) ++end;
    chain.idiom = chain.idiom || saysNumbersSideBySide(cores.data() + run, cores.data() + end) ||
                  countsApproximately(cores, marks, run, end);
    chain.end = end;
    const bool joined = end + 1 < n && marks[end - 1].empty() && marks[end].empty() && joinsNumbers(cores[end]) &&
                        cardinal::is_numberish(cores[end + 1]);
    if (!joined) break;
    run = end + 1;
  }
  chain.idiom = chain.idiom || (chain.end < n && marks[chain.end - 1].empty() && holdsWrittenNumber(cores[chain.end]));
  // Two numbers side by side of a game's score are its counts ("पांच तीस से हराया").
  constexpr std::size_t kScoreSides = 2;
  if (chain.end - at == kScoreSides && marks[at].empty() && marks[at + 1].empty() && score::score_at(cores, at)) chain.idiom = false;
  return chain;
}

}  // namespace

bool is_fraction_word(std::string_view word) {
  return word == "साढ़े" || word == "सवा" || word == "ढाई" || word == "पौन" || word == "डेढ़" || word == "पौने" ||
         word == "पौना";
}

std::string digits_to_devanagari(const std::vector<int>& digits) {
  std::string out;
  for (const int digit : digits) out += kDigits[digit];
  return out;
}

std::string ascii_to_devanagari_digits(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      out += kDigits[c - '0'];
    } else {
      out += c;
    }
  }
  return out;
}

namespace cardinal {

std::optional<std::int64_t> word_to_value(std::string_view word) {
  const auto& table = numberWords();
  const auto found = table.find(word);
  if (found == table.end()) return std::nullopt;
  return found->second;
}

std::optional<std::int64_t> scale_value(std::string_view word) {
  const int rank = scaleRank(word);
  if (rank == kNoRank) return std::nullopt;
  return kRankValue[rank];
}

bool is_number_or_scale(std::string_view word) { return word_to_value(word) || scaleRank(word) != kNoRank; }

bool is_numberish(std::string_view word) { return is_number_or_scale(word) || is_fraction_word(word); }

std::int64_t find_lowest_scale(const Words& words) { return lowestScale(words.data(), words.data() + words.size()); }

std::optional<std::int64_t> words_to_number(const std::string_view* first, const std::string_view* last) {
  const auto count = static_cast<std::size_t>(last - first);
  if (count == 0 || count > kMaxRunWords) return std::nullopt;
  if (!is_fraction_word(*first)) return parseScaled(first, last);
  if (count == 1) return std::nullopt;
  const auto rest = parseScaled(first + 1, last);
  if (!rest) return std::nullopt;
  const auto unit = fractionUnit(first + 1, last);
  if (!unit) return std::nullopt;
  const std::int64_t scale = *unit;
  const std::string_view quantity = *first;
  if (quantity == "साढ़े" || quantity == "डेढ़") return checkedAdd(*rest, scale / 2);
  if (quantity == "सवा") return checkedAdd(*rest, scale / 4);
  if (quantity == "ढाई") {
    const auto withScale = checkedAdd(*rest, scale);
    if (!withScale) return std::nullopt;
    return checkedAdd(*withScale, scale / 2);
  }
  return *rest - scale / 4;  // पौन, पौने, पौना; a value at least 0 less at most 2.5 * 10^8: no overflow
}

std::optional<std::int64_t> one_number(const std::string_view* first, const std::string_view* last) {
  int previous = kNoRank;
  for (const auto* word = first; word < last; ++word) {
    const int rank = scaleRank(*word);
    if (rank == kNoRank) continue;
    if (rank == previous) return std::nullopt;
    previous = rank;
  }
  if (first < last && is_fraction_word(*first) && last - first < 2) return std::nullopt;
  return words_to_number(first, last);
}

std::optional<Exact> share_of_one(std::string_view word) {
  // In hundredths.
  if (word == "डेढ़") return Exact{150, 2, true};
  if (word == "ढाई") return Exact{250, 2, true};
  if (word == "सवा") return Exact{125, 2, true};
  return std::nullopt;
}

std::size_t fraction_digits(const std::string_view* first, const std::string_view* last, std::string& digits) {
  if (first == last) return 0;
  if (const auto pair = word_to_value(*first); pair && *pair >= 10) {
    digits += std::to_string(*pair);
    return 1;
  }
  const std::string_view* word = first;
  for (; word != last; ++word) {
    const auto digit = word_to_value(*word);
    if (!digit || *digit >= 10) break;
    digits += static_cast<char>('0' + *digit);
  }
  return static_cast<std::size_t>(word - first);
}

// The most digits after the point whose power of ten fits 64 bits.
constexpr int kMaxPlaces = 18;

std::optional<Exact> exact_value(const std::string_view* first, const std::string_view* last) {
  if (first == last) return std::nullopt;
  const std::string_view* point = std::find(first, last, std::string_view("दशमलव"));
  if (point == last) {
    const bool unscaledShare = is_fraction_word(*first) && std::none_of(first + 1, last, [](std::string_view word) { return scaleRank(word) != kNoRank; });
    if (!unscaledShare) {
      const auto value = one_number(first, last);
      if (!value) return std::nullopt;
      return Exact{*value, 0, false};
    }
    // In hundredths: a share of one is a half or a quarter.
    const std::string_view quantity = *first;
    if (first + 1 == last) return share_of_one(quantity);
    if (quantity == "डेढ़" || quantity == "ढाई") return std::nullopt;
    const auto rest = parseScaled(first + 1, last);
    if (!rest) return std::nullopt;
    const auto hundredths = checkedMul(*rest, 100);
    if (!hundredths) return std::nullopt;
    const std::int64_t share = quantity == "साढ़े" ? 50 : quantity == "सवा" ? 25 : -25;
    if (*hundredths + share < 0) return std::nullopt;  // "पौने शून्य"
    return Exact{*hundredths + share, 2, true};
  }
  if (point == first || !std::all_of(first, point, is_numberish)) return std::nullopt;
  const auto whole = words_to_number(first, point);
  if (!whole || *whole < 0) return std::nullopt;
  Exact exact{*whole, 0, false};
  std::string digits;
  const std::string_view* word = point + 1 + fraction_digits(point + 1, last, digits);
  for (const char digit : digits) {
    if (exact.places == kMaxPlaces) return std::nullopt;
    const auto shifted = checkedMul(exact.units, 10);
    if (!shifted) return std::nullopt;
    exact.units = *shifted + (digit - '0');
    ++exact.places;
  }
  if (exact.places == 0) return std::nullopt;
  if (word == last) return exact;
  // Scale words after the digits multiply the number: its places go as far as the scale's zeros.
  if (!std::all_of(word, last, [](std::string_view w) { return scaleRank(w) != kNoRank; })) return std::nullopt;
  auto scale = words_to_number(word, last);
  if (!scale) return std::nullopt;
  for (; exact.places > 0 && *scale % 10 == 0; --exact.places) *scale /= 10;
  const auto scaled = checkedMul(exact.units, *scale);
  if (!scaled) return std::nullopt;
  exact.units = *scaled;
  return exact;
}

std::string exact_text(const Exact& value, bool cents) {
  std::int64_t units = value.units;
  int places = value.places;
  if (value.share && !cents) {
    for (; places > 0 && units % 10 == 0; --places) units /= 10;
  }
  std::int64_t power = 1;
  for (int k = 0; k < places; ++k) power *= 10;
  std::string out = to_devanagari(units / power);
  if (places == 0) return out;
  std::string fraction = to_devanagari(units % power);
  const std::size_t digits = static_cast<std::size_t>(places) * 3;  // each Devanagari digit is three bytes
  while (fraction.size() < digits) fraction.insert(0, "०");
  return out + "." + fraction;
}

bool zero_as_reference(const std::string_view* first, const std::string_view* last, const std::string_view* after,
                       const std::string_view* end) {
  if (last - first != 1 || !isZero(*first)) return false;
  return std::any_of(after, after + std::min<std::ptrdiff_t>(end - after, 2), [](std::string_view word) {
    const std::string_view bare = without_trailing_marks(word);
    return bare == "नीचे" || bare == "ऊपर";
  });
}

bool in_pair(const Words& words, std::size_t at) {
  if (at == 0 || at >= words.size() || !is_numberish(words[at])) return false;
  // Back over the scale words after the pair, each rank at most once.
  for (std::size_t second = at; second > 0 && at - second <= static_cast<std::size_t>(kNoRank); --second) {
    if (pairAt(words, second - 1) && (second == 1 || !is_numberish(words[second - 2]))) return true;
    if (scaleRank(words[second]) == kNoRank) return false;
  }
  return false;
}

bool ends_clause(std::string_view word) {
  return listed(kParticles, word) || listed(kPronouns, word) || listed(kPossessives, word) || listed(kConjunctions, word) ||
         listed(kAdverbs, word);
}

bool is_function_word(std::string_view word) {
  constexpr std::string_view kWords[] = {"को", "तक", "पर", "से", "का", "की", "के", "में", "ने", "हूँ", "हूं", "है", "हैं", "था",
                                         "थी", "थे", "हो", "ही", "भी", "तो", "और", "या", "वाला", "वाली", "वाले",
                                         "ना", "न", "नहीं", "जी"};
  return std::find(std::begin(kWords), std::end(kWords), word) != std::end(kWords);
}

std::optional<Words> in_later_scale(const std::string_view* first, const std::string_view* last,
                                    const std::string_view* later, const std::string_view* laterEnd) {
  const auto whole = words_to_number(later, laterEnd);
  if (!whole || *whole <= 0) return std::nullopt;
  const auto own = exact_value(first, last);
  for (const std::string_view* scale = later + 1; scale < laterEnd; ++scale) {
    const auto tail = words_to_number(scale, laterEnd);
    if (!tail || *tail < 100) continue;
    std::int64_t power = *tail;
    while (power % 10 == 0) power /= 10;
    if (power != 1) continue;
    // The words before the scale are its lead: a plain count times the scale is the whole, and a
    // half word's count ("ढाई", "सवा दो") holds no scale of its own.
    if (is_fraction_word(*later)) {
      if (scale != later + 1 && !parseScaled(later + 1, scale)) continue;
      if (lowestScale(later + 1, scale) != 1) continue;
    } else {
      const auto lead = words_to_number(later, scale);
      if (!lead || *lead <= 0 || *whole % *tail != 0 || *whole / *tail != *lead) continue;
    }
    // Said at or above the lead, the count is its own: own * tail >= whole.
    if (own) {
      std::optional<std::int64_t> lead = (*whole + *tail - 1) / *tail;
      for (int k = 0; k < own->places && lead; ++k) lead = checkedMul(*lead, 10);
      if (!lead || own->units >= *lead) return std::nullopt;
    }
    Words words(first, last);
    words.insert(words.end(), scale, laterEnd);
    return words;
  }
  return std::nullopt;
}

std::optional<std::int64_t> words_to_number(const Words& words) {
  return words_to_number(words.data(), words.data() + words.size());
}

std::string to_devanagari(std::int64_t n) {
  std::string out;
  std::uint64_t magnitude = static_cast<std::uint64_t>(n);
  if (n < 0) {
    out = "-";
    magnitude = ~magnitude + 1;  // the magnitude of the most negative value too
  }
  std::vector<int> digits;
  do {
    digits.push_back(static_cast<int>(magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) out += kDigits[*digit];
  return out;
}

std::string process(std::string_view text, bool opensSentence) {
  const Words words = split_words(text);
  if (words.empty()) return std::string(text);
  // Each word as its core, the brackets and quote marks it opens with and the marks it ends in.
  Words cores;
  std::vector<std::string_view> leads, trailing;
  for (const auto word : words) {
    leads.push_back(leading_marks(word));
    cores.push_back(without_trailing_marks(word.substr(leads.back().size())));
    trailing.push_back(word.substr(leads.back().size() + cores.back().size()));
  }
  // What parts each word from the next: the marks it ends in, or a bracket or quote mark that
  // opens the next one.
  std::vector<std::string_view> marks = trailing;
  for (std::size_t k = 0; k + 1 < words.size(); ++k) {
    if (!leads[k + 1].empty()) marks[k] = leads[k + 1];
  }
  Pieces pieces;
  const std::size_t n = cores.size();
  std::size_t chainEnd = 0;  // the end of the chain of number words being read
  for (std::size_t i = 0; i < n;) {
    bool taken = false;
    if (i >= chainEnd && is_numberish(cores[i])) {
      const Chain chain = chainAt(cores, marks, i);
      if (chain.idiom) {
        while (i < chain.end) pieces.emplace_back(words[i++]);
        continue;
      }
      chainEnd = chain.end;
    }
    // A window whose first core is no number-ish word has no value.
    if (is_numberish(cores[i])) {
      // A number may run on over a comma ("दो हजार, तीन"), never past the end of a sentence.
      const std::size_t window = std::min(n, i + kWindow);
      const std::size_t stop = std::find_if(marks.begin() + i, marks.begin() + window, ends_sentence) - marks.begin();
      for (std::size_t e = std::min(window, stop + 1); e > i && !taken; --e) {
        if (is_fraction_word(cores[i]) && e - i < 2) continue;
        if (e - i == 1 && isCommonWord(cores[i]) && !countsHere(cores, marks, i)) break;
        if (e - i == 1 && saysNoCount(cores, marks, i, opensSentence)) break;
        if (e - i > 1 && givesCount(cores, marks, e - 1)) continue;  // the verb closes no count: "सौ दो"
        if (!commasInsideOneNumber(cores, marks, i, e)) continue;
        if (auto value = words_to_number(cores.data() + i, cores.data() + e)) {
          // Before "या" and a later count, said below that count's words before its scale, it
          // counts in that scale too: "पाँच या छह सौ लोग" are 500 or 600.
          if (e + 1 < n && marks[e - 1].empty() && marks[e].empty() && cores[e] == "या") {
            const auto later = std::find_if(cores.begin() + e + 1, cores.begin() + std::min(n, e + 1 + kWindow),
                                            [](std::string_view word) { return !is_numberish(word); });
            const auto laterEnd = std::find_if(marks.begin() + e + 1, marks.begin() + (later - cores.begin()),
                                               [](std::string_view mark) { return !mark.empty(); });
            const auto end = cores.data() + std::min(later - cores.begin(), laterEnd - marks.begin() + 1);
            if (const auto scaled = in_later_scale(cores.data() + i, cores.data() + e, cores.data() + e + 1, end)) {
              if (const auto own = words_to_number(*scaled)) value = own;
            }
          }
          pieces.push_back(std::string(leads[i]) + to_devanagari(*value) + std::string(trailing[e - 1]));
          i = e;
          taken = true;
        }
      }
    }
    if (!taken) pieces.emplace_back(words[i++]);
  }
  return joined(pieces);
}

}  // namespace cardinal
}  // namespace textnorm::itn::hi
