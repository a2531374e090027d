#include "textnorm/fst/Engine.h"

#include "platform/text/Unicode.h"

#include <fst/compose.h>
#include <fst/matcher.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace textnorm::fst::engine {
namespace {

using ::fst::StdArc;
using Weight = StdArc::Weight;
constexpr int kNone = -1;

Grammar linearAcceptor(std::string_view text) {
  Grammar input;
  input.ReserveStates(static_cast<int>(text.size()) + 1);
  int state = input.AddState();
  input.SetStart(state);
  for (const char c : text) {
    const int next = input.AddState();
    const int label = static_cast<unsigned char>(c);
    input.AddArc(state, StdArc(label, label, Weight::One(), next));
    state = next;
  }
  input.SetFinal(state, Weight::One());
  return input;
}

// States in reverse depth-first finishing order from the start (children in arc order). Works
// on any transducer, a lazy composition too: states are numbered as they are found, so the
// tables grow as the search goes.
template <typename Transducer>
std::vector<int> processingOrder(const Transducer& fst, std::vector<bool>& visited) {
  std::vector<int> finished;
  std::vector<std::pair<int, std::size_t>> stack{{fst.Start(), 0}};
  const auto mark = [&](int s) {
    if (static_cast<std::size_t>(s) >= visited.size()) visited.resize(std::max<std::size_t>(s + 1, visited.size() * 2), false);
    const bool seen = visited[s];
    visited[s] = true;
    return seen;
  };
  mark(fst.Start());
  while (!stack.empty()) {
    auto& [s, next] = stack.back();
    if (next < fst.NumArcs(s)) {
      ::fst::ArcIterator<Transducer> arcs(fst, s);
      arcs.Seek(next++);
      const int t = arcs.Value().nextstate;
      if (!mark(t)) stack.emplace_back(t, 0);
      continue;
    }
    finished.push_back(s);
    stack.pop_back();
  }
  return {finished.rbegin(), finished.rend()};
}

template <typename Transducer>
std::optional<std::string> bestPath(const Transducer& fst) {
  if (fst.Start() == ::fst::kNoStateId) return std::nullopt;
  std::vector<bool> visited;
  const std::vector<int> order = processingOrder(fst, visited);
  const std::size_t n = visited.size();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  std::vector<float> distance(n, kInfinity);
  std::vector<int> predecessor(n, kNone);
  std::vector<int> outLabel(n, 0);
  distance[fst.Start()] = 0;
  for (const int s : order) {
    if (distance[s] == kInfinity) continue;
    for (::fst::ArcIterator<Transducer> arcs(fst, s); !arcs.Done(); arcs.Next()) {
      const auto& arc = arcs.Value();
      const float through = distance[s] + arc.weight.Value();
      if (distance[arc.nextstate] > through) {
        distance[arc.nextstate] = through;
        predecessor[arc.nextstate] = s;
        outLabel[arc.nextstate] = arc.olabel;
      }
    }
  }
  int end = kNone;
  float best = kInfinity;
  for (std::size_t s = 0; s < n; ++s) {
    if (!visited[s]) continue;
    const float total = distance[s] + fst.Final(static_cast<int>(s)).Value();
    if (total < best) {
      best = total;
      end = static_cast<int>(s);
    }
  }
  if (end == kNone) return std::nullopt;
  std::string reversed;
  std::size_t steps = 0;
  for (int s = end; predecessor[s] != kNone; s = predecessor[s]) {
    if (++steps > n) return std::nullopt;
    if (outLabel[s] != 0) reversed.push_back(static_cast<char>(outLabel[s]));
  }
  if (reversed.empty()) return std::nullopt;
  return std::string(reversed.rbegin(), reversed.rend());
}

}  // namespace

std::optional<std::string> best_path_output(const Grammar& fst) {
  if (fst.NumStates() == 0) return std::nullopt;
  return bestPath(fst);
}

std::optional<std::string> apply(const Grammar& grammar, std::string_view text) {
  const Grammar input = linearAcceptor(text);
  ::fst::ComposeFstOptions<StdArc, ::fst::SortedMatcher<::fst::StdFst>> options;
  // Every state is visited once while the composition is copied out: nothing to collect.
  options.gc = false;
  options.matcher1 = new ::fst::SortedMatcher<::fst::StdFst>(input, ::fst::MATCH_OUTPUT);
  options.matcher2 = new ::fst::SortedMatcher<::fst::StdFst>(grammar, ::fst::MATCH_INPUT);
  // Relaxed as it is expanded: no copy of the composition is made.
  const ::fst::ComposeFst<StdArc> composed(input, grammar, options);
  auto bytes = bestPath(composed);
  if (!bytes) return std::nullopt;
  return quillory::text::sanitizedUtf8(*bytes);
}

}  // namespace textnorm::fst::engine
