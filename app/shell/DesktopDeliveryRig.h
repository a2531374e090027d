#pragma once
// The shell's delivery on the real desktop of the test harness (X11 keys, the frontmost window,
// AT-SPI, the Qt clipboard) with a test editor (ours in Qt by default, or the GTK 4 one) running
// and focused: shared by the desktop tests of the shell and of the controller.
#include <optional>
#include <string>
#include <vector>

#include "app/shell/AccessibilityAccess.h"
#include "app/shell/SelectionWriter.h"
#include "app/shell/TextInserter.h"
#include "platform/accessibility/atspi/AtspiAccessibility.h"
#include "platform/clock/qt/QtScheduler.h"
#include "platform/desktop/x11/X11Frontmost.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/x11/X11GlobalKeys.h"
#include "platform/pasteboard/QtPasteboard.h"
#include "tests/desktop/DesktopSession.h"

namespace quillory::testing {

struct DesktopDeliveryRig {
  explicit DesktopDeliveryRig(EditorProgram program = EditorProgram::qt()) : editor(std::move(program)) {}

  // Starts the editor and waits until its field has the focus; empty, or what went wrong.
  std::string start() {
    if (auto problem = desktopProblem(); !problem.empty()) return problem;
    if (!keys.isOpen()) return "the X display's keyboard could not be opened";
    std::string problem;
    if (!editor.start(problem)) return problem;
    if (!waitUntil([&] { return access.fieldSnapshot().has_value(); }, 10)) {
      return "the editor's field never showed up with the focus";
    }
    return {};
  }

  // Types a word into whatever has the keyboard, through XTest; false when a key could not be.
  bool type(const std::string& word) {
    for (const char c : word) {
      const auto code = keys::keyCodeForKeysym(static_cast<unsigned char>(c));
      if (!code || !keys.postKey(*code, 0)) return false;
      pumpEvents(0.03);
    }
    return true;
  }

  std::optional<std::string> frontmostId() {
    auto app = frontmost.frontmost();
    if (!app) return std::nullopt;
    return app->identifier;
  }

  QtScheduler scheduler;
  X11GlobalKeys keys;
  X11Frontmost frontmost;
  QtPasteboard pasteboard;
  AtspiAccessibility accessibility{[this]() -> std::optional<int> {
    auto app = frontmost.frontmost();
    if (!app) return std::nullopt;
    return app->pid;
  }};
  DeliveryServices services{accessibility, pasteboard, keys, frontmost, scheduler, [] {
                              return std::vector<Rect>{Rect{0, 0, 1280, 800}};
                            }};
  AccessibilityAccess access{services};
  TextInserter inserter{access};
  SelectionWriter writer{access, inserter};
  TestEditor editor;
};

}  // namespace quillory::testing
