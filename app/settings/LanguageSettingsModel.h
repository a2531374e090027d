#pragma once
// The view model of the language page: the spoken language (one language, or one switched with
// English) and the interface language, each a list of choices of which the one equal to the
// setting is selected; choosing writes the setting at once.
#include <QObject>
#include <QString>
#include <QVariantList>

namespace quillory {

class SettingsModel;

class LanguageSettingsModel final : public QObject {
  Q_OBJECT
  // Each row: "code", "title", "subtitle" (may be empty), "icon", "selected".
  Q_PROPERTY(QVariantList spokenRows READ spokenRows NOTIFY changed)
  Q_PROPERTY(QVariantList pairRows READ pairRows NOTIFY changed)
  Q_PROPERTY(QVariantList interfaceRows READ interfaceRows NOTIFY changed)

 public:
  explicit LanguageSettingsModel(SettingsModel& settings, QObject* parent = nullptr);

  QVariantList spokenRows() const;
  QVariantList pairRows() const;
  QVariantList interfaceRows() const;

  // The spoken language: a code of spokenRows or pairRows.
  Q_INVOKABLE void chooseSpoken(const QString& code);
  // The interface language: "system" or a code of interfaceRows.
  Q_INVOKABLE void chooseInterface(const QString& code);

 signals:
  void changed();

 private:
  SettingsModel& settings_;
};

}  // namespace quillory
