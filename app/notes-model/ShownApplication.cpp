#include "app/notes-model/ShownApplication.h"

#include <mutex>
#include <unordered_map>

#include "platform/desktop/ApplicationEntries.h"

namespace quillory {
namespace {

// The entry an identifier names; none when no entry does.
std::optional<ApplicationEntry> entryOf(const std::string& identifier) {
  static std::mutex mutex;
  static std::unordered_map<std::string, std::optional<ApplicationEntry>> entries;
  {
    const std::lock_guard lock(mutex);
    if (auto known = entries.find(identifier); known != entries.end()) return known->second;
  }
  // Read outside the lock: the list is built on a thread of its own while the views ask too.
  auto entry = ApplicationEntries().find(identifier);
  const std::lock_guard lock(mutex);
  return entries.try_emplace(identifier, std::move(entry)).first->second;
}

}  // namespace

ShownApplication shownApplication(const Transcript::Delivery& delivery) {
  ShownApplication shown{delivery.appName, delivery.bundleID};
  const auto& kept = delivery.bundleID;
  std::optional<ApplicationEntry> entry = kept ? entryOf(*kept) : std::nullopt;
  // A name kept without its entry's name: the identifier itself, or a window's class.
  bool nameIsAnIdentifier = !kept || *kept == delivery.appName || delivery.appName.empty();
  if (!entry && !delivery.appName.empty()) {
    entry = entryOf(delivery.appName);
    nameIsAnIdentifier = true;
  }
  if (!entry) return shown;
  if (nameIsAnIdentifier && !entry->name.empty()) shown.name = entry->name;
  shown.identifier = entry->id;
  return shown;
}

}  // namespace quillory
