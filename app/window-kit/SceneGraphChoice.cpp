/*
 * Decides between OpenGL and Qt Quick's software renderer from plain values, without touching
 * OpenGL itself. current() reads the environment, needsRendererProbe() tells whether a renderer
 * name is needed, and drawInSoftware() gives the answer from both. The last two test the same
 * flags, so where no probe is needed the renderer argument is never looked at.
 */
#include "app/window-kit/SceneGraphChoice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace quillory {
namespace {

std::string lowered(std::string_view text) {
  std::string out(text);
  // tolower needs the value of an unsigned char; a negative char would be undefined behaviour.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

std::string_view variable(const char* name) {
  // Unset and empty read the same, so a variable set to "" chooses nothing.
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

// Mesa's reading of a boolean variable: "1", "true", "yes", "y" in any case.
bool mesaTrue(std::string_view value) {
  const std::string v = lowered(value);
  return v == "1" || v == "true" || v == "yes" || v == "y";
}

}  // namespace

SceneGraphEnvironment SceneGraphEnvironment::current() {
  const std::string gallium = lowered(variable("GALLIUM_DRIVER"));
  return {.qtBackendChosen = !variable("QT_QUICK_BACKEND").empty() || !variable("QSG_RHI_BACKEND").empty(),
          .openglInSoftware = mesaTrue(variable("LIBGL_ALWAYS_SOFTWARE")) || gallium == "llvmpipe" ||
                              gallium == "softpipe" || gallium == "swr"};
}

bool isSoftwareRasteriser(std::string_view renderer) {
  const std::string name = lowered(renderer);
  // Mesa's (also beneath zink, which names the Vulkan device it runs on), and OpenSWR's.
  static constexpr std::array<std::string_view, 4> kRasterisers = {"llvmpipe", "softpipe", "lavapipe",
                                                                    "software rasterizer"};
  for (const std::string_view rasteriser : kRasterisers) {
    if (name.find(rasteriser) != std::string::npos) return true;
  }
  // Matched only at the start and with a separator: "SWR (LLVM 7.0, 256 bits)" is lowered to "swr
  // (llvm 7.0, 256 bits)" and counts.
  return name.starts_with("swr ") || name.starts_with("swr(");
}

bool needsRendererProbe(const SceneGraphEnvironment& environment) {
  return !environment.qtBackendChosen && !environment.openglInSoftware;
}

bool drawInSoftware(const SceneGraphEnvironment& environment, const std::optional<std::string>& renderer) {
  // Comes first so that a chosen Qt backend wins even when Mesa is also told to render in
  // software.
  if (environment.qtBackendChosen) return false;
  if (environment.openglInSoftware) return true;
  return !renderer || isSoftwareRasteriser(*renderer);
}

}  // namespace quillory
