#pragma once
// The floor of one grammar application: the least a best path of a text through a grammar
// costs, written plainly. One dense layer per byte (for every grammar state its cost in this
// layer and the next and its arcs, side by side, and the list of the states the text reached,
// each state's arcs read from the grammar once a search, when a layer first reaches it), the arcs that read
// nothing relaxed from a first-in first-out ring of the states that have such arcs until no cost
// falls, the next byte's arcs found by binary search in the grammar's sorted arcs, and at the end
// the cheapest final cost. Everything a layer uses is allocated when it is made, for as many
// entries as the grammar has states; it keeps no order for ties.
//
// `cheapest` keeps no path at all. `bestOutput` also does what an application cannot do without
// to print its path: every state holds the last byte its cheapest path wrote, as a node of a
// chain back to the path's first byte (a relaxation that lowers a cost and writes a byte adds a
// node; one that writes nothing passes its node on), and at the end the chain of the cheapest
// final state is read back. A node is kept only while something leads back to it: every node
// counts the states (of this layer and the next) and the nodes whose chain runs through it. A
// state lets go of its node when a cheaper path replaces it and when its layer is done; a node
// whose count falls to nothing is dropped at once, and so is each node before it that nothing
// else leads back to. A dropped node's place is the next new node's, so the nodes take as much
// memory as the most of them that were ever held at once, and a call only grows it.
//
// What that may skip: nodes no state leads back to, and, among paths of equal cost, any order.
// What it may not skip: a node of every state's cheapest path for as long as the state is in a
// layer (a layer is done only when the next byte's arcs have been read from all its states),
// every node of the path it prints until the end is known (nothing is written out early), and a
// count for every hold and release, on every line alike.
//
// `leastMemory` finds the same output and counts the least memory a search that prints it must
// hold: the nodes some state still leads back to (five bytes each: the node before and the
// byte), the bytes every such path shares from its start (written out: one byte each), the
// output at the end, and the states of the largest layer in this layer and the next (a cost, a
// node and a number: twelve bytes each). Over the same counts it also tells the states from the
// nodes that lead to a node, and keeps the exclusive or of the numbers of the nodes that lead to
// it, so that the one node a shared start leads to is known.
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
    const int end = search<kCost>(text);
    const float best = end < 0 ? kInfinity : states_[end].cost[now_] + grammar_.Final(end).Value();
    clearLayer<kCost>();
    return best;
  }

  // The bytes the cheapest path writes (nothing when there is none).
  std::string bestOutput(std::string_view text) {
    const int end = search<kPath>(text);
    std::string output = end >= 0 ? pathTo(states_[end].node[now_]) : std::string();
    clearLayer<kPath>();
    return output;
  }

  struct Least {
    std::string output;
    std::size_t bytes = 0;
  };
  // The bytes the cheapest path writes and the least memory that printing them holds.
  Least leastMemory(std::string_view text) {
    live_ = {};
    const int end = search<kLive>(text);
    Least least;
    least.output = live_.shared;
    if (end >= 0) least.output += pathTo(states_[end].node[now_]);
    atLeast(least.output.size() - live_.shared.size());
    least.bytes = live_.most + 2 * live_.widest * (sizeof(float) + 2 * sizeof(int));
    clearLayer<kLive>();
    return least;
  }

 private:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr int kStart = -1;    // the node of a path that has written nothing
  static constexpr int kNothing = -2;  // a state this layer has not reached
  // What a search keeps: no path, the nodes states lead back to, or those counted as well.
  enum Keeps { kCost, kPath, kLive };

  // A grammar state: its cost and its path's node in the layer (`now_`) and the next, and its
  // arcs, sorted by the byte they read (those that read nothing first).
  struct State {
    float cost[2] = {kInfinity, kInfinity};
    int node[2] = {kNothing, kNothing};
    const ::fst::StdArc* first = nullptr;
    const ::fst::StdArc* end = nullptr;
    unsigned search = 0;  // the search that read its arcs
    bool readsNothing() const { return first != end && first->ilabel == 0; }
  };
  // A byte a path wrote, the node of the byte before (kStart: none) and how many states and
  // nodes lead back to it; a dropped node's `back` is the next dropped one (kStart: none).
  struct Step {
    int back;
    int holders;
    unsigned char byte;
  };
  // With leastMemory: for every node, the states of its holders, and the exclusive or of the
  // numbers of the nodes among them.
  struct Holders {
    int states = 0, nodesXor = 0;
  };
  // With leastMemory: the nodes held and those that start at no node (their exclusive or), the
  // states at the start, the bytes all held paths share (written out), and the most bytes held.
  struct Live {
    std::size_t nodes = 0, roots = 0;
    int rootsXor = 0, atStart = 0;
    std::string shared;
    std::size_t most = 0, widest = 0;
  };

  // The layers over the whole text; the cheapest final state of the last (reached_ holds that
  // layer), or -1 when the text has no path.
  template <Keeps kKeeps>
  int search(std::string_view text) {
    ++searches_;
    const int start = grammar_.Start();
    reached_.clear();
    path_.clear();
    dropped_ = kStart;
    if constexpr (kKeeps == kLive) holders_.clear();
    if (start < 0) return -1;
    now_ = 0;
    reach(reached_, start);
    states_[start].cost[now_] = 0;
    if (kKeeps != kCost) hold<kKeeps>(states_[start].node[now_], kStart);
    closeOverNothing<kKeeps>();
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
            if (kKeeps != kCost) hold<kKeeps>(to.node[next], written<kKeeps>(from.node[now_], arc->olabel));
          }
        }
      }
      clearLayer<kKeeps>();
      reached_.swap(reachedNext_);
      now_ = next;
      if (reached_.empty()) return -1;
      closeOverNothing<kKeeps>();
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

  // The layer done: its states' costs cleared and their nodes let go of.
  template <Keeps kKeeps>
  void clearLayer() {
    for (const int s : reached_) {
      states_[s].cost[now_] = kInfinity;
      if constexpr (kKeeps != kCost) hold<kKeeps>(states_[s].node[now_], kNothing);
    }
  }

  // A state the layer `into` reaches for the first time, its arcs read if the search has not yet.
  void reach(std::vector<int>& into, int s) {
    into.push_back(s);
    State& state = states_[s];
    if (state.search == searches_) return;
    ::fst::ArcIteratorData<::fst::StdArc> data;
    grammar_.InitArcIterator(s, &data);
    state.first = data.arcs;
    state.end = data.arcs + data.narcs;
    state.search = searches_;
  }

  // The bytes of the path whose last node is `last`.
  std::string pathTo(int last) const {
    std::string reversed;
    for (int n = last; n >= 0; n = path_[n].back) reversed.push_back(static_cast<char>(path_[n].byte));
    return std::string(reversed.rbegin(), reversed.rend());
  }

  // The node of a path that ended at node `from` and took an arc writing `label`'s low byte: in
  // the place of the last node dropped, or a new one.
  template <Keeps kKeeps>
  int written(int from, int label) {
    const auto byte = static_cast<unsigned char>(label);
    if (byte == 0) return from;
    int node = dropped_;
    if (node == kStart) {
      node = static_cast<int>(path_.size());
      path_.emplace_back();
      if constexpr (kKeeps == kLive) holders_.emplace_back();
    } else {
      dropped_ = path_[node].back;
    }
    path_[node] = Step{from, 0, byte};
    if (from >= 0) ++path_[from].holders;
    if constexpr (kKeeps == kLive) {
      holders_[node] = {};
      if (from == kStart) {
        ++live_.roots;
        live_.rootsXor ^= node;
      } else {
        holders_[from].nodesXor ^= node;
      }
      ++live_.nodes;
      atLeast(0);
    }
    return node;
  }

  // A state's node in a layer set to `node`, and the node it held let go of.
  template <Keeps kKeeps>
  void hold(int& held, int node) {
    if (node >= 0) ++path_[node].holders;
    if constexpr (kKeeps == kLive) {
      if (node == kStart) ++live_.atStart;
      if (node >= 0) ++holders_[node].states;
      if (held == kStart) --live_.atStart;
      if (held >= 0) --holders_[held].states;
    }
    if (held >= 0) release<kKeeps>(held);
    held = node;
  }

  // One holder of the node gone: the node and those before it that nothing leads back to any
  // more dropped.
  template <Keeps kKeeps>
  void release(int node) {
    while (node >= 0 && --path_[node].holders == 0) {
      const int back = path_[node].back;
      if constexpr (kKeeps == kLive) {
        --live_.nodes;
        if (back == kStart) {
          --live_.roots;
          live_.rootsXor ^= node;
        } else {
          holders_[back].nodesXor ^= node;
        }
      }
      drop(node);
      node = back;
    }
  }
  void drop(int node) {
    path_[node].back = dropped_;
    dropped_ = node;
  }

  // With leastMemory: the nodes every held path starts with, while no state is at the start,
  // written out, and what is held now counted with `more` bytes besides.
  void writeOutShared() {
    while (live_.atStart == 0 && live_.roots == 1) {
      const int root = live_.rootsXor;
      if (holders_[root].states != 0 || path_[root].holders != 1) break;
      const int next = holders_[root].nodesXor;
      live_.shared.push_back(static_cast<char>(path_[root].byte));
      --live_.nodes;
      live_.rootsXor = next;
      path_[next].back = kStart;
      drop(root);
    }
  }
  void atLeast(std::size_t more) {
    live_.most = std::max(live_.most, 5 * live_.nodes + live_.shared.size() + more);
  }

  // Only states with arcs that read nothing wait; a state waits in the ring at most once at a
  // time, so the ring never holds more than the grammar's states.
  template <Keeps kKeeps>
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
        if (kKeeps != kCost) hold<kKeeps>(to.node[now_], written<kKeeps>(from.node[now_], arc->olabel));
        if (!queued_[arc->nextstate] && to.readsNothing()) push(arc->nextstate);
      }
    }
    if constexpr (kKeeps == kLive) {
      writeOutShared();
      live_.widest = std::max(live_.widest, reached_.size());
    }
  }

  const textnorm::fst::Grammar& grammar_;
  const std::size_t count_;
  std::vector<State> states_;
  std::vector<unsigned char> queued_;
  std::vector<int> ring_, reached_, reachedNext_;
  std::vector<Step> path_;        // with a path: its nodes, held and dropped
  int dropped_ = kStart;          // the last node dropped, whose place is the next new node's
  std::vector<Holders> holders_;  // with leastMemory: those of each node
  Live live_;
  int now_ = 0;  // which of a state's two costs is this layer's
  unsigned searches_ = 0;
};

}  // namespace quillory::bench
