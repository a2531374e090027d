#include "textnorm/itn/hi/Cardinal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace textnorm::itn::hi::cardinal {
namespace {

std::string repeated(std::string_view word, std::size_t count) {
  std::string out;
  for (std::size_t k = 0; k < count; ++k) {
    if (k > 0) out += ' ';
    out += word;
  }
  return out;
}

TEST(HindiCardinal, WordsToNumber) {
  const struct {
    const char* words;
    std::optional<std::int64_t> value;
  } cases[] = {
      {"तीन करोड़ बीस लाख", 32000000}, {"सौ सौ", 200}, {"दस लाख हजार", 1001000}, {"हजार सौ दो", 1102},
      {"बीस हजार सौ", 20100}, {"हज़ार हजार", 2000}, {"नौ अरब", 9000000000}, {"शून्य", 0}, {"अठाहरवीं", 18},
      {"साढ़े तीन सौ", 350}, {"सवा सौ", 125}, {"ढाई हजार", 2500}, {"डेढ़ लाख", 150000}, {"पौने दो सौ", 175},
      {"साढ़े तीन लाख पचास हजार", 350500}, {"सवा दो लाख दस", 225010},
      // A scale with the larger ones right after it is one unit of the quarter or half word.
      {"सवा सौ करोड़", 1250000000}, {"साढ़े तीन सौ करोड़", 3500000000}, {"ढाई सौ करोड़", 2500000000},
      {"पौने दो सौ करोड़", 1750000000}, {"डेढ़ हज़ार करोड़", 15000000000}, {"सवा सौ लाख", 12500000}, {"साढ़े तीन", 3}, {"पौने तीन", 3},
      {"ढाई तीन", 4}, {"पौने शून्य सौ", -25},
      {"", std::nullopt}, {"दो तीन", std::nullopt}, {"दो हजार ढाई सौ", std::nullopt}, {"ढाई", std::nullopt},
      {"एक", 1}, {"पांचवां", std::nullopt}, {"Five", std::nullopt},
      // Just inside 64 bits, and past it: no value, never a wrapped one.
      {"नौ सौ करोड़ अरब", 9000000000000000000}, {"दस सौ करोड़ अरब", std::nullopt},
      {"नौ सौ करोड़ अरब नौ सौ करोड़ अरब", std::nullopt}, {"निन्यानवे सौ हजार लाख करोड़ अरब", std::nullopt},
      {"नौ अरब अरब", 10000000000},
  };
  for (const auto& c : cases) EXPECT_EQ(words_to_number(split_words(c.words)), c.value) << c.words;
  EXPECT_EQ(find_lowest_scale(split_words("दो लाख दस सौ")), 100);
  EXPECT_EQ(find_lowest_scale({}), 1);
}

// Every spelling of the number words below a hundred.
// A share of one and the digits after a point are kept; the scale words after the digits
// multiply them; the places stop where their power of ten would pass 64 bits.
TEST(HindiCardinal, ExactValue) {
  std::string ones;
  for (int k = 0; k < 18; ++k) ones += "१";
  const struct {
    std::string words;
    std::optional<std::string> written;  // none: no value
  } cases[] = {
      {"साढ़े तीन", "३.५"}, {"सवा दो", "२.२५"}, {"पौने तीन", "२.७५"}, {"पौन एक", "०.७५"}, {"डेढ़", "१.५"},
      {"ढाई", "२.५"}, {"साढ़े तीन सौ", "३५०"}, {"दो सौ पचास", "२५०"}, {"दो दशमलव पाँच", "२.५"},
      {"दो दशमलव पाँच शून्य", "२.५०"}, {"दो दशमलव पाँच लाख", "२५००००"}, {"एक दशमलव दो तीन चार सौ", "१२३.४"},
      {"शून्य दशमलव " + repeated("एक", 18), "०." + ones},
      {"शून्य दशमलव " + repeated("एक", 19), std::nullopt}, {"नौ सौ करोड़ अरब दशमलव पाँच", std::nullopt},
      {"दो दशमलव पाँच पाँच लाख", "२५५०००"}, {"नौ दशमलव पाँच सौ करोड़ अरब", std::nullopt},
      {"साढ़े", std::nullopt}, {"पौने शून्य", std::nullopt}, {"डेढ़ दो", std::nullopt}, {"ढाई तीन", std::nullopt},
      {"सौ सौ", std::nullopt}, {"दशमलव पाँच", std::nullopt}, {"दो दशमलव", std::nullopt}, {"दो दशमलव लाख", std::nullopt},
      {"दो दशमलव पाँच किलो", std::nullopt}, {"दो दशमलव दस", "२.१०"}, {"दो दशमलव निन्यानवे", "२.९९"},
      {"दो दशमलव पंद्रह लाख", "२१५०००"}, {"दो दशमलव पंद्रह पाँच", std::nullopt}, {"दो दशमलव नौ", "२.९"}, {"दो दशमलव पाँच लाख तीन", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    const Words words = split_words(c.words);
    const auto value = exact_value(words.data(), words.data() + words.size());
    EXPECT_EQ(value ? std::optional(exact_text(*value, false)) : std::nullopt, c.written) << c.words;
  }
  // A share is written in hundredths where asked, digits said as said.
  const Words half = split_words("साढ़े तीन"), said = split_words("दो दशमलव पाँच");
  EXPECT_EQ(exact_text(*exact_value(half.data(), half.data() + 2), true), "३.५०");
  EXPECT_EQ(exact_text(*exact_value(said.data(), said.data() + 3), true), "२.५");
}

TEST(HindiCardinal, EveryNumberWord) {
  const std::pair<const char*, std::int64_t> words[] = {
      {"शून्य", 0}, {"शुन्य", 0}, {"एक", 1}, {"दो", 2}, {"तीन", 3}, {"चार", 4},
      {"पाँच", 5}, {"पांच", 5}, {"पांचो", 5}, {"छह", 6}, {"छः", 6}, {"छे", 6},
      {"सात", 7}, {"आठ", 8}, {"नौ", 9}, {"दस", 10}, {"ग्यारह", 11}, {"बारह", 12},
      {"तेरह", 13}, {"चौदह", 14}, {"पंदरह", 15}, {"पंडरह", 15}, {"पंद्रह", 15}, {"पन्द्रह", 15},
      {"सोलह", 16}, {"सत्रह", 17}, {"अठारह", 18}, {"अठाहर", 18}, {"अठाहरवीं", 18}, {"उन्नीस", 19},
      {"बीस", 20}, {"इक्कीस", 21}, {"बाईस", 22}, {"तेईस", 23}, {"चौबीस", 24}, {"पच्चीस", 25},
      {"छब्बीस", 26}, {"सत्ताईस", 27}, {"अट्ठाईस", 28}, {"उनतीस", 29}, {"तीस", 30}, {"इकतीस", 31},
      {"इकत्तीस", 31}, {"बत्तीस", 32}, {"तैंतीस", 33}, {"चौंतीस", 34}, {"पैंतीस", 35}, {"पैंतिस", 35},
      {"छतीस", 36}, {"छत्तीस", 36}, {"सैंतीस", 37}, {"अड़तीस", 38}, {"उनतालीस", 39}, {"चालीस", 40},
      {"इकतालीस", 41}, {"बयालीस", 42}, {"तैंतालीस", 43}, {"चौवालीस", 44}, {"चवालीस", 44}, {"पैंतालीस", 45}, {"पैंतालिस", 45},
      {"छियालीस", 46}, {"सैंतालीस", 47}, {"अड़तालीस", 48}, {"उनचास", 49}, {"पचास", 50}, {"इक्यावन", 51},
      {"बावन", 52}, {"तिरपन", 53}, {"तिरेपन", 53}, {"चौवन", 54}, {"चौंवन", 54}, {"पचपन", 55},
      {"छप्पन", 56}, {"सत्तावन", 57}, {"अट्ठावन", 58}, {"उनसठ", 59}, {"साठ", 60}, {"इकसठ", 61},
      {"बासठ", 62}, {"तिरसठ", 63}, {"चौंसठ", 64}, {"पैंसठ", 65}, {"छियासठ", 66}, {"सरसठ", 67},
      {"सड़सठ", 67}, {"अड़सठ", 68}, {"उनहत्तर", 69}, {"सत्तर", 70}, {"इकहत्तर", 71}, {"बहत्तर", 72},
      {"तिहत्तर", 73}, {"चौहत्तर", 74}, {"पिछत्तर", 75}, {"पचहत्तर", 75}, {"छिहत्तर", 76}, {"सतत्तर", 77}, {"सतहत्तर", 77},
      {"अठत्तर", 78}, {"अठहत्तर", 78}, {"उनासी", 79}, {"उन्नासी", 79}, {"उन्यासी", 79}, {"अस्सी", 80}, {"इक्यासी", 81},
      {"बयासी", 82}, {"तिरासी", 83}, {"चौरासी", 84}, {"पचासी", 85}, {"पच्चासी", 85}, {"छियासी", 86},
      {"सत्तासी", 87}, {"अठासी", 88}, {"अट्ठासी", 88}, {"नवासी", 89}, {"नब्बे", 90}, {"इक्यानबे", 91}, {"इक्यानवे", 91},
      {"बानवे", 92}, {"तिरानवे", 93}, {"चौरानवे", 94}, {"पिचानवे", 95}, {"पंचानवे", 95}, {"छियानवे", 96},
      {"सत्तानवे", 97}, {"अट्ठानवे", 98}, {"निन्यानवे", 99}, {"निन्यानवें", 99},
  };
  for (const auto& [word, value] : words) EXPECT_EQ(words_to_number(split_words(word)), value) << word;
}

TEST(HindiCardinal, ARunLongerThanTheCapHasNoValue) {
  EXPECT_EQ(words_to_number(split_words(repeated("सौ", kMaxRunWords))), 6400);
  EXPECT_EQ(words_to_number(split_words(repeated("सौ", kMaxRunWords + 1))), std::nullopt);
}

TEST(HindiCardinal, DevanagariDigits) {
  EXPECT_EQ(to_devanagari(0), "०");
  EXPECT_EQ(to_devanagari(-42), "-४२");
  EXPECT_EQ(to_devanagari(1234567890), "१२३४५६७८९०");
  EXPECT_EQ(to_devanagari(std::numeric_limits<std::int64_t>::min()), "-९२२३३७२०३६८५४७७५८०८");
  EXPECT_EQ(ascii_to_devanagari_digits("Room 12b"), "Room १२b");
  EXPECT_EQ(digits_to_devanagari({0, 9, 5}), "०९५");
  EXPECT_EQ(digits_to_devanagari({}), "");
}

TEST(HindiCardinal, ProcessRewritesEveryRun) {
  const struct {
    std::string text, written;
  } cases[] = {
      {"दो सौ", "२००"},
      {"मेरे पास दो सौ पचास रुपये हैं", "मेरे पास २५० रुपये हैं"},
      {"तीन करोड़ बीस लाख पाँच हज़ार एक सौ ग्यारह रुपये।", "३२००५१११ रुपये।"},
      {"साढ़े तीन सौ,", "३५०,"}, {"पौने दो सौ रुपये", "१७५ रुपये"}, {"डेढ़ सौ", "१५०"}, {"ढाई हजार", "२५००"},
      {"शून्य", "०"}, {"हजार", "१०००"}, {"हज़ार हजार", "हज़ार हजार"}, {"नौ अरब", "९०००००००००"},
      {"ढाई", "ढाई"}, {"डेढ़", "डेढ़"}, {"साढ़े", "साढ़े"}, {"साढ़े सात", "७"}, {"ढाई तीन", "४"},
      {"सौ, दो", "१०२"}, {"दो, तीन", "२, ३"}, {"दो सौ। तीन", "२००। ३"}, {"दो सौ? तीन", "२००? ३"}, {"सौ,,", "१००,,"}, {"दो सौ?! तीन", "२००?! ३"},
      {"दो हजार, तीन", "२००३"}, {"एक दो तीन चार", "१ २ ३ ४"},
      // Scale words said again and again, and ones before a hundred, say no one number.
      {repeated("सौ", 17), repeated("सौ", 17)},
      {repeated("एक", 14) + " सौ", repeated("एक", 14) + " सौ"},
      {"  दो   सौ  ", "२००"}, {"   ", "   "}, {"", ""}, {"a \t b", "a b"},
      // A run whose value overflows is no number.
      {"निन्यानवे सौ हजार लाख करोड़ अरब", "निन्यानवे सौ हजार लाख करोड़ अरब"},
  };
  for (const auto& c : cases) EXPECT_EQ(process(c.text), c.written) << c.text;
}

// A comma inside a number parts its words only where what follows counts below the smallest
// scale before it; a count of its own after it is a number of its own.
TEST(HindiCardinal, ACommaBeforeACountOfItsOwnPartsTwoNumbers) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"कुल ", " लोग"}, {"वहाँ ", " थे।"}};
  const std::pair<const char*, const char*> forms[] = {
      {"सौ, दो सौ", "१००, २००"},           {"पाँच सौ, छह सौ", "५००, ६००"},   {"हज़ार, दो हज़ार", "१०००, २०००"},
      {"दो लाख, तीन लाख", "२०००००, ३०००००"}, {"सौ, दो सौ पचास", "१००, २५०"}, {"सौ, सौ", "१००, १००"},
      {"हज़ार, एक हज़ार", "१०००, १०००"},    {"एक सौ, दो सौ और तीन सौ", "१००, २०० और ३००"},
      // Below the scale the comma is a pause inside one number.
      {"हज़ार, नौ सौ निन्यानवे", "१९९९"},  {"सौ, निन्यानवे", "१९९"},     {"दो हजार, तीन", "२००३"},
      {"सौ, दो", "१०२"},                   {"दो हजार, तीन सौ, चार", "२३०४"}, {"दस, बीस, तीस", "१०, २०, ३०"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [form, written] : forms) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(process(text), std::string(before) + written + after) << text;
    }
  }
}

