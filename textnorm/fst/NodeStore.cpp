#include "textnorm/fst/NodeStore.h"

#include <algorithm>

// A compaction counts the bits below each node it keeps: built once more with the processor's
// instruction for that, chosen when the program loads.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QUILLORY_BIT_COUNT_CLONES [[gnu::target_clones("popcnt", "default")]]
#else
#define QUILLORY_BIT_COUNT_CLONES
#endif

namespace textnorm::fst::engine {
NodeStore::~NodeStore() {
  for (Block* block : blocks_) delete block;
}

void NodeStore::reserve(int count) {
  while (capacity() < count) blocks_.push_back(new Block);
}

void NodeStore::freeBlocksPast(int count) {
  const std::size_t needed = (static_cast<std::size_t>(count) + kNodesPerBlock - 1) >> kBlockShift;
  while (blocks_.size() > needed) {
    delete blocks_.back();
    blocks_.pop_back();
  }
}

void NodeStore::shrink(int count) {
  freeBlocksPast(count);
  std::vector<std::uint64_t>().swap(live_);
  std::vector<std::uint64_t>().swap(shared_);
  std::vector<int>().swap(before_);
}

void NodeStore::startCompaction(int count, int from) {
  from_ = from;
  firstWord_ = from >> 6;
  const std::size_t words = ((static_cast<std::size_t>(count) + 63) >> 6) - static_cast<std::size_t>(firstWord_);
  live_.assign(words, 0);
  shared_.assign(words, 0);
  before_.resize(words);
  startRefs_ = 0;
  lastTrunk_ = kNoNode;
}

template <bool kForTrunk>
void NodeStore::markBacks() {
  const Blocks blocks = blocks_.data();
  std::uint64_t* live = live_.data();
  std::uint64_t* shared = shared_.data();
  int starts = 0;
  for (int w = static_cast<int>(live_.size()) - 1; w >= 0; --w) {
    const int node0 = (w + firstWord_) << 6;
    const int* backs = blocks[node0 >> kBlockShift]->back + (node0 & (kNodesPerBlock - 1));
    for (std::uint64_t bits = live[w]; bits != 0; bits &= bits - 1) {
      int back = backs[__builtin_ctzll(bits)];
      while (back >= from_) {
        const int to = (back >> 6) - firstWord_;
        const std::uint64_t mark = std::uint64_t{1} << (back & 63);
        const std::uint64_t was = live[to];
        if constexpr (kForTrunk) shared[to] |= was & mark;
        live[to] = was | mark;
        if (to < w || (was & mark) != 0) break;
        // Newly marked in this 64 or one the sweep has passed: its path followed now, down to
        // where the sweep is.
        back = backOf(blocks, back);
      }
      if constexpr (kForTrunk) starts += back == kNoNode;
    }
  }
  startRefs_ += starts;
}

QUILLORY_BIT_COUNT_CLONES int NodeStore::compact(std::string* trunk) {
  const Blocks blocks = blocks_.data();
  const int words = static_cast<int>(live_.size());
  std::uint64_t* live = live_.data();
  const std::uint64_t* shared = shared_.data();
  if (trunk != nullptr) {
    markBacks<true>();
  } else {
    markBacks<false>();
  }
  // The trunk: from the start's only successor, each node's only successor, up to and with the
  // first node that two lead to. In index order, as a node comes after its back.
  int tip = kNoNode, last = kNoNode;
  bool open = trunk != nullptr && from_ == 0 && startRefs_ == 1;
  // A back may come after its node: every 64's count is known before the first is moved.
  int* before = before_.data();
  int total = from_;
  for (int w = 0; w < words; ++w) {
    before[w] = total;
    total += __builtin_popcountll(live[w]);
  }
  // As `moved`, with the trunk written out so far (a node before `from_`, and so the start, stays).
  const auto moved = [&](int node) { return node == last ? kNoNode : keptBefore(node); };
  // The kept nodes are written from `from_` on, each where it is or before: never past one not
  // yet read.
  int kept = from_;
  for (int w = 0; w < words; ++w) {
    before[w] = kept;
    const int node0 = (w + firstWord_) << 6;
    const Block& block = *blocks[node0 >> kBlockShift];
    const int first = node0 & (kNodesPerBlock - 1);
    const auto keep = [&](int bit) { set(blocks, kept++, moved(block.back[first + bit]), block.byte[first + bit]); };
    std::uint64_t bits = live[w];
    for (; open && bits != 0; bits &= bits - 1) {
      const int bit = __builtin_ctzll(bits);
      if (block.back[first + bit] != tip) {
        keep(bit);
        continue;
      }
      trunk->push_back(static_cast<char>(block.byte[first + bit]));
      live[w] &= ~(std::uint64_t{1} << bit);
      tip = last = node0 + bit;
      open = !(shared[w] >> bit & 1);
    }
    for (; bits != 0; bits &= bits - 1) keep(__builtin_ctzll(bits));
  }
  lastTrunk_ = last;
  freeBlocksPast(kept);
  return kept;
}

}  // namespace textnorm::fst::engine
