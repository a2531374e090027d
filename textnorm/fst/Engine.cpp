#include "textnorm/fst/Engine.h"

#include "textnorm/fst/CostShift.h"
#include "textnorm/fst/GrammarArchive.h"
#include "textnorm/fst/NodeStore.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>
#include <vector>

namespace textnorm::fst::engine {
namespace {

using ::fst::StdArc;
constexpr int kNone = -1;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// A search keeps the store's first blocks for its next call, up to this many nodes.
constexpr int kNodesKeptBetweenCalls = 1 << 16;

// The arcs of a grammar state, in place: those that read nothing come first (arcs are sorted by
// input label).
struct StateArcs {
  const StdArc* arcs = nullptr;
  int state = 0;
  int count = 0;
  int epsilons = 0;
};

StateArcs arcsOf(const Grammar& grammar, int state) {
  ::fst::ArcIteratorData<StdArc> data;
  grammar.InitArcIterator(state, &data);
  StateArcs out{data.arcs, state, static_cast<int>(data.narcs), 0};
  // Counted one by one: a state has few of them, and whoever asks goes through them all.
  while (out.epsilons < out.count && out.arcs[out.epsilons].ilabel == 0) ++out.epsilons;
  return out;
}

// Takes the layer's shift from every cost of its entries, once they are all known (see
// `CostShift.h`): both searches do, at the same points, so their costs stay alike.
template <typename Entries>
void shiftCosts(Entries* entries, int size) {
  float best = kInfinity;
  for (int k = 0; k < size; ++k) best = std::min(best, entries[k].distance);
  const float shift = cost_shift(best);
  if (shift == 0) return;
  for (int k = 0; k < size; ++k) entries[k].distance -= shift;
}

// When a relaxation came, in the order the lazy composition's depth-first relaxation made it:
// the rank of the previous layer's state it came from (or that found the group of the layer's
// state it came from), then 0 for an arc that read the byte or 1 + the layer's own rank of the
// state for one that read nothing, then the arc's position. Earlier wins a tie.
struct Order {
  int major = INT_MIN;
  int minor = 0;
  int arc = 0;
  bool operator<(const Order& other) const {
    if (major != other.major) return major < other.major;
    if (minor != other.minor) return minor < other.minor;
    return arc < other.arc;
  }
};

// One state of the composition in the current layer: a grammar state after the layer's bytes.
struct Entry {
  int known = 0;         // its grammar state, as the call numbered it
  StateArcs out;
  float distance = kInfinity;
  Order order;           // when its best relaxation came
  int back = kNoNode;    // the node that relaxation came from
  int label = 0;         // and its output label
  int finder = kNone;    // the previous layer's entry whose byte arc found the root of its group
  int rank = 0;          // its place in the layer's relaxation order
  int discovered = -1;   // events of the layer's depth-first search
  int finished = -1;
  int discoveredIndex = 0;
  Order firstSeen{INT_MAX, 0, 0};  // for the last layer: when the composition numbered it
};

// Layered best path over the composition of the text's bytes with the grammar. Each layer
// holds the grammar states reached after so many bytes; the arcs that read nothing are relaxed
// inside the layer, the next byte's arcs (found by binary search) lead into the next. Only the
// back-pointers are kept from one layer to the next, and those no state of the current layer
// leads back to are dropped now and then.
//
// The ties are broken as the lazy composition's relaxation broke them, state by state in
// reverse depth-first finishing order, children in arc order (those that read nothing first),
// and among final states of equal cost the one it numbered first. Within a layer that order is
// a depth-first search over the arcs that read nothing, from the states the byte arcs found, in
// the order they found them; and the previous layer's states find them in finishing order.
//
// One search per thread is kept and reused, so that a call allocates nothing once the thread
// has made one of its size.
class LayeredSearch {
 public:
  [[gnu::noipa]] std::optional<std::string> run(const Grammar& grammar, std::string_view text) {
    grammar_ = &grammar;
    if (seen_.size() < static_cast<std::size_t>(grammar.NumStates())) seen_.resize(grammar.NumStates(), kNone);
    size_ = 0;
    nodeCount_ = 0;
    liveAfterCompaction_ = 0;
    auto output = search(text);
    for (const Known& known : known_) seen_[known.arcs.state] = kNone;
    known_.clear();
    targets_.clear();
    nodes_.shrink(kNodesKeptBetweenCalls);
    return output;
  }

