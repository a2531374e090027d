/*
 * Maps each transcription route to its stored raw value and to its localized title and detail.
 * Reading a stored value back walks the route list and compares with rawValue, so both directions
 * share one table of texts. A new route therefore needs an entry in the list as well as a case in
 * each switch.
 */
#include "app/audio/TranscriptionRoute.h"

#include "app/i18n/Localized.h"

namespace quillory {

const std::vector<TranscriptionRoute>& allTranscriptionRoutes() {
  static const std::vector<TranscriptionRoute> routes{TranscriptionRoute::Cloud, TranscriptionRoute::Local,
                                                      TranscriptionRoute::Hybrid};
  return routes;
}

std::string_view rawValue(TranscriptionRoute route) {
  switch (route) {
    case TranscriptionRoute::Cloud: return "cloud";
    case TranscriptionRoute::Local: return "local";
    case TranscriptionRoute::Hybrid: return "hybrid";
  }
  // Reached only for a value outside the enumerators, such as one made by a cast; title and detail
  // return an empty string then.
  return "cloud";
}

std::optional<TranscriptionRoute> transcriptionRouteFromRaw(std::string_view raw) {
  for (TranscriptionRoute route : allTranscriptionRoutes()) {
    if (rawValue(route) == raw) return route;
  }
  return std::nullopt;
}

std::string title(TranscriptionRoute route) {
  switch (route) {
    case TranscriptionRoute::Cloud: return localized("Cloud");
    case TranscriptionRoute::Local: return localized("On device");
    case TranscriptionRoute::Hybrid: return localized("Hybrid");
  }
  return {};
}

std::string detail(TranscriptionRoute route) {
  switch (route) {
    case TranscriptionRoute::Cloud: return localized("Best model choice and streaming");
    case TranscriptionRoute::Local: return localized("Audio never leaves this device");
    case TranscriptionRoute::Hybrid: return localized("On-device first, cloud if unavailable");
  }
  return {};
}

}  // namespace quillory
