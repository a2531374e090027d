#pragma once
// The rows of the "Provider" card that chooses between OpenAI and OpenRouter for one job: for
// transcription or for clean-up, which differ only in the subtitles.
#include <QVariantList>

#include "app/notes-model/SettingsEnums.h"

namespace quillory {

// One map per provider, in order: "provider" (its raw value), "title", "subtitle", "icon",
// "tint" (a kit accent name), "selected".
QVariantList providerPickerRows(AIProvider selection, bool forTranscription);

}  // namespace quillory
