/*
 * Splits a spoken-language setting into clean codes and builds texts from them. languageCodes() is
 * the common first step: it cuts at commas, trims Unicode spaces with the helpers below,
 * lower-cases, and drops empty pieces and "auto". The hint for a model uses the fixed English
 * names, while the interface lists and languageDisplayName() use localized ones. Both fall back to
 * the code in capitals when it has no name.
 */
#include "app/cloud/SpokenLanguages.h"

#include <array>
#include <utility>

#include "app/i18n/Localized.h"
#include "platform/text/Unicode.h"

namespace quillory {
namespace {

// Decodes the code point that starts at `i` (invalid bytes count as one unit of their own).
char32_t decodeAt(std::string_view s, std::size_t i, std::size_t& length) {
  const auto b = static_cast<unsigned char>(s[i]);
  auto cont = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]) & 0x3F; };
  if (b < 0x80) { length = 1; return b; }
  // The top bits of the first byte give the length, and the size check keeps the read inside the
  // text. The no-break space C2 A0 decodes as (0x02 << 6) | 0x20 = 0xA0.
  if ((b >> 5) == 0x6 && i + 1 < s.size()) { length = 2; return ((b & 0x1F) << 6) | cont(1); }
  if ((b >> 4) == 0xE && i + 2 < s.size()) {
    length = 3;
    return ((b & 0x0F) << 12) | (cont(1) << 6) | cont(2);
  }
  if ((b >> 3) == 0x1E && i + 3 < s.size()) {
    length = 4;
    return ((b & 0x07) << 18) | (cont(1) << 12) | (cont(2) << 6) | cont(3);
  }
  // A stray or cut-off byte still has length 1, so the loops that add `length` always move on.
  // U+FFFD is not a space, so trimming keeps such bytes.
  length = 1;
  return 0xFFFD;
}

// White space that is not a line break.
bool isSpace(char32_t c) {
  return c == 0x09 || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string trimSpaces(std::string_view s) {
  std::size_t start = 0;
  while (start < s.size()) {
    std::size_t length = 0;
    if (!isSpace(decodeAt(s, start, length))) break;
    start += length;
  }
  // Walk forward to find the end of the last non-space code point.
  std::size_t end = start;
  // `end` moves only past code points that are not spaces, so inner spaces stay and trailing ones
  // fall away. For text of spaces alone it stays at `start`, and the result is empty.
  for (std::size_t i = start; i < s.size();) {
    std::size_t length = 0;
    const bool space = isSpace(decodeAt(s, i, length));
    i += length;
    if (!space) end = i;
  }
  return std::string(s.substr(start, end - start));
}

// The order here is the order of the choices offered to the user, and each English name is also
// the key under which its translation is looked up.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kNames{{
    {"en", "English"},
    {"ar", "Arabic"},
    {"de", "German"},
    {"es", "Spanish"},
    {"fr", "French"},
    {"nl", "Dutch"},
    {"tr", "Turkish"},
}};

}  // namespace

std::optional<std::string> spokenLanguageName(std::string_view code) {
  for (const auto& [key, name] : kNames) {
    if (key == code) return std::string(name);
  }
  return std::nullopt;
}

std::vector<std::string> languageCodes(const std::optional<std::string>& setting) {
  std::vector<std::string> codes;
  if (!setting) return codes;
  std::string_view rest = *setting;
  // " DE, auto,,en" gives "de" and "en". The last piece has no comma, and substr() with npos then
  // takes the whole rest. Order and repeats are kept.
  while (true) {
    const auto comma = rest.find(',');
    const auto piece = rest.substr(0, comma);
    auto code = text::toLower(trimSpaces(piece));
    if (!code.empty() && code != "auto") codes.push_back(std::move(code));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return codes;
}

std::optional<std::string> codeSwitchingHint(const std::optional<std::string>& setting) {
  std::vector<std::string> names;
  for (const auto& code : languageCodes(setting)) {
    names.push_back(spokenLanguageName(code).value_or(text::toUpper(code)));
  }
  // Below two names there is no switching to describe; the check also ensures that back() has an
  // element to return.
  if (names.size() < 2) return std::nullopt;
  std::string joined;
  // The last name is left for the "and": "de,en,xx" becomes "German, English and XX".
  for (std::size_t i = 0; i + 1 < names.size(); ++i) {
    if (i > 0) joined += ", ";
    joined += names[i];
  }
  joined += " and " + names.back();
  return "The speaker switches between " + joined +
         ", sometimes mid-sentence. Write each part in the language it is spoken in; do not "
         "translate.";
}

std::vector<LanguageOption> LanguageOption::all() {
  std::vector<LanguageOption> options{{"auto", localized("Detect automatically")}};
  // localized() is given a C string here, and a string_view does not promise an ending zero, so
  // the name is copied into a string first.
  for (const auto& [code, name] : kNames) options.push_back({std::string(code), localized(std::string(name).c_str())});
  return options;
}

std::vector<LanguageOption> LanguageOption::englishPairs() {
  std::vector<LanguageOption> pairs;
  for (const auto& option : all()) {
    if (option.code == "auto" || option.code == "en") continue;
    // The other language comes first and English second, as in "de,en", shown as "German +
    // English".
    const std::string code = option.code + ",en";
    pairs.push_back({code, languageDisplayName(code)});
  }
  return pairs;
}

std::string languageDisplayName(std::string_view setting) {
  const auto options = LanguageOption::all();
  auto nameOf = [&](std::string_view code) -> std::optional<std::string> {
    for (const auto& option : options) {
      if (option.code == code) return option.name;
    }
    return std::nullopt;
  };
  const auto codes = languageCodes(std::string(setting));
  // A single choice is looked up by the setting itself and not by `codes`, because languageCodes()
  // drops "auto", which would then lose its name.
  if (codes.size() < 2) return nameOf(setting).value_or(text::toUpper(setting));
  std::string joined;
  for (const auto& code : codes) {
    if (!joined.empty()) joined += " + ";
    joined += nameOf(code).value_or(text::toUpper(code));
  }
  return joined;
}

}  // namespace quillory
