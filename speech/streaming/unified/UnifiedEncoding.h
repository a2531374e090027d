#pragma once
// One encoder call of either unified recogniser: the window's audio copied to the front of the
// extractor's fixed-length buffer (zeros after it), its normalised mel features, and the encoder's
// outputs, checked.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/ml/FeatureProvider.h"
#include "platform/ml/Model.h"
#include "platform/ml/MultiArray.h"
#include "speech/streaming/unified/UnifiedMelExtractor.h"

namespace sonwick {

// The encoder's inputs, by the names of the model contract; "prompt_id" only with a prompt.
quillory::ml::DictionaryFeatureProvider unifiedEncoderInputs(const quillory::ml::MultiArray& mel,
                                                             const quillory::ml::MultiArray& melLength,
                                                             const quillory::ml::MultiArray* promptId);

struct UnifiedEncoding {
  quillory::ml::DictionaryFeatureProvider outputs;
  quillory::ml::MultiArray encoder;  // [1, D, T]
  std::int64_t length = 0;           // "encoder_length"
  std::int64_t frames() const { return encoder.shape()[2]; }
};

// `audio` holds at most the extractor's window; `buffer` is the caller's scratch. Throws
// ASRError::processingFailed("Unified encoder failed to produce output") when "encoder" (of rank
// 3) or "encoder_length" is missing; model errors pass through.
// `streamFrame` as for UnifiedMelExtractor::extract.
UnifiedEncoding encodeWindow(std::span<const float> audio, std::vector<float>& buffer, UnifiedMelExtractor& mel,
                             quillory::ml::Model& encoder, const quillory::ml::MultiArray* promptId,
                             std::optional<std::int64_t> streamFrame = std::nullopt);

}  // namespace sonwick
