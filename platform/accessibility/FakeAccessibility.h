#pragma once
// Test double of Accessibility: one text field whose text and selection the test sets and reads.
#include <functional>
#include <vector>

#include "platform/accessibility/Accessibility.h"

namespace quillory {

struct FakeField {
  std::optional<std::string> value = std::string();  // text (UTF-8); none: not readable
  TextRange selection;                                // UTF-16 units
  bool readableRange = true;
  std::optional<Rect> bounds;                         // what boundsForRange answers
  bool acceptsWrites = true;                          // setSelectedText reports success
  bool ignoresWrites = false;                         // reports success but keeps its text
  bool acceptsRangeWrites = true;
  bool refusesText = false;                           // a control such as a button
  bool password = false;                              // a password field
  std::vector<std::optional<double>> timeouts;        // timeout of each lookup
};

class FakeAccessibility final : public Accessibility {
 public:
  bool isTrusted() override { return trusted; }
  bool toolkitsEnabled() override { return toolkitsOn; }
  bool enableToolkits() override {
    ++enableRequests;
    if (trusted && !refusesEnable) toolkitsOn = true;
    return toolkitsOn;
  }
  std::unique_ptr<FocusedElement> focusedElement(std::optional<double> timeoutSeconds) override;
  std::unique_ptr<InsertionWatch> watchInsertions(std::function<void(const std::string&)> inserted) override;
  std::optional<DesktopFocus> desktopFocus() override { return focusElsewhere; }
  // Plays the application reporting an insertion to every live watch.
  void reportInsertion(const std::string& text);

  bool trusted = true;
  bool toolkitsOn = true;
  bool refusesEnable = false;  // enableToolkits leaves them off
  int enableRequests = 0;
  bool hasFocus = true;
  bool followsInsertions = true;  // watchInsertions answers a watch
  FakeField field;
  // What desktopFocus answers: a window that holds the keyboard besides the frontmost one.
  std::optional<DesktopFocus> focusElsewhere;
  // Runs after each accessibility write, so that a test can play the application's reaction.
  std::function<void()> afterWrite;

 private:
  friend class FakeInsertionWatch;
  std::vector<std::function<void(const std::string&)>*> watches_;
};

}  // namespace quillory
