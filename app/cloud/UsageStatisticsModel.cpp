/*
 * Turns the usage counters into label and value text for the usage page. Free functions build the
 * rows from a snapshot, while the model's getters ask the statistics for a snapshot on each read
 * and convert the rows for QML. The model caches nothing, so forwarding the change signal is
 * enough to make bound views read again. The price rows depend on no counters, which is why their
 * property is constant.
 */
#include "app/cloud/UsageStatisticsModel.h"

#include <QDateTime>
#include <QLocale>
#include <QVariantMap>
#include <cstdio>

#include "app/i18n/Localized.h"
#include "app/notes-model/SettingsEnums.h"

namespace quillory {
namespace {

// The pattern must hold exactly one conversion for a double. Text beyond 63 characters is cut off,
// as snprintf keeps the last byte for the terminator.
std::string fixed(const char* pattern, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, value);
  return buffer;
}

// QML cannot read the members of a plain struct, so each row becomes a map with the keys "label"
// and "value".
QVariantList toList(const std::vector<ValueRow>& rows) {
  QVariantList list;
  for (const auto& row : rows) {
    list.append(QVariantMap{{"label", QString::fromStdString(row.label)},
                            {"value", QString::fromStdString(row.value)}});
  }
  return list;
}

}  // namespace

std::vector<ValueRow> deviceRows(const UsageSnapshot& counts) {
  // Taken once, so the five rows drawn from the totals agree with each other. Seconds become
  // minutes with one decimal: 120 seconds show as "2.0".
  const auto total = counts.totals();
  return {
      {localized("Recordings"), std::to_string(counts.recordings)},
      {localized("Recorded minutes"), fixed("%.1f", counts.recordedSeconds / 60)},
      {localized("Cloud requests"), std::to_string(total.attempts)},
      {localized("Successful requests"), std::to_string(total.successes)},
      {localized("Audio minutes across attempts"), fixed("%.1f", total.submittedSeconds / 60)},
      {localized("On-device transcriptions"), std::to_string(counts.localTranscriptions)},
      {localized("Estimated known cost (USD)"), fixed("$%.4f", total.estimatedUSD)},
      {localized("Requests with unknown cost"), std::to_string(total.unpricedRequests)},
  };
}

std::vector<ValueRow> modelRows(const UsageSnapshot& counts) {
  std::vector<ValueRow> rows;
  for (const auto& [key, group] : counts.byModel) {
    // The request count picks the singular or plural text. Each arg() fills the lowest marker
    // left, so minutes must come before cost: 120 seconds and half a dollar end as "2.0 minutes"
    // and "$0.5000 known estimate".
    rows.push_back({key, localizedN("%n request \xC2\xB7 %1 minutes \xC2\xB7 $%2 known estimate",
                                    "%n requests \xC2\xB7 %1 minutes \xC2\xB7 $%2 known estimate", int(group.attempts))
                             .arg(QString::fromStdString(fixed("%.1f", group.submittedSeconds / 60)))
                             .arg(QString::fromStdString(fixed("%.4f", group.estimatedUSD)))
                             .toStdString()});
  }
  return rows;
}

std::vector<ValueRow> priceRows() {
  std::vector<ValueRow> rows;
  for (auto model : allCases<TranscriptionModel>()) {
    rows.push_back({std::string(rawValue(model)), priceText(model)});
  }
  // The live models are not values of the enum looped over above, so they are added by hand, and
  // both show the same live price.
  rows.push_back({"gpt-live-transcribe", livePriceText()});
  rows.push_back({"gpt-realtime-whisper", livePriceText()});
  return rows;
}

std::string deviceFooter(const UsageSnapshot& counts) {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(counts.since.time_since_epoch()).count();
  // This is the day in the device's local time zone: a start at 23:30 UTC shows as the next day at
  // UTC+1.
  const QDate date = QDateTime::fromSecsSinceEpoch(seconds).date();
  return localizedQ("Tracking started %1. History deletion does not reset these counters. Finished "
                    "recordings count once; retries count as additional attempts, even if upload "
                    "fails.")
      .arg(QLocale().toString(date, QStringLiteral("MMM d, yyyy")))
      .toStdString();
}

UsageStatisticsModel::UsageStatisticsModel(const UsageStatistics& statistics, QObject* parent)
    : QObject(parent), statistics_(statistics) {
  // One signal is chained to the other, so no slot is needed. The statistics are held by reference
  // and not owned, so they must outlive this model.
  connect(&statistics_, &UsageStatistics::snapshotChanged, this, &UsageStatisticsModel::changed);
}

QVariantList UsageStatisticsModel::deviceRowList() const {
  return toList(deviceRows(statistics_.snapshot()));
}

QString UsageStatisticsModel::deviceFooterText() const {
  return QString::fromStdString(deviceFooter(statistics_.snapshot()));
}

QVariantList UsageStatisticsModel::modelRowList() const { return toList(modelRows(statistics_.snapshot())); }

QVariantList UsageStatisticsModel::priceRowList() const { return toList(priceRows()); }

}  // namespace quillory
