#pragma once
// Tokens that begin a word start with "▁" (U+2581) or a space.
#include <string>
#include <string_view>

namespace sonwick {

inline constexpr std::string_view wordBoundaryMarker = "\u2581";

inline bool isWordBoundary(std::string_view token) {
  return token.starts_with(wordBoundaryMarker) || token.starts_with(' ');
}

// The token without its first character when it begins a word.
inline std::string stripWordBoundaryPrefix(std::string_view token) {
  if (token.starts_with(wordBoundaryMarker)) return std::string(token.substr(wordBoundaryMarker.size()));
  if (token.starts_with(' ')) return std::string(token.substr(1));
  return std::string(token);
}

}  // namespace sonwick