 private:
  std::optional<std::string> search(std::string_view text) {
    const int start = grammar_->Start();
    bool last = text.empty();
    Entry& first = entry(knownOf(start), kNone);
    first.distance = 0;
    first.firstSeen = Order{};
    finishLayer(last);
    for (std::size_t i = 0; i < text.size(); ++i) {
      last = i + 1 == text.size();
      if (!advance(static_cast<unsigned char>(text[i]), last)) return std::nullopt;
      finishLayer(last);
      if (!last) compactIfDue();
    }
    return bestOutput();
  }

  // The call's number of a grammar state, its arcs read when the call first reaches it.
  int knownOf(int state) {
    int& known = seen_[state];
    if (known == kNone) {
      known = static_cast<int>(known_.size());
      const StateArcs arcs = arcsOf(*grammar_, state);
      known_.push_back(Known{arcs, static_cast<int>(targets_.size()), kNone});
      targets_.resize(targets_.size() + arcs.count, kNone);
    }
    return known;
  }

  // The call's number of the state an arc of a known state leads to.
  int target(int known, int position) {
    const int at = known_[known].targets + position;
    if (targets_[at] == kNone) {
      const int found = knownOf(known_[known].arcs.arcs[position].nextstate);
      targets_[at] = found;
    }
    return targets_[at];
  }

  Entry& entry(int known, int finder) {
    int& slot = known_[known].slot;
    if (slot == kNone) {
      if (static_cast<std::size_t>(size_) == current_.size()) current_.resize(2 * current_.size() + 64);
      slot = size_++;
      Entry& added = current_[slot];
      added = Entry{};
      added.known = known;
      added.out = known_[known].arcs;
      added.finder = finder;
    }
    return current_[slot];
  }

  static void offer(Entry& to, float through, const Order& order, int back, int label) {
    if (through < to.distance || (through == to.distance && through != kInfinity && order < to.order)) {
      to.distance = through;
      to.order = order;
      to.back = back;
      to.label = label;
    }
  }

  // The arcs that read `byte` from the previous layer's states, in finishing order.
  bool advance(unsigned char byte, bool last) {
    for (int k = 0; k < size_; ++k) known_[current_[k].known].slot = kNone;
    previous_.swap(current_);
    size_ = 0;
    for (const int p : finishing_) {
      const Entry& from = previous_[p];
      const StateArcs& out = from.out;
      const StdArc* begin = out.arcs + out.epsilons;
      const StdArc* end = out.arcs + out.count;
      const StdArc* arc = std::lower_bound(begin, end, static_cast<int>(byte),
                                           [](const StdArc& a, int label) { return a.ilabel < label; });
      for (; arc != end && arc->ilabel == byte; ++arc) {
        const int position = static_cast<int>(arc - out.arcs);
        Entry& to = entry(target(from.known, position), p);
        if (last) to.firstSeen = std::min(to.firstSeen, Order{2 * from.discovered, 0, position});
        if (from.distance != kInfinity) {
          offer(to, from.distance + arc->weight.Value(), Order{from.rank, 0, position}, previousBase_ + p, arc->olabel);
        }
      }
    }
    return size_ > 0;
  }

