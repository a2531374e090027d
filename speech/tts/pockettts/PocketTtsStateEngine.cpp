/*
 * Drives a transformer whose key/value cache lives in one model state shared by the prefill and
 * generate functions. A voice enters either by prefilling its rows or by restoring a snapshot,
 * text rows are prefilled after it, and generation then adds one row per step. The model is told
 * where to write through `position_`, so the cache contents and that counter have to move
 * together. `snapshot` and `restore` carry both, which lets a caller return to the same voice
 * before each chunk of text.
 */
#include "speech/tts/pockettts/PocketTtsStateEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "speech/tts/pockettts/PocketTtsConstants.h"
#include "speech/tts/pockettts/PocketTtsKVCacheState.h"

namespace sonwick {

namespace ml = quillory::ml;

namespace {

std::string describe(PocketTtsStateEngine::StateError::Kind kind, const std::string& name, std::int64_t expected,
                     std::int64_t actual) {
  using Kind = PocketTtsStateEngine::StateError::Kind;
  switch (kind) {
    // For a mismatch, `expected` is printed as the count given and `actual` as the count the
    // buffer holds; the other kinds pass zero for both.
    case Kind::stateBufferMismatch:
      return "state buffer " + name + " holds " + std::to_string(actual) + " values, " + std::to_string(expected) +
             " given";
    case Kind::unsupportedStateLayout: return "state buffer " + name + " is not float16";
    case Kind::missingOutput: return "missing output " + name;
  }
  return name;
}

// [1, ...] float32 from the first values of `source`; the rest stays zero.
ml::MultiArray filled(const ml::Shape& shape, std::span<const float> source) {
  ml::MultiArray array(shape, ml::ElementType::float32);
  // A source longer than the array is cut to fit, and an empty one skips the copy.
  const auto n = std::min<std::size_t>(source.size(), static_cast<std::size_t>(array.count()));
  if (n > 0) std::memcpy(array.data(), source.data(), n * sizeof(float));
  return array;
}

ml::MultiArray scalar(float value) { return filled({1}, std::span<const float>(&value, 1)); }

ml::MultiArray required(const ml::FeatureProvider& result, const std::string& name) {
  auto value = result.featureValue(name);
  if (!value) throw PocketTtsStateEngine::StateError::missingOutput(name);
  return *value;
}

// The finite check has to precede the cast, since converting NaN or infinity to an integer is
// undefined. A fraction is dropped towards zero, so 121.9 counts as 121.
std::int64_t truncated(float position) {
  if (!std::isfinite(position)) {
    throw PocketTTSError::processingFailed("PocketTTS state position is not finite");
  }
  return static_cast<std::int64_t>(position);
}

}  // namespace

PocketTtsStateEngine::StateError::StateError(Kind kind, std::string name, std::int64_t expected, std::int64_t actual)
    : std::runtime_error(describe(kind, name, expected, actual)),
      kind_(kind),
      name_(std::move(name)),
      expected_(expected),
      actual_(actual) {}

PocketTtsStateEngine::StateError PocketTtsStateEngine::StateError::stateBufferMismatch(const std::string& name,
                                                                                       std::int64_t expected,
                                                                                       std::int64_t actual) {
  return {Kind::stateBufferMismatch, name, expected, actual};
}
PocketTtsStateEngine::StateError PocketTtsStateEngine::StateError::unsupportedStateLayout(const std::string& name) {
  return {Kind::unsupportedStateLayout, name, 0, 0};
}
PocketTtsStateEngine::StateError PocketTtsStateEngine::StateError::missingOutput(const std::string& name) {
  return {Kind::missingOutput, name, 0, 0};
}

// `state_` is built from the member `models_`, as the parameter has already been moved from; this
// relies on `models_` being declared before `state_`.
PocketTtsStateEngine::PocketTtsStateEngine(PocketTtsStateModels models, int layers)
    : models_(std::move(models)),
      state_(models_.generate,
             ml::keyValueCacheBytes(layers, std::int64_t{PocketTtsConstants::kvCacheMaxLen} * PocketTtsConstants::transformerDim,
                                    ml::ElementType::float16)),
      layers_(layers) {}

void PocketTtsStateEngine::write(const std::string& name, std::span<const std::uint16_t> halves) {
  try {
    state_.writeHalves(name, halves);
  } catch (const ml::StateAccessError& error) {
    if (error.kind() == ml::StateAccessError::Kind::countMismatch) {
      throw StateError::stateBufferMismatch(name, error.expected(), error.actual());
    }
    // Access errors other than a count mismatch are all reported as an unsupported layout.
    throw StateError::unsupportedStateLayout(name);
  }
}

void PocketTtsStateEngine::restore(const Fp16Snapshot& snapshot) {
  const auto layers = static_cast<std::size_t>(layers_);
  // Both layer counts are compared before the first write, so a snapshot refused here leaves the
  // cache and position untouched.
  if (snapshot.kBuffers.size() != layers || snapshot.vBuffers.size() != layers) {
    throw PocketTTSError::processingFailed("PocketTTS state snapshot holds " +
                                           std::to_string(snapshot.kBuffers.size()) + " layers, the model " +
                                           std::to_string(layers_));
  }
  for (int i = 0; i < layers_; ++i) {
    write(kName(i), snapshot.kBuffers[static_cast<std::size_t>(i)]);
    write(vName(i), snapshot.vBuffers[static_cast<std::size_t>(i)]);
  }
  // Taken last, so the position changes only once all the buffers have been written.
  position_ = snapshot.position;
}

void PocketTtsStateEngine::reset() {
  const std::vector<std::uint16_t> zeros(static_cast<std::size_t>(bufferValues), 0);
  for (int i = 0; i < layers_; ++i) {
    write(kName(i), zeros);
    write(vName(i), zeros);
  }
  position_ = 0;
}

PocketTtsStateEngine::Fp16Snapshot PocketTtsStateEngine::snapshot() const {
  Fp16Snapshot snapshot;
  for (int i = 0; i < layers_; ++i) {
    // Keys and values are appended in layer order, so index i in either list is layer i, as
    // `restore` expects.
    for (const auto& [name, buffers] : {std::pair{kName(i), &snapshot.kBuffers}, std::pair{vName(i), &snapshot.vBuffers}}) {
      try {
        buffers->push_back(state_.readHalves(name));
      } catch (const ml::StateAccessError&) {
        throw StateError::unsupportedStateLayout(name);
      }
    }
  }
  snapshot.position = position_;
  return snapshot;
}

void PocketTtsStateEngine::prefill(std::span<const float> conditioning, std::int64_t count) {
  if (count < 1) return;
  // The whole count is checked before the first chunk runs, so a refusal leaves the cache as it
  // was instead of half filled.
  PocketTtsKVCacheState::checkCapacity(truncated(position_), count);
  const std::int64_t rowValues = width;
  for (std::int64_t start = 0; start < count;) {
    // With a count of 300 the loop predicts twice, with n = 256 and then n = 44.
    const std::int64_t n = std::min(count - start, prefillChunk);
    // The input keeps its 256-row shape even for a short last chunk, with `valid_len` giving the
    // rows that count. A new array per pass keeps the previous chunk's values out of the unused
    // rows.
    ml::MultiArray rows({1, prefillChunk, width}, ml::ElementType::float32);
    // This goes negative once the chunk starts beyond the supplied values. For a count of 300 with
    // only 200 rows given, the first pass copies 200 rows and leaves 56 at zero, and the second
    // copies nothing and sends 44 zero rows.
    const std::int64_t available = static_cast<std::int64_t>(conditioning.size()) - start * rowValues;
    if (available > 0) {
      std::memcpy(rows.data(), conditioning.data() + start * rowValues,
                  static_cast<std::size_t>(std::min(available, n * rowValues)) * sizeof(float));
    }
    ml::DictionaryFeatureProvider inputs;
    inputs.set("conditioning", rows);
    inputs.set("valid_len", scalar(static_cast<float>(n)));
    inputs.set("position", scalar(position_));
    const auto result = models_.prefill->predict(inputs, state_);
    // The model's own counter wins when it is returned; otherwise the position advances by the
    // rows sent. The next chunk, and later generation, start from whichever was stored.
    if (const auto next = result.featureValue("new_position")) {
      const auto value = static_cast<float>(next->value(0));
      // A counter that is not a number would make every later capacity check meaningless.
      if (!std::isfinite(value)) throw PocketTTSError::processingFailed("PocketTTS prefill new_position is not finite");
      position_ = value;
    } else {
      position_ += static_cast<float>(n);
    }
    start += n;
  }
}

PocketTtsStateEngine::Step PocketTtsStateEngine::generate(std::span<const float> sequence,
                                                          std::span<const float> latentInit) {
  // One step fills one cache row, so room for a single row is enough.
  PocketTtsKVCacheState::checkCapacity(truncated(position_), 1);
  ml::DictionaryFeatureProvider inputs;
  inputs.set("sequence", filled({1, 1, latentWidth}, sequence));
  inputs.set("latent_init", filled({1, latentWidth}, latentInit));
  inputs.set("position", scalar(position_));
  const auto result = models_.generate->predict(inputs, state_);
  // Both outputs are fetched before the position moves, so a missing one throws with `position_`
  // still at its old value.
  const auto latent = required(result, "latent_final");
  const auto eos = required(result, "is_eos");
  position_ += 1.0f;
  Step step;
  step.latent.resize(static_cast<std::size_t>(latentWidth));
  // A shorter latent leaves the remaining values at zero, and a longer one is cut to 32.
  const auto n = std::min<std::int64_t>(latent.count(), latentWidth);
  for (std::int64_t i = 0; i < n; ++i) step.latent[static_cast<std::size_t>(i)] = static_cast<float>(latent.value(i));
  step.eosLogit = static_cast<float>(eos.value(0));
  return step;
}

PocketTtsStateEngine::Fp16Snapshot PocketTtsStateEngine::fromVoiceCache(
    const std::vector<PocketTtsVoiceCacheSnapshot::LayerCache>& layers, std::int64_t seqLen, int layerCount) {
  if (static_cast<std::int64_t>(layers.size()) != layerCount) {
    throw PocketTTSError::processingFailed("voice snapshot layer count " + std::to_string(layers.size()) +
                                           " != model layer count " + std::to_string(layerCount));
  }
  if (seqLen > capacity) {
    throw PocketTTSError::processingFailed("voice snapshot seqLen " + std::to_string(seqLen) + " exceeds capacity " +
                                           std::to_string(capacity));
  }
  // Negative lengths must be refused before the product below is converted to an unsigned size,
  // where they would become huge.
  if (seqLen < 0) throw PocketTTSError::processingFailed("voice snapshot seqLen " + std::to_string(seqLen));
  Fp16Snapshot snapshot;
  // Number of values in the keys alone, and again in the values. A `seqLen` of 120 gives 120 *
  // 1024 = 122,880, so each layer must hold exactly 245,760 floats; a `seqLen` of 0 requires empty
  // caches.
  const auto half = static_cast<std::size_t>(seqLen * width);
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const auto& cache = layers[i].cache;
    if (cache.size() != 2 * half) {
      throw PocketTTSError::processingFailed("voice snapshot layer " + std::to_string(i) + " has " +
                                             std::to_string(cache.size()) + " floats, expected " +
                                             std::to_string(2 * half));
    }
    // Both buffers get the full 524,288 values, as `reset` also writes, and rows from `seqLen` on
    // stay zero. `v` is copied from `k` while `k` is still all zeros, so the order of these lines
    // matters.
    std::vector<std::uint16_t> k(static_cast<std::size_t>(bufferValues), 0), v(k);
    std::transform(cache.begin(), cache.begin() + static_cast<std::ptrdiff_t>(half), k.begin(), ml::floatToHalf);
    std::transform(cache.begin() + static_cast<std::ptrdiff_t>(half), cache.end(), v.begin(), ml::floatToHalf);
    snapshot.kBuffers.push_back(std::move(k));
    snapshot.vBuffers.push_back(std::move(v));
  }
  // `layers` can be empty here only when `layerCount` is 0, because the counts were compared
  // above.
  snapshot.position = layers.empty() ? 0.0f : static_cast<float>(layers.front().offset);
  return snapshot;
}

}  // namespace sonwick
