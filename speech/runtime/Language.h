#pragma once
// The languages a caller may name for recognition, each with its writing script, and the rule by
// which the decoder narrows its top-k candidates to the script of the requested language.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sonwick {

enum class Script { latin, cyrillic, greek };

enum class Language {
  english, spanish, french, german, italian, portuguese, romanian, dutch, danish, swedish, finnish, hungarian,
  estonian, latvian, lithuanian, maltese, polish, czech, slovak, slovenian, croatian, bosnian,
  russian, ukrainian, belarusian, bulgarian, serbian, greek
};

// The two-letter code ("en" ... "el").
std::string_view rawValue(Language language);
// Exactly the 28 codes, case-sensitive.
std::optional<Language> languageFromRawValue(std::string_view code);
Script script(Language language);
// All 28 in table order.
const std::vector<Language>& allLanguages();

// True when the text holds a character outside the script's ranges (currency symbols are
// always allowed; Cyrillic and Greek allow ASCII apart from its letters). False for "".
bool hasNonLatinCharacters(std::string_view text);
bool hasNonCyrillicCharacters(std::string_view text);
bool hasNonGreekCharacters(std::string_view text);

// The best candidate (by logit, the earliest among equals) whose text, without U+2581, is empty
// or written in the script, with its softmax probability over all considered logits; nothing
// when none qualifies. Only the first min(ids, logits) candidates are considered.
std::optional<std::pair<int, float>> filterTopKByScript(std::span<const int> ids, std::span<const float> logits,
                                                        const std::map<int, std::string>& vocabulary, Script script);

}  // namespace sonwick
