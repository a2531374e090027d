/*
 * Finds speech in a recording by running two models in turn and then a small state machine. Audio
 * is cut into overlapping windows; each goes through the preprocessor and the scorer, the overlap
 * is dropped, and the joined frame scores become segments. One frame stands for 160 samples or 10
 * ms throughout, which ties window starts, score indexes and segment times together. The model
 * files come from a local folder that is filled by a download when either of them is absent.
 */
#include "speech/audio/vad/FsmnVadManager.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/files/Paths.h"
#include "speech/audio/AudioConverter.h"
#include "speech/models/ModelHub.h"
#include "speech/models/ModelNames.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/MLArrayCache.h"

namespace sonwick {
namespace ml = quillory::ml;
namespace fs = std::filesystem;
namespace {

const AppLogger& modelsLogger() {
  static const AppLogger logger("FsmnVadModels");
  return logger;
}

// Prefers the compiled model and compiles the package only when there is none. The error code
// overload of exists keeps a file system error from throwing, so an unreadable folder ends in the
// same "not found" error as an empty one.
std::shared_ptr<ml::Model> loadNamed(const fs::path& folder, const std::string& name, ComputeUnits units,
                                     const ml::ModelLoader& loader) {
  const auto config = MLModelConfigurationUtils::defaultConfiguration(units);
  std::error_code ec;
  if (fs::exists(folder / (name + ".mlmodelc"), ec)) return loader.load(folder / (name + ".mlmodelc"), config);
  if (fs::exists(folder / (name + ".mlpackage"), ec)) return loader.load(ml::compileModel(folder / (name + ".mlpackage")), config);
  throw FsmnVadError("FSMN-VAD model not found: " + name);
}

}  // namespace

fs::path FsmnVadModels::modelsBaseDirectory() {
  const fs::path data = quillory::paths::dataHome();
  if (!data.empty()) return data / "Sonwick" / "Models";
  return fs::temp_directory_path() / "Sonwick" / "Models";
}

bool FsmnVadModels::modelsExist(const fs::path& folder) {
  std::error_code ec;
  return fs::exists(folder / std::string(ModelNames::FsmnVad::preprocessorFile), ec) &&
         fs::exists(folder / std::string(ModelNames::FsmnVad::scorerFile), ec);
}

fs::path FsmnVadModels::download(bool force, const ProgressHandler& progressHandler) {
  const fs::path base = modelsBaseDirectory();
  const fs::path folder = base / "fsmn-vad";
  if (force) {
    std::error_code ignored;
    // A failed removal is ignored and the download is still attempted.
    fs::remove_all(folder, ignored);
  } else if (modelsExist(folder)) {
    modelsLogger().info("FSMN-VAD models already present at: " + folder.string());
    return folder;
  }
  modelsLogger().info("Downloading FSMN-VAD models from HuggingFace...");
  // The download gets the base folder, while the caller gets its "fsmn-vad" subfolder. The two
  // must agree on that name, or load() finds nothing.
  ModelHub::download(Repo::fsmnVad, base, std::nullopt, {}, DownloadConfig::defaults(), progressHandler);
  return folder;
}

FsmnVadModels FsmnVadModels::load(const fs::path& folder, const ml::ModelLoader& loader) {
  FsmnVadModels models;
  // A missing file throws from either call, so a caller never receives half a pair.
  models.preprocessor = loadNamed(folder, std::string(ModelNames::FsmnVad::preprocessor), ComputeUnits::cpuOnly, loader);
  models.scorer = loadNamed(folder, std::string(ModelNames::FsmnVad::scorer), ComputeUnits::cpuAndNeuralEngine, loader);
  modelsLogger().info("Loaded FSMN-VAD models");
  return models;
}

FsmnVadModels FsmnVadModels::downloadAndLoad(const ProgressHandler& progressHandler) {
  return load(download(false, progressHandler));
}

std::unique_ptr<FsmnVadManager> FsmnVadManager::load(const ProgressHandler& progressHandler) {
  return std::make_unique<FsmnVadManager>(FsmnVadModels::load(FsmnVadModels::download(false, progressHandler)));
}

std::vector<FsmnVadSegment> FsmnVadManager::detect(const fs::path& audioFile) {
  // Reading and resampling happen before the other overload takes the lock, so a slow file doesn't
  // hold up other callers. Don't lock here as well: the mutex isn't recursive.
  const std::vector<float> samples = AudioConverter().resampleAudioFile(audioFile);
  return detect(std::span<const float>(samples));
}

std::vector<FsmnVadSegment> FsmnVadManager::detect(std::span<const float> audio) {
  // Calls to detect on one manager run one at a time. computeScores takes no lock itself, which is
  // why it can be called from here.
  std::lock_guard lock(mutex_);
  return segmentsFromScores(computeScores(audio));
}

// Joins the windows' scores so that index t stays the frame at sample t * 160. With 400-sample
// frames, a full window of 488320 gives 3050 frames; the next starts at frame 3048, sample 487680,
// and its first two scores are dropped as repeats of frames 3048 and 3049.
std::vector<float> FsmnVadManager::computeScores(std::span<const float> audio) {
  std::vector<float> scores;
  if (audio.empty()) return scores;
  const auto count = static_cast<std::int64_t>(audio.size());
  std::int64_t start = 0;
  for (bool first = true;; first = false) {
    const std::int64_t end = std::min(start + windowSamples, count);
    const auto window = scoreWindow(audio.subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    const std::size_t skip = first ? 0 : 2;
    // A window with nothing new must end the loop: `scores` wouldn't grow, the next start would
    // come out the same, and the loop would never finish.
    if (window.size() <= skip) break;
    scores.insert(scores.end(), window.begin() + static_cast<std::ptrdiff_t>(skip), window.end());
    if (start + windowSamples >= count) break;
    // The next window starts two frames before the end of what was gathered.
    start = (static_cast<std::int64_t>(scores.size()) - 2) * 160;
    if (start >= count) break;
  }
  return scores;
}

std::vector<float> FsmnVadManager::scoreWindow(std::span<const float> window) {
  const auto length = static_cast<std::int64_t>(window.size());
  ml::MultiArray waveform({1, length}, ml::ElementType::float32);
  float* w = waveform.dataAs<float>();
  // The preprocessor gets samples on the 16-bit scale, so 0.25 becomes 8192.
  for (std::int64_t i = 0; i < length; ++i) w[i] = window[static_cast<std::size_t>(i)] * 32768.0f;
  const auto pre = models_.preprocessor->predict(ml::DictionaryFeatureProvider({{"waveform", waveform}}));
  auto features = pre.featureValue("features");
  if (!features || !features->valid()) throw FsmnVadError("FSMN-VAD preprocessor produced no `features`");
  std::int64_t frames = features->rank() >= 2 ? features->shape()[1] : 0;
  if (frames <= 0) return {};

  // The scorer is fed one of these lengths, the smallest that holds all frames: 700 frames take
  // 1024, and the 3050 of a full window take 3072. Raising windowSamples much further would pass
  // the last bucket and lose frames.
  constexpr std::array<std::int64_t, 4> buckets = {512, 1024, 2048, 3072};
  std::int64_t bucket = buckets.back();
  for (auto b : buckets) {
    if (b >= frames) {
      bucket = b;
      break;
    }
  }
  frames = std::min(frames, bucket);  // nothing is written past the largest scorer input
  ml::MultiArray feats({1, bucket, 400}, ml::ElementType::float32);
  // Limits the copy to what the features really hold, in case a frame has fewer than 400 values.
  const std::int64_t values = std::min(frames * 400, features->count());
  // A raw copy is right only for gapless float32 data; other layouts and types go value by value.
  if (features->elementType() == ml::ElementType::float32 && features->isContiguous()) {
    std::memcpy(feats.data(), features->data(), static_cast<std::size_t>(values) * sizeof(float));
  } else {
    for (std::int64_t i = 0; i < values; ++i) feats.dataAs<float>()[i] = static_cast<float>(features->value(i));
  }
  const auto scored = models_.scorer->predict(ml::DictionaryFeatureProvider({{"feats", feats}}));
  auto scores = scored.featureValue("scores");
  if (!scores || !scores->valid()) throw FsmnVadError("FSMN-VAD scorer produced no `scores`");
  // The number of values per frame serves as the stride: with two values, the score of frame 3 is
  // at index 6.
  const std::int64_t v = scores->rank() >= 3 ? scores->shape()[2] : 1;
  // Cuts off the scores of the rows that only fill up the bucket.
  const std::int64_t available = scores->rank() >= 2 ? std::min(frames, scores->shape()[1]) : 0;
  std::vector<float> out(static_cast<std::size_t>(available));
  for (std::int64_t i = 0; i < available; ++i) {
    if (scores->elementType() == ml::ElementType::float32 && scores->isContiguous()) {
      out[static_cast<std::size_t>(i)] = scores->dataAs<float>()[v * i];
    } else {
      const std::int64_t index[] = {0, i, 0};
      out[static_cast<std::size_t>(i)] = static_cast<float>(scores->at(index));
    }
  }
  return out;
}

// Turns scores into segments with a vote over the last 20 frames: 15 speech frames open the
// window, and a later frame with 15 or fewer closes it. A segment starts 35 frames before the
// opening and ends after 80 frames with the window closed, at 60 s, or with the recording. If
// speech begins at frame 100, the vote reaches 15 at frame 114 and the segment starts at frame 79,
// or 790 ms.
std::vector<FsmnVadSegment> FsmnVadManager::segmentsFromScores(std::span<const float> scores) {
  std::vector<FsmnVadSegment> segments;
  const auto n = static_cast<std::int64_t>(scores.size());
  // Starts as all non-speech, so the window can't open before frame 14.
  std::array<int, 20> ring{};
  int vote = 0;
  bool window = false, inSegment = false;
  std::int64_t segmentStart = 0, silenceRun = 0;
  auto emit = [&](std::int64_t from, std::int64_t to) { segments.push_back({from * 10, to * 10}); };
  for (std::int64_t j = 0; j < n; ++j) {
    const int speech = scores[static_cast<std::size_t>(j)] <= 0.2f ? 1 : 0;
    int& slot = ring[static_cast<std::size_t>(j % 20)];
    // Keeps the sum current by adding the new frame and taking off the one from 20 frames ago,
    // which still sits in the slot.
    vote += speech - slot;
    slot = speech;
    if (!window && vote >= 15) {
      window = true;
    } else if (window && vote <= 15) {
      window = false;
    }
    if (window) {
      // The start is set only when a segment begins; a window that reopens within the 80 frames
      // continues the old one.
      if (!inSegment) segmentStart = std::max<std::int64_t>(0, j - 35);
      silenceRun = 0;
    } else {
      if (!inSegment) continue;
      if (++silenceRun >= 80) {
        // The end lies 9 frames after the window closed. A later segment can't overlap it, as the
        // earliest next start is j + 1 - 35.
        emit(segmentStart, j - 70);
        inSegment = false;
        continue;
      }
    }
    // Also reached in a silence run that is still too short to end the segment, so such a run
    // counts towards the 60 s.
    if (j - segmentStart >= 6000) {
      emit(segmentStart, j);
      inSegment = false;
      // Closing the window lets the vote reopen it on the next frame if speech goes on. That
      // segment again reaches back 35 frames, so it overlaps the one just cut.
      window = false;
    } else {
      inSegment = true;
      // A segment still open at the last frame ends at the frame count, trailing short silence
      // included.
      if (j == n - 1) emit(segmentStart, n);
    }
  }
  return segments;
}

}  // namespace sonwick
