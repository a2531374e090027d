#pragma once
// French clock times in the 24-hour style with "h" ("quatorze heures trente" -> "14 h 30", "huit
// heures et demie du soir" -> "20 h 30"), with quarters, minutes to the hour, noon and midnight.
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::fr::time {

std::optional<std::string> parse(std::string_view text);

}  // namespace textnorm::itn::fr::time
