#pragma once
// Spoken fractions: denominator, 分の, numerator ("三分の一" -> "1/3"), with an optional whole
// part joined by と or 荷 ("二と三分の一" -> "2 1/3") and an optional マイナス touching the phrase
// ("マイナス三分の一" -> "-1/3"). A phrase whose numbers do not read is copied unchanged.
#include <string>
#include <string_view>

namespace textnorm::itn::ja::fraction {

std::string process(std::string_view text);

}  // namespace textnorm::itn::ja::fraction
