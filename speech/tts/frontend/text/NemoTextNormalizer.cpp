/*
 * Feeds text to a C-style normaliser through a callable, cutting it at NUL characters because a C
 * string would end there, and keeps any piece that gets no result as written.
 */
#include "speech/tts/frontend/text/NemoTextNormalizer.h"

#include <array>

namespace sonwick::NemoTextNormalizer {

namespace {

// Indexed by the enum's value, so the order must stay that of Language; both conversions rely on
// it.
constexpr std::array<std::string_view, 7> codes = {"en", "zh", "ja", "fr", "es", "de", "hi"};

}  // namespace

std::string_view rawValue(Language language) { return codes[static_cast<std::size_t>(language)]; }

std::optional<Language> fromRawValue(std::string_view code) {
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] == code) return static_cast<Language>(i);
  }
  return std::nullopt;
}

LibraryCall libraryCall(char* (*normalizeFunction)(const char*, const char*), void (*release)(char*)) {
  return [normalizeFunction, release](const char* text, const char* language) -> std::optional<std::string> {
    char* result = normalizeFunction(text, language);
    if (result == nullptr) return std::nullopt;
    // The copy must be made before the release, after which the result may no longer be read.
    std::string copy(result);
    release(result);
    return copy;
  };
}

std::string normalize(std::string_view text, std::string_view languageCode, const LibraryCall& call) {
  const std::string code(languageCode);
  std::string out;
  std::size_t start = 0;
  while (true) {
    // Without a further NUL, find gives npos and min turns it into the end of the text.
    const auto end = std::min(text.find('\0', start), text.size());
    const std::string piece(text.substr(start, end - start));
    out += call(piece.c_str(), code.c_str()).value_or(piece);
    // The test follows the call, so an empty text still makes one call, and "ab" with a trailing
    // NUL gives the pieces "ab" and "" and keeps its NUL.
    if (end == text.size()) break;
    out += '\0';
    start = end + 1;
  }
  return out;
}

std::string normalize(std::string_view text, Language language, const LibraryCall& call) {
  return normalize(text, rawValue(language), call);
}

}  // namespace sonwick::NemoTextNormalizer
