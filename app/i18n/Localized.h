#pragma once
// The one lookup of user-visible text. The English text is both the key and the fallback;
// translations come from the translators installed for the interface language.
#include <QString>
#include <string>
#include <string_view>

namespace quillory {

QString localizedQ(const char* english);
std::string localized(const char* english);
// A text that names a count: `plural` (holding "%n") is the key of the translation's plural forms;
// without a translation, English takes `singular` for one and `plural` otherwise.
QString localizedN(const char* singular, const char* plural, int n);

}  // namespace quillory
