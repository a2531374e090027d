#pragma once
// One decoded segment of a Whisper transcription, and the seconds of a recording that came back
// without text although the decoder did not judge them silent.
#include <optional>
#include <string>
#include <vector>

namespace quillory {

struct DecodedSpan {
  double start = 0;
  double end = 0;
  std::string text;
  double noSpeechProb = 0;
  bool operator==(const DecodedSpan&) const = default;

  // Empty spans of 2 s or more with a no-speech probability below 0.6 count; with a duration, so
  // does a tail of 2 s or more after the last span (or the whole duration without spans).
  static double blankSeconds(const std::vector<DecodedSpan>& spans, std::optional<double> duration);
};

}  // namespace quillory
