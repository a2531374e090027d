#pragma once
// The part of the user's settings that travels between computers through the sync store (key
// "settings.v1"). It never holds a secret: API keys and the sign-in token stay in the keychain,
// and members named like them in a stored value are dropped when it is read.
//
// Every field but `updatedAt` is optional; an absent field says nothing about its setting.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/notes-model/DateForm.h"
#include "app/notes-model/ShortcutChoice.h"
#include "app/notes-model/TextAction.h"
#include "app/notes-model/VoiceSnippet.h"

namespace quillory {

struct SyncedSettings {
  std::optional<std::string> model;  // a TranscriptionModel raw value
  std::optional<std::string> language;
  std::optional<std::string> uiLanguage;
  std::optional<bool> autoPaste;
  std::optional<bool> restoreClipboard;
  std::optional<std::string> baseURL;
  std::optional<std::string> shortcutModifier;  // the older form of the record shortcut
  std::optional<std::string> shortcutKey;
  std::optional<std::int64_t> shortcutModifiers;
  std::optional<std::int64_t> shortcutKeyCode;
  std::optional<std::string> vocabulary;
  std::optional<std::string> cleanupStyle;
  std::optional<std::string> transcriptionProvider;  // an AIProvider raw value
  std::optional<std::string> cleanupProvider;
  std::optional<std::string> openRouterTranscriptionModel;
  std::optional<std::string> openRouterCleanupModel;
  std::optional<std::string> activeModeID;
  std::optional<std::vector<TextAction>> customActions;
  std::optional<std::map<std::string, std::string>> appModeRules;  // bundle identifier -> mode id
  std::optional<std::vector<VoiceSnippet>> snippets;
  std::optional<std::string> transcriptionRoute;
  std::optional<std::string> paletteTiming;
  std::optional<std::string> cleanupStrength;
  Date updatedAt = distantPast();

  bool operator==(const SyncedSettings&) const = default;

  // Nothing but an `updatedAt` in the distant past: what an empty sync key stands for.
  static SyncedSettings empty() { return {}; }

  // The value a push stores, with `*this` the stored value: every field the local value holds
  // comes from it, the others stay as stored; `updatedAt` is the later of the two.
  SyncedSettings merging(const SyncedSettings& local) const;

  // Compact JSON, absent fields left out, `updatedAt` in ISO-8601 whole seconds.
  json::Json toJson() const;
  std::string encoded() const;
  // Throws json::DecodeError without "updatedAt" or with a member of the wrong type (null counts
  // as absent). Members that are no field, such as "apiKey", are ignored.
  static SyncedSettings fromJson(const json::Json& value);
  static std::optional<SyncedSettings> decode(std::string_view data);

  // Reads the older shortcut form: the shortcut of a modifier name and a key name, or none when
  // either name is not one of the known older names.
  using LegacyShortcutReader =
      std::function<std::optional<ShortcutChoice>(const std::string& modifier, const std::string& key)>;

  // What applying this pulled value to the `current` settings (the controller's snapshot) changes:
  // a value holding only the fields to set, already checked and normalised. Texts that name no
  // case of their enumeration are dropped; "message" as clean-up style becomes "tidy"; the
  // record shortcut comes back as `shortcutModifiers` with `shortcutKeyCode` (clamped to
  // 0...65535), from the two integers when both are present, else from a known older pair;
  // `shortcutModifier` and `shortcutKey` are never set in the result. The controller applies the
  // fields in this order: model, language, uiLanguage, baseURL, vocabulary, cleanupStyle,
  // transcriptionProvider, cleanupProvider, openRouterTranscriptionModel, openRouterCleanupModel,
  // activeModeID, customActions, appModeRules, snippets, cleanupStrength, transcriptionRoute,
  // paletteTiming, autoPaste, restoreClipboard, then the record shortcut. `updatedAt` is left
  // as in `current`; it plays no part.
  SyncedSettings changesAgainst(const SyncedSettings& current, const LegacyShortcutReader& readLegacy) const;
};

}  // namespace quillory
