/*
 * Answers the language look-ups from one constexpr table: those by Language index it with the
 * enum's value, the one by code scans it. promptSequence sets the table's token among the fixed
 * special tokens. The returned views and span refer to static data, so callers may keep them.
 */
#include "speech/asr/cohere/CohereAsrConfig.h"

namespace sonwick::CohereAsrConfig {
namespace {

struct LanguageRow {
  Language language;
  std::string_view code;
  std::string_view name;
  std::int64_t token;
  bool withoutSpaces;
};

// Rows must stand in the order of the Language enum, because row() uses the enum value as the
// index: german is 2 and has to find "de". A count above the rows given would add zeroed rows,
// which read as english with an empty code.
constexpr std::array<LanguageRow, 14> kLanguages = {{
    {Language::english, "en", "English", 62, false},
    {Language::french, "fr", "French", 69, false},
    {Language::german, "de", "German", 76, false},
    {Language::spanish, "es", "Spanish", 169, false},
    {Language::italian, "it", "Italian", 97, false},
    {Language::portuguese, "pt", "Portuguese", 149, false},
    {Language::dutch, "nl", "Dutch", 60, false},
    {Language::polish, "pl", "Polish", 148, false},
    {Language::greek, "el", "Greek", 77, false},
    {Language::arabic, "ar", "Arabic", 28, false},
    {Language::japanese, "ja", "Japanese", 98, true},
    {Language::chinese, "zh", "Chinese", 50, true},
    {Language::vietnamese, "vi", "Vietnamese", 194, false},
    {Language::korean, "ko", "Korean", 110, false},
}};

constexpr std::array<Language, 14> kAll = [] {
  std::array<Language, 14> all{};
  for (std::size_t i = 0; i < kLanguages.size(); ++i) all[i] = kLanguages[i].language;
  return all;
}();

// Needs a declared enumerator, since operator[] does not check the range.
const LanguageRow& row(Language language) { return kLanguages[static_cast<std::size_t>(language)]; }

}  // namespace

std::span<const Language> allLanguages() { return kAll; }

std::optional<Language> languageFromRawValue(std::string_view code) {
  for (const auto& r : kLanguages) {
    if (r.code == code) return r.language;
  }
  return std::nullopt;
}

std::string_view rawValue(Language language) { return row(language).code; }
std::string_view englishName(Language language) { return row(language).name; }
std::int64_t tokenId(Language language) { return row(language).token; }
bool writesWithoutSpaces(Language language) { return row(language).withoutSpaces; }

std::array<std::int64_t, promptLength> promptSequence(Language language) {
  using namespace SpecialTokens;
  const std::int64_t id = tokenId(language);
  return {wordBoundary, startOfContext, startToken, emoUndefined, id, id, pnc, noitn, notimestamp, nodiarize};
}

}  // namespace sonwick::CohereAsrConfig
