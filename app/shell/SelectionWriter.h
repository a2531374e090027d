#pragma once
// Delivers a rewritten text into the field the user was working in and reads the field back to
// learn whether it arrived: replacing the selection through accessibility, inserting below the
// selection, or pasting.
#include <functional>
#include <optional>
#include <string>

#include "app/shell/TextInserter.h"

namespace quillory {

enum class FieldChange { Landed, Changed, Unchanged, Unreadable };

struct DeliveryOutcome {
  enum class Kind { Pasted, Replaced, Copied };
  Kind kind = Kind::Copied;
  bool verified = false;  // for Pasted: the read-back found the text in the field

  static DeliveryOutcome pasted(bool verified) { return {Kind::Pasted, verified}; }
  static DeliveryOutcome replaced() { return {Kind::Replaced, false}; }
  static DeliveryOutcome copied() { return {Kind::Copied, false}; }
  bool operator==(const DeliveryOutcome& other) const {
    return kind == other.kind && (kind != Kind::Pasted || verified == other.verified);
  }
};

class SelectionWriter {
 public:
  SelectionWriter(AccessibilityAccess& access, TextInserter& inserter)
      : access_(access), inserter_(inserter) {}

  // Polls the field up to 8 times, 75 ms apart.
  void readBack(const std::string& text, const std::string& before, std::function<void(FieldChange)> done);
  // What a read-back found, as a delivery: `landed` when the text arrived, the text left on the
  // clipboard when it never did, else a paste that could not be confirmed.
  DeliveryOutcome settle(FieldChange change, const std::string& text, DeliveryOutcome landed);
  void paste(const std::string& text, const std::optional<std::string>& before, bool restoreClipboard,
             std::function<void(DeliveryOutcome)> done);
  // The second result tells that the field took the write without effect.
  void replaceSelection(const std::string& text, bool pasteOnly, bool restoreClipboard,
                        std::function<void(DeliveryOutcome, bool)> done);
  // Inserts the text after the selection, separated by an empty line.
  void write(const std::string& text, bool restoreClipboard, std::function<void(DeliveryOutcome)> done);

  static std::string normalizeWhitespace(const std::string& text);
  // What the read-back looks for: the first non-empty line, white space collapsed, at most 40
  // characters.
  static std::string probe(const std::string& text);

 private:
  struct Poll;
  void pollStep(std::shared_ptr<Poll> poll);

  AccessibilityAccess& access_;
  TextInserter& inserter_;
};

}  // namespace quillory
