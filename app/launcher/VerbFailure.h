#pragma once
// The failure of a verb that no running program took: the reason on the error output, and the
// failed status the command ends with. Shared with the full program, which ends the same way when
// it lost the start to a program that then does not answer.
#include <cstdio>
#include <string>

namespace quillory {

inline int verbFailure(bool programRunning, const std::string& reason) {
  if (!programRunning) {
    std::fprintf(stderr, "quillory: Quillory is not running.\n");
  } else {
    std::fprintf(stderr, "quillory: Quillory is running but did not answer: %s\n", reason.c_str());
  }
  return 1;
}

}  // namespace quillory
