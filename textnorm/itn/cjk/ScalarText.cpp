/*
 * Decodes a text once into scalars with byte offsets, then rewrites numeral runs in one pass from
 * left to right. The marker passes look for the marker and measure the run of `in` characters
 * beside it, while `rewrite_runs` walks run by run. Each hands the run to a callback and copies
 * what the callback declines from the source bytes. In the marker passes `copied` is the shared
 * cursor: what lies before it is already in `out`, so it must never move back.
 */
#include "textnorm/itn/cjk/ScalarText.h"

#include "platform/text/Unicode.h"

#include <algorithm>

namespace textnorm::itn::cjk {
namespace {

// Appends what `rewrite` makes of the scalars [from, to), or their bytes when it gives nothing or
// `inWord` finds them part of a word.
void appendRewritten(std::string& out, const ScalarText& chars, std::size_t from, std::size_t to,
                     const RunRewrite& rewrite, RunInWord inWord) {
  // Asked first because `inWord` sees the whole text around the run, while `rewrite` gets only the
  // run's own scalars.
  if (inWord && inWord(chars, from, to)) {
    out += chars.bytes(from, to);
  } else if (auto written = rewrite(chars.scalars(from, to))) {
    out += *written;
  } else {
    out += chars.bytes(from, to);
  }
}

}  // namespace

ScalarText::ScalarText(std::string_view text) : text_(text) {
  const auto decoded = quillory::text::scalarsWithOffsets(text);
  scalars_.reserve(decoded.size());
  offsets_.reserve(decoded.size() + 1);
  for (const auto& s : decoded) {
    scalars_.push_back(s.scalar);
    offsets_.push_back(s.offset);
  }
  // The closing offset lets `bytes` take size() as its end: "一a" has offsets 0, 3, 4, so its last
  // scalar is the bytes [3, 4).
  offsets_.push_back(text.size());
}

std::u32string_view ScalarText::scalars(std::size_t from, std::size_t to) const {
  // `from` must not exceed `to`: the unsigned difference would wrap and the view would run to the
  // end of the text.
  return std::u32string_view(scalars_).substr(from, to - from);
}

std::string_view ScalarText::bytes(std::size_t from, std::size_t to) const {
  return text_.substr(offsets_.at(from), offsets_.at(to) - offsets_[from]);
}

bool ScalarText::startsWith(std::size_t at, std::u32string_view marker) const {
  // The bound comes first because substr throws past the end; a marker longer than what is left
  // compares unequal to the shortened piece.
  return at <= scalars_.size() && std::u32string_view(scalars_).substr(at, marker.size()) == marker;
}

std::size_t ScalarText::find(std::u32string_view marker, std::size_t from) const {
  if (from > scalars_.size()) return scalars_.size();
  const auto at = std::u32string_view(scalars_).find(marker, from);
  return at == std::u32string_view::npos ? scalars_.size() : at;
}

std::size_t ScalarText::runStart(std::size_t end, std::size_t floor, CharClass in) const {
  std::size_t start = end;
  while (start > floor && in(scalars_[start - 1])) --start;
  return start;
}

std::size_t ScalarText::runEnd(std::size_t begin, CharClass in, std::size_t limit) const {
  // Taking the minimum before adding keeps the default limit, the largest size_t, from wrapping.
  // `begin` must not exceed size(), or the subtraction wraps.
  const std::size_t last = begin + std::min(limit, scalars_.size() - begin);
  std::size_t end = begin;
  while (end < last && in(scalars_[end])) ++end;
  return end;
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  // The search resumes in the source after the match, so text put in is never searched: "aa" to
  // "b" turns "aaa" into "ba".
  for (auto at = text.find(from); at != std::string_view::npos; at = text.find(from, copied)) {
    out += text.substr(copied, at - copied);
    out += to;
    copied = at + from.size();
  }
  out += text.substr(copied);
  return out;
}

std::string rewrite_runs_before(std::string_view text, std::u32string_view marker, CharClass in,
                                const RunRewrite& rewrite, std::u32string_view unlessBefore, RunInWord inWord) {
  // An empty marker would be found at `copied` again and again, and the loop would not end.
  if (marker.empty()) return std::string(text);
  const ScalarText chars(text);
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  while (true) {
    const std::size_t at = chars.find(marker, copied);
    if (at == chars.size()) break;
    const std::size_t after = at + marker.size();
    // `copied` as the floor keeps the run from taking in scalars already written out.
    const std::size_t run = chars.runStart(at, copied, in);
    const bool leftAlone = !unlessBefore.empty() && chars.startsWith(after, unlessBefore);
    out += chars.bytes(copied, leftAlone ? at : run);
    if (!leftAlone && run < at) appendRewritten(out, chars, run, at, rewrite, inWord);
    out += chars.bytes(at, after);
    copied = after;
  }
  out += chars.bytes(copied, chars.size());
  return out;
}

std::string rewrite_runs(std::string_view text, CharClass in, const RunInText& rewrite) {
  const ScalarText chars(text);
  const auto isAsciiDigit = [&](std::size_t i) { return i < chars.size() && chars[i] >= U'0' && chars[i] <= U'9'; };
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < chars.size()) {
    const std::size_t end = chars.runEnd(i, in);
    if (end == i) {
      out += chars.bytes(i, i + 1);
      ++i;
      continue;
    }
    // Both neighbours are read from the source text, not from `out`; the test of `i` comes first
    // so that `i - 1` cannot wrap.
    const bool touchesDigits = (i > 0 && isAsciiDigit(i - 1)) || isAsciiDigit(end);
    const auto written = touchesDigits ? std::nullopt : rewrite(chars, i, end);
    out += written ? std::string_view(*written) : chars.bytes(i, end);
    i = end;
  }
  return out;
}

