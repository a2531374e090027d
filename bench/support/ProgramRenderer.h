#pragma once
// Window benchmarks draw with the renderer the program would choose on the same display: Qt
// Quick's software renderer where OpenGL renders on the CPU (`SceneGraphSelection`), chosen as the
// program chooses it, before the first window and from a probe in a process of its own (this
// program run again with the probe's argument). Link app_window_kit.
#include <QString>
#include <cstring>
#include <optional>

#include "app/ui-kit/UiKitModule.h"
#include "app/window-kit/SceneGraphSelection.h"
#include "bench/support/FreshProcess.h"

namespace quillory::bench {

// Called in `main` right after the application object is made: the exit code when this process
// is the probe, else nothing, once the renderer is set. `software` tells which was chosen.
inline std::optional<int> useTheProgramsRenderer(int argc, char** argv, bool* software = nullptr) {
  if (argc == 2 && std::strcmp(argv[1], SceneGraphSelection::kProbeArgument) == 0) return printOpenGlRenderer();
  SceneGraphSelection selection(QString::fromStdString(selfPath()), {SceneGraphSelection::kProbeArgument});
  const bool chosen = selection.software();
  if (chosen) useSoftwareSceneGraph();
  if (software != nullptr) *software = chosen;
  return std::nullopt;
}

}  // namespace quillory::bench
