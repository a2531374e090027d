/*
 * Puts typed access and change notification on top of two virtual operations, value and store. A
 * write goes to store first, and observers are told only when it reports a change. A typed read
 * fetches the variant and gives the value if it holds exactly the type asked for.
 */
#include "platform/defaults/SettingsStore.h"

namespace quillory {
namespace {

// An absent value and one of another type both come out as nullopt; nothing is converted.
template <typename T>
std::optional<T> as(const std::optional<SettingsValue>& value) {
  if (!value) return std::nullopt;
  if (const T* typed = std::get_if<T>(&*value)) return *typed;
  return std::nullopt;
}

}  // namespace

void SettingsStore::set(std::string_view key, SettingsValue value) {
  if (store(key, std::move(value))) observers_.notify(std::string(key));
}

void SettingsStore::remove(std::string_view key) {
  if (store(key, std::nullopt)) observers_.notify(std::string(key));
}

void SettingsStore::notifyExternalChanges(const std::vector<std::string>& keys) {
  if (keys.empty()) return;
  // Key observers hear about the whole batch, key by key, before the external observers get it
  // once.
  for (const auto& key : keys) observers_.notify(key);
  externalObservers_.notify(keys);
}

std::optional<std::string> SettingsStore::keepAside(std::string_view key) {
  auto stored = value(key);
  if (!stored) return std::nullopt;
  std::string aside = std::string(key) + ".unreadable";
  // With "k.unreadable" taken, n = 2 tries "k.unreadable-2", then "-3", until a key is free.
  for (int n = 2; contains(aside); ++n) {
    aside = std::string(key) + ".unreadable-" + std::to_string(n);
  }
  set(aside, std::move(*stored));
  // Removed only after the copy is stored, so the value is at no moment under neither key.
  remove(key);
  return aside;
}

std::optional<bool> SettingsStore::boolValue(std::string_view key) const {
  return as<bool>(value(key));
}

std::optional<std::int64_t> SettingsStore::integerValue(std::string_view key) const {
  return as<std::int64_t>(value(key));
}

std::optional<double> SettingsStore::doubleValue(std::string_view key) const {
  const auto stored = value(key);
  // A stored -42 reads as -42.0.
  if (auto integer = as<std::int64_t>(stored)) return static_cast<double>(*integer);
  return as<double>(stored);
}

std::optional<std::string> SettingsStore::stringValue(std::string_view key) const {
  return as<std::string>(value(key));
}

std::optional<std::string> SettingsStore::dataValue(std::string_view key) const {
  if (auto data = as<SettingsData>(value(key))) return std::move(data->bytes);
  return std::nullopt;
}

std::optional<StringList> SettingsStore::stringListValue(std::string_view key) const {
  return as<StringList>(value(key));
}

std::optional<StringMap> SettingsStore::dictionaryValue(std::string_view key) const {
  return as<StringMap>(value(key));
}

std::optional<Date> SettingsStore::dateValue(std::string_view key) const {
  return as<Date>(value(key));
}

}  // namespace quillory
