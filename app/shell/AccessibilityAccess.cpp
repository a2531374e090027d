/*
 * Reads and writes the focused text field through the accessibility service, and turns to the
 * pasteboard's primary selection when the field yields no text. The methods that work on the field
 * fetch the focused element anew and keep none between calls; without trust or focus they end with
 * an empty result or false. Offsets are UTF-16 units while strings are bytes, and rectangles
 * arrive y-down and leave y-up.
 */
#include "app/shell/AccessibilityAccess.h"

#include <algorithm>
#include <cmath>

#include "platform/pasteboard/Pasteboard.h"
#include "platform/text/Unicode.h"

namespace quillory {
namespace {

// The far edges are excluded, so a point on the border of two adjoining screens belongs to one of
// them: with a screen from 0 to 1920, x 1920 is already outside.
bool contains(const Rect& frame, double x, double y) {
  return x >= frame.x && x < frame.x + frame.width && y >= frame.y && y < frame.y + frame.height;
}

double midX(const Rect& r) { return r.x + r.width / 2; }
double midY(const Rect& r) { return r.y + r.height / 2; }

bool plausible(const Rect& r) { return r.width < 2000 && r.height < 600; }

bool onScreen(const Rect& r, const std::vector<Rect>& screens) {
  return std::any_of(screens.begin(), screens.end(), [&](const Rect& s) { return contains(s, midX(r), midY(r)); });
}

}  // namespace

std::unique_ptr<FocusedElement> AccessibilityAccess::focusedElement(std::optional<double> timeoutSeconds) {
  if (!services_.accessibility.isTrusted()) return nullptr;
  return services_.accessibility.focusedElement(timeoutSeconds);
}

std::optional<std::string> AccessibilityAccess::selectedText() {
  auto element = focusedElement(kReadTimeout);
  if (!element) return std::nullopt;
  auto selected = element->selectedText();
  if (!selected) return std::nullopt;
  return text::trimmed(*selected);
}

std::optional<std::string> AccessibilityAccess::copySelection() {
  auto primary = services_.pasteboard.primarySelection();
  if (!primary) return std::nullopt;
  std::string trimmed = text::trimmed(*primary);
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

std::optional<std::string> AccessibilityAccess::currentSelection() {
  if (auto selected = selectedText(); selected && !selected->empty()) return selected;
  // Reached also when selectedText is present but empty, as with a selection of white space.
  // copySelection does not ask for trust itself, so it is asked here.
  if (services_.accessibility.isTrusted()) return copySelection();
  return std::nullopt;
}

std::optional<Rect> AccessibilityAccess::caretRect() {
  auto element = focusedElement(kReadTimeout);
  if (!element) return std::nullopt;
  auto range = element->selectedRange();
  if (!range) return std::nullopt;
  auto bounds = element->boundsForRange(*range);
  // A bare caret may have no width: 0 by 18 passes, 0 by 0 does not.
  if (!bounds || (bounds->width <= 0 && bounds->height <= 0)) return std::nullopt;
  return screenRect(*bounds, services_.screens ? services_.screens() : std::vector<Rect>{});
}

std::optional<FieldSnapshot> AccessibilityAccess::fieldSnapshot() {
  auto element = focusedElement(kReadTimeout);
  if (!element) return std::nullopt;
  return FieldSnapshot{element->value(), element->selectedRange(), element->refusesText()};
}

std::unique_ptr<InsertionWatch> AccessibilityAccess::watchInsertions(std::function<void(const std::string&)> inserted) {
  if (!services_.accessibility.isTrusted()) return nullptr;
  return services_.accessibility.watchInsertions(std::move(inserted));
}

bool AccessibilityAccess::setSelectedRange(std::int64_t location, std::int64_t length) {
  auto element = focusedElement(std::nullopt);
  return element && element->setSelectedRange(TextRange{location, length});
}

bool AccessibilityAccess::selectTail(const std::string& previous) {
  // Counted in UTF-16 units because the range is set in them, while the comparison below works in
  // bytes: "né" is 2 units but 3 bytes.
  const auto count = static_cast<std::int64_t>(text::utf16Length(previous));
  if (count <= 0) return false;
  auto element = focusedElement(std::nullopt);
  if (!element) return false;
  auto value = element->value();
  if (!value) return false;
  auto caret = element->selectedRange();
  // A negative location would wrap to a huge offset in the cast below.
  if (!caret || caret->location < 0 || caret->length != 0) return false;
  std::size_t end = text::byteOffsetForUtf16(*value, static_cast<std::size_t>(caret->location));
  if (end > value->size()) return false;
  // The inserted text must still end right before the caret, or before the spaces the paste put
  // after it to part it from the word that follows.
  const auto endsAt = [&](std::size_t at) {
    return at >= previous.size() && value->compare(at - previous.size(), previous.size(), previous) == 0;
  };
  // Tried before any space is dropped, so that a `previous` ending in a space can match whole.
  // With the value "a né ", the caret at 5 and `previous` "né", `end` goes from byte 6 to 5 and
  // the range set is start 2, length 2; the last space stays outside it.
  if (!endsAt(end)) {
    while (end > 0 && (*value)[end - 1] == ' ') --end;
    if (!endsAt(end)) return false;
  }
  const auto start = static_cast<std::int64_t>(text::utf16OffsetForByte(*value, end - previous.size()));
  return element->setSelectedRange(TextRange{start, count});
}

// Flips y against the highest top edge of all screens: with one screen 1080 high, a rectangle at y
// 100 and 20 high lands at 960. Without screens the top is 0 and the result is negative.
Rect AccessibilityAccess::screenRect(const Rect& rect, const std::vector<Rect>& screens) {
  double top = 0;
  if (!screens.empty()) {
    top = screens.front().y + screens.front().height;
    for (const Rect& s : screens) top = std::max(top, s.y + s.height);
  }
  return Rect{rect.x, top - rect.y - rect.height, rect.width, rect.height};
}

std::optional<Rect> AccessibilityAccess::anchorRect(const std::optional<Rect>& current,
                                                    const std::optional<Rect>& remembered,
                                                    const std::vector<Rect>& screens) {
  const bool usable = current && plausible(*current) && onScreen(*current, screens);
  if (!remembered) return usable ? current : std::nullopt;
  if (!usable) return remembered;
  const double h = std::max(8.0, remembered->height);
  const double dy = midY(*remembered) - midY(*current);
  // On the same line, a fresh caret may lie at most 2 left of the remembered rectangle's left
  // edge. With a remembered height of 20, centres less than 12 apart count as the same line.
  if (std::abs(dy) < 0.6 * h) {
    if (midX(*current) >= remembered->x - 2 && midX(*current) - midX(*remembered) < 1600) return current;
    return remembered;
  }
  // In y-up coordinates a positive dy means the fresh caret is lower, as after a line break. A
  // caret that moved up falls through to the remembered rectangle.
  if (dy > 0 && dy < 600) {
    if (std::abs(midX(*current) - midX(*remembered)) < 1600) return current;
    return remembered;
  }
  return remembered;
}

}  // namespace quillory
