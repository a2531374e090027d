#include "app/notes-window/WordDiff.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>

#include "platform/text/Unicode.h"

namespace quillory {
namespace {

using Kind = WordDiff::Part::Kind;
constexpr int kUnreached = INT_MAX;

// Both texts' words as small integers: equal (canonically equivalent) words share a number.
struct Words {
  std::vector<std::string_view> oldWords, newWords;
  std::vector<int> a, b;
};

Words numbered(std::string_view oldText, std::string_view newText) {
  Words words{text::splitAtWhiteSpace(oldText), text::splitAtWhiteSpace(newText), {}, {}};
  std::unordered_map<std::string, int> ids;
  auto number = [&](std::string_view word) {
    const bool ascii = std::all_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    std::string key = ascii ? std::string(word) : text::nfc(word);
    return ids.try_emplace(std::move(key), static_cast<int>(ids.size())).first->second;
  };
  for (std::string_view w : words.oldWords) words.a.push_back(number(w));
  for (std::string_view w : words.newWords) words.b.push_back(number(w));
  return words;
}

// One level of the search from the end: for every diagonal k = i - j, the least i from which the
// ends of both sequences can be reached with at most `edits` removals and additions. Along a
// diagonal that distance never grows, so every later point of the diagonal is within reach too.
struct Level {
  int lo = 0;
  std::vector<int> reach;
  int at(int k) const {
    return k < lo || k >= lo + static_cast<int>(reach.size()) ? kUnreached : reach[static_cast<std::size_t>(k - lo)];
  }
};

class SuffixSearch {
 public:
  SuffixSearch(const std::vector<int>& a, const std::vector<int>& b)
      : a_(a), b_(b), m_(static_cast<int>(a.size())), n_(static_cast<int>(b.size())), end_(m_ - n_) {}

  Level first() const { return Level{end_, {slide(m_, end_)}}; }

  Level next(const Level& prev, int edits) const {
    Level out;
    out.lo = std::max(end_ - edits, -n_);
    const int hi = std::min(end_ + edits, m_);
    out.reach.resize(static_cast<std::size_t>(hi - out.lo + 1));
    for (int k = out.lo; k <= hi; ++k) {
      int best = prev.at(k);
      // The distance from a point of diagonal k has the parity of end - k: only those diagonals
      // move at this level; the others keep what the level before reached.
      if (((end_ - k - edits) & 1) == 0) {
        const int removal = prev.at(k + 1);  // remove a[i], then go on from (i + 1, j)
        if (removal != kUnreached && removal >= 1) best = std::min(best, removal - 1);
        const int addition = prev.at(k - 1);  // add b[j], then go on from (i, j + 1)
        if (addition != kUnreached && addition - k >= 0) best = std::min(best, addition);
        if (best != kUnreached) best = slide(best, k);
      }
      out.reach[static_cast<std::size_t>(k - out.lo)] = best;
    }
    return out;
  }

  bool reachesStart(const Level& level) const { return level.at(0) == 0; }

 private:
  // Follows equal words backwards along diagonal k from row i.
  int slide(int i, int k) const {
    int j = i - k;
    while (i > 0 && j > 0 && a_[static_cast<std::size_t>(i - 1)] == b_[static_cast<std::size_t>(j - 1)]) {
      --i;
      --j;
    }
    return i;
  }

  const std::vector<int>& a_;
  const std::vector<int>& b_;
  int m_, n_, end_;
};

// The levels 0..D of the search, kept as every `stride`-th level plus the block of levels in use;
// the walk asks for levels in falling order, and each block is computed again from its
// checkpoint when the walk gets there.
class LevelStore {
 public:
  explicit LevelStore(const SuffixSearch& search) : search_(search) {
    Level level = search_.first();
    checkpoints_.push_back(level);
    while (!search_.reachesStart(level)) {
      ++distance_;
      level = search_.next(level, distance_);
      // Keep about sqrt(D) checkpoints: double the stride whenever there are too many.
      if (distance_ % stride_ == 0) checkpoints_.push_back(level);
      if (checkpoints_.size() > 2 * static_cast<std::size_t>(std::sqrt(distance_)) + 4) thin();
    }
  }

  int distance() const { return distance_; }

  const Level& level(int edits) {
    if (block_.empty() || edits < blockStart_ || edits >= blockStart_ + static_cast<int>(block_.size())) {
      blockStart_ = edits / stride_ * stride_;
      block_.assign(1, checkpoints_[static_cast<std::size_t>(blockStart_ / stride_)]);
      for (int e = blockStart_ + 1; e < blockStart_ + stride_ && e <= distance_; ++e) {
        block_.push_back(search_.next(block_.back(), e));
      }
    }
    return block_[static_cast<std::size_t>(edits - blockStart_)];
  }

 private:
  void thin() {
    std::vector<Level> kept;
    for (std::size_t i = 0; i < checkpoints_.size(); i += 2) kept.push_back(std::move(checkpoints_[i]));
    checkpoints_ = std::move(kept);
    stride_ *= 2;
  }

  const SuffixSearch& search_;
  int distance_ = 0;
  int stride_ = 1;
  std::vector<Level> checkpoints_;  // level stride_ * i at index i
  int blockStart_ = 0;
  std::vector<Level> block_;
};

}  // namespace

std::vector<WordDiff::Part> WordDiff::diff(std::string_view oldText, std::string_view newText, std::size_t limit) {
  const Words words = numbered(oldText, newText);
  const std::size_t m = words.a.size();
  const std::size_t n = words.b.size();
  std::vector<Part> parts;
  parts.reserve(m + n);
  auto append = [&](Kind kind, std::string_view word) { parts.push_back(Part{kind, std::string(word)}); };
  if (m > limit || n > limit) {
    for (std::string_view w : words.oldWords) append(Kind::removed, w);
    for (std::string_view w : words.newWords) append(Kind::added, w);
    return parts;
  }

  const SuffixSearch search(words.a, words.b);
  LevelStore levels(search);
  // Walk from the start. Off a match, (i, j) is `edits` away from the end and one of its two
  // neighbours is one closer: remove a[i] whenever (i + 1, j) is, else add b[j].
  std::size_t i = 0, j = 0;
  int edits = levels.distance();
  while (i < m && j < n) {
    if (words.a[i] == words.b[j]) {
      append(Kind::same, words.oldWords[i]);
      ++i;
      ++j;
      continue;
    }
    const int k = static_cast<int>(i) - static_cast<int>(j);
    const int reach = levels.level(edits - 1).at(k + 1);
    if (reach != kUnreached && static_cast<int>(i) + 1 >= reach) {
      append(Kind::removed, words.oldWords[i++]);
    } else {
      append(Kind::added, words.newWords[j++]);
    }
    --edits;
  }
  for (; i < m; ++i) append(Kind::removed, words.oldWords[i]);
  for (; j < n; ++j) append(Kind::added, words.newWords[j]);
  return parts;
}

}  // namespace quillory
