/*
 * Loads a chain of speech models, compiling them from their packages when needed, and runs them to
 * turn token ids and a style vector into audio samples. The constructor fills one map of models by
 * key, and synthesize passes through it in a fixed order: text encoder, durations, alignment,
 * prosody, then one of two vocoder paths. Models with a static input size exist in several
 * buckets; the smallest that fits is taken, its input padded and its output cut back. Model runs
 * go through predict, which adapts element types, honours cancellation and records the time.
 */
#include "speech/tts/kokoro/KokoroAneV3Pipeline.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <set>

#include "platform/errors/DomainError.h"
#include "platform/json/Uuid.h"
#include "speech/tts/kokoro/KokoroAneArrays.h"
#include "speech/tts/kokoro/KokoroAneConstants.h"
#include "speech/tts/kokoro/KokoroAneV3Assets.h"
#include "speech/tts/kokoro/KokoroAneV3Error.h"
#include "speech/tts/shared/KokoroAneError.h"

namespace sonwick {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
namespace A = KokoroAneArrays;
using ml::ElementType;
using ml::MultiArray;
using ml::Shape;

namespace {

constexpr int bertWidth = 768;
constexpr int frameCap = KokoroAneConstants::maxAcousticFrames;
constexpr int samplesPerFrame = KokoroAneConstants::samplesPerFrame;
constexpr float generatorWeight = 0.0009765625F;  // 2^-10

void removeIfPresent(const fs::path& path) {
  std::error_code error;
  fs::remove_all(path, error);
}

// Treats an absent output and an invalid array alike, and names the output in the error.
MultiArray output(const ml::DictionaryFeatureProvider& outputs, const std::string& name) {
  auto value = outputs.featureValue(name);
  if (!value || !value->valid()) throw KokoroAneV3Error::missingOutput(name);
  return *value;
}

std::optional<MultiArray> optionalOutput(const ml::DictionaryFeatureProvider& outputs, const std::string& name) {
  auto value = outputs.featureValue(name);
  if (!value || !value->valid()) return std::nullopt;
  return value;
}

MultiArray half(const MultiArray& array) { return A::convertToFloat16(array.shape(), array); }
MultiArray single(const MultiArray& array) { return A::convertToFloat32(array.shape(), array); }

// Float32 of `value` over `shape`; `predict` converts it to the type the model declares.
MultiArray filled(const Shape& shape, float value) {
  // The element count has to be known before the vector is allocated; without a count there is
  // nothing to size it by.
  const auto count = ml::MultiArray::elementCount(shape);
  if (!count) throw std::invalid_argument("the multi-array shape is too large to address");
  return A::makeFloat32Array(shape, std::vector<float>(static_cast<std::size_t>(*count), value));
}

// Ones for the real frames, then zeros up to the bucket size: length 4 with 3 ones gives 1, 1, 1,
// 0. A count above length is cut to length, so the fill stays inside the vector.
MultiArray frameMask(std::int64_t length, std::int64_t ones) {
  std::vector<float> values(static_cast<std::size_t>(length), 0.0F);
  std::fill_n(values.begin(), std::min(ones, length), 1.0F);
  return A::makeFloat16Array({1, 1, length}, values);
}

// The range is checked before the cast, because converting NaN or a value too large for the
// integer type is undefined. A token keeps at least one frame: 0.3 rounds to 0 and becomes 1,
// while 2.5 rounds to 3. The limit here is for one token; synthesize checks the sum.
std::int32_t roundedDuration(float value) {
  if (std::isnan(value) || std::isinf(value) || value < 0 || value > static_cast<float>(frameCap)) {
    throw KokoroAneV3Error::invalidInput("Invalid predicted durations");
  }
  return std::max<std::int32_t>(1, static_cast<std::int32_t>(std::round(value)));
}

}  // namespace

KokoroAneV3Pipeline::KokoroAneV3Pipeline(const fs::path& baseDirectory, const fs::path& fastDirectory,
                                         const fs::path& decoderDirectory, const KokoroAneComputeUnits& computeUnits,
                                         const ml::ModelLoader& loader)
    : loader_(loader) {
  // The buckets are listed before any model is loaded, so a folder without them fails before the
  // slow work of compiling.
  albertBuckets_ = bucketSizes(fastDirectory, "KokoroAlbert_", KokoroAneConstants::maxInputTokens);
  if (albertBuckets_.empty()) throw KokoroAneV3Error::missingModel("Static buckets");
  for (const auto stage : kokoroAneStage::allCases) {
    std::string key(kokoroAneStage::rawValue(stage));
    key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    // Three stages take their model from a file with the suffix _v2. The suffix stays out of the
    // map key, so synthesize asks for these stages by their plain names.
    const bool v2 = stage == KokoroAneStage::prosody || stage == KokoroAneStage::noise || stage == KokoroAneStage::tail;
    models_[key] = loadModel(baseDirectory, "Kokoro" + key + (v2 ? "_v2" : ""), computeUnits.forStage(stage), true);
  }
  // The bucketed encoders run on the CPU and Neural Engine whatever units the caller chose for the
  // stages.
  for (const int n : albertBuckets_) {
    models_["Albert_" + std::to_string(n)] =
        loadModel(fastDirectory, "KokoroAlbert_" + std::to_string(n), ComputeUnits::cpuAndNeuralEngine, false);
  }
  // The fast vocoder is prepared only when the tail stage is set to CPU and GPU. Otherwise source_
  // and decoderBuckets_ stay empty, decoderDirectory is not read, and synthesize takes the Noise,
  // Vocoder and Tail path.
  if (computeUnits.tail != ComputeUnits::cpuAndGPU) return;
  source_ = KokoroAneV3NativeSource::load(fastDirectory / "native-source.json");
  decoderBuckets_ = bucketSizes(decoderDirectory, "KokoroDecoderPre_", frameCap);
  if (decoderBuckets_.empty()) throw KokoroAneV3Error::missingModel("Static buckets");
  for (const int n : decoderBuckets_) {
    models_["Decoder_" + std::to_string(n)] =
        loadModel(decoderDirectory, "KokoroDecoderPre_" + std::to_string(n), ComputeUnits::cpuAndNeuralEngine, false);
  }
  models_["SourceGenerator"] = loadModel(fastDirectory, "KokoroSourceGenerator", ComputeUnits::cpuAndGPU, false);
}

std::vector<int> KokoroAneV3Pipeline::bucketSizes(const fs::path& folder, const std::string& prefix, int largest) {
  // The set gives two things that callers need: ascending order, so that the first bucket that
  // fits is the smallest, and one entry for a bucket present both as a package and compiled.
  std::set<int> sizes;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const fs::path& path = entry.path();
    const std::string extension = path.extension().string();
    const std::string name = path.filename().string();
    // A staging folder of loadModel ends in a UUID after .mlmodelc, so its extension differs and a
    // leftover one is not taken for a bucket.
    if ((extension != ".mlpackage" && extension != ".mlmodelc") || !name.starts_with(prefix)) continue;
    const std::string rest = path.stem().string().substr(prefix.size());
    int value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    // Names with anything but a number after the prefix are skipped, not refused: a rest of "64"
    // counts, while "64_old" stops at the underscore and is passed over.
    if (error == std::errc::invalid_argument || end != rest.data() + rest.size()) continue;
    // A bucket sizes the padded inputs of its model; one past the range of int keeps the value 0
    // and is refused with the others.
    if (value < 1 || value > largest) {
      throw KokoroAneV3Error::invalidInput("Bucket " + name + " is outside 1..." + std::to_string(largest));
    }
    sizes.insert(value);
  }
  return {sizes.begin(), sizes.end()};
}

