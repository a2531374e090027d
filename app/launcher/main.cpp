// The "quillory" command. A desktop without global shortcuts for applications runs
// "quillory start-dictation" at every press of the user's key, so this start stays small: no Qt
// and no desktop libraries are loaded here. A verb goes to the running program over the session
// bus; a start without a verb, or a dictation with no program running, becomes the full program
// ("quillory-program" in this executable's own folder).
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/launcher/ProgramRequest.h"
#include "app/launcher/VerbFailure.h"

namespace {

constexpr const char* kUsage =
    "Usage: quillory [COMMAND]\n"
    "Without a command, starts Quillory (or shows the running one).\n"
    "Commands:\n"
    "  start-dictation   Start dictation (or stop it while one runs)\n"
    "  latest-note       Get latest note: print the text of the newest note\n"
    "  command-bar       Open the command bar on the selected text\n";

constexpr const char* kProgramName = "quillory-program";

int noAnswer(const quillory::ProgramRequest& request) {
  return quillory::verbFailure(request.outcome != quillory::ProgramRequest::Outcome::notRunning, request.text);
}

// Replaces this process with the full program, passing the arguments on. It is looked up in the
// folder of this executable only (never PATH or the working folder), so an installed command runs
// its own copy's program.
int becomeProgram(char** argv) {
  char self[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) {
    std::fprintf(stderr, "quillory: cannot find its own folder: %s\n", std::strerror(errno));
    return 1;
  }
  std::string program(self, static_cast<std::size_t>(length));
  program.replace(program.rfind('/') + 1, std::string::npos, kProgramName);
  ::execv(program.c_str(), argv);
  std::fprintf(stderr, "quillory: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string verb = argc > 1 ? argv[1] : "";
  if (verb == "--help" || verb == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!verb.empty() && verb != "start-dictation" && verb != "latest-note" && verb != "command-bar") {
    std::fprintf(stderr, "quillory: unknown command \"%s\"\n%s", verb.c_str(), kUsage);
    return 2;
  }
  if (verb == "latest-note") {
    // The running program's answer, empty when it has no notes yet.
    const quillory::ProgramRequest request = quillory::ProgramRequest::latestNote();
    if (request.outcome != quillory::ProgramRequest::Outcome::answered) return noAnswer(request);
    std::printf("%s\n", request.text.c_str());
    return 0;
  }
  if (verb == "command-bar") {
    const quillory::ProgramRequest request = quillory::ProgramRequest::openCommandBar();
    return request.outcome == quillory::ProgramRequest::Outcome::answered ? 0 : noAnswer(request);
  }
  if (verb == "start-dictation") {
    const quillory::ProgramRequest request = quillory::ProgramRequest::startDictation();
    if (request.outcome == quillory::ProgramRequest::Outcome::answered) return 0;
    if (request.outcome == quillory::ProgramRequest::Outcome::noAnswer) return noAnswer(request);
    // None runs: the full program starts, and starts the dictation.
  }
  return becomeProgram(argv);
}