// "दो" is two and also the imperative "give", "अरब" a thousand million and Arab: alone such a
// word is a number only in number context (beside another number word, or, for "दो", joined to
// one by "और" or "या" or before a word it may count), where any other number word is one
// anywhere.
TEST(HindiCardinal, ACommonWordIsANumberOnlyInNumberContext) {
  struct Frame {
    const char* before;
    const char* after;
    bool counts;       // whether "दो" is read in this frame
    bool scaleCounts;  // whether "अरब" is
  };
  const Frame frames[] = {
      {"मुझे पानी ", "", false, false},      {"दे ", ",", false, false},         {"पानी ", ". अब", false, false},
      {"दे ", " ना", false, false},          {"", " न", false, false},           {"", " जी", false, false},
      {"", " तो सही", false, false},         {"", " भी", false, false},          {"", " यार", false, false},
      {"", " मुझे", false, false},           {"", " हमें", false, false},        {"", " उसे", false, false},
      {"", " उन्हें", false, false},         {"", " इसे", false, false},         {"", " इन्हें", false, false},
      {"", " तुम्हें", false, false},        {"", " आपको", false, false},        {"पानी ", " और जाओ", false, false},
      {"", " या नहीं", false, false},        {"रहने ", " वो बात", false, false}, {"साथ ", " मेरा", false, false},
      {"नाम ", " अपना", false, false},       {"बता ", " कि वह आया", false, false},
      {"चाबी ", " ताकि मैं जाऊँ", false, false}, {"पैसे ", " वरना", false, false},
      {"खाना ", " फिर सो जाओ", false, false}, {"वापस ", " अभी", false, false},
      {"लिख ", " यहाँ", false, false},       {"खेलने ", " बाहर", false, false},
      {"सोने ", " थोड़ी देर", false, false},  {"खोल ", " प्लीज़", false, false},
      {"उसे ", " उसको", false, false},       {"", " किताबें", true, false},      {"", " लोग आए", true, false},
      {"सऊदी ", " में", true, false},       {"", " सागर", true, false},
      {"", " और तीन", true, false},          {"", " या तीन लोग", true, false},    {"एक ", "", true, true},
      {"एक या ", "", true, false},           {"तीन और ", " भी", true, false},
      {"", " तीन", true, true},              {"एक, ", "", true, true},           {"", ", तीन", true, true},
  };
  struct Form {
    const char* word;
    const char* digits;
    bool common;
    bool scale;
  };
  const Form forms[] = {{"दो", "२", true, false}, {"चार", "४", false, false}, {"अरब", "१०००००००००", true, true}};
  const auto written = [](std::string text) {
    // The other number words of a frame are read too.
    for (const auto& [word, digit] : {std::pair{"एक", "१"}, std::pair{"तीन", "३"}}) {
      for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at)) text.replace(at, std::strlen(word), digit);
    }
    return text;
  };
  for (const auto& frame : frames) {
    for (const auto& form : forms) {
      const std::string text = std::string(frame.before) + form.word + frame.after;
      const bool read = (form.scale ? frame.scaleCounts : frame.counts) || !form.common;
      if (form.scale && read) continue;  // a run with the number beside it, below
      EXPECT_EQ(process(text), written(frame.before) + (read ? form.digits : form.word) + written(frame.after)) << text;
    }
  }
  // In a run it is a number wherever the run stands, but for the verb that gives it (below).
  EXPECT_EQ(process("मुझे दो सौ दो रुपये"), "मुझे २०२ रुपये");
  EXPECT_EQ(process("एक अरब लोग"), "१००००००००० लोग");
  EXPECT_EQ(process("अरब तीन"), "१००००००००३");
  EXPECT_EQ(process("सऊदी अरब में दो अरब लोग नहीं"), "सऊदी अरब में २००००००००० लोग नहीं");
}