// Uses the compiled model if it loads, and otherwise compiles the package beside it and loads the
// result. Without either, the error names the model.
std::shared_ptr<ml::Model> KokoroAneV3Pipeline::loadModel(const fs::path& folder, const std::string& name,
                                                          ml::ComputeUnits units, bool allowLowPrecision) {
  ml::ModelConfiguration configuration;
  configuration.computeUnits = units;
  configuration.allowLowPrecisionAccumulationOnGPU = allowLowPrecision;
  const fs::path compiled = folder / (name + ".mlmodelc");
  const fs::path package = folder / (name + ".mlpackage");
  std::error_code error;
  if (KokoroAneV3Assets::isCompiledModel(compiled)) {
    try {
      return loader_.load(compiled, configuration);
    } catch (const std::exception&) {
      removeIfPresent(compiled);
      if (!fs::exists(package, error)) throw;
    }
  } else if (fs::exists(fs::symlink_status(compiled, error))) {
    removeIfPresent(compiled);
  }
  if (!fs::exists(package, error)) throw KokoroAneV3Error::missingModel(name);
  // Each compilation works in its own folder; the first one moved into place wins and a later
  // one uses the winner's result.
  const fs::path staging = compiled.string() + "." + quillory::Uuid::random().string();
  try {
    ml::compileModel(package, staging);
  } catch (...) {
    removeIfPresent(staging);
    throw;
  }
  fs::rename(staging, compiled, error);
  // A failed rename is an error only if nothing is at the target. If another compilation got there
  // first, its result is loaded and the staging folder is removed below.
  if (error && !fs::exists(compiled)) {
    removeIfPresent(staging);
    throw fs::filesystem_error("Cannot move the compiled model into place", staging, compiled, error);
  }
  removeIfPresent(staging);
  return loader_.load(compiled, configuration);
}