  // The depth-first search over the arcs that read nothing, the relaxation along them in
  // reverse finishing order, and the layer's back-pointers stored.
  void finishLayer(bool last) {
    finishing_.clear();
    int clock = 0, discoveredCount = 0;
    const std::size_t roots = size_;
    for (std::size_t r = 0; r < roots; ++r) {
      if (current_[r].discovered >= 0) continue;
      const int finder = current_[r].finder;
      const int finderEvent = finder == kNone ? -1 : 2 * previous_[finder].finished - 1;
      current_[r].discovered = clock++;
      current_[r].discoveredIndex = discoveredCount++;
      if (current_[r].out.epsilons == 0) {
        current_[r].finished = clock++;
        finishing_.push_back(static_cast<int>(r));
        continue;
      }
      stack_.assign(1, Frame{static_cast<int>(r), 0, current_[r].out.epsilons});
      while (!stack_.empty()) {
        Frame& frame = stack_.back();
        const int e = frame.entry;
        if (frame.position < frame.epsilons) {
          const int position = frame.position++;
          const int t = static_cast<int>(&entry(target(current_[e].known, position), finder) - current_.data());
          Entry& found = current_[t];
          if (last) found.firstSeen = std::min(found.firstSeen, Order{finderEvent, current_[e].discoveredIndex, position});
          if (found.discovered < 0) {
            found.finder = finder;
            found.discovered = clock++;
            found.discoveredIndex = discoveredCount++;
            stack_.push_back(Frame{t, 0, found.out.epsilons});
          }
          continue;
        }
        current_[e].finished = clock++;
        finishing_.push_back(e);
        stack_.pop_back();
      }
    }
    const int base = nodeCount_;
    const int count = static_cast<int>(finishing_.size());
    for (int k = count - 1; k >= 0; --k) {
      Entry& from = current_[finishing_[k]];
      from.rank = count - 1 - k;
      if (from.distance == kInfinity) continue;
      const StateArcs& out = from.out;
      const int major = from.finder == kNone ? -1 : previous_[from.finder].rank;
      const int* targets = targets_.data() + known_[from.known].targets;
      for (int position = 0; position < out.epsilons; ++position) {
        const StdArc& arc = out.arcs[position];
        Entry& to = current_[known_[targets[position]].slot];
        offer(to, from.distance + arc.weight.Value(), Order{major, 1 + from.rank, position}, base + finishing_[k],
              arc.olabel);
      }
    }
    shiftCosts(current_.data(), size_);
    nodeCount_ = base + size_;
    nodes_.reserve(nodeCount_);
    for (int k = 0; k < size_; ++k) nodes_.set(base + k, current_[k].back, static_cast<unsigned char>(current_[k].label));
    previousBase_ = base;
  }

  // Keeps the nodes the current layer leads back to, in their order.
  void compactIfDue() {
    const auto count = static_cast<std::size_t>(nodeCount_);
    if (count < kFewestToCompact || count < 2 * liveAfterCompaction_) return;
    nodes_.startCompaction(nodeCount_);
    // An entry's back may be a later entry of its own layer (an arc that reads nothing).
    for (int k = previousBase_; k < nodeCount_; ++k) nodes_.lead(k);
    nodeCount_ = nodes_.compact(nullptr);
    previousBase_ = nodes_.moved(previousBase_);
    liveAfterCompaction_ = nodeCount_;
  }

  std::optional<std::string> bestOutput() const {
    int end = kNone;
    float best = kInfinity;
    for (int k = 0; k < size_; ++k) {
      const Entry& e = current_[k];
      const float total = e.distance + grammar_->Final(e.out.state).Value();
      if (total < best || (total == best && total != kInfinity && e.firstSeen < current_[end].firstSeen)) {
        best = total;
        end = static_cast<int>(k);
      }
    }
    if (end == kNone) return std::nullopt;
    std::string reversed;
    std::size_t steps = 0;
    for (int n = previousBase_ + end; nodes_.back(n) != kNoNode; n = nodes_.back(n)) {
      if (++steps > static_cast<std::size_t>(nodeCount_)) return std::nullopt;
      if (nodes_.byte(n) != 0) reversed.push_back(static_cast<char>(nodes_.byte(n)));
    }
    if (reversed.empty()) return std::nullopt;
    return std::string(reversed.rbegin(), reversed.rend());
  }

