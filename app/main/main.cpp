// Quillory's program: a tray application without a main window. The "quillory" command starts it
// (passing its arguments on) when no program answers on the bus; "start-dictation" then starts a
// dictation once it runs. This executable claims the bus name and then opens and runs the rest of
// the program (ProgramStart.h).
#include <QGuiApplication>
#include <cstdio>
#include <string>

#include "app/launcher/VerbFailure.h"
#include "app/main/ProgramStart.h"
#include "app/shell/DeliveryTarget.h"
#include "app/shell/SystemShortcutService.h"
#include "app/window-kit/SceneGraphSelection.h"
#include "platform/library/LazyLibrary.h"

namespace {

int noAnswer(const quillory::ShortcutReply& reply) {
  return quillory::verbFailure(reply.kind != quillory::ShortcutReply::Kind::notRunning, reply.text);
}

int noDisplay() {
  std::fprintf(stderr,
               "Quillory needs a graphical desktop session (Wayland or X11), and none was found: neither "
               "WAYLAND_DISPLAY nor DISPLAY is set.\nStart it from your desktop session.\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string verb = argc > 1 ? argv[1] : "";
  const quillory::DesktopSession session = quillory::DesktopSession::fromEnvironment();
  if (session.type == quillory::DesktopSession::Type::None) return noDisplay();
  // The program's own windows stay X11 windows wherever an X server runs (XWayland included): the
  // status pill and the panel place themselves on it. Keys, focus and the clipboard follow the
  // session (DesktopBackends).
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "wayland" : "xcb");
  }

  // ONNX Runtime's usage reports stay off (platform/ml/OnnxModel.cpp). The core module that sets
  // this is opened once the program's threads run, so the program sets it while it has only one.
  if (!qEnvironmentVariableIsSet("ORT_DISABLE_TELEMETRY")) qputenv("ORT_DISABLE_TELEMETRY", "1");

  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName("Quillory");
  QGuiApplication::setOrganizationName("Brindle");
  QGuiApplication::setDesktopFileName(quillory::DeliveryTarget::kOwnIdentifier);
  // No window is the main window: closing one must not end the program; only Quit does.
  QGuiApplication::setQuitOnLastWindowClosed(false);

  // The bus name is claimed before anything else starts: of two processes started at the same
  // instant one owns it and runs; the other hands its request to that one and ends. One that runs
  // but does not answer is not joined by a second one. The probe of what OpenGL renders with
  // (SceneGraphSelection) is the program run by itself, and claims nothing.
  quillory::SystemShortcutService shortcuts;
  quillory::ProgramStart start{
      .argc = argc, .argv = argv, .verb = verb, .session = session, .shortcuts = &shortcuts, .shortcutsUnavailable = {}};
  for (int attempt = 0; verb != quillory::SceneGraphSelection::kProbeArgument; ++attempt) {
    QString problem;
    const auto claim = shortcuts.claim(problem);
    if (claim == quillory::SystemShortcutService::Claim::unavailable) {
      start.shortcutsUnavailable = problem;
      break;
    }
    if (claim == quillory::SystemShortcutService::Claim::owned) break;
    const quillory::ShortcutReply running =
        verb == "start-dictation" ? quillory::requestStartDictation() : quillory::requestReopen();
    if (running.answered()) return 0;
    // The owner ended between the claim and the request: claim once more.
    if (running.kind == quillory::ShortcutReply::Kind::noAnswer || attempt > 0) return noAnswer(running);
  }

  // Only now the rest of the program, with the libraries it links.
  const quillory::LazyLibrary core(
      quillory::LazyLibrary::programModule(quillory::LazyLibrary::runningProgramFolder(), quillory::kProgramCoreFileName),
      quillory::LazyLibrary::Scope::global);
  quillory::ProgramCoreFunction run = nullptr;
  try {
    run = reinterpret_cast<quillory::ProgramCoreFunction>(core.symbol(quillory::kProgramCoreFunction));
  } catch (const quillory::LibraryUnavailable& error) {
    std::fprintf(stderr, "Quillory could not load its program: %s\nInstalling it again mends this.\n", error.what());
    return 1;
  }
  return run(start);
}
