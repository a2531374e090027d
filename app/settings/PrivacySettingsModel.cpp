/*
 * Builds the privacy page's texts and request rows from the app's current settings and the request
 * log. For speech it prepares both the cloud and the on-device wording, then lets the route
 * choose; for rewrites the route is tested first, then the active cloud service, then the
 * provider. The app and the log are held by reference and must outlive this object.
 */
#include "app/settings/PrivacySettingsModel.h"

#include <QStringList>
#include <QVariantMap>
#include <cmath>

#include "app/dictation/AppModel.h"
#include "app/i18n/Localized.h"

namespace quillory {
namespace {

const QString kSeparator = QStringLiteral(" \u00B7 ");

// Everything but openRouter reads as OpenAI, so a new provider needs its own case here.
QString providerName(AIProvider provider) {
  return provider == AIProvider::openRouter ? QStringLiteral("OpenRouter") : QStringLiteral("OpenAI");
}

}  // namespace

PrivacySettingsModel::PrivacySettingsModel(AppModel& app, RequestLog& log, Calendar calendar, QObject* parent)
    : QObject(parent), app_(app), log_(log), calendar_(std::move(calendar)) {
  // All three signals feed the one NOTIFY signal, so a new log entry also makes bound views read
  // the route and speech texts again.
  connect(&app_, &AppModel::settingsChanged, this, &PrivacySettingsModel::changed);
  connect(&app_, &AppModel::storesChanged, this, &PrivacySettingsModel::changed);
  connect(&log_, &RequestLog::entriesChanged, this, &PrivacySettingsModel::changed);
}

bool PrivacySettingsModel::isCloudActive() const { return app_.isCloudActive(); }

QString PrivacySettingsModel::routeFooter() const {
  switch (app_.settings().transcriptionRoute) {
    case TranscriptionRoute::cloud: return localizedQ("Processing is Cloud: each recording is sent to the service above.");
    case TranscriptionRoute::local: return localizedQ("Processing is set to On device: audio and text stay here.");
    case TranscriptionRoute::hybrid:
      return localizedQ("Processing is Hybrid: audio goes to the cloud only when the on-device engine can't run.");
  }
  return {};
}

// Both halves are built before the route is looked at, because hybrid puts the two into one
// sentence. An empty model id becomes "no model chosen".
QString PrivacySettingsModel::speechSummary() const {
  const QString service =
      isCloudActive() ? localizedQ("Quillory Cloud") : providerName(app_.settings().transcriptionProvider);
  const std::string model = app_.transcriptionTarget().model;
  const QString cloudLine =
      service + kSeparator + (model.empty() ? localizedQ("no model chosen") : QString::fromStdString(model));
  const QString engine = QString::fromStdString(app_.providerDisplayName());
  switch (app_.settings().transcriptionRoute) {
    case TranscriptionRoute::cloud: return cloudLine;
    case TranscriptionRoute::local: return localizedQ("On this device · %1").arg(engine);
    // The two-argument arg() fills both places in one pass, so a "%2" inside an engine name would
    // stay as it is; chained calls would replace it.
    case TranscriptionRoute::hybrid: return localizedQ("On this device first (%1), otherwise %2").arg(engine, cloudLine);
  }
  return {};
}

QString PrivacySettingsModel::rewriteSummary() const {
  // Tested before the cloud service, so the line reads "Off" on the local route even while that
  // service is active.
  if (app_.settings().transcriptionRoute == TranscriptionRoute::local) {
    return localizedQ("Off — On device keeps text on this device too");
  }
  if (isCloudActive()) return localizedQ("Quillory Cloud, which picks the model for each job");
  return providerName(app_.settings().cleanupProvider) + kSeparator +
         QString::fromStdString(app_.cleanupTarget().model) + kSeparator + localizedQ("Command bar") +
         QStringLiteral(": ") + QString::fromStdString(app_.commandTarget().model);
}

QString PrivacySettingsModel::summary(const RequestLog::Entry& entry) const {
  QStringList pieces{QString::fromStdString(calendar_.dateAndTime(entry.date)), QString::fromStdString(entry.provider)};
  // Tests whether a length is present, not its size: a stored 0.4 rounds to "0 s of audio", and
  // only a missing length reads "text".
  if (entry.audioSeconds) {
    pieces.push_back(localizedQ("%1 s of audio").arg(static_cast<qlonglong>(std::llround(*entry.audioSeconds))));
  } else {
    pieces.push_back(localizedQ("text"));
  }
  if (!entry.succeeded) pieces.push_back(localizedQ("failed"));
  return pieces.join(kSeparator);
}

QVariantList PrivacySettingsModel::requestRows() const {
  QVariantList rows;
  for (const RequestLog::Entry& entry : log_.entries()) {
    // Entries come newest first, so stopping at the limit drops the oldest.
    if (static_cast<std::size_t>(rows.size()) == kShownRequests) break;
    rows.push_back(QVariantMap{{"id", QString::fromStdString(entry.id.string())},
                               {"title", QString::fromStdString(entry.model)},
                               {"summary", summary(entry)},
                               {"icon", entry.audioSeconds ? QStringLiteral("waveform") : QStringLiteral("text.bubble.fill")},
                               {"failed", !entry.succeeded}});
  }
  return rows;
}

QString PrivacySettingsModel::requestsFooter() const {
  // Names the log's own limit, not the smaller number of rows shown.
  return localizedQ("The last %1 requests from this device: which service, which model, and how much audio. The "
                    "audio and text themselves are not kept here.")
      .arg(RequestLog::kLimit);
}

// Emits nothing itself; the page hears of the change through the log's entriesChanged.
void PrivacySettingsModel::clearRequests() { log_.clear(); }

}  // namespace quillory