  const Grammar* grammar_ = nullptr;
  // A grammar state the call has reached: its arcs, read from the grammar once a call, where the
  // states they lead to are numbered as they are first followed, and its entry in the layer.
  struct Known {
    StateArcs arcs;
    int targets;  // its arcs' states in `targets_`
    int slot;     // its entry in the current layer
  };
  std::vector<int> seen_;  // grammar state -> its number in the call
  std::vector<Known> known_;
  std::vector<int> targets_;
  std::vector<Entry> current_, previous_;  // the current layer's entries are its first size_
  int size_ = 0;
  std::vector<int> finishing_;  // the current layer's entries in finishing order
  // A state of the depth-first search: the entry and the next of its arcs that read nothing.
  struct Frame {
    int entry, position, epsilons;
  };
  std::vector<Frame> stack_;
  NodeStore nodes_;
  int nodeCount_ = 0;
  int previousBase_ = 0;  // the node of the current layer's first entry, once stored
  std::size_t liveAfterCompaction_ = 0;
};


// The cheapest path found without the composition's tie order: each layer relaxed from a
// first-in first-out work list until no cost falls, as a plain best-path search does, keeping
// for every state its cheapest cost, one back-pointer and a 64-bit hash of the bytes written on
// the way. A state is tied when two of its cheapest paths may write different bytes (an equal
// cost with another hash, or from a tied state). When the best final state is untied and every
// final state of its cost has its hash, all cheapest paths write the same bytes, so they are
// what the tie order gives too. Otherwise, or when the arcs that read nothing reach a cycle
// (where one relaxation in finishing order is no shortest-path search), it leaves the answer to
// the ordered search, as soon as a layer whose states are all tied shows it must. One search per thread is kept and reused.
class QuickSearch {
 public:
  enum class Outcome { kFound, kNone, kUndecided };

  // Kept out of line with `this` as a parameter: specialised for the thread's one search, every
  // access to it went through thread-local addressing.
  [[gnu::noipa]] Outcome run(const Grammar& grammar, std::string_view text, std::string& output) {
    grammar_ = &grammar;
    if (const auto* loaded = dynamic_cast<const LoadedGrammar*>(&grammar)) {
      onCycle_ = &loaded->onEpsilonCycle();
    } else {
      // A grammar made in place: its cycles found for this call.
      ownCycles_ = epsilon_cycles(grammar).onCycle;
      onCycle_ = &ownCycles_;
    }
    const std::size_t states = grammar.NumStates();
    if (seen_.size() < states) seen_.resize(states);
    visited_.clear();
    settled_ = wholeAt_ = dropped_ = 0;
    compactAt_ = kFewestToCompact;
    Layer layer{current_.data(), static_cast<int>(current_.size()), 0, nodes_.blocks(), nodes_.capacity(), 0,
                work_.data(), static_cast<int>(work_.size()), 0};
    const Outcome outcome = search(layer, text, output);
    for (int k = 0; k < layer.size; ++k) seen_[layer.entries[k].state].slot = kNone;
    for (const Visited& visited : visited_) seen_[visited.state].visit = kNone;
    nodes_.shrink(kNodesKeptBetweenCalls);
    std::vector<std::string>().swap(committed_);
    std::string().swap(trunk_);
    return outcome;
  }

