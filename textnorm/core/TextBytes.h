#pragma once
// Byte looks of the passes that scan a text around a number: the byte at a place, or NUL before
// its start and past its end, so that a look beside a number needs no bounds check of its own.
#include <cstddef>
#include <string_view>

namespace textnorm {

// The byte at `at`, or NUL past the end of `text`.
inline char byte_at(std::string_view text, std::size_t at) { return at < text.size() ? text[at] : '\0'; }

// The byte right before `at`, or NUL at the start of `text`.
inline char byte_before(std::string_view text, std::size_t at) { return at > 0 && at <= text.size() ? text[at - 1] : '\0'; }

}  // namespace textnorm
