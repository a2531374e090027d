/*
 * Keeps settings in memory as a copy of one JSON file and merges in what others write to it.
 * Opening loads the file and then watches its folder. A change first refreshes from disk, then
 * alters the maps, then writes the whole file, all under one mutex; inotify events lead to the
 * same refresh. Entries that cannot be decoded travel beside the known values as JSON text.
 * Observers are told of outside changes only after the mutex is released.
 */
#include "platform/defaults/FileSettingsStore.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <limits>
#include <system_error>

#include "platform/defaults/Base64.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/InotifyEvents.h"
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

// Rounds to whole microseconds before converting, so 1.5 seconds and 200 nanoseconds is written as
// 1.5.
double unixSeconds(Date date) {
  return std::chrono::duration<double>(
             std::chrono::round<std::chrono::microseconds>(date.time_since_epoch()))
      .count();
}

// An empty result means the form is unknown, not that the file is bad: parseContents() then keeps
// the entry as text.
std::optional<SettingsValue> decode(const Json& entry) {
  switch (entry.type()) {
    case Json::value_t::boolean:
      return entry.get<bool>();
    case Json::value_t::number_integer:
      return entry.get<std::int64_t>();
    case Json::value_t::number_unsigned: {
      const auto value = entry.get<std::uint64_t>();
      // 9223372036854775808 is one past the signed limit and would turn negative in the cast, so
      // it is treated as an unknown form.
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
        // One item of another type makes the whole array unknown. Skipping just that item would
        // lose it at the next write.
        if (!item.is_string()) return std::nullopt;
        list.push_back(item.get<std::string>());
      }
      return list;
    }
    case Json::value_t::object: {
      // A tagged value has exactly one member; an object with more is kept whole as an unknown
      // form.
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

// The inverse of decode(): the three tagged types become one-member objects, and the rest convert
// directly to plain JSON.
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

// A file's entries split by whether decode() understood them; each key lands in exactly one of the
// two maps.
struct Contents {
  std::map<std::string, SettingsValue, std::less<>> values;
  std::map<std::string, std::string, std::less<>> foreign;
};

std::optional<Contents> parseContents(const std::string& text) {
  // A number too large for a double is one unreadable value, not an unreadable file.
  std::optional<Json> parsed = json::parseKeepingHugeNumbers(text);
  // Valid JSON with another top level, such as [], counts as unreadable too.
  if (!parsed || !parsed->is_object()) return std::nullopt;
  Contents contents;
  for (const auto& [key, entry] : parsed->items()) {
    if (auto value = decode(entry)) {
      contents.values.emplace(key, std::move(*value));
    } else {
      contents.foreign.emplace(key, entry.dump());
    }
  }
  return contents;
}

// These are events of the folder, not of the file: replacing a file by rename gives it a new
// inode, which a watch on the old file would miss. IN_MOVED_TO sees such a replacement,
// IN_CLOSE_WRITE an edit in place, and the two SELF events the loss of the folder.
constexpr std::uint32_t kWatchedEvents =
    IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE_SELF | IN_MOVE_SELF;

}  // namespace

FileSettingsStore::FileSettingsStore(std::filesystem::path file)
    : path_(std::move(file)), inotify_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  load();
  watchFolder();
}

FileSettingsStore::~FileSettingsStore() {
  if (inotify_ >= 0) ::close(inotify_);
}

// Does nothing while a watch is held. A failed attempt leaves watch_ at -1, so the call after each
// successful write tries again, by which time the folder exists.
void FileSettingsStore::watchFolder() {
  if (inotify_ < 0 || watch_ >= 0) return;
  watch_ = ::inotify_add_watch(inotify_, path_.parent_path().c_str(), kWatchedEvents);
}

void FileSettingsStore::processNotifications() {
  if (inotify_ < 0) return;
  const std::string name = path_.filename().string();
  bool touched = false;
  files::readInotifyEvents(inotify_, [&](const inotify_event& event) {
    // An overflow event belongs to no watch, so it is tested before the descriptor is compared.
    // Events were lost, and the file may be among them.
    if (event.mask & IN_Q_OVERFLOW) touched = true;
    if (event.wd != watch_) return;
    if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
      // The folder went away; the next write makes it again and watches it anew.
      ::inotify_rm_watch(inotify_, watch_);
      watch_ = -1;
    } else if (event.len > 0 && name == event.name) {
      touched = true;
    }
  });
  if (!touched) return;
  std::vector<std::string> changed;
  {
    std::lock_guard lock(mutex_);
    refreshLocked(changed);
  }
  notifyExternalChanges(changed);
}

// Call with mutex_ held. The new contents are completed with the unsaved keys first, then compared
// with values_, and only then put in its place.
void FileSettingsStore::refreshLocked(std::vector<std::string>& changed) {
  if (!writable_) return;
  std::error_code error;
  // The store's own writes raise events as well; their text equals diskText_, so the refresh ends
  // early and reports no key.
  auto text = files::readFile(path_, error);
  // Gone or unreadable for now: what the store holds stays, and the next write puts it back.
  if (!text || text == diskText_) return;
  auto contents = parseContents(*text);
  if (!contents) {
    if (!diskUnreadable_) {
      log().warning("the settings file was changed into something unreadable; it is kept aside at the next change");
    }
    diskUnreadable_ = true;
    return;
  }
  diskUnreadable_ = false;
  diskText_ = std::move(text);
  // A change made here but not yet written wins over the file. A key missing from values_ was
  // removed here, so it is taken out of the new contents too.
  for (const auto& key : unsaved_) {
    contents->foreign.erase(key);
    if (auto held = values_.find(key); held != values_.end()) {
      contents->values.insert_or_assign(key, held->second);
    } else {
      contents->values.erase(key);
    }
  }
  // Finds keys changed or removed; the loop after it finds those added, so no key is listed twice.
  // With a=1, b=2 held and a=1, b=3, c=4 in the file, the result is b, c.
  for (const auto& [key, value] : values_) {
    auto found = contents->values.find(key);
    if (found == contents->values.end() || !(found->second == value)) changed.push_back(key);
  }
  for (const auto& [key, value] : contents->values) {
    if (!values_.contains(key)) changed.push_back(key);
  }
  values_ = std::move(contents->values);
  foreign_ = std::move(contents->foreign);
}

