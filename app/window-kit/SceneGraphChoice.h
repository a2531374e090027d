#pragma once
// Which renderer draws the program's windows. Qt Quick draws through OpenGL by default; where
// OpenGL itself runs on the CPU (no GPU, or none the display lets us use: Mesa's llvmpipe or
// softpipe, as on Xvfb, in most virtual machines and over a remote X connection), that rasteriser
// keeps some 80 MB of the process once a window has been drawn, for good, and draws no faster
// than Qt Quick's own software renderer, which keeps a few. So there the windows are drawn by Qt
// Quick's software renderer. The user's own choice of Qt Quick backend (QT_QUICK_BACKEND,
// QSG_RHI_BACKEND) is left to Qt: "QT_QUICK_BACKEND=rhi" keeps OpenGL on a software rasteriser.
//
// What OpenGL renders with is read in a process of its own (`SceneGraphSelection`): a context
// made in the program would load the rasteriser into it, which is the memory this choice saves.
#include <optional>
#include <string>
#include <string_view>

namespace quillory {

// What the environment says before any probe.
struct SceneGraphEnvironment {
  // QT_QUICK_BACKEND or QSG_RHI_BACKEND is set: Qt follows the user's choice.
  bool qtBackendChosen = false;
  // Mesa is told to render in software (LIBGL_ALWAYS_SOFTWARE true, or GALLIUM_DRIVER llvmpipe,
  // softpipe or swr).
  bool openglInSoftware = false;

  // From the process's environment.
  static SceneGraphEnvironment current();
};

// Whether an OpenGL renderer string (GL_RENDERER) names a rasteriser that runs on the CPU.
bool isSoftwareRasteriser(std::string_view renderer);

// Whether the environment leaves the choice to what OpenGL renders with.
bool needsRendererProbe(const SceneGraphEnvironment& environment);

// Whether the windows are drawn by Qt Quick's software renderer. `renderer` is the probe's
// GL_RENDERER, nullopt where it read none (no OpenGL context could be made, or the probe failed):
// then OpenGL cannot be counted on, and software draws everywhere.
bool drawInSoftware(const SceneGraphEnvironment& environment, const std::optional<std::string>& renderer);

}  // namespace quillory
