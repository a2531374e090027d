#pragma once
// A named instruction for the chat model that rewrites a text. It serves as the writing mode of a
// dictation, as the default clean-up style, as a row of the action palette and the command bar,
// and as a writing mode the user made.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/notes-model/DestinationCategory.h"
#include "app/notes-model/StoredList.h"

namespace quillory {

struct TextAction {
  // A built-in id, "palette-custom" for the one-off palette action, or a UUID string for a mode
  // the user made.
  std::string id;
  std::string title;  // as stored; built-ins show `localizedTitle()` instead
  std::string symbol = "text.badge.checkmark";
  std::string instruction;  // the system prompt; empty for an action that calls no model
  bool showsInPalette = true;
  bool isBuiltIn = false;
  std::set<DestinationCategory> preferredFor;  // destinations for which it is suggested first

  friend bool operator==(const TextAction&, const TextAction&) = default;

  std::string localizedTitle() const;
  std::string localizedDetail() const;

  // The thirteen actions of the program, in their fixed order; built once.
  static const std::vector<TextAction>& builtIns();
  // "tidy", "message", "email" and "bullets": the choices of the default clean-up.
  static const std::vector<TextAction>& cleanupStyles();
  // The first action with exactly this id among the built-ins, then the user's own; a built-in
  // hides a user's action with the same id.
  static std::optional<TextAction> lookup(std::string_view id, const std::vector<TextAction>& userActions);
  // The one-off action for a request typed into the palette or the note's rewrite picker.
  static TextAction custom(std::string_view request);
};

// One JSON object with all seven members. Reading fails with json::DecodeError without "id" or
// "title", with a member of the wrong type or with an unknown category; other missing members
// take the defaults of the fields above.
nlohmann::json toJson(const TextAction& action);
TextAction textActionFromJson(const nlohmann::json& value);

// The user's writing modes as stored in the settings: one JSON array of actions (see StoredList).
inline constexpr std::string_view kCustomModesKey = "customModes";
StoredList<TextAction> readCustomModes(std::optional<std::string_view> data);
std::string encodeCustomModes(const std::vector<TextAction>& modes);
StoredList<TextAction> loadCustomModes(const SettingsStore& store);
void saveCustomModes(SettingsStore& store, StoredList<TextAction>& modes);

}  // namespace quillory

template <>
struct std::hash<quillory::TextAction> {
  std::size_t operator()(const quillory::TextAction& action) const noexcept;
};
