/*
 * Keeps the clipboard as a list of items in memory; a write that is let through moves the change
 * counter by one, and a refused write leaves both untouched.
 */
#include "platform/pasteboard/Pasteboard.h"

namespace quillory {

void MemoryPasteboard::clear() {
  if (!writable) return;
  items_.clear();
  ++count_;
}

void MemoryPasteboard::setString(const std::string& text) {
  if (!writable) return;
  // front() needs an item, and an emptied clipboard has none.
  if (items_.empty()) items_.emplace_back();
  items_.front()["text/plain;charset=utf-8"] = text;
  ++count_;
}

std::optional<std::string> MemoryPasteboard::string() const {
  for (const auto& item : items_) {
    if (auto it = item.find("text/plain;charset=utf-8"); it != item.end()) return it->second;
    if (auto it = item.find("text/plain"); it != item.end()) return it->second;
  }
  return std::nullopt;
}

void MemoryPasteboard::writeItems(const PasteboardSnapshot& items) {
  if (!writable) return;
  items_ = items;
  ++count_;
}

}  // namespace quillory