// "दो" after a count, at its clause's end, with the one given to said before the count, is the
// verb that gives it ("उसे पाँच दो": give him five): it neither adds to the count nor is a digit.
// Before a word it counts, without the one given to, or parted from the count, it is a number.
TEST(HindiCardinal, DoAfterACountItGivesIsTheVerb) {
  const std::pair<const char*, const char*> recipients[] = {
      {"मुझे ", "मुझे "}, {"हमें ", "हमें "}, {"उसे ", "उसे "}, {"उन्हें ", "उन्हें "}, {"इसे ", "इसे "}, {"इन्हें ", "इन्हें "},
      {"तुम्हें ", "तुम्हें "}, {"तुझे ", "तुझे "}, {"आपको ", "आपको "}, {"मुझको ", "मुझको "}, {"हमको ", "हमको "},
      {"उसको ", "उसको "}, {"उनको ", "उनको "}, {"इसको ", "इसको "}, {"इनको ", "इनको "}, {"तुमको ", "तुमको "},
      {"तुझको ", "तुझको "}, {"राम को ", "राम को "}, {"उसे अभी ", "उसे अभी "}, {"मेरे भाई को ", "मेरे भाई को "}};
  const std::pair<const char*, const char*> counts[] = {
      {"पाँच", "५"}, {"सौ", "१००"}, {"दो सौ", "२००"}, {"एक हज़ार", "१०००"}, {"ग्यारह", "११"}, {"एक", "१"}};
  const char* const closings[] = {"", "।", ",", "!", " ना", " जी", " कि वह जाए", " ।"};
  for (const auto& [said, written] : recipients) {
    for (const auto& [count, digits] : counts) {
      for (const std::string closing : closings) {
        const std::string text = std::string(said) + count + " दो" + closing;
        EXPECT_EQ(process(text), std::string(written) + digits + " दो" + closing) << text;
      }
    }
  }
  const std::pair<const char*, const char*> numbers[] = {
      {"पाँच दो", "५ २"}, {"नौ आठ सात दो", "९ ८ ७ २"}, {"सौ दो", "१०२"}, {"उसका नंबर नौ दो", "उसका नंबर ९ २"},
      {"उसे पाँच दो किताबें", "उसे ५ २ किताबें"}, {"उसे पाँच, दो", "उसे ५, २"}, {"उसे सौ दो रुपये", "उसे १०२ रुपये"},
      {"उसे। पाँच दो", "उसे। ५ २"}, {"उसे पानी दो", "उसे पानी दो"}, {"मुझे दो", "मुझे दो"}};
  for (const auto& [text, written] : numbers) EXPECT_EQ(process(text), written) << text;
}

