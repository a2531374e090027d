#pragma once
// A list the user builds up over time (writing modes, voice snippets), stored as one JSON array
// (data) under one settings key. A stored value that cannot be read must not cost the user what it
// holds: the holder starts with no items but leaves the value where it is, and only when the list
// is next saved is that value kept aside (SettingsStore::keepAside) before the new list is written.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/defaults/SettingsStore.h"

namespace quillory {

template <typename T>
struct StoredList {
  std::vector<T> items;
  // The stored value could not be read; it still stands under its key.
  bool unreadable = false;
};

namespace storedlist {
// Hands each element of the JSON array in `data` to `decode`; false when the data is no JSON
// array or `decode` throws for any element.
bool forEachStoredElement(std::string_view data, const std::function<void(const nlohmann::json&)>& decode);
void saveStoredList(SettingsStore& store, std::string_view key, bool& unreadable, std::string encoded);
}  // namespace storedlist

// No data gives an empty list; data that is no JSON array of readable elements gives an empty
// list marked unreadable.
template <typename T>
StoredList<T> readStoredList(std::optional<std::string_view> data, T (*decode)(const nlohmann::json&)) {
  StoredList<T> list;
  if (!data) return list;
  if (!storedlist::forEachStoredElement(*data, [&](const nlohmann::json& element) { list.items.push_back(decode(element)); })) {
    list.items.clear();
    list.unreadable = true;
  }
  return list;
}

// As readStoredList, from the settings; a value of another type than data is unreadable too.
template <typename T>
StoredList<T> loadStoredList(const SettingsStore& store, std::string_view key, T (*decode)(const nlohmann::json&)) {
  if (!store.contains(key)) return {};
  auto data = store.dataValue(key);
  if (!data) return {{}, true};
  return readStoredList<T>(*data, decode);
}

// Writes the list after a change, given its encoded form; an unreadable stored value is kept
// aside first, once.
template <typename T>
void saveStoredList(SettingsStore& store, std::string_view key, StoredList<T>& list, std::string encoded) {
  storedlist::saveStoredList(store, key, list.unreadable, std::move(encoded));
}

}  // namespace quillory
