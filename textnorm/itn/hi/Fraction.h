#pragma once
// The Hindi fraction pass: "तीन बटा चार" -> "३/४", "दो सही तीन बटा चार" -> "२ ३/४", "तीन चौथाई"
// -> "३/४", and the quarter/half words before a number ("साढ़े तीन" -> "३ १/२").
#include "textnorm/itn/hi/Words.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::hi::fraction {

// "बजकर", "बजके", "घंटा", "घंटे", "बजे".
bool is_time_word(std::string_view word);

struct Bata {
  std::string written;
  std::size_t consumed;
};
// "X बटा Y" at `start`.
std::optional<Bata> parse_bata(const Words& words, std::size_t start);

std::string process(std::string_view text);

}  // namespace textnorm::itn::hi::fraction
