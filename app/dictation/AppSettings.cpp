/*
 * Loads the settings from a typed store into an `AppSettings` value and writes single values back
 * in the same stored forms. `load` starts from the field initialisers and runs each entry of
 * `settingkeys::all` through the `settingcodec::read` overload for its field's type, which
 * overwrites the default only when the stored value can be used. Settings with forms of their own,
 * such as shortcuts, snippets and the palette position, follow by hand. Scalars and lists are
 * stored natively, maps and plan options as JSON data, so each `read` and its `write` must change
 * together.
 */
#include "app/dictation/AppSettings.h"

#include <nlohmann/json.hpp>

#include "app/shell/HotKeyController.h"
#include "platform/defaults/SettingsStore.h"
#include "platform/json/Json.h"

namespace quillory {
namespace {

// The platform's Boolean reading: a Boolean, a number (non-zero) or a text such as "YES"/"true";
// none for a value of another type.
std::optional<bool> platformBool(const SettingsStore& store, const char* key) {
  const auto value = store.value(key);
  if (!value) return std::nullopt;
  if (const auto* b = std::get_if<bool>(&*value)) return *b;
  if (const auto* i = std::get_if<std::int64_t>(&*value)) return *i != 0;
  if (const auto* d = std::get_if<double>(&*value)) return *d != 0;
  if (const auto* s = std::get_if<std::string>(&*value)) {
    if (s->empty()) return false;
    // Only the first character decides: "yes", "True" and "1" are true, while "no", "0", "on" and
    // "01" are false.
    const char c = (*s)[0];
    return c == 'y' || c == 'Y' || c == 't' || c == 'T' || (c >= '1' && c <= '9');
  }
  return std::nullopt;
}

std::optional<nlohmann::json> jsonValue(const SettingsStore& store, const char* key) {
  const auto data = store.dataValue(key);
  if (!data) return std::nullopt;
  return json::parse(*data);
}

void writeJson(SettingsStore& store, const char* key, const nlohmann::json& value) {
  store.set(key, SettingsData{value.dump()});
}

}  // namespace

namespace {

// The presence of a key code entry alone decides which form is read. Once it is there, a bad value
// gives none and does not fall back to the legacy pair, which could name another shortcut.
std::optional<ShortcutChoice> storedShortcut(const SettingsStore& store, const ShortcutKeys& keys) {
  if (store.holdsEntry(keys.keyCode)) {
    // Both are integers (no modifiers when that key is absent); either of another type, also one
    // the store cannot read at all (null, a list of numbers, an object), keeps the shortcut.
    const auto code = store.integerValue(keys.keyCode);
    const auto modifiers =
        store.holdsEntry(keys.modifiers) ? store.integerValue(keys.modifiers) : std::optional<std::int64_t>(0);
    if (!code || !modifiers) return std::nullopt;
    return ShortcutChoice{{*modifiers}, ShortcutChoice::storedKeyCode(*code)};
  }
  const auto modifier = store.stringValue(keys.legacyModifier);
  const auto key = store.stringValue(keys.legacyKey);
  if (modifier && key) {
    if (auto legacy = shortcutFromLegacy(*modifier, *key)) return ShortcutChoice{{legacy->modifiers}, legacy->keyCode};
  }
  return std::nullopt;
}

}  // namespace

// Has three outcomes: a usable shortcut, a refused one that types text, or neither when nothing
// readable is stored. The two fields are never both filled.
ShortcutReading readShortcut(const SettingsStore& store, const ShortcutKeys& keys) {
  auto stored = storedShortcut(store, keys);
  if (stored && stored->typesText()) return {std::nullopt, stored};
  return {stored, std::nullopt};
}

// Writes the integer pair every time and the legacy pair only where one exists for this shortcut.
void writeShortcut(SettingsStore& store, const ShortcutKeys& keys, const ShortcutChoice& shortcut) {
  store.set(keys.modifiers, shortcut.modifiers.rawValue);
  store.set(keys.keyCode, static_cast<std::int64_t>(shortcut.keyCode));
  if (auto pair = legacyPair(shortcut.modifiers.rawValue, shortcut.keyCode)) {
    store.set(keys.legacyModifier, pair->first);
    store.set(keys.legacyKey, pair->second);
  } else {
    // Without this, the legacy entries would go on describing the previous shortcut.
    store.remove(keys.legacyModifier);
    store.remove(keys.legacyKey);
  }
}

namespace settingcodec {

// `value` comes in holding the default and is replaced only by a successful reading. The other
// overloads work the same way.
void read(const SettingsStore& store, const char* key, SettingReading reading, bool& value) {
  if (reading == SettingReading::lenient) {
    value = platformBool(store, key).value_or(value);
    return;
  }
  value = store.boolValue(key).value_or(value);
}

void read(const SettingsStore& store, const char* key, SettingReading, double& value) {
  value = store.doubleValue(key).value_or(value);
}

void read(const SettingsStore& store, const char* key, SettingReading, std::string& value) {
  value = store.stringValue(key).value_or(value);
}

std::optional<std::string> storedText(const SettingsStore& store, const char* key) { return store.stringValue(key); }

void read(const SettingsStore& store, const char* key, SettingReading, std::vector<std::string>& value) {
  // A stored empty list counts as a value and replaces the default.
  if (auto list = store.stringListValue(key)) value = *list;
}

void read(const SettingsStore& store, const char* key, SettingReading, std::set<std::string>& value) {
  if (auto list = store.stringListValue(key)) value = std::set<std::string>(list->begin(), list->end());
}

// All or nothing: entries are gathered in a separate map and moved over only after the last one
// passes. With {"a": "x", "b": 1} the second entry ends the reading and `value` stays untouched.
void read(const SettingsStore& store, const char* key, SettingReading, std::map<std::string, std::string>& value) {
  auto json = jsonValue(store, key);
  if (!json || !json->is_object()) return;
  std::map<std::string, std::string> map;
  for (const auto& [name, entry] : json->items()) {
    if (!entry.is_string()) return;
    map[name] = entry.get<std::string>();
  }
  value = std::move(map);
}

void read(const SettingsStore& store, const char* key, SettingReading, std::map<std::string, std::int64_t>& value) {
  auto json = jsonValue(store, key);
  if (!json || !json->is_object()) return;
  std::map<std::string, std::int64_t> map;
  for (const auto& [name, entry] : json->items()) {
    // A number written with a fraction, such as 2.0, is parsed as floating point and so rejects
    // the whole map.
    if (!entry.is_number_integer()) return;
    map[name] = entry.get<std::int64_t>();
  }
  value = std::move(map);
}

void read(const SettingsStore& store, const char* key, SettingReading, std::map<std::string, Date>& value) {
  auto json = jsonValue(store, key);
  if (!json || !json->is_object()) return;
  std::map<std::string, Date> dates;
  for (const auto& [name, entry] : json->items()) {
    // Whole and fractional numbers are both accepted. An entry that is no number, or that cannot
    // be turned into a date, rejects the whole map.
    const auto date = entry.is_number() ? fromReferenceSeconds(entry.get<double>()) : std::nullopt;
    if (!date) return;
    dates[name] = *date;
  }
  value = std::move(dates);
}

void read(const SettingsStore& store, const char* key, SettingReading, PlanOptions& value) {
  auto json = jsonValue(store, key);
  // The object test must come first, because `value()` throws on other JSON types. A missing
  // member reads as null and fails the Boolean test, so both members are needed or neither is
  // taken.
  if (json && json->is_object() && json->value("includeTimes", nlohmann::json()).is_boolean() &&
      json->value("includePrompts", nlohmann::json()).is_boolean()) {
    value = {(*json)["includeTimes"].get<bool>(), (*json)["includePrompts"].get<bool>()};
  }
}

void write(SettingsStore& store, const char* key, bool value) { store.set(key, value); }
void write(SettingsStore& store, const char* key, double value) { store.set(key, value); }
void write(SettingsStore& store, const char* key, const std::string& value) { store.set(key, value); }
void write(SettingsStore& store, const char* key, const std::vector<std::string>& value) {
  store.set(key, StringList(value));
}
void write(SettingsStore& store, const char* key, const std::set<std::string>& value) {
  // A set iterates in ascending order.
  store.set(key, StringList(value.begin(), value.end()));
}
void write(SettingsStore& store, const char* key, const std::map<std::string, std::string>& value) {
  writeJson(store, key, nlohmann::json(value));
}
void write(SettingsStore& store, const char* key, const std::map<std::string, std::int64_t>& value) {
  writeJson(store, key, nlohmann::json(value));
}
void write(SettingsStore& store, const char* key, const std::map<std::string, Date>& value) {
  // Starts as an explicit object so that an empty map is stored as {}. A default JSON value would
  // be written as null, which `read` does not accept.
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [name, date] : value) object[name] = toReferenceSeconds(date);
  writeJson(store, key, object);
}
void write(SettingsStore& store, const char* key, const PlanOptions& value) {
  writeJson(store, key, {{"includeTimes", value.includeTimes}, {"includePrompts", value.includePrompts}});
}

}  // namespace settingcodec

