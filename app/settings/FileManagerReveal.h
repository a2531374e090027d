#pragma once
// Shows a file selected in the desktop's file manager: asks the session bus's
// org.freedesktop.FileManager1 service (Nautilus, Dolphin, Nemo, Thunar... start on demand) to
// show the item, and when no file manager answers, opens the file's folder with the desktop's
// handler for folders. Returns at once; main thread only.
#include <QDBusConnection>
#include <filesystem>

namespace quillory {

void revealInFileManager(const std::filesystem::path& file);
// The same over the given connection to the session bus.
void revealInFileManager(const std::filesystem::path& file, QDBusConnection bus);

}  // namespace quillory
