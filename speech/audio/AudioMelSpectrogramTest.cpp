#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include "speech/audio/AudioMelSpectrogram.h"

namespace sonwick {
namespace {

std::vector<float> readFloats(const std::string& name) {
  std::ifstream in(std::string(QUILLORY_FIXTURES) + "/mel/" + name, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> out(bytes.size() / 4);
  std::memcpy(out.data(), bytes.data(), out.size() * 4);
  return out;
}

// The reference is numpy in double precision from the same formulas; single-precision FFT and
// filterbank arithmetic stay within this many nats of it.
constexpr float kTolerance = 2e-4f;

// The processor's vector kernels and the portable loops, as each front end below is built with.
AudioMelSpectrogram::Config withKernels(bool vector, AudioMelSpectrogram::Config config = {}) {
  config.vectorKernels = vector;
  return config;
}

// Filterbanks made of the default one's rows: bands that share bins only with their neighbours
// are summed in one pass over the bins, any others band by band.
struct Reshaped {
  const char* name;
  std::vector<int> rows;  // the default row of each band, -1 for a band with no weight
};

std::vector<Reshaped> reshapedFilterbanks() {
  std::vector<Reshaped> banks{{"every other row, bins between them in no band", {}},
                              {"the rows reversed", {}},
                              {"each row twice, one band empty", {}},
                              {"the rows in order, the last band empty", {}}};
  for (int m = 0; m < 128; m += 2) banks[0].rows.push_back(m);
  for (int m = 127; m >= 0; --m) banks[1].rows.push_back(m);
  for (int m = 0; m < 128; ++m) banks[2].rows.push_back(m == 64 ? -1 : m / 2);
  for (int m = 0; m < 128; ++m) banks[3].rows.push_back(m == 127 ? -1 : m);
  return banks;
}

AudioMelSpectrogram::Config withFilterbank(const Reshaped& bank, AudioMelSpectrogram::Config config) {
  const AudioMelSpectrogram plain;
  config.nMels = static_cast<int>(bank.rows.size());
  config.filterbank.emplace();
  for (int row : bank.rows) {
    if (row < 0) {
      config.filterbank->insert(config.filterbank->end(), 257, 0.0f);
    } else {
      config.filterbank->insert(config.filterbank->end(), plain.getFilterbank()[row].begin(),
                                plain.getFilterbank()[row].end());
    }
  }
  return config;
}

TEST(AudioMelSpectrogram, MatchesTheNumpyReference) {
  const auto signal = readFloats("signal.f32");
  ASSERT_EQ(signal.size(), 3200u);
  for (bool vector : {true, false}) {
    SCOPED_TRACE(vector ? "vector kernels" : "portable loops");
    AudioMelSpectrogram mel(withKernels(vector));

    const auto flat = mel.computeFlat(signal);
    const auto reference = readFloats("center_flat.f32");
    ASSERT_EQ(flat.melLength, 21);
    ASSERT_EQ(flat.numFrames, 21);
    ASSERT_EQ(flat.mel.size(), reference.size());
    float worst = 0;
    for (std::size_t i = 0; i < reference.size(); ++i) worst = std::max(worst, std::fabs(flat.mel[i] - reference[i]));
    EXPECT_LT(worst, kTolerance);

    const auto simple = mel.compute(signal);
    const auto simpleReference = readFloats("simple.f32");
    ASSERT_EQ(simple.melLength, 18);
    worst = 0;
    for (int m = 0; m < 128; ++m) {
      for (int t = 0; t < 18; ++t) worst = std::max(worst, std::fabs(simple.mel[0][m][t] - simpleReference[m * 18 + t]));
    }
    EXPECT_LT(worst, kTolerance);

    // The transposed path holds the same values frame-major.
    const auto transposed = mel.computeFlatTransposed(signal);
    for (int m = 0; m < 128; ++m) {
      for (int t = 0; t < 21; ++t) ASSERT_EQ(transposed.mel[t * 128 + m], flat.mel[m * 21 + t]);
    }
  }
}

// Band energies at the ends of the float range go through the logarithm as they are: zero
// energies with no floor give -inf, a subnormal floor its own logarithm, energies near the top
// of the range their logarithm, and energies past it +inf. Each value is held against the
// logarithm in double precision of what it should be, to a relative 1e-6 (a few units in the
// last place).
TEST(AudioMelSpectrogram, EnergiesAtTheEndsOfTheFloatRange) {
  const auto signal = readFloats("signal.f32");
  constexpr float inf = std::numeric_limits<float>::infinity();
  for (bool vector : {true, false}) {
    SCOPED_TRACE(vector ? "vector kernels" : "portable loops");
    AudioMelSpectrogram::Config clamped;
    clamped.logFloorMode = AudioMelSpectrogram::LogFloorMode::clamped;

    clamped.logFloor = 0;
    for (float v : AudioMelSpectrogram(withKernels(vector, clamped)).computeFlat(std::vector<float>(800, 0.0f)).mel) {
      ASSERT_EQ(v, -inf);
    }
    for (float floor : {1e-40f, std::numeric_limits<float>::denorm_min(), 5.9604645e-08f}) {
      clamped.logFloor = floor;
      const double expected = std::log(static_cast<double>(floor));
      for (float v : AudioMelSpectrogram(withKernels(vector, clamped)).computeFlat(std::vector<float>(800, 0.0f)).mel) {
        ASSERT_NEAR(v, expected, 1e-6 * std::fabs(expected)) << floor;
      }
    }

    // The reference signal 2^40 times louder: every energy exactly 2^80 times as large (up to
    // ~1e27), every logarithm 80 ln 2 higher than without a floor.
    clamped.logFloor = 0;
    const auto quiet = AudioMelSpectrogram(withKernels(vector, clamped)).computeFlat(signal).mel;
    std::vector<float> loud(signal);
    for (float& x : loud) x = std::ldexp(x, 40);
    const auto got = AudioMelSpectrogram(withKernels(vector, clamped)).computeFlat(loud).mel;
    ASSERT_EQ(got.size(), quiet.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      const double expected = quiet[i] + 80 * std::log(2.0);
      ASSERT_NEAR(got[i], expected, 1e-6 * expected) << i;
    }

    // Spectra within the float range whose powers are past it.
    std::vector<float> deafening(800);
    for (std::size_t i = 0; i < deafening.size(); ++i) deafening[i] = (i * 2654435761u >> 7) % 2 ? 1e21f : -1e21f;
    AudioMelSpectrogram::Config plain;
    plain.preemph = 0;  // which would all but cancel the lowest band
    const auto past = AudioMelSpectrogram(withKernels(vector, plain)).computeFlat(deafening);
    for (std::size_t i = 0; i < past.mel.size(); ++i) ASSERT_EQ(past.mel[i], inf) << i;
    // No bin outside a band's own reaches it, in either way of summing the bands.
    for (const auto& bank : reshapedFilterbanks()) {
      SCOPED_TRACE(bank.name);
      const auto reshaped = AudioMelSpectrogram(withFilterbank(bank, withKernels(vector, plain))).computeFlat(deafening);
      const auto frames = static_cast<std::size_t>(reshaped.numFrames);
      for (std::size_t i = 0; i < reshaped.mel.size(); ++i) {
        ASSERT_EQ(reshaped.mel[i], bank.rows[i / frames] < 0 ? -16.635532f : inf) << i;  // an empty band: the floor
      }
    }
  }
}

// Whichever way its bands are summed, a band made of one of the default filterbank's rows has
// exactly that row's values, and a band with no weight the floor's logarithm.
TEST(AudioMelSpectrogram, EveryFilterbankGivesEachBandTheValuesOfItsRow) {
  const auto signal = readFloats("signal.f32");
  for (bool vector : {true, false}) {
    AudioMelSpectrogram plain(withKernels(vector));
    const auto expected = plain.computeFlat(signal);
    for (const auto& bank : reshapedFilterbanks()) {
      SCOPED_TRACE(std::string(bank.name) + (vector ? ", vector kernels" : ", portable loops"));
      AudioMelSpectrogram mel(withFilterbank(bank, withKernels(vector)));
      ASSERT_EQ(mel.getFilterbank().size(), bank.rows.size());
      const auto got = mel.computeFlat(signal);
      ASSERT_EQ(got.numFrames, 21);
      ASSERT_EQ(got.mel.size(), bank.rows.size() * 21);
      for (std::size_t m = 0; m < bank.rows.size(); ++m) {
        const int row = bank.rows[m];
        EXPECT_EQ(mel.getFilterbank()[m], row < 0 ? std::vector<float>(257, 0.0f) : plain.getFilterbank()[row]) << m;
        for (std::size_t t = 0; t < 21; ++t) {
          const float want = row < 0 ? -16.635532f : expected.mel[static_cast<std::size_t>(row) * 21 + t];
          ASSERT_EQ(got.mel[m * 21 + t], want) << "band " << m << " frame " << t;
        }
      }
    }
  }
}

TEST(AudioMelSpectrogram, CountsFramesAndPadsExactly) {
  std::vector<float> second(16000, 0.1f);
  AudioMelSpectrogram mel;
  EXPECT_EQ(mel.computeFlat(second).melLength, 101);
  EXPECT_EQ(mel.computeFlatTransposed(second, 0, AudioMelSpectrogram::PaddingMode::prePadded).melLength, 97);
  EXPECT_EQ(mel.compute(second).melLength, 98);
  // Fewer than W samples but more than W - hop: one frame with a zero tail.
  EXPECT_EQ(mel.compute(std::vector<float>(241, 0.1f)).melLength, 1);
  EXPECT_EQ(mel.compute(std::vector<float>(240, 0.1f)).melLength, 0);
  // A window as long as an odd transform: one sample, centred, still makes a frame.
  AudioMelSpectrogram::Config odd;
  odd.nFFT = 401;
  odd.winLength = 401;
  EXPECT_EQ(AudioMelSpectrogram(odd).computeFlat(std::vector<float>(1, 0.1f)).melLength, 1);

  AudioMelSpectrogram::Config config;
  config.padTo = 8;
  AudioMelSpectrogram padded(config);
  const auto r = padded.computeFlat(second);
  EXPECT_EQ(r.melLength, 101);
  EXPECT_EQ(r.numFrames, 104);
  ASSERT_EQ(r.mel.size(), 128u * 104u);
  for (int m = 0; m < 128; ++m) {
    for (int t = 101; t < 104; ++t) EXPECT_EQ(r.mel[m * 104 + t], 0.0f);
  }

  for (const auto& empty : {mel.computeFlat({}), mel.computeFlatTransposed({})}) {
    EXPECT_EQ(empty.mel, MelBuffer(128, 0.0f));
    EXPECT_EQ(empty.melLength, 0);
    EXPECT_EQ(empty.numFrames, 1);
  }
  EXPECT_TRUE(mel.compute({}).mel.empty());

  // An expected frame count beyond the signal analyses silent frames.
  const auto longer = mel.computeFlatTransposed(std::vector<float>(400, 0.2f), 0,
                                                AudioMelSpectrogram::PaddingMode::center, 40);
  EXPECT_EQ(longer.melLength, 40);
  EXPECT_FLOAT_EQ(longer.mel[39 * 128], std::log(5.9604645e-08f));
}

// Every analysis windows each sample of its frames, the first too. Under a flat window and without
// pre-emphasis (which would carry an impulse into the next sample as well) an impulse has the same
// power at every bin wherever it sits in a frame: the frame that holds it as its first sample gives
// the values of the frame before, which holds it a hop later, and neither is the floor. The flat
// paths window a frame from the audio when it lies wholly inside it past its first sample, and
// from a padded copy otherwise: the impulse is put first in the frame at the audio's first sample,
// in the first and the last frame wholly inside, and in a frame that reaches past the end.
TEST(AudioMelSpectrogram, TheFirstSampleOfAFrameCounts) {
  AudioMelSpectrogram::Config flat;
  flat.window = std::vector<float>(400, 1.0f);
  flat.preemph = 0;
  flat.hopLength = 100;
  constexpr long kSamples = 4000;
  constexpr float kFloor = -16.635532f;
  // The flat paths' frame t begins at audio sample 100 t - 200 (the window centred in the padded
  // transform): frame 2 at the first sample, frames 3 and 38 the first and last wholly inside.
  for (bool vector : {true, false}) {
    AudioMelSpectrogram mel(withKernels(vector, flat));
    for (int frame : {2, 3, 38, 39}) {
      SCOPED_TRACE(::testing::Message() << (vector ? "vector kernels" : "portable loops") << ", frame " << frame);
      std::vector<float> impulse(kSamples, 0.0f);
      impulse[static_cast<std::size_t>(frame * 100 - 200)] = 1.0f;
      const auto bandMajor = mel.computeFlat(impulse);
      const auto frameMajor = mel.computeFlatTransposed(impulse);
      ASSERT_EQ(bandMajor.melLength, 42);
      ASSERT_EQ(frameMajor.melLength, 42);
      for (int m = 0; m < 128; ++m) {
        const float first = bandMajor.mel[m * 42 + frame];
        EXPECT_GT(first, kFloor + 1) << m;
        EXPECT_NEAR(first, bandMajor.mel[m * 42 + frame - 1], 1e-4f) << m;
        EXPECT_EQ(frameMajor.mel[frame * 128 + m], first) << m;
      }
    }
  }
  // The plain analysis has no padding: its frame 0 begins at the first sample.
  std::vector<float> impulse(400, 0.0f);
  impulse[0] = 1.0f;
  const auto r = AudioMelSpectrogram(flat).compute(impulse);
  ASSERT_EQ(r.melLength, 1);
  for (int m = 0; m < 128; ++m) EXPECT_GT(r.mel[0][m][0], kFloor + 1) << m;
}

// Audio handed in already padded is analysed as the centre-padded path pads it: N/2 zeros on
// both sides of a signal give, frame for frame, what the signal alone gives centre-padded, and the
// frames begin at the padded signal's first sample, not one past it. Only the frames that reach
// past the signal's end differ: there the handed-in zeros are audio, the first of them
// pre-emphasised against the signal's last sample, where the centre padding stays zero.
TEST(AudioMelSpectrogram, PrePaddedAudioGivesTheCentrePaddedFrames) {
  std::vector<float> signal(4000);
  for (std::size_t i = 0; i < signal.size(); ++i) signal[i] = 0.3f * std::sin(0.043f * static_cast<float>(i * (i % 7 + 1)));
  std::vector<float> padded(256, 0.0f);
  padded.insert(padded.end(), signal.begin(), signal.end());
  padded.insert(padded.end(), 256, 0.0f);
  AudioMelSpectrogram mel;
  const auto centred = mel.computeFlatTransposed(signal);
  const auto given = mel.computeFlatTransposed(padded, 0, AudioMelSpectrogram::PaddingMode::prePadded);
  ASSERT_EQ(centred.melLength, 26);
  ASSERT_EQ(given.melLength, 26);
  // Frame t covers padded samples [160 t + 56, 160 t + 456); the signal ends at 4256.
  for (int t = 0; t <= 23; ++t) {
    for (int m = 0; m < 128; ++m) ASSERT_NEAR(given.mel[t * 128 + m], centred.mel[t * 128 + m], 1e-5f) << t << " " << m;
  }
}

TEST(AudioMelSpectrogram, AReusedBufferHoldsWhatAFreshOneWould) {
  std::vector<float> signal(16000);
  for (std::size_t i = 0; i < signal.size(); ++i) signal[i] = 0.4f * std::sin(0.031f * static_cast<float>(i));
  AudioMelSpectrogram::Config config;
  config.padTo = 8;
  AudioMelSpectrogram mel(config);
  // A buffer left full of other values, larger and then smaller than needed: the padded frames
  // must come out zero and every other value as computed afresh.
  for (std::size_t samples : {16000u, 4000u, 12345u}) {
    const auto piece = std::span<const float>(signal).first(samples);
    AudioMelSpectrogram::FlatResult reused;
    reused.mel.assign(128 * 200, 7.0f);
    mel.computeFlatInto(reused, piece, 0.25f);
    EXPECT_EQ(reused.mel, mel.computeFlat(piece, 0.25f).mel) << samples;
    reused.mel.assign(128 * 200, 7.0f);
    mel.computeFlatTransposedInto(reused, piece, 0.25f);
    EXPECT_EQ(reused.mel, mel.computeFlatTransposed(piece, 0.25f).mel) << samples;
    EXPECT_NE(reused.melLength, reused.numFrames) << samples;
  }
}

// A result too large for the caches is written past them: band-major in whole cache lines of each
// band's row, the values of a line not yet complete kept for the next block, and frame-major four
// frames turned at a time (the last few frames one by one). Every band's row, whatever its
// alignment, holds what the frame-major layout holds.
TEST(AudioMelSpectrogram, AResultWrittenPastTheCachesHoldsEveryValue) {
  std::vector<float> signal(160 * 33000 + 123);
  for (std::size_t i = 0; i < signal.size(); ++i) {
    signal[i] = 0.3f * std::sin(0.0007f * static_cast<float>(i) * static_cast<float>(i % 977));
  }
  for (int padTo : {1, 8}) {
    AudioMelSpectrogram::Config config;
    config.padTo = padTo;
    AudioMelSpectrogram mel(config);
    const auto bands = mel.computeFlat(signal, 0.1f);
    const auto frames = mel.computeFlatTransposed(signal, 0.1f);
    ASSERT_GE(bands.mel.size() * sizeof(float), std::size_t{16} << 20);
    ASSERT_EQ(bands.melLength, frames.melLength);
    const std::size_t n = static_cast<std::size_t>(bands.numFrames);
    std::size_t wrong = 0;
    for (std::size_t m = 0; m < 128; ++m) {
      for (std::size_t t = 0; t < n; ++t) {
        const float expected = t < static_cast<std::size_t>(bands.melLength) ? frames.mel[t * 128 + m] : 0.0f;
        wrong += bands.mel[m * n + t] != expected;
      }
    }
    EXPECT_EQ(wrong, 0u) << "padTo " << padTo;
  }
}

TEST(AudioMelSpectrogram, FloorsSilenceInBothModes) {
  for (auto mode : {AudioMelSpectrogram::LogFloorMode::additive, AudioMelSpectrogram::LogFloorMode::clamped}) {
    AudioMelSpectrogram::Config config;
    config.logFloorMode = mode;
    AudioMelSpectrogram mel(config);
    for (float v : mel.computeFlat(std::vector<float>(1000, 0.0f)).mel) ASSERT_NEAR(v, -16.635532f, 1e-5f);
  }
}

TEST(AudioMelSpectrogram, CarriesPreEmphasisAcrossCalls) {
  std::vector<float> signal(2000);
  for (std::size_t i = 0; i < signal.size(); ++i) signal[i] = std::sin(0.05f * static_cast<float>(i));
  std::span<const float> second = std::span<const float>(signal).subspan(1000);
  // The second half pre-emphasised by hand over the joined signal, then analysed without
  // pre-emphasis, must equal the second half analysed with the previous sample handed over.
  std::vector<float> emphasised(second.size());
  for (std::size_t n = 0; n < second.size(); ++n) {
    const float scaled = 0.97f * signal[999 + n];
    emphasised[n] = second[n] - scaled;
  }
  AudioMelSpectrogram::Config plain;
  plain.preemph = 0;
  AudioMelSpectrogram reference(plain);
  AudioMelSpectrogram mel;
  const auto expected = reference.computeFlat(emphasised);
  EXPECT_EQ(mel.computeFlat(second, signal[999]).mel, expected.mel);
  EXPECT_NE(mel.computeFlat(second, 0).mel, expected.mel);
}

// Frames are analysed eight at a time, side by side: a sample that is not finite spoils the few
// frames that hold it, and the frames analysed beside them come out as without it.
TEST(AudioMelSpectrogram, ANonFiniteSampleSpoilsOnlyTheFramesThatHoldIt) {
  std::vector<float> clean(16000);
  for (std::size_t i = 0; i < clean.size(); ++i) clean[i] = 0.4f * std::sin(0.031f * static_cast<float>(i));
  auto dirty = clean;
  dirty[8000] = std::nanf("");
  AudioMelSpectrogram mel;
  const auto expected = mel.computeFlat(clean);
  const auto got = mel.computeFlat(dirty);
  int touched = 0;
  for (int t = 0; t < got.numFrames; ++t) {
    bool finite = true;
    for (int m = 0; m < 128; ++m) finite = finite && std::isfinite(got.mel[m * got.numFrames + t]);
    if (!finite) {
      ++touched;
      continue;
    }
    for (int m = 0; m < 128; ++m) ASSERT_EQ(got.mel[m * got.numFrames + t], expected.mel[m * got.numFrames + t]) << t;
  }
  EXPECT_GE(touched, 1);
  EXPECT_LE(touched, 4);
}

TEST(AudioMelSpectrogram, ChecksItsConfiguration) {
  AudioMelSpectrogram mel;
  const auto& fb = mel.getFilterbank();
  ASSERT_EQ(fb.size(), 128u);
  ASSERT_EQ(fb[0].size(), 257u);
  ASSERT_EQ(mel.getHannWindow().size(), 400u);
  EXPECT_EQ(mel.getHannWindow()[0], 0.0f);
  // Each bound taken, and just past it refused.
  using Config = AudioMelSpectrogram::Config;
  const struct {
    const char* name;
    void (*set)(Config&, int);
    int least;
  } bounds[] = {
      {"hop", [](Config& c, int v) { c.hopLength = v; }, 1},
      {"bands", [](Config& c, int v) { c.nMels = v; }, 1},
      {"sample rate", [](Config& c, int v) { c.sampleRate = v; }, 1},
      {"periodic window", [](Config& c, int v) {
         c.windowPeriodic = true;
         c.winLength = v;
       }, 1},
      {"symmetric window", [](Config& c, int v) { c.winLength = v; }, 2},
  };
  for (const auto& bound : bounds) {
    Config taken, past;
    bound.set(taken, bound.least);
    bound.set(past, bound.least - 1);
    EXPECT_NO_THROW((AudioMelSpectrogram(taken))) << bound.name;
    EXPECT_THROW((AudioMelSpectrogram(past)), std::invalid_argument) << bound.name;
  }
  Config whole, longer;
  whole.winLength = whole.nFFT;
  longer.winLength = longer.nFFT + 1;
  EXPECT_NO_THROW((AudioMelSpectrogram(whole)));
  EXPECT_THROW((AudioMelSpectrogram(longer)), std::invalid_argument);
  AudioMelSpectrogram::Config wrong;
  wrong.window = std::vector<float>(10, 1.0f);
  EXPECT_THROW((AudioMelSpectrogram(wrong)), std::invalid_argument);
}

}  // namespace
}  // namespace sonwick
