#include "app/notes-model/ShownApplication.h"

#include <mutex>
#include <unordered_map>

#include "platform/desktop/ApplicationEntries.h"

namespace quillory {
namespace {

// The entry's name of an identifier; empty when no entry names it.
std::string entryName(const std::string& identifier) {
  static std::mutex mutex;
  static std::unordered_map<std::string, std::string> names;
  {
    const std::lock_guard lock(mutex);
    if (auto known = names.find(identifier); known != names.end()) return known->second;
  }
  // Read outside the lock: the list is built on a thread of its own while the views ask too.
  const auto entry = ApplicationEntries().find(identifier);
  std::string name = entry ? entry->name : std::string();
  const std::lock_guard lock(mutex);
  return names.try_emplace(identifier, std::move(name)).first->second;
}

}  // namespace

ShownApplication shownApplication(const Transcript::Delivery& delivery) {
  ShownApplication shown{delivery.appName, delivery.bundleID};
  // Only a name that is the identifier itself was kept unnamed.
  if (delivery.appName.empty() || (delivery.bundleID && *delivery.bundleID != delivery.appName)) return shown;
  const std::string name = entryName(delivery.appName);
  if (name.empty()) return shown;
  shown.name = name;
  shown.identifier = delivery.appName;
  return shown;
}

}  // namespace quillory
