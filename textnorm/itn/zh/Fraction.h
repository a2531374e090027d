#pragma once
// Spoken fractions: denominator, 分之, numerator, written numerator "/" denominator
// ("三分之一" -> "1/3"), with a whole part joined by 又 ("三又四分之一" -> "3又1/4"). A share
// said with 百分之 or 千分之 is a percentage or a per mille ("百分之五十" -> "50%", "百分之五点二"
// -> "5.2%", "千分之三" -> "3‰").
#include <string>
#include <string_view>

namespace textnorm::itn::zh::fraction {

std::string process(std::string_view text);

}  // namespace textnorm::itn::zh::fraction
