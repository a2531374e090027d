/*
 * Builds each language list on its first call and then hands out the same set by reference, so
 * callers share one sorted copy that lives until exit.
 */
#include "speech/tts/chatterbox/ChatterboxConstants.h"

namespace sonwick::ChatterboxConstants {

const std::set<std::string>& supportedLanguages() {
  static const std::set<std::string> codes{"ar", "da", "de", "el", "en", "es", "fi", "fr", "hi",
                                           "it", "ms", "nl", "no", "pl", "pt", "sv", "sw", "tr"};
  return codes;
}

const std::set<std::string>& unsupportedLanguages() {
  static const std::set<std::string> codes{"zh", "ja", "he", "ko", "ru"};
  return codes;
}

}  // namespace sonwick::ChatterboxConstants
