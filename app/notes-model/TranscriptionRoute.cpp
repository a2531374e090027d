/*
 * Gives each transcription route its localized name and its one-line explanation for the
 * interface.
 */
#include "app/notes-model/TranscriptionRoute.h"

#include "app/i18n/Localized.h"

namespace quillory {

std::string title(TranscriptionRoute route) {
  switch (route) {
    case TranscriptionRoute::cloud: return localized("Cloud");
    case TranscriptionRoute::local: return localized("On device");
    case TranscriptionRoute::hybrid: return localized("Hybrid");
  }
  // Reached only by a value outside the enumerators. With no `default` in the switch, compilers
  // can warn when a new route is not handled here; the same holds for detail().
  return {};
}

std::string detail(TranscriptionRoute route) {
  switch (route) {
    case TranscriptionRoute::cloud: return localized("Best model choice and streaming");
    case TranscriptionRoute::local: return localized("Audio never leaves this device");
    case TranscriptionRoute::hybrid: return localized("On-device first, cloud if unavailable");
  }
  return {};
}

}  // namespace quillory
