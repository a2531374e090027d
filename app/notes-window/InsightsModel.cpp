/*
 * Turns the stored notes into the figures, labels and chart values of a statistics page. A change
 * in the history only marks the cached result as stale and emits changed; the first getter read
 * after that works everything out in one go, and the other getters share it until the next change.
 * Each getter therefore calls workOut before it touches the cache.
 */
#include "app/notes-window/InsightsModel.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>

#include "app/i18n/Localized.h"

namespace quillory {

InsightsModel::InsightsModel(HistoryStore& history, const Clock& clock, std::function<Calendar()> calendar,
                             QObject* parent)
    : QObject(parent), history_(history), clock_(clock), calendar_(std::move(calendar)) {
  // Asked again at each working out, so a changed system time zone or locale is picked up by the
  // next refresh.
  if (!calendar_) calendar_ = [] { return Calendar::system(); };
  connect(&history_, &HistoryStore::revisionChanged, this, &InsightsModel::refresh);
}

void InsightsModel::refresh() {
  // Set before the signal, because a listener may read the getters at once and must not get the
  // old figures.
  stale_ = true;
  emit changed();
}

// Const because the getters are; the cache it fills is mutable. Clock and calendar are read once,
// so summary and labels belong to the same day.
void InsightsModel::workOut() const {
  if (!stale_) return;
  stale_ = false;
  const Calendar calendar = calendar_();
  const Date now = clock_.wallNow();
  const SyncedHistory notes = history_.snapshot();
  summary_ = WeeklySummary(notes.items, now, calendar);
  dayLabels_.clear();
  for (int i = 0; i < 7; ++i) {
    if (i == 6) {
      dayLabels_ << localizedQ("Today");
      continue;
    }
    // Index 0 is six days back and index 5 is yesterday: on Wednesday 16 December the row starts
    // with Thursday the 10th.
    const Date day = calendar.addingDays(now, i - 6).value_or(now);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(day.time_since_epoch()).count();
    dayLabels_ << QLocale().toString(QDateTime::fromMSecsSinceEpoch(ms), QStringLiteral("ddd"));
  }
}

const WeeklySummary& InsightsModel::summary() const {
  workOut();
  return summary_;
}

QStringList InsightsModel::dayLabels() const {
  workOut();
  return dayLabels_;
}

QString InsightsModel::timeSaved() const {
  workOut();
  return QString::fromStdString(WeeklySummary::minutesText(summary_.timeSavedSeconds()));
}

QVariantList InsightsModel::cards() const {
  workOut();
  const QLocale locale;
  const QString placeholder = QString::fromUtf8(kPlaceholder);
  const auto share = summary_.arrivedFirstTimeShare();
  const auto wait = WeeklySummary::median(summary_.waits);
  auto card = [](const char* title, const QString& value) {
    // The title is a key for the translation, looked up at each read.
    return QVariantMap{{"title", localizedQ(title)}, {"value", value}};
  };
  return {card("Words dictated", locale.toString(static_cast<qlonglong>(summary_.words))),
          card("Dictations", locale.toString(static_cast<qlonglong>(summary_.dictations))),
          card("Arrived first time", share ? locale.toString(std::round(*share * 100), 'f', 0) + locale.percent() : placeholder),
          card("Typical wait",
               wait ? QString::fromStdString(WeeklySummary::numberText(*wait, locale.name().toStdString())) : placeholder)};
}

QVariantList InsightsModel::perDay() const {
  workOut();
  QVariantList days;
  for (std::int64_t words : summary_.perDay) days.append(static_cast<qlonglong>(words));
  return days;
}

int InsightsModel::peak() const {
  workOut();
  const auto most = std::max_element(summary_.perDay.begin(), summary_.perDay.end());
  // max_element gives the first of equal days. A largest value of 0 means no words at all, hence
  // -1.
  return *most > 0 ? static_cast<int>(most - summary_.perDay.begin()) : -1;
}

int InsightsModel::top() const {
  workOut();
  // At least 1, so a chart that divides by it has no division by zero in an empty week.
  return static_cast<int>(std::max<std::int64_t>(1, *std::max_element(summary_.perDay.begin(), summary_.perDay.end())));
}

}  // namespace quillory
