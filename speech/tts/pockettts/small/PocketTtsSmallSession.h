#pragma once
// A streaming session of the small PocketTTS engine: texts go in piece by piece, each is cleaned
// up, split into chunks and spoken in the session's voice; 80 ms frames come out as they are made.
// Every chunk starts from the voice's cache snapshot; the Mimi decoder starts afresh with every
// text; the noise stream carries on across everything.
//
// One producer job on the session's own pool; the frame stream ends normally once the input is
// finished and spoken or on cancel, with the first error otherwise. A consumer that lets go of its
// stream cancels the session. Safe from any thread; the destructor cancels and waits.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "speech/tts/pockettts/PocketTtsSeededRng.h"
#include "speech/tts/pockettts/PocketTtsSessionPump.h"
#include "speech/tts/pockettts/PocketTtsStateEngine.h"
#include "speech/tts/pockettts/small/PocketTtsSmallEngine.h"

namespace sonwick {

class PocketTtsSmallSession {
 public:
  using FrameStream = PocketTtsSessionPump::FrameStream;
  using TextNormalizer = std::function<std::string(const std::string&)>;

  // Started: the producer waits for text. A temperature below 0 or not finite is refused first
  // (processingFailed, checkTemperature).
  PocketTtsSmallSession(std::unique_ptr<PocketTtsSmallEngine> engine,
                        std::shared_ptr<const PocketTtsSmallConstants> constants,
                        PocketTtsStateEngine::Fp16Snapshot voiceSnapshot, float temperature, std::uint64_t seed,
                        TextNormalizer textNormalizer = {});
  ~PocketTtsSmallSession();
  PocketTtsSmallSession(const PocketTtsSmallSession&) = delete;
  PocketTtsSmallSession& operator=(const PocketTtsSmallSession&) = delete;

  std::shared_ptr<FrameStream> frames();
  void enqueue(std::string text);
  void finish();
  void cancel();

  // Dashes become commas and curly single quotes apostrophes; nothing else changes.
  static std::string defaultCleanUp(const std::string& text);

 private:
  void speak(const std::string& text, int utterance, std::stop_token stop);
  void generateChunk(const std::string& text, bool isMidSentence, int chunkIndex, int chunkCount, int utterance,
                     std::stop_token stop);

  std::unique_ptr<PocketTtsSmallEngine> engine_;
  std::shared_ptr<const PocketTtsSmallConstants> constants_;
  PocketTtsStateEngine::Fp16Snapshot voiceSnapshot_;
  std::int64_t voicePosition_;
  float temperature_;
  PocketTtsSeededRng rng_;
  TextNormalizer textNormalizer_;
  PocketTtsSessionPump pump_{"pocket-small"};  // last: joined before the rest goes
};

}  // namespace sonwick
