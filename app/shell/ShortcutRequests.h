#pragma once
// What the system shortcuts' service (SystemShortcutService) hands on: "Start dictation", "Get
// latest note" and "Open the command bar". The service is made and owns the bus name before the
// rest of the program is loaded, so it reaches the receiver through this interface alone.
#include <string>

namespace quillory {

class ShortcutRequests {
 public:
  virtual ~ShortcutRequests() = default;
  virtual void startDictation() = 0;
  virtual std::string latestNote() const = 0;
  virtual void openCommandBar() = 0;
};

}  // namespace quillory
