/*
 * Builds the three lists of language choices afresh at each read, comparing every option's code
 * with the stored setting, so the selection is derived and never kept here. Choosing goes the
 * other way: the code is written to the settings, whose settingsChanged is passed on as changed
 * and makes the page read the lists again. The spoken languages and the pairs are compared with
 * the same setting, so a choice in one list takes the mark off the other.
 */
#include "app/settings/LanguageSettingsModel.h"

#include <array>
#include <utility>

#include "app/cloud/SpokenLanguages.h"
#include "app/dictation/SettingsModel.h"
#include "app/i18n/Localized.h"

namespace quillory {
namespace {

// Written in their own language, never translated.
constexpr std::array<std::pair<const char*, const char*>, 2> kInterfaceLanguages{{{"en", "English"}, {"de", "Deutsch"}}};

QVariantMap row(const std::string& code, const QString& title, const QString& subtitle, const char* icon,
                bool selected) {
  return {{"code", QString::fromStdString(code)},
          {"title", title},
          {"subtitle", subtitle},
          {"icon", icon},
          {"selected", selected}};
}

}  // namespace

LanguageSettingsModel::LanguageSettingsModel(SettingsModel& settings, QObject* parent)
    : QObject(parent), settings_(settings) {
  connect(&settings_, &SettingsModel::settingsChanged, this, &LanguageSettingsModel::changed);
}

QVariantList LanguageSettingsModel::spokenRows() const {
  QVariantList rows;
  for (const auto& option : LanguageOption::all()) {
    rows.append(row(option.code, QString::fromStdString(option.name), {},
                    option.code == "auto" ? "wand.and.stars" : "character.bubble",
                    settings_.values().language == option.code));
  }
  return rows;
}

QVariantList LanguageSettingsModel::pairRows() const {
  QVariantList rows;
  for (const auto& option : LanguageOption::englishPairs()) {
    // The whole code is compared as text, order included: a stored "en,de" does not mark the row
    // "de,en".
    rows.append(row(option.code, QString::fromStdString(option.name), {}, "arrow.left.arrow.right",
                    settings_.values().language == option.code));
  }
  return rows;
}

QVariantList LanguageSettingsModel::interfaceRows() const {
  const std::string& current = settings_.values().uiLanguage;
  // "system" is not in the table of languages, so its row is put in first by hand.
  QVariantList rows{row("system", localizedQ("System"), localizedQ("Follows the device language"), "gear",
                        current == "system")};
  for (const auto& [code, name] : kInterfaceLanguages) {
    rows.append(row(code, QString::fromUtf8(name), {}, "character.bubble", current == code));
  }
  return rows;
}

// The code is passed on unchecked, and the mark moves only once the settings signal the change.
void LanguageSettingsModel::chooseSpoken(const QString& code) { settings_.setLanguage(code.toStdString()); }
void LanguageSettingsModel::chooseInterface(const QString& code) { settings_.setUiLanguage(code.toStdString()); }

}  // namespace quillory
