#include "platform/desktop/NamedFrontmost.h"

namespace quillory {

NamedFrontmost::NamedFrontmost(Frontmost& windows, ApplicationEntries entries)
    : windows_(windows), entries_(std::move(entries)) {}

std::optional<RunningApplication> NamedFrontmost::frontmost() {
  auto app = windows_.frontmost();
  if (!app) return std::nullopt;
  return named(std::move(*app));
}

std::optional<RunningApplication> NamedFrontmost::keyboardFocus() {
  auto app = windows_.keyboardFocus();
  if (!app) return std::nullopt;
  return named(std::move(*app));
}

std::vector<RunningApplication> NamedFrontmost::shownWindows() {
  std::vector<RunningApplication> shown = windows_.shownWindows();
  for (RunningApplication& app : shown) app = named(std::move(app));
  return shown;
}

void NamedFrontmost::setOnChange(std::function<void(const RunningApplication&)> onChange) {
  if (!onChange) return windows_.setOnChange(nullptr);
  windows_.setOnChange([this, onChange = std::move(onChange)](const RunningApplication& app) { onChange(named(app)); });
}

bool NamedFrontmost::bringToFront(const std::string& identifier) {
  const auto given = windowIds_.find(identifier);
  if (given == windowIds_.end()) return windows_.bringToFront(identifier);
  return windows_.bringNamedToFront(given->second.identifier, given->second.name);
}

RunningApplication NamedFrontmost::named(RunningApplication app) {
  if (app.identifier.empty()) return app;
  const std::string key = app.identifier + '\n' + app.name;
  auto known = names_.find(key);
  if (known == names_.end()) {
    Naming naming;
    if (const auto entry = entries_.find(app.identifier)) {
      naming.name = entry->name;
    } else if (const auto byClass = app.name != app.identifier ? entries_.find(app.name) : std::nullopt) {
      naming = {byClass->id, byClass->name};
      windowIds_.try_emplace(byClass->id, WindowNaming{app.identifier, app.name});
    }
    known = names_.emplace(key, std::move(naming)).first;
  }
  if (!known->second.identifier.empty()) app.identifier = known->second.identifier;
  if (!known->second.name.empty()) app.name = known->second.name;
  return app;
}

}  // namespace quillory
