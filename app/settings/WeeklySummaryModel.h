#pragma once
// The week page: the figures of the notes of the last seven calendar days, worked out afresh
// from the notes store whenever its notes change, and the words of each day for the bars.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "app/notes-model/Calendar.h"
#include "app/notes-model/WeeklySummary.h"

namespace quillory {

class Clock;
class HistoryStore;

class WeeklySummaryModel final : public QObject {
  Q_OBJECT
  // Three rows of two cells: {value, label}.
  Q_PROPERTY(QVariantList cells READ cells NOTIFY changed)
  Q_PROPERTY(QVariantList perDay READ perDay NOTIFY changed)
  Q_PROPERTY(QStringList dayLabels READ dayLabels NOTIFY changed)
  Q_PROPERTY(QString barsDescription READ barsDescription NOTIFY changed)
  Q_PROPERTY(QString footer READ footer CONSTANT)

 public:
  WeeklySummaryModel(HistoryStore& history, const Clock& clock, Calendar calendar, QObject* parent = nullptr);

  const WeeklySummary& summary() const { return summary_; }
  QVariantList cells() const;
  QVariantList perDay() const;
  QStringList dayLabels() const;
  // The day values in order, joined by ", ".
  QString barsDescription() const;
  QString footer() const;

  // Works the figures out again (the notes changed, or the page is shown on another day).
  Q_INVOKABLE void refresh();

 signals:
  void changed();

 private:
  HistoryStore& history_;
  const Clock& clock_;
  Calendar calendar_;
  WeeklySummary summary_;
  std::vector<std::string> dayLabels_;
};

}  // namespace quillory
