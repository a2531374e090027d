#pragma once
// What the Canary recogniser's parts share besides the model constants of CanaryConfig
// (speech/runtime/ModuleConstants.h): the names of the three precisions, the ten-token decoder
// prompt that chooses transcription or translation, and the pause-splitting preset of its
// speech-segment path. Plain values; nothing here loads or runs a model.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/asr/canary/CanaryLanguage.h"
#include "speech/audio/vad/VadManager.h"
#include "speech/models/ModelFamilyOptions.h"
#include "speech/runtime/ModuleConstants.h"

namespace sonwick {

namespace canaryPrecision {
inline constexpr std::array<CanaryPrecision, 3> allCases{CanaryPrecision::int4, CanaryPrecision::fp16,
                                                         CanaryPrecision::int8};
// "int4", "fp16" or "int8": also the download variant and the text of the log lines.
std::string rawValue(CanaryPrecision precision);
std::optional<CanaryPrecision> fromRawValue(std::string_view raw);
std::string encoderName(CanaryPrecision precision);  // "EncoderInt4", "Encoder" or "EncoderInt8"
std::string decoderName(CanaryPrecision precision);  // "DecoderInt4", "Decoder" or "DecoderInt8"
}  // namespace canaryPrecision

namespace CanaryConfig {
// The prompt for speech in `source` written in `target`, with or without punctuation and
// capitalisation. The model knows transcription in every language and translation to or from
// English; any other pair throws ASRError::processingFailed naming it ("de→fr").
std::vector<std::int32_t> makePrompt(CanaryLanguage source, CanaryLanguage target, bool pnc);
// Segments that end at pauses of at least `minSilence` seconds and are never cut for length.
// A negative or NaN `minSilence` throws std::invalid_argument.
VadSegmentationConfig vadSegmentation(double minSilence);
}  // namespace CanaryConfig

}  // namespace sonwick
