#pragma once
// The text field that has the keyboard focus in the frontmost application: its text, selection
// and caret rectangle, writing its selection, and selecting text just inserted at its end.
// Reads on the delivery path are bounded to 0.25 s per call.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/DeliveryServices.h"

namespace quillory {

struct FieldSnapshot {
  std::optional<std::string> value;
  std::optional<TextRange> selectedRange;  // UTF-16 units; length 0 is a bare caret
  bool refusesText = false;                // the focus is on a control that takes no text
  bool operator==(const FieldSnapshot&) const = default;
};

class AccessibilityAccess {
 public:
  static constexpr double kReadTimeout = 0.25;

  explicit AccessibilityAccess(DeliveryServices services) : services_(std::move(services)) {}

  std::unique_ptr<FocusedElement> focusedElement(std::optional<double> timeoutSeconds);
  // The selected text, trimmed (empty when only white space is selected).
  std::optional<std::string> selectedText();
  // The text selected last anywhere on the desktop (the primary selection), trimmed; none when
  // empty. No copy key is ever synthesized: in a terminal it would interrupt the running program.
  std::optional<std::string> copySelection();
  // selectedText when it is not empty, else copySelection when trusted.
  std::optional<std::string> currentSelection();
  // The selection's or the caret's rectangle, in y-up screen coordinates.
  std::optional<Rect> caretRect();
  std::optional<FieldSnapshot> fieldSnapshot();
  // Follows the text the frontmost application reports inserted; none without trust or when the
  // application cannot be followed.
  std::unique_ptr<InsertionWatch> watchInsertions(std::function<void(const std::string&)> inserted);
  bool setSelectedRange(std::int64_t location, std::int64_t length);
  // Selects `previous`, just inserted before the caret, so that what is pasted next takes its place
  // and the spaces the paste put around it stay. Only when the text before the caret still ends
  // with `previous`, or with `previous` and the spaces that parted it from the word after it;
  // otherwise false, and the user's own text is left alone.
  bool selectTail(const std::string& previous);

  // Converts a rectangle of the desktop (origin top left, y downwards) to y-up coordinates.
  static Rect screenRect(const Rect& rect, const std::vector<Rect>& screens);
  // Chooses between a fresh caret rectangle and a remembered one for anchoring a panel.
  static std::optional<Rect> anchorRect(const std::optional<Rect>& current, const std::optional<Rect>& remembered,
                                        const std::vector<Rect>& screens);

  DeliveryServices& services() { return services_; }

 private:
  DeliveryServices services_;
};

}  // namespace quillory
