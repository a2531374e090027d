#pragma once
// Starting the program at login through an XDG autostart entry
// ($XDG_CONFIG_HOME/autostart/<id>.desktop) that names the icon installed under the same id.
#include <filesystem>
#include <string>

namespace quillory {

class Autostart {
 public:
  enum class Status { NotRegistered, Enabled };
  // `command` is what the entry runs (the program's own path).
  Autostart(std::string desktopId, std::string name, std::string command);

  Status status() const;
  // Writes the entry; throws std::runtime_error with a readable message when it cannot.
  void enable();
  // Removes the entry; throws std::runtime_error when it cannot.
  void disable();
  std::filesystem::path entryPath() const;

 private:
  std::string desktopId_;
  std::string name_;
  std::string command_;
};

}  // namespace quillory
