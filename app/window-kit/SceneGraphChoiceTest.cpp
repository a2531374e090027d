// The renderer the windows get: Qt Quick's software one wherever OpenGL renders on the CPU or
// cannot be probed, OpenGL on a GPU, and the user's own Qt choice left alone; and the probe
// process as the program runs it.
#include <gtest/gtest.h>

#include "app/window-kit/SceneGraphChoice.h"
#include "app/window-kit/SceneGraphSelection.h"

namespace quillory {
namespace {

TEST(SceneGraphChoice, SoftwareRasterisersAreToldFromGpus) {
  struct Case {
    const char* renderer;
    bool software;
  };
  // The near misses matter most: the AMD name contains "LLVM" but not "llvmpipe", so it stays a
  // GPU, while the zink name has llvmpipe in the middle and must still be found. The empty name is
  // no rasteriser here; SceneGraphSelection turns an empty probe answer into nullopt before it
  // gets this far.
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"SWR (LLVM 7.0, 256 bits)", true},
      {"zink Vulkan 1.3(llvmpipe (LLVM 15.0.6, 256 bits) (MESA_LLVMPIPE))", true},
      {"LLVMPIPE (LLVM 12.0.0, 128 bits)", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
      {"virgl (Mesa Intel(R) Xe Graphics (TGL GT2))", false},
      {"Mali-G52 (Panfrost)", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isSoftwareRasteriser(c.renderer), c.software) << c.renderer;
  }
}

TEST(SceneGraphChoice, TheEnvironmentDecidesFirstThenTheProbedRenderer) {
  const SceneGraphEnvironment plain{};
  const SceneGraphEnvironment qtChosen{.qtBackendChosen = true};
  const SceneGraphEnvironment mesaSoftware{.openglInSoftware = true};
  const SceneGraphEnvironment both{.qtBackendChosen = true, .openglInSoftware = true};
  const std::optional<std::string> gpu = "Mesa Intel(R) UHD Graphics 620 (KBL GT2)";
  const std::optional<std::string> cpu = "llvmpipe (LLVM 15.0.6, 256 bits)";
  const std::optional<std::string> none;

  // With neither flag set the renderer alone decides, so the same environment gives false for the
  // GPU and true for the other two.
  EXPECT_TRUE(needsRendererProbe(plain));
  EXPECT_FALSE(drawInSoftware(plain, gpu));
  EXPECT_TRUE(drawInSoftware(plain, cpu));
  EXPECT_TRUE(drawInSoftware(plain, none)) << "no OpenGL to count on";

  for (const auto& decided : {qtChosen, mesaSoftware, both}) EXPECT_FALSE(needsRendererProbe(decided));
  // The user's Qt Quick backend is Qt's to apply, even on a software rasteriser.
  EXPECT_FALSE(drawInSoftware(qtChosen, cpu));
  // With both flags set the Qt choice is tested first, so the answer is false although Mesa is
  // told to use software and no renderer is known.
  EXPECT_FALSE(drawInSoftware(both, none));
  // No renderer is needed here: the Mesa flag answers before the missing name is looked at.
  EXPECT_TRUE(drawInSoftware(mesaSoftware, none));
}

TEST(SceneGraphChoice, EnvironmentIsReadAsQtAndMesaReadIt) {
  struct Case {
    const char* quickBackend;
    const char* rhiBackend;
    const char* alwaysSoftware;
    const char* gallium;
    bool qtChosen, mesaSoftware;
  };
  // A null entry means the variable is unset and "" means it is set but empty; the first and
  // fourth rows expect the same result from both. "True" checks that case is ignored, and "iris"
  // that naming a Gallium driver is not enough by itself.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, nullptr, false, false},
      {"software", nullptr, nullptr, nullptr, true, false},
      {nullptr, "opengl", nullptr, nullptr, true, false},
      {"", "", "", "", false, false},
      {nullptr, nullptr, "1", nullptr, false, true},
      {nullptr, nullptr, "True", nullptr, false, true},
      {nullptr, nullptr, "0", nullptr, false, false},
      {nullptr, nullptr, "false", nullptr, false, false},
      {nullptr, nullptr, nullptr, "llvmpipe", false, true},
      {nullptr, nullptr, nullptr, "softpipe", false, true},
      {nullptr, nullptr, nullptr, "iris", false, false},
  };
  const char* names[] = {"QT_QUICK_BACKEND", "QSG_RHI_BACKEND", "LIBGL_ALWAYS_SOFTWARE", "GALLIUM_DRIVER"};
  for (const Case& c : cases) {
    const char* values[] = {c.quickBackend, c.rhiBackend, c.alwaysSoftware, c.gallium};
    for (int i = 0; i < 4; ++i) {
      // All four variables are set or unset for each row, so no row sees values from the row
      // before or from the shell that started the test.
      if (values[i] == nullptr) {
        ::unsetenv(names[i]);
      } else {
        ::setenv(names[i], values[i], 1);
      }
    }
    const SceneGraphEnvironment environment = SceneGraphEnvironment::current();
    EXPECT_EQ(environment.qtBackendChosen, c.qtChosen);
    EXPECT_EQ(environment.openglInSoftware, c.mesaSoftware);
  }
  // The environment belongs to the whole process, so tests that run later would otherwise see the
  // last row's values.
  for (const char* name : names) ::unsetenv(name);
}

// The probe is a process that prints the renderer: here a shell standing in for the program.
TEST(SceneGraphSelection, FollowsWhatTheProbePrintsAndFallsBackToSoftware) {
  struct Case {
    const char* what;
    QString program;
    QStringList arguments;
    bool software;
  };
  // Only a normal exit with code 0 and some output counts as an answer. The "no context" row
  // prints a GPU's name and still expects software, because its exit code is 1; the shell that
  // kills itself ends as a crash, and the missing program never starts.
  const Case cases[] = {
      {"a GPU", "/bin/sh", {"-c", "echo 'AMD Radeon RX 6600 (navi23)'"}, false},
      {"the CPU", "/bin/sh", {"-c", "echo 'llvmpipe (LLVM 15.0.6, 256 bits)'"}, true},
      {"no context", "/bin/sh", {"-c", "echo 'AMD Radeon'; exit 1"}, true},
      {"nothing printed", "/bin/sh", {"-c", "true"}, true},
      {"a crash", "/bin/sh", {"-c", "kill -SEGV $$"}, true},
      {"no such program", "/nonexistent/quillory-program", {}, true},
  };
  for (const Case& c : cases) {
    // A default environment leaves both flags false, whatever the real variables say, so the probe
    // is run for every row.
    SceneGraphSelection selection(c.program, c.arguments, SceneGraphEnvironment{});
    EXPECT_EQ(selection.software(), c.software) << c.what;
    // The first call has already dropped the process, so this answer can come only from the stored
    // result.
    EXPECT_EQ(selection.software(), c.software) << c.what << ", asked again";
  }
}

TEST(SceneGraphSelection, AnEnvironmentThatDecidesOutweighsTheProbe) {
  // Each shell command would lead to the opposite answer if it were heard: a GPU name where
  // software is expected, and llvmpipe where OpenGL is. With either flag set the constructor
  // starts no process at all.
  SceneGraphSelection told("/bin/sh", {"-c", "echo 'AMD Radeon'"}, {.openglInSoftware = true});
  EXPECT_TRUE(told.software());
  SceneGraphSelection qt("/bin/sh", {"-c", "echo llvmpipe"}, {.qtBackendChosen = true});
  EXPECT_FALSE(qt.software());
}

}  // namespace
}  // namespace quillory
