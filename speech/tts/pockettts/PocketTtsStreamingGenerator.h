#pragma once
// The producer of one streaming request on the IO placements: for each text chunk it conditions a
// copy of the voice's key/value cache (the loaded voice's, made once) on the chunk, steps the transformer until the end of speech
// and its tail, turns each step into a latent with the flow decoder and decodes it with the
// streaming Mimi decoder. The Mimi state and the noise stream carry over between chunks; the
// cache never does. Runs once, on one thread.
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "speech/tts/pockettts/PocketTtsLoadedVoice.h"
#include "speech/tts/pockettts/PocketTtsSession.h"
#include "speech/tts/pockettts/PocketTtsTextPreparation.h"

namespace sonwick {

struct PocketTtsStreamingGenerator {
  std::shared_ptr<const PocketTtsConstantsBundle> constants;
  std::shared_ptr<const PocketTtsLoadedVoice> voice;
  std::vector<PocketTtsSynthesizer::TextChunk> chunks;
  std::shared_ptr<quillory::ml::Model> condModel;
  std::shared_ptr<quillory::ml::Model> condPrefillModel;  // the cond_step model unless useCondPrefill
  bool useCondPrefill = false;
  std::shared_ptr<quillory::ml::Model> stepModel;
  std::shared_ptr<quillory::ml::Model> flowModel;
  std::shared_ptr<quillory::ml::Model> mimiModel;
  PocketTtsLayerKeys condLayerKeys;
  std::optional<PocketTtsLayerKeys> condPrefillLayerKeys;
  PocketTtsLayerKeys flowlmLayerKeys;
  PocketTtsMimiKeys mimiKeys;
  PocketTtsMimiState mimiState;
  PocketTtsSeededRng rng{0};
  float temperature = 0.7f;
  PocketTtsLanguage language = PocketTtsLanguage::english;

  // Pushes every frame (utteranceIndex absent) and finishes the stream: normally after the last
  // chunk or on a stop, with the error of a failing step otherwise.
  void run(PocketTtsSession::FrameStream& frames, std::stop_token stop);
};

}  // namespace sonwick
