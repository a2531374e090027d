#pragma once
// The accessibility interface of other applications, as far as text delivery needs it: the
// element that has the keyboard focus in the frontmost application, its text, its selection and
// the place of a range on the screen, writing its selection, and the text the frontmost
// application reports inserted.
//
// Ranges are counted in UTF-16 code units, whatever the desktop counts in. Rectangles are in
// screen pixels with the origin at the top left, y growing downwards.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quillory {

struct TextRange {
  std::int64_t location = 0;
  std::int64_t length = 0;
  bool operator==(const TextRange&) const = default;
};

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool operator==(const Rect&) const = default;
};

class FocusedElement {
 public:
  virtual ~FocusedElement() = default;
  // The whole text; none when the element has no readable text.
  virtual std::optional<std::string> value() = 0;
  // The selection, or the caret as an empty range.
  virtual std::optional<TextRange> selectedRange() = 0;
  virtual std::optional<std::string> selectedText() = 0;
  virtual std::optional<Rect> boundsForRange(TextRange range) = 0;
  virtual bool setSelectedRange(TextRange range) = 0;
  // Replaces the selection (or inserts at the caret) with the text.
  virtual bool setSelectedText(const std::string& text) = 0;
  // A control that never takes typed or pasted text (a button, a check box, a menu item, a tab,
  // a slider). False for text fields and for anything whose kind is not known.
  virtual bool refusesText() = 0;
  // A field whose text is hidden as it is typed (a password, a passphrase, a PIN).
  virtual bool isPasswordField() = 0;
};

// What holds the keyboard focus of the whole desktop, as its accessibility events last said.
struct DesktopFocus {
  std::string application;  // the accessible application's name ("gcr-prompter", "mousepad")
  bool passwordField = false;
  bool operator==(const DesktopFocus&) const = default;
};

// Following insertions lasts as long as this lives.
class InsertionWatch {
 public:
  virtual ~InsertionWatch() = default;
};

class Accessibility {
 public:
  virtual ~Accessibility() = default;
  // Whether other applications' elements can be reached at all.
  virtual bool isTrusted() = 0;
  // Whether applications are told to expose their elements. When the desktop says no, most
  // toolkits (Qt among them) publish no text fields even though the bus answers.
  virtual bool toolkitsEnabled() = 0;
  // Asks the desktop to tell applications to expose their elements, for this session (the
  // desktop's own setting is left as it is). Applications started before may need a restart.
  // False when the desktop refuses or has no accessibility bus.
  virtual bool enableToolkits() = 0;
  // The focused element of the frontmost application; none without one. `timeoutSeconds` bounds
  // each call to an unresponsive application; none keeps the default bound.
  virtual std::unique_ptr<FocusedElement> focusedElement(std::optional<double> timeoutSeconds) = 0;
  // Calls `inserted` with each text that the frontmost application (as it is now) reports
  // inserted into any of its elements, whether it has the focus or not, while the watch lives.
  // None when that application cannot be followed.
  virtual std::unique_ptr<InsertionWatch> watchInsertions(std::function<void(const std::string&)> inserted) = 0;
  // The element that took the keyboard focus last anywhere on the desktop, while it still holds
  // it, whichever application the window system calls frontmost: a prompt that grabbed the
  // keyboard (the keyring's) gets the keys without becoming the active window. None when no
  // application said so.
  virtual std::optional<DesktopFocus> desktopFocus() = 0;
};

}  // namespace quillory
