/*
 * Passes the page's reads and writes straight to the shared settings, which must outlive this
 * object. No value is copied here: a setter emits nothing itself, and the page refreshes when
 * settingsChanged comes back as changed(). Keys stay as typed until leave() trims them, so the
 * page has to call it when it closes.
 */
#include "app/settings/APISettingsModel.h"

#include "app/dictation/SettingsModel.h"
#include "app/i18n/Localized.h"

namespace quillory {

APISettingsModel::APISettingsModel(SettingsModel& settings, QObject* parent) : QObject(parent), settings_(settings) {
  connect(&settings_, &SettingsModel::settingsChanged, this, &APISettingsModel::changed);
}

QString APISettingsModel::apiKey() const { return QString::fromStdString(settings_.apiKey()); }
void APISettingsModel::setApiKey(const QString& value) { settings_.setApiKey(value.toStdString()); }
QString APISettingsModel::openRouterKey() const { return QString::fromStdString(settings_.openRouterKey()); }
void APISettingsModel::setOpenRouterKey(const QString& value) { settings_.setOpenRouterKey(value.toStdString()); }
QString APISettingsModel::baseURL() const { return QString::fromStdString(settings_.values().baseURL); }
void APISettingsModel::setBaseURL(const QString& value) { settings_.setBaseURL(value.toStdString()); }
QString APISettingsModel::defaultBaseURL() const { return QString::fromUtf8(kDefaultBaseURL); }
// An exact comparison: the default with a slash added at its end already shows the reset.
bool APISettingsModel::showsReset() const { return settings_.values().baseURL != kDefaultBaseURL; }

// One message at a time, in this order: a locked keyring hides a recorded problem, and a problem
// hides the wait for an answer.
QString APISettingsModel::keyringMessage() const {
  if (locked()) return localizedQ("The keyring is locked, so your saved keys can't be shown. Unlock it to see them.");
  if (!settings_.keychainProblem().empty()) return QString::fromStdString(settings_.keychainProblem());
  if (!settings_.keysLoaded()) {
    return localizedQ("Waiting for the keyring to answer. Unlock it to see your saved keys.");
  }
  return {};
}

bool APISettingsModel::locked() const {
  // One locked key is enough, even if the other can be read.
  return settings_.keyLocked(AIProvider::openAI) || settings_.keyLocked(AIProvider::openRouter);
}

void APISettingsModel::unlock() { settings_.unlockKeys(); }

void APISettingsModel::resetBaseURL() { settings_.setBaseURL(kDefaultBaseURL); }
void APISettingsModel::leave() { settings_.trimAPIKeys(); }

}  // namespace quillory
