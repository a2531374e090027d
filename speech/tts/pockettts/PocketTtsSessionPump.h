#pragma once
// What a streaming PocketTTS session shares with its consumer: the texts coming in, the frames going
// out, the consumer's handle (its last copy going away stops the session) and the one producer job,
// on a pool of its own. The producer takes each text, prepares it (blank ones are skipped without
// counting), and hands it to the session's `Speak` with its utterance index; the frame stream ends
// normally once the input is finished and spoken or on cancel, with the first error otherwise (the
// rest of the text is then dropped).
//
// `enqueue`, `finish` and `cancel` are safe from any thread. The destructor cancels and joins the
// producer, so the pump is the last member of the session that owns it.
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/concurrency/WorkerPool.h"
#include "speech/runtime/AsyncStream.h"

namespace sonwick {

struct PocketTtsAudioFrame {
  std::vector<float> samples;
  int frameIndex{};  // the step within its chunk, from 0
  int chunkIndex{};
  int chunkCount{};
  std::optional<int> utteranceIndex;  // always set: counts the texts that were not blank
};

class PocketTtsSessionPump {
 public:
  using FrameStream = AsyncStream<PocketTtsAudioFrame>;
  // Turns a received text into the one to speak; white space around it is trimmed afterwards.
  using Prepare = std::function<std::string(const std::string&)>;
  using Speak = std::function<void(const std::string& text, int utterance, std::stop_token stop)>;

  explicit PocketTtsSessionPump(std::string poolName);
  ~PocketTtsSessionPump();
  PocketTtsSessionPump(const PocketTtsSessionPump&) = delete;
  PocketTtsSessionPump& operator=(const PocketTtsSessionPump&) = delete;

  // Starts the producer; called once, when everything `speak` uses is ready.
  void start(Prepare prepare, Speak speak);

  std::shared_ptr<FrameStream> frames();
  void enqueue(std::string text);
  void finish();
  // Stops at the producer's next check, closes the input and waits for the producer. A second call
  // returns at once.
  void cancel();

  // For the producer: a stop was asked for, or the consumer let go.
  bool cancelled(std::stop_token stop) const;
  void push(PocketTtsAudioFrame frame);

 private:
  struct Control {
    std::stop_source stop;
    AsyncStream<std::string> text;
    FrameStream frames;
  };
  void run(const Prepare& prepare, const Speak& speak, std::stop_token stop);

  std::shared_ptr<Control> control_ = std::make_shared<Control>();
  std::mutex handleMutex_;
  std::weak_ptr<FrameStream> handle_;
  std::shared_future<void> ended_;
  quillory::WorkerPool pool_;  // last: joined before the rest goes
};

}  // namespace sonwick
