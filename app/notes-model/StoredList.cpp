/*
 * Reads and writes a list stored as one JSON array, keeping an unreadable old value from being
 * overwritten.
 */
#include "app/notes-model/StoredList.h"

#include "platform/json/Json.h"

namespace quillory {

bool storedlist::forEachStoredElement(std::string_view data,
                                  const std::function<void(const nlohmann::json&)>& decode) {
  auto array = json::parse(data);
  if (!array || !array->is_array()) return false;
  try {
    // Elements before a failing one have already reached `decode`, so the caller must drop them.
    for (const json::Json& element : *array) decode(element);
  } catch (const json::DecodeError&) {
    return false;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
  return true;
}

void storedlist::saveStoredList(SettingsStore& store, std::string_view key, bool& unreadable, std::string encoded) {
  if (unreadable) {
    // Must come before set(), which replaces the value under this key.
    store.keepAside(key);
    unreadable = false;
  }
  store.set(key, SettingsData{std::move(encoded)});
}

}  // namespace quillory
