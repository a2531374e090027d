#pragma once
// How the Japanese and Chinese passes hand numbers around: a reader of a numeral run, and the
// writers of numbers in ASCII digits, plain or with thousands commas.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::cjk {

// A numeral run's value; none when it does not read.
using NumberReader = std::optional<std::int64_t> (*)(std::u32string_view);
// One digit character's value; none for every other character.
using DigitValue = std::optional<int> (*)(char32_t);

// One unit of a group of digits below the big units, looked for from `p`: the unit alone at p
// adds `weight`, a digit and the unit at p adds the digit times it, no unit at all adds nothing,
// and a unit further on does not read (false). Moves p past the unit it read.
bool read_unit(std::u32string_view chars, std::size_t& p, bool (*unit)(char32_t), std::int64_t weight, DigitValue digit,
               std::int64_t& value);

// 0 -> "0", 1234567 -> "1,234,567", -12005 -> "-12,005" (the most negative value included).
std::string format_with_commas(std::int64_t n);

// The ASCII digits of the digit characters of `digits`, in order; other characters are skipped.
std::string ascii_digits(std::u32string_view digits, DigitValue digit);

}  // namespace textnorm::itn::cjk
