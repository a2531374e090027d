#include "platform/desktop/ApplicationIcons.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "platform/files/Paths.h"

namespace quillory {
namespace {

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

struct Entry {
  std::string icon;
  std::string wmClass;
  bool hidden = false;
};

// The keys of the [Desktop Entry] group that matter here; localised keys are left alone.
Entry readEntry(const std::filesystem::path& file) {
  Entry entry;
  std::ifstream in(file);
  std::string line;
  bool inMain = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      inMain = line == "[Desktop Entry]";
      continue;
    }
    if (!inMain) continue;
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    auto trim = [](std::string s) {
      const auto first = s.find_first_not_of(" \t");
      if (first == std::string::npos) return std::string();
      return s.substr(first, s.find_last_not_of(" \t") - first + 1);
    };
    const std::string key = trim(line.substr(0, equals));
    const std::string value = trim(line.substr(equals + 1));
    if (key == "Icon") entry.icon = value;
    if (key == "StartupWMClass") entry.wmClass = value;
    if (key == "Hidden" && value == "true") entry.hidden = true;  // an entry the user deleted
  }
  return entry;
}

}  // namespace

ApplicationIcons::ApplicationIcons(std::vector<std::filesystem::path> dataFolders) : folders_(std::move(dataFolders)) {}

std::vector<std::filesystem::path> ApplicationIcons::xdgDataFolders() {
  std::vector<std::filesystem::path> folders{paths::dataHome()};
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  std::string list = dirs != nullptr && *dirs != '\0' ? dirs : "/usr/local/share:/usr/share";
  std::size_t start = 0;
  while (start <= list.size()) {
    const auto end = std::min(list.find(':', start), list.size());
    if (end > start) folders.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

std::optional<std::string> ApplicationIcons::iconName(const std::string& identifier) const {
  if (identifier.empty() || identifier.find('/') != std::string::npos) return std::nullopt;
  const std::string wanted = lowered(identifier);
  std::optional<std::string> byClass;
  for (const auto& folder : folders_) {
    std::error_code error;
    std::filesystem::directory_iterator it(folder / "applications", error);
    if (error) continue;
    for (const auto& file : it) {
      if (file.path().extension() != ".desktop") continue;
      const std::string stem = lowered(file.path().stem().string());
      const bool named = stem == wanted;
      if (!named && byClass) continue;
      const Entry entry = readEntry(file.path());
      // A folder before wins over one after it (a hidden entry hides the ones after it), and a
      // name over a window class.
      if (named) return entry.hidden || entry.icon.empty() ? std::nullopt : std::optional(entry.icon);
      if (!entry.hidden && !entry.icon.empty() && lowered(entry.wmClass) == wanted) byClass = entry.icon;
    }
  }
  return byClass;
}

}  // namespace quillory