// "शून्य" is zero and the void: beside another number word, before a noun it counts or said alone
// it is the number; before a postposition or an auxiliary, or at a clause's end after a word, it
// is the word ("मन शून्य हो गया", "शून्य से शुरू करो").
TEST(HindiCardinal, ZeroIsANumberOnlyInNumberContext) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"उसने कहा ", " फिर"}, {"", "।"}};
  for (const char* zero : {"शून्य", "शुन्य"}) {
    const std::string z = zero;
    const std::pair<std::string, std::string> forms[] = {
        {z + " अंक मिले", "० अंक मिले"}, {z + " विकेट", "० विकेट"},       {"एक " + z + " " + z, "१ ० ०"},
        {"नौ आठ " + z + " सात", "९ ८ ० ७"}, {z + " " + z + " सात", "० ० ७"}, {z + " या एक", "० या १"},
        {"मन " + z + " हो गया", "मन " + z + " हो गया"}, {z + " से शुरू करो", z + " से शुरू करो"},
        {"वह " + z + " में ताकता रहा", "वह " + z + " में ताकता रहा"}, {"स्कोर " + z + " था", "स्कोर " + z + " था"},
        {z + " की ओर", z + " की ओर"}, {"सब " + z, "सब " + z},
    };
    for (const auto& [before, after] : frames) {
      for (const auto& [form, written] : forms) {
        const std::string text = before + form + after;
        EXPECT_EQ(process(text), before + written + after) << text;
      }
    }
    EXPECT_EQ(process(z), "०");
    EXPECT_EQ(process(z + "।"), "०।");
  }
}

