/*
 * Finds the word at a byte offset by moving back to the start of the scalar there, then widening
 * to both sides one scalar at a time.
 */
#include "platform/text/LexicalTagger.h"

#include "platform/text/Unicode.h"

#include <unicode/utf8.h>

namespace quillory::text {
namespace {

// Malformed UTF-8 decodes to a negative value and so ends a word.
bool isWordScalar(UChar32 c) { return c >= 0 && (isAlphanumeric(static_cast<char32_t>(c)) || c == U'\'' || c == 0x2019); }

}  // namespace

std::string_view wordAround(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return {};
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  auto begin = static_cast<int32_t>(offset);
  U8_SET_CP_START(bytes, 0, begin);
  int32_t end = begin;
  UChar32 c = 0;
  U8_NEXT(bytes, end, length, c);
  if (!isWordScalar(c)) return {};
  // Only the word's own bytes are read, however long the text.
  while (begin > 0) {
    // The step is tried on a copy, so `begin` stays put when the scalar is rejected.
    int32_t before = begin;
    U8_PREV(bytes, 0, before, c);
    if (!isWordScalar(c)) break;
    begin = before;
  }
  while (end < length) {
    int32_t after = end;
    U8_NEXT(bytes, after, length, c);
    if (!isWordScalar(c)) break;
    end = after;
  }
  return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

}  // namespace quillory::text
