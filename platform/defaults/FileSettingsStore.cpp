#include "platform/defaults/FileSettingsStore.h"

#include <chrono>
#include <limits>
#include <system_error>

#include "platform/defaults/Base64.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/Paths.h"
#include "platform/json/Json.h"
#include "platform/log/Logger.h"

namespace quillory {
namespace {

using json::Json;

const Logger& log() {
  static const Logger logger("com.brindle", "settings");
  return logger;
}

double unixSeconds(Date date) {
  return std::chrono::duration<double>(
             std::chrono::round<std::chrono::microseconds>(date.time_since_epoch()))
      .count();
}

std::optional<SettingsValue> decode(const Json& entry) {
  switch (entry.type()) {
    case Json::value_t::boolean:
      return entry.get<bool>();
    case Json::value_t::number_integer:
      return entry.get<std::int64_t>();
    case Json::value_t::number_unsigned: {
      const auto value = entry.get<std::uint64_t>();
      if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) break;
      return static_cast<std::int64_t>(value);
    }
    case Json::value_t::number_float:
      return entry.get<double>();
    case Json::value_t::string:
      return entry.get<std::string>();
    case Json::value_t::array: {
      StringList list;
      for (const auto& item : entry) {
        if (!item.is_string()) return std::nullopt;
        list.push_back(item.get<std::string>());
      }
      return list;
    }
    case Json::value_t::object: {
      if (entry.size() != 1) break;
      const std::string& tag = entry.begin().key();
      const Json& inner = entry.begin().value();
      if (tag == "$data" && inner.is_string()) {
        if (auto bytes = base64::decode(inner.get_ref<const std::string&>())) {
          return SettingsData{std::move(*bytes)};
        }
      } else if (tag == "$date" && inner.is_number()) {
        // Microseconds are the precision kept in the file. A date beyond the clock is kept as
        // an entry of unknown form.
        if (auto date = fromUnixSeconds(inner.get<double>())) return *date;
      } else if (tag == "$dict" && inner.is_object()) {
        StringMap map;
        for (const auto& [name, item] : inner.items()) {
          if (!item.is_string()) return std::nullopt;
          map.emplace(name, item.get<std::string>());
        }
        return map;
      }
      break;
    }
    default:
      break;
  }
  return std::nullopt;
}

Json encode(const SettingsValue& value) {
  return std::visit(
      [](const auto& typed) -> Json {
        using T = std::decay_t<decltype(typed)>;
        if constexpr (std::is_same_v<T, SettingsData>) {
          return Json{{"$data", base64::encode(typed.bytes)}};
        } else if constexpr (std::is_same_v<T, Date>) {
          return Json{{"$date", unixSeconds(typed)}};
        } else if constexpr (std::is_same_v<T, StringMap>) {
          return Json{{"$dict", Json(typed)}};
        } else {
          return Json(typed);
        }
      },
      value);
}

}  // namespace

FileSettingsStore::FileSettingsStore(std::filesystem::path file) : path_(std::move(file)) {
  load();
}

std::filesystem::path FileSettingsStore::defaultPath() {
  return paths::appConfigDir() / "settings.json";
}

FileSettingsStore& FileSettingsStore::standard() {
  static FileSettingsStore store(defaultPath());
  return store;
}

void FileSettingsStore::load() {
  files::removeStaleTemporaries(path_.parent_path());
  std::error_code error;
  auto text = files::readFile(path_, error);
  if (!text) {
    std::error_code statError;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path_, statError))) return;
  }

  std::optional<Json> parsed;
  if (text) parsed = json::parse(*text);
  if (parsed && parsed->is_object()) {
    for (const auto& [key, entry] : parsed->items()) {
      if (auto value = decode(entry)) {
        values_.emplace(key, std::move(*value));
      } else {
        foreign_.emplace(key, entry.dump());
      }
    }
    return;
  }

  keptAside_ = files::keepAside(path_);
  if (keptAside_) {
    log().warning("settings file could not be read; moved it to " + keptAside_->string());
  } else {
    writable_ = false;
    writeError_ = "The settings file " + path_.string() +
                  " could not be read and could not be moved aside; changes are not saved.";
    log().error(*writeError_);
  }
}

std::optional<std::filesystem::path> FileSettingsStore::keptAsidePath() const {
  std::lock_guard lock(mutex_);
  return keptAside_;
}

std::optional<std::string> FileSettingsStore::lastWriteError() const {
  std::lock_guard lock(mutex_);
  return writeError_;
}

std::optional<SettingsValue> FileSettingsStore::value(std::string_view key) const {
  std::lock_guard lock(mutex_);
  if (auto found = values_.find(key); found != values_.end()) return found->second;
  return std::nullopt;
}

bool FileSettingsStore::store(std::string_view key, std::optional<SettingsValue> value) {
  std::lock_guard lock(mutex_);
  auto found = values_.find(key);
  bool hadForeign = false;
  if (auto foreign = foreign_.find(key); foreign != foreign_.end()) {
    foreign_.erase(foreign);
    hadForeign = true;
  }
  if (!value) {
    if (found == values_.end() && !hadForeign) return false;
    if (found != values_.end()) values_.erase(found);
  } else if (found != values_.end()) {
    if (found->second == *value) return false;
    found->second = std::move(*value);
  } else {
    values_.emplace(std::string(key), std::move(*value));
  }
  persistLocked();
  return true;
}

void FileSettingsStore::persistLocked() {
  if (!writable_) return;
  Json document = Json::object();
  for (const auto& [key, value] : values_) document[key] = encode(value);
  for (const auto& [key, text] : foreign_) {
    document[key] = json::parse(text).value_or(Json());
  }
  try {
    files::writeAtomically(path_, document.dump(2) + "\n");
    writeError_.reset();
  } catch (const std::system_error& failure) {
    writeError_ = std::string("The settings could not be saved: ") + failure.what();
    log().error(*writeError_);
  }
}

}  // namespace quillory