// Every word after "दो" that no number counts keeps it the verb: each particle, pronoun,
// possessive, conjunction and adverb, spelled out here; "दो" before a word it counts is two.
TEST(HindiCardinal, EveryWordNoNumberCountsKeepsDoAVerb) {
  const char* const words[] = {
      "ना", "न", "जी", "तो", "भी", "यार", "मुझे", "हमें", "उसे", "उन्हें", "इसे", "इन्हें", "तुम्हें",
      "आपको", "मुझको", "हमको", "उसको", "उनको", "इसको", "इनको", "तुमको", "तुझे", "तुझको", "मैं", "हम", "तुम",
      "तू", "आप", "वह", "वो", "यह", "ये", "वे", "मेरा", "मेरी", "मेरे", "हमारा", "हमारी", "हमारे", "तेरा",
      "तेरी", "तेरे", "तुम्हारा", "तुम्हारी", "तुम्हारे", "आपका", "आपकी", "आपके", "उसका", "उसकी", "उसके",
      "उनका", "उनकी", "उनके", "इसका", "इसकी", "इसके", "इनका", "इनकी", "इनके", "अपना", "अपनी", "अपने", "कि",
      "ताकि", "क्योंकि", "अगर", "वरना", "फिर", "लेकिन", "मगर", "जब", "तब", "अभी", "अब", "आज", "कल", "यहाँ",
      "यहां", "वहाँ", "वहां", "पहले", "जल्दी", "बाहर", "अंदर", "वापस", "तुरंत", "फ़ौरन", "ज़रा", "थोड़ा",
      "थोड़ी", "थोड़े", "प्लीज़", "प्लीज", "कृपया"};
  for (const char* word : words) {
    const std::string text = std::string("पानी दो ") + word;
    EXPECT_EQ(process(text), text) << word;
  }
  EXPECT_EQ(process("पानी दो किताबें"), "पानी २ किताबें");
}

