/*
 * Keeps a row of bar heights that scrolls by one with each pushed level. `setCount` changes only
 * the wanted length; `appear`, `push` and `rest` bring the samples to it, filled with the resting
 * value.
 */
#include "app/ui-kit/RollingBars.h"

#include <algorithm>
#include <cmath>

namespace quillory {

double levelBarValue(double level) {
  const double c = std::clamp((level - 0.035) / 0.3, 0.0, 1.0);
  return std::pow(c, 0.6);
}

double waveBarValue(double level) { return std::clamp(level, 0.08, 1.0); }

RollingBars::RollingBars(QObject* parent) : QObject(parent), samples_(11, 0.0) {}

void RollingBars::setWave(bool wave) {
  if (wave == wave_) return;
  wave_ = wave;
  // A waveform starts empty and rests once on screen.
  if (wave_) samples_.clear();
  emit samplesChanged();
}

void RollingBars::setCount(int count) {
  count = std::max(count, 0);
  if (count == count_) return;
  count_ = count;
  emit samplesChanged();
}

QVariantList RollingBars::samplesForView() const {
  QVariantList list;
  for (double v : samples_) list.append(v);
  return list;
}

void RollingBars::appear() {
  // A row of the right length keeps its samples when it appears again.
  if (samples_.size() == std::size_t(count_)) return;
  samples_.assign(std::size_t(count_), restValue());
  emit samplesChanged();
}

void RollingBars::push(double level) {
  // With no bars there is nothing to scroll.
  if (count_ == 0) return;
  // After `setWave` or `setCount` the length may differ, and erasing from an empty vector is
  // undefined.
  if (samples_.size() != std::size_t(count_)) samples_.assign(std::size_t(count_), restValue());
  samples_.erase(samples_.begin());
  samples_.push_back(wave_ ? waveBarValue(level) : levelBarValue(level));
  emit samplesChanged();
}

void RollingBars::rest() {
  samples_.assign(std::size_t(count_), restValue());
  emit samplesChanged();
}

}  // namespace quillory