// Runs one model and returns its outputs. Arrays are first brought to the float type the model
// declares, so callers may pass either precision. The time stored under the key is in milliseconds
// and includes this conversion; a run that throws stores none.
ml::DictionaryFeatureProvider KokoroAneV3Pipeline::predict(const std::string& key,
                                                           std::map<std::string, MultiArray> inputs, Timings& timings,
                                                           std::stop_token stop) {
  const auto found = models_.find(key);
  if (found == models_.end()) throw KokoroAneV3Error::missingModel(key);
  ml::Model& model = *found->second;
  const auto started = std::chrono::steady_clock::now();
  for (auto& [name, array] : inputs) {
    const auto* declared = model.description().input(name);
    // An input the model does not declare is passed on unchanged.
    if (!declared) continue;
    if (declared->elementType == ElementType::float16 && array.elementType() != ElementType::float16) {
      array = half(array);
    } else if (declared->elementType == ElementType::float32 && array.elementType() != ElementType::float32) {
      array = single(array);
    }
  }
  // The last point at which a stop takes effect for this model: the token is not handed to the
  // prediction, so a later request is noticed at the next call.
  if (stop.stop_requested()) throw quillory::CancelledError();
  auto outputs = model.predict(ml::DictionaryFeatureProvider(std::move(inputs)));
  timings[key] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  return outputs;
}

// Changes the last axis to length by cutting or extending it and keeps the rows: {1, 2, 5} with
// length 3 becomes {1, 2, 3} with the first three columns. synthesize uses it both to pad to a
// bucket and to cut the result back.
MultiArray KokoroAneV3Pipeline::resized(const MultiArray& array, std::int64_t length) {
  const auto rank = array.rank();
  // Float16 is required because the values are copied below as raw 16-bit patterns, without
  // conversion.
  if ((rank != 2 && rank != 3) || array.shape()[0] != 1 || array.elementType() != ElementType::float16 || length <= 0) {
    throw KokoroAneV3Error::invalidInput("Invalid resize shape");
  }
  Shape shape = array.shape();
  const std::int64_t old = shape.back();
  shape.back() = length;
  MultiArray out = A::makeAlignedArray(shape, ElementType::float16);
  const std::int64_t rows = rank == 2 ? 1 : shape[1];
  // The source is read through its strides, since a model's output may have gaps between rows. The
  // destination is addressed as packed rows of length columns. A rank 2 array has a single row, so
  // its row stride does not matter.
  const std::int64_t rowStride = rank == 2 ? 0 : array.strides()[1];
  const std::int64_t columnStride = array.strides().back();
  const auto* source = array.dataAs<const std::uint16_t>();
  auto* destination = out.dataAs<std::uint16_t>();
  const std::int64_t columns = std::min(length, old);
  for (std::int64_t i = 0; i < rows; ++i) {
    for (std::int64_t j = 0; j < columns; ++j) destination[i * length + j] = source[i * rowStride + j * columnStride];
  }
  return out;
}

