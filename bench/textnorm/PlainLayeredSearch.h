#pragma once
// The floor of one grammar application: the least a best path of a text through a grammar
// costs, written plainly. One dense layer per byte (a cost for every grammar state, and the
// list of those the text reached), the arcs that read nothing relaxed from a work list until no
// cost falls, the next byte's arcs found by binary search in the grammar's sorted arcs, and at the end the
// cheapest final cost. It keeps no path, no back-pointers and no order for ties: whatever an
// application does beyond it is the price of its output.
#include "textnorm/fst/Grammar.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <string_view>
#include <vector>

namespace quillory::bench {

class PlainLayeredSearch {
 public:
  explicit PlainLayeredSearch(const textnorm::fst::Grammar& grammar)
      : grammar_(grammar),
        cost_(grammar.NumStates(), kInfinity),
        next_(grammar.NumStates(), kInfinity) {}

  // The cheapest cost of a path that reads the whole text, or infinity.
  float cheapest(std::string_view text) {
    const int start = grammar_.Start();
    if (start < 0) return kInfinity;
    reached_.assign(1, start);
    cost_[start] = 0;
    closeOverNothing();
    for (const char c : text) {
      const int byte = static_cast<unsigned char>(c);
      std::vector<int> reachedNext;
      for (const int s : reached_) {
        const std::size_t count = grammar_.NumArcs(s);
        if (count == 0) continue;
        const auto* first = &::fst::ArcIterator<textnorm::fst::Grammar>(grammar_, s).Value();
        const auto* arc = std::lower_bound(first, first + count, byte, [](const auto& a, int label) { return a.ilabel < label; });
        for (; arc != first + count && arc->ilabel == byte; ++arc) {
          const float through = cost_[s] + arc->weight.Value();
          if (next_[arc->nextstate] == kInfinity) reachedNext.push_back(arc->nextstate);
          next_[arc->nextstate] = std::min(next_[arc->nextstate], through);
        }
      }
      for (const int s : reached_) cost_[s] = kInfinity;
      reached_.swap(reachedNext);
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

  void closeOverNothing() {
    std::deque<int> work(reached_.begin(), reached_.end());
    while (!work.empty()) {
      const int s = work.front();
      work.pop_front();
      for (::fst::ArcIterator<textnorm::fst::Grammar> arcs(grammar_, s); !arcs.Done(); arcs.Next()) {
        const auto& arc = arcs.Value();
        if (arc.ilabel != 0) break;
        const float through = cost_[s] + arc.weight.Value();
        if (through >= cost_[arc.nextstate]) continue;
        if (cost_[arc.nextstate] == kInfinity) reached_.push_back(arc.nextstate);
        cost_[arc.nextstate] = through;
        work.push_back(arc.nextstate);
      }
    }
  }

  const textnorm::fst::Grammar& grammar_;
  std::vector<float> cost_, next_;
  std::vector<int> reached_;
};

}  // namespace quillory::bench
