#include "platform/desktop/Autostart.h"

#include <stdexcept>
#include <system_error>

#include "platform/files/AtomicFile.h"
#include "platform/files/Paths.h"

namespace quillory {
namespace {

// Quotes a path for the Exec key of a desktop entry.
std::string quotedExec(const std::string& command) {
  std::string out = "\"";
  for (char c : command) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

Autostart::Autostart(std::string desktopId, std::string name, std::string command)
    : desktopId_(std::move(desktopId)), name_(std::move(name)), command_(std::move(command)) {}

std::filesystem::path Autostart::entryPath() const {
  return paths::configHome() / "autostart" / (desktopId_ + ".desktop");
}

Autostart::Status Autostart::status() const {
  std::error_code error;
  return std::filesystem::is_regular_file(entryPath(), error) ? Status::Enabled : Status::NotRegistered;
}

void Autostart::enable() {
  const std::string entry = "[Desktop Entry]\nType=Application\nName=" + name_ + "\nExec=" +
                            quotedExec(command_) + "\nIcon=" + desktopId_ +
                            "\nX-GNOME-Autostart-enabled=true\nNoDisplay=true\n";
  std::error_code error;
  std::filesystem::create_directories(entryPath().parent_path(), error);
  if (error) {
    throw std::runtime_error("Could not create the autostart folder: " + error.message());
  }
  files::writeAtomically(entryPath(), entry);
}

void Autostart::disable() {
  std::error_code error;
  std::filesystem::remove(entryPath(), error);
  if (error) throw std::runtime_error("Could not remove the autostart entry: " + error.message());
}

}  // namespace quillory