// A mark parts a lone "दो" from the number words beyond it: after its object and before any mark
// it is the verb ("टिकट दो, दो टिकट"); a comma joins it to the number after it only in a list,
// where it opens a noun phrase ("दो, तीन किताबें", "लगभग दो, तीन"), or after a number before the
// comma ("एक, दो"). A word of marks alone after it ends its clause as a mark does ("पानी दो ।").
TEST(HindiCardinal, AMarkPartsALoneCommonWordFromTheNumbersBeyondIt) {
  struct Clause {
    const char *before, *writtenBefore, *after, *writtenAfter;
    bool countsOverComma, countsOverAnyMark;
  };
  const Clause clauses[] = {
      {"टिकट ", "टिकट ", " दो टिकट", " २ टिकट", false, false},
      {"पैसे ", "पैसे ", " तीन दिन में लौटाऊँगा", " ३ दिन में लौटाऊँगा", false, false},
      {"मुझे ", "मुझे ", " दो किताबें भी", " २ किताबें भी", false, false},
      {"उसे ", "उसे ", " चार रुपये", " ४ रुपये", false, false},
      {"", "", " तीन किताबें", " ३ किताबें", true, false},
      {"लगभग ", "लगभग ", " तीन किताबें", " ३ किताबें", true, false},
      {"उनमें से ", "उनमें से ", " तीन लोग", " ३ लोग", true, false},
      {"मेरे ", "मेरे ", " तीन दोस्त", " ३ दोस्त", true, false},
      {"एक, ", "१, ", " तीन", " ३", true, true},
  };
  for (const char* mark : {",", ".", "!", "?", ";", ":"}) {
    for (const auto& c : clauses) {
      const bool counts = c.countsOverAnyMark || (c.countsOverComma && std::string(mark) == ",");
      const std::string text = std::string(c.before) + "दो" + mark + c.after;
      EXPECT_EQ(process(text), std::string(c.writtenBefore) + (counts ? "२" : "दो") + mark + c.writtenAfter) << text;
    }
  }
  for (const char* marks : {"।", "॥", "!", "?", "—", "...", "“"}) {
    const std::string text = std::string("पानी दो ") + marks;
    EXPECT_EQ(process(text), text);
    EXPECT_EQ(process(text + " दो टिकट"), text + " २ टिकट");
  }
}

