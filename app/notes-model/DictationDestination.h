#pragma once
// The application a dictation is aimed at.
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace quillory {

struct DictationDestination {
  std::optional<std::string> bundleIdentifier;
  std::string appName;
  std::optional<std::string> selectedText;  // the selection there, when it was read

  bool operator==(const DictationDestination&) const = default;

  // An unknown target, named "Another app" in the interface language.
  static DictationDestination unknown();

  nlohmann::json toJson() const;
  // Throws json::DecodeError when "appName" is missing or a member has the wrong type.
  static DictationDestination fromJson(const nlohmann::json& value);
};

}  // namespace quillory
