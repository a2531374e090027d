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

// Whether "आधा" or "पाव" at `at` says a share: alone, before a mark, a unit, a number, another share,
// or a word that counts nothing and ends the noun phrase ("आधा किलो", "आधा आधा", "वह आधा है",
// "आधा फिर"). Before any other word, a noun or a unit of time, it is a word of its own: "आधा गिलास
// पानी" (half a glass), "पाव रोटी" (a bread roll), "आधा घंटा" (half an hour).
bool says_share(const Words& words, std::size_t at);

struct Bata {
  std::string written;
  std::size_t consumed;
};
// "X बटा Y" at `start`.
std::optional<Bata> parse_bata(const Words& words, std::size_t start);

std::string process(std::string_view text);

}  // namespace textnorm::itn::hi::fraction
