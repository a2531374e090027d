#pragma once
// Spoken decimals: a numeral, 点 (or 點) and digit characters, written with thousands commas
// ("一千二百三十四点五" -> "1,234.5"), with an optional sign word 负 or 負 ("负三点五" -> "-3.5").
#include "textnorm/itn/cjk/ScalarText.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace textnorm::itn::zh::decimal {

// The ASCII digits of digit characters, in order ("五零" -> "50"); other characters are
// skipped.
std::string digits_to_string(std::u32string_view digits);
// A decimal at the very start of `text`: the written form and the bytes it spans.
std::optional<std::pair<std::string, std::size_t>> parse_decimal(std::string_view text);
// The decimal starting at scalar `at` of `chars`, without a sign word: the written form and the
// index after it.
std::optional<std::pair<std::string, std::size_t>> decimal_at(const cjk::ScalarText& chars, std::size_t at);

std::string process(std::string_view text);

}  // namespace textnorm::itn::zh::decimal