 private:
  struct Quick {
    const StdArc* arcs;
    std::uint64_t hash;  // of the output of its cheapest path
    int state;
    float distance;
    int count;
    int node;  // the last byte its cheapest path writes beyond what is written out (kNoNode: none)
    bool tied;
    bool queued;
  };
  struct Seen {
    int slot = kNone;   // its entry in the current layer
    int visit = kNone;  // its place in `visited_`
  };
  // A grammar state the call has reached: its arcs, read from the grammar once a call rather than
  // once a layer.
  struct Visited {
    const StdArc* arcs;
    int state;
    unsigned count : 31;
    unsigned epsilons : 1;  // its first arcs read nothing
  };
  // The current layer, held in locals by the loops that relax it: its entries, the store of
  // nodes (one a byte written, its back the node of the byte before) and the entries waiting to
  // relax their arcs that read nothing. Room for a state's arcs is made before they are relaxed,
  // so nothing moves under the loops.
  struct Layer {
    Quick* entries;
    int capacity, size;
    NodeStore::Blocks nodes;
    int nodeCapacity, nodeCount;
    int* work;
    int workCapacity, waiting;
  };

  static std::uint64_t extended(std::uint64_t hash, int label) {
    const auto byte = static_cast<unsigned char>(label);
    if (byte == 0) return hash;
    hash = (hash + byte) * 0x9E3779B97F4A7C15ull;
    return hash ^ (hash >> 29);
  }

  [[gnu::always_inline]] Outcome search(Layer& layer, std::string_view text, std::string& output) {
    layer = room(layer, 1);
    if (!offer(layer, grammar_->Start(), 0, 0, false, kNoNode, 0) || !close(layer)) return Outcome::kUndecided;
    shiftCosts(layer.entries, layer.size);
    for (std::size_t i = 0; i < text.size(); ++i) {
      const int byte = static_cast<unsigned char>(text[i]);
      for (int k = 0; k < layer.size; ++k) seen_[layer.entries[k].state].slot = kNone;
      current_.swap(previous_);
      layer.entries = current_.data();
      layer.capacity = static_cast<int>(current_.size());
      const int count = layer.size;
      layer.size = 0;
      for (int p = 0; p < count; ++p) {
        const Quick& from = previous_[p];
        // Each of its arcs may add an entry, its node, and the entry to the work list when it
        // has arcs that read nothing.
        if (layer.size + from.count > layer.capacity || layer.nodeCount + from.count > layer.nodeCapacity ||
            layer.waiting + from.count > layer.workCapacity) {
          layer = room(layer, from.count);
        }
        const StdArc* end = from.arcs + from.count;
        const StdArc* arc = std::lower_bound(from.arcs, end, byte, [](const StdArc& a, int label) { return a.ilabel < label; });
        for (; arc != end && arc->ilabel == byte; ++arc) {
          if (!offer(layer, arc->nextstate, from.distance + arc->weight.Value(), from.hash, from.tied, from.node,
                     arc->olabel)) {
            return Outcome::kUndecided;
          }
        }
      }
      if (layer.size == 0) return Outcome::kNone;
      if (!close(layer)) return Outcome::kUndecided;
      shiftCosts(layer.entries, layer.size);
      if (allTied(layer)) return Outcome::kUndecided;
      if (static_cast<std::size_t>(layer.nodeCount) >= compactAt_ && i + 1 < text.size()) {
        layer = compactIfDue(layer, i + 1, text.size() - i - 1);
      }
    }
    int end = kNone;
    float best = kInfinity;
    bool tied = false;
    for (int k = 0; k < layer.size; ++k) {
      const Quick& e = layer.entries[k];
      const float total = e.distance + grammar_->Final(e.state).Value();
      if (total < best) {
        best = total;
        end = k;
        tied = e.tied;
      } else if (total == best && total != kInfinity && (e.tied || e.hash != layer.entries[end].hash)) {
        tied = true;
      }
    }
    if (end == kNone) return Outcome::kNone;
    if (tied) return Outcome::kUndecided;
    // The bytes after those written out, from the path's last node back.
    std::size_t length = 0;
    for (int n = layer.entries[end].node; n != kNoNode; n = NodeStore::backOf(layer.nodes, n)) ++length;
    if (committed_.empty() && length == 0) return Outcome::kNone;
    std::size_t size = length;
    for (const std::string& piece : committed_) size += piece.size();
    output.clear();
    output.reserve(size);
    for (std::string& piece : committed_) {
      output += piece;
      std::string().swap(piece);
    }
    output.resize(size);
    char* place = output.data() + size;
    for (int n = layer.entries[end].node; n != kNoNode; n = NodeStore::backOf(layer.nodes, n)) {
      *--place = static_cast<char>(NodeStore::byteOf(layer.nodes, n));
    }
    return Outcome::kFound;
  }

