#include "textnorm/fst/Engine.h"

#include "platform/text/Unicode.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <vector>

namespace textnorm::fst::engine {
namespace {

using ::fst::StdArc;
constexpr int kNone = -1;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The arcs of a grammar state, in place: those that read nothing come first (arcs are sorted by
// input label).
struct StateArcs {
  const StdArc* arcs = nullptr;
  int count = 0;
  int epsilons = 0;
};

StateArcs arcsOf(const Grammar& grammar, int state) {
  ::fst::ArcIteratorData<StdArc> data;
  grammar.InitArcIterator(state, &data);
  StateArcs out{data.arcs, static_cast<int>(data.narcs), 0};
  if (out.count == 0 || out.arcs[0].ilabel != 0) return out;
  out.epsilons = static_cast<int>(std::upper_bound(out.arcs, out.arcs + out.count, 0,
                                                   [](int label, const StdArc& a) { return label < a.ilabel; }) -
                                  out.arcs);
  return out;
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
  int state = 0;
  StateArcs out;
  float distance = kInfinity;
  Order order;           // when its best relaxation came
  int back = kNone;      // the node that relaxation came from
  int label = 0;         // and its output label
  int finder = kNone;    // the previous layer's entry whose byte arc found the root of its group
  int rank = 0;          // its place in the layer's relaxation order
  int discovered = -1;   // events of the layer's depth-first search
  int finished = -1;
  int discoveredIndex = 0;
  Order firstSeen{INT_MAX, 0, 0};  // for the last layer: when the composition numbered it
};

struct Node {
  int back;
  int label;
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
  std::optional<std::string> run(const Grammar& grammar, std::string_view text) {
    grammar_ = &grammar;
    if (slot_.size() < static_cast<std::size_t>(grammar.NumStates())) slot_.resize(grammar.NumStates(), kNone);
    size_ = 0;
    nodes_.clear();
    liveAfterCompaction_ = 0;
    auto output = search(text);
    for (int k = 0; k < size_; ++k) slot_[current_[k].state] = kNone;
    if (nodes_.capacity() > kFewestToCompact) std::vector<Node>().swap(nodes_);
    return output;
  }

 private:
  std::optional<std::string> search(std::string_view text) {
    const int start = grammar_->Start();
    bool last = text.empty();
    Entry& first = entry(start, kNone);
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

  Entry& entry(int state, int finder) {
    int& slot = slot_[state];
    if (slot == kNone) {
      if (static_cast<std::size_t>(size_) == current_.size()) current_.resize(2 * current_.size() + 64);
      slot = size_++;
      Entry& added = current_[slot];
      added = Entry{};
      added.state = state;
      added.out = arcsOf(*grammar_, state);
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
    for (int k = 0; k < size_; ++k) slot_[current_[k].state] = kNone;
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
        Entry& to = entry(arc->nextstate, p);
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
      current_[r].discovered = clock++;
      current_[r].discoveredIndex = discoveredCount++;
      if (current_[r].out.epsilons == 0) {
        current_[r].finished = clock++;
        finishing_.push_back(static_cast<int>(r));
        continue;
      }
      stack_.assign(1, {static_cast<int>(r), 0});
      while (!stack_.empty()) {
        const int e = stack_.back().first;
        if (stack_.back().second < current_[e].out.epsilons) {
          const StateArcs out = current_[e].out;
          const int position = stack_.back().second++;
          const int parentIndex = current_[e].discoveredIndex;
          const int parentFinderEvent = finder == kNone ? -1 : 2 * previous_[finder].finished - 1;
          const Entry& found = entry(out.arcs[position].nextstate, finder);
          const int t = static_cast<int>(&found - current_.data());
          if (last) current_[t].firstSeen = std::min(current_[t].firstSeen, Order{parentFinderEvent, parentIndex, position});
          if (current_[t].discovered < 0) {
            current_[t].finder = finder;
            current_[t].discovered = clock++;
            current_[t].discoveredIndex = discoveredCount++;
            stack_.emplace_back(t, 0);
          }
          continue;
        }
        current_[e].finished = clock++;
        finishing_.push_back(e);
        stack_.pop_back();
      }
    }
    const int base = static_cast<int>(nodes_.size());
    const int count = static_cast<int>(finishing_.size());
    for (int k = count - 1; k >= 0; --k) {
      Entry& from = current_[finishing_[k]];
      from.rank = count - 1 - k;
      if (from.distance == kInfinity) continue;
      const StateArcs& out = from.out;
      const int major = from.finder == kNone ? -1 : previous_[from.finder].rank;
      for (int position = 0; position < out.epsilons; ++position) {
        const StdArc& arc = out.arcs[position];
        Entry& to = current_[slot_[arc.nextstate]];
        offer(to, from.distance + arc.weight.Value(), Order{major, 1 + from.rank, position}, base + finishing_[k],
              arc.olabel);
      }
    }
    nodes_.resize(base + size_);
    for (int k = 0; k < size_; ++k) nodes_[base + k] = Node{current_[k].back, current_[k].label};
    previousBase_ = base;
  }

  // Keeps the nodes the current layer leads back to, in their order.
  void compactIfDue() {
    if (nodes_.size() < kFewestToCompact || nodes_.size() < 2 * liveAfterCompaction_) return;
    std::vector<int> moved(nodes_.size(), kNone);
    for (std::size_t k = previousBase_; k < nodes_.size(); ++k) {
      for (int n = static_cast<int>(k); n != kNone && moved[n] == kNone; n = nodes_[n].back) moved[n] = 0;
    }
    int kept = 0;
    for (std::size_t k = 0; k < nodes_.size(); ++k) {
      if (moved[k] == kNone) continue;
      moved[k] = kept;
      nodes_[kept++] = nodes_[k];
    }
    nodes_.resize(kept);
    for (Node& node : nodes_) {
      if (node.back != kNone) node.back = moved[node.back];
    }
    previousBase_ = moved[previousBase_];
    liveAfterCompaction_ = nodes_.size();
  }

  std::optional<std::string> bestOutput() const {
    int end = kNone;
    float best = kInfinity;
    for (int k = 0; k < size_; ++k) {
      const Entry& e = current_[k];
      const float total = e.distance + grammar_->Final(e.state).Value();
      if (total < best || (total == best && total != kInfinity && e.firstSeen < current_[end].firstSeen)) {
        best = total;
        end = static_cast<int>(k);
      }
    }
    if (end == kNone) return std::nullopt;
    std::string reversed;
    std::size_t steps = 0;
    for (int n = previousBase_ + end; nodes_[n].back != kNone; n = nodes_[n].back) {
      if (++steps > nodes_.size()) return std::nullopt;
      if (nodes_[n].label != 0) reversed.push_back(static_cast<char>(nodes_[n].label));
    }
    if (reversed.empty()) return std::nullopt;
    return std::string(reversed.rbegin(), reversed.rend());
  }

  const Grammar* grammar_ = nullptr;
  std::vector<int> slot_;  // grammar state -> its entry in the current layer
  std::vector<Entry> current_, previous_;  // the current layer's entries are its first size_
  int size_ = 0;
  std::vector<int> finishing_;  // the current layer's entries in finishing order
  std::vector<std::pair<int, int>> stack_;
  std::vector<Node> nodes_;
  int previousBase_ = 0;  // the node of the current layer's first entry, once stored
  std::size_t liveAfterCompaction_ = 0;
};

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
  thread_local LayeredSearch search;
  auto output = search.run(grammar, text);
  if (!output) return std::nullopt;
  return quillory::text::sanitizedUtf8(*output);
}

}  // namespace textnorm::fst::engine
