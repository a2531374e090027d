#pragma once
// The interface-language override: "system" follows the desktop's language, any other value is a
// language code ("de") whose translation file, when present, replaces the English texts.
// The English text stays the lookup key and the fallback of every translation.
#include <QLocale>
#include <QString>
#include <string>

namespace quillory {

// Sets the override and installs the matching translator (main thread: it reaches
// QCoreApplication). Texts looked up afterwards follow the new language.
void setInterfaceLanguageOverride(const std::string& code);
std::string interfaceLanguageOverride();

// The translation file in effect for the override; empty when the built-in English applies.
QString localizationBundle();
// The system locale for "system", else a locale with the code as its name, whether or not a
// translation exists for it.
QLocale localizationLocale();

// Folder searched for "quillory_<code>.qm" files; the application's resources by default.
void setTranslationsDirectory(const QString& directory);

}  // namespace quillory
