/*
 * Holds the language table and derives the code lists from it. Each list is a function-local
 * static, built on the first call from the one before it: the table gives the ordered codes, and
 * those give the sorted set. Callers receive references to these shared constants, so nothing is
 * copied, and the language guarantees that concurrent first calls build each one only once.
 */
#include "whisper/core/Constants.h"

#include "whisper/core/ModelSupport.h"

namespace murmel::Constants {

const std::vector<std::pair<std::string, std::string>>& languages() {
  // Row order matters, since `orderedLanguageCodes` follows it. The alternative names at the end
  // repeat codes from above ("burmese" and "myanmar" are both "my"), so 112 names yield 100 codes;
  // a row with a new code changes that count, which the tests check.
  static const std::vector<std::pair<std::string, std::string>> table = {
      {"english", "en"}, {"chinese", "zh"}, {"german", "de"}, {"spanish", "es"}, {"russian", "ru"},
      {"korean", "ko"}, {"french", "fr"}, {"japanese", "ja"}, {"portuguese", "pt"}, {"turkish", "tr"},
      {"polish", "pl"}, {"catalan", "ca"}, {"dutch", "nl"}, {"arabic", "ar"}, {"swedish", "sv"},
      {"italian", "it"}, {"indonesian", "id"}, {"hindi", "hi"}, {"finnish", "fi"}, {"vietnamese", "vi"},
      {"hebrew", "he"}, {"ukrainian", "uk"}, {"greek", "el"}, {"malay", "ms"}, {"czech", "cs"},
      {"romanian", "ro"}, {"danish", "da"}, {"hungarian", "hu"}, {"tamil", "ta"}, {"norwegian", "no"},
      {"thai", "th"}, {"urdu", "ur"}, {"croatian", "hr"}, {"bulgarian", "bg"}, {"lithuanian", "lt"},
      {"latin", "la"}, {"maori", "mi"}, {"malayalam", "ml"}, {"welsh", "cy"}, {"slovak", "sk"},
      {"telugu", "te"}, {"persian", "fa"}, {"latvian", "lv"}, {"bengali", "bn"}, {"serbian", "sr"},
      {"azerbaijani", "az"}, {"slovenian", "sl"}, {"kannada", "kn"}, {"estonian", "et"}, {"macedonian", "mk"},
      {"breton", "br"}, {"basque", "eu"}, {"icelandic", "is"}, {"armenian", "hy"}, {"nepali", "ne"},
      {"mongolian", "mn"}, {"bosnian", "bs"}, {"kazakh", "kk"}, {"albanian", "sq"}, {"swahili", "sw"},
      {"galician", "gl"}, {"marathi", "mr"}, {"punjabi", "pa"}, {"sinhala", "si"}, {"khmer", "km"},
      {"shona", "sn"}, {"yoruba", "yo"}, {"somali", "so"}, {"afrikaans", "af"}, {"occitan", "oc"},
      {"georgian", "ka"}, {"belarusian", "be"}, {"tajik", "tg"}, {"sindhi", "sd"}, {"gujarati", "gu"},
      {"amharic", "am"}, {"yiddish", "yi"}, {"lao", "lo"}, {"uzbek", "uz"}, {"faroese", "fo"},
      {"haitian creole", "ht"}, {"pashto", "ps"}, {"turkmen", "tk"}, {"nynorsk", "nn"}, {"maltese", "mt"},
      {"sanskrit", "sa"}, {"luxembourgish", "lb"}, {"myanmar", "my"}, {"tibetan", "bo"}, {"tagalog", "tl"},
      {"malagasy", "mg"}, {"assamese", "as"}, {"tatar", "tt"}, {"hawaiian", "haw"}, {"lingala", "ln"},
      {"hausa", "ha"}, {"bashkir", "ba"}, {"javanese", "jw"}, {"sundanese", "su"}, {"cantonese", "yue"},
      {"burmese", "my"}, {"valencian", "ca"}, {"flemish", "nl"}, {"haitian", "ht"}, {"letzeburgesch", "lb"},
      {"pushto", "ps"}, {"panjabi", "pa"}, {"moldavian", "ro"}, {"moldovan", "ro"}, {"sinhalese", "si"},
      {"castilian", "es"}, {"mandarin", "zh"},
  };
  return table;
}

const std::vector<std::string>& orderedLanguageCodes() {
  static const std::vector<std::string> codes = [] {
    std::vector<std::string> all;
    for (const auto& [name, code] : languages()) all.push_back(code);
    return orderedSet(all);
  }();
  return codes;
}

const std::set<std::string>& languageCodes() {
  // Both iterators must come from the same vector, which holds because `orderedLanguageCodes`
  // returns a reference to its static. The set sorts the codes, so table order is lost here.
  static const std::set<std::string> codes(orderedLanguageCodes().begin(), orderedLanguageCodes().end());
  return codes;
}

// Forwards to the built-in support table instead of keeping a second list that could drift from
// it.
const std::vector<std::string>& knownModels() { return ModelSupportConfig::fallback().knownModels(); }

}  // namespace murmel::Constants