  // A relaxation into `state` of the current layer; false when the state is new and lies on a
  // cycle of arcs that read nothing (the layer relaxes every such arc of its states, so each state
  // of a cycle they reach comes here new). There is room for one more entry and its node.
  [[gnu::always_inline]] bool offer(Layer& layer, int state, float through, std::uint64_t fromHash, bool tied,
                                    int fromNode, int label) {
    Seen& seen = seen_[state];
    int slot = seen.slot;
    if (slot == kNone) {
      if (seen.visit == kNone && !visit(state)) return false;
      const Visited& visited = visited_[seen.visit];
      slot = layer.size++;
      seen.slot = slot;
      Quick& added = layer.entries[slot];
      added.arcs = visited.arcs;
      added.hash = extended(fromHash, label);
      added.state = state;
      added.distance = through;
      added.count = static_cast<int>(visited.count);
      added.node = written(layer, fromNode, label);
      added.tied = tied;
      added.queued = visited.epsilons;
      if (visited.epsilons) layer.work[layer.waiting++] = slot;
      return true;
    }
    Quick& to = layer.entries[slot];
    if (through < to.distance) {
      to.distance = through;
      to.hash = extended(fromHash, label);
      to.tied = tied;
      to.node = written(layer, fromNode, label);
    } else if (through != to.distance || to.tied || (!tied && extended(fromHash, label) == to.hash)) {
      return true;
    } else {
      to.tied = true;
    }
    if (!to.queued && to.count > 0 && to.arcs[0].ilabel == 0) {
      to.queued = true;
      layer.work[layer.waiting++] = slot;
    }
    return true;
  }

  // The first relaxation into `state` this call: its arcs read, and false when it lies on a cycle
  // of arcs that read nothing.
  [[gnu::noinline]] bool visit(int state) {
    ::fst::ArcIteratorData<StdArc> data;
    grammar_->InitArcIterator(state, &data);
    const bool epsilons = data.narcs > 0 && data.arcs[0].ilabel == 0;
    if (epsilons && !onCycle_->empty() && (*onCycle_)[state]) return false;
    seen_[state].visit = static_cast<int>(visited_.size());
    visited_.push_back(Visited{data.arcs, state, static_cast<unsigned>(data.narcs), epsilons});
    return true;
  }

  // Relaxes the layer's arcs that read nothing until no cost falls and no tie is found.
  [[gnu::always_inline]] bool close(Layer& layer) {
    for (int w = 0; w < layer.waiting; ++w) {
      const int k = layer.work[w];
      const int count = layer.entries[k].count;
      if (layer.size + count > layer.capacity || layer.nodeCount + count > layer.nodeCapacity ||
          layer.waiting + count > layer.workCapacity) {
        layer = room(layer, count);
      }
      Quick& from = layer.entries[k];
      from.queued = false;
      const float distance = from.distance;
      const std::uint64_t hash = from.hash;
      const bool tied = from.tied;
      const int node = from.node;
      const StdArc* arc = from.arcs;
      for (const StdArc* end = arc + count; arc != end && arc->ilabel == 0; ++arc) {
        if (!offer(layer, arc->nextstate, distance + arc->weight.Value(), hash, tied, node, arc->olabel)) {
          layer.waiting = 0;
          return false;
        }
      }
    }
    layer.waiting = 0;
    return true;
  }