std::string rewrite_runs_after(std::string_view text, std::u32string_view marker, CharClass in,
                               const RunRewrite& rewrite, RunInWord inWord) {
  if (marker.empty()) return std::string(text);
  const ScalarText chars(text);
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  while (true) {
    const std::size_t at = chars.find(marker, copied);
    if (at == chars.size()) break;
    const std::size_t runBegin = at + marker.size();
    const std::size_t runEnd = chars.runEnd(runBegin, in);
    out += chars.bytes(copied, runBegin);
    appendRewritten(out, chars, runBegin, runEnd, rewrite, inWord);
    // The search resumes after the run, so a marker inside the run is not looked at.
    copied = runEnd;
  }
  out += chars.bytes(copied, chars.size());
  return out;
}

std::string rewrite_runs_around(std::string_view text, std::u32string_view marker, CharClass in,
                                const AroundRewrite& rewrite) {
  if (marker.empty()) return std::string(text);
  const ScalarText chars(text);
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;  // everything before this index is in `out`
  std::size_t from = 0;    // where the next marker is looked for
  while (true) {
    const std::size_t at = chars.find(marker, from);
    if (at == chars.size()) break;
    from = at + marker.size();
    const RunsAround around{copied, chars.runStart(at, copied, in), at, from, chars.runEnd(from, in)};
    // Only `from` has moved here, so a declined run can still serve the next marker: in "二比三比四"
    // with 比 as marker, declining the first leaves 三 as the run before the second. Had the first
    // been rewritten up to its default end, 三 would be used up and the second skipped.
    if (around.before == at || around.after == from) continue;
    auto written = rewrite(chars, around);
    if (!written) continue;
    out += chars.bytes(copied, written->start);
    out += written->text;
    // An end at or before the marker would make the search find the same occurrence again.
    copied = from = written->end.value_or(around.after);
  }
  out += chars.bytes(copied, chars.size());
  return out;
}

void append(std::string& out, char32_t c) { quillory::text::appendUtf8(out, c); }

std::string utf8(std::u32string_view scalars) {
  std::string out;
  for (const char32_t c : scalars) append(out, c);
  return out;
}

}  // namespace textnorm::itn::cjk