AppSettings AppSettings::load(const SettingsStore& store) {
  namespace keys = settingkeys;
  AppSettings s;
  // Expands to one `read` call per key, in the tuple's order. A key left out of `keys::all` is not
  // read here, and its field keeps the default.
  std::apply([&](const auto&... key) { (settingcodec::read(store, key.name, key.reading, s.*key.field), ...); },
             keys::all);
  // Must follow the reading above. Only the loaded copy changes, since the store is const here.
  if (s.defaultActionID == "message") s.defaultActionID = "tidy";
  s.transcriptionSettings =
      TranscriptionSettings::load(store.dataValue(keys::transcriptionSettings), store.boolValue(keys::legacyStreamResults));
  auto modes = loadCustomModes(store);
  // Only the items are moved out, so the `unreadable` flag read next is still intact.
  s.customActions = std::move(modes.items);
  s.customActionsUnreadable = modes.unreadable;
  auto snippets = loadVoiceSnippets(store);
  s.snippets = std::move(snippets.items);
  s.snippetsUnreadable = snippets.unreadable;
  const ShortcutReading palette = readShortcut(store, keys::paletteShortcut);
  s.paletteShortcut = palette.shortcut.value_or(s.paletteShortcut);
  s.refusedPaletteShortcut = palette.refused;
  // Without an x entry there is no saved position, even if y is stored. An x of 120 with y absent
  // gives (120, 0), and with a y of text gives none.
  if (store.holdsEntry(keys::paletteOriginX)) {
    // Numbers both (y 0 when absent); either of another type: no saved position.
    const auto x = store.doubleValue(keys::paletteOriginX);
    const auto y = store.holdsEntry(keys::paletteOriginY) ? store.doubleValue(keys::paletteOriginY) : std::optional(0.0);
    if (x && y) s.paletteOrigin = std::pair{*x, *y};
  }
  // A refused shortcut leaves `shortcut` empty, so the default stays in force and the refused one
  // is kept beside it.
  const ShortcutReading record = readShortcut(store, keys::shortcut);
  s.shortcut = record.shortcut.value_or(s.shortcut);
  s.refusedShortcut = record.refused;
  return s;
}

}  // namespace quillory
