#include "app/shell/SelectionWriter.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "platform/input/GlobalKeys.h"
#include "platform/input/KeyCodes.h"
#include "platform/text/Unicode.h"

namespace quillory {
namespace {

constexpr double kPollInterval = 0.075;
constexpr int kPolls = 8;
constexpr double kArrowPause = 0.04;

bool isLineBreak(UChar32 c) {
  return c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 || c == 0x2028 || c == 0x2029;
}

}  // namespace

struct SelectionWriter::Poll {
  std::string probe;
  std::string before;
  int attempt = 0;
  bool sawChange = false;
  bool sawReadable = false;
  std::function<void(FieldChange)> done;
};

std::string SelectionWriter::normalizeWhitespace(const std::string& text) {
  std::string out;
  std::string word;
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    const int32_t start = i;
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    if (c >= 0 && u_isUWhiteSpace(c)) {
      if (!word.empty()) {
        if (!out.empty()) out += ' ';
        out += word;
        word.clear();
      }
    } else {
      word.append(text, static_cast<std::size_t>(start), static_cast<std::size_t>(i - start));
    }
  }
  if (!word.empty()) {
    if (!out.empty()) out += ' ';
    out += word;
  }
  return out;
}

std::string SelectionWriter::probe(const std::string& text) {
  std::string line;
  bool found = false;
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  int32_t lineStart = 0;
  for (int32_t i = 0; i < length && !found;) {
    const int32_t at = i;
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    if (isLineBreak(c)) {
      if (at > lineStart) {
        line = text.substr(static_cast<std::size_t>(lineStart), static_cast<std::size_t>(at - lineStart));
        found = true;
      }
      lineStart = i;
    }
  }
  if (!found) line = lineStart < length ? text.substr(static_cast<std::size_t>(lineStart)) : std::string();
  if (!found && line.empty()) line = text;
  return text::graphemePrefix(normalizeWhitespace(line), 40);
}

void SelectionWriter::readBack(const std::string& text, const std::string& before,
                               std::function<void(FieldChange)> done) {
  auto poll = std::make_shared<Poll>();
  poll->probe = probe(text);
  poll->before = before;
  poll->done = std::move(done);
  access_.services().scheduler.schedule(Seconds(kPollInterval), [this, poll] { pollStep(poll); });
}

void SelectionWriter::pollStep(std::shared_ptr<Poll> poll) {
  const bool last = poll->attempt == kPolls - 1;
  auto snapshot = access_.fieldSnapshot();
  if (snapshot && snapshot->value) {
    if (*snapshot->value == poll->before) {
      poll->sawReadable = true;
      if (last) {
        poll->done(poll->sawChange ? FieldChange::Changed : FieldChange::Unchanged);
        return;
      }
    } else {
      if (poll->probe.empty() || normalizeWhitespace(*snapshot->value).find(poll->probe) != std::string::npos) {
        poll->done(FieldChange::Landed);
        return;
      }
      poll->sawChange = true;
      poll->sawReadable = true;
      if (last) {
        poll->done(FieldChange::Changed);
        return;
      }
    }
  } else if (last) {
    if (poll->sawReadable && !poll->sawChange) {
      poll->done(FieldChange::Unchanged);
    } else if (poll->sawChange) {
      poll->done(FieldChange::Changed);
    } else {
      poll->done(FieldChange::Unreadable);
    }
    return;
  }
  ++poll->attempt;
  access_.services().scheduler.schedule(Seconds(kPollInterval), [this, poll] { pollStep(poll); });
}

DeliveryOutcome SelectionWriter::settle(FieldChange change, const std::string& text, DeliveryOutcome landed) {
  switch (change) {
    case FieldChange::Landed: return landed;
    case FieldChange::Unchanged:
      // The text never arrived: it stays on the clipboard for the user to paste by hand.
      inserter_.copy(text);
      return DeliveryOutcome::copied();
    case FieldChange::Changed:
    case FieldChange::Unreadable: break;
  }
  return DeliveryOutcome::pasted(false);
}

void SelectionWriter::paste(const std::string& text, const std::optional<std::string>& before, bool restoreClipboard,
                            std::function<void(DeliveryOutcome)> done) {
  inserter_.paste(text, std::nullopt, restoreClipboard, [this, text, before, done = std::move(done)](Insertion) mutable {
    if (!before) {
      done(DeliveryOutcome::pasted(false));
      return;
    }
    readBack(text, *before, [this, text, done = std::move(done)](FieldChange change) {
      done(settle(change, text, DeliveryOutcome::pasted(true)));
    });
  });
}

void SelectionWriter::replaceSelection(const std::string& text, bool pasteOnly, bool restoreClipboard,
                                       std::function<void(DeliveryOutcome, bool)> done) {
  const auto snapshot = access_.fieldSnapshot();
  const std::optional<std::string> before = snapshot ? snapshot->value : std::nullopt;
  auto pasteInstead = [this, text, before, restoreClipboard](bool ignored, std::function<void(DeliveryOutcome, bool)> done) {
    paste(text, before, restoreClipboard, [ignored, done = std::move(done)](DeliveryOutcome outcome) {
      done(outcome, ignored);
    });
  };
  if (pasteOnly || !before) {
    pasteInstead(false, std::move(done));
    return;
  }
  auto element = access_.focusedElement(std::nullopt);
  if (!element || !element->setSelectedText(text)) {
    pasteInstead(false, std::move(done));
    return;
  }
  readBack(text, *before, [this, snapshot, pasteInstead, done = std::move(done)](FieldChange change) mutable {
    if (change == FieldChange::Landed || change == FieldChange::Changed) {
      done(DeliveryOutcome::replaced(), false);
      return;
    }
    // The field took the call but shows no new text: select what was selected and paste.
    if (snapshot->selectedRange) {
      access_.setSelectedRange(snapshot->selectedRange->location, snapshot->selectedRange->length);
    }
    pasteInstead(true, std::move(done));
  });
}

void SelectionWriter::write(const std::string& text, bool restoreClipboard, std::function<void(DeliveryOutcome)> done) {
  const auto snapshot = access_.fieldSnapshot();
  const std::optional<std::string> before = snapshot ? snapshot->value : std::nullopt;
  auto pasteBelow = [this, text, before, restoreClipboard, done = std::move(done)]() mutable {
    paste("\n\n" + text, before, restoreClipboard, std::move(done));
  };
  if (snapshot && snapshot->selectedRange && snapshot->selectedRange->length >= 1) {
    const auto& range = *snapshot->selectedRange;
    if (access_.setSelectedRange(range.location + range.length, 0)) {
      pasteBelow();
      return;
    }
  }
  inserter_.waitForModifierRelease([this, pasteBelow = std::move(pasteBelow)]() mutable {
    access_.services().keys.postKey(keys::kRightArrow, 0);
    access_.services().scheduler.schedule(Seconds(kArrowPause), std::move(pasteBelow));
  });
}

}  // namespace quillory
