#pragma once
// Runs one read of fuzzed input. A reader that refuses the input ends with an error: that is the
// expected outcome, so it is swallowed; only a crash or undefined behaviour is a finding.
#include <exception>

namespace fuzzing {

template <class Read>
void attempt(Read read) {
  try {
    read();
  } catch (const std::exception&) {
  }
}

}  // namespace fuzzing
