#pragma once
// The module that holds the program's windows, "quillory-windows.so", opened at the first window
// the program needs, so that a program at rest has neither loaded nor relocated Qt Quick and
// QML. It is looked for where the program's modules are (`LazyLibrary::programModule`). The
// module's own undefined symbols are the program's: its core module (app/main/ProgramStart.h)
// exports them. When it cannot be opened, the loader's
// words are logged, a notice tells the user, and no window shows. Once opened, and before any
// window is made, the renderer the `SceneGraphSelection` chose is set, and memory is given back
// whenever the last window has closed (`MemoryTrim`). Main thread.
#include <filesystem>
#include <memory>

#include "platform/library/LazyLibrary.h"

namespace quillory {

class MemoryTrim;
class ProgramNotices;
class SceneGraphSelection;
class WindowKit;

class WindowModule {
 public:
  static constexpr const char* kFileName = "quillory-windows.so";

  // Looks for the module in `programFolder`, then in its "../lib/quillory". Without a
  // `sceneGraph`, Qt Quick chooses the renderer itself.
  WindowModule(const std::filesystem::path& programFolder, ProgramNotices& notices,
               SceneGraphSelection* sceneGraph = nullptr);
  WindowModule(const WindowModule&) = delete;
  WindowModule& operator=(const WindowModule&) = delete;
  ~WindowModule();

  // The kit, opening the module at the first call; null when it cannot be had (told once).
  WindowKit* kit();

 private:
  LazyLibrary library_;
  ProgramNotices& notices_;
  SceneGraphSelection* sceneGraph_;
  WindowKit* kit_ = nullptr;
  std::unique_ptr<MemoryTrim> trim_;
  bool failed_ = false;
};

}  // namespace quillory
