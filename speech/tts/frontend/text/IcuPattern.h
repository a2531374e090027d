#pragma once
// The fixed regular expressions of the text tools, compiled with ICU, and the conversion of ICU's
// UTF-16 strings back to UTF-8.
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <memory>
#include <string>

namespace sonwick::icuPattern {

// A constant pattern: one that does not compile is a programming error and aborts.
std::unique_ptr<icu::RegexPattern> compile(const char* pattern, std::uint32_t flags = 0);
std::string utf8(const icu::UnicodeString& text);

// Whether the pattern matches somewhere in a UTF-8 text.
bool contains(const icu::RegexPattern& pattern, const std::string& text);
// The text with every match, or only the first, replaced by `replacement` (ICU's template syntax).
std::string replaceAll(const icu::RegexPattern& pattern, const std::string& text, const char* replacement);
std::string replaceFirst(const icu::RegexPattern& pattern, const std::string& text, const char* replacement);

}  // namespace sonwick::icuPattern
