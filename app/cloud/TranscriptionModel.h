#pragma once
// The cloud transcription models, each known by its model id.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/notes-model/SettingsEnums.h"  // TranscriptionModel, supportsTemperature, priceText

namespace quillory {

inline constexpr std::array<TranscriptionModel, 6> allTranscriptionModels{
    TranscriptionModel::transcribe, TranscriptionModel::fast,    TranscriptionModel::accurate,
    TranscriptionModel::miniSnapshot, TranscriptionModel::whisper, TranscriptionModel::diarize};

std::string_view modelId(TranscriptionModel model);
// The model whose id equals `id` exactly; nothing for any other text.
std::optional<TranscriptionModel> transcriptionModelFromId(std::string_view id);

bool supportsLogprobs(TranscriptionModel model);
// US dollars per minute of audio, where the model is priced by the minute.
std::optional<double> pricePerMinute(TranscriptionModel model);
// "About $0.0030 / minute", or the token price line of the diarization model.
std::string priceText(TranscriptionModel model);

}  // namespace quillory
