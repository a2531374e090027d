#pragma once
// The options the C interface hands to the drivers.
#include <cstdint>
#include <optional>

namespace textnorm {

struct NormalizeOptions {
  std::optional<uint32_t> max_span_tokens;  // absent: 16
  bool aviation_cardinals = false;
  bool keep_second_as_word = false;
  bool spell_enumerators = false;  // the English finite-state road runs the roman-enumerator pre-pass
  bool small_numbers_as_words = false;
};

inline constexpr uint32_t kDefaultMaxSpan = 16;

}  // namespace textnorm
