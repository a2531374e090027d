#pragma once
// The choice of `SceneGraphChoice.h` for the running program: made once, before the first window,
// from the environment and, where that leaves it open, from the renderer a probe process reads.
// The probe starts with the selection (at the program's start), so that it has answered by the
// time a window is wanted; the first `software()` waits for it at most `kProbeLimit`. Main thread.
#include <QProcess>
#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>

#include "app/window-kit/SceneGraphChoice.h"

namespace quillory {

class SceneGraphSelection {
 public:
  // The argument that makes a program run `printOpenGlRenderer` instead of itself.
  static constexpr const char* kProbeArgument = "--print-opengl-renderer";
  static constexpr std::chrono::milliseconds kProbeLimit{5000};

  // Starts `program` with `arguments` (which end in `kProbeArgument`) when the environment does
  // not decide.
  SceneGraphSelection(const QString& program, const QStringList& arguments,
                      SceneGraphEnvironment environment = SceneGraphEnvironment::current());
  ~SceneGraphSelection();
  SceneGraphSelection(const SceneGraphSelection&) = delete;
  SceneGraphSelection& operator=(const SceneGraphSelection&) = delete;

  // Whether the windows are to be drawn by Qt Quick's software renderer; the first call decides
  // (and logs the choice and why).
  bool software();

 private:
  std::optional<std::string> probedRenderer();

  SceneGraphEnvironment environment_;
  std::unique_ptr<QProcess> probe_;
  std::optional<bool> software_;
};

// The probe's side: makes an OpenGL context on the platform the program's windows use, prints its
// GL_RENDERER on one line and returns the process's exit code (1 when no context could be made).
// Needs the QGuiApplication.
int printOpenGlRenderer();

}  // namespace quillory
