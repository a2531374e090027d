/*
 * Decides which keys may serve as file names, and reduces a value to its bytes, with absent and
 * unreadable both becoming no data.
 */
#include "platform/sync/SyncStore.h"

#include "platform/files/SafePath.h"

namespace quillory {

bool isValidSyncKey(std::string_view key) {
  return files::isPlainFileName(key) && key.front() != '.';
}

std::optional<std::string> SyncStore::data(std::string_view key) const {
  SyncValue found = value(key);
  if (found.state != SyncValue::State::present) return std::nullopt;
  return std::move(found.bytes);
}

}  // namespace quillory
