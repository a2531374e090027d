#include "platform/recognizer/SystemLocale.h"

#include <sstream>

namespace quillory::recognizer {
namespace {

// "de_DE.UTF-8@euro" -> "de_DE"; empty for the C and POSIX locales.
std::string localeName(const std::string& value) {
  std::string name = value.substr(0, value.find_first_of(".@"));
  if (name == "C" || name == "POSIX") return {};
  return name;
}

}  // namespace

std::string spokenLocaleFromEnvironment(const std::function<const char*(const char*)>& getenv) {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getenv(variable);
    if (value == nullptr || value[0] == '\0') continue;
    std::string name = localeName(value);
    if (!name.empty()) return name;
    break;  // the C locale is set on purpose: no preference
  }
  if (const char* languages = getenv("LANGUAGE")) {
    std::istringstream list(languages);
    std::string entry;
    while (std::getline(list, entry, ':')) {
      std::string name = localeName(entry);
      if (!name.empty()) return name;
    }
  }
  return "en_US";
}

}  // namespace quillory::recognizer
