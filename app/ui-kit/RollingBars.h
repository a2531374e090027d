#pragma once
// The history behind the kit's scrolling level meters, oldest value first: each new level drops
// the oldest bar and appends its value at the right. Two kinds: the menu bar's `LevelBars` (a
// curved response, empty bars at rest) and the recording screens' `WaveBars` (linear, floor 0.08,
// resting at 0.1).
#include <QObject>
#include <QVariantList>
#include <vector>

namespace quillory {

// The menu-bar meter's value for a level: ((x - 0.035) / 0.3 clamped to 0..1) ^ 0.6.
double levelBarValue(double level);
// The waveform's value for a level: clamped to 0.08..1.
double waveBarValue(double level);

class RollingBars : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool wave READ wave WRITE setWave NOTIFY samplesChanged)
  Q_PROPERTY(int count READ count WRITE setCount NOTIFY samplesChanged)
  Q_PROPERTY(QVariantList samples READ samplesForView NOTIFY samplesChanged)

 public:
  static constexpr double kWaveRest = 0.1;

  explicit RollingBars(QObject* parent = nullptr);

  bool wave() const { return wave_; }
  void setWave(bool wave);
  int count() const { return count_; }
  void setCount(int count);
  const std::vector<double>& samples() const { return samples_; }
  QVariantList samplesForView() const;

  // The view came on screen: a history of the wrong length becomes a resting one.
  Q_INVOKABLE void appear();
  // A new level (the caller skips it while paused or under Reduce Motion).
  Q_INVOKABLE void push(double level);
  // Every bar back to rest (a pause).
  Q_INVOKABLE void rest();

 signals:
  void samplesChanged();

 private:
  double restValue() const { return wave_ ? kWaveRest : 0.0; }

  bool wave_ = false;
  int count_ = 11;
  std::vector<double> samples_;
};

}  // namespace quillory
