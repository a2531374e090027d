#pragma once
// What an application's desktop entry says of it: its name for people and its icon.
// Applications are known by the identifier the frontmost-window lookup gives them (a desktop-file
// id such as "org.gnome.TextEditor", a WM_CLASS class such as "XTerm", or the name an application
// gives itself on the accessibility bus, often its program's, such as "gnome-text-editor"); the
// entry is found in the "applications" folders of $XDG_DATA_HOME and $XDG_DATA_DIRS, first by
// file name (case aside), then by its StartupWMClass, then by the program its Exec line starts.
// Reads files only; any thread.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillory {

struct ApplicationEntry {
  std::string name;  // in the first of the languages that the entry has a name in; may be empty
  std::string icon;  // a theme icon name or an absolute file path; may be empty
  std::string id;    // its file name without ".desktop": the identifier that finds it first
  bool operator==(const ApplicationEntry&) const = default;
};

class ApplicationEntries {
 public:
  // The folders searched, most important first, and the languages of the names wanted, most
  // wanted first ("de_DE", "de"); by default the XDG data folders and the user's locale.
  explicit ApplicationEntries(std::vector<std::filesystem::path> dataFolders = xdgDataFolders(),
                              std::vector<std::string> languages = localeLanguages());

  // The application's entry; none when no entry names it or the user hid it.
  std::optional<ApplicationEntry> find(const std::string& identifier) const;
  // The entry's Icon value; none when no entry gives one.
  std::optional<std::string> iconName(const std::string& identifier) const;

  static std::vector<std::filesystem::path> xdgDataFolders();
  // From LANGUAGE, then LC_ALL, LC_MESSAGES or LANG: each language with and without its region.
  static std::vector<std::string> localeLanguages();

 private:
  std::vector<std::filesystem::path> folders_;
  std::vector<std::string> languages_;
};

}  // namespace quillory
