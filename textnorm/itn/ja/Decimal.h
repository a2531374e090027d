#pragma once
// Spoken decimals: a numeral, 点 and digit characters ("三点一四" -> "3.14", "二十点〇五" ->
// "20.05"), with an optional マイナス touching the number ("マイナス三点一四" -> "-3.14").
#include "textnorm/itn/cjk/ScalarText.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace textnorm::itn::ja::decimal {

// A decimal at the very start of `text`: a numeral run that reads, 点, and at least one digit
// character. The written decimal and the bytes it spans.
std::optional<std::pair<std::string, std::size_t>> parse_decimal_at(std::string_view text);
// The decimal starting at scalar `at` of `chars`, without a sign word: the written decimal and the
// index after it.
std::optional<std::pair<std::string, std::size_t>> decimal_at(const cjk::ScalarText& chars, std::size_t at);

std::string process(std::string_view text);

}  // namespace textnorm::itn::ja::decimal
