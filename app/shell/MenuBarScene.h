#pragma once
// The menu-bar item's logic: its icon and accessible label follow the model's phase; when the
// item first appears it hands the model to the delegate and to the system shortcuts; and the
// shortcuts are registered again whenever a setting they depend on changes.
#include <QObject>
#include <QPointer>
#include <QString>

#include "app/shell/ShellModel.h"

namespace quillory {

class AppDelegate;
class IntentBridge;

class MenuBarScene final : public QObject {
  Q_OBJECT
 public:
  MenuBarScene(ShellModel& app, AppDelegate& delegate, IntentBridge& bridge, QObject* parent = nullptr);

  // The item appeared: configures the delegate and hands the model over.
  void labelDidAppear();

  // The resource name of the icon for the model's phase.
  QString iconName() const;
  // "Quillory: " followed by the status text, in the interface language.
  QString accessibilityLabel() const;

 signals:
  void labelChanged();
  void windowCloseRequested();

 private:
  QPointer<ShellModel> app_;
  AppDelegate& delegate_;
  IntentBridge& bridge_;
};

}  // namespace quillory
