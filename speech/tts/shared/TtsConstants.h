#pragma once
#include <string_view>

namespace sonwick::TtsConstants {

// The Kokoro voice offered first.
inline constexpr std::string_view recommendedVoice = "af_heart";

}  // namespace sonwick::TtsConstants