std::filesystem::path FileSettingsStore::defaultPath() {
  return paths::appConfigDir() / "settings.json";
}

FileSettingsStore& FileSettingsStore::standard() {
  static FileSettingsStore store(defaultPath());
  return store;
}

// Runs only from the constructor, so it takes no lock. A missing file is a normal first start; one
// that exists but cannot be read or parsed is moved aside.
void FileSettingsStore::load() {
  files::removeStaleTemporaries(path_.parent_path());
  std::error_code error;
  auto text = files::readFile(path_, error);
  if (!text) {
    std::error_code statError;
    // symlink_status does not follow links, so a link to a missing target counts as an existing
    // file and is not mistaken for a first start.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path_, statError))) return;
  }

  if (text) {
    if (auto contents = parseContents(*text)) {
      values_ = std::move(contents->values);
      foreign_ = std::move(contents->foreign);
      diskText_ = std::move(text);
      return;
    }
  }

  keptAside_ = files::keepAside(path_);
  if (keptAside_) {
    log().warning("settings file could not be read; moved it to " + keptAside_->string());
  } else {
    // Nothing sets this back: for the rest of the store's life, refreshes and writes return at
    // once and changes stay in memory.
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

bool FileSettingsStore::holdsEntry(std::string_view key) const {
  std::lock_guard lock(mutex_);
  // Unlike value(), this also counts entries of unknown form.
  return values_.contains(key) || foreign_.contains(key);
}

bool FileSettingsStore::store(std::string_view key, std::optional<SettingsValue> value) {
  std::vector<std::string> external;
  bool changed = true;
  {
    std::lock_guard lock(mutex_);
    // Must come before the lookup below, since a refresh replaces values_ and would leave the
    // iterator dangling.
    refreshLocked(external);
    auto found = values_.find(key);
    bool hadForeign = false;
    // Dropped for a set and a removal alike. persistLocked() writes the foreign entries last, so
    // one left here would overwrite the new value.
    if (auto foreign = foreign_.find(key); foreign != foreign_.end()) {
      foreign_.erase(foreign);
      hadForeign = true;
    }
    if (!value) {
      // Removing a key held only in unknown form is still a change, because the file has to lose
      // it.
      if (found == values_.end() && !hadForeign) changed = false;
      if (found != values_.end()) values_.erase(found);
    } else if (found != values_.end()) {
      if (found->second == *value) changed = false;
      found->second = std::move(*value);
    } else {
      values_.emplace(std::string(key), std::move(*value));
    }
    if (changed) {
      // Recorded before the write, which empties the set on success; after a failure the key stays
      // and is protected from the next refresh.
      unsaved_.emplace(key);
      persistLocked();
    }
  }
  // The key itself is told by set() or remove() when this change is what it holds now.
  if (changed) std::erase(external, std::string(key));
  notifyExternalChanges(external);
  return changed;
}

// Call with mutex_ held. Failure is reported through writeError_, not to the caller.
void FileSettingsStore::persistLocked() {
  if (!writable_) return;
  if (diskUnreadable_) {
    // The move must precede the write, which would replace the other program's text. If it fails,
    // diskUnreadable_ stays set and the next change tries again.
    if (auto aside = files::keepAside(path_)) {
      log().warning("the settings file another program left unreadable was moved to " + aside->string());
    } else {
      writeError_ = "The settings file " + path_.string() +
                    " was changed into something unreadable and could not be moved aside; changes are not saved.";
      log().error(*writeError_);
      return;
    }
    diskUnreadable_ = false;
  }
  Json document = Json::object();
  for (const auto& [key, value] : values_) document[key] = encode(value);
  for (const auto& [key, text] : foreign_) {
    // Parsed again so that the entry goes back as JSON, not as a quoted string.
    document[key] = json::parse(text).value_or(Json());
  }
  try {
    std::string text = document.dump(2) + "\n";
    // Throws on failure, skipping the lines below: diskText_ still describes the last known file,
    // and unsaved_ keeps its keys for the next attempt.
    files::writeAtomically(path_, text);
    diskText_ = std::move(text);
    writeError_.reset();
    unsaved_.clear();
    watchFolder();
  } catch (const std::system_error& failure) {
    // The reason alone: what failed names the temporary file the write went to.
    writeError_ = "The settings could not be saved to " + path_.string() + ": " + failure.code().message();
    log().error(*writeError_);
  }
}

bool FileSettingsStore::saveAgain() {
  std::vector<std::string> external;
  bool saved = true;
  {
    std::lock_guard lock(mutex_);
    if (!writeError_) return true;
    refreshLocked(external);
    // A store that is not writable still has its error from load(), so the result is false without
    // an attempt.
    if (writable_) persistLocked();
    saved = !writeError_;
  }
  notifyExternalChanges(external);
  return saved;
}

}  // namespace quillory
