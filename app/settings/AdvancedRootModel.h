#pragma once
// The Advanced section's page: whether the own API keys are stored (a key counts as stored when
// its text is not empty; the window trims both when it closes).
#include <QObject>
#include <QString>

namespace quillory {

class SettingsModel;

class AdvancedRootModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString apiKeyStatus READ apiKeyStatus NOTIFY changed)
  Q_PROPERTY(QString apiKeyBadge READ apiKeyBadge NOTIFY changed)
  Q_PROPERTY(QString apiKeysFooter READ apiKeysFooter CONSTANT)

 public:
  // `ownCloud`: the build has a Quillory Cloud server, the other way to the cloud.
  explicit AdvancedRootModel(SettingsModel& settings, bool ownCloud = false, QObject* parent = nullptr);

  QString apiKeyStatus() const;
  // "Required" while neither key is stored, whatever the route.
  QString apiKeyBadge() const;
  // When the keys are needed: Quillory Cloud is named only in a build that has it.
  QString apiKeysFooter() const;

 signals:
  void changed();

 private:
  SettingsModel& settings_;
  bool ownCloud_;
};

}  // namespace quillory
