/*
 * Carries the user's settings between devices as a JSON object in which each setting may be
 * missing. Unset means "says nothing about this setting" throughout: it is left out when writing,
 * keeps the other side's value when merging and causes no change when comparing. Incoming data
 * goes through decode, which accepts or refuses the object as a whole, and changesAgainst then
 * reduces it to what differs from the current settings. A new setting has to be added to merging,
 * toJson, fromJson and changesAgainst alike, or it is silently lost in one of them.
 */
#include "app/notes-model/SyncedSettings.h"

#include <algorithm>

#include "app/notes-model/JsonInteger.h"
#include "app/notes-model/SettingsEnums.h"
#include "app/notes-model/TranscriptionRoute.h"

namespace quillory {
namespace {

// Whether a stored text names a case of the enumeration exactly (case-sensitive).
template <typename Enum>
bool names(std::string_view raw) {
  return fromRawValue<Enum>(raw).has_value();
}

using json::Json;

// A member that is there and not null.
const Json* present(const Json& object, std::string_view key) {
  const auto found = object.find(key);
  // A null member counts as missing, so it leaves the setting unset instead of failing the read.
  return found == object.end() || found->is_null() ? nullptr : &*found;
}

// Ends the reading of the whole object; decode turns the error into an empty result. As it never
// returns, the callers can read the member right after their type check.
[[noreturn]] void wrongType(std::string_view key) {
  throw json::DecodeError("member \"" + std::string(key) + "\" has the wrong type");
}

std::optional<std::string> readString(const Json& object, std::string_view key) {
  const Json* member = present(object, key);
  if (member == nullptr) return std::nullopt;
  if (!member->is_string()) wrongType(key);
  return member->get<std::string>();
}

std::optional<bool> readBool(const Json& object, std::string_view key) {
  const Json* member = present(object, key);
  if (member == nullptr) return std::nullopt;
  if (!member->is_boolean()) wrongType(key);
  return member->get<bool>();
}

std::optional<std::int64_t> readInteger(const Json& object, std::string_view key) {
  // Checked first so that a null is treated as missing here too; which numbers are accepted is
  // left to optionalInteger.
  if (present(object, key) == nullptr) return std::nullopt;
  return optionalInteger(object, key);
}

template <typename T>
std::optional<std::vector<T>> readArray(const Json& object, std::string_view key, T (*decode)(const Json&)) {
  const Json* member = present(object, key);
  if (member == nullptr) return std::nullopt;
  if (!member->is_array()) wrongType(key);
  // An empty array gives a set but empty list, which is not the same as a missing one: the first
  // can replace a list, the second leaves it alone. An element that `decode` throws on fails the
  // whole read, with no skipping of single elements.
  std::vector<T> items;
  for (const Json& element : *member) items.push_back(decode(element));
  return items;
}

std::optional<std::map<std::string, std::string>> readStringMap(const Json& object, std::string_view key) {
  const Json* member = present(object, key);
  if (member == nullptr) return std::nullopt;
  if (!member->is_object()) wrongType(key);
  std::map<std::string, std::string> map;
  for (const auto& [name, value] : member->items()) {
    // The error names the map's key, not the entry that holds the wrong value.
    if (!value.is_string()) wrongType(key);
    map.emplace(name, value.get<std::string>());
  }
  return map;
}

template <typename T>
void put(Json& object, const char* key, const std::optional<T>& value) {
  // An unset value writes no member at all, not even a null.
  if (value) object[key] = *value;
}

template <typename T>
void take(std::optional<T>& field, const std::optional<T>& local) {
  if (local) field = local;
}

// Sets `change` to `remote` when the remote value is there and differs from the current one.
template <typename T>
void changeIfDifferent(std::optional<T>& change, const std::optional<T>& remote, const std::optional<T>& current) {
  // An unset current value differs from any remote one, so remote "de" against nothing gives the
  // change "de". An unset remote value never clears a setting.
  if (remote && remote != current) change = remote;
}

// The same for a text that must name a case of its enumeration.
void changeIfCase(bool (*names)(std::string_view), std::optional<std::string>& change,
                  const std::optional<std::string>& remote, const std::optional<std::string>& current) {
  // A name this program does not know is dropped and the current choice stays, with no error.
  if (remote && names(*remote)) changeIfDifferent(change, remote, current);
}

bool namesTranscriptionRoute(std::string_view raw) { return fromRawValue<TranscriptionRoute>(raw).has_value(); }

}  // namespace

// Settings of `local` win one by one wherever they are set, whichever side has the later time.
// With model "a" and language "de" here and only model "b" in `local`, the result has model "b"
// and language "de". Lists and maps are replaced whole, not joined entry by entry.
SyncedSettings SyncedSettings::merging(const SyncedSettings& local) const {
  SyncedSettings merged = *this;
  take(merged.model, local.model);
  take(merged.language, local.language);
  take(merged.uiLanguage, local.uiLanguage);
  take(merged.autoPaste, local.autoPaste);
  take(merged.restoreClipboard, local.restoreClipboard);
  take(merged.baseURL, local.baseURL);
  take(merged.shortcutModifier, local.shortcutModifier);
  take(merged.shortcutKey, local.shortcutKey);
  take(merged.shortcutModifiers, local.shortcutModifiers);
  take(merged.shortcutKeyCode, local.shortcutKeyCode);
  take(merged.vocabulary, local.vocabulary);
  take(merged.cleanupStyle, local.cleanupStyle);
  take(merged.transcriptionProvider, local.transcriptionProvider);
  take(merged.cleanupProvider, local.cleanupProvider);
  take(merged.openRouterTranscriptionModel, local.openRouterTranscriptionModel);
  take(merged.openRouterCleanupModel, local.openRouterCleanupModel);
  take(merged.activeModeID, local.activeModeID);
  take(merged.customActions, local.customActions);
  take(merged.appModeRules, local.appModeRules);
  take(merged.snippets, local.snippets);
  take(merged.transcriptionRoute, local.transcriptionRoute);
  take(merged.paletteTiming, local.paletteTiming);
  take(merged.cleanupStrength, local.cleanupStrength);
  // The later of the two times, so merging never moves the time backwards.
  merged.updatedAt = local.updatedAt >= updatedAt ? local.updatedAt : updatedAt;
  return merged;
}

Json SyncedSettings::toJson() const {
  Json object = Json::object();
  put(object, "model", model);
  put(object, "language", language);
  put(object, "uiLanguage", uiLanguage);
  put(object, "autoPaste", autoPaste);
  put(object, "restoreClipboard", restoreClipboard);
  put(object, "baseURL", baseURL);
  put(object, "shortcutModifier", shortcutModifier);
  put(object, "shortcutKey", shortcutKey);
  put(object, "shortcutModifiers", shortcutModifiers);
  put(object, "shortcutKeyCode", shortcutKeyCode);
  put(object, "vocabulary", vocabulary);
  put(object, "cleanupStyle", cleanupStyle);
  put(object, "transcriptionProvider", transcriptionProvider);
  put(object, "cleanupProvider", cleanupProvider);
  put(object, "openRouterTranscriptionModel", openRouterTranscriptionModel);
  put(object, "openRouterCleanupModel", openRouterCleanupModel);
  put(object, "activeModeID", activeModeID);
  if (customActions) {
    Json actions = Json::array();
    // The namespace is needed: a plain toJson would find the member function of this class, which
    // takes no arguments.
    for (const TextAction& action : *customActions) actions.push_back(quillory::toJson(action));
    object["customActions"] = std::move(actions);
  }
  put(object, "appModeRules", appModeRules);
  if (snippets) {
    Json list = Json::array();
    for (const VoiceSnippet& snippet : *snippets) list.push_back(quillory::toJson(snippet));
    object["snippets"] = std::move(list);
  }
  put(object, "transcriptionRoute", transcriptionRoute);
  put(object, "paletteTiming", paletteTiming);
  put(object, "cleanupStrength", cleanupStrength);
  // Written even when no setting is set, unlike the members above.
  object["updatedAt"] = encodeDate(updatedAt, DateForm::iso8601);
  return object;
}

// The strings must be valid UTF-8, as dump() throws on others.
std::string SyncedSettings::encoded() const { return toJson().dump(); }

// Throws on the first member of a wrong type, so no half-read settings come out. Members with
// other names are ignored.
SyncedSettings SyncedSettings::fromJson(const Json& value) {
  if (!value.is_object()) throw json::DecodeError("the synced settings must be an object");
  SyncedSettings settings;
  settings.model = readString(value, "model");
  settings.language = readString(value, "language");
  settings.uiLanguage = readString(value, "uiLanguage");
  settings.autoPaste = readBool(value, "autoPaste");
  settings.restoreClipboard = readBool(value, "restoreClipboard");
  settings.baseURL = readString(value, "baseURL");
  settings.shortcutModifier = readString(value, "shortcutModifier");
  settings.shortcutKey = readString(value, "shortcutKey");
  settings.shortcutModifiers = readInteger(value, "shortcutModifiers");
  settings.shortcutKeyCode = readInteger(value, "shortcutKeyCode");
  settings.vocabulary = readString(value, "vocabulary");
  settings.cleanupStyle = readString(value, "cleanupStyle");
  settings.transcriptionProvider = readString(value, "transcriptionProvider");
  settings.cleanupProvider = readString(value, "cleanupProvider");
  settings.openRouterTranscriptionModel = readString(value, "openRouterTranscriptionModel");
  settings.openRouterCleanupModel = readString(value, "openRouterCleanupModel");
  settings.activeModeID = readString(value, "activeModeID");
  settings.customActions = readArray(value, "customActions", &textActionFromJson);
  settings.appModeRules = readStringMap(value, "appModeRules");
  settings.snippets = readArray(value, "snippets", &voiceSnippetFromJson);
  settings.transcriptionRoute = readString(value, "transcriptionRoute");
  settings.paletteTiming = readString(value, "paletteTiming");
  settings.cleanupStrength = readString(value, "cleanupStrength");
  settings.updatedAt = requireDate(value, "updatedAt", DateForm::iso8601);
  return settings;
}

std::optional<SyncedSettings> SyncedSettings::decode(std::string_view data) {
  // Text that is no JSON ends here without an exception. The handlers below cover JSON of the
  // wrong shape, reported either by the readers above or by the JSON library itself.
  const auto parsed = json::parse(data);
  if (!parsed) return std::nullopt;
  try {
    return fromJson(*parsed);
  } catch (const json::DecodeError&) {
    return std::nullopt;
  } catch (const json::Json::exception&) {
    return std::nullopt;
  }
}

// Here `this` is the remote side and `current` the settings in use. The result holds just the
// settings to apply; one left unset stays as it is.
SyncedSettings SyncedSettings::changesAgainst(const SyncedSettings& current,
                                              const LegacyShortcutReader& readLegacy) const {
  SyncedSettings change;
  // The result keeps the current time, not the remote one, so a caller that needs the remote time
  // must take it from this object.
  change.updatedAt = current.updatedAt;
  changeIfCase(names<TranscriptionModel>, change.model, model, current.model);
  changeIfDifferent(change.language, language, current.language);
  changeIfDifferent(change.uiLanguage, uiLanguage, current.uiLanguage);
  changeIfDifferent(change.baseURL, baseURL, current.baseURL);
  changeIfDifferent(change.vocabulary, vocabulary, current.vocabulary);
  if (cleanupStyle) {
    // "message" was once a clean-up style of its own.
    const std::optional<std::string> style = *cleanupStyle == "message" ? std::string("tidy") : *cleanupStyle;
    // Compared after the renaming, so a remote "message" against a current "tidy" is no change.
    // Unlike the settings checked with changeIfCase, any other text passes through as it is.
    changeIfDifferent(change.cleanupStyle, style, current.cleanupStyle);
  }
  changeIfCase(names<AIProvider>, change.transcriptionProvider, transcriptionProvider, current.transcriptionProvider);
  changeIfCase(names<AIProvider>, change.cleanupProvider, cleanupProvider, current.cleanupProvider);
  changeIfDifferent(change.openRouterTranscriptionModel, openRouterTranscriptionModel,
                    current.openRouterTranscriptionModel);
  changeIfDifferent(change.openRouterCleanupModel, openRouterCleanupModel, current.openRouterCleanupModel);
  changeIfDifferent(change.activeModeID, activeModeID, current.activeModeID);
  changeIfDifferent(change.customActions, customActions, current.customActions);
  changeIfDifferent(change.appModeRules, appModeRules, current.appModeRules);
  changeIfDifferent(change.snippets, snippets, current.snippets);
  changeIfCase(names<CleanupStrength>, change.cleanupStrength, cleanupStrength, current.cleanupStrength);
  changeIfCase(namesTranscriptionRoute, change.transcriptionRoute, transcriptionRoute, current.transcriptionRoute);
  changeIfCase(names<PaletteTiming>, change.paletteTiming, paletteTiming, current.paletteTiming);
  changeIfDifferent(change.autoPaste, autoPaste, current.autoPaste);
  changeIfDifferent(change.restoreClipboard, restoreClipboard, current.restoreClipboard);

  std::optional<ShortcutChoice> shortcut;
  // The numeric pair wins when both halves are there. The older pair of names is used only
  // otherwise, and only when the caller supplied a reader for it; half a pair is never combined
  // with half of the other.
  if (shortcutModifiers && shortcutKeyCode) {
    // Clamped before the cast, which would wrap: 70000 becomes 65535 instead of 4464, and -1
    // becomes 0.
    shortcut = ShortcutChoice{{*shortcutModifiers},
                              static_cast<std::uint16_t>(std::clamp<std::int64_t>(*shortcutKeyCode, 0, 65535))};
  } else if (shortcutModifier && shortcutKey && readLegacy) {
    shortcut = readLegacy(*shortcutModifier, *shortcutKey);
  }
  // Both halves are set even when one differs, since a shortcut is only meaningful as a whole:
  // with key code 40 in use and 41 coming in under the same modifiers, the change carries the
  // modifiers too. The comparison uses the clamped code, and a shortcut read from the older names
  // is also passed on as numbers, so the change never contains the older pair.
  if (shortcut && (shortcut->modifiers.rawValue != current.shortcutModifiers ||
                   shortcut->keyCode != current.shortcutKeyCode)) {
    change.shortcutModifiers = shortcut->modifiers.rawValue;
    change.shortcutKeyCode = shortcut->keyCode;
  }
  return change;
}

}  // namespace quillory
