/*
 * Loads the small variant's model functions and drives them frame by frame over one half-precision
 * key/value cache. The cache is filled by restoreKVCache or zeroed by resetKVCache; prefill then
 * appends conditioning rows at position_, and generateStep takes one more slot per call and
 * returns a latent, an end-of-speech score and a frame of audio. position_ counts cache slots and
 * mimiFrame_ counts decoder frames, so a text can restart the decoder while the cache stays. The
 * decoder's convolution tensors live in convState_, outside the model state, and are replaced by
 * the outputs of each step.
 */
#include "speech/tts/pockettts/small/PocketTtsSmallEngine.h"

#include <algorithm>
#include <cstring>

#include "speech/tts/pockettts/PocketTtsConstants.h"

namespace sonwick {

namespace fs = std::filesystem;
namespace ml = quillory::ml;

namespace {

using EngineError = PocketTtsSmallEngine::EngineError;

// The element count of a shape a model file or the constants declare; -1 for one without a count
// (a dimension fixed only at run time, or too large), which matches no expected count.
std::int64_t product(const std::vector<std::int64_t>& shape) { return ml::MultiArray::elementCount(shape).value_or(-1); }

// Copies the smaller of the two counts, so a long input is cut and a short one leaves zeros behind
// it: {0.25} for shape {1, 2} becomes {0.25, 0}.
ml::MultiArray floats(const ml::Shape& shape, std::span<const float> values) {
  ml::MultiArray array(shape, ml::ElementType::float32);
  const auto n = std::min<std::size_t>(values.size(), static_cast<std::size_t>(array.count()));
  // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (n > 0) std::memcpy(array.data(), values.data(), n * sizeof(float));
  return array;
}

ml::MultiArray scalar(float value) { return floats({1}, std::span<const float>(&value, 1)); }

// Turns an absent output into an error that carries its name, so callers can use the result
// without a check.
ml::MultiArray output(const ml::FeatureProvider& result, const std::string& name) {
  auto value = result.featureValue(name);
  if (!value) throw EngineError::missingOutput(name);
  return *value;
}

}  // namespace

// The constructor is private, so errors come from these named factories, which keep each kind and
// its message together.
EngineError EngineError::missingOutput(const std::string& name) {
  return {Kind::missingOutput, "PocketTTS small: model output '" + name + "' missing"};
}
EngineError EngineError::stateBufferMismatch(const std::string& name, std::int64_t expected, std::int64_t actual) {
  return {Kind::stateBufferMismatch, "PocketTTS small: state buffer '" + name + "' has " + std::to_string(actual) +
                                         " elements, expected " + std::to_string(expected)};
}
// write uses this for access errors other than a wrong count, and read for each access error it
// catches.
EngineError EngineError::unsupportedStateLayout(const std::string& name) {
  return {Kind::unsupportedStateLayout, "PocketTTS small: state buffer '" + name + "' is not fp16"};
}
EngineError EngineError::perFrameModelMissing(PocketTtsSmallMimiPrecision precision) {
  return {Kind::perFrameModelMissing, "PocketTTS small: the per-frame models for mimiPrecision ." +
                                          std::string(precision == PocketTtsSmallMimiPrecision::fp32 ? "fp32"
                                                                                                      : "fp16Fused") +
                                          " are not loaded"};
}
// Raised while the engine is built when the decoder's description has no feature of that name,
// whether an input or an output was looked up.
EngineError EngineError::unexpectedInput(const std::string& name) {
  return {Kind::unexpectedInput, "PocketTTS small: mimi_decoder input '" + name + "' is not a multi-array"};
}
// An actual count of -1 means that the declared shape has no fixed count.
EngineError EngineError::outputShapeMismatch(const std::string& name, std::int64_t expected, std::int64_t actual) {
  return {Kind::outputShapeMismatch, "PocketTTS small: output '" + name + "' has " + std::to_string(actual) +
                                         " elements, expected " + std::to_string(expected)};
}

// The precision decides which pointers are filled: fp16Fused sets generateDecode, fp32 sets
// generate and mimiDecoder. The others stay null, and generateStep picks its path by whether
// generateDecode is set.
PocketTtsSmallModels PocketTtsSmallModels::load(const fs::path& directory, ml::ComputeUnits computeUnits,
                                                PocketTtsSmallMimiPrecision mimiPrecision,
                                                const ml::ModelLoader& loader) {
  const fs::path state = directory / "pocket_state.mlmodelc";
  const fs::path decoder = directory / "mimi_decoder.mlmodelc";
  // The overload of exists that takes an error code returns false instead of throwing, so a path
  // that cannot be examined is reported as a missing model too.
  std::error_code error;
  if (!fs::exists(state, error)) {
    throw PocketTTSError::modelNotFound("pocket_state.mlmodelc missing in " + directory.string());
  }
  const bool fused = mimiPrecision == PocketTtsSmallMimiPrecision::fp16Fused;
  if (!fused && !fs::exists(decoder, error)) {
    throw PocketTTSError::modelNotFound("mimi_decoder.mlmodelc missing in " + directory.string() +
                                        " (needed for mimiPrecision .fp32; re-download the pack or use .fp16Fused)");
  }
  // The functions come from the same model directory and differ in functionName alone, because
  // prefill and the per-frame function later run on one shared state.
  const auto function = [&](const char* name) {
    ml::ModelConfiguration configuration;
    configuration.computeUnits = computeUnits;
    configuration.functionName = name;
    return loader.load(state, configuration);
  };
  PocketTtsSmallModels models;
  models.mimiPrecision = mimiPrecision;
  models.prefill = function("prefill");
  if (fused) {
    models.generateDecode = function("generate_decode");
    // The engine makes its state from this function. resetMimiState writes the decoder's buffers
    // into that state, so the function chosen here has to declare them.
    models.stateSource = models.generateDecode;
  } else {
    models.generate = function("generate");
    // A second configuration keeps the caller's computeUnits from reaching the decoder.
    ml::ModelConfiguration cpu;
    cpu.computeUnits = ml::ComputeUnits::cpuOnly;
    models.mimiDecoder = loader.load(decoder, cpu);
    models.stateSource = models.generate;
  }
  return models;
}

// Members are initialised in the order the header declares them, and the initialiser of state_
// reads constants_ and models_. Moving state_ ahead of either would read an object that does not
// exist yet.
PocketTtsSmallEngine::PocketTtsSmallEngine(PocketTtsSmallModels models,
                                           std::shared_ptr<const PocketTtsSmallConstants> constants)
    : constants_(std::move(constants)),
      models_(std::move(models)),
      state_([&] {
        // The per-frame models are checked before the state is made, so a set that lacks one ends
        // in a named error here and not in a null call during a step.
        if (models_.mimiPrecision == PocketTtsSmallMimiPrecision::fp16Fused) {
          if (!models_.generateDecode) throw EngineError::perFrameModelMissing(models_.mimiPrecision);
        } else if (!models_.mimiDecoder || !models_.generate) {
          throw EngineError::perFrameModelMissing(models_.mimiPrecision);
        }
        return models_.stateSource;
      }(),
             ml::keyValueCacheBytes(constants_->arch().numLayers, bufferValues(), ml::ElementType::float16)) {
  const auto& arch = constants_->arch();
  if (models_.mimiPrecision == PocketTtsSmallMimiPrecision::fp16Fused) {
    // The fused function's convolution shapes are taken from the pack's constants; in fp32 they
    // come from the decoder's own description below.
    for (const auto& [name, shape] : constants_->state().mimiConvIO) convSpec_[name] = ml::Shape(shape.begin(), shape.end());
  } else {
    const auto& description = models_.mimiDecoder->description();
    const auto count = [&](const ml::FeatureDescription* feature, const std::string& name) {
      if (!feature) throw EngineError::unexpectedInput(name);
      return product(feature->shape);
    };
    // Element counts are compared, not dimensions, so {1, 2} and {2} both satisfy an ldim of 2.
    const auto expect = [&](const ml::FeatureDescription* feature, const std::string& name, std::int64_t expected) {
      const auto actual = count(feature, name);
      if (actual != expected) throw EngineError::outputShapeMismatch(name, expected, actual);
    };
    expect(description.input("latent"), "latent", arch.ldim);
    expect(description.input("phase"), "phase", constants_->state().mimiPhases);
    expect(description.output("audio"), "audio", arch.frameSize);
    // Each input besides latent and phase is taken as convolution state. It needs an output of the
    // same count, since generateStep feeds that output back as the next input: conv0_in is paired
    // with conv0_in_out.
    for (const auto& input : description.inputs) {
      if (input.name == "latent" || input.name == "phase") continue;
      const auto inCount = product(input.shape);
      const std::string out = input.name + "_out";
      const auto outCount = count(description.output(out), out);
      if (outCount != inCount) throw EngineError::outputShapeMismatch(out, inCount, outCount);
      convSpec_[input.name] = input.shape;
    }
  }
  zeroConvState();
}

// Gives the number of values in one layer's key buffer, or in its value buffer: 150 slots of 2
// heads of 2 make 600. The cast comes first so that the multiplication runs in 64 bits.
std::int64_t PocketTtsSmallEngine::bufferValues() const {
  const auto& arch = constants_->arch();
  return static_cast<std::int64_t>(constants_->state().kvCacheLen) * arch.numKvHeads * arch.headDim;
}

// Puts new arrays in place of the old ones, which may be outputs of an earlier step, and relies on
// a new MultiArray being zero-filled.
void PocketTtsSmallEngine::zeroConvState() {
  convState_.clear();
  for (const auto& [name, shape] : convSpec_) convState_[name] = ml::MultiArray(shape, ml::ElementType::float32);
}

// Translates the state's access errors into engine errors that name the buffer. The span has to
// match the buffer's length exactly; a short one is refused, not padded.
void PocketTtsSmallEngine::write(const std::string& name, std::span<const std::uint16_t> halves) {
  try {
    state_.writeHalves(name, halves);
  } catch (const ml::StateAccessError& error) {
    if (error.kind() == ml::StateAccessError::Kind::countMismatch) {
      throw EngineError::stateBufferMismatch(name, error.expected(), error.actual());
    }
    throw EngineError::unsupportedStateLayout(name);
  }
}

std::vector<std::uint16_t> PocketTtsSmallEngine::read(const std::string& name) const {
  try {
    return state_.readHalves(name);
  } catch (const ml::StateAccessError&) {
    throw EngineError::unsupportedStateLayout(name);
  }
}

// Starts the decoder afresh for a new text and leaves the key/value cache and position_ as they
// are. In fp32 convState_ is all that the decoder carries between frames; the fused function also
// keeps buffers in the model state.
void PocketTtsSmallEngine::resetMimiState() {
  if (models_.mimiPrecision == PocketTtsSmallMimiPrecision::fp16Fused) {
    for (const auto& [name, shape] : constants_->state().mimiState) {
      const std::vector<std::int64_t> dims(shape.begin(), shape.end());
      // The bit pattern 0 is 0.0 in half precision, so the zeros need no conversion.
      write(name, std::vector<std::uint16_t>(static_cast<std::size_t>(product(dims)), 0));
    }
  }
  zeroConvState();
  mimiFrame_ = 0;
}

// Overwrites the cache with raw half-precision buffers, one key and one value buffer per layer.
// Both layer counts are checked before the first write, so a cache of another depth is refused
// with nothing changed.
void PocketTtsSmallEngine::restoreKVCache(const std::vector<std::vector<std::uint16_t>>& kBuffers,
                                          const std::vector<std::vector<std::uint16_t>>& vBuffers, float position) {
  const int layers = constants_->arch().numLayers;
  if (static_cast<int>(kBuffers.size()) != layers || static_cast<int>(vBuffers.size()) != layers) {
    throw PocketTTSError::processingFailed("PocketTTS small: a saved cache of " + std::to_string(kBuffers.size()) +
                                           " layers for a model of " + std::to_string(layers));
  }
  for (int i = 0; i < layers; ++i) {
    write(PocketTtsStateEngine::kName(i), kBuffers[static_cast<std::size_t>(i)]);
    write(PocketTtsStateEngine::vName(i), vBuffers[static_cast<std::size_t>(i)]);
  }
  // Set after the writes, so the position moves only once each buffer is in place.
  position_ = position;
}

// One buffer of zeros serves all writes, because key and value buffers have the same length in
// each layer. mimiFrame_ is left alone.
void PocketTtsSmallEngine::resetKVCache() {
  const std::vector<std::uint16_t> zeros(static_cast<std::size_t>(bufferValues()), 0);
  for (int i = 0; i < constants_->arch().numLayers; ++i) {
    write(PocketTtsStateEngine::kName(i), zeros);
    write(PocketTtsStateEngine::vName(i), zeros);
  }
  position_ = 0;
}

// Reads the halves without converting them, so restoring the snapshot gives back the same bits.
// The position goes with them because the buffers alone do not tell how many slots are in use.
PocketTtsStateEngine::Fp16Snapshot PocketTtsSmallEngine::snapshotKVCache() const {
  PocketTtsStateEngine::Fp16Snapshot snapshot;
  for (int i = 0; i < constants_->arch().numLayers; ++i) {
    snapshot.kBuffers.push_back(read(PocketTtsStateEngine::kName(i)));
    snapshot.vBuffers.push_back(read(PocketTtsStateEngine::vName(i)));
  }
  snapshot.position = position_;
  return snapshot;
}

// Converts a voice to the form restoreKVCache takes, without touching the engine's own cache or
// position.
PocketTtsStateEngine::Fp16Snapshot PocketTtsSmallEngine::voiceSnapshot(const PocketTtsSmallVoice& voice) const {
  const int layers = constants_->arch().numLayers;
  if (static_cast<int>(voice.kLayers.size()) != layers || voice.vLayers.size() != voice.kLayers.size()) {
    throw PocketTTSError::processingFailed("voice " + voice.name + " has " + std::to_string(voice.kLayers.size()) +
                                           " layers, model has " + std::to_string(layers));
  }
  // A prompt that fills the cache exactly is accepted here (150 of 150 slots), though no
  // generateStep can follow it.
  if (voice.promptLength > constants_->state().kvCacheLen) {
    throw PocketTTSError::processingFailed("voice " + voice.name + " prompt length " +
                                           std::to_string(voice.promptLength) + " exceeds the KV cache");
  }
  const auto size = static_cast<std::size_t>(bufferValues());
  // Brings each layer to the exact length write demands: a layer holding just 2.0 becomes that
  // value as a half and 599 zeros, and a longer one is cut.
  const auto convert = [&](const std::vector<float>& layer) {
    std::vector<std::uint16_t> buffer(size, 0);
    const std::size_t n = std::min(size, layer.size());
    std::transform(layer.begin(), layer.begin() + static_cast<std::ptrdiff_t>(n), buffer.begin(), ml::floatToHalf);
    return buffer;
  };
  PocketTtsStateEngine::Fp16Snapshot snapshot;
  for (const auto& layer : voice.kLayers) snapshot.kBuffers.push_back(convert(layer));
  for (const auto& layer : voice.vLayers) snapshot.vBuffers.push_back(convert(layer));
  snapshot.position = static_cast<float>(voice.promptLength);
  return snapshot;
}

// Appends count rows in pieces of at most condPrefillTMax, each starting at the position the piece
// before it reached. With pieces of 64, 130 rows go in as 64, 64 and 2.
void PocketTtsSmallEngine::prefill(std::span<const float> conditioning, std::int64_t count) {
  if (count < 1) return;
  const auto p = static_cast<std::int64_t>(position_);
  const int capacity = constants_->state().kvCacheLen;
  // The whole request is checked before the first piece runs, so a refusal leaves the cache as it
  // was. At position 120 of 150, 40 rows are refused and 30 fit.
  if (p + count > capacity) {
    throw PocketTTSError::processingFailed("PocketTTS small: conditioning (" + std::to_string(p) + " + " +
                                           std::to_string(count) + ") exceeds the " + std::to_string(capacity) +
                                           "-slot KV cache");
  }
  const std::int64_t width = constants_->arch().dModel;
  const std::int64_t rows = constants_->state().condPrefillTMax;  // 1 or more, as loading holds it
  for (std::int64_t start = 0; start < count;) {
    const std::int64_t n = std::min(rows, count - start);
    // The input keeps its full height even for a short last piece, and valid_len tells the model
    // how many rows count. A new array per piece keeps earlier rows out of the padding.
    ml::MultiArray piece({1, rows, width}, ml::ElementType::float32);
    // The caller may pass fewer values than count rows need. What is absent stays zero, and the
    // test for a positive remainder keeps the pointer within the span.
    const std::int64_t available = static_cast<std::int64_t>(conditioning.size()) - start * width;
    if (available > 0) {
      std::memcpy(piece.data(), conditioning.data() + start * width,
                  static_cast<std::size_t>(std::min(available, n * width)) * sizeof(float));
    }
    ml::DictionaryFeatureProvider inputs;
    inputs.set("conditioning", piece);
    inputs.set("valid_len", scalar(static_cast<float>(n)));
    inputs.set("position", scalar(position_));
    const auto result = models_.prefill->predict(inputs, state_);
    // A position reported by the model takes precedence; without one, the rows just given are
    // added.
    if (const auto next = result.featureValue("new_position")) {
      position_ = static_cast<float>(next->value(0));
    } else {
      position_ += static_cast<float>(n);
    }
    start += n;
  }
}

// Extra elements are ignored and too few are an error, so the result has exactly n values.
std::vector<float> PocketTtsSmallEngine::take(const ml::MultiArray& array, const std::string& name,
                                              std::int64_t n) const {
  if (array.count() < n) throw EngineError::outputShapeMismatch(name, n, array.count());
  std::vector<float> values(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) values[static_cast<std::size_t>(i)] = static_cast<float>(array.value(i));
  return values;
}

// Makes one frame: it runs the per-frame function at position_, decodes the latent to audio, then
// keeps the convolution outputs and advances both counters. Short spans are zero-filled, so empty
// ones are allowed.
PocketTtsSmallEngine::Step PocketTtsSmallEngine::generateStep(std::span<const float> sequence,
                                                              std::span<const float> latentInit) {
  const auto p = static_cast<std::int64_t>(position_);
  // A step needs one free slot: in a cache of 150 it runs at position 149 and is refused at 150.
  if (p + 1 > constants_->state().kvCacheLen) {
    throw PocketTTSError::processingFailed("PocketTTS small: KV cache exhausted at position " + std::to_string(p));
  }
  const auto& arch = constants_->arch();
  const auto& info = constants_->state();
  const std::int64_t ldim = arch.ldim;
  // Below mimiPhases for every frame: loading holds the phases to twice the frames of the ring.
  const int phase = info.mimiPhase(mimiFrame_);
  // The phase goes in as a one-hot row: phase 2 of 8 is 0 0 1 0 0 0 0 0.
  ml::MultiArray phaseInput({1, info.mimiPhases}, ml::ElementType::float32);
  phaseInput.setValue(phase, 1.0);

  ml::DictionaryFeatureProvider inputs;
  inputs.set("sequence", floats({1, 1, ldim}, sequence));
  inputs.set("latent_init", floats({1, ldim}, latentInit));
  inputs.set("position", scalar(position_));
  Step step;
  ml::DictionaryFeatureProvider decoded;
  if (models_.generateDecode) {
    inputs.set("phase", phaseInput);
    for (const auto& [name, value] : convState_) inputs.set(name, value);
    decoded = models_.generateDecode->predict(inputs, state_);
    const auto latent = output(decoded, "latent_final");
    const auto eos = output(decoded, "is_eos");
    step.latent = take(latent, "latent_final", ldim);
    step.eos = static_cast<float>(eos.value(0));
    // Called for its check alone, so that a missing audio output is reported before convState_
    // changes.
    output(decoded, "audio");
  } else {  // fp32: construction holds generate and mimiDecoder present
    const auto result = models_.generate->predict(inputs, state_);
    const auto latent = output(result, "latent_final");
    const auto eos = output(result, "is_eos");
    step.latent = take(latent, "latent_final", ldim);
    step.eos = static_cast<float>(eos.value(0));
    ml::DictionaryFeatureProvider decoderInputs;
    // The stand-alone decoder gets the latent just copied into step, and no model state: what it
    // remembers comes in through convState_.
    decoderInputs.set("latent", floats({1, ldim}, step.latent));
    decoderInputs.set("phase", phaseInput);
    for (const auto& [name, value] : convState_) decoderInputs.set(name, value);
    decoded = models_.mimiDecoder->predict(decoderInputs);
    output(decoded, "audio");
  }
  // Each output becomes the input of the same name for the next frame. Without this the decoder
  // would start from its old state at each frame.
  for (auto& [name, value] : convState_) value = output(decoded, name + "_out");
  position_ += 1.0f;
  ++mimiFrame_;
  step.audio = take(output(decoded, "audio"), "audio", arch.frameSize);
  return step;
}

}  // namespace sonwick
