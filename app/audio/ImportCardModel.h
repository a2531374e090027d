#pragma once
// What the import progress card shows for one import: the file's name, a status line that
// follows the job's stage, a thin progress bar while the job runs, and one button that cancels a
// running import or dismisses a finished one. The QML card binds to these properties.
#include <QObject>
#include <QPointer>
#include <QString>

#include "app/audio/ImportJob.h"

namespace quillory {

class ImportCardModel : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString name READ name NOTIFY changed)
  Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
  Q_PROPERTY(int statusStyle READ statusStyleValue NOTIFY changed)
  Q_PROPERTY(QString buttonHelp READ buttonHelp NOTIFY changed)
  Q_PROPERTY(bool showsProgress READ showsProgress NOTIFY changed)
  Q_PROPERTY(double progress READ progress NOTIFY changed)

 public:
  enum class StatusStyle { Shimmer, Success, Danger };
  static constexpr double kMinimumFill = 6;

  ImportCardModel(ImportJob* job, std::function<void()> dismiss, QObject* parent = nullptr);

  QString name() const;
  QString statusText() const;
  StatusStyle statusStyle() const;
  int statusStyleValue() const { return static_cast<int>(statusStyle()); }
  QString buttonHelp() const;
  bool showsProgress() const;
  double progress() const;
  // Width of the bar's fill for a bar of `width` points: width times progress, at least 6.
  Q_INVOKABLE double fillWidth(double width) const;
  // Opacities of the card's stroke, the icon tile's outline and the bar's track.
  Q_INVOKABLE static double strokeOpacity(bool increaseContrast) { return increaseContrast ? 0.32 : 0.14; }
  Q_INVOKABLE static double trackOpacity(bool increaseContrast) { return increaseContrast ? 0.14 : 0.075; }
  // Duration in seconds of the fill's animation; Reduce Motion gives the short ease-in-out.
  Q_INVOKABLE static double fillAnimationSeconds(bool reduceMotion) { return reduceMotion ? 0.15 : 0.32; }
  Q_INVOKABLE void buttonClicked();

 signals:
  void changed();

 private:
  QPointer<ImportJob> job_;
  std::function<void()> dismiss_;
};

}  // namespace quillory
