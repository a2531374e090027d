#pragma once
// The safe entry to the text-normalisation library's written-to-spoken normaliser: a text and a
// language code in, the spoken form out (numbers, amounts and symbols as words), or the text
// unchanged when the library has nothing to offer. Stateless.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sonwick::NemoTextNormalizer {

enum class Language { english, mandarin, japanese, french, spanish, german, hindi };

// "en", "zh", "ja", "fr", "es", "de", "hi".
std::string_view rawValue(Language language);
std::optional<Language> fromRawValue(std::string_view code);

// One call of the library: a NUL-terminated text and language code in, its result copied (none
// when it returned NULL).
using LibraryCall = std::function<std::optional<std::string>(const char* text, const char* language)>;

// Adapts the library's two C functions: each returned string is copied at once and released
// exactly once.
LibraryCall libraryCall(char* (*normalize)(const char*, const char*), void (*release)(char*));

// The spoken form of `text` through `call`. A text holding NUL characters is normalised piece by
// piece between them and put back together, so no part of it is lost; a piece the library gives
// nothing for stays as written.
std::string normalize(std::string_view text, std::string_view languageCode, const LibraryCall& call);
std::string normalize(std::string_view text, Language language, const LibraryCall& call);

}  // namespace sonwick::NemoTextNormalizer
