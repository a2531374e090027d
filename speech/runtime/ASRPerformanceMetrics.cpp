/*
 * Turns one set of recognition figures into text and JSON, and reads the JSON back. toJson and
 * fromJson must use the same key strings, since each spells them out for itself.
 */
#include "speech/runtime/ASRPerformanceMetrics.h"

#include <cstdio>

namespace sonwick {
namespace {

// The pattern must take exactly one double. snprintf cuts a longer result to 63 characters and
// still ends it with a null, so a huge value cannot overrun the buffer.
std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

}  // namespace

std::string ASRPerformanceMetrics::summary() const {
  // Each later piece begins with the unit of the figure before it, so reordering the lines means
  // moving the units as well.
  std::string s = "Performance Metrics:\n- Preprocessor: " + format("%.3f", preprocessorTime);
  s += "s\n- Encoder: " + format("%.3f", encoderTime);
  s += "s\n- Decoder: " + format("%.3f", decoderTime);
  s += "s\n- Total: " + format("%.3f", totalProcessingTime);
  s += "s\n- RTFx: " + format("%.1f", rtfx);
  s += "x real-time\n- Peak Memory: " + format("%.1f", peakMemoryMB);
  s += " MB\n- GPU Utilization: " + (gpuUtilization ? format("%.1f%%", *gpuUtilization) : std::string("N/A"));
  return s;
}

quillory::json::OrderedJson ASRPerformanceMetrics::toJson() const {
  quillory::json::OrderedJson j;
  j["preprocessorTime"] = preprocessorTime;
  j["encoderTime"] = encoderTime;
  j["decoderTime"] = decoderTime;
  j["totalProcessingTime"] = totalProcessingTime;
  j["rtfx"] = rtfx;
  j["peakMemoryMB"] = peakMemoryMB;
  if (gpuUtilization) j["gpuUtilization"] = *gpuUtilization;
  return j;
}

ASRPerformanceMetrics ASRPerformanceMetrics::fromJson(const quillory::json::Json& json) {
  using quillory::json::requireNumber;
  ASRPerformanceMetrics m;
  m.preprocessorTime = requireNumber(json, "preprocessorTime");
  m.encoderTime = requireNumber(json, "encoderTime");
  m.decoderTime = requireNumber(json, "decoderTime");
  m.totalProcessingTime = requireNumber(json, "totalProcessingTime");
  m.rtfx = static_cast<float>(requireNumber(json, "rtfx"));
  m.peakMemoryMB = static_cast<float>(requireNumber(json, "peakMemoryMB"));
  // An absent key and an explicit null both leave the optional empty; anything else has to pass
  // requireNumber like the mandatory keys.
  if (auto it = json.find("gpuUtilization"); it != json.end() && !it->is_null()) {
    m.gpuUtilization = static_cast<float>(requireNumber(json, "gpuUtilization"));
  }
  return m;
}

}  // namespace sonwick
