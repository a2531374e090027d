#pragma once
// A request to the running program over the session bus: "StartDictation", "GetLatestNote" or
// "OpenCommandBar" at
// the object the program serves under its bus name. Blocks the calling thread until the program
// answers or the wait runs out.
#include <string>

namespace quillory {

struct ProgramRequest {
  enum class Outcome {
    answered,    // `text` holds the answer (the latest note; empty for "StartDictation")
    notRunning,  // no session bus, or no program owns the name
    noAnswer,    // a program runs but did not answer in time, refused, or answered something else
  };
  Outcome outcome = Outcome::notRunning;
  std::string text;

  // How long a verb waits for the running program.
  static constexpr unsigned kTimeoutMs = 10000;

  // "StartDictation" expects an empty answer, "GetLatestNote" one string.
  static ProgramRequest startDictation();
  static ProgramRequest latestNote();
  // "OpenCommandBar" expects an empty answer.
  static ProgramRequest openCommandBar();
};

}  // namespace quillory
