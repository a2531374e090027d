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

// The name of a single code in the application's list of spoken languages, else the code in
// capitals.
std::string languageDisplayName(std::string_view code);

}  // namespace quillory
