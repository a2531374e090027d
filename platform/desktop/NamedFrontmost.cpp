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

RunningApplication NamedFrontmost::named(RunningApplication app) {
  if (app.identifier.empty()) return app;
  auto known = names_.find(app.identifier);
  if (known == names_.end()) {
    const auto entry = entries_.find(app.identifier);
    known = names_.emplace(app.identifier, entry ? entry->name : std::string()).first;
  }
  if (!known->second.empty()) app.name = known->second;
  return app;
}

}  // namespace quillory
