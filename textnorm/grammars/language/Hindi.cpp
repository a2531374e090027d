#include "textnorm/grammars/language/Languages.h"

#include <algorithm>

namespace textnorm::grammars::lang {
namespace {

// 0 to 99, each in its standard spelling ("पंद्रह", "छत्तीस", "पचहत्तर"), not the colloquial one
// the reader of spoken numbers also takes ("पंदरह", "छतीस", "पिछत्तर").
const char* const kWords[] = {
    "शून्य", "एक", "दो", "तीन", "चार", "पाँच", "छह", "सात", "आठ", "नौ",
    "दस", "ग्यारह", "बारह", "तेरह", "चौदह", "पंद्रह", "सोलह", "सत्रह", "अठारह", "उन्नीस",
    "बीस", "इक्कीस", "बाईस", "तेईस", "चौबीस", "पच्चीस", "छब्बीस", "सत्ताईस", "अट्ठाईस", "उनतीस",
    "तीस", "इकतीस", "बत्तीस", "तैंतीस", "चौंतीस", "पैंतीस", "छत्तीस", "सैंतीस", "अड़तीस", "उनतालीस",
    "चालीस", "इकतालीस", "बयालीस", "तैंतालीस", "चौवालीस", "पैंतालीस", "छियालीस", "सैंतालीस", "अड़तालीस", "उनचास",
    "पचास", "इक्यावन", "बावन", "तिरपन", "चौवन", "पचपन", "छप्पन", "सत्तावन", "अट्ठावन", "उनसठ",
    "साठ", "इकसठ", "बासठ", "तिरसठ", "चौंसठ", "पैंसठ", "छियासठ", "सड़सठ", "अड़सठ", "उनहत्तर",
    "सत्तर", "इकहत्तर", "बहत्तर", "तिहत्तर", "चौहत्तर", "पचहत्तर", "छिहत्तर", "सतहत्तर", "अठहत्तर", "उनासी",
    "अस्सी", "इक्यासी", "बयासी", "तिरासी", "चौरासी", "पचासी", "छियासी", "सत्तासी", "अठासी", "नवासी",
    "नब्बे", "इक्यानवे", "बानवे", "तिरानवे", "चौरानवे", "पंचानवे", "छियानवे", "सत्तानवे", "अट्ठानवे", "निन्यानवे"};

// The units of the Indian grouping: hundreds inside the lowest block, then thousands, lakhs and
// crores of two digits each, and arabs counted up to 9999 (a hundred arabs rather than a kharab,
// as the reader of spoken numbers takes them).
const char* const kScales[] = {"", "हज़ार", "लाख", "करोड़", "अरब"};

std::string lowest(unsigned v) {
  if (v < 100) return kWords[v];
  return std::string(kWords[v / 100]) + " सौ" + (v % 100 ? std::string(" ") + kWords[v % 100] : "");
}

// The ordinal of v in one of its three forms: masculine ("पाँचवाँ"), oblique or plural ("पाँचवें")
// and feminine ("पाँचवीं").
enum Form { kMasculine, kOblique, kFeminine };
std::string ordinal(unsigned v, Form form) {
  static const char* const kIrregular[3][7] = {{"", "पहला", "दूसरा", "तीसरा", "चौथा", "पाँचवाँ", "छठा"},
                                               {"", "पहले", "दूसरे", "तीसरे", "चौथे", "पाँचवें", "छठे"},
                                               {"", "पहली", "दूसरी", "तीसरी", "चौथी", "पाँचवीं", "छठी"}};
  static const char* const kEnds[] = {"वाँ", "वें", "वीं"};
  if (v <= 6) return kIrregular[form][v];
  return lowest(v) + kEnds[form];
}

// The digits of n in Devanagari.
std::string devanagari(const std::string& n) {
  std::string out;
  for (const char c : n) out += std::string("\xE0\xA5") + static_cast<char>(0xA6 + (c - '0'));
  return out;
}

}  // namespace

Language hindi() {
  Language l;
  l.code = "hi";
  l.numbering.widths = {3, 2, 2, 2, 4};
  l.numbering.zero = kWords[0];
  l.numbering.block = [](unsigned v, std::size_t index, const Above& above) {
    std::string words = index == 0 ? lowest(v) : v < 100 ? std::string(kWords[v]) : "";
    if (index == 4 && v >= 100) {
      words = v >= 1000 ? std::string(kWords[v / 1000]) + " हज़ार" : "";
      if (v % 1000) words += (words.empty() ? "" : " ") + lowest(v % 1000);
    }
    return std::string(above.any ? " " : "") + words + (index == 0 ? "" : std::string(" ") + kScales[index]);
  };
  l.minus = "ऋण";
  l.marks.push_back("।");
  l.tightMarks = {"।"};
  l.groupMarks = {","};
  l.indianGrouping = true;
  l.devanagariDigits = true;
  l.decimalMarks = ".";
  l.decimalWord = "दशमलव";
  for (unsigned d = 0; d < 10; ++d) l.digitNames.emplace_back(kWords[d]);
  // "5वाँ", "5वां", "5वें", "5वीं", "1ला", "1ले", "1ली", in ASCII and in Devanagari digits.
  l.ordinals = [](unsigned v) {
    std::vector<std::pair<std::string, std::string>> forms;
    static const char* const kMarks[3][7] = {{"", "ला", "रा", "रा", "था", "वाँ", "ठा"},
                                             {"", "ले", "रे", "रे", "थे", "वें", "ठे"},
                                             {"", "ली", "री", "री", "थी", "वीं", "ठी"}};
    static const char* const kEnds[] = {"वाँ", "वें", "वीं"};
    for (const std::string& n : {std::to_string(v), devanagari(std::to_string(v))}) {
      for (const Form form : {kMasculine, kOblique, kFeminine}) {
        forms.emplace_back(n + (v <= 6 ? kMarks[form][v] : kEnds[form]), ordinal(v, form));
      }
      if (v >= 5 && v != 6) forms.emplace_back(n + "वां", ordinal(v, kMasculine));
    }
    return forms;
  };
  l.currencies = {{{"₹", "रु.", "Rs.", "Rs", "INR"}, "रुपया", "रुपये", "पैसा", "पैसे"},
                  {{"$", "USD"}, "डॉलर", "डॉलर", "सेंट", "सेंट"},
                  {{"€", "EUR"}, "यूरो", "यूरो", "सेंट", "सेंट"},
                  {{"£", "GBP"}, "पाउंड", "पाउंड", "पेंस", "पेंस"}};
  // "₹5 करोड़" -> "पाँच करोड़ रुपये": the scale words as written with the nukta, as one letter or
  // two, and without it.
  l.moneyScales = {{{"हज़ार", "\xE0\xA4\xB9\xE0\xA5\x9B\xE0\xA4\xBE\xE0\xA4\xB0", "हजार"}, "हज़ार", "हज़ार"},
                   {{"लाख"}, "लाख", "लाख"},
                   {{"करोड़", "\xE0\xA4\x95\xE0\xA4\xB0\xE0\xA5\x8B\xE0\xA5\x9C", "करोड"}, "करोड़", "करोड़"},
                   {{"अरब"}, "अरब", "अरब"}};
  l.moneyJoin = "और";
  l.units = {{{"km", "कि.मी.", "किमी"}, "किलोमीटर", "किलोमीटर"}, {{"m"}, "मीटर", "मीटर"},
             {{"cm", "सेमी", "सें.मी."}, "सेंटीमीटर", "सेंटीमीटर"}, {{"mm", "मिमी"}, "मिलीमीटर", "मिलीमीटर"},
             {{"kg", "किलो", "किग्रा", "कि.ग्रा."}, "किलोग्राम", "किलोग्राम"}, {{"g"}, "ग्राम", "ग्राम"},
             {{"mg", "मिग्रा"}, "मिलीग्राम", "मिलीग्राम"},     {{"l", "L"}, "लीटर", "लीटर"},
             {{"ml"}, "मिलीलीटर", "मिलीलीटर"},       {{"km/h"}, "किलोमीटर प्रति घंटा", "किलोमीटर प्रति घंटा"},
             {{"h"}, "घंटा", "घंटे"},                {{"min"}, "मिनट", "मिनट"},
             {{"s"}, "सेकंड", "सेकंड"},              {{"°C"}, "डिग्री सेल्सियस", "डिग्री सेल्सियस"},
             {{"%"}, "प्रतिशत", "प्रतिशत"},           {{"m²"}, "वर्ग मीटर", "वर्ग मीटर"},
             {{"ha"}, "हेक्टेयर", "हेक्टेयर"},        {{"t"}, "टन", "टन"},
             {{"GB"}, "गीगाबाइट", "गीगाबाइट"},        {{"kWh"}, "किलोवाट घंटा", "किलोवाट घंटे"}};
  // The names of the currencies and units as a text writes them after an amount ("100 रुपये", "5
  // घंटे"), with the spellings and oblique plurals writers use beside them, each read as a unit
  // said as written: a number before one is that amount whatever its shape ("9876543210 रुपये" is
  // no telephone number), and the name keeps its case ("1 घंटे में").
  std::vector<std::string> names{"रुपए", "रुपयों", "पैसों", "डॉलरों", "घंटों", "मिनटों", "सेकंडों"};
  for (const auto& c : l.currencies) names.insert(names.end(), {c.majorOne, c.majorOther, c.minorOne, c.minorOther});
  for (const auto& u : l.units) names.insert(names.end(), {u.one, u.other});
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  for (const auto& name : names) l.units.push_back({{name}, name, name});
  l.day = [](unsigned d) { return std::string(kWords[d]); };
  // Years in hundreds after a year word and before the era's ("सन 1857", "1857 ईसवी").
  l.yearCues = {"सन", "सन्", "वर्ष", "साल", "ईसवी", "ईस्वी"};
  // And before an event said after its year: a birth, a founding, a happening, a revolution, a war,
  // a decade ("1985 में पैदा हुआ", "1857 की क्रांति", "1990 के दशक में").
  l.yearEvents = {"ईसवी", "ईस्वी", "ई.", "की क्रांति", "की लड़ाई", "का युद्ध", "के दशक", "में पैदा", "में जन्म", "में जन्मे", "में जन्मी",
                  "में जन्मा", "में स्थापित", "में हुआ", "में हुई", "में हुए"};
  l.months = {"जनवरी", "फ़रवरी", "मार्च", "अप्रैल", "मई", "जून", "जुलाई", "अगस्त", "सितंबर", "अक्टूबर", "नवंबर", "दिसंबर"};
  for (const auto& m : l.months) l.monthSigns.push_back({m});
  // A month's name before four digits names the month of that year ("मई 1995 में").
  l.yearCues.insert(l.yearCues.end(), l.months.begin(), l.months.end());
  // 1100 to 1999 in hundreds: "उन्नीस सौ सैंतालीस".
  l.year = [spell = l.numbering](unsigned y) {
    if (y >= 1100 && y < 2000) return std::string(kWords[y / 100]) + " सौ" + (y % 100 ? std::string(" ") + kWords[y % 100] : "");
    return lang::spell(spell, y);
  };
  l.dateMarks = "/-.";
  l.dayMonthJoin = " ";
  l.monthYearJoin = " ";
  l.hours = [](unsigned h, bool alone) { return std::string(kWords[h]) + (alone ? " बजे" : " बजकर"); };
  l.minutes = [](unsigned m) { return std::string(kWords[m]) + " मिनट"; };
  l.seconds = [](unsigned s) { return std::string(kWords[s]) + " सेकंड"; };
  l.hourSigns = {"बजे"};
  l.plusWord = "प्लस";
  l.rangeWord = "से";      // "100-200 रुपये": एक सौ से दो सौ रुपये
  l.ratioWord = "अनुपात";  // "3:2": तीन अनुपात दो
  // Halves, thirds and quarters have words of their own; other fractions stay as written.
  l.fraction = [](unsigned n, unsigned d) -> std::string {
    if (d == 2) return "आधा";
    if (d == 3) return n == 1 ? "एक तिहाई" : "दो तिहाई";
    if (d == 4 && n != 2) return n == 1 ? "एक चौथाई" : "तीन चौथाई";
    return "";
  };
  // Ratio, score, result, scale: "अनुपात 3:20", "स्कोर 2:15", "पैमाना 1:50".
  l.ratioCues = {"अनुपात", "स्कोर", "परिणाम", "नतीजा", "पैमाना", "पैमाने"};
  // Won, beat, lost by a score, a win, a loss, a lead of one: "3:1 से हराया", "2-1 की बढ़त".
  for (const char* verb : {"हराया", "हराकर", "हरा", "हराते", "हराने", "जीता", "जीती", "जीते", "जीत", "जीतकर", "जीतने", "हारा",
                           "हारी", "हारे", "हार", "हारकर", "हारने", "मात", "पराजित", "शिकस्त"}) {
    l.ratioCuesAfter.push_back(std::string("से ") + verb);
  }
  for (const char* noun : {"जीत", "हार", "बढ़त"}) l.ratioCuesAfter.push_back(std::string("की ") + noun);
  // By the margin of, on the scale of, in the ratio of: "3-1 के अंतर से", "1:50 के पैमाने पर".
  for (const char* phrase : {"के अंतर", "के पैमाने", "का पैमाना", "के अनुपात", "का अनुपात"}) l.ratioCuesAfter.push_back(phrase);
  // Mixed or dissolved in a ratio: "पानी में 1:10 मिलाएँ".
  for (const char* verb : {"मिलाएँ", "मिलाएं", "मिलाकर", "मिलाया", "मिलाना", "घोलें", "घोलकर"}) l.ratioCuesAfter.push_back(verb);
  // Mobile numbers: ten digits from 6 to 9.
  l.unzeroedNumbers = {{{"6", "7", "8", "9"}, 10}};
  return l;
}

}  // namespace textnorm::grammars::lang
