#pragma once
// Stage timings of whole-file diarization also go to standard error, as "[Profiling] " lines.
#include <string_view>

namespace sonwick {

// Writes "[Profiling] <text>\n" to standard error; a failed write is logged as a warning.
void writeProfilingLine(std::string_view text);

}  // namespace sonwick
