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

 public:
  explicit AdvancedRootModel(SettingsModel& settings, QObject* parent = nullptr);

  QString apiKeyStatus() const;
  // "Required" while neither key is stored, whatever the route.
  QString apiKeyBadge() const;

 signals:
  void changed();

 private:
  SettingsModel& settings_;
};

}  // namespace quillory
