#pragma once
#include <functional>
#include <string>

namespace quillory::recognizer {

// The locale the user speaks, from the environment, as "language_REGION" (codeset and
// modifier dropped). The first of LC_ALL, LC_MESSAGES and LANG that is set decides; the C and
// POSIX locales (also "C.UTF-8") state no preference, and then the first usable entry of
// LANGUAGE decides, else English.
std::string spokenLocaleFromEnvironment(const std::function<const char*(const char*)>& getenv);

}  // namespace quillory::recognizer
