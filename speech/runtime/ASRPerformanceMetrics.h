#pragma once
// Timing and memory figures of one recognition, with their JSON form and a printable summary.
#include <optional>
#include <string>

#include "platform/json/Json.h"

namespace sonwick {

struct ASRPerformanceMetrics {
  double preprocessorTime = 0;
  double encoderTime = 0;
  double decoderTime = 0;
  double totalProcessingTime = 0;
  float rtfx = 0;
  float peakMemoryMB = 0;
  std::optional<float> gpuUtilization;

  // Eight lines without a final line feed, e.g. "- Preprocessor: 0.123s" and
  // "- GPU Utilization: N/A".
  std::string summary() const;

  // The seven keys in declaration order; gpuUtilization only when present.
  quillory::json::OrderedJson toJson() const;
  // Requires the first six keys (json::DecodeError otherwise); a missing or null
  // gpuUtilization is absent; other keys are ignored.
  static ASRPerformanceMetrics fromJson(const quillory::json::Json& json);
};

}  // namespace sonwick
