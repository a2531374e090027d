#include "textnorm/fst/Driver.h"

#include "platform/text/Unicode.h"
#include "textnorm/fst/Engine.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace textnorm::fst::driver {
namespace {

// The 32 ASCII marks whose spacing is repaired, in the order they are repaired.
constexpr std::string_view kRepairedMarks = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
constexpr std::size_t kMarks = kRepairedMarks.size();

// Each ASCII character's place in kRepairedMarks, kMarks for the others.
constexpr std::array<std::uint8_t, 128> kMarkIndex = [] {
  std::array<std::uint8_t, 128> indices{};
  for (auto& index : indices) index = static_cast<std::uint8_t>(kMarks);
  for (std::size_t m = 0; m < kMarks; ++m) indices[static_cast<unsigned char>(kRepairedMarks[m])] = static_cast<std::uint8_t>(m);
  return indices;
}();

// A scalar's place in kRepairedMarks, or kMarks for a scalar that is no repaired mark.
std::size_t markIndex(char32_t c) { return c < 128 ? kMarkIndex[c] : kMarks; }

// The marks a space before goes.
bool dropsSpaceBefore(char32_t c) { return c == U'.' || c == U',' || c == U'!' || c == U'?' || c == U';' || c == U':'; }

// Whether a token is offered to the verbalize grammar at all.
bool offered(const Emitted& emitted) { return emitted.fields <= kLargestToken; }

// Appends `text`, a space only where the output does not already end in one.
void appendCollapsed(std::string& out, std::string_view text) {
  std::size_t at = !out.empty() && out.back() == ' ' ? text.find_first_not_of(' ') : 0;
  while (at < text.size()) {
    const std::size_t space = text.find(' ', at);
    if (space == std::string_view::npos) {
      out.append(text, at);
      return;
    }
    out.append(text, at, space + 1 - at);
    at = text.find_first_not_of(' ', space + 1);
  }
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  for (std::size_t found; (found = text.find(from, at)) != std::string_view::npos; at = found + from.size()) {
    out.append(text, at, found - at);
    out.append(to);
  }
  out.append(text, at, std::string_view::npos);
  return out;
}

// Where each repaired mark stands in a sequence, mark by mark: mark m's places, in order, are
// at[start[m]] up to at[start[m + 1]]. Built from each place's mark (kMarks for none): one pass
// over the sequence, then one over the marks it found.
struct MarkPlaces {
  std::array<std::uint32_t, kMarks + 1> start{};
  std::vector<std::uint32_t> at;

