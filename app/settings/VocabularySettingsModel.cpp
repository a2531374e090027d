/*
 * Edits one string of the settings and holds no copy of it: reads come from the settings model,
 * writes go to it, and its change signal is passed on to the page.
 */
#include "app/settings/VocabularySettingsModel.h"

#include "app/dictation/SettingsModel.h"
#include "app/i18n/Localized.h"

namespace quillory {

VocabularySettingsModel::VocabularySettingsModel(SettingsModel& settings, QObject* parent)
    : QObject(parent), settings_(settings) {
  connect(&settings_, &SettingsModel::settingsChanged, this, &VocabularySettingsModel::changed);
}

QString VocabularySettingsModel::text() const { return QString::fromStdString(settings_.values().vocabulary); }

void VocabularySettingsModel::setText(const QString& text) {
  // The editor reports its text again after it was set from here; that is no edit.
  if (text == this->text()) return;
  settings_.setVocabulary(text.toStdString());
}

bool VocabularySettingsModel::canClear() const { return !settings_.values().vocabulary.empty(); }

void VocabularySettingsModel::requestClear() {
  // Asking changes nothing yet. The write sits in the perform callback, so cancelling leaves the
  // vocabulary as it was.
  confirmation_.ask({.title = localizedQ("Clear the vocabulary?"),
                     .message = localizedQ("Every word you have taught the model goes at once."),
                     .confirmLabel = localizedQ("Clear"),
                     .perform = [this] { settings_.setVocabulary(std::string()); }});
}

}  // namespace quillory
