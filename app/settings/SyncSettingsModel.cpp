/*
 * Presents the sync engine's state and one stored folder path as page properties, keeping no copy
 * of either. Every getter reads CloudSync or the settings store at the moment of the call, and one
 * changed signal covers all properties. A picked folder takes a round trip: chooseFolder only
 * writes the setting, and the observer set up in the constructor starts the pass and announces the
 * change.
 */
#include "app/settings/SyncSettingsModel.h"

#include <QDir>
#include <QFileInfo>

#include "app/i18n/Localized.h"
#include "app/notes-model/CloudSync.h"
#include "platform/defaults/SettingsStore.h"
#include "platform/sync/FolderSyncStore.h"

namespace quillory {

SyncSettingsModel::SyncSettingsModel(CloudSync& sync, SettingsStore& defaults, QObject* parent)
    : QObject(parent), sync_(sync), defaults_(defaults) {
  connect(&sync_, &CloudSync::enabledChanged, this, &SyncSettingsModel::changed);
  connect(&sync_, &CloudSync::syncingChanged, this, &SyncSettingsModel::changed);
  connect(&sync_, &CloudSync::lastOutcomeChanged, this, &SyncSettingsModel::changed);
  connect(&sync_, &CloudSync::statusChanged, this, &SyncSettingsModel::changed);
  // The folder may also change in the settings file while the page is open. A pass at once shows
  // whether the new folder works, and takes in what it already holds.
  folderObservation_ = defaults_.observe([this](const std::string& key) {
    if (key != FolderSyncStore::kFolderSetting) return;
    // With sync off no pass runs, yet changed is still emitted below, because the folder text and
    // URL have a new value either way.
    if (sync_.isEnabled()) sync_.sync();
    emit changed();
  });
}

SyncSettingsModel::~SyncSettingsModel() = default;

bool SyncSettingsModel::enabled() const { return sync_.isEnabled(); }

void SyncSettingsModel::setEnabled(bool on) { sync_.setEnabled(on); }

bool SyncSettingsModel::syncing() const { return sync_.isSyncing(); }

bool SyncSettingsModel::canSyncNow() const {
  // The status "unavailable" does not block the button, so a user can retry once the folder is
  // back. Only a missing setup does, although the switch may be on.
  return sync_.isEnabled() && !sync_.isSyncing() && sync_.status().kind != CloudSync::Status::Kind::notSetUp;
}

QString SyncSettingsModel::statusIcon() const { return sync_.status().symbol(); }

QString SyncSettingsModel::footer() const {
  const auto kind = sync_.status().kind;
  // Only these two states get their text here, since it depends on the folder setting. The rest
  // use the summary of CloudSync itself.
  if (kind != CloudSync::Status::Kind::unavailable && kind != CloudSync::Status::Kind::notSetUp) {
    return sync_.status().summary();
  }
  const QString folder = folderSetting();
  if (folder.isEmpty()) return localizedQ("Choose a sync folder to sync notes and settings.");
  return localizedQ("The sync folder %1 cannot be reached. Check that it exists and that you may write to it.")
      .arg(QDir::toNativeSeparators(folder));
}

QString SyncSettingsModel::syncNowSubtitle() const {
  // Tested before the outcome, so a result still on display from an earlier pass cannot hide the
  // progress text.
  if (sync_.isSyncing()) return localizedQ("Reading and writing the sync folder\u2026");
  if (const auto outcome = sync_.lastOutcome()) {
    // Every outcome other than unavailable reads as up to date, so a new outcome value would need
    // its own text here.
    return *outcome == CloudSync::Outcome::unavailable ? localizedQ("The sync folder could not be reached")
                                                       : localizedQ("Everything is up to date");
  }
  return localizedQ("Push and pull the latest changes");
}

QString SyncSettingsModel::outcome() const { return sync_.lastOutcomeText(); }

QString SyncSettingsModel::folderText() const {
  const QString folder = folderSetting();
  return folder.isEmpty() ? localizedQ("None chosen") : QDir::toNativeSeparators(folder);
}

QUrl SyncSettingsModel::folderUrl() const {
  const QString folder = folderSetting();
  return folder.isEmpty() ? QUrl() : QUrl::fromLocalFile(folder);
}

void SyncSettingsModel::syncNow() {
  // Checked again here because a call can arrive when the button should be off.
  if (canSyncNow()) sync_.syncNow();
}

void SyncSettingsModel::chooseFolder(const QUrl& folder) {
  if (!folder.isLocalFile()) return;
  // Cleaning gives one folder one spelling in the settings: "/a/b/../c/" is stored as "/a/c".
  const QString path = QDir::cleanPath(folder.toLocalFile());
  if (!QDir::isAbsolutePath(path) || !QFileInfo(path).isDir()) return;
  defaults_.set(FolderSyncStore::kFolderSetting, path.toStdString());
}

QString SyncSettingsModel::folderSetting() const {
  // A setting never written and one holding an empty string both come back empty, so callers need
  // one test for "none chosen".
  return QString::fromStdString(defaults_.stringValue(FolderSyncStore::kFolderSetting).value_or(std::string()));
}

}  // namespace quillory
