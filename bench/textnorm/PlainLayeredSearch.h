#pragma once
// The floor of one grammar application: the least a best path of a text through a grammar
// costs, written plainly. One dense layer per byte (for every grammar state its cost in this
// layer and the next and its arcs, side by side, and the list of the states the text reached,
// each state's arcs read once a layer when the layer first reaches it), the arcs that read
// nothing relaxed from a first-in first-out ring of the states that have such arcs until no cost
// falls, the next byte's arcs found by binary search in the grammar's sorted arcs, and at the end
// the cheapest final cost. Everything a layer uses is allocated when it is made, for as many
// entries as the grammar has states; it keeps no order for ties.
//
// `cheapest` keeps no path at all. `bestOutput` also does what an application cannot do without
// to print its path: every state holds the last byte its cheapest path wrote, as a node of a
// chain back to the path's first byte (a relaxation that lowers a cost and writes a byte adds a
// node; one that writes nothing passes its node on), and at the end the chain of the cheapest
// final state is read back. Every node is kept (dropping those no state leads back to is the
// application's own work), in one array that a call only grows, so a text as long as one before
// allocates nothing.
#include "textnorm/fst/Grammar.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace quillory::bench {

class PlainLayeredSearch {
 public:
  explicit PlainLayeredSearch(const textnorm::fst::Grammar& grammar)
      : grammar_(grammar), count_(grammar.NumStates()), states_(count_), queued_(count_, 0), ring_(count_) {
    reached_.reserve(count_);
    reachedNext_.reserve(count_);
  }

  // The cheapest cost of a path that reads the whole text, or infinity.
  float cheapest(std::string_view text) {
    const int end = search<false>(text);
    const float best = end < 0 ? kInfinity : states_[end].cost[now_] + grammar_.Final(end).Value();
    clearLayer();
    return best;
  }

  // The bytes the cheapest path writes (nothing when there is none).
  std::string bestOutput(std::string_view text) {
    const int end = search<true>(text);
    std::string reversed;
    if (end >= 0) {
      for (int n = states_[end].node[now_]; n >= 0; n = path_[n].back) {
        reversed.push_back(static_cast<char>(path_[n].byte));
      }
    }
    clearLayer();
    return std::string(reversed.rbegin(), reversed.rend());
  }

 private:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // A grammar state: its cost and its path's node in the layer (`now_`) and the next, and its
  // arcs, sorted by the byte they read (those that read nothing first).
  struct State {
    float cost[2] = {kInfinity, kInfinity};
    int node[2] = {-1, -1};
    const ::fst::StdArc* first = nullptr;
    const ::fst::StdArc* end = nullptr;
    bool readsNothing() const { return first != end && first->ilabel == 0; }
  };
  // A byte a path wrote and the node of the byte before (-1: none).
  struct Step {
    int back;
    unsigned char byte;
  };

  // The layers over the whole text; the cheapest final state of the last (reached_ holds that
  // layer), or -1 when the text has no path.
  template <bool kPath>
  int search(std::string_view text) {
    const int start = grammar_.Start();
    reached_.clear();
    path_.clear();
    if (start < 0) return -1;
    now_ = 0;
    reach(reached_, start);
    states_[start].cost[now_] = 0;
    states_[start].node[now_] = -1;
    closeOverNothing<kPath>();
    for (const char c : text) {
      const int byte = static_cast<unsigned char>(c);
      const int next = now_ ^ 1;
      reachedNext_.clear();
      for (const int s : reached_) {
        const State& from = states_[s];
        const auto* arc =
            std::lower_bound(from.first, from.end, byte, [](const auto& x, int label) { return x.ilabel < label; });
        for (; arc != from.end && arc->ilabel == byte; ++arc) {
          const float through = from.cost[now_] + arc->weight.Value();
          State& to = states_[arc->nextstate];
          if (to.cost[next] == kInfinity) reach(reachedNext_, arc->nextstate);
          if (through < to.cost[next]) {
            to.cost[next] = through;
            if (kPath) to.node[next] = written(from.node[now_], arc->olabel);
          }
        }
      }
      clearLayer();
      reached_.swap(reachedNext_);
      now_ = next;
      if (reached_.empty()) return -1;
      closeOverNothing<kPath>();
    }
    int best = -1;
    float bestCost = kInfinity;
    for (const int s : reached_) {
      const float total = states_[s].cost[now_] + grammar_.Final(s).Value();
      if (total < bestCost) {
        bestCost = total;
        best = s;
      }
    }
    return best;
  }

  void clearLayer() {
    for (const int s : reached_) states_[s].cost[now_] = kInfinity;
  }

  // A state the layer `into` reaches for the first time, its arcs read.
  void reach(std::vector<int>& into, int s) {
    into.push_back(s);
    ::fst::ArcIteratorData<::fst::StdArc> data;
    grammar_.InitArcIterator(s, &data);
    states_[s].first = data.arcs;
    states_[s].end = data.arcs + data.narcs;
  }

  // The node of a path that ended at node `from` and took an arc writing `label`'s low byte.
  int written(int from, int label) {
    const auto byte = static_cast<unsigned char>(label);
    if (byte == 0) return from;
    path_.push_back(Step{from, byte});
    return static_cast<int>(path_.size()) - 1;
  }

  // Only states with arcs that read nothing wait; a state waits in the ring at most once at a
  // time, so the ring never holds more than the grammar's states.
  template <bool kPath>
  void closeOverNothing() {
    std::size_t head = 0, tail = 0, waiting = 0;
    const auto push = [&](int s) {
      queued_[s] = 1;
      ring_[tail] = s;
      if (++tail == count_) tail = 0;
      ++waiting;
    };
    for (const int s : reached_) {
      if (states_[s].readsNothing()) push(s);
    }
    while (waiting > 0) {
      const int s = ring_[head];
      if (++head == count_) head = 0;
      --waiting;
      queued_[s] = 0;
      const State& from = states_[s];
      for (const auto* arc = from.first; arc != from.end && arc->ilabel == 0; ++arc) {
        const float through = from.cost[now_] + arc->weight.Value();
        State& to = states_[arc->nextstate];
        if (through >= to.cost[now_]) continue;
        if (to.cost[now_] == kInfinity) reach(reached_, arc->nextstate);
        to.cost[now_] = through;
        if (kPath) to.node[now_] = written(from.node[now_], arc->olabel);
        if (!queued_[arc->nextstate] && to.readsNothing()) push(arc->nextstate);
      }
    }
  }

  const textnorm::fst::Grammar& grammar_;
  const std::size_t count_;
  std::vector<State> states_;
  std::vector<unsigned char> queued_;
  std::vector<int> ring_, reached_, reachedNext_;
  std::vector<Step> path_;  // with a path: its nodes
  int now_ = 0;             // which of a state's two costs is this layer's
};

}  // namespace quillory::bench
