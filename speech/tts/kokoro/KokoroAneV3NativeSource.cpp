/*
 * Turns an F0 curve into an excitation waveform on the CPU, and a waveform into the magnitudes and
 * phases that a model takes as input. The parameters come from JSON and are checked once in the
 * constructor, for count and finiteness, so the two compute methods index the weights and bases
 * without further checks. The pipeline feeds the result of the waveform method into the spectrum
 * method, and neither changes the object. Bad parameters, curves and waveforms raise invalidInput,
 * while file and JSON errors keep their own types.
 */
#include "speech/tts/kokoro/KokoroAneV3NativeSource.h"

#include <algorithm>
#include <cmath>

#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"
#include "speech/tts/kokoro/KokoroAneV3Error.h"

namespace sonwick {

namespace json = quillory::json;

namespace {

constexpr int harmonics = 9;
constexpr float twoPi = 6.2831855F;
constexpr float sampleStep = 0.0033333334F;  // one F0 frame per 300 samples
constexpr float unvoicedNoise = 0.033333335F;
constexpr float voicedNoise = 0.003F;
constexpr float noiseScale = 0.01F;
constexpr float sineAmplitude = 0.1F;
constexpr float voicedAbove = 10.0F;
constexpr float magnitudeFloor = 1e-14F;

std::vector<float> floats(const json::Json& object, std::string_view key) {
  std::vector<float> values;
  for (const auto& item : json::requireArray(object, key)) {
    if (!item.is_number()) throw json::DecodeError("Expected numbers in \"" + std::string(key) + "\"");
    values.push_back(static_cast<float>(item.get<double>()));
  }
  return values;
}

// True for an empty span, so a caller that needs data has to check the size itself.
bool allFinite(std::span<const float> values) {
  return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

}  // namespace

KokoroAneV3NativeSource::KokoroAneV3NativeSource(Parameters parameters) : parameters_(std::move(parameters)) {
  const auto& p = parameters_;
  const bool counts = p.linearWeights.size() == harmonics && p.realBasis.size() == bins * taps &&
                      p.imagBasis.size() == bins * taps;
  if (!counts || !allFinite(p.linearWeights) || !allFinite(p.realBasis) || !allFinite(p.imagBasis) ||
      !std::isfinite(p.linearBias)) {
    throw KokoroAneV3Error::invalidInput("Invalid native source parameters");
  }
}

KokoroAneV3NativeSource KokoroAneV3NativeSource::load(const std::filesystem::path& file) {
  std::error_code error;
  const auto bytes = quillory::files::readFile(file, error);
  if (!bytes) throw std::filesystem::filesystem_error("Cannot read the native source parameters", file, error);
  const auto parsed = json::parse(*bytes);
  if (!parsed || !parsed->is_object()) throw json::DecodeError("Expected a native source parameters object");
  Parameters parameters;
  parameters.linearWeights = floats(*parsed, "linear_weights");
  parameters.linearBias = static_cast<float>(json::requireNumber(*parsed, "linear_bias"));
  parameters.realBasis = floats(*parsed, "real_basis");
  parameters.imagBasis = floats(*parsed, "imag_basis");
  return KokoroAneV3NativeSource(std::move(parameters));
}

std::vector<float> KokoroAneV3NativeSource::harmonicSource(std::span<const float> f0) const {
  const std::size_t n = f0.size();
  if (n < 1 || n > maxFrames || !allFinite(f0)) throw KokoroAneV3Error::invalidInput("Expected 1...4000 finite F0 frames");
  const std::size_t length = n * samplesPerFrame;
  // The bias enters once per sample as the start value; the nine harmonics are added to it before
  // the tanh.
  std::vector<float> out(length, parameters_.linearBias);
  std::vector<float> framePhase(n);
  std::vector<float> sine(length);
  const float last = static_cast<float>(n - 1);
  for (int h = 1; h <= harmonics; ++h) {
    // The phase is a running sum over the frames, so a sine carries on from where it was when F0
    // changes. The sum is kept in double because a long curve adds thousands of small steps.
    double accumulated = 0;
    for (std::size_t j = 0; j < n; ++j) {
      const float x = f0[j] * static_cast<float>(h) / 24000.0F;
      float sum = 0;
      for (int m = 0; m < samplesPerFrame; ++m) sum += x;
      accumulated += static_cast<double>(sum / static_cast<float>(samplesPerFrame));
      // The phase of frame j already includes the advance of frame j. For harmonic 2 at 40 Hz, x
      // is 80 / 24000 = 1 / 300, so frame 0 holds 2 pi and frame 1 holds 4 pi.
      framePhase[j] = static_cast<float>(accumulated) * twoPi * static_cast<float>(samplesPerFrame);
    }
    for (std::size_t k = 0; k < length; ++k) {
      // Maps sample centres to frame centres: sample 450 gives 450.5 / 300 - 0.5 = 1.00167, just
      // past frame 1. The clamp on the next line holds the first and last 150 samples at the end
      // phases.
      float u = (static_cast<float>(k) + 0.5F) * sampleStep - 0.5F;
      u = std::max(std::min(u, last), 0.0F);
      const std::size_t i0 = static_cast<std::size_t>(std::floor(u));
      const std::size_t i1 = std::min(i0 + 1, n - 1);
      const float r = u - static_cast<float>(i0);
      sine[k] = std::sin((1.0F - r) * framePhase[i0] + r * framePhase[i1]);
    }
    const float weight = parameters_.linearWeights[h - 1];
    for (std::size_t j = 0; j < n; ++j) {
      // Voicing switches at the frame border and is not interpolated. An unvoiced frame drops the
      // sine and keeps a constant of about 0.00033 times the weight; a voiced one adds 0.00003
      // times the weight to its sine.
      const float voiced = f0[j] > voicedAbove ? 1.0F : 0.0F;
      const float noise = ((1.0F - voiced) * unvoicedNoise + voiced * voicedNoise) * noiseScale;
      for (std::size_t k = j * samplesPerFrame; k < (j + 1) * samplesPerFrame; ++k) {
        out[k] += (sine[k] * sineAmplitude * voiced + noise) * weight;
      }
    }
  }
  for (float& value : out) value = std::tanh(value);
  return out;
}

std::vector<float> KokoroAneV3NativeSource::harmonicSpectrum(std::span<const float> waveform) const {
  if (waveform.empty() || !allFinite(waveform)) throw KokoroAneV3Error::invalidInput("Expected finite nonempty waveform");
  const std::size_t samples = waveform.size();
  // Ten repeated edge values on both sides put frame l around sample 5 * l.
  const std::size_t pad = taps / 2;
  std::vector<float> padded(samples + 2 * pad);
  std::fill_n(padded.begin(), pad, waveform.front());
  std::copy(waveform.begin(), waveform.end(), padded.begin() + pad);
  std::fill(padded.end() - pad, padded.end(), waveform.back());
  // The last frame starts at hop * (samples / hop), which is at most samples, so its 20 taps end
  // within the padded length. A single sample still gives one frame.
  const std::size_t frames = samples / hop + 1;
  std::vector<float> out(2 * bins * frames);
  for (std::size_t l = 0; l < frames; ++l) {
    const float* frame = padded.data() + hop * l;
    for (int k = 0; k < bins; ++k) {
      float re = 0;
      float im = 0;
      for (int t = 0; t < taps; ++t) {
        re += parameters_.realBasis[k * taps + t] * frame[t];
        im += parameters_.imagBasis[k * taps + t] * frame[t];
      }
      // The first and last bins are treated as real whatever the imaginary basis holds, so their
      // phase is 0 or pi.
      if (k == 0 || k == bins - 1) im = 0;
      out[k * frames + l] = std::sqrt(re * re + im * im + magnitudeFloor);
      out[(bins + k) * frames + l] = std::atan2(im, re);
    }
  }
  return out;
}

}  // namespace sonwick
