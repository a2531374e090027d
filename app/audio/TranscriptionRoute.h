#pragma once
// Where speech becomes text: in the cloud, on the device, or on the device first with the cloud
// as the fallback. Stored by its raw value.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillory {

enum class TranscriptionRoute { Cloud, Local, Hybrid };

// Every route, in the order menus offer them.
const std::vector<TranscriptionRoute>& allTranscriptionRoutes();
std::string_view rawValue(TranscriptionRoute route);
// The route with exactly this raw value; none for anything else (letter case included).
std::optional<TranscriptionRoute> transcriptionRouteFromRaw(std::string_view raw);
std::string title(TranscriptionRoute route);
std::string detail(TranscriptionRoute route);

}  // namespace quillory
