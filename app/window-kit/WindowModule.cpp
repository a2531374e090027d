#include "app/window-kit/WindowModule.h"

#include <unistd.h>

#include <array>

#include "app/i18n/Localized.h"
#include "app/shell/ProgramNotices.h"
#include "app/window-kit/SceneGraphSelection.h"
#include "app/window-kit/WindowKit.h"
#include "platform/log/Logger.h"

namespace quillory {

WindowModule::WindowModule(const std::filesystem::path& programFolder, ProgramNotices& notices,
                           SceneGraphSelection* sceneGraph)
    : library_(candidates(programFolder)), notices_(notices), sceneGraph_(sceneGraph) {}

std::filesystem::path WindowModule::runningProgramFolder() {
  std::array<char, 4096> target{};
  const ssize_t length = ::readlink("/proc/self/exe", target.data(), target.size() - 1);
  if (length <= 0) return {};
  return std::filesystem::path(std::string(target.data(), static_cast<std::size_t>(length))).parent_path();
}

std::vector<std::string> WindowModule::candidates(const std::filesystem::path& programFolder) {
  // Both are paths with a slash: the loader opens exactly these files and searches nowhere else.
  return {(programFolder / kFileName).string(), (programFolder / ".." / "lib" / "quillory" / kFileName).string()};
}

WindowKit* WindowModule::kit() {
  if (kit_ != nullptr || failed_) return kit_;
  try {
    kit_ = reinterpret_cast<WindowKitFunction>(library_.symbol(kWindowKitFunction))();
    if (sceneGraph_ != nullptr && sceneGraph_->software()) kit_->drawWindowsInSoftware();
  } catch (const LibraryUnavailable& error) {
    failed_ = true;
    Logger("com.brindle", "app").error(std::string("the windows could not be loaded: ") + error.what());
    notices_.post(QStringLiteral("windows-unavailable"),
                  localizedQ("Quillory could not load its windows, so it shows none. Installing it again "
                             "mends this."));
  }
  return kit_;
}

}  // namespace quillory
