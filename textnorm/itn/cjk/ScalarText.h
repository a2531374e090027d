#pragma once
// A UTF-8 text seen as its Unicode scalars, each with its byte offset, so that a whole-text pass
// can look at characters and still copy the untouched parts byte for byte. Positions are scalar
// indices; the text itself is borrowed and must outlive the view.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace textnorm::itn::cjk {

// The longest numeral run the readers look at. No readable Japanese or Chinese numeral is
// longer than 46 characters, so a longer run has no value; the readers decline it without
// reading, and scans for a run stop this far, which keeps a pass linear on long runs of numerals
// (a pass that tries a number at every character would otherwise be quadratic).
inline constexpr std::size_t kLongestNumeral = 64;

using CharClass = bool (*)(char32_t);

// A CJK unified ideograph of the basic block, U+4E00 to U+9FFF: a hanzi or a kanji.
inline bool is_ideograph(char32_t c) { return c >= U'\u4E00' && c <= U'\u9FFF'; }

class ScalarText {
 public:
  explicit ScalarText(std::string_view text);

  std::size_t size() const { return scalars_.size(); }
  // Checked: a pass that reads past the last scalar is a fault, not the string's terminator.
  char32_t operator[](std::size_t i) const { return scalars_.at(i); }
  // The scalars [from, to).
  std::u32string_view scalars(std::size_t from, std::size_t to) const;
  // The bytes of the scalars [from, to).
  std::string_view bytes(std::size_t from, std::size_t to) const;

  // Whether `marker` starts at `at`.
  bool startsWith(std::size_t at, std::u32string_view marker) const;
  // The first index at or after `from` where `marker` starts; size() when there is none.
  std::size_t find(std::u32string_view marker, std::size_t from) const;
  // The start of the longest run of `in` characters that ends right before `end` and starts no
  // earlier than `floor` (`end` itself when the run is empty).
  std::size_t runStart(std::size_t end, std::size_t floor, CharClass in) const;
  // The end of the longest run of `in` characters that starts at `begin`, looking no further
  // than `limit` characters.
  std::size_t runEnd(std::size_t begin, CharClass in, std::size_t limit = static_cast<std::size_t>(-1)) const;

 private:
  std::string_view text_;
  std::u32string scalars_;
  std::vector<std::size_t> offsets_;  // one per scalar, then the text's size
};

// Whether the run [from, to) of the text is part of a word and no number ("三日坊主").
using RunInWord = bool (*)(const ScalarText& chars, std::size_t from, std::size_t to);

// Every occurrence of `from` replaced by `to`, left to right, never overlapping.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

// Every run of `in` characters that ends right before an occurrence of `marker` replaced by
// what `rewrite` makes of it (kept as it is when it gives nothing, or when `inWord`, if given,
// finds it part of a word); an occurrence directly followed by `unlessBefore` (when not empty) is
// left alone with its run. Runs never reach back past the previous occurrence.
using RunRewrite = std::function<std::optional<std::string>(std::u32string_view)>;
std::string rewrite_runs_before(std::string_view text, std::u32string_view marker, CharClass in,
                                const RunRewrite& rewrite, std::u32string_view unlessBefore = {},
                                RunInWord inWord = nullptr);

// Every maximal run of `in` characters replaced by what `rewrite` makes of the scalars [from, to)
// of the text (kept as it is when it gives nothing); the rest is copied unchanged. A run that
// touches an ASCII digit is kept as it is too: its digits would join those of a number an earlier
// pass wrote into one wrong number ("¥3380五角" is never "¥33805角").
using RunInText = std::function<std::optional<std::string>(const ScalarText&, std::size_t from, std::size_t to)>;
std::string rewrite_runs(std::string_view text, CharClass in, const RunInText& rewrite);

// The run of `in` characters right after every occurrence of `marker` replaced by what `rewrite`
// makes of it (kept as it is when it gives nothing, `rewrite` being handed the empty run too, or
// when `inWord`, if given, finds it part of a word).
std::string rewrite_runs_after(std::string_view text, std::u32string_view marker, CharClass in,
                               const RunRewrite& rewrite, RunInWord inWord = nullptr);

// An occurrence of a marker between two runs: [before, at) the run before it, [at, markerEnd)
// the marker, [markerEnd, after) the run after it. Nothing before `floor` may be rewritten any
// more; the run before never reaches back past it.
struct RunsAround {
  std::size_t floor;
  std::size_t before;
  std::size_t at;
  std::size_t markerEnd;
  std::size_t after;
};
// What replaces the scalars [start, end) of an occurrence (`start` at or after its floor); without
// an end, the run after the marker ends it.
struct Rewritten {
  std::size_t start;
  std::string text;
  std::optional<std::size_t> end = std::nullopt;
};
using AroundRewrite = std::function<std::optional<Rewritten>(const ScalarText&, const RunsAround&)>;
// Every occurrence of `marker` with a non-empty run of `in` characters on each side handed to
// `rewrite`; an occurrence it gives nothing for is left alone, and the search goes on right after
// its marker. After a rewrite the search goes on after what it replaced.
std::string rewrite_runs_around(std::string_view text, std::u32string_view marker, CharClass in,
                                const AroundRewrite& rewrite);

// Appends one scalar as UTF-8.
void append(std::string& out, char32_t c);
// The UTF-8 of a run of scalars.
std::string utf8(std::u32string_view scalars);

}  // namespace textnorm::itn::cjk
