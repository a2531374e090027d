/*
 * Cuts a recording into overlapping windows, sends them in batches through the segmentation model
 * and decodes each frame's class scores into on/off weights for three local speakers. Window
 * starts wait in a queue: a batch takes starts from the front, fills a pooled tensor, and each
 * decoded window goes to the handler and then into the output in that same order. Starts the model
 * leaves unanswered return to the front of the queue. Counters gathered while decoding feed the
 * log lines written at the end.
 */
#include "speech/diarization/offline/OfflineSegmentationProcessor.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>

#include "platform/errors/DomainError.h"
#include "speech/diarization/offline/OfflineReconstruction.h"
#include "speech/diarization/offline/ProfilingLine.h"

namespace sonwick {

namespace ml = quillory::ml;

namespace {
// Also the size of the per-class counters in process(), so a class index must be checked against
// it before it is used there.
constexpr int powersetEntries = 8;
// The row is the model's class index and the column a local speaker: class 0 is silence, class 2
// is speaker 1 alone, class 4 is speakers 0 and 1 talking at once. A seven-class model never
// reaches the last row.
constexpr int powerset[powersetEntries][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                              {1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
// Lower bounds of cumulative bins, so a probability of 0.96 counts in the first five. The
// histogram array and the loops over it repeat the length 9 and must change with it.
constexpr double thresholds[9] = {0.5, 0.7, 0.8, 0.9, 0.95, 0.98, 0.99, 0.995, 0.999};

// The pattern must take exactly one double. Text beyond 63 characters is cut off by snprintf, not
// written past the array.
std::string segmentationFormat(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

using Clock = std::chrono::steady_clock;
double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string segmentationShape(const ml::Shape& shape) {
  std::string text = "[";
  for (std::size_t i = 0; i < shape.size(); ++i) text += (i ? ", " : "") + std::to_string(shape[i]);
  return text + "]";
}
}  // namespace

// Results are built in a local output, so when an exception or a stop request ends the call, the
// caller gets nothing back except what the handler has already seen.
SegmentationOutput OfflineSegmentationProcessor::process(const AudioSampleSource& audioSource, ml::Model& model,
                                                         const OfflineDiarizerConfig& config,
                                                         const ChunkHandler& chunkHandler, std::stop_token stop) {
  const std::int64_t total = audioSource.sampleCount();
  if (total <= 0) throw OfflineDiarizationError::noSpeechDetected();
  const std::int64_t W = config.samplesPerWindow();
  const std::int64_t S = config.samplesPerStep();
  std::int64_t batchLimit = config.segmentation.batchSize;
  const auto rate = static_cast<double>(config.segmentation.sampleRate);
  const float onset = config.segmentation.speechOnsetThreshold;
  logger_.debug("Offline segmentation: chunkSize=" + std::to_string(W) + ", stepSize=" + std::to_string(S) +
                ", totalSamples=" + std::to_string(total));

  // One silent window goes through the model before the real work. Its result is ignored and a
  // standard exception is only logged, so a model that truly fails does so again, visibly, on the
  // first real batch.
  try {
    const auto warmup = memoryOptimizer_.getPooledBuffer("offline_segmentation_warmup_" + std::to_string(W), {1, 1, W},
                                                         ml::ElementType::float32);
    std::fill_n(warmup.dataAs<float>(), W, 0.0f);
    prefetchToNeuralEngine(warmup);
    model.predict(ZeroCopyDiarizerFeatureProvider({{"audio", warmup}}));
  } catch (const std::exception& e) {
    logger_.debug(std::string("Segmentation warmup skipped due to error: ") + e.what());
  }

  std::deque<std::int64_t> pending;
  // Windows start at each multiple of the step below the total, even when little audio is left:
  // 14000 samples with a step of 200 give 70 windows, the last at 13800.
  for (std::int64_t s = 0; s < total; s += S) pending.push_back(s);
  std::vector<float> buffer(static_cast<std::size_t>(W), 0.0f);
  std::optional<std::int64_t> loadedStart;
  // Loads the window starting at s into the buffer, padded with zeros past the end of the
  // recording. When s directly follows the loaded window, the overlap is shifted down and just the
  // new step is read: with W 1000 and S 200, 800 samples move and 200 are read from s + 800.
  auto fill = [&](std::int64_t s) {
    if (S < W && loadedStart && s == *loadedStart + S) {
      std::copy(buffer.begin() + S, buffer.end(), buffer.begin());
      const std::int64_t readAt = s + W - S;
      // Zero or negative once the recording ends before the new part begins; the tail then stays
      // zero and nothing is read.
      const std::int64_t count = std::min(S, total - readAt);
      std::fill(buffer.begin() + (W - S), buffer.end(), 0.0f);
      if (count > 0) audioSource.copySamples(buffer.data() + (W - S), readAt, count);
    } else {
      const std::int64_t v = std::max<std::int64_t>(0, std::min(total - s, W));
      std::fill(buffer.begin(), buffer.end(), 0.0f);
      if (v > 0) audioSource.copySamples(buffer.data(), s, v);
    }
    // Must follow each fill, since the shortcut above trusts the buffer to hold exactly this
    // window.
    loadedStart = s;
  };

  SegmentationOutput output;
  output.numSpeakers = 3;
  std::int64_t classWins[powersetEntries] = {};
  float classProbSums[powersetEntries] = {};
  std::int64_t histogram[9] = {};
  std::int64_t speakerFrames = 0, maskSpeechFrames = 0, windowsSent = 0, windowIndex = 0, frames = 0;
  double winSum = 0, emptySum = 0, prepareMs = 0, predictMs = 0;
  // Start at the opposite ends of the probability range so that the first speaker frame replaces
  // both.
  float winMin = 1.0f, winMax = 0.0f;
  bool handlerStopped = false;
  bool firstBatch = true;

  while (true) {
    // Checked here and again just before the prediction; a prediction already running is not
    // interrupted from here.
    if (stop.stop_requested()) throw quillory::CancelledError();
    std::vector<std::int64_t> starts;
    while (!pending.empty() && static_cast<std::int64_t>(starts.size()) < batchLimit) {
      starts.push_back(pending.front());
      pending.pop_front();
    }
    // A positive total always queues window 0, so an empty first batch means the configured batch
    // size is below one. On later rounds an empty batch is the normal end.
    if (starts.empty()) {
      if (firstBatch) throw OfflineDiarizationError::processingFailed("Segmentation produced no analysis windows");
      break;
    }
    firstBatch = false;
    const auto n = static_cast<std::int64_t>(starts.size());
    const auto tensor = memoryOptimizer_.getPooledBuffer(
        "offline_segmentation_audio_" + std::to_string(n) + "_" + std::to_string(W), {n, 1, W}, ml::ElementType::float32);
    const auto prepareStart = Clock::now();
    for (std::int64_t i = 0; i < n; ++i) {
      fill(starts[static_cast<std::size_t>(i)]);
      // Rows are placed by the tensor's own stride, which need not equal W if the allocator pads
      // rows.
      std::copy(buffer.begin(), buffer.end(), tensor.dataAs<float>() + i * tensor.strides()[0]);
    }
    prepareMs += millisecondsSince(prepareStart);
    // Counts windows sent, not decoded: one that is sent a second time counts twice, which keeps
    // the per-window timings at the end true to the work done.
    windowsSent += n;
    prefetchToNeuralEngine(tensor);
    if (stop.stop_requested()) throw quillory::CancelledError();
    const auto predictStart = Clock::now();
    const auto result = model.predict(ZeroCopyDiarizerFeatureProvider({{"audio", tensor}}));
    predictMs += millisecondsSince(predictStart);

    // Known output names are tried first; failing those, the first output that yields an array is
    // taken, whatever it is called.
    auto scores = result.featureValue("segments");
    if (!scores) scores = result.featureValue("log_probs");
    if (!scores) {
      for (const auto& name : result.featureNames()) {
        if ((scores = result.featureValue(name))) break;
      }
    }
    if (!scores) {
      std::string names;
      for (const auto& name : model.description().outputs) names += (names.empty() ? "\"" : ", \"") + name.name + "\"";
      throw OfflineDiarizationError::processingFailed(
          "Segmentation model missing expected multiarray output. Available: [" + names + "]");
    }
    const auto& shape = scores->shape();
    if (shape.size() != 2 && shape.size() != 3) {
      throw OfflineDiarizationError::processingFailed("Unexpected segmentation output shape " + segmentationShape(shape));
    }
    // A two-dimensional output is frames by classes for a single window; a three-dimensional one
    // has the window index in front.
    const std::int64_t batch = shape.size() == 2 ? 1 : shape[0];
    frames = shape.size() == 2 ? shape[0] : shape[1];
    const std::int64_t classes = shape.size() == 2 ? shape[1] : shape[2];
    if (scores->elementType() != ml::ElementType::float32 || frames < 1 || classes < 1) {
      throw OfflineDiarizationError::processingFailed("Segmentation output must hold float scores, got shape " +
                                                      segmentationShape(shape));
    }
    // Logged but not fatal: decoding goes on, and a winner past the table is clamped to its last
    // row further down.
    if (classes > powersetEntries) {
      logger_.error("Segmentation model returned " + std::to_string(classes) + " classes but only " +
                    std::to_string(powersetEntries) + " powerset entries available");
    }
    // Rows beyond the windows sent are ignored, and at least one must be present, which guarantees
    // that each round shortens the queue.
    const std::int64_t decoded = std::min(batch, n);
    if (decoded < 1) throw OfflineDiarizationError::processingFailed("Segmentation output holds no window");
    if (decoded < n) {
      // The model answers fewer windows than it was given: send the rest one at a time, so no
      // window is lost.
      for (std::int64_t i = n - 1; i >= decoded; --i) pending.push_front(starts[static_cast<std::size_t>(i)]);
      // Holds for the rest of the call. The buffer now contains the batch's last window while the
      // next one needed is earlier, so forgetting the loaded start makes the next fill read a
      // whole window.
      batchLimit = 1;
      loadedStart.reset();
    }
    const auto values = scores->toFloats();
    const double frameDuration = config.segmentation.windowDurationSeconds / static_cast<double>(frames);
    for (std::int64_t b = 0; b < decoded; ++b) {
      output.chunkOffsets.push_back(static_cast<double>(starts[static_cast<std::size_t>(b)]) / rate);
      FrameMatrix logProbs, weights;
      for (std::int64_t f = 0; f < frames; ++f) {
        // Scores are laid out by window, frame, then class: with 4 frames and 7 classes, frame 1
        // of window 2 begins at (2 * 4 + 1) * 7 = 63.
        const float* row = values.data() + (b * frames + f) * classes;
        int winner = 0;
        // The lowest finite float. The strict comparison below gives ties to the lower class, and
        // a row of NaN scores leaves class 0, silence, as the winner.
        float best = -3.4028235e38f;
        for (std::int64_t c = 0; c < classes; ++c) {
          if (row[c] > best) {
            best = row[c];
            winner = static_cast<int>(c);
          }
        }
        // Subtracting the log of the summed exponentials makes the row's probabilities add up to
        // 1, whether the model returns raw scores or log probabilities. Two scores of 0 among
        // hugely negative ones give ln 2, so each becomes -0.693, a probability of 0.5.
        const float lse = logSumExp(std::span<const float>(row, static_cast<std::size_t>(classes)));
        std::vector<float> logRow(row, row + classes);
        for (float& v : logRow) v -= lse;
        std::vector<float> p(logRow.size());
        for (std::size_t c = 0; c < p.size(); ++c) p[c] = std::exp(logRow[c]);
        for (std::int64_t c = 0; c < std::min<std::int64_t>(powersetEntries, classes); ++c) classProbSums[c] += p[static_cast<std::size_t>(c)];
        // A winner past the table is left out of the class counts, so the frame total logged later
        // can be smaller than the number of decoded frames.
        if (winner < powersetEntries) ++classWins[winner];
        // Never above the winner, so it is also a valid index into p.
        const int k = std::min(7, winner);
        const float pEmpty = p[0];
        std::vector<float> w(3, 0.0f);
        const bool anySpeaker = k != 0;
        if (anySpeaker) {
          const float pWin = p[static_cast<std::size_t>(k)];
          winMin = std::min(winMin, pWin);
          winMax = std::max(winMax, pWin);
          for (int t = 0; t < 9; ++t) {
            if (thresholds[t] <= pWin) ++histogram[t];
          }
          for (int s = 0; s < 3; ++s) w[static_cast<std::size_t>(s)] = static_cast<float>(powerset[k][s]);
          ++speakerFrames;
          winSum += pWin;
          emptySum += pEmpty;
        }
        // Judged from the silence probability alone, not from the winner. If silence ties with a
        // speaker at 0.5, silence wins and the weights are zero, yet the frame still counts as
        // speech at an onset of 0.5.
        const float speech = std::min(1.0f, std::max(0.0f, 1 - pEmpty));
        if (speech >= onset) ++maskSpeechFrames;
        logProbs.push_back(std::move(logRow));
        weights.push_back(std::move(w));
      }
      // Must come before the matrices are moved into the output below. A true result ends the
      // calls to the handler but not the segmentation.
      if (chunkHandler && !handlerStopped) {
        handlerStopped = chunkHandler(SegmentationChunk{windowIndex, output.chunkOffsets.back(), frameDuration, logProbs, weights});
      }
      if (windowIndex == 0) {
        std::int64_t counts[3] = {};
        for (const auto& frame : weights) {
          for (int s = 0; s < 3; ++s) counts[s] += frame[static_cast<std::size_t>(s)] >= onset ? 1 : 0;
        }
        logger_.debug("Chunk 0 speaker frame counts: [" + std::to_string(counts[0]) + ", " + std::to_string(counts[1]) +
                      ", " + std::to_string(counts[2]) + "]");
      }
      output.logProbs.push_back(std::move(logProbs));
      output.speakerWeights.push_back(std::move(weights));
      ++windowIndex;
    }
  }

  output.numChunks = static_cast<std::int64_t>(output.speakerWeights.size());
  output.numFrames = frames;
  // Frames is at least 1 here, because the loop cannot end normally without a batch that passed
  // the shape checks. A 10 s window with 4 frames gives 2.5 s per frame.
  output.frameDuration = config.segmentation.windowDurationSeconds / static_cast<double>(frames);
  std::int64_t totalFrames = 0;
  for (auto c : classWins) totalFrames += c;
  if (totalFrames > 0) {
    logger_.debug("Segmentation histogram: speechFrames=" + std::to_string(totalFrames - classWins[0]) +
                  " totalFrames=" + std::to_string(totalFrames) + " speechRatio=" +
                  segmentationFormat("%.3f", static_cast<double>(totalFrames - classWins[0]) / static_cast<double>(totalFrames)) +
                  " avgNonSpeechProb=" + segmentationFormat("%.3f", classProbSums[0] / static_cast<float>(totalFrames)));
  }
  const std::int64_t gridFrames = output.numChunks * frames;
  if (gridFrames >= 1) {
    logger_.debug("Segmentation mask speech frames = " + std::to_string(maskSpeechFrames) + " / " +
                  std::to_string(gridFrames) + " (ratio=" +
                  segmentationFormat("%.3f", static_cast<double>(maskSpeechFrames) / static_cast<double>(gridFrames)) +
                  ", speechSeconds≈" + segmentationFormat("%.1f", static_cast<double>(maskSpeechFrames) * output.frameDuration) + "s)");
  }
  // Without a speaker frame the averages would divide by zero and the minimum and maximum would
  // still hold their starting values.
  if (speakerFrames > 0) {
    const double count = static_cast<double>(speakerFrames);
    logger_.debug("Winning speaker probability stats: count=" + std::to_string(speakerFrames) + ", avg=" +
                  segmentationFormat("%.3f", winSum / count) + ", min=" + segmentationFormat("%.3f", winMin) + ", max=" + segmentationFormat("%.3f", winMax));
    std::string bins;
    for (int t = 0; t < 9; ++t) {
      bins += (t ? ", " : "") + std::string("≥") + segmentationFormat("%.3f", thresholds[t]) + ":" + std::to_string(histogram[t]);
    }
    logger_.debug("Winning probability distribution " + bins);
    logger_.debug("Empty-class probability on speech frames: avg=" + segmentationFormat("%.3f", emptySum / count));
  }
  if (windowsSent >= 1) {
    const double sent = static_cast<double>(windowsSent);
    const std::string line = "Segmentation timings: windows=" + std::to_string(windowsSent) + " prepareTotal=" +
                             segmentationFormat("%.2f", prepareMs) + "ms (perWindow=" + segmentationFormat("%.4f", prepareMs / sent) +
                             "ms) predictionTotal=" + segmentationFormat("%.2f", predictMs) + "ms (perWindow=" +
                             segmentationFormat("%.4f", predictMs / sent) + "ms)";
    logger_.debug(line);
    writeProfilingLine(line);
  }
  return output;
}

}  // namespace sonwick
