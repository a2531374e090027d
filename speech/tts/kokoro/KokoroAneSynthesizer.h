#pragma once
// Runs one sequence of Kokoro token ids and a voice's two style halves through the seven stage
// models (Albert, PostAlbert, Alignment, Prosody, Noise, Vocoder, Tail) into 24 kHz samples:
// durations rounded to 1..2000 frames and fitted to the pause spans, the 2000-frame cap enforced,
// prosody silenced inside stretched pauses, every tensor copied compact and aligned in the type
// the next model takes, every prediction timed. Speed reaches the PostAlbert model only.
//
// Threading: stateless; runs may go on at the same time, each on its caller's thread. The store
// is asked for each model just before its stage; a stop request ends the run between stages with
// CancelledError.
#include <cstdint>
#include <map>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/tts/kokoro/KokoroAneModelStore.h"
#include "speech/tts/kokoro/KokoroAnePauses.h"
#include "speech/tts/kokoro/KokoroAneStage.h"
#include "speech/tts/kokoro/KokoroAneSynthesisResult.h"

namespace sonwick::KokoroAneSynthesizer {

// With `samplesInto`, the audio is appended to it (written once, into the caller's result) and the
// result holds no samples.
KokoroAneSynthesisResult synthesize(const std::vector<std::int32_t>& inputIds, std::span<const float> styleS,
                                    std::span<const float> styleTimbre, float speed,
                                    const std::vector<KokoroAnePauses::Span>& pauseSpans, const KokoroAneModelStore& store,
                                    std::stop_token stop = {}, std::vector<float>* samplesInto = nullptr);

// One prediction, its milliseconds written to `elapsedMs`; a failure becomes predictionFailed
// (the stage's raw value), a cancellation stays CancelledError.
quillory::ml::DictionaryFeatureProvider runStage(KokoroAneStage stage, quillory::ml::Model& model,
                                                 const std::map<std::string, quillory::ml::MultiArray>& inputs,
                                                 double& elapsedMs);
// unexpectedOutputShape (expected "MLMultiArray for '<name>'", got "nil") when missing.
quillory::ml::MultiArray requireOutput(const quillory::ml::DictionaryFeatureProvider& outputs, const std::string& name,
                                       KokoroAneStage stage);
// Each value rounded half away from zero, then at least 1 and at most 2000; nonFiniteModelOutput
// ("postAlbert", "duration") when any value is NaN or infinite.
std::vector<std::int32_t> roundDurations(std::span<const float> values);

}  // namespace sonwick::KokoroAneSynthesizer
