/*
 * Opens the windows' library at the first call of kit() and keeps the outcome, so later calls
 * neither open it again nor repeat the notice.
 */
#include "app/window-kit/WindowModule.h"

#include "app/i18n/Localized.h"
#include "app/shell/ProgramNotices.h"
#include "app/window-kit/MemoryTrim.h"
#include "app/window-kit/SceneGraphSelection.h"
#include "app/window-kit/WindowKit.h"
#include "platform/log/Logger.h"

namespace quillory {

WindowModule::WindowModule(const std::filesystem::path& programFolder, ProgramNotices& notices,
                           SceneGraphSelection* sceneGraph)
    : library_(LazyLibrary::programModule(programFolder, kFileName)), notices_(notices), sceneGraph_(sceneGraph) {}

// Defined here because destroying trim_ needs the full type of MemoryTrim, which the header only
// declares.
WindowModule::~WindowModule() = default;

WindowKit* WindowModule::kit() {
  if (kit_ != nullptr || failed_) return kit_;
  try {
    kit_ = reinterpret_cast<WindowKitFunction>(library_.symbol(kWindowKitFunction))();
    // The first software() can wait for the probe's answer, so the first kit() can hold up the
    // main thread by as much as kProbeLimit, five seconds.
    if (sceneGraph_ != nullptr && sceneGraph_->software()) kit_->drawWindowsInSoftware();
    trim_ = std::make_unique<MemoryTrim>();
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