  template <class MarkAt>
  MarkPlaces(std::size_t size, MarkAt markAt) {
    std::vector<std::uint32_t> found;
    for (std::size_t i = 0; i < size; ++i) {
      if (const std::size_t m = markAt(i); m < kMarks) {
        ++start[m + 1];
        found.push_back(static_cast<std::uint32_t>(i));
      }
    }
    for (std::size_t m = 0; m < kMarks; ++m) start[m + 1] += start[m];
    at.resize(found.size());
    std::array<std::uint32_t, kMarks> next;
    std::copy_n(start.begin(), kMarks, next.begin());
    for (const std::uint32_t i : found) at[next[markAt(i)]++] = i;
  }
  const std::uint32_t* begin(std::size_t m) const { return at.data() + start[m]; }
  const std::uint32_t* end(std::size_t m) const { return at.data() + start[m + 1]; }
};

// One scalar of the text being repaired: where its bytes are, its place in kRepairedMarks,
// whether the repair took it out (a space; a later mark may give it back) and the spaces the
// repair put after it.
struct Cell {
  char32_t scalar;
  std::uint32_t offset;
  std::uint32_t spaces;
  std::uint8_t length;
  std::uint8_t mark;
  bool removed;
};

// Whether the cell reads as exactly the scalar `c` now. (A removed space given back reads as a
// space, but no mark looks at it again: only its two neighbours' marks ever look at a cell.)
bool reads(const Cell& cell, char32_t c) { return !cell.removed && cell.spaces == 0 && cell.scalar == c; }

// Gives each mark of `text` the spaces its counterpart in `reference` has, after dropping the
// space before each . , ! ? ; and :. The text is read once into cells, the marks are repaired
// kind by kind in kRepairedMarks' order, and the cells are written out once with runs of
// spaces made one.
std::string repairSpacing(std::string_view text, std::string_view reference) {
  const std::u32string in = quillory::text::scalars(reference);
  std::vector<Cell> cells(text.size());
  std::size_t count = 0;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  for (std::int32_t i = 0; i < length;) {
    const std::int32_t start = i;
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    const char32_t scalar = c < 0 ? U'\uFFFD' : static_cast<char32_t>(c);
    if (count > 0 && cells[count - 1].scalar == U' ' && dropsSpaceBefore(scalar)) {
      --count;  // the space before this mark
    }
    cells[count++] = {scalar, static_cast<std::uint32_t>(start), 0, static_cast<std::uint8_t>(i - start),
                      static_cast<std::uint8_t>(markIndex(scalar)), false};
  }
  cells.resize(count);
  const MarkPlaces inPlaces(in.size(), [&](std::size_t i) { return markIndex(in[i]); });
  const MarkPlaces outPlaces(cells.size(), [&](std::size_t i) { return std::size_t{cells[i].mark}; });
  for (std::size_t m = 0; m < kMarks; ++m) {
    const auto cin = static_cast<std::size_t>(inPlaces.end(m) - inPlaces.begin(m));
    if (cin == 0) continue;
    const char32_t mark = static_cast<unsigned char>(kRepairedMarks[m]);
    const std::size_t cout = static_cast<std::size_t>(
        std::count_if(outPlaces.begin(m), outPlaces.end(m), [&](std::uint32_t k) { return reads(cells[k], mark); }));
    const std::uint32_t* counterpart = inPlaces.begin(m);
    for (const std::uint32_t* place = outPlaces.begin(m); place != outPlaces.end(m); ++place) {
      const std::size_t k = *place;
      if (!reads(cells[k], mark)) continue;
      if (counterpart == inPlaces.end(m)) break;
      const std::size_t j = *counterpart++;
      const bool hasLeft = k > 0 && j > 0;
      const bool hasRight = k + 1 < cells.size() && j + 1 < in.size();
      const bool accepted = (hasLeft && reads(cells[k - 1], in[j - 1])) ||
                            (hasRight && reads(cells[k + 1], in[j + 1])) || cin == cout;
      if (!accepted) continue;
      if (hasLeft) {
        Cell& left = cells[k - 1];
        if (reads(left, U' ') && in[j - 1] != U' ') {
          left.removed = true;
          left.spaces = 0;
        } else if (!reads(left, U' ') && in[j - 1] == U' ') {
          ++left.spaces;
        }
      }
      if (hasRight) {
        Cell& right = cells[k + 1];
        if (reads(right, U' ') && in[j + 1] != U' ') {
          right.removed = true;
          right.spaces = 0;
        } else if (!reads(right, U' ') && in[j + 1] == U' ') {
          ++cells[k].spaces;
        }
      }
    }
  }
  // A cell writes its bytes (three for U+FFFD, which may stand for one) and at most one space.
  std::string out(text.size() + 3 * cells.size(), '\0');
  char* const first = out.data();
  char* end = first;
  for (const Cell& cell : cells) {
    if (!cell.removed) {
      if (cell.scalar == U'\uFFFD') {
        end = std::copy_n("\xEF\xBF\xBD", 3, end);
      } else if (cell.length == 1) {
        if (cell.scalar != U' ' || end == first || end[-1] != ' ') *end++ = static_cast<char>(cell.scalar);
      } else {
        end = std::copy_n(text.data() + cell.offset, cell.length, end);
      }
    }
    if (cell.spaces > 0 && (end == first || end[-1] != ' ')) *end++ = ' ';
  }
  out.resize(static_cast<std::size_t>(end - first));
  return out;
}

// The field's serialisations after the emitted one, until one has a path or kMostTries were
// tried.
std::optional<std::string> laterOrders(const Grammar& verbalize, const std::string& key, const Val& value) {
  std::optional<std::string> spoken;
  std::size_t tries = 0;
  serialize_candidates({{key, value}}, [&](const std::string& candidate) {
    if (tries++ == 0) return false;  // the emitted order, tried first
    spoken = engine::apply(verbalize, candidate);
    return spoken.has_value() || tries >= kMostTries;
  });
  return spoken;
}

}  // namespace

std::optional<std::string> verbalize_token(const Grammar& verbalize, const std::string& key, const Val& value) {
  const Emitted emitted = emitted_serialization(key, value);
  if (!offered(emitted)) return std::nullopt;
  if (auto spoken = engine::apply(verbalize, emitted.serialisation)) return spoken;
  return laterOrders(verbalize, key, value);
}

std::string finish(const std::vector<std::string>& pieces, const Grammar* postprocess, std::string_view input,
                   std::string_view separator) {
  std::size_t size = 0;
  for (const auto& piece : pieces) size += piece.size() + separator.size();
  std::string joined;
  joined.reserve(size);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) appendCollapsed(joined, separator);
    appendCollapsed(joined, pieces[i]);
  }
  std::string text = quillory::text::trimmed(joined);
  if (postprocess) {
    if (auto polished = engine::apply(*postprocess, text)) text = std::move(*polished);
  }
  if (input.find("``") != std::string_view::npos && text.find("``") == std::string::npos) {
    return repairSpacing(text, replaceAll(input, "``", "\""));
  }
  return repairSpacing(text, input);
}

std::string normalize(const Grammar& classify, const Grammar& verbalize, const Grammar* postprocess,
                      std::string_view input, std::string_view separator) {
  const auto tagged = engine::apply(classify, input);
  if (!tagged) return std::string(input);
  std::vector<std::string> pieces;
  // The emitted order is the first candidate and nearly always taken: it is written as the token
  // is read. The token's lists are built only when it has no path.
  read_tagged_tokens(*tagged, [&](const ReadToken& token) {
    std::optional<std::string> spoken;
    if (offered(token.emitted)) spoken = engine::apply(verbalize, token.emitted.serialisation);
    if (!spoken) {
      const FieldList fields = parse_tagged_tokens(token.text);
      if (offered(token.emitted) && !fields.empty()) spoken = laterOrders(verbalize, fields.front().first, fields.front().second);
      if (!spoken) spoken = spoken_values(fields);
    }
    pieces.push_back(std::move(*spoken));
  });
  return finish(pieces, postprocess, input, separator);
}

}  // namespace textnorm::fst::driver
