/*
 * Measures a recording and raises it when it is quiet. boostQuietRecording() decodes the file,
 * takes its peak and speech level, asks levelingGain() for a factor and, unless that is 1, writes
 * the scaled samples to a temporary file that then replaces the original.
 */
#include "platform/audio/Leveling.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/audio/AudioFile.h"
#include "platform/audio/AudioFileWriter.h"
#include "platform/json/Uuid.h"

namespace quillory::audio {

float speechLevel(const float* samples, std::size_t count, double sampleRate) {
  std::size_t window = std::max<std::size_t>(1, static_cast<std::size_t>(sampleRate * 0.02));
  if (count == 0) return 0;
  std::vector<double> energies;
  energies.reserve(count / window + 1);
  for (std::size_t start = 0; start < count; start += window) {
    std::size_t n = std::min(window, count - start);
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += double(samples[start + i]) * samples[start + i];
    energies.push_back(sum / double(n));
  }
  // Rounds down but uses at least one window: 19 windows give 1, 20 give 2.
  std::size_t k = energies.size() < 10 ? 1 : energies.size() / 10;
  std::partial_sort(energies.begin(), energies.begin() + k, energies.end(), std::greater<>());
  double sum = 0;
  for (std::size_t i = 0; i < k; ++i) sum += energies[i];
  return static_cast<float>(std::sqrt(sum / double(k)));
}

float levelingGain(float peak, float level) {
  // Written as negated comparisons so that NaN is turned away along with zero and negative values.
  if (!(level > 0) || !(peak > 0)) return 1;
  // The stricter limit wins: peak 0.3 and level 0.05 allow 3 and 2, so the gain is 2.
  float gain = std::min(0.9f / peak, 0.1f / level);
  if (gain > 16) return 16;
  return gain < 1.25f ? 1 : gain;
}

float boostQuietRecording(const std::filesystem::path& file) {
  std::optional<AudioFileInfo> info = probeAudioFile(file);
  if (!info) return 1;
  DecodedAudio audio;
  try {
    audio = readAudioFile(file);
  } catch (const AudioFileError&) {
    return 1;
  }
  if (audio.frames() == 0) return 1;

  float peak = 0;
  // The peak covers every channel, so the gain cannot push one of them above 0.9; the speech level
  // below uses the first channel alone.
  for (float s : audio.samples) peak = std::max(peak, std::fabs(s));
  std::vector<float> first(audio.frames());
  for (std::size_t i = 0; i < audio.frames(); ++i) first[i] = audio.samples[i * audio.channels];
  float level = speechLevel(first.data(), first.size(), audio.sampleRate);
  float gain = levelingGain(peak, level);
  if (gain == 1) return 1;
  for (float& s : audio.samples) s *= gain;

  // In the same folder, so that the rename stays within one file system and the original is whole
  // until it is replaced.
  std::filesystem::path temporary =
      file.parent_path() / ("leveled-" + Uuid::random().string() + file.extension().string());
  try {
    writeAudioFile(temporary, EncoderSettings::like(*info), audio);
    std::filesystem::rename(temporary, file);
  } catch (const std::exception&) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return 1;
  }
  return gain;
}

}  // namespace quillory::audio
