#include "app/shell/SelectionWriter.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include "platform/input/GlobalKeys.h"
#include "platform/input/KeyCodes.h"
#include "platform/text/Unicode.h"

namespace quillory {
namespace {

constexpr double kPollInterval = 0.075;
constexpr int kPolls = 8;
constexpr double kArrowPause = 0.04;
constexpr double kFetchStep = 0.01;  // how often a pending fetch of the pasted text is looked at

bool isLineBreak(UChar32 c) {
  return c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Punctuation that belongs to the word before it: no space goes in front of it. The stops and
// commas of every script (. , ; : ! ? and their Arabic, Devanagari and full-width forms) are
// Unicode's terminal punctuation.
bool attachesLeft(UChar32 c) {
  switch (u_charType(c)) {
    case U_END_PUNCTUATION:    // ) ] }
    case U_FINAL_PUNCTUATION:  // ’ ” »
      return true;
    default: break;
  }
  // The percent signs close the number before them (50%, 5‰).
  return u_hasBinaryProperty(c, UCHAR_TERMINAL_PUNCTUATION) || c == 0x2026 || c == '%' || c == 0x2030 ||
         c == 0x2031;
}

bool isWide(UChar32 c) {
  const auto width = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
  return width == U_EA_WIDE || width == U_EA_FULLWIDTH;
}

// Characters that end a word or a sentence: a word that follows them needs a space. A full-width
// stop or comma (。，) carries its own space.
bool endsWord(UChar32 c) {
  if (isWide(c) && u_hasBinaryProperty(c, UCHAR_TERMINAL_PUNCTUATION)) return false;
  return u_isalnum(c) || attachesLeft(c);
}

// Characters that start a word: text that ends a word needs a space in front of them.
bool startsWord(UChar32 c) {
  if (u_isalnum(c)) return true;
  const auto type = u_charType(c);
  return type == U_START_PUNCTUATION || type == U_INITIAL_PUNCTUATION;  // ( [ { ‘ “ «
}

// A straight quote closes what stands right before it (a word, a closing bracket) and opens what
// stands right after it; before white space, after it or at an edge it does neither.
bool isStraightQuote(UChar32 c) { return c == '"' || c == '\''; }
bool quoteCloses(UChar32 before) {
  if (before < 0 || u_isUWhiteSpace(before)) return false;
  const auto type = u_charType(before);
  return type != U_START_PUNCTUATION && type != U_INITIAL_PUNCTUATION;
}
bool quoteOpens(UChar32 after) { return after >= 0 && !u_isUWhiteSpace(after) && !attachesLeft(after); }

// Scripts written without spaces between words: two of their letters meet without one.
bool writtenUnspaced(UChar32 c) {
  if (c < 0) return false;
  UErrorCode status = U_ZERO_ERROR;
  switch (uscript_getScript(c, &status)) {
    case USCRIPT_HAN:
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
    case USCRIPT_THAI:
    case USCRIPT_LAO:
    case USCRIPT_KHMER:
    case USCRIPT_MYANMAR: return true;
    default: return false;
  }
}

bool isHorizontalSpace(UChar32 c) { return c >= 0 && u_isUWhiteSpace(c) && !isLineBreak(c); }

// The code point ending at or starting at a byte offset; -1 at the edge of the text.
UChar32 codePointBefore(std::string_view s, std::size_t at) {
  if (at == 0) return -1;
  auto i = static_cast<int32_t>(at);
  UChar32 c = 0;
  U8_PREV(reinterpret_cast<const uint8_t*>(s.data()), 0, i, c);
  return c;
}
UChar32 codePointAt(std::string_view s, std::size_t at) {
  if (at >= s.size()) return -1;
  auto i = static_cast<int32_t>(at);
  UChar32 c = 0;
  U8_NEXT(reinterpret_cast<const uint8_t*>(s.data()), i, static_cast<int32_t>(s.size()), c);
  return c;
}

// Where the character that ends the text at `at` starts: a combining mark (a vowel sign, an accent
// written after its letter) belongs to the character it sits on.
std::size_t baseStart(std::string_view s, std::size_t at) {
  UChar32 c = codePointBefore(s, at);
  while (c >= 0 && (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0) {
    at -= U8_LENGTH(c);
    c = codePointBefore(s, at);
  }
  return c < 0 ? at : at - U8_LENGTH(c);
}
UChar32 baseBefore(std::string_view s, std::size_t at) {
  const std::size_t start = baseStart(s, at);
  return start < at ? codePointAt(s, start) : -1;
}

// A dash with nothing or white space before it joins no two words: it stands as a word of its own
// ("wait — and"), and a word after it gets a space as after any word.
bool dashStandsAlone(std::string_view s, std::size_t end) {
  const UChar32 c = baseBefore(s, end);
  if (c < 0 || u_charType(c) != U_DASH_PUNCTUATION) return false;
  const UChar32 before = codePointBefore(s, baseStart(s, end));
  return before < 0 || u_isUWhiteSpace(before);
}

// The text as its spacing reads: every line break (CR LF as one) a '\n', every other white space
// a ' ' (editors show a space typed at the end of a line as a no-break space), so that a read-back
// tells one space from two and a space from none.
std::u32string spacingForm(std::string_view text) {
  std::u32string out;
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  UChar32 previous = 0;
  for (int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    if (c == 0x0A && previous == 0x0D) {
      previous = c;
      continue;
    }
    previous = c;
    if (isLineBreak(c)) out += U'\n';
    else if (c >= 0 && u_isUWhiteSpace(c)) out += U' ';
    else out += static_cast<char32_t>(c);
  }
  return out;
}

}  // namespace

struct SelectionWriter::Poll {
  std::string probe;
  std::optional<FieldSnapshot> before;
  // For text that goes in place of the selection `before` held: the field as it must read then,
  // and the text itself, in their spacing form.
  std::optional<std::u32string> expected;
  std::optional<std::u32string> sent;
  int attempt = 0;
  bool sawChange = false;
  bool sawReadable = false;
  std::string inserted;  // what the application reported inserted, in order
  bool sawInsertion = false;
  std::unique_ptr<InsertionWatch> watch;
  std::optional<std::string> application;  // where a paste went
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

std::string SelectionWriter::spacedForCaret(const std::string& text, const std::optional<FieldSnapshot>& before) {
  if (!before || !before->value || !before->selectedRange || before->selectedRange->length != 0) return text;
  const std::string& value = *before->value;
  const auto caret = text::byteOffsetForUtf16(value, static_cast<std::size_t>(before->selectedRange->location));
  if (caret > value.size()) return text;
  // The take's own spaces at either end, and the characters inside them.
  std::size_t lead = 0;
  while (isHorizontalSpace(codePointAt(text, lead))) lead += U8_LENGTH(codePointAt(text, lead));
  if (lead == text.size()) return text;  // nothing but white space
  std::size_t trail = text.size();
  while (isHorizontalSpace(codePointBefore(text, trail))) trail -= U8_LENGTH(codePointBefore(text, trail));
  const UChar32 first = codePointAt(text, lead);
  const UChar32 last = baseBefore(text, trail);
  const UChar32 left = baseBefore(value, caret);
  const UChar32 right = codePointAt(value, caret);
  if (first < 0 || last < 0) return text;
  const bool leftEndsWord = endsWord(left) || dashStandsAlone(value, caret) ||
                            (isStraightQuote(left) && quoteCloses(codePointBefore(value, caret - 1)));
  const bool lastEndsWord = endsWord(last) || dashStandsAlone(text, trail) ||
                            (isStraightQuote(last) && quoteCloses(codePointBefore(text, trail - 1)));
  // An opening bracket or quote holds the word that follows it.
  const bool leftOpens = (startsWord(left) && !u_isalnum(left)) || (isStraightQuote(left) && !leftEndsWord);
  const bool rightStartsWord =
      startsWord(right) || (isStraightQuote(right) && quoteOpens(codePointAt(value, caret + 1)));

  // An apostrophe right before a letter starts the word it shortens (’tis, ’90s).
  const bool elides = first == 0x2019 && u_isalnum(codePointAt(text, lead + U8_LENGTH(first)));
  std::string front = text.substr(0, lead);
  if (!isLineBreak(first)) {
    // None at the start of the field or of a line, nor after a space; one after a word.
    if (left < 0 || isLineBreak(left) || isHorizontalSpace(left) || leftOpens) front.clear();
    else if (leftEndsWord) {
      const bool joins = (attachesLeft(first) && !elides) || (writtenUnspaced(left) && writtenUnspaced(first));
      front = joins ? "" : " ";
    }
  }
  std::string back = text.substr(trail);
  // Before the end of the field or of a line the take keeps its own; where the text after the
  // caret was not read, the caret is at the end of what is known.
  if (!isLineBreak(last) && right >= 0 && !isLineBreak(right)) {
    if (isHorizontalSpace(right) || attachesLeft(right)) back.clear();
    else if (rightStartsWord && lastEndsWord) back = writtenUnspaced(last) && writtenUnspaced(right) ? "" : " ";
  }
  return front + text.substr(lead, trail - lead) + back;
}

std::optional<FieldSnapshot> SelectionWriter::contextFor(const std::optional<FieldSnapshot>& before,
                                                        const std::optional<std::string>& application) {
  if (before && before->value && before->selectedRange) return before;
  // A field whose text reads but whose caret does not: an empty one has its caret at the start.
  if (before && before->value && before->value->empty()) {
    return FieldSnapshot{.value = std::string(), .selectedRange = TextRange{0, 0}};
  }
  if (!application) return before;
  auto last = lastDelivered_.find(*application);
  if (last == lastDelivered_.end()) {
    const auto earlier = deliveredBefore ? deliveredBefore(*application) : std::nullopt;
    last = lastDelivered_.emplace(*application, earlier.value_or(std::string())).first;
  }
  const auto end = static_cast<std::int64_t>(text::utf16Length(last->second));
  return FieldSnapshot{.value = last->second, .selectedRange = TextRange{end, 0}};
}

std::shared_ptr<SelectionWriter::Poll> SelectionWriter::startPoll(const std::string& text,
                                                                 const std::optional<FieldSnapshot>& before,
                                                                 bool atSelection,
                                                                 std::function<void(FieldChange)> done) {
  auto poll = std::make_shared<Poll>();
  poll->probe = probe(text);
  poll->before = before;
  if (atSelection) poll->sent = spacingForm(text);
  if (atSelection && before && before->value && before->selectedRange && before->selectedRange->location >= 0 &&
      before->selectedRange->length >= 0) {
    const std::string& value = *before->value;
    const auto& range = *before->selectedRange;
    const auto begin = text::byteOffsetForUtf16(value, static_cast<std::size_t>(range.location));
    const auto end = text::byteOffsetForUtf16(value, static_cast<std::size_t>(range.location + range.length));
    if (begin <= end && end <= value.size()) {
      poll->expected = spacingForm(value.substr(0, begin) + text + value.substr(end));
    }
  }
  poll->done = std::move(done);
  // The watch lives in the poll, so the pointer is good for as long as it is called.
  poll->watch = access_.watchInsertions([raw = poll.get()](const std::string& inserted) {
    raw->inserted += inserted;
    raw->sawInsertion = true;
  });
  return poll;
}

void SelectionWriter::schedulePoll(std::shared_ptr<Poll> poll) {
  access_.services().scheduler.schedule(Seconds(kPollInterval), [this, poll] { pollStep(poll); });
}

void SelectionWriter::readBack(const std::string& text, const std::optional<FieldSnapshot>& before,
                               std::function<void(FieldChange)> done) {
  auto poll = startPoll(text, before, false, std::move(done));
  poll->watch.reset();  // what was written happened before: only the field tells
  schedulePoll(std::move(poll));
}

void SelectionWriter::pasteAndCheck(const std::string& text, const std::optional<FieldSnapshot>& before,
                                    bool restoreClipboard, std::function<void(FieldChange)> done,
                                    std::function<void()> onUnsent) {
  // A paste key that could not be sent delivered nothing, whatever the application.
  std::function<void(FieldChange)> unsent = done;
  if (inserter_.frontmostKeys().isTerminal()) {
    done = [done = std::move(done)](FieldChange change) {
      done(change == FieldChange::Unchanged ? FieldChange::Unreadable : change);
    };
  }
  const std::optional<std::string> application = inserter_.frontmostIdentifier();
  std::optional<FieldSnapshot> field = before;
  // The field still reads as before the last paste into it, which the application reported
  // inserted: its text lags behind, and the text before the caret is not what it reads.
  if (field && field->value && unshownPaste_ && unshownPaste_->application == application &&
      unshownPaste_->fieldBefore == *field->value) {
    field->value.reset();
    field->selectedRange.reset();
  }
  std::string sent = spacedForCaret(text, contextFor(field, application));
  auto poll = startPoll(sent, field, true, std::move(done));
  poll->application = application;
  const bool knowable = poll->watch || (field && (field->value || field->refusesText));
  inserter_.paste(sent, std::nullopt, restoreClipboard,
                  [this, poll, knowable, application, sent, unsent = std::move(unsent),
                   onUnsent = std::move(onUnsent)](Insertion insertion) {
                    if (insertion.keySent && application) lastDelivered_[*application] = sent;
                    if (insertion.refused) return unsent(FieldChange::Refused);
                    if (!insertion.keySent && onUnsent) return onUnsent();
                    if (!insertion.keySent) return unsent(FieldChange::Unchanged);
                    if (!knowable) return poll->done(FieldChange::Unreadable);
                    schedulePoll(poll);
                  });
}

void SelectionWriter::pasteInFocus(const std::string& text, bool restoreClipboard,
                                   std::function<void(FieldChange)> done) {
  queued_.push_back({text, restoreClipboard, std::move(done)});
  if (!pasting_) pasteNextInFocus();
}

void SelectionWriter::pasteNextInFocus() {
  if (queued_.empty()) {
    pasting_ = false;
    return;
  }
  pasting_ = true;
  // The text before stays on offer until the application has fetched it: a paste into a field that
  // cannot be read is judged at once, and the next one would replace the text before it was read.
  if (inserter_.awaitsFetch()) {
    access_.services().scheduler.schedule(Seconds(kFetchStep), [this] { pasteNextInFocus(); });
    return;
  }
  QueuedPaste next = std::move(queued_.front());
  queued_.pop_front();
  pasteAndCheck(next.text, access_.fieldSnapshot(), next.restoreClipboard,
                [this, done = std::move(next.done)](FieldChange change) {
                  if (done) done(change);
                  pasteNextInFocus();
                });
}

void SelectionWriter::pollStep(std::shared_ptr<Poll> poll) {
  auto contains = [&](const std::string& text) {
    return poll->probe.empty() || normalizeWhitespace(text).find(poll->probe) != std::string::npos;
  };
  // What the application reports inserted shows the text itself, but not the text around it: it
  // must be the text sent, spaces and all.
  const bool insertedText =
      poll->sawInsertion && (poll->sent ? spacingForm(poll->inserted) == *poll->sent : contains(poll->inserted));
  const std::optional<std::string> before = poll->before ? poll->before->value : std::nullopt;
  if (!before && insertedText) return poll->done(FieldChange::Landed);
  // The application may still be waiting for the pasted text: a read now would wait for it while it
  // waits for this program to serve the text.
  if (inserter_.awaitsFetch()) {
    access_.services().scheduler.schedule(Seconds(kFetchStep), [this, poll] { pollStep(poll); });
    return;
  }
  if (before) {
    auto snapshot = access_.fieldSnapshot();
    if (snapshot && snapshot->value) {
      poll->sawReadable = true;
      if (*snapshot->value != *before) {
        // Where the caret was known, the field must read as the text put in its place, spaces and
        // all: another text of the same words (an earlier take) is no proof.
        const bool landed = poll->expected ? spacingForm(*snapshot->value) == *poll->expected : contains(*snapshot->value);
        if (landed) {
          unshownPaste_.reset();
          return poll->done(FieldChange::Landed);
        }
        poll->sawChange = true;
      }
    }
    // The field the focus is on stayed as it was: the text went into another element.
    if (insertedText && !poll->sawChange && (!snapshot || !snapshot->value || *snapshot->value == *before)) {
      if (poll->application) unshownPaste_ = UnshownPaste{*poll->application, *before};
      return poll->done(FieldChange::Landed);
    }
  }
  if (++poll->attempt < kPolls) return schedulePoll(std::move(poll));
  if (poll->sawChange || poll->sawInsertion) return poll->done(FieldChange::Changed);
  // A control such as a button never takes the text.
  if (poll->sawReadable || (poll->before && poll->before->refusesText)) return poll->done(FieldChange::Unchanged);
  poll->done(FieldChange::Unreadable);
}

DeliveryOutcome SelectionWriter::settle(FieldChange change, const std::string& text, DeliveryOutcome landed) {
  switch (change) {
    case FieldChange::Landed: return landed;
    case FieldChange::Unchanged:
      // The text never arrived: it stays on the clipboard for the user to paste by hand.
      inserter_.copy(text);
      return DeliveryOutcome::copied();
    case FieldChange::Refused: return DeliveryOutcome::copied();  // left there by the inserter
    case FieldChange::Changed:
    case FieldChange::Unreadable: break;
  }
  return DeliveryOutcome::pasted(false);
}

void SelectionWriter::paste(const std::string& text, const std::optional<FieldSnapshot>& before, bool restoreClipboard,
                            std::function<void(DeliveryOutcome)> done) {
  pasteAndCheck(text, before, restoreClipboard, [this, text, done = std::move(done)](FieldChange change) {
    done(settle(change, text, DeliveryOutcome::pasted(true)));
  });
}

void SelectionWriter::replaceSelection(const std::string& text, bool pasteOnly, bool restoreClipboard,
                                       std::function<void(DeliveryOutcome, bool)> done) {
  if (inserter_.target().refusal()) {
    inserter_.copy(text);
    done(DeliveryOutcome::copied(), false);
    return;
  }
  const auto snapshot = access_.fieldSnapshot();
  auto pasted = [this, text, done](FieldChange change) { done(settle(change, text, DeliveryOutcome::pasted(true)), false); };
  std::function<void()> unsent;
  if (!pasteOnly) unsent = [this, text, snapshot, done] { writeSelection(text, snapshot, done); };
  pasteAndCheck(text, snapshot, restoreClipboard, std::move(pasted), std::move(unsent));
}

void SelectionWriter::writeSelection(const std::string& text, const std::optional<FieldSnapshot>& snapshot,
                                     std::function<void(DeliveryOutcome, bool)> done) {
  auto element = snapshot && snapshot->value ? access_.focusedElement(std::nullopt) : nullptr;
  if (!element || !element->setSelectedText(text)) {
    inserter_.copy(text);
    done(DeliveryOutcome::copied(), false);
    return;
  }
  const int steps = snapshot->selectedRange && snapshot->selectedRange->length > 0 ? 2 : 1;
  readBack(text, snapshot, [this, text, steps, done = std::move(done)](FieldChange change) {
    if (change == FieldChange::Landed || change == FieldChange::Changed) return done(DeliveryOutcome::replaced(steps), false);
    // The field took the call but shows no new text.
    inserter_.copy(text);
    done(DeliveryOutcome::copied(), true);
  });
}

void SelectionWriter::write(const std::string& text, bool restoreClipboard, std::function<void(DeliveryOutcome)> done) {
  if (inserter_.target().refusal()) {
    inserter_.copy(text);
    done(DeliveryOutcome::copied());
    return;
  }
  auto snapshot = access_.fieldSnapshot();
  auto pasteBelow = [this, text, restoreClipboard, done = std::move(done)](std::optional<FieldSnapshot> at) mutable {
    paste("\n\n" + text, at, restoreClipboard, std::move(done));
  };
  if (snapshot && snapshot->selectedRange && snapshot->selectedRange->length >= 1) {
    const auto& range = *snapshot->selectedRange;
    if (access_.setSelectedRange(range.location + range.length, 0)) {
      // The text goes in at the end of the selection.
      snapshot->selectedRange = TextRange{range.location + range.length, 0};
      pasteBelow(snapshot);
      return;
    }
  }
  // Where the arrow leaves the caret differs between toolkits: the field is read back for the
  // text alone.
  if (snapshot) snapshot->selectedRange.reset();
  inserter_.waitForModifierRelease([this, snapshot, pasteBelow = std::move(pasteBelow)]() mutable {
    access_.services().keys.postKey(keys::kRightArrow, 0);
    access_.services().scheduler.schedule(Seconds(kArrowPause),
                                          [snapshot, pasteBelow = std::move(pasteBelow)]() mutable { pasteBelow(snapshot); });
  });
}

}  // namespace quillory