KokoroAneV3Pipeline::Output KokoroAneV3Pipeline::synthesize(std::span<const std::int32_t> inputIds,
                                                            std::span<const float> style,
                                                            const std::vector<KokoroAnePauses::Span>& pauses,
                                                            float speed, std::stop_token stop) {
  Output result;
  // A reference into the result, so the times that predict records are returned with the audio.
  Timings& timings = result.timings;
  const auto tokens = static_cast<std::int64_t>(inputIds.size());
  const MultiArray ids = A::makeInt32Array({1, tokens}, inputIds);
  const std::vector<std::int32_t> ones(inputIds.size(), 1);
  const MultiArray mask = A::makeInt32Array({1, tokens}, ones);
  // The style vector must hold 256 values, as subspan does not check its range. The second half
  // goes to the duration and prosody models, the first half to the vocoder stages.
  const MultiArray styleS = A::makeFloat16Array({1, 128}, style.subspan(128, 128));
  const MultiArray styleTimbre = A::makeFloat16Array({1, 128}, style.subspan(0, 128));
  const float speedValue[] = {speed};
  const MultiArray speedArray = A::makeFloat16Array({1}, speedValue);

  // Text encoder: the smallest bucket that fits, padded and masked, its output cut back.
  MultiArray bertDur;
  // With buckets of 64 and 128, 70 tokens take 128: 58 zeros are appended and the mask has 70
  // ones. Input longer than the largest bucket goes to the model without a bucket in the else
  // branch.
  const auto bucket = std::find_if(albertBuckets_.begin(), albertBuckets_.end(), [&](int n) { return n >= tokens; });
  if (bucket != albertBuckets_.end()) {
    const int n = *bucket;
    std::vector<std::int32_t> padded(inputIds.begin(), inputIds.end());
    padded.resize(n, 0);
    std::vector<std::int32_t> paddedMask(n, 0);
    std::fill_n(paddedMask.begin(), tokens, 1);
    const auto out = predict("Albert_" + std::to_string(n),
                             {{"input_ids", A::makeInt32Array({1, n}, padded)},
                              {"attention_mask", A::makeInt32Array({1, n}, paddedMask)}},
                             timings, stop);
    std::vector<float> values = A::floatValues(output(out, "bert_dur"));
    // The token axis comes before the width, so the real tokens are a prefix of the flat values:
    // 70 tokens keep 70 * 768 = 53760 values and the padding falls away. The size is checked first
    // because resize would fill a short output with zeros.
    const auto kept = static_cast<std::size_t>(tokens * bertWidth);
    if (values.size() < kept) throw KokoroAneV3Error::invalidInput("Invalid text encoder output");
    values.resize(kept);
    bertDur = A::makeFloat16Array({1, tokens, bertWidth}, values);
  } else {
    const auto out = predict("Albert", {{"input_ids", ids}, {"attention_mask", mask}}, timings, stop);
    bertDur = half(output(out, "bert_dur"));
  }

  auto out = predict("PostAlbert",
                     {{"bert_dur", bertDur}, {"input_ids", ids}, {"attention_mask", mask}, {"style_s", styleS},
                      {"speed", speedArray}},
                     timings, stop);
  const std::vector<float> predicted = A::floatValues(output(out, "duration"));
  // Later steps pair durations with tokens by index, so the counts must agree.
  if (predicted.size() != inputIds.size()) throw KokoroAneV3Error::invalidInput("Invalid predicted durations");
  std::vector<std::int32_t> durations;
  durations.reserve(predicted.size());
  for (const float value : predicted) durations.push_back(roundedDuration(value));
  // d and t_en are taken now because out is reused for the result of the next model.
  const MultiArray d = half(output(out, "d"));
  const MultiArray tEn = half(output(out, "t_en"));

  const std::vector<KokoroAnePauses::Range> silent = KokoroAnePauses::applyToDurations(pauses, durations);
  // Summed after the pause step, so that any change it makes to the durations counts towards the
  // cap. The wide type keeps the sum itself from overflowing.
  long long total = 0;
  for (const auto value : durations) total += value;
  if (total > frameCap) throw KokoroAneError::acousticFramesExceedCap(total, frameCap);
  if (durations.empty() || total < 2) throw KokoroAneV3Error::invalidInput("Expected at least 2 acoustic frames");
  const std::int64_t frames = total;

  out = predict("Alignment", {{"pred_dur", A::makeInt32Array({1, tokens}, durations)}, {"d", d}, {"t_en", tEn}},
                timings, stop);
  const MultiArray asr = half(output(out, "asr"));
  const MultiArray en = half(output(out, "en"));

  out = predict("Prosody", {{"en", en}, {"style_s", styleS}}, timings, stop);
  MultiArray f0 = output(out, "F0");
  MultiArray n = output(out, "N");
  // Silencing comes before the half precision copies and before the native source reads f0, so
  // both vocoder paths see the same silenced curves.
  KokoroAnePauses::silenceProsody(f0, n, silent, durations);
  const MultiArray f0Half = half(f0);
  const MultiArray nHalf = half(n);

  std::optional<std::vector<float>> samples;
  std::optional<MultiArray> xPre;
  const auto decoder = std::find_if(decoderBuckets_.begin(), decoderBuckets_.end(), [&](int m) { return m >= frames; });
  // Input longer than the largest decoder bucket, or a pipeline without the native source, falls
  // back to the else branch.
  if (decoder != decoderBuckets_.end() && source_) {
    result.usedFastVocoder = true;
    const int m = *decoder;
    const auto sourceStarted = std::chrono::steady_clock::now();
    // Two F0 values per acoustic frame lead to 120 spectrum frames per acoustic frame plus one:
    // 100 frames give 200 values, 60000 samples and 12001 spectrum frames.
    const std::vector<float> spectrum = source_->harmonicSpectrum(source_->harmonicSource(A::floatValues(f0)));
    const auto spectrumFrames = static_cast<std::int64_t>(spectrum.size() / 22);
    const MultiArray har = A::makeFloat32Array({1, 22, spectrumFrames}, spectrum);
    timings["NativeSource"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sourceStarted).count();

    // The inputs are padded to the bucket, with the F0 and N curves at twice the frame rate, and
    // the mask tells the model how many frames are real.
    out = predict("Decoder_" + std::to_string(m),
                  {{"asr", resized(asr, m)},
                   {"F0_curve", resized(f0Half, 2 * m)},
                   {"N_pred", resized(nHalf, 2 * m)},
                   {"style_timbre", styleTimbre},
                   {"mask", frameMask(m, frames)}},
                  timings, stop);
    // Cuts the bucket's padding off again, so the generator works on the real length.
    const MultiArray features = resized(output(out, "features"), 2 * frames);

    // The lookup needs no check: the constructor either loads this model after filling
    // decoderBuckets_ or throws, and this branch requires a decoder bucket.
    const auto generator = models_.find("SourceGenerator");
    const ml::ModelDescription& description = generator->second->description();
    std::map<std::string, MultiArray> inputs;
    // Two input layouts are supported, told apart by whether the model declares ref_s. That one
    // takes the whole style vector and masks of ones, since the padding is already gone; the other
    // takes just the timbre half.
    if (description.input("ref_s")) {
      inputs = {{"x_pre", features},
                {"har", har},
                {"ref_s", A::makeFloat32Array({1, 256}, style)},
                {"mask", filled({1, 1, 2 * frames}, 1)},
                {"mask_x10", filled({1, 1, 20 * frames}, 1)},
                {"mask_x60", filled({1, 1, spectrumFrames}, 1)}};
    } else {
      inputs = {{"features", features}, {"har", har}, {"style_timbre", styleTimbre}};
    }
    if (const auto* weights = description.input("weights_x10")) {
      // Laid out as the model declares: [1, 1, L] when its second axis is 1, else [1, L, 1].
      const bool row = weights->shape.size() >= 2 && weights->shape[1] == 1;
      const auto layout = [&](std::int64_t count) { return row ? Shape{1, 1, count} : Shape{1, count, 1}; };
      inputs["weights_x10"] = filled(layout(20 * frames), generatorWeight);
      inputs["weights_x60"] = filled(layout(spectrumFrames), generatorWeight);
    }
    out = predict("SourceGenerator", std::move(inputs), timings, stop);
    // The generator may deliver finished samples under either name. If it has neither, it must
    // give x_pre, which the Tail model turns into samples below; without that too, output throws.
    if (auto audio = optionalOutput(out, "audio")) {
      samples = A::floatValues(*audio);
    } else if (auto waveform = optionalOutput(out, "waveform")) {
      samples = A::floatValues(*waveform);
    } else {
      xPre = output(out, "x_pre");
    }
  } else {
    // Noise gets float32 inputs, and its two results are brought to float16 for the Vocoder.
    out = predict("Noise", {{"F0_curve", single(f0)}, {"style_timbre", A::makeFloat32Array({1, 128}, style.subspan(0, 128))}},
                  timings, stop);
    const MultiArray source0 = half(output(out, "x_source_0"));
    const MultiArray source1 = half(output(out, "x_source_1"));
    out = predict("Vocoder",
                  {{"asr", asr},
                   {"F0_curve", f0Half},
                   {"N_pred", nHalf},
                   {"style_timbre", styleTimbre},
                   {"x_source_0", source0},
                   {"x_source_1", source1}},
                  timings, stop);
    xPre = output(out, "x_pre");
  }
  // Both branches leave either samples or xPre set, so xPre has a value whenever samples is empty.
  if (!samples) {
    out = predict("Tail", {{"x_pre", single(*xPre)}}, timings, stop);
    samples = A::floatValues(output(out, "audio"));
  }

  // The last check before anything is returned: one NaN or infinite sample, or a length other than
  // samplesPerFrame for each acoustic frame, rejects the whole result.
  const bool finite = std::all_of(samples->begin(), samples->end(), [](float v) { return std::isfinite(v); });
  if (static_cast<std::int64_t>(samples->size()) != samplesPerFrame * frames || !finite) {
    throw KokoroAneV3Error::invalidInput("Invalid audio output");
  }
  result.samples = std::move(*samples);
  result.acousticFrames = static_cast<int>(frames);
  result.predictedDurations = std::move(durations);
  return result;
}

}  // namespace sonwick
