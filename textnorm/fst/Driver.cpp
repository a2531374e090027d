#include "textnorm/fst/Driver.h"

#include "platform/text/Unicode.h"
#include "textnorm/fst/Engine.h"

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

std::size_t fieldCount(const FieldList& fields) {
  std::size_t count = fields.size();
  for (const auto& field : fields) {
    if (field.second.kind == Val::Kind::nested) count += fieldCount(field.second.fields);
  }
  return count;
}

// Appends the serialisation of a field in the order its lists were emitted: the first candidate
// serialize_candidates offers.
void appendEmitted(std::string& out, const std::string& key, const Val& value) {
  switch (value.kind) {
    case Val::Kind::text:
      out.append(key).append(": \"").append(value.text).append("\" ");
      return;
    case Val::Kind::flag:
      out.append(key).append(": true ");
      return;
    case Val::Kind::nested:
      out.append(" ").append(key).append(" { ");
      for (const auto& [innerKey, innerValue] : value.fields) appendEmitted(out, innerKey, innerValue);
      out.append(" } ");
      return;
  }
}

// Appends `text`, a space only where the output does not already end in one.
void appendCollapsed(std::string& out, std::string_view text) {
  for (const char c : text) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out.push_back(c);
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
// at[start[m]] up to at[start[m + 1]].
struct MarkPlaces {
  std::array<std::uint32_t, kMarks + 1> start{};
  std::vector<std::uint32_t> at;

  template <class ScalarAt>
  MarkPlaces(std::size_t size, ScalarAt scalarAt) {
    for (std::size_t i = 0; i < size; ++i) {
      if (const std::size_t m = markIndex(scalarAt(i)); m < kMarks) ++start[m + 1];
    }
    for (std::size_t m = 0; m < kMarks; ++m) start[m + 1] += start[m];
    at.resize(start[kMarks]);
    std::array<std::uint32_t, kMarks> next;
    std::copy_n(start.begin(), kMarks, next.begin());
    for (std::size_t i = 0; i < size; ++i) {
      if (const std::size_t m = markIndex(scalarAt(i)); m < kMarks) at[next[m]++] = static_cast<std::uint32_t>(i);
    }
  }
  const std::uint32_t* begin(std::size_t m) const { return at.data() + start[m]; }
  const std::uint32_t* end(std::size_t m) const { return at.data() + start[m + 1]; }
};

// One scalar of the text being repaired: where its bytes are, whether the repair took it out (a
// space; a later mark may give it back) and the spaces the repair put after it.
struct Cell {
  char32_t scalar;
  std::uint32_t offset;
  std::uint32_t spaces;
  std::uint8_t length;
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
  const std::vector<quillory::text::ScalarAt> scalars = quillory::text::scalarsWithOffsets(text);
  std::vector<Cell> cells;
  cells.reserve(scalars.size());
  for (std::size_t i = 0; i < scalars.size(); ++i) {
    const auto& at = scalars[i];
    if (at.scalar == U' ' && i + 1 < scalars.size() &&
        std::u32string_view(U".,!?;:").find(scalars[i + 1].scalar) != std::u32string_view::npos) {
      continue;
    }
    cells.push_back({at.scalar, static_cast<std::uint32_t>(at.offset), 0, static_cast<std::uint8_t>(at.length), false});
  }
  const MarkPlaces inPlaces(in.size(), [&](std::size_t i) { return in[i]; });
  const MarkPlaces outPlaces(cells.size(), [&](std::size_t i) { return cells[i].scalar; });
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
  std::string out;
  out.reserve(text.size() + 16);
  for (const Cell& cell : cells) {
    if (!cell.removed) {
      if (cell.scalar == U'\uFFFD') {
        out += "\xEF\xBF\xBD";
      } else if (cell.length == 1) {
        if (cell.scalar != U' ' || out.empty() || out.back() != ' ') out.push_back(static_cast<char>(cell.scalar));
      } else {
        out.append(text, cell.offset, cell.length);
      }
    }
    if (cell.spaces > 0 && (out.empty() || out.back() != ' ')) out.push_back(' ');
  }
  return out;
}

}  // namespace

std::optional<std::string> verbalize_token(const Grammar& verbalize, const std::string& key, const Val& value) {
  if (1 + (value.kind == Val::Kind::nested ? fieldCount(value.fields) : 0) > kLargestToken) return std::nullopt;
  // The emitted order is the first candidate and nearly always taken: it is written straight
  // into one string; the other orders are made only when it has no path.
  std::string emitted;
  emitted.reserve(128);
  appendEmitted(emitted, key, value);
  std::optional<std::string> spoken = engine::apply(verbalize, emitted);
  if (spoken) return spoken;
  std::size_t tries = 0;
  serialize_candidates({{key, value}}, [&](const std::string& candidate) {
    if (tries++ == 0) return false;  // the emitted order, tried above
    spoken = engine::apply(verbalize, candidate);
    return spoken.has_value() || tries >= kMostTries;
  });
  return spoken;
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
  read_tagged_tokens(*tagged, [&](std::string&& key, Val&& value) {
    auto spoken = verbalize_token(verbalize, key, value);
    if (!spoken) spoken = spoken_values({{std::move(key), std::move(value)}});
    pieces.push_back(std::move(*spoken));
  });
  return finish(pieces, postprocess, input, separator);
}

}  // namespace textnorm::fst::driver
