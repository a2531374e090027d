#pragma once
// The one lookup of user-visible text. The English text is both the key and the fallback;
// translations come from the translators installed for the interface language.
#include <QString>
#include <string>
#include <string_view>

namespace quillory {

QString localizedQ(const char* english);
std::string localized(const char* english);

}  // namespace quillory
