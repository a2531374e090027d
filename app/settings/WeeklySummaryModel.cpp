/*
 * Works out a week's figures from the stored notes and formats them for display. Refresh takes the
 * notes, the time and the calendar, and keeps a summary and the day labels; the getters only
 * format what it kept. It runs once on construction and again whenever the notes change. The
 * passing of time alone does not trigger it, so a page shown on a later day has to call it.
 */
#include "app/settings/WeeklySummaryModel.h"

#include <QVariantMap>
#include <cmath>

#include "app/i18n/Localized.h"
#include "app/notes-model/HistoryStore.h"
#include "platform/clock/Clock.h"

namespace quillory {

namespace {

// Stands for a figure that does not exist, as opposed to one that is zero.
constexpr const char* kDash = "\u2013";

QVariantMap cell(const QString& value, const QString& label) { return {{"value", value}, {"label", label}}; }

}  // namespace

WeeklySummaryModel::WeeklySummaryModel(HistoryStore& history, const Clock& clock, Calendar calendar, QObject* parent)
    : QObject(parent), history_(history), clock_(clock), calendar_(std::move(calendar)) {
  connect(&history_, &HistoryStore::itemsChanged, this, &WeeklySummaryModel::refresh);
  // Fills the figures before the first read, as the store signals only later changes.
  refresh();
}

void WeeklySummaryModel::refresh() {
  const NoteSequence items = history_.items();
  // The time is read once for both the summary and the labels, so a midnight between two readings
  // cannot set them a day apart.
  const Date now = clock_.wallNow();
  summary_ = WeeklySummary(std::vector<Transcript>(items.begin(), items.end()), now, calendar_);
  dayLabels_ = WeeklySummary::dayLabels(now, calendar_);
  emit changed();
}

QVariantList WeeklySummaryModel::cells() const {
  const std::string& locale = calendar_.localeId();
  auto seconds = [&](const std::optional<double>& value) {
    return value ? QString::fromStdString(WeeklySummary::numberText(*value, locale)) : QString::fromUtf8(kDash);
  };
  // The share is a fraction and is missing when there is nothing to measure. Two of three
  // deliveries arriving gives 0.667, shown as "67%".
  const auto share = summary_.arrivedFirstTimeShare();
  const QString arrived = share ? QString::fromStdString(formatDecimal(*share * 100, 0, locale)) + "%"
                                : QString::fromUtf8(kDash);
  // The page lays these out by position, two to a row. Waits of 1, 2 and 3 seconds have the median
  // 2 and show as "2.0 s".
  return {
      cell(QString::fromStdString(formatDecimal(double(summary_.words), 0, locale)), localizedQ("words dictated")),
      cell(QString::fromStdString(WeeklySummary::minutesText(summary_.timeSavedSeconds())),
           localizedQ("saved vs typing")),
      cell(QString::number(summary_.dictations), localizedQ("dictations")),
      cell(arrived, localizedQ("arrived first time")),
      cell(seconds(WeeklySummary::median(summary_.waits)), localizedQ("typical wait for text")),
      cell(seconds(WeeklySummary::median(summary_.cleanupWaits)), localizedQ("of that, AI cleanup")),
  };
}

QVariantList WeeklySummaryModel::perDay() const {
  QVariantList values;
  // QVariant takes qlonglong, while std::int64_t is plain long on some platforms and would be
  // ambiguous there.
  for (std::int64_t words : summary_.perDay) values.append(static_cast<qlonglong>(words));
  return values;
}

QStringList WeeklySummaryModel::dayLabels() const {
  QStringList labels;
  for (const std::string& label : dayLabels_) labels.append(QString::fromStdString(label));
  return labels;
}

QString WeeklySummaryModel::barsDescription() const {
  QStringList values;
  for (std::int64_t words : summary_.perDay) values.append(QString::number(words));
  return values.join(", ");
}

QString WeeklySummaryModel::footer() const {
  return localizedQ(
             "Time saved compares how long you spoke with typing the same words at %1 words a minute. Wait is the "
             "time from stopping a recording to having its text, AI cleanup included. Worked out from your notes on "
             "this device.")
      .arg(static_cast<int>(WeeklySummary::kTypingWordsPerMinute));
}

}  // namespace quillory
