#pragma once
// Ends the Qt event loop in an orderly way on SIGTERM, SIGINT and SIGHUP, so that everything
// connected to QCoreApplication::aboutToQuit (the notes writer's flush among it) still runs when
// the session ends or the user stops the program from a terminal.
namespace quillory {

// Installs the handlers; call once, after the QCoreApplication exists.
void quitOnTerminationSignals();

}  // namespace quillory
