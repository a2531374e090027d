#include "textnorm/fst/NodeStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace textnorm::fst::engine {
namespace {

constexpr int kBlock = NodeStore::kNodesPerBlock;

// The bytes of the path that ends at `node`, from its start ("loops" for a path that never does).
std::string pathTo(const NodeStore& store, int node) {
  std::string out;
  for (int n = node; n != kNoNode; n = store.back(n)) {
    if (n < 0 || n >= store.capacity() || static_cast<int>(out.size()) > store.capacity()) return "loops";
    out.push_back(static_cast<char>(store.byte(n)));
  }
  std::reverse(out.begin(), out.end());
  return out;
}

TEST(NodeStore, ACompactionKeepsEveryPathLedBackToAndOnlyThose) {
  // Nodes in interleaved chains (each node's back `ways` nodes before it), the paths ending at
  // some chains' last nodes led back to; the other chains are dropped.
  const struct {
    const char* what;
    int count, ways;
    std::vector<int> leads;  // counted back from the last node
  } cases[] = {
      {"a block's nodes, a path ending on its last node", kBlock, 2, {0, 1}},
      {"two blocks exactly, all kept: the kept nodes end on a block's end", 2 * kBlock, 2, {0, 1}},
      {"chains across a block edge, one in four dropped", kBlock + 100, 4, {0, 1, 3}},
      {"three blocks, the last begun, half dropped", 2 * kBlock + 1, 2, {1}},
      {"one past a 64", 65, 2, {0}},
      {"one short of a 64", 63, 3, {0, 2}},
      {"a path ending on the node before a block's edge", kBlock + 1, 2, {1}},
  };
  for (const auto& c : cases) {
    NodeStore store;
    store.reserve(c.count);
    EXPECT_EQ(store.capacity(), (c.count + kBlock - 1) / kBlock * kBlock) << c.what << ": no block past those asked for";
    for (int n = 0; n < c.count; ++n) store.set(n, n < c.ways ? kNoNode : n - c.ways, 'a' + n % 26);
    std::vector<int> ends;
    std::vector<std::string> paths;
    std::set<int> chains;
    for (const int back : c.leads) {
      ends.push_back(c.count - 1 - back);
      paths.push_back(pathTo(store, ends.back()));
      chains.insert(ends.back() % c.ways);
    }
    int expected = 0;
    for (int n = 0; n < c.count; ++n) expected += chains.count(n % c.ways) > 0;

    store.startCompaction(c.count);
    for (const int end : ends) store.lead(end);
    const int kept = store.compact(nullptr);
    EXPECT_EQ(kept, expected) << c.what;
    EXPECT_EQ(store.capacity(), (kept + kBlock - 1) / kBlock * kBlock) << c.what << ": the blocks past the kept nodes freed";
    for (std::size_t k = 0; k < ends.size(); ++k) {
      const int moved = store.moved(ends[k]);
      EXPECT_LT(moved, kept) << c.what;
      EXPECT_EQ(pathTo(store, moved), paths[k]) << c.what << ", path " << k;
    }
  }
}

TEST(NodeStore, TheBytesEveryPathSharesAreWrittenOutAndTheirNodesDropped) {
  // One chain of `shared` nodes, then two chains from its last node, with a dead branch off the
  // shared part.
  for (const int shared : {1, 63, 64, kBlock - 1, kBlock, kBlock + 1}) {
    NodeStore store;
    const int count = shared + 1 + 2 * 30;
    store.reserve(count);
    for (int n = 0; n < shared; ++n) store.set(n, n - 1, 'a' + n % 26);
    store.set(shared, shared / 2, '!');  // off the shared chain, led back to by nothing
    int a = shared - 1, b = shared - 1;
    for (int n = shared + 1; n < count; n += 2) {
      store.set(n, a, 'x');
      store.set(n + 1, b, 'y');
      a = n;
      b = n + 1;
    }
    const std::string before = pathTo(store, a), other = pathTo(store, b);
    store.startCompaction(count);
    store.lead(a);
    store.lead(b);
    store.lead(b);  // two states at one node
    std::string trunk = "so far:";
    const int kept = store.compact(&trunk);
    EXPECT_EQ(trunk, "so far:" + before.substr(0, shared)) << shared;
    EXPECT_EQ(kept, 60) << shared;
    EXPECT_EQ(trunk.substr(7) + pathTo(store, store.moved(a)), before) << shared;
    EXPECT_EQ(trunk.substr(7) + pathTo(store, store.moved(b)), other) << shared;
  }
}

TEST(NodeStore, NoTrunkWhenTwoPathsStartApartOrNoneIsAsked) {
  NodeStore store;
  store.reserve(4);
  store.set(0, kNoNode, 'a');
  store.set(1, 0, 'b');
  store.set(2, kNoNode, 'c');
  store.set(3, 1, 'd');
  store.startCompaction(4);
  store.lead(3);
  store.lead(2);
  std::string trunk;
  EXPECT_EQ(store.compact(&trunk), 4);
  EXPECT_EQ(trunk, "");
  EXPECT_EQ(pathTo(store, store.moved(3)), "abd");

  // A state at the start counts as a path of its own.
  store.set(0, kNoNode, 'a');
  store.startCompaction(1);
  store.lead(0);
  store.lead(kNoNode);
  EXPECT_EQ(store.compact(&trunk), 1);
  EXPECT_EQ(trunk, "");
  EXPECT_EQ(store.moved(kNoNode), kNoNode);

  // One path and no trunk asked for: every node kept.
  store.startCompaction(1);
  store.lead(0);
  EXPECT_EQ(store.compact(nullptr), 1);
  EXPECT_EQ(store.moved(0), 0);
}

TEST(NodeStore, PathsWhoseBacksComeLaterAreFollowedThemselves) {
  // 0 <- 3 <- 1 and 2 <- 4 <- 5 across a 64 and a block edge: a back after its node. Besides,
  // backs after their nodes that only the path leads to: 4 <- 120 <- 5 (in a later 64) and
  // 8 <- 6 (in the same 64).
  for (const int at : {0, 62, kBlock - 2}) {
    NodeStore store;
    store.reserve(at + 200);
    for (int n = 0; n < at; ++n) store.set(n, kNoNode, '-');
    store.set(at, kNoNode, 'a');
    store.set(at + 3, at, 'b');
    store.set(at + 1, at + 3, 'c');
    store.set(at + 2, kNoNode, 'x');
    store.set(at + 150, at + 2, 'y');
    store.set(at + 199, at + 150, 'z');
    store.set(at + 4, kNoNode, 'p');
    store.set(at + 120, at + 4, 'q');
    store.set(at + 5, at + 120, 'r');
    store.set(at + 8, kNoNode, 's');
    store.set(at + 6, at + 8, 't');
    store.startCompaction(at + 200);
    store.lead(at + 1);
    store.lead(at + 199);
    store.lead(at + 3);  // on a path led already
    store.lead(at + 5);
    store.lead(at + 6);
    std::string trunk;
    EXPECT_EQ(store.compact(&trunk), 11) << at;
    EXPECT_EQ(trunk, "") << at;
    EXPECT_EQ(pathTo(store, store.moved(at + 1)), "abc") << at;
    EXPECT_EQ(pathTo(store, store.moved(at + 199)), "xyz") << at;
    EXPECT_EQ(pathTo(store, store.moved(at + 3)), "ab") << at;
    EXPECT_EQ(pathTo(store, store.moved(at + 5)), "pqr") << at;
    EXPECT_EQ(pathTo(store, store.moved(at + 6)), "st") << at;
  }
}

TEST(NodeStore, ACompactionOfTheNewerNodesLeavesTheOlderWhereTheyAre) {
  // Older nodes: two chains from the start, only one of them led back to. Newer nodes: chains in
  // threes, the first and second led back to and leading into the older led chain, the third
  // into the older dead one and dropped. Every older node stays, led back to or not.
  for (const int from : {64, 128, kBlock - 64, kBlock, kBlock + 64}) {
    for (const int newer : {3, 64 * 3, kBlock + 1}) {
      NodeStore store;
      const int count = from + newer;
      store.reserve(count);
      for (int n = 0; n < from; ++n) store.set(n, n < 2 ? kNoNode : n - 2, 'a' + n % 26);
      for (int n = from; n < count; ++n) store.set(n, n - from < 3 ? from - 2 + (n - from == 2) : n - 3, '0' + n % 10);
      const auto lastOf = [&](int chain) { return from + chain + 3 * ((newer - 1 - chain) / 3); };
      const int a = lastOf(0), b = lastOf(1);
      const std::string pathA = pathTo(store, a), pathB = pathTo(store, b), older = pathTo(store, from - 1);
      store.startCompaction(count, from);
      store.lead(a);
      store.lead(b);
      const int kept = store.compact(nullptr);
      const int keptNewer = (newer + 2) / 3 + (newer + 1) / 3;
      EXPECT_EQ(kept, from + keptNewer) << from << " " << newer;
      EXPECT_EQ(store.capacity(), (kept + kBlock - 1) / kBlock * kBlock) << from << " " << newer;
      EXPECT_EQ(store.moved(from - 1), from - 1);
      EXPECT_EQ(pathTo(store, from - 1), older) << "an older node led back to by nothing stays";
      EXPECT_LT(store.moved(b), kept);
      EXPECT_EQ(pathTo(store, store.moved(a)), pathA) << from << " " << newer;
      EXPECT_EQ(pathTo(store, store.moved(b)), pathB) << from << " " << newer;
      EXPECT_EQ(store.moved(kNoNode), kNoNode);
    }
  }
}

}  // namespace
}  // namespace textnorm::fst::engine
