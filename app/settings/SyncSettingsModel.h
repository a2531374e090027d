#pragma once
// The sync page as a view model: the sync switch, "Sync now" with its short-lived feedback, the
// status of the last pass and the folder that a file-sync tool shares between computers.
//
// The status texts say what is true of the folder: none chosen, one that cannot be reached, or
// the time of the last pass. Choosing a folder stores it as the sync store's folder setting and,
// while sync is on, runs a sync pass at once so that the status follows. Everything else is
// CloudSync's own state, read live. Main thread only.
#include <QObject>
#include <QString>
#include <QUrl>

#include "platform/defaults/ObserverList.h"

namespace quillory {

class CloudSync;
class SettingsStore;

class SyncSettingsModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY changed)
  Q_PROPERTY(bool syncing READ syncing NOTIFY changed)
  Q_PROPERTY(bool canSyncNow READ canSyncNow NOTIFY changed)
  Q_PROPERTY(QString statusIcon READ statusIcon NOTIFY changed)
  Q_PROPERTY(QString footer READ footer NOTIFY changed)
  Q_PROPERTY(QString syncNowSubtitle READ syncNowSubtitle NOTIFY changed)
  Q_PROPERTY(QString outcome READ outcome NOTIFY changed)
  Q_PROPERTY(QString folderText READ folderText NOTIFY changed)
  Q_PROPERTY(QUrl folderUrl READ folderUrl NOTIFY changed)

 public:
  SyncSettingsModel(CloudSync& sync, SettingsStore& defaults, QObject* parent = nullptr);
  ~SyncSettingsModel() override;

  bool enabled() const;
  void setEnabled(bool on);
  bool syncing() const;
  // Off, or a pass running: the button does nothing.
  bool canSyncNow() const;
  // "checkmark.icloud" while synced, "icloud.slash" while off, "exclamationmark.icloud" when the
  // folder cannot be used.
  QString statusIcon() const;
  QString footer() const;
  QString syncNowSubtitle() const;
  // "", "upToDate" or "unavailable": the outcome of the last "Sync now", for three seconds.
  QString outcome() const;
  // The chosen folder as the user reads it, or "None chosen".
  QString folderText() const;
  // Where the folder dialog opens: the chosen folder, or nothing.
  QUrl folderUrl() const;

  Q_INVOKABLE void syncNow();
  // A folder picked in the folder dialog; only an absolute local folder is taken.
  Q_INVOKABLE void chooseFolder(const QUrl& folder);

 signals:
  void changed();

 private:
  QString folderSetting() const;

  CloudSync& sync_;
  SettingsStore& defaults_;
  Subscription folderObservation_;
};

}  // namespace quillory
