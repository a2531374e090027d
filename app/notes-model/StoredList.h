#pragma once
// A list the user builds up over time (writing modes, voice snippets), stored as one JSON array
// under one settings key. Stored data that cannot be read must not cost the user what it holds:
// the holder starts with no items but leaves the data where it is, and when the user first
// changes the list the old data is kept aside under a key of its own before the new list is
// written.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Dates.h"

namespace quillory {

struct StoredWrite {
  std::string key;
  std::string data;
  friend bool operator==(const StoredWrite&, const StoredWrite&) = default;
};

namespace detail {
// Hands each element of the JSON array in `data` to `decode`; false when the data is no JSON
// array or `decode` throws for any element.
bool forEachStoredElement(std::string_view data, const std::function<void(const nlohmann::json&)>& decode);
std::vector<StoredWrite> storedListWrites(std::optional<std::string>& unreadable, std::string_view key,
                                          std::string encoded, Date now);
}  // namespace detail

// "customModes" -> "customModes.unreadable.2026-12-17T08:00:00Z"
std::string unreadableAsideKey(std::string_view key, Date when);

template <typename T>
struct StoredList {
  std::vector<T> items;
  // The stored data, byte for byte, while it could not be read.
  std::optional<std::string> unreadable;

  bool isUnreadable() const { return unreadable.has_value(); }

  // The writes that store the list after the user changed `items`, given its encoded form: the
  // unreadable data first goes aside (once), then the list goes under `key`.
  std::vector<StoredWrite> writesAfterChange(std::string_view key, std::string encoded, Date now) {
    return detail::storedListWrites(unreadable, key, std::move(encoded), now);
  }
};

// No data gives an empty list; data that is no JSON array of readable elements gives an empty
// list that keeps the data as unreadable.
template <typename T>
StoredList<T> readStoredList(std::optional<std::string_view> data, T (*decode)(const nlohmann::json&)) {
  StoredList<T> list;
  if (!data) return list;
  if (!detail::forEachStoredElement(*data, [&](const nlohmann::json& element) { list.items.push_back(decode(element)); })) {
    list.items.clear();
    list.unreadable = std::string(*data);
  }
  return list;
}

}  // namespace quillory
