#include "app/dictation/AppSettings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/shell/HotKeyController.h"
#include "platform/defaults/SettingsStore.h"
#include "platform/json/Json.h"

namespace quillory {
namespace {

std::string text(const SettingsStore& store, const char* key, const std::string& fallback) {
  return store.stringValue(key).value_or(fallback);
}

bool storedBool(const SettingsStore& store, const char* key, bool fallback) {
  return store.boolValue(key).value_or(fallback);
}

// The platform's Boolean reading: a Boolean, a number (non-zero) or a text such as "YES"/"true".
bool platformBool(const SettingsStore& store, const char* key) {
  const auto value = store.value(key);
  if (!value) return false;
  if (const auto* b = std::get_if<bool>(&*value)) return *b;
  if (const auto* i = std::get_if<std::int64_t>(&*value)) return *i != 0;
  if (const auto* d = std::get_if<double>(&*value)) return *d != 0;
  if (const auto* s = std::get_if<std::string>(&*value)) {
    if (s->empty()) return false;
    const char c = (*s)[0];
    return c == 'y' || c == 'Y' || c == 't' || c == 'T' || (c >= '1' && c <= '9');
  }
  return false;
}

// The platform's integer reading: an integer, a number (truncated) or a numeric text; else 0.
std::int64_t platformInteger(const SettingsStore& store, const char* key) {
  const auto value = store.value(key);
  if (!value) return 0;
  if (const auto* i = std::get_if<std::int64_t>(&*value)) return *i;
  if (const auto* d = std::get_if<double>(&*value)) {
    if (!(*d == *d)) return 0;
    return static_cast<std::int64_t>(std::clamp(*d, -9.2e18, 9.2e18));
  }
  if (const auto* b = std::get_if<bool>(&*value)) return *b ? 1 : 0;
  if (const auto* s = std::get_if<std::string>(&*value)) {
    try {
      return std::stoll(*s);
    } catch (...) {
      return 0;
    }
  }
  return 0;
}

double platformDouble(const SettingsStore& store, const char* key) {
  const auto value = store.value(key);
  if (!value) return 0;
  if (auto d = store.doubleValue(key)) return *d;
  if (const auto* s = std::get_if<std::string>(&*value)) {
    try {
      return std::stod(*s);
    } catch (...) {
      return 0;
    }
  }
  return 0;
}

template <typename E>
E enumeration(const SettingsStore& store, const char* key, E fallback) {
  const auto raw = store.stringValue(key);
  if (!raw) return fallback;
  return fromRawValue<E>(*raw).value_or(fallback);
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

ShortcutChoice readShortcut(const SettingsStore& store, const ShortcutKeys& keys, ShortcutChoice fallback) {
  if (store.contains(keys.keyCode)) {
    const std::int64_t code = platformInteger(store, keys.keyCode);
    return ShortcutChoice{{platformInteger(store, keys.modifiers)},
                          static_cast<std::uint16_t>(std::clamp<std::int64_t>(code, 0, 65535))};
  }
  const auto modifier = store.stringValue(keys.legacyModifier);
  const auto key = store.stringValue(keys.legacyKey);
  if (modifier && key) {
    if (auto legacy = shortcutFromLegacy(*modifier, *key)) return ShortcutChoice{{legacy->modifiers}, legacy->keyCode};
  }
  return fallback;
}

void writeShortcut(SettingsStore& store, const ShortcutKeys& keys, const ShortcutChoice& shortcut) {
  store.set(keys.modifiers, shortcut.modifiers.rawValue);
  store.set(keys.keyCode, static_cast<std::int64_t>(shortcut.keyCode));
  if (auto pair = legacyPair(shortcut.modifiers.rawValue, shortcut.keyCode)) {
    store.set(keys.legacyModifier, pair->first);
    store.set(keys.legacyKey, pair->second);
  } else {
    store.remove(keys.legacyModifier);
    store.remove(keys.legacyKey);
  }
}

void writeRecentCommandDates(SettingsStore& store, const std::map<std::string, Date>& dates) {
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [request, date] : dates) object[request] = toReferenceSeconds(date);
  writeJson(store, "recentCommandDates", object);
}

void writeStringMap(SettingsStore& store, const char* key, const std::map<std::string, std::string>& map) {
  writeJson(store, key, nlohmann::json(map));
}

void writeActionUsage(SettingsStore& store, const std::map<std::string, std::int64_t>& usage) {
  writeJson(store, "actionUsage", nlohmann::json(usage));
}

void writePlanOptions(SettingsStore& store, const PlanOptions& options) {
  writeJson(store, "planOptions", {{"includeTimes", options.includeTimes}, {"includePrompts", options.includePrompts}});
}

AppSettings AppSettings::load(const SettingsStore& store) {
  AppSettings s;
  s.transcriptionSettings =
      TranscriptionSettings::load(store.dataValue("transcriptionSettings"), store.boolValue("streamResults"));
  if (auto raw = store.stringValue("model")) {
    s.model = fromRawValue<TranscriptionModel>(*raw).value_or(TranscriptionModel::fast);
  }
  s.language = text(store, "language", s.language);
  s.uiLanguage = text(store, "uiLanguage", s.uiLanguage);
  s.autoPaste = storedBool(store, "autoPaste", s.autoPaste);
  s.baseURL = text(store, "baseURL", s.baseURL);
  s.vocabulary = text(store, "vocabulary", s.vocabulary);
  s.stopAfterSilence = store.doubleValue("stopAfterSilence").value_or(0);
  s.quietSpeech = platformBool(store, "quietSpeech");
  s.useCloud = platformBool(store, "useCloud");
  s.keepAudio = storedBool(store, "keepAudio", s.keepAudio);
  s.defaultActionID = text(store, "cleanupStyle", s.defaultActionID);
  if (s.defaultActionID == "message") s.defaultActionID = "tidy";
  s.cleanupModel = text(store, "cleanupModel", s.cleanupModel);
  s.autoCleanup = storedBool(store, "autoCleanup", s.autoCleanup);
  s.cleanupStrength = enumeration(store, "cleanupStrength", s.cleanupStrength);
  s.commandModel = text(store, "commandModel", s.commandModel);
  s.commandRetryModel = text(store, "commandRetryModel", s.commandRetryModel);
  s.openRouterCommandModel = text(store, "openRouterCommandModel", s.openRouterCommandModel);
  s.openRouterCommandRetryModel = text(store, "openRouterCommandRetryModel", s.openRouterCommandRetryModel);
  if (auto list = store.stringListValue("recentCommandRequests")) s.recentCommandRequests = *list;
  if (auto json = jsonValue(store, "recentCommandDates"); json && json->is_object()) {
    std::map<std::string, Date> dates;
    bool ok = true;
    for (const auto& [request, value] : json->items()) {
      const auto date = value.is_number() ? fromReferenceSeconds(value.get<double>()) : std::nullopt;
      if (!date) {
        ok = false;
        break;
      }
      dates[request] = *date;
    }
    if (ok) s.recentCommandDates = std::move(dates);
  }
  s.activeModeID = text(store, "activeModeID", s.activeModeID);
  auto modes = loadCustomModes(store);
  s.customActions = std::move(modes.items);
  s.customActionsUnreadable = modes.unreadable;
  if (auto list = store.stringListValue("hiddenPaletteActions")) {
    s.hiddenPaletteActionIDs = std::set<std::string>(list->begin(), list->end());
  }
  if (auto json = jsonValue(store, "appModeRules"); json && json->is_object()) {
    std::map<std::string, std::string> rules;
    bool ok = true;
    for (const auto& [id, value] : json->items()) {
      if (!value.is_string()) {
        ok = false;
        break;
      }
      rules[id] = value.get<std::string>();
    }
    if (ok) s.appModeRules = std::move(rules);
  }
  auto snippets = loadVoiceSnippets(store);
  s.snippets = std::move(snippets.items);
  s.snippetsUnreadable = snippets.unreadable;
  if (auto json = jsonValue(store, "actionUsage"); json && json->is_object()) {
    std::map<std::string, std::int64_t> usage;
    bool ok = true;
    for (const auto& [id, value] : json->items()) {
      if (!value.is_number_integer()) {
        ok = false;
        break;
      }
      usage[id] = value.get<std::int64_t>();
    }
    if (ok) s.actionUsage = std::move(usage);
  }
  if (auto json = jsonValue(store, "planOptions");
      json && json->is_object() && json->value("includeTimes", nlohmann::json()).is_boolean() &&
      json->value("includePrompts", nlohmann::json()).is_boolean()) {
    s.planOptions = {(*json)["includeTimes"].get<bool>(), (*json)["includePrompts"].get<bool>()};
  }
  s.transcriptionRoute = enumeration(store, "transcriptionRoute", s.transcriptionRoute);
  s.localModelID = text(store, "localModelID", s.localModelID);
  s.transcriptionProvider = enumeration(store, "transcriptionProvider", s.transcriptionProvider);
  s.cleanupProvider = enumeration(store, "cleanupProvider", s.cleanupProvider);
  s.openRouterTranscriptionModel = text(store, "openRouterTranscriptionModel", s.openRouterTranscriptionModel);
  s.openRouterCleanupModel = text(store, "openRouterCleanupModel", s.openRouterCleanupModel);
  s.hasCompletedOnboarding = storedBool(store, "hasCompletedOnboarding", s.hasCompletedOnboarding);
  s.restoreClipboard = storedBool(store, "restoreClipboard", s.restoreClipboard);
  s.showsStatusPill = storedBool(store, "showsStatusPill", s.showsStatusPill);
  s.paletteTiming = enumeration(store, "paletteTiming", s.paletteTiming);
  s.palettePlacement = enumeration(store, "palettePlacement", s.palettePlacement);
  s.paletteShortcutEnabled = storedBool(store, "paletteShortcutEnabled", s.paletteShortcutEnabled);
  s.paletteShortcut = readShortcut(store, kPaletteShortcutKeys, s.paletteShortcut);
  if (store.contains("paletteOriginX")) {
    s.paletteOrigin = std::pair{platformDouble(store, "paletteOriginX"), platformDouble(store, "paletteOriginY")};
  }
  s.shortcut = readShortcut(store, kRecordShortcutKeys, s.shortcut);
  s.pushToTalkMode = enumeration(store, "pushToTalkMode", s.pushToTalkMode);
  return s;
}

}  // namespace quillory
