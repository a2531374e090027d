/*
 * Turns the usage figures of a cloud account into the texts and bar fractions that a settings page
 * shows. Free functions do the arithmetic and wording on a plain usage record, and the model class
 * wraps their results in Qt types for the view. Properties are worked out anew at each read, so a
 * change in the account only has to be passed on as the model's own signal for the view to read
 * them again.
 */
#include "app/cloud/CloudSettingsModel.h"

#include <QDateTime>
#include <QLocale>
#include <QVariantMap>
#include <chrono>
#include <cmath>
#include <limits>

#include "app/i18n/Localized.h"

namespace quillory {
namespace {

// Whole minutes, the fraction dropped; values beyond the integer range stay at its ends.
qlonglong minutes(double seconds) {
  // 119 seconds give 1 minute. The tests below come before the cast because converting a NaN or a
  // value outside the integer's range is undefined behaviour in C++.
  const double m = std::trunc(seconds / 60);
  if (std::isnan(m)) return 0;
  if (m >= 9.2e18) return std::numeric_limits<qlonglong>::max();
  if (m <= -9.2e18) return std::numeric_limits<qlonglong>::min();
  return static_cast<qlonglong>(m);
}

// 95 of 100 gives 0.95 and amber, 120 of 100 gives a full bar of 1.0 and amber, and exactly 0.9 is
// not yet amber.
UsageRow row(QString text, double fraction) {
  return UsageRow{text.toStdString(), std::min(fraction, 1.0), fraction > 0.9};
}

}  // namespace

std::vector<UsageRow> cloudUsageRows(const CloudClient::Usage& usage) {
  std::vector<UsageRow> rows;
  // The fraction comes from the raw seconds, not from the whole minutes in the text; a limit of
  // zero gives 0 instead of a division by zero.
  rows.push_back(row(localizedQ("%1 of %2 dictation minutes")
                         .arg(minutes(usage.audioSeconds))
                         .arg(minutes(usage.audioLimitSeconds)),
                     usage.audioLimitSeconds > 0 ? usage.audioSeconds / usage.audioLimitSeconds : 0));
  if (usage.importSeconds && usage.importLimitSeconds) {
    rows.push_back(row(localizedQ("%1 of %2 import minutes")
                           .arg(minutes(*usage.importSeconds))
                           .arg(minutes(*usage.importLimitSeconds)),
                       *usage.importLimitSeconds > 0 ? *usage.importSeconds / *usage.importLimitSeconds : 0));
  }
  rows.push_back(row(localizedN("%1 of %n rewrite", "%1 of %n rewrites", int(usage.rewriteLimit))
                         .arg(static_cast<qlonglong>(usage.rewrites)),
                     usage.rewriteLimit >= 1 ? static_cast<double>(usage.rewrites) /
                                                   static_cast<double>(usage.rewriteLimit)
                                             : 0));
  return rows;
}

std::string cloudUsageFooter(const CloudClient::Usage& usage) {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(usage.resetsAt.time_since_epoch()).count();
  // The day is the one in the computer's local time zone.
  const QDate date = QDateTime::fromSecsSinceEpoch(seconds).date();
  const QString text = QLocale().toString(date, QStringLiteral("MMM d, yyyy"));
  return localizedQ("They start again on %1. The accurate model's minutes count twice.")
      .arg(text)
      .toStdString();
}

CloudSettingsModel::CloudSettingsModel(CloudAccount& account, std::function<bool()> useCloud,
                                       std::function<void(bool)> setUseCloud, QObject* parent)
    : QObject(parent), account_(account), useCloud_(std::move(useCloud)), setUseCloud_(std::move(setUseCloud)) {
  connect(&account_, &CloudAccount::changed, this, &CloudSettingsModel::changed);
}

void CloudSettingsModel::setUseCloud(bool on) {
  // Without this check, a view that writes back the value it has just read would store it again
  // and set off another change.
  if (on == useCloud()) return;
  setUseCloud_(on);
  emit changed();
}

QVariantList CloudSettingsModel::usageRows() const {
  QVariantList list;
  if (!account_.account()) return list;
  for (const auto& r : cloudUsageRows(account_.account()->usage)) {
    list.append(QVariantMap{{"text", QString::fromStdString(r.text)}, {"fraction", r.fraction}, {"amber", r.amber}});
  }
  return list;
}

QString CloudSettingsModel::usageFooter() const {
  if (!account_.account()) return {};
  return QString::fromStdString(cloudUsageFooter(account_.account()->usage));
}

QString CloudSettingsModel::errorText() const {
  // The text is also empty when there is no error, so showError is what tells whether one exists.
  return QString::fromStdString(account_.lastError().value_or(std::string()));
}

void CloudSettingsModel::pageShown() { account_.refresh(); }

void CloudSettingsModel::checkAgain() { account_.refresh(); }

}  // namespace quillory
