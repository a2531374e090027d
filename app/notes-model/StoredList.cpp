#include "app/notes-model/StoredList.h"

#include "platform/json/Json.h"

namespace quillory {

bool detail::forEachStoredElement(std::string_view data,
                                  const std::function<void(const nlohmann::json&)>& decode) {
  auto array = json::parse(data);
  if (!array || !array->is_array()) return false;
  try {
    for (const json::Json& element : *array) decode(element);
  } catch (const json::DecodeError&) {
    return false;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
  return true;
}

std::vector<StoredWrite> detail::storedListWrites(std::optional<std::string>& unreadable, std::string_view key,
                                                  std::string encoded, Date now) {
  std::vector<StoredWrite> writes;
  if (unreadable) {
    writes.push_back({unreadableAsideKey(key, now), std::move(*unreadable)});
    unreadable.reset();
  }
  writes.push_back({std::string(key), std::move(encoded)});
  return writes;
}

std::string unreadableAsideKey(std::string_view key, Date when) {
  return std::string(key) + ".unreadable." + toIso8601(when);
}

}  // namespace quillory
