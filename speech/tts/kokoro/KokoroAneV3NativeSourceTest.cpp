/*
 * Checks the native source against stored reference arrays and against values worked out by hand
 * from a small synthetic parameter set. The reference test runs the waveform and the spectrum in
 * sequence, as the pipeline does. The rule tests pin the edges: the voicing threshold, a single
 * frame, the frame limit, padding, the real bins and the magnitude floor. The last test edits
 * copies of the fixture file to see which error a broken parameter file raises.
 */
#include "speech/tts/kokoro/KokoroAneV3NativeSource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numeric>

#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/json/Json.h"
#include "speech/tts/kokoro/KokoroAneV3Error.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
const fs::path kFast = fs::path(KOKORO_FIXTURES) / "ANE-v3/fast";

std::vector<float> floats(const nlohmann::json& array) { return array.get<std::vector<float>>(); }

// The weights add up to 0.675, so an unvoiced sample is tanh(0.03 + 0.000225). The bases are zero
// except for the rows set in the loop, which makes the expected bins easy to work out.
KokoroAneV3NativeSource::Parameters parameters() {
  KokoroAneV3NativeSource::Parameters p;
  p.linearWeights = {0.5F, -0.25F, 0.125F, 0.1F, 0.2F, -0.3F, 0.05F, 0.4F, -0.15F};
  p.linearBias = 0.03F;
  p.realBasis.assign(220, 0.0F);
  p.imagBasis.assign(220, 0.0F);
  for (int t = 0; t < 20; ++t) {
    p.realBasis[t] = 1.0F / 20;         // bin 0: the mean
    p.realBasis[10 * 20 + t] = t % 2 ? -1.0F / 20 : 1.0F / 20;  // bin 10: alternating
    p.imagBasis[0 * 20 + t] = 1.0F;     // ignored for bins 0 and 10
    p.imagBasis[3 * 20 + t] = std::sin(static_cast<float>(t));
  }
  return p;
}

// Checks the kind as well as the text. An exception of another type is not caught here and leaves
// the helper.
void expectInvalid(const std::string& text, const std::function<void()>& action) {
  try {
    action();
    ADD_FAILURE() << "no error, expected " << text;
  } catch (const KokoroAneV3Error& error) {
    EXPECT_EQ(error.kind(), KokoroAneV3Error::Kind::invalidInput);
    EXPECT_EQ(error.text(), text);
  }
}

TEST(KokoroAneV3NativeSourceTest, MatchesTheNumpyReference) {
  const auto source = KokoroAneV3NativeSource::load(kFast / "native-source.json");
  std::error_code error;
  const auto reference = *quillory::json::parse(*quillory::files::readFile(kFast / "native-source-reference.json", error));
  const std::vector<float> f0 = floats(reference["f0"]);
  const std::vector<float> expectedWave = floats(reference["waveform"]);
  const std::vector<float> expectedSpectrum = floats(reference["spectrum"]);

  const auto wave = source.harmonicSource(f0);
  ASSERT_EQ(wave.size(), 300 * f0.size());
  for (std::size_t k = 0; k < wave.size(); ++k) ASSERT_NEAR(wave[k], expectedWave[k], 2e-5) << k;

  // The input is the waveform computed above and not the stored one, so the tolerances below also
  // cover the small differences of the first step.
  const auto spectrum = source.harmonicSpectrum(wave);
  const std::size_t frames = wave.size() / 5 + 1;
  ASSERT_EQ(spectrum.size(), 22 * frames);
  ASSERT_EQ(expectedSpectrum.size(), spectrum.size());
  for (std::size_t bin = 0; bin < 11; ++bin) {
    for (std::size_t l = 0; l < frames; ++l) {
      const float magnitude = expectedSpectrum[bin * frames + l];
      ASSERT_NEAR(spectrum[bin * frames + l], magnitude, 1e-4) << bin << " " << l;
      // Near zero magnitude the phase is decided by rounding in the real and imaginary parts, so
      // it is compared just where the bin has some energy.
      if (magnitude > 1e-3F) {
        const float phase = spectrum[(11 + bin) * frames + l];
        const float wanted = expectedSpectrum[(11 + bin) * frames + l];
        // The remainder brings the difference into -pi to pi, so phases close to pi and close to
        // -pi count as neighbours.
        ASSERT_NEAR(std::remainder(phase - wanted, 2 * static_cast<float>(M_PI)), 0.0F, 2e-3) << bin << " " << l;
      }
    }
  }
}