  // Whether every state of the layer is tied: every state of every later layer then is (each
  // is reached from one of these), so the answer is the ordered search's, and the rest of the
  // text need not be read first.
  [[gnu::always_inline]] static bool allTied(const Layer& layer) {
    for (int k = 0; k < layer.size; ++k) {
      if (!layer.entries[k].tied) return false;
    }
    return true;
  }

  // The node of a path that went through `from` and then took an arc with `label`.
  [[gnu::always_inline]] static int written(Layer& layer, int from, int label) {
    const auto byte = static_cast<unsigned char>(label);
    if (byte == 0) return from;
    NodeStore::set(layer.nodes, layer.nodeCount, from, byte);
    return layer.nodeCount++;
  }

  // The layer with room for `more` entries, nodes and waiting entries.
  [[gnu::noinline]] Layer room(Layer layer, int more) {
    if (layer.size + more > layer.capacity) {
      current_.resize(std::max<std::size_t>(2 * current_.size() + 64, layer.size + more));
      layer.entries = current_.data();
      layer.capacity = static_cast<int>(current_.size());
    }
    if (layer.nodeCount + more > layer.nodeCapacity) {
      nodes_.reserve(layer.nodeCount + more);
      layer.nodes = nodes_.blocks();
      layer.nodeCapacity = nodes_.capacity();
    }
    if (layer.waiting + more > layer.workCapacity) {
      work_.resize(std::max<std::size_t>(2 * work_.size() + 64, layer.waiting + more));
      layer.work = work_.data();
      layer.workCapacity = static_cast<int>(work_.size());
    }
    return layer;
  }

  void commit(const std::string& bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
      if (committed_.empty() || committed_.back().size() == kCommittedPiece) {
        committed_.emplace_back();
        committed_.back().reserve(kCommittedPiece);
      }
      std::string& last = committed_.back();
      const std::size_t taken = std::min(bytes.size() - at, kCommittedPiece - last.size());
      last.append(bytes, at, taken);
      at += taken;
    }
  }

  // Keeps the nodes the current layer leads back to, in their order, once the store has grown by
  // half since the last time and by the fewest to compact (`compactAt_`, which the search checks
  // before the call). Most nodes a compaction keeps are still led back to at the next (readings
  // that stay alive), and most nodes written since are not: the next compacts the newer nodes
  // alone, following the current layer's paths only as far as those go, until what the
  // compactions kept has grown by half since the last compaction of the whole store (so that at
  // most a third of it is no longer led back to). When that one found nearly all the nodes kept
  // before it still led back to (under an eighth dropped), the older nodes are readings that
  // stay alive, and the next waits until what is kept has tripled: it reads every node and would
  // free next to nothing. A compaction of the whole store also writes out the bytes all of its
  // paths share and drops their nodes. None is made when the `left` bytes of the text after the
  // `read` ones would write less than an eighth of the store at the rate so far: what it frees
  // would hardly be used again.
  [[gnu::noinline]] Layer compactIfDue(Layer layer, std::size_t read, std::size_t left) {
    const auto count = static_cast<std::size_t>(layer.nodeCount);
    if (8 * left * (dropped_ + count) < count * read) return layer;
    const std::size_t from = settled_ >= wholeAt_ ? 0 : settled_ & ~std::size_t{63};
    if (from == 0) {
      nodes_.startCompaction(layer.nodeCount);
      for (int k = 0; k < layer.size; ++k) nodes_.lead(layer.entries[k].node);
      trunk_.clear();
      layer.nodeCount = nodes_.compact(&trunk_);
      commit(trunk_);
      const auto kept = static_cast<std::size_t>(layer.nodeCount);
      const std::size_t olderDropped = settled_ - static_cast<std::size_t>(nodes_.keptBefore(static_cast<int>(settled_)));
      wholeAt_ = 8 * olderDropped < settled_ ? 3 * kept : (3 * kept + 1) / 2;
    } else {
      nodes_.startCompaction(layer.nodeCount, static_cast<int>(from));
      for (int k = 0; k < layer.size; ++k) nodes_.lead(layer.entries[k].node);
      layer.nodeCount = nodes_.compact(nullptr);
    }
    for (int k = 0; k < layer.size; ++k) layer.entries[k].node = nodes_.moved(layer.entries[k].node);
    layer.nodes = nodes_.blocks();
    layer.nodeCapacity = nodes_.capacity();
    settled_ = static_cast<std::size_t>(layer.nodeCount);
    dropped_ += count - settled_;
    compactAt_ = settled_ + std::max(settled_ / 2, kFewestToCompact);
    return layer;
  }

