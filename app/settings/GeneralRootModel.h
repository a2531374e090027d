#pragma once
// The General section's page: opening at login (the desktop's autostart entry) with the message
// of a change that failed, and replaying the welcome tour.
#include <QObject>
#include <QString>
#include <functional>

namespace quillory {

class PermissionsModel;

// "Could not update the login item: …" while the last change of the login item failed, else
// empty. The Dictation page shows it too.
QString loginItemFooter(const PermissionsModel& permissions);

class GeneralRootModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool launchAtLogin READ launchAtLogin WRITE setLaunchAtLogin NOTIFY changed)
  Q_PROPERTY(QString loginItemFooter READ footer NOTIFY changed)

 public:
  // `closeWindow` closes the settings window.
  GeneralRootModel(PermissionsModel& permissions, std::function<void()> closeWindow, QObject* parent = nullptr);

  bool launchAtLogin() const;
  void setLaunchAtLogin(bool on);
  QString footer() const { return loginItemFooter(permissions_); }

  // Closes the settings window, then opens the first-run window at its first step.
  Q_INVOKABLE void startWelcomeTour();

 signals:
  void changed();

 private:
  PermissionsModel& permissions_;
  std::function<void()> closeWindow_;
};

}  // namespace quillory
