/*
 * Turns the stored writing modes and snippets into rows for the page, and sends the page's presses
 * back to the settings model. Rows are built afresh on each read; a write goes to the settings
 * model, whose settingsChanged returns here as changed() and makes the page read again. The
 * destination comes from a callback that gives no signal, so destinationChanged() has to be called
 * when it may differ. The form texts are separate state and report through formChanged().
 */
#include "app/settings/PersonalizationSettingsModel.h"

#include <algorithm>

#include "app/dictation/SettingsModel.h"
#include "app/i18n/Localized.h"
#include "app/notes-model/TextAction.h"
#include "app/settings/ChoiceRows.h"

namespace quillory {

PersonalizationSettingsModel::PersonalizationSettingsModel(SettingsModel& settings,
                                                           std::function<DictationDestination()> destination,
                                                           QObject* parent)
    : QObject(parent), settings_(settings), destination_(std::move(destination)) {
  connect(&settings_, &SettingsModel::settingsChanged, this, &PersonalizationSettingsModel::changed);
}

QVariantList PersonalizationSettingsModel::modeRows() const {
  const auto& saved = settings_.values().customActions;
  QVariantList rows;
  for (const TextAction& mode : settings_.defaultActionChoices()) {
    // Smart is the one mode with a second line; the others get an empty subtitle.
    const std::string subtitle = mode.id == "smart" ? localized("Adapt to the destination app") : std::string();
    QVariantMap row = choiceRow(mode.id, mode.localizedTitle(), subtitle, mode.symbol,
                                mode.id == settings_.values().activeModeID);
    // A mode can be deleted if its id is among the saved ones. Titles would not do, as two saved
    // modes may share one.
    row["deletable"] = std::any_of(saved.begin(), saved.end(), [&](const TextAction& a) { return a.id == mode.id; });
    rows.push_back(row);
  }
  return rows;
}

bool PersonalizationSettingsModel::showsUseForApp() const { return destination_().bundleIdentifier.has_value(); }

QString PersonalizationSettingsModel::useForAppTitle() const {
  return localizedQ("Use for %1").arg(QString::fromStdString(destination_().appName));
}

QVariantList PersonalizationSettingsModel::snippetRows() const {
  QVariantList rows;
  for (const VoiceSnippet& snippet : settings_.values().snippets) {
    // The id travels to the page as text and comes back through removeSnippet, which parses it
    // again.
    rows.push_back(QVariantMap{{"id", QString::fromStdString(snippet.id.string())},
                               {"trigger", QString::fromStdString(snippet.trigger)},
                               {"expansion", QString::fromStdString(snippet.expansion)}});
  }
  return rows;
}

bool PersonalizationSettingsModel::canAddMode() const { return !modeTitle_.isEmpty() && !modeInstruction_.isEmpty(); }

bool PersonalizationSettingsModel::canAddSnippet() const {
  return !snippetTrigger_.isEmpty() && !snippetExpansion_.isEmpty();
}

void PersonalizationSettingsModel::selectMode(const QString& id) { settings_.setActiveModeID(id.toStdString()); }

// The settings model also clears what named the mode: deleting the active one makes "smart"
// active, and application rules that used it go.
void PersonalizationSettingsModel::deleteMode(const QString& id) { settings_.removeCustomMode(id.toStdString()); }

void PersonalizationSettingsModel::useActiveModeForApp() {
  const auto app = destination_().bundleIdentifier;
  // Without an application id there is nothing to key a rule by, so the press does nothing. The
  // destination is asked again here because it can have changed since the button was shown.
  if (!app) return;
  // Edits a copy and hands the whole map back, so the change goes through the setter. Assigning by
  // key keeps one rule per application: "message" followed by "bullets" for the same one leaves
  // "bullets".
  auto rules = settings_.values().appModeRules;
  rules[*app] = settings_.values().activeModeID;
  settings_.setAppModeRules(std::move(rules));
}

void PersonalizationSettingsModel::addMode() {
  settings_.addCustomMode(modeTitle_.toStdString(), modeInstruction_.toStdString());
  modeTitle_.clear();
  modeInstruction_.clear();
  // Clearing the members directly does not notify; only a write through the property does. Without
  // this signal the fields would keep the old text and the button its old state.
  emit formChanged();
}

void PersonalizationSettingsModel::addSnippet() {
  settings_.addSnippet(snippetTrigger_.toStdString(), snippetExpansion_.toStdString());
  snippetTrigger_.clear();
  snippetExpansion_.clear();
  emit formChanged();
}

void PersonalizationSettingsModel::removeSnippet(const QString& id) {
  // Text that is not a valid id is ignored, and the snippets stay as they are.
  if (auto uuid = Uuid::parse(id.toStdString())) settings_.removeSnippet(*uuid);
}

}  // namespace quillory
