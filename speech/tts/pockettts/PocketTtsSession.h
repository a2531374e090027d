#pragma once
// A long-lived streaming synthesis session for one voice: text goes in piece by piece
// (`enqueue`), `finish` closes the input, and 80 ms audio frames come out of `frames()` as they
// are made. Every piece is one utterance, split into chunks; each chunk starts from the voice
// alone (a fresh copy of its key/value cache, or the state engine restored to the voice's
// snapshot), while the Mimi decoder's state and the seeded noise stream carry on, so the audio is
// continuous across chunks and utterances.
//
// One producer job on the session's own WorkerPool does all model work. The frame stream ends
// normally after `finish` once everything is spoken, or after a cancellation; with the error of
// a chunk that failed (the rest of the text is dropped). A consumer that lets go of its frame
// stream cancels the session. `enqueue`, `finish` and `cancel` are safe from any thread; the
// destructor cancels and waits for the producer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/runtime/AsyncStream.h"
#include "speech/tts/pockettts/PocketTtsConstants.h"
#include "speech/tts/pockettts/PocketTtsConstantsLoader.h"
#include "speech/tts/pockettts/PocketTtsKVCacheState.h"
#include "speech/tts/pockettts/PocketTtsLayerKeys.h"
#include "speech/tts/pockettts/PocketTtsMimiKeys.h"
#include "speech/tts/pockettts/PocketTtsMimiState.h"
#include "speech/tts/pockettts/PocketTtsSeededRng.h"
#include "speech/tts/pockettts/PocketTtsSessionPump.h"
#include "speech/tts/pockettts/PocketTtsStateEngine.h"
#include "speech/tts/pockettts/PocketTtsStateModels.h"
#include "speech/tts/pockettts/PocketTtsVoiceData.h"

namespace sonwick {

class PocketTtsSession {
 public:
  using ModelPtr = std::shared_ptr<quillory::ml::Model>;

  using AudioFrame = PocketTtsAudioFrame;
  using FrameStream = PocketTtsSessionPump::FrameStream;

  // The IO models: the key/value cache travels through every prediction.
  struct IOBackend {
    ModelPtr condModel;
    ModelPtr condPrefillModel;
    bool useCondPrefill = false;
    ModelPtr stepModel;
    ModelPtr flowModel;
    std::optional<PocketTtsLayerKeys> condLayerKeys;
    std::optional<PocketTtsLayerKeys> condPrefillLayerKeys;
    std::optional<PocketTtsLayerKeys> flowlmLayerKeys;
    std::optional<PocketTtsKVCacheState> voiceKVSnapshot;  // the voice already conditioned
  };
  // The multifunction state model; the voice becomes a snapshot on the first chunk.
  struct StateBackend {
    std::optional<PocketTtsStateModels> models;
    std::optional<PocketTtsVoiceData> voice;
  };

  // Every session is made with each setting named.
  struct Settings {
    ModelPtr mimiModel;
    PocketTtsMimiKeys mimiKeys;
    std::shared_ptr<const PocketTtsConstantsBundle> constants;
    float temperature{};
    PocketTtsLanguage language = PocketTtsLanguage::english;
    int maxTokensPerChunk{};
    std::int64_t voiceCachePosition{};
    PocketTtsMimiState mimiState;
    std::uint64_t seed{};
  };

  // Started: the producer waits for text. A temperature below 0 or not finite is refused first
  // (processingFailed, checkTemperature).
  PocketTtsSession(Settings settings, std::variant<IOBackend, StateBackend> backend);
  ~PocketTtsSession();
  PocketTtsSession(const PocketTtsSession&) = delete;
  PocketTtsSession& operator=(const PocketTtsSession&) = delete;

  // The one consumer's stream. Dropping every copy of it cancels the session.
  std::shared_ptr<FrameStream> frames();

  // Text after the input was closed is dropped.
  void enqueue(std::string text);
  void finish();
  // Stops at the next step (a prediction under way completes), closes the input and waits for the
  // producer; the frame stream then ends normally. A second call returns at once.
  void cancel();

 private:
  struct ChunkPosition {
    int chunkIndex, chunkCount, utteranceIndex;
  };

  void speak(const std::string& text, int utterance, std::stop_token stop);
  void generateChunk(const std::string& text, bool isMidSentence, const ChunkPosition& at, std::stop_token stop);
  void generateChunkWithState(const std::string& text, bool isMidSentence, const ChunkPosition& at,
                              std::stop_token stop);
  // The step loop: `step` runs one model step and answers its end-of-speech logit, `latent`
  // turns that step's output into the frame's latent.
  void runSteps(std::int64_t conditionedTo, const std::string& chunkText, int framesAfterEos,
                const ChunkPosition& at, const std::string& label, const std::function<float()>& step,
                const std::function<std::vector<float>()>& latent, std::stop_token stop);
  PocketTtsStateEngine& stateEngine();
  const PocketTtsStateEngine::Fp16Snapshot& stateVoiceSnapshot(PocketTtsStateEngine& engine);

  Settings settings_;
  std::variant<IOBackend, StateBackend> backend_;
  quillory::ml::MultiArray bosEmb_;
  PocketTtsSeededRng rng_;
  std::optional<PocketTtsStateEngine> stateEngine_;
  std::optional<PocketTtsStateEngine::Fp16Snapshot> stateVoiceSnapshot_;

  // Last, so that the producer is joined before anything it uses goes.
  PocketTtsSessionPump pump_{"pocket-session"};
};

}  // namespace sonwick
