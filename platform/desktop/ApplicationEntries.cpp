/*
 * Finds the desktop entry that belongs to an application identifier and gives its display name,
 * icon and id. The folders, in order of precedence, and the preferred languages are passed to the
 * constructor; two static functions derive them from the environment. A lookup scans the
 * "applications" folder of each, parses candidate files and ranks the matches by file name, window
 * class and program. Nothing is cached, so each lookup reads the files as they are now.
 */
#include "platform/desktop/ApplicationEntries.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>

#include "platform/files/Paths.h"

namespace quillory {
namespace {

std::string lowered(std::string text) {
  // Taken as unsigned char because tolower is undefined for negative values, which bytes above 127
  // can be.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  // The second search cannot fail, since a character other than a blank was found above.
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

struct Entry {
  std::string id;
  std::string name;
  std::string icon;
  std::string wmClass;
  std::string program;  // the file name of what Exec starts
  bool hidden = false;
};

// The program an Exec line starts: its first word, without a folder ("env" and its settings aside).
std::string programOf(const std::string& exec) {
  std::size_t at = 0;
  std::string word;
  while (at < exec.size()) {
    const auto start = exec.find_first_not_of(' ', at);
    if (start == std::string::npos) break;
    const auto end = std::min(exec.find(' ', start), exec.size());
    word = exec.substr(start, end - start);
    at = end;
    if (!word.empty() && word.front() == '"') word = word.substr(1, word.find('"', 1) - 1);
    // For "env LANG=C /usr/bin/gedit %U" the words "env" and "LANG=C" are passed over, the loop
    // stops at "/usr/bin/gedit", and the result is "gedit".
    if (word != "env" && word.find('=') == std::string::npos) break;
    // Cleared so that a line of nothing but "env" and settings gives an empty program, which
    // matches no identifier.
    word.clear();
  }
  return std::filesystem::path(word).filename().string();
}

// The keys of the [Desktop Entry] group that matter here; the name in the first of `languages`
// the entry has.
Entry readEntry(const std::filesystem::path& file, const std::vector<std::string>& languages) {
  Entry entry;
  entry.id = file.stem().string();
  std::map<std::string, std::string> names;
  std::ifstream in(file);
  std::string line;
  bool inMain = false;
  while (std::getline(in, line)) {
    // getline leaves the carriage return of Windows line ends, which would keep the group header
    // from matching.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      // Other groups, such as those for actions, have Name and Exec keys too, which would
      // otherwise overwrite the main ones.
      inMain = line == "[Desktop Entry]";
      continue;
    }
    if (!inMain) continue;
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = trimmed(line.substr(0, equals));
    const std::string value = trimmed(line.substr(equals + 1));
    if (key == "Name") entry.name = value;
    // For "Name[de]", eight characters long, this takes two from position 5: "de".
    if (key.rfind("Name[", 0) == 0 && key.back() == ']') names[key.substr(5, key.size() - 6)] = value;
    if (key == "Icon") entry.icon = value;
    if (key == "StartupWMClass") entry.wmClass = value;
    if (key == "Exec") entry.program = programOf(value);
    if (key == "Hidden" && value == "true") entry.hidden = true;  // an entry the user deleted
  }
  // Done after reading because translations may stand in the file in any order. Without a match
  // the plain Name stays.
  for (const std::string& language : languages) {
    if (auto found = names.find(language); found != names.end() && !found->second.empty()) {
      entry.name = found->second;
      break;
    }
  }
  return entry;
}

ApplicationEntry shown(const Entry& entry) { return {entry.name, entry.icon, entry.id}; }

}  // namespace

ApplicationEntries::ApplicationEntries(std::vector<std::filesystem::path> dataFolders, std::vector<std::string> languages)
    : folders_(std::move(dataFolders)), languages_(std::move(languages)) {}

std::vector<std::filesystem::path> ApplicationEntries::xdgDataFolders() {
  std::vector<std::filesystem::path> folders{paths::dataHome()};
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  // An empty variable counts as unset.
  std::string list = dirs != nullptr && *dirs != '\0' ? dirs : "/usr/local/share:/usr/share";
  std::size_t start = 0;
  while (start <= list.size()) {
    const auto end = std::min(list.find(':', start), list.size());
    // Empty parts are skipped: "/a::/b" gives "/a" and "/b".
    if (end > start) folders.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

std::vector<std::string> ApplicationEntries::localeLanguages() {
  std::vector<std::string> wanted;
  auto add = [&](std::string locale) {
    // "de_DE.UTF-8" becomes "de_DE", which the loop below adds before the plain "de", so the
    // regional name is preferred.
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") return;
    for (const std::string& form : {locale, locale.substr(0, locale.find('_'))}) {
      if (std::find(wanted.begin(), wanted.end(), form) == wanted.end()) wanted.push_back(form);
    }
  };
  std::string locale;
  // The first variable that is not empty decides; the later ones are then ignored.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') {
      locale = value;
      break;
    }
  }
  // LANGUAGE, a list of preferences, counts only where a locale is set at all (as in gettext).
  if (const char* list = std::getenv("LANGUAGE"); list != nullptr && !locale.empty() && locale != "C") {
    const std::string preferences = list;
    std::size_t start = 0;
    while (start < preferences.size()) {
      const auto end = std::min(preferences.find(':', start), preferences.size());
      add(preferences.substr(start, end - start));
      start = end + 1;
    }
  }
  // Comes after the LANGUAGE preferences, so the locale itself is the last resort.
  add(locale);
  return wanted;
}

std::optional<ApplicationEntry> ApplicationEntries::find(const std::string& identifier) const {
  // A slash cannot occur in a file name, and an empty identifier would match entries without a
  // class or program.
  if (identifier.empty() || identifier.find('/') != std::string::npos) return std::nullopt;
  const std::string wanted = lowered(identifier);
  std::optional<Entry> byClass;
  std::optional<Entry> byProgram;
  for (const auto& folder : folders_) {
    std::error_code error;
    std::filesystem::directory_iterator it(folder / "applications", error);
    // A data folder without "applications" is normal and passed over.
    if (error) continue;
    for (const auto& file : it) {
      if (file.path().extension() != ".desktop") continue;
      const bool named = lowered(file.path().stem().string()) == wanted;
      // Once a window class has matched, only a file name can still beat it, so other files need
      // no parsing. This also keeps the first class match from being replaced.
      if (!named && byClass) continue;
      const Entry entry = readEntry(file.path(), languages_);
      // A folder before wins over one after it (a hidden entry hides the ones after it), a file
      // name over a window class, and a window class over a program.
      if (named) return entry.hidden ? std::nullopt : std::optional(shown(entry));
      if (entry.hidden) continue;
      if (lowered(entry.wmClass) == wanted) byClass = entry;
      if (!byProgram && lowered(entry.program) == wanted) byProgram = entry;
    }
  }
  // Reached only after all folders were searched, as a later one could still hold a match by file
  // name.
  if (byClass) return shown(*byClass);
  if (byProgram) return shown(*byProgram);
  return std::nullopt;
}

std::optional<std::string> ApplicationEntries::iconName(const std::string& identifier) const {
  const auto entry = find(identifier);
  // An unknown application and an entry without an icon give the same answer.
  if (!entry || entry->icon.empty()) return std::nullopt;
  return entry->icon;
}

}  // namespace quillory
