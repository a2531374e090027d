/*
 * Answers every question about a language from one constant table. Going from a language to its
 * code or token id is a direct index by enum value, while going from a code to a language is a
 * linear search. The list of all languages is copied from the same table, so it cannot disagree
 * with the lookups.
 */
#include "speech/asr/canary/CanaryLanguage.h"

namespace sonwick::canaryLanguage {

namespace {
struct Entry {
  CanaryLanguage language;
  std::string_view code;
  std::int32_t tokenId;
};

// Rows must stand in the order of the enum, because entry() uses the enum value as the index:
// english has value 5 and so reads the sixth row, "en" with 64. A new language needs the same
// position in both, and a higher count.
constexpr std::array<Entry, count> table{{
    {CanaryLanguage::bulgarian, "bg", 46},  {CanaryLanguage::croatian, "hr", 58},
    {CanaryLanguage::czech, "cs", 59},      {CanaryLanguage::danish, "da", 60},
    {CanaryLanguage::dutch, "nl", 62},      {CanaryLanguage::english, "en", 64},
    {CanaryLanguage::estonian, "et", 66},   {CanaryLanguage::finnish, "fi", 70},
    {CanaryLanguage::french, "fr", 71},     {CanaryLanguage::german, "de", 78},
    {CanaryLanguage::greek, "el", 79},      {CanaryLanguage::hungarian, "hu", 89},
    {CanaryLanguage::italian, "it", 99},    {CanaryLanguage::latvian, "lv", 117},
    {CanaryLanguage::lithuanian, "lt", 120}, {CanaryLanguage::maltese, "mt", 127},
    {CanaryLanguage::polish, "pl", 150},    {CanaryLanguage::portuguese, "pt", 151},
    {CanaryLanguage::romanian, "ro", 154},  {CanaryLanguage::russian, "ru", 157},
    {CanaryLanguage::slovak, "sk", 167},    {CanaryLanguage::slovenian, "sl", 168},
    {CanaryLanguage::spanish, "es", 171},   {CanaryLanguage::swedish, "sv", 175},
    {CanaryLanguage::ukrainian, "uk", 192},
}};

// The index is not checked, so the argument must be one of the declared enumerators.
const Entry& entry(CanaryLanguage language) { return table[static_cast<std::size_t>(language)]; }
}  // namespace

const std::array<CanaryLanguage, count>& allCases() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const auto languages = [] {
    std::array<CanaryLanguage, count> all{};
    for (std::size_t i = 0; i < count; ++i) all[i] = table[i].language;
    return all;
  }();
  return languages;
}

std::string rawValue(CanaryLanguage language) { return std::string(entry(language).code); }

std::optional<CanaryLanguage> fromRawValue(std::string_view code) {
  for (const auto& e : table) {
    if (e.code == code) return e.language;
  }
  return std::nullopt;
}

std::int32_t tokenId(CanaryLanguage language) { return entry(language).tokenId; }

}  // namespace sonwick::canaryLanguage