  const Grammar* grammar_ = nullptr;
  const std::vector<bool>* onCycle_ = nullptr;  // the grammar's states on a cycle of arcs that read nothing
  std::vector<bool> ownCycles_;                 // those of a grammar made in place
  std::vector<Seen> seen_;
  std::vector<Visited> visited_;
  std::vector<Quick> current_, previous_;
  std::vector<int> work_;
  NodeStore nodes_;
  // What every path of the current layer writes before its first node, in pieces of a fixed size
  // joined once at the end, so that no copy of it is left behind as it grows; and what one
  // compaction writes out.
  static constexpr std::size_t kCommittedPiece = 1 << 16;
  std::vector<std::string> committed_;
  std::string trunk_;
  std::size_t compactAt_ = 0;  // the store's size that makes a compaction due
  std::size_t settled_ = 0;    // the nodes the last compaction kept
  std::size_t wholeAt_ = 0;    // what they must have grown to for the next to compact the whole store
  std::size_t dropped_ = 0;    // the nodes the compactions dropped (or wrote out)
};

// The bytes as UTF-8, invalid sequences replaced; valid ones (nearly all) as they are, without a
// conversion that would hold the text twice more.
std::string asUtf8(std::string bytes) {
  return quillory::text::isValidUtf8(bytes) ? std::move(bytes) : quillory::text::sanitizedUtf8(bytes);
}

}  // namespace

std::optional<std::string> apply(const Grammar& grammar, std::string_view text) {
  if (grammar.Start() == ::fst::kNoStateId) return std::nullopt;
  if (!grammar.Properties(::fst::kILabelSorted, true)) {
    // A grammar made in place (the loader sorts what it reads): its arcs in input-label order,
    // those of one label in the order they were added.
    Grammar sorted = grammar;
    for (int s = 0; s < sorted.NumStates(); ++s) {
      std::vector<StdArc> arcs;
      for (::fst::ArcIterator<Grammar> it(sorted, s); !it.Done(); it.Next()) arcs.push_back(it.Value());
      std::stable_sort(arcs.begin(), arcs.end(), [](const StdArc& a, const StdArc& b) { return a.ilabel < b.ilabel; });
      sorted.DeleteArcs(s);
      for (const StdArc& arc : arcs) sorted.AddArc(s, arc);
    }
    return engine::apply(sorted, text);
  }
  std::string bytes;
  if (text.find('\0') != std::string_view::npos) {
    // A NUL byte matches the acceptor's "nothing": it reads as no byte at all.
    for (const char c : text) {
      if (c != '\0') bytes.push_back(c);
    }
    text = bytes;
  }
  thread_local QuickSearch quick;
  std::string found;
  const auto outcome = quick.run(grammar, text, found);
  if (outcome == QuickSearch::Outcome::kNone) return std::nullopt;
  if (outcome == QuickSearch::Outcome::kFound) return asUtf8(std::move(found));
  thread_local LayeredSearch search;
  auto output = search.run(grammar, text);
  if (!output) return std::nullopt;
  return asUtf8(std::move(*output));
}

}  // namespace textnorm::fst::engine
