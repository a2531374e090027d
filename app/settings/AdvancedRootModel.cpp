/*
 * Turns the two stored API keys into the texts of one settings page, testing only whether each key
 * is empty. Nothing is cached: each read of the status or badge asks the settings again, and their
 * change signal is passed on as changed so that bound QML reads anew.
 */
#include "app/settings/AdvancedRootModel.h"

#include "app/dictation/SettingsModel.h"
#include "app/i18n/Localized.h"

namespace quillory {

AdvancedRootModel::AdvancedRootModel(SettingsModel& settings, bool ownCloud, QObject* parent)
    : QObject(parent), settings_(settings), ownCloud_(ownCloud) {
  connect(&settings_, &SettingsModel::settingsChanged, this, &AdvancedRootModel::changed);
}

QString AdvancedRootModel::apiKeyStatus() const {
  const bool openAI = !settings_.apiKey().empty();
  const bool openRouter = !settings_.openRouterKey().empty();
  if (openAI && openRouter) return localizedQ("Both keys stored in the keyring");
  if (openAI) return localizedQ("OpenAI key stored in the keyring");
  if (openRouter) return localizedQ("OpenRouter key stored in the keyring");
  return localizedQ("No API key yet");
}

QString AdvancedRootModel::apiKeyBadge() const {
  return settings_.apiKey().empty() && settings_.openRouterKey().empty() ? localizedQ("Required") : QString();
}

QString AdvancedRootModel::apiKeysFooter() const {
  // ownCloud_ is set once at construction, so the property can be CONSTANT.
  return ownCloud_ ? localizedQ("Only needed when you use your own OpenAI or OpenRouter account instead of Quillory Cloud.")
                   : localizedQ("Needed for the cloud route, with your own OpenAI or OpenRouter account.");
}

}  // namespace quillory
