/*
 * Builds the placeholder for an unknown destination and converts destinations to and from a JSON
 * object, leaving absent optional members out instead of writing null.
 */
#include "app/notes-model/DictationDestination.h"

#include "app/i18n/Localized.h"
#include "platform/json/Json.h"

namespace quillory {

DictationDestination DictationDestination::unknown() {
  // The name is translated at the time of the call and toJson writes it as it stands, so a stored
  // destination keeps the language it was created in.
  return DictationDestination{std::nullopt, localized("Another app"), std::nullopt};
}

json::Json DictationDestination::toJson() const {
  json::Json out = json::Json::object();
  if (bundleIdentifier) out["bundleIdentifier"] = *bundleIdentifier;
  out["appName"] = appName;
  if (selectedText) out["selectedText"] = *selectedText;
  return out;
}

DictationDestination DictationDestination::fromJson(const json::Json& value) {
  return DictationDestination{json::optionalString(value, "bundleIdentifier"), json::requireString(value, "appName"),
                              json::optionalString(value, "selectedText")};
}

}  // namespace quillory