TEST(KokoroAneV3NativeSourceTest, HarmonicSourceRules) {
  const KokoroAneV3NativeSource source(parameters());
  const auto& p = source.parameters();
  const float weights = std::accumulate(p.linearWeights.begin(), p.linearWeights.end(), 0.0F);
  // With no sine, the noise constant is added once per harmonic times its weight, which is why the
  // sum of the weights appears here.
  const float unvoiced = std::tanh(p.linearBias + 0.033333335F * 0.01F * weights);
  // Silent and 10 Hz frames are unvoiced: a constant; 10.001 Hz is voiced.
  for (const float hz : {0.0F, 10.0F}) {
    const auto wave = source.harmonicSource(std::vector<float>(3, hz));
    for (const float v : wave) ASSERT_NEAR(v, unvoiced, 1e-6) << hz;
  }
  const auto voiced = source.harmonicSource(std::vector<float>(3, 10.001F));
  EXPECT_GT(std::abs(voiced[450] - unvoiced), 1e-4);

  // One frame: every sample takes the single frame phase.
  const auto one = source.harmonicSource(std::vector<float>{120.0F});
  ASSERT_EQ(one.size(), 300U);
  for (const float v : one) ASSERT_EQ(v, one[0]);

  // Harmonic h advances by 2 pi x 300 x h x F0 / 24000 per frame: with one weight on the second
  // harmonic at 40 Hz a frame turns the phase by 2 pi, so the mid-frame samples repeat.
  auto single = parameters();
  single.linearWeights.assign(9, 0.0F);
  single.linearWeights[1] = 1.0F;
  single.linearBias = 0;
  // Samples 450 and 750 sit at 1.00167 and 2.00167 on the frame axis, where the phases differ by 2
  // pi.
  const auto second = KokoroAneV3NativeSource(single).harmonicSource(std::vector<float>(4, 40.0F));
  EXPECT_NEAR(second[450], second[750], 1e-4);
  // Sample 450 lies 450.5 / 300 - 1.5 of a frame past the phase 4 pi.
  const float past = 450.5F / 300 - 1.5F;
  // With bias 0 and weight 1, the value before the tanh is 0.1 * sin(0.01047) + 0.00003, about
  // 0.00108.
  EXPECT_NEAR(second[450], std::tanh(std::sin(2 * static_cast<float>(M_PI) * past) * 0.1F + 0.003F * 0.01F), 1e-5);

  expectInvalid("Expected 1...4000 finite F0 frames", [&] { source.harmonicSource({}); });
  expectInvalid("Expected 1...4000 finite F0 frames", [&] { source.harmonicSource(std::vector<float>(4001, 100)); });
  expectInvalid("Expected 1...4000 finite F0 frames", [&] { source.harmonicSource(std::vector<float>{100, NAN}); });
  expectInvalid("Expected 1...4000 finite F0 frames", [&] { source.harmonicSource(std::vector<float>{INFINITY}); });
  // The limit itself is accepted: 4000 frames of 300 samples.
  EXPECT_EQ(source.harmonicSource(std::vector<float>(4000, 100)).size(), 1200000U);
}

TEST(KokoroAneV3NativeSourceTest, SpectrumRules) {
  const KokoroAneV3NativeSource source(parameters());
  const auto one = source.harmonicSpectrum(std::vector<float>{0.5F});
  ASSERT_EQ(one.size(), 22U);
  EXPECT_NEAR(one[0], 0.5F, 1e-6);  // the mean of 21 equal values
  // 1800 samples at hop 5 give 360 frames and one more, which is 120 per 600 samples plus 1.
  EXPECT_EQ(source.harmonicSpectrum(std::vector<float>(600 * 3, 0.1F)).size(), 22U * (120 * 3 + 1));

  // Bins 0 and 10 are real: phase 0 for a positive part, pi for a negative one.
  const auto positive = source.harmonicSpectrum(std::vector<float>(40, 0.5F));
  const auto negative = source.harmonicSpectrum(std::vector<float>(40, -0.5F));
  const std::size_t frames = 40 / 5 + 1;
  // Index 11 * frames is the phase of bin 0 in the first frame. The imaginary row of ones would
  // sum to 20 * 0.5 = 10 here, so a phase of exactly 0 shows that the imaginary part was dropped.
  EXPECT_EQ(positive[11 * frames], 0.0F);
  EXPECT_FLOAT_EQ(negative[11 * frames], static_cast<float>(M_PI));
  // A silent frame has the floor's magnitude in every bin.
  const auto silent = source.harmonicSpectrum(std::vector<float>(40, 0.0F));
  // The floor 1e-14 is added under the square root, which gives 1e-7.
  for (std::size_t bin = 0; bin < 11; ++bin) EXPECT_NEAR(silent[bin * frames], 1e-7F, 1e-9F);

  expectInvalid("Expected finite nonempty waveform", [&] { source.harmonicSpectrum({}); });
  expectInvalid("Expected finite nonempty waveform", [&] { source.harmonicSpectrum(std::vector<float>{0, NAN}); });
}

TEST(KokoroAneV3NativeSourceTest, ParameterFiles) {
  quillory::files::PrivateTempDir dir("native-source");
  // Starts from the intact fixture on each call and overwrites the same file, so a returned path
  // has to be loaded before the next call. The temporary stream is closed at the end of its
  // statement, before the path is returned.
  const auto write = [&](const std::function<void(nlohmann::json&)>& change) {
    std::error_code error;
    auto json = *quillory::json::parse(*quillory::files::readFile(kFast / "native-source.json", error));
    change(json);
    const fs::path file = dir.path() / "native-source.json";
    std::ofstream(file) << json.dump();
    return file;
  };
  // The first three changes leave 8, 221 and 219 values. The last two are finite as double but
  // beyond the range of float, so they must be caught after the conversion.
  for (const auto& change : std::vector<std::function<void(nlohmann::json&)>>{
           [](nlohmann::json& j) { j["linear_weights"].erase(0); },
           [](nlohmann::json& j) { j["real_basis"].push_back(0.5); },
           [](nlohmann::json& j) { j["imag_basis"].erase(219); },
           [](nlohmann::json& j) { j["linear_bias"] = 1e39; },
           [](nlohmann::json& j) { j["real_basis"][5] = 3.5e38 * 10; }}) {
    const fs::path file = write(change);
    expectInvalid("Invalid native source parameters", [&] { KokoroAneV3NativeSource::load(file); });
  }
  // A missing key fails while the JSON is being read, before the constructor runs, and so has
  // another error type than a bad value.
  const fs::path noBias = write([](nlohmann::json& j) { j.erase("linear_bias"); });
  EXPECT_THROW(KokoroAneV3NativeSource::load(noBias), quillory::json::DecodeError);
  // Unknown keys are ignored.
  const fs::path extra = write([](nlohmann::json& j) { j["window"] = "hann"; });
  EXPECT_NO_THROW(KokoroAneV3NativeSource::load(extra));
}

}  // namespace
}  // namespace sonwick
