#include "speech/asr/parakeet/ChunkProcessor.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>

#include "platform/concurrency/WorkerPool.h"
#include "platform/ml/Runtime.h"
#include "platform/text/Unicode.h"
#include "speech/asr/parakeet/AsrManager.h"
#include "speech/runtime/Errors.h"

namespace sonwick {

namespace {

// Window k owns the frames from the middle of its leading overlap to the middle of its trailing one.
std::pair<std::int64_t, std::int64_t> ownedFrames(std::size_t k, const std::vector<std::int64_t>& starts) {
  const std::int64_t window = ASRConstants::maxModelSamples;
  const std::int64_t frame = ASRConstants::samplesPerEncoderFrame;
  const std::int64_t begin = starts[k];
  const std::int64_t low = k == 0 ? 0 : (begin + (starts[k - 1] + window)) / 2 / frame;
  const std::int64_t high =
      k + 1 == starts.size() ? std::numeric_limits<std::int64_t>::max() : (starts[k + 1] + begin + window) / 2 / frame;
  return {low, high};
}

std::vector<int> ownTokens(const TdtHypothesis& h, std::size_t k, const std::vector<std::int64_t>& starts) {
  const auto [low, high] = ownedFrames(k, starts);
  std::vector<int> ids;
  for (std::size_t i = 0; i < h.ySequence.size(); ++i) {
    if (h.timestamps[i] >= low && h.timestamps[i] < high) ids.push_back(h.ySequence[i]);
  }
  return ids;
}

}  // namespace

std::vector<std::int64_t> ChunkProcessor::windowStarts() const {
  const std::int64_t window = ASRConstants::maxModelSamples;
  const std::int64_t frame = ASRConstants::samplesPerEncoderFrame;
  const auto overlap = static_cast<std::int64_t>(overlapSeconds * ASRConstants::sampleRate);
  const std::int64_t stride = std::max<std::int64_t>(frame, (window - overlap) / frame * frame);
  std::vector<std::int64_t> starts{0};
  while (starts.back() + window < totalSamples) starts.push_back(starts.back() + stride);
  return starts;
}

int ChunkProcessor::workerCount(int concurrency, std::size_t windows) {
  return std::max(1, std::min({concurrency, static_cast<int>(windows), quillory::ml::expectedParallelModels()}));
}

ASRResult ChunkProcessor::process(AsrManager& manager, std::chrono::steady_clock::time_point start,
                                  const std::function<void(double)>& progress, std::optional<Language> language,
                                  std::stop_token stop) const {
  const std::int64_t window = ASRConstants::maxModelSamples;
  const std::int64_t frame = ASRConstants::samplesPerEncoderFrame;
  const std::vector<std::int64_t> starts = windowStarts();
  const std::size_t count = starts.size();

  // Decodes window k on `recogniser` with a fresh state.
  const auto decode = [&](AsrManager& recogniser, std::size_t k, std::stop_token token) {
    const std::int64_t begin = starts[k];
    const std::int64_t length = std::min(window, totalSamples - begin);
    std::vector<float> samples(static_cast<std::size_t>(window), 0.0f);
    sampleSource.copySamples(samples.data(), begin, length);
    AsrManager::WindowRequest request;
    request.samples = samples;
    request.unpaddedLength = static_cast<int>(length);
    request.isLastChunk = k + 1 == count;
    request.globalFrameOffset = static_cast<int>(begin / frame);
    request.language = language;
    request.stop = std::move(token);
    TdtDecoderState state = TdtDecoderState::make(recogniser.decoderLayerCount());
    return recogniser.runWindowInferenceWithRecovery(request, state).first;
  };

  std::vector<std::optional<TdtHypothesis>> results(count);
  std::size_t finished = 0;
  // Hands a finished window to the caller's handler and progress callback.
  const auto announce = [&](std::size_t k) {
    ++finished;
    if (const auto handler = manager.windowHandler()) {
      const std::int64_t begin = starts[k];
      const std::int64_t end = begin + std::min(window, totalSamples - begin);
      handler({static_cast<int>(k), static_cast<int>(count), static_cast<double>(begin / frame) * 0.08,
               static_cast<double>(end / frame) * 0.08, manager.convertTokensToText(ownTokens(*results[k], k, starts))});
    }
    if (progress) progress(static_cast<double>(finished) / static_cast<double>(count));
  };

  const int workers = workerCount(manager.config().parallelChunkConcurrency, count);
  if (workers == 1) {
    for (std::size_t k = 0; k < count; ++k) {
      results[k] = decode(manager, k, stop);
      announce(k);
    }
  } else {
    std::vector<std::unique_ptr<AsrManager>> recognisers;
    for (int i = 0; i < workers; ++i) {
      recognisers.push_back(std::make_unique<AsrManager>(manager.config(), manager.asrModels_));
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<AsrManager*> free;
    for (auto& r : recognisers) free.push_back(r.get());
    std::deque<std::size_t> done;
    std::exception_ptr failure;
    std::stop_source cancelAll;
    std::stop_callback forward(stop, [&] { cancelAll.request_stop(); });
    {
      quillory::WorkerPool pool("asr-windows", static_cast<std::size_t>(workers));
      for (std::size_t k = 0; k < count; ++k) {
        pool.submit([&, k](std::stop_token) {
          AsrManager* recogniser = nullptr;
          {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return !free.empty(); });
            recogniser = free.back();
            free.pop_back();
          }
          std::optional<TdtHypothesis> hypothesis;
          std::exception_ptr error;
          if (!cancelAll.stop_requested()) {
            try {
              hypothesis = decode(*recogniser, k, cancelAll.get_token());
            } catch (...) {
              error = std::current_exception();
            }
          }
          std::lock_guard lock(mutex);
          free.push_back(recogniser);
          if (error && !failure) {
            failure = error;
            cancelAll.request_stop();
          }
          results[k] = std::move(hypothesis);
          done.push_back(k);
          changed.notify_all();
        });
      }
      std::size_t collected = 0;
      while (collected < count) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return !done.empty(); });
        const std::size_t k = done.front();
        done.pop_front();
        ++collected;
        if (failure || !results[k]) continue;
        lock.unlock();
        announce(k);
      }
    }
    if (failure) std::rethrow_exception(failure);
    if (std::any_of(results.begin(), results.end(), [](const auto& r) { return !r.has_value(); })) {
      throw CancelledError();
    }
  }

  AsrManager::TokenArrays all;
  for (std::size_t k = 0; k < count; ++k) {
    const TdtHypothesis& h = *results[k];
    const auto [low, high] = ownedFrames(k, starts);
    for (std::size_t i = 0; i < h.ySequence.size(); ++i) {
      if (h.timestamps[i] < low || h.timestamps[i] >= high) continue;
      all.ids.push_back(h.ySequence[i]);
      all.timestamps.push_back(h.timestamps[i]);
      all.confidences.push_back(h.tokenConfidences[i]);
      all.durations.push_back(h.tokenDurations[i]);
    }
  }
  const AsrManager::TokenArrays kept = manager.removeUnknownTokens(std::move(all));
  ASRResult result;
  result.text = manager.convertTokensToText(kept.ids);
  result.tokenTimings = manager.createTokenTimings(kept);
  result.confidence =
      manager.calculateConfidence(kept.ids.size(), quillory::text::trimmed(result.text).empty(), kept.confidences);
  result.duration = static_cast<double>(totalSamples) / manager.config().sampleRate;
  result.processingTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  logger.debug("Decoded " + std::to_string(count) + " windows with " + std::to_string(workers) + " recogniser(s)");
  return result;
}

}  // namespace sonwick
