#pragma once
// The typed settings store: what the application keeps between runs under string keys.
//
// Values have a type (Boolean, integer, double, string, data, string list, dictionary, date),
// and a typed read of a value stored with another type gives no value, so a damaged or foreign
// entry falls back to the caller's default instead of being misread. The one exception is a
// double read of an integer, which gives the integer's value.
//
// Every change is written back at once. Observers hear about every key whose value changed, also
// when another process changed it (FileSettingsStore); external observers hear only of those.
// Implementations: FileSettingsStore (the settings file) and MemorySettingsStore (tests).
// Both are safe to use from several threads; observers run on the thread that made the change.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/defaults/ObserverList.h"
#include "platform/json/Dates.h"

namespace quillory {

// Raw bytes stored as a data value (for example encoded JSON).
struct SettingsData {
  std::string bytes;
  bool operator==(const SettingsData&) const = default;
};

using StringList = std::vector<std::string>;
using StringMap = std::map<std::string, std::string>;
using SettingsValue =
    std::variant<bool, std::int64_t, double, std::string, SettingsData, StringList, StringMap, Date>;

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // The stored value of any type, or nullopt when the key is not set.
  virtual std::optional<SettingsValue> value(std::string_view key) const = 0;

  // Stores the value and writes it back at once; observers are told when it changed.
  void set(std::string_view key, SettingsValue value);
  void remove(std::string_view key);

  // Moves a value that its owner cannot decode out of the way, to "<key>.unreadable" (or
  // "<key>.unreadable-2", "-3"... when that is taken), so that the owner can start afresh without
  // destroying it. Returns the new key; nullopt when the key holds nothing.
  std::optional<std::string> keepAside(std::string_view key);

  bool contains(std::string_view key) const { return value(key).has_value(); }
  // Whether the key holds anything, also a value of a form the store cannot read (which `value`
  // gives as absent): a reader tells "not set" from "set to something unusable" by it.
  virtual bool holdsEntry(std::string_view key) const { return contains(key); }
  std::optional<bool> boolValue(std::string_view key) const;
  std::optional<std::int64_t> integerValue(std::string_view key) const;
  std::optional<double> doubleValue(std::string_view key) const;  // also reads an integer
  std::optional<std::string> stringValue(std::string_view key) const;
  std::optional<std::string> dataValue(std::string_view key) const;  // the bytes
  std::optional<StringList> stringListValue(std::string_view key) const;
  std::optional<StringMap> dictionaryValue(std::string_view key) const;
  std::optional<Date> dateValue(std::string_view key) const;

  // Called with the key after each change of its value (not when a value is set to what it
  // already was).
  [[nodiscard]] Subscription observe(std::function<void(const std::string& key)> observer) {
    return observers_.add(std::move(observer));
  }
  // Called once per batch of values that someone other than this store changed (another process
  // wrote the settings file), with their keys, after the key observers.
  [[nodiscard]] Subscription observeExternalChanges(
      std::function<void(const std::vector<std::string>& keys)> observer) {
    return externalObservers_.add(std::move(observer));
  }

 protected:
  // Replaces (or with nullopt removes) the value and persists it. Returns whether the stored
  // value changed.
  virtual bool store(std::string_view key, std::optional<SettingsValue> value) = 0;
  // Tells both kinds of observers about values changed from outside; never call it holding a lock
  // the observers may need.
  void notifyExternalChanges(const std::vector<std::string>& keys);

 private:
  ObserverList<const std::string&> observers_;
  ObserverList<const std::vector<std::string>&> externalObservers_;
};

}  // namespace quillory
