#pragma once
// The frame loop of one chunk, shared by the session and the streaming generator: steps the
// transformer until the end of speech and its tail (or the frame budget), decodes each kept
// step's latent with the Mimi decoder and hands the samples on.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/tts/pockettts/PocketTtsMimiKeys.h"
#include "speech/tts/pockettts/PocketTtsMimiState.h"

namespace sonwick {
class AppLogger;
}

namespace sonwick::PocketTtsStepLoop {

struct Chunk {
  std::int64_t conditionedTo = 0;  // the cache position after conditioning
  std::string text;                // the chunk's text as received: it sets the frame budget
  int framesAfterEos = 1;
  std::string label;  // starts the end-of-speech log line: "<label> EOS at step <s>"
};

struct Steps {
  std::function<float()> step;                  // one model step; answers its end-of-speech logit
  std::function<std::vector<float>()> latent;   // that step's latent (only for a step that is kept)
  std::function<void(std::vector<float> samples, int step)> emit;
  std::function<bool()> cancelled;
};

// The budget is min(room, the text's frame limit). When the room set it and the end of speech
// and its tail did not fit, processingFailed "PocketTTS generation exhausted the KV cache ...";
// a cancelled loop returns quietly.
void run(const Chunk& chunk, const Steps& steps, PocketTtsMimiState& mimiState, quillory::ml::Model& mimiModel,
         const PocketTtsMimiKeys& mimiKeys, const AppLogger& logger);

}  // namespace sonwick::PocketTtsStepLoop
