#pragma once
// Raising quiet recordings to a usable level before they are transcribed.
#include <cstddef>
#include <filesystem>

namespace quillory::audio {

// Loudness of the loudest stretches: the signal is cut into 20 ms windows (at least one sample),
// and the answer is the square root of the mean of the loudest tenth of the windows' mean squares
// (the loudest single window when there are fewer than ten). 0 for no samples.
float speechLevel(const float* samples, std::size_t count, double sampleRate);

// The gain for a recording with this peak and speech level: the smaller of 0.9 / peak and
// 0.1 / level, at most 16; 1 (leave it alone) when below 1.25 or when either value is not above 0.
float levelingGain(float peak, float level);

// Measures the recording and, when the gain that brings its speech level to 0.1 of full scale
// (without pushing its peak above 0.9, and at most 16) is 1.25 or more, rewrites the file in place
// in its own format. Returns the gain applied, 1 when the file was left unchanged. Never fails: on
// any error the recording stays as it was and no temporary file is left.
float boostQuietRecording(const std::filesystem::path& file);

}  // namespace quillory::audio
