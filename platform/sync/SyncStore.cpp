#include "platform/sync/SyncStore.h"

#include "platform/files/SafePath.h"

namespace quillory {

bool isValidSyncKey(std::string_view key) {
  return files::isPlainFileName(key) && key.front() != '.';
}

}  // namespace quillory
