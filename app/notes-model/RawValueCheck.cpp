/*
 * Answers whether a text is the stored form of a settings choice by attempting the conversion and
 * discarding the case found, which keeps the enumerations out of the header.
 */
#include "app/notes-model/RawValueCheck.h"

#include "app/notes-model/SettingsEnums.h"

namespace quillory {

bool namesTranscriptionModel(std::string_view raw) { return fromRawValue<TranscriptionModel>(raw).has_value(); }
bool namesAIProvider(std::string_view raw) { return fromRawValue<AIProvider>(raw).has_value(); }
bool namesCleanupStrength(std::string_view raw) { return fromRawValue<CleanupStrength>(raw).has_value(); }
bool namesPaletteTiming(std::string_view raw) { return fromRawValue<PaletteTiming>(raw).has_value(); }

}  // namespace quillory
