#pragma once
// The floor of one grammar application: the least a best path of a text through a grammar
// costs, written plainly. One dense layer per byte (a cost for every grammar state, and the
// list of those the text reached, each state's arcs read once a layer when the layer first
// reaches it), the arcs that read nothing relaxed from a first-in first-out ring of the states
// that have such arcs until no cost falls, the next byte's arcs found by binary search in the
// grammar's sorted arcs, and at the end the cheapest final cost. Everything it uses is allocated
// when it is made, for as many entries as the grammar has states, so a text allocates nothing;
// it keeps no path, no back-pointers and no order for ties: whatever an application does beyond
// it is the price of its output.
#include "textnorm/fst/Grammar.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

namespace quillory::bench {

class PlainLayeredSearch {
 public:
  explicit PlainLayeredSearch(const textnorm::fst::Grammar& grammar)
      : grammar_(grammar),
        states_(grammar.NumStates()),
        cost_(states_, kInfinity),
        next_(states_, kInfinity),
        queued_(states_, 0),
        ring_(states_),
        arcs_(states_) {
    reached_.reserve(states_);
    reachedNext_.reserve(states_);
  }

  // The cheapest cost of a path that reads the whole text, or infinity.
  float cheapest(std::string_view text) {
    const int start = grammar_.Start();
    if (start < 0) return kInfinity;
    reached_.assign(1, start);
    fetchArcs(start);
    cost_[start] = 0;
    closeOverNothing();
    for (const char c : text) {
      const int byte = static_cast<unsigned char>(c);
      reachedNext_.clear();
      for (const int s : reached_) {
        const Arcs& a = arcs_[s];
        const auto* arc = std::lower_bound(a.first, a.end, byte, [](const auto& x, int label) { return x.ilabel < label; });
        for (; arc != a.end && arc->ilabel == byte; ++arc) {
          const float through = cost_[s] + arc->weight.Value();
          float& to = next_[arc->nextstate];
          if (to == kInfinity) {
            reachedNext_.push_back(arc->nextstate);
            fetchArcs(arc->nextstate);
          }
          if (through < to) to = through;
        }
      }
      for (const int s : reached_) cost_[s] = kInfinity;
      reached_.swap(reachedNext_);
      cost_.swap(next_);
      if (reached_.empty()) return kInfinity;
      closeOverNothing();
    }
    float best = kInfinity;
    for (const int s : reached_) best = std::min(best, cost_[s] + grammar_.Final(s).Value());
    for (const int s : reached_) cost_[s] = kInfinity;
    return best;
  }

 private:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // A state's arcs, sorted by the byte they read: those that read nothing come first.
  struct Arcs {
    const ::fst::StdArc* first;
    const ::fst::StdArc* end;
    bool readsNothing() const { return first != end && first->ilabel == 0; }
  };

  // The arcs of a state the layer reaches, read once a layer.
  void fetchArcs(int s) {
    ::fst::ArcIteratorData<::fst::StdArc> data;
    grammar_.InitArcIterator(s, &data);
    arcs_[s] = Arcs{data.arcs, data.arcs + data.narcs};
  }

  // Only states with arcs that read nothing wait; a state waits in the ring at most once at a
  // time, so the ring never holds more than the grammar's states.
  void closeOverNothing() {
    std::size_t head = 0, tail = 0, waiting = 0;
    const auto push = [&](int s) {
      queued_[s] = 1;
      ring_[tail] = s;
      if (++tail == states_) tail = 0;
      ++waiting;
    };
    for (const int s : reached_) {
      if (arcs_[s].readsNothing()) push(s);
    }
    while (waiting > 0) {
      const int s = ring_[head];
      if (++head == states_) head = 0;
      --waiting;
      queued_[s] = 0;
      const Arcs& a = arcs_[s];
      for (const auto* arc = a.first; arc != a.end && arc->ilabel == 0; ++arc) {
        const float through = cost_[s] + arc->weight.Value();
        float& to = cost_[arc->nextstate];
        if (through >= to) continue;
        if (to == kInfinity) {
          reached_.push_back(arc->nextstate);
          fetchArcs(arc->nextstate);
        }
        to = through;
        if (!queued_[arc->nextstate] && arcs_[arc->nextstate].readsNothing()) push(arc->nextstate);
      }
    }
  }

  const textnorm::fst::Grammar& grammar_;
  const std::size_t states_;
  std::vector<float> cost_, next_;
  std::vector<unsigned char> queued_;
  std::vector<int> ring_, reached_, reachedNext_;
  std::vector<Arcs> arcs_;
};

}  // namespace quillory::bench