TEST(HindiCardinal, ATextOfScaleWordsCostsNoStack) {
  // Read as one run, a hundred thousand "सौ" once nested a call per word; said again and again
  // they say no number and stay words.
  const std::string text = repeated("सौ", 100000);
  const std::string written = process(text);
  EXPECT_EQ(written, text);
}

// Number words side by side that say two numbers or more, one of them no single digit, are an
// idiom's words ("नौ दो ग्यारह" is to run away, "लाख लाख शुक्रिया" many thanks), over "और" or "या"
// too, and so are number words beside a number written before; digits said one by one, a list
// joined by "और" or "या", and one number stay numbers. In every frame.
TEST(HindiCardinal, NumbersSideBySideThatMakeNoNumberAreWords) {
  const std::pair<const char*, const char*> frames[] = {
      {"", ""}, {"वह ", " हो गया"}, {"", " शुक्रिया"}, {"उसने कहा ", " है।"}, {"", ", फिर"}, {"सुनो ", " भी"}};
  const std::pair<const char*, const char*> forms[] = {
      {"नौ दो ग्यारह", "नौ दो ग्यारह"}, {"लाख लाख", "लाख लाख"}, {"सौ सौ", "सौ सौ"}, {"हज़ार हज़ार", "हज़ार हज़ार"},
      {"एक और एक ग्यारह", "एक और एक ग्यारह"}, {"बीस पच्चीस", "बीस पच्चीस"}, {"दस ग्यारह बारह", "दस ग्यारह बारह"},
      {"एक ग्यारह", "एक ग्यारह"}, {"दो सौ दो सौ", "दो सौ दो सौ"}, {"साढ़े सात", "७"},
      {"नौ दो", "९ २"}, {"दो एक", "२ १"}, {"नौ आठ सात छह", "९ ८ ७ ६"}, {"दो या तीन", "२ या ३"},
      // A digit said twice and no more is said for "each"; in a longer run it is a digit again.
      {"एक एक", "एक एक"}, {"दो दो", "दो दो"}, {"सात सात", "सात सात"}, {"नौ नौ आठ", "९ ९ ८"}, {"नौ आठ आठ", "९ ८ ८"},
      {"दस या बारह", "१० या १२"}, {"दस और बारह", "१० और १२"}, {"दो सौ पचास", "२५०"}, {"एक लाख", "१०००००"},
      {"लाख", "१०००००"}, {"ग्यारह", "११"}, {"सौ करोड़", "१०००००००००"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [form, written] : forms) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(process(text), std::string(before) + written + after) << text;
    }
  }
  // A mark ends the chain; a number written before or after it makes it an idiom's words.
  EXPECT_EQ(process("नौ, दो ग्यारह"), "९, दो ग्यारह");
  EXPECT_EQ(process("नौ दो ₹११"), "नौ दो ₹११");
  EXPECT_EQ(process("₹११ नौ दो"), "₹११ नौ दो");
  EXPECT_EQ(process("₹११, नौ दो"), "₹११, ९ २");
}

}  // namespace
}  // namespace textnorm::itn::hi::cardinal
