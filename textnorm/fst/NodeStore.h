#pragma once
// The back-pointers of the engine's best-path searches: one node a step a path took (the byte it
// wrote and the node of the step before), kept in blocks of a fixed size, five bytes a node.
// Growing allocates a block and moves nothing, so an index stays valid and no old and new buffer
// are ever held at once; a compaction keeps the nodes that given nodes lead back to, in their
// order, and frees the blocks past them. A compaction marks what is led back to in one sweep from
// the newest 64 nodes down, each marked node marking its back, then moves what is kept in order:
// it reads the nodes it keeps and no others, and needs two bits a node and one count for 64 beside
// it. A back nearly always lies in an earlier 64, which the sweep reaches later, so the nodes of
// one 64 are read independently of each other, where following each path back would wait on every
// load before the next; a back in the same 64, or after its node, is followed at once. A
// compaction of the newer nodes alone (those from a given node on, which older nodes never lead
// back to) leaves the older ones as they are and follows the paths only as far as the newer nodes
// go.
#include <cstdint>
#include <string>
#include <vector>

namespace textnorm::fst::engine {

inline constexpr int kNoNode = -1;

class NodeStore {
 public:
  static constexpr int kBlockShift = 14;
  static constexpr int kNodesPerBlock = 1 << kBlockShift;
  struct Block {
    int back[kNodesPerBlock];  // the node of the step before (kNoNode: the path's start)
    unsigned char byte[kNodesPerBlock];
  };
  // The blocks, for loops that keep them in a local; valid until the store grows or shrinks.
  using Blocks = Block* const*;

  NodeStore() = default;
  NodeStore(const NodeStore&) = delete;
  NodeStore& operator=(const NodeStore&) = delete;
  ~NodeStore();

  Blocks blocks() const { return blocks_.data(); }
  static int backOf(Blocks blocks, int node) { return blocks[node >> kBlockShift]->back[node & (kNodesPerBlock - 1)]; }
  static unsigned char byteOf(Blocks blocks, int node) {
    return blocks[node >> kBlockShift]->byte[node & (kNodesPerBlock - 1)];
  }
  static void set(Blocks blocks, int node, int back, unsigned char byte) {
    Block& block = *blocks[node >> kBlockShift];
    block.back[node & (kNodesPerBlock - 1)] = back;
    block.byte[node & (kNodesPerBlock - 1)] = byte;
  }
  int back(int node) const { return backOf(blocks(), node); }
  unsigned char byte(int node) const { return byteOf(blocks(), node); }
  void set(int node, int back, unsigned char byte) { set(blocks(), node, back, byte); }

  int capacity() const { return static_cast<int>(blocks_.size()) << kBlockShift; }
  // Room for the first `count` nodes.
  void reserve(int count);
  // Frees the blocks past those the first `count` nodes need, and the compaction's tables.
  void shrink(int count);

  // A compaction of the first `count` nodes, or of those from `from` on (a multiple of 64, in a
  // store where every node's back comes before it; the nodes before it stay where they are):
  // `lead` for every node a search state leads back to (kNoNode for a state at the start), then
  // `compact`, then `moved` for each of those nodes. A back may come after its node only when no
  // trunk is asked for.
  void startCompaction(int count, int from = 0);
  void lead(int node) {
    if (node < from_) {
      startRefs_ += node == kNoNode;
      return;
    }
    const int w = (node >> 6) - firstWord_;
    const std::uint64_t bit = std::uint64_t{1} << (node & 63);
    shared_[w] |= live_[w] & bit;
    live_[w] |= bit;
  }
  // Keeps the nodes led back to, in their order, and returns the store's count of nodes after it
  // (those before `from` and those kept). With `trunk`, in a compaction of the whole store, the
  // nodes that every path led back to passes through, from the start up to where two paths part,
  // are written to it (their bytes) and dropped instead.
  int compact(std::string* trunk);
  // Where a node led back to is now; kNoNode for a dropped trunk node (the path starts after it).
  int moved(int node) const { return node == kNoNode || node == lastTrunk_ ? kNoNode : keptBefore(node); }
  // After a compaction, the nodes it kept (not those it wrote out) of those before `node`.
  int keptBefore(int node) const {
    if (node < from_) return node;
    const int w = (node >> 6) - firstWord_;
    return before_[w] + __builtin_popcountll(live_[w] & ((std::uint64_t{1} << (node & 63)) - 1));
  }

 private:
  void freeBlocksPast(int count);
  // Marks every node a marked node leads back to; for a trunk, also those led back to twice, and
  // counts the paths that reach the start.
  template <bool kForTrunk>
  void markBacks();

  std::vector<Block*> blocks_;
  int from_ = 0;  // the nodes being compacted are those from `from_` on
  int firstWord_ = 0;  // the 64 of `from_`, the first the tables below hold
  std::vector<std::uint64_t> live_;    // led back to
  std::vector<std::uint64_t> shared_;  // led back to from two places or more
  std::vector<int> before_;            // nodes kept before each 64
  int startRefs_ = 0;                  // states and nodes at the start of their path
  int lastTrunk_ = kNoNode;
};

}  // namespace textnorm::fst::engine
