#pragma once
// The personalisation page as a view model: the active writing mode among the built-in and saved
// modes, tying it to the application dictation last went into (by its desktop-file id), saving
// and deleting modes, and the voice snippets. The four texts of the two forms are the page's own
// state: they start empty and are cleared after every press of their button, whether or not the
// model saved anything. Main thread only.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>

#include "app/notes-model/DictationDestination.h"

namespace quillory {

class SettingsModel;

class PersonalizationSettingsModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(QVariantList modeRows READ modeRows NOTIFY changed)
  Q_PROPERTY(bool showsUseForApp READ showsUseForApp NOTIFY changed)
  Q_PROPERTY(QString useForAppTitle READ useForAppTitle NOTIFY changed)
  Q_PROPERTY(QVariantList snippetRows READ snippetRows NOTIFY changed)
  Q_PROPERTY(QString modeTitle MEMBER modeTitle_ NOTIFY formChanged)
  Q_PROPERTY(QString modeInstruction MEMBER modeInstruction_ NOTIFY formChanged)
  Q_PROPERTY(QString snippetTrigger MEMBER snippetTrigger_ NOTIFY formChanged)
  Q_PROPERTY(QString snippetExpansion MEMBER snippetExpansion_ NOTIFY formChanged)
  Q_PROPERTY(bool canAddMode READ canAddMode NOTIFY formChanged)
  Q_PROPERTY(bool canAddSnippet READ canAddSnippet NOTIFY formChanged)

 public:
  // `destination` gives the application the current or last dictation went into.
  PersonalizationSettingsModel(SettingsModel& settings, std::function<DictationDestination()> destination,
                               QObject* parent = nullptr);

  // The six built-in modes, then the saved ones; "deletable" marks a saved mode.
  QVariantList modeRows() const;
  // The destination has an application id.
  bool showsUseForApp() const;
  QString useForAppTitle() const;
  QVariantList snippetRows() const;
  // Both texts typed (blanks count; the model trims them and may then save nothing).
  bool canAddMode() const;
  bool canAddSnippet() const;

  Q_INVOKABLE void selectMode(const QString& id);
  Q_INVOKABLE void deleteMode(const QString& id);
  // Ties the active mode to the destination's application, replacing its earlier rule.
  Q_INVOKABLE void useActiveModeForApp();
  Q_INVOKABLE void addMode();
  Q_INVOKABLE void addSnippet();
  Q_INVOKABLE void removeSnippet(const QString& id);
  // The destination may have changed (a dictation started).
  Q_INVOKABLE void destinationChanged() { emit changed(); }

 signals:
  void changed();
  void formChanged();

 private:
  SettingsModel& settings_;
  std::function<DictationDestination()> destination_;
  QString modeTitle_;
  QString modeInstruction_;
  QString snippetTrigger_;
  QString snippetExpansion_;
};

}  // namespace quillory
