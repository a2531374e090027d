#pragma once
// The fixed catalogue of speech models that can be downloaded and run on the device.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/i18n/ByteCount.h"

namespace quillory {

struct LocalSpeechModel {
  enum class Engine { Whisper, Parakeet };
  enum class Coverage { Multilingual, European, English };

  std::string id;
  std::string title;
  std::string detail;
  std::int64_t downloadSize = 0;
  Coverage coverage = Coverage::Multilingual;
  std::string symbol;
  Engine engine = Engine::Whisper;

  bool operator==(const LocalSpeechModel&) const = default;

  // The rows, built anew each time so that texts follow the interface language in force.
  static std::vector<LocalSpeechModel> catalog();
  // The row whose id equals `id` exactly.
  static std::optional<LocalSpeechModel> find(const std::string& id);
  // The download size as a caption: decimal megabytes with one fractional digit or gigabytes
  // with two ("76.6 MB", "1.64 GB").
  static std::string sizeText(const LocalSpeechModel& model);
  static std::string coverageTitle(Coverage coverage);
};

}  // namespace quillory
