#pragma once
// Whether a stored text names a case of a settings enumeration, exactly (case-sensitive), for
// code that checks raw values without needing the enumerations themselves.
#include <string_view>

namespace quillory {

bool namesTranscriptionModel(std::string_view raw);
bool namesAIProvider(std::string_view raw);
bool namesCleanupStrength(std::string_view raw);
bool namesPaletteTiming(std::string_view raw);

}  // namespace quillory
