#pragma once
// The starting noise of a request's chunks, drawn in chunk order on a thread of its own, a few
// chunks ahead of the chunk being rendered: the model calls of one chunk hide the drawing of the
// next ones, and a late start of the thread on a busy machine does not hold the render up. A
// request of one chunk draws on the caller's thread.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "speech/tts/supertonic3/Supertonic3Latent.h"

namespace sonwick {

class Supertonic3NoiseAhead {
 public:
  // How many chunks' noise may wait drawn and not yet taken.
  static constexpr std::size_t ahead = 3;

  // `draw` gives chunk i's noise; it is called for chunks 0, 1, ... in order, never two at once.
  Supertonic3NoiseAhead(std::size_t chunks, std::function<Supertonic3NoisyLatent(std::size_t)> draw);
  // Stops drawing and waits for the current draw.
  ~Supertonic3NoiseAhead();
  Supertonic3NoiseAhead(const Supertonic3NoiseAhead&) = delete;
  Supertonic3NoiseAhead& operator=(const Supertonic3NoiseAhead&) = delete;

  // The next chunk's noise (chunks are taken in order, each once), waiting for its draw; rethrows
  // the error the draw threw. Nothing is drawn after a failed draw.
  Supertonic3NoisyLatent take();

 private:
  void drawAll();

  const std::size_t chunks_;
  const std::function<Supertonic3NoisyLatent(std::size_t)> draw_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t taken_ = 0;
  std::deque<Supertonic3NoisyLatent> ready_;  // chunks taken_, taken_ + 1, ..., drawn
  std::exception_ptr failed_;                 // the error of the draw after those in ready_
  bool stopping_ = false;
  std::thread thread_;  // last: started once the rest is set
};

}  // namespace sonwick
