#pragma once
// The user's spoken-language setting ("auto", one code, or codes separated by commas) turned
// into language codes, and the sentence that tells a model the speaker switches languages.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillory {

// The English name of a supported spoken language, by lower-case code.
std::optional<std::string> spokenLanguageName(std::string_view code);

std::vector<std::string> languageCodes(const std::optional<std::string>& setting);

// Nothing when the setting names fewer than two languages.
std::optional<std::string> codeSwitchingHint(const std::optional<std::string>& setting);

// One choice of spoken language: its code and its name in the interface language.
struct LanguageOption {
  std::string code;
  std::string name;
  bool operator==(const LanguageOption&) const = default;

  // "Detect automatically" ("auto"), then the languages the application knows by name; built
  // anew on each use, so that the names follow the interface language in force.
  static std::vector<LanguageOption> all();
  // Each language of all() but "auto" and English paired with English ("de,en").
  static std::vector<LanguageOption> englishPairs();
};

// The text shown for a spoken-language setting: the name of one option ("German", "Detect
// automatically"), the names of several codes joined with " + ", a code the list lacks in capitals.
std::string languageDisplayName(std::string_view setting);

}  // namespace quillory
