#pragma once
// Spoken percentages: パーセント right after a number written in digits is written "%"
// ("50パーセント" -> "50%", "12.5パーセント" -> "12.5%", "10から20パーセント" -> "10から20%"), as the
// written-to-spoken side says "%". It runs after the numbers are written, so a decimal and a whole
// number take it alike; after anything else the word stays.
#include <string>
#include <string_view>

namespace textnorm::itn::ja::percent {

std::string process(std::string_view text);

}  // namespace textnorm::itn::ja::percent
