#pragma once
// The icon an application names in its desktop entry. Applications are known by the identifier
// the frontmost-window lookup gives them (a desktop-file id such as "org.gnome.TextEditor", else a
// WM_CLASS class such as "XTerm"); the entry is found in the "applications" folders of
// $XDG_DATA_HOME and $XDG_DATA_DIRS, first by file name (case aside), then by its
// StartupWMClass. Reads files only; any thread.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillory {

class ApplicationIcons {
 public:
  // The folders searched, most important first; by default the XDG data folders.
  explicit ApplicationIcons(std::vector<std::filesystem::path> dataFolders = xdgDataFolders());

  // The entry's Icon value: a theme icon name or an absolute file path; none when no entry names
  // one.
  std::optional<std::string> iconName(const std::string& identifier) const;

  static std::vector<std::filesystem::path> xdgDataFolders();

 private:
  std::vector<std::filesystem::path> folders_;
};

}  // namespace quillory
