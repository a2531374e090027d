/*
 * Feeds a settings card from two sources without keeping a copy of either. Each getter reads the
 * settings or the catalogue at the moment of the call, and the two setters write straight into the
 * settings. A change in either source comes out as the one changed signal, on which bound views
 * read every property again.
 */
#include "app/settings/CommandModelSettingsModel.h"

#include "app/cloud/OpenRouterCatalog.h"
#include "app/dictation/SettingsModel.h"
#include "app/i18n/Localized.h"

namespace quillory {

CommandModelSettingsModel::CommandModelSettingsModel(SettingsModel& settings, OpenRouterCatalog& catalog,
                                                     QObject* parent)
    : QObject(parent), settings_(settings), catalog_(catalog) {
  connect(&settings_, &SettingsModel::settingsChanged, this, &CommandModelSettingsModel::changed);
  // Needed beside the settings' signal: the catalogue can load after the card is shown, and the
  // subtitles then turn from identifiers into names.
  connect(&catalog_, &OpenRouterCatalog::changed, this, &CommandModelSettingsModel::changed);
}

bool CommandModelSettingsModel::usesOpenRouter() const {
  return settings_.values().cleanupProvider == AIProvider::openRouter;
}

QString CommandModelSettingsModel::footer() const {
  if (usesOpenRouter()) {
    return localizedQ("Uses your OpenRouter key, like cleanup. Following a free-text instruction needs a capable "
                      "model; \"lite\" models often hand the text back unchanged.");
  }
  return localizedQ("Uses your OpenAI key and base URL, like cleanup. Following a free-text instruction needs a "
                    "capable model; the smallest ones often hand the text back unchanged.");
}

QString CommandModelSettingsModel::commandModel() const {
  return QString::fromStdString(settings_.values().commandModel);
}

void CommandModelSettingsModel::setCommandModel(const QString& value) { settings_.setCommandModel(value.toStdString()); }

QString CommandModelSettingsModel::commandRetryModel() const {
  return QString::fromStdString(settings_.values().commandRetryModel);
}

void CommandModelSettingsModel::setCommandRetryModel(const QString& value) {
  settings_.setCommandRetryModel(value.toStdString());
}

// The fallback is returned as it stands, without a catalogue lookup. An empty stored value
// therefore shows "openai/gpt-5.6-luna" even when the catalogue has a name for that identifier.
QString CommandModelSettingsModel::subtitle(const std::string& stored, const char* fallback) const {
  if (stored.empty()) return QString::fromLatin1(fallback);
  return QString::fromStdString(catalog_.displayName(stored));
}

QString CommandModelSettingsModel::openRouterModelSubtitle() const {
  return subtitle(settings_.values().openRouterCommandModel, kOpenRouterDefault);
}

QString CommandModelSettingsModel::openRouterRetrySubtitle() const {
  return subtitle(settings_.values().openRouterCommandRetryModel, kOpenRouterRetryDefault);
}

// Passing false leaves it to the catalogue whether a request is due, so repeated calls are fine.
void CommandModelSettingsModel::refreshCatalogIfStale() { catalog_.refresh(false); }

}  // namespace quillory
