/*
 * Runs one background job that pops texts from an input stream, prepares and trims each, and hands
 * it to a caller-supplied function that pushes frames to an output stream. Both streams and the
 * stop source live in one shared control block, which the job, the callers and the consumer's
 * handle all reach. A stop request or a terminated frame stream ends the loop, and the job then
 * closes both streams.
 */
#include "speech/tts/pockettts/PocketTtsSessionPump.h"

#include "platform/errors/DomainError.h"
#include "platform/text/Unicode.h"

namespace sonwick {

PocketTtsSessionPump::PocketTtsSessionPump(std::string poolName) : pool_(std::move(poolName)) {}

PocketTtsSessionPump::~PocketTtsSessionPump() { cancel(); }

void PocketTtsSessionPump::start(Prepare prepare, Speak speak) {
  auto ended = std::make_shared<std::promise<void>>();
  ended_ = ended->get_future().share();
  pool_.submit(
      [this, ended, prepare = std::move(prepare), speak = std::move(speak)](std::stop_token stop) {
        run(prepare, speak, stop);
        // `run` catches what its loop throws, so this line is reached after a failed session too
        // and `cancel` can stop waiting.
        ended->set_value();
      },
      control_->stop);
}

std::shared_ptr<PocketTtsSessionPump::FrameStream> PocketTtsSessionPump::frames() {
  std::lock_guard lock(handleMutex_);
  if (auto handle = handle_.lock()) return handle;
  // The deleter keeps its own reference to the control block, so a handle that outlives the pump
  // still points at a live stream.
  auto control = control_;
  // The handle's last copy going away is the consumer stopping: it ends the session.
  std::shared_ptr<FrameStream> handle(&control->frames, [control](FrameStream*) {
    control->frames.terminate();
    control->stop.request_stop();
    control->text.finish();
  });
  handle_ = handle;
  return handle;
}

void PocketTtsSessionPump::enqueue(std::string text) { control_->text.push(std::move(text)); }

void PocketTtsSessionPump::finish() { control_->text.finish(); }

void PocketTtsSessionPump::cancel() {
  control_->stop.request_stop();
  control_->text.finish();
  // Without a `start` there is no shared state, and waiting on an empty future is undefined.
  if (ended_.valid()) ended_.wait();
}

bool PocketTtsSessionPump::cancelled(std::stop_token stop) const {
  return stop.stop_requested() || control_->frames.isTerminated();
}

void PocketTtsSessionPump::push(PocketTtsAudioFrame frame) { control_->frames.push(std::move(frame)); }

void PocketTtsSessionPump::run(const Prepare& prepare, const Speak& speak, std::stop_token stop) {
  int utterance = 0;
  std::exception_ptr failure;
  try {
    while (auto received = control_->text.pop(stop)) {
      // A stop may arrive between the pop and here; the text just taken is then dropped unspoken.
      if (cancelled(stop)) break;
      const std::string text =
          quillory::text::trimmedWhere(prepare ? prepare(*received) : *received, quillory::text::isWhiteSpace);
      if (text.empty()) continue;
      speak(text, utterance, stop);
      ++utterance;
    }
  } catch (const quillory::CancelledError&) {
    // Cancelled while waiting for text: the stream ends normally.
  } catch (...) {
    failure = std::current_exception();
  }
  control_->text.finish();  // later text is dropped
  // A null `failure` marks a normal end.
  control_->frames.finish(failure);
}

}  // namespace sonwick
