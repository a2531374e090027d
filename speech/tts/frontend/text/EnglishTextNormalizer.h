#pragma once
// Written English to words an English phonemizer can pronounce: Roman numerals in list markers
// and parentheses, clock times, decades, decimals, ordinals, years and other numbers. The
// normalisation library's English grammar does most of it; when it gives nothing new, a chain of
// rules reading numbers through the say-as interpreter takes over. Stateless.
#include <set>
#include <string>
#include <string_view>

#include "speech/tts/frontend/text/NemoTextNormalizer.h"

namespace sonwick::EnglishTextNormalizer {

// `library` is the text-normalisation library's call (NemoTextNormalizer::libraryCall).
std::string normalize(std::string_view text, const NemoTextNormalizer::LibraryCall& library);
// Only the Roman numerals and the rule passes, as when the library gives nothing.
std::string normalizeWithRules(std::string_view text);

// 2 to 5 characters, each a single upper-case ASCII letter.
bool isAcronym(std::string_view word);
// Words the phonemizers read by their letter names: {"AI", "US"}.
const std::set<std::string>& letterNameOverrides();

}  // namespace sonwick::EnglishTextNormalizer
