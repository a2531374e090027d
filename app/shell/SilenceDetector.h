#pragma once
// Ends a take by itself once speech was heard and has been followed by enough silence. Learns
// the room's noise floor as it goes, and never ends a take before a minimum length.
#include <optional>

namespace quillory {

class SilenceDetector {
 public:
  SilenceDetector(double silenceSeconds, double minimumTakeSeconds)
      : silence_(silenceSeconds), minimumTake_(minimumTakeSeconds) {}

  // One level sample of the recorder at `time` seconds into the take; true when the take should
  // end now.
  bool feed(float level, double time);

  std::optional<float> floor() const { return floor_; }
  bool heardSpeech() const { return heardSpeech_; }
  double lastVoice() const { return lastVoice_; }

 private:
  double silence_;
  double minimumTake_;
  std::optional<float> floor_;
  bool heardSpeech_ = false;
  double lastVoice_ = 0;
};

}  // namespace quillory
