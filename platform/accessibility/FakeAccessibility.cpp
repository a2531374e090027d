/*
 * Plays a single text field held in memory. Each element handed out keeps just a reference to its
 * FakeAccessibility and works on the `field` there, so elements share one state and see a test's
 * changes at once. An accepted write ends by running `afterWrite`. Insertion watches list a
 * pointer to their callback with the same owner, and reportInsertion calls through that list. The
 * owner must therefore outlive its elements and watches.
 */
#include "platform/accessibility/FakeAccessibility.h"

#include <algorithm>

#include "platform/text/Unicode.h"

namespace quillory {
namespace {

class FakeElement final : public FocusedElement {
 public:
  explicit FakeElement(FakeAccessibility& owner) : owner_(owner) {}
  std::optional<std::string> value() override { return field().value; }
  std::optional<TextRange> selectedRange() override {
    if (!field().readableRange) return std::nullopt;
    return field().selection;
  }
  std::optional<std::string> selectedText() override {
    if (!field().value) return std::nullopt;
    const std::string& v = *field().value;
    // The selection counts UTF-16 units while the text is UTF-8, so both ends are converted: in
    // "é1" the range {1, 1} becomes bytes 2 to 3, giving "1".
    const auto start = text::byteOffsetForUtf16(v, static_cast<std::size_t>(field().selection.location));
    const auto end = text::byteOffsetForUtf16(
        v, static_cast<std::size_t>(field().selection.location + field().selection.length));
    return v.substr(start, end - start);
  }
  std::optional<Rect> boundsForRange(TextRange) override { return field().bounds; }
  bool refusesText() override { return field().refusesText; }
  bool isPasswordField() override { return field().password; }
  bool setSelectedRange(TextRange range) override {
    if (!field().acceptsRangeWrites) return false;
    field().selection = range;
    written();
    return true;
  }
  bool setSelectedText(const std::string& text) override {
    if (!field().acceptsWrites) return false;
    // A field that ignores writes or has no readable text keeps its text and selection, yet the
    // reaction still runs and success is returned.
    if (!field().ignoresWrites && field().value) {
      std::string& v = *field().value;
      const auto start = text::byteOffsetForUtf16(v, static_cast<std::size_t>(field().selection.location));
      const auto end = text::byteOffsetForUtf16(
          v, static_cast<std::size_t>(field().selection.location + field().selection.length));
      v.replace(start, end - start, text);
      // The caret lands behind the new text, measured in the changed string: "é" over the "a" of
      // "ab" ends at byte 2, which is unit 1.
      field().selection = TextRange{static_cast<std::int64_t>(text::utf16OffsetForByte(v, start + text.size())), 0};
    }
    written();
    return true;
  }

 private:
  FakeField& field() { return owner_.field; }
  void written() {
    // A copy, so that the reaction may replace itself.
    if (auto reaction = owner_.afterWrite) reaction();
  }
  FakeAccessibility& owner_;
};

}  // namespace

class FakeInsertionWatch final : public InsertionWatch {
 public:
  FakeInsertionWatch(FakeAccessibility& owner, std::function<void(const std::string&)> inserted)
      : owner_(owner), inserted_(std::move(inserted)) {
    // The list holds the address of this member, so the watch must stay where it was built until
    // its destructor takes the pointer out.
    owner_.watches_.push_back(&inserted_);
  }
  ~FakeInsertionWatch() override { std::erase(owner_.watches_, &inserted_); }

 private:
  FakeAccessibility& owner_;
  std::function<void(const std::string&)> inserted_;
};

std::unique_ptr<InsertionWatch> FakeAccessibility::watchInsertions(std::function<void(const std::string&)> inserted) {
  if (!trusted || !followsInsertions) return nullptr;
  return std::make_unique<FakeInsertionWatch>(*this, std::move(inserted));
}

void FakeAccessibility::reportInsertion(const std::string& text) {
  // A watch may end inside another's call: only those still live are told.
  for (auto* watch : std::vector(watches_)) {
    if (std::find(watches_.begin(), watches_.end(), watch) != watches_.end()) (*watch)(text);
  }
}

std::unique_ptr<FocusedElement> FakeAccessibility::focusedElement(std::optional<double> timeoutSeconds) {
  // Recorded before the checks, so lookups that find no element are listed too.
  field.timeouts.push_back(timeoutSeconds);
  if (!trusted || !hasFocus) return nullptr;
  return std::make_unique<FakeElement>(*this);
}

}  // namespace quillory
