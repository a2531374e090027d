#pragma once
// The notes window's statistics page: the last seven calendar days of dictation worked out from
// the notes (time saved against typing at 40 words a minute, words, dictations, deliveries that
// arrived first time, the typical wait) and the words of each day for the chart and the table.
// Worked out when first read after the notes change or a refresh, so that a window whose page
// is not shown does not work it out. Main thread only.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "app/notes-model/Calendar.h"
#include "app/notes-model/HistoryStore.h"
#include "app/notes-model/WeeklySummary.h"
#include "platform/clock/Clock.h"

namespace quillory {

class InsightsModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString timeSaved READ timeSaved NOTIFY changed)
  // Four cards, each: title, value ("–" when it cannot be worked out).
  Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)
  Q_PROPERTY(QVariantList perDay READ perDay NOTIFY changed)
  // Abbreviated weekdays, oldest first, the last "Today".
  Q_PROPERTY(QStringList dayLabels READ dayLabels NOTIFY changed)
  // The index of the first day with the most words, or -1 when no day has any.
  Q_PROPERTY(int peak READ peak NOTIFY changed)
  Q_PROPERTY(int top READ top NOTIFY changed)

 public:
  static constexpr const char* kPlaceholder = "\u2013";

  InsightsModel(HistoryStore& history, const Clock& clock, std::function<Calendar()> calendar = nullptr,
                QObject* parent = nullptr);

  const WeeklySummary& summary() const;
  QString timeSaved() const;
  QVariantList cards() const;
  QVariantList perDay() const;
  QStringList dayLabels() const;
  int peak() const;
  // The largest day, at least 1: the chart's scale.
  int top() const;

  // The figures are worked out again at their next read (the day may have changed).
  Q_INVOKABLE void refresh();

 signals:
  void changed();

 private:
  HistoryStore& history_;
  const Clock& clock_;
  std::function<Calendar()> calendar_;
  void workOut() const;

  mutable bool stale_ = true;
  mutable WeeklySummary summary_;
  mutable QStringList dayLabels_;
};

}  // namespace quillory
