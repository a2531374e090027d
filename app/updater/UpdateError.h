#pragma once
// The updater's own error: one message, already in the user's language, shown exactly as it is.
// Errors of the system (network, files, starting a process) pass through the updater unchanged.
#include <stdexcept>
#include <string>

namespace quillory {

class UpdateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quillory
