#pragma once
// Simple filters for synthesized speech, in place on mono float samples at any sample rate:
// rumble removal (one-pole high-pass), de-essing (high-shelf biquad) and smoothing of the highest
// frequencies (one-pole low-pass), and the chain of them. Frequencies in hertz, gains in decibels.
#include <vector>

namespace sonwick::AudioPostProcessor {

void removeRumble(std::vector<float>& samples, float sampleRate, float cutoffHz);
void smoothHighFrequencies(std::vector<float>& samples, float sampleRate, float cutoffHz);
void deEss(std::vector<float>& samples, float sampleRate, float cutoffHz, float reductionDb);
// Rumble below 80 Hz removed; de-essed at 6 kHz when `deEssAmount` is negative; smoothed above
// 10 kHz when `smoothing` is set.
void applyTtsPostProcessing(std::vector<float>& samples, float sampleRate, float deEssAmount, bool smoothing);

}  // namespace sonwick::AudioPostProcessor
