#pragma once
// The plain form of what the engine computes, for the tests to compare against: the text's
// acceptor composed with the grammar by OpenFst's lazy compose (sorted matchers), every state
// relaxed once in reverse depth-first finishing order (children in arc order, states numbered
// as the composition finds them), the first relaxation of a cost kept, and among final states
// of equal cost the one numbered first. A NUL byte of the text reads as no byte. The costs of
// the states that have read so many bytes (a layer) are lowered by the layer's shift of
// `CostShift.h` once they are all known, before any of them goes on to the next byte, so each
// state's cost here is the one the engine keeps for it; that is why the relaxations are made a
// layer at a time, each layer's in the order the whole relaxation makes them.
#include "platform/text/Unicode.h"
#include "textnorm/fst/CostShift.h"
#include "textnorm/fst/Grammar.h"

#include <fst/compose.h>
#include <fst/matcher.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace textnorm::fst::testing {

inline std::optional<std::string> lazy_compose_reference(const Grammar& grammar, std::string_view text) {
  using ::fst::StdArc;
  Grammar input;
  int state = input.AddState();
  input.SetStart(state);
  for (const char c : text) {
    if (c == '\0') continue;
    const int next = input.AddState();
    input.AddArc(state, StdArc(static_cast<unsigned char>(c), static_cast<unsigned char>(c), StdArc::Weight::One(), next));
    state = next;
  }
  input.SetFinal(state, StdArc::Weight::One());
  ::fst::ComposeFstOptions<StdArc, ::fst::SortedMatcher<::fst::StdFst>> options;
  options.gc = false;
  options.matcher1 = new ::fst::SortedMatcher<::fst::StdFst>(input, ::fst::MATCH_OUTPUT);
  options.matcher2 = new ::fst::SortedMatcher<::fst::StdFst>(grammar, ::fst::MATCH_INPUT);
  const ::fst::ComposeFst<StdArc> fst(input, grammar, options);
  if (fst.Start() == ::fst::kNoStateId) return std::nullopt;

  std::vector<bool> visited;
  std::vector<int> layer;  // the bytes read on the way to a state
  const auto mark = [&](int s, int bytes) {
    if (static_cast<std::size_t>(s) >= visited.size()) {
      visited.resize(s + 1, false);
      layer.resize(s + 1, 0);
    }
    const bool seen = visited[s];
    if (!seen) layer[s] = bytes;
    visited[s] = true;
    return seen;
  };
  std::vector<int> finished;
  std::vector<std::pair<int, std::size_t>> stack{{fst.Start(), 0}};
  mark(fst.Start(), 0);
  while (!stack.empty()) {
    auto& [s, next] = stack.back();
    if (next < fst.NumArcs(s)) {
      ::fst::ArcIterator<::fst::ComposeFst<StdArc>> arcs(fst, s);
      arcs.Seek(next++);
      const int t = arcs.Value().nextstate;
      if (!mark(t, layer[s] + (arcs.Value().ilabel != 0))) stack.emplace_back(t, 0);
      continue;
    }
    finished.push_back(s);
    stack.pop_back();
  }

  // The relaxation in reverse finishing order, each step filed under the layer it lowers: a
  // state's turn (its cost then is the one it passes on), or an arc's relaxation into a state.
  struct Step {
    int from, to;  // `to` is -1 for the turn of `from`
    float weight;
    int label;
  };
  std::vector<std::vector<Step>> layers(text.size() + 1);
  for (auto s = finished.rbegin(); s != finished.rend(); ++s) {
    layers[layer[*s]].push_back(Step{*s, -1, 0, 0});
    for (::fst::ArcIterator<::fst::ComposeFst<StdArc>> arcs(fst, *s); !arcs.Done(); arcs.Next()) {
      const auto& arc = arcs.Value();
      layers[layer[arc.nextstate]].push_back(Step{*s, arc.nextstate, arc.weight.Value(), arc.olabel});
    }
  }
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  const std::size_t n = visited.size();
  std::vector<float> distance(n, kInfinity), passed(n, kInfinity);
  std::vector<int> predecessor(n, -1), outLabel(n, 0);
  distance[fst.Start()] = 0;
  for (const std::vector<Step>& steps : layers) {
    std::vector<int> members;
    for (const Step& step : steps) {
      if (step.to == -1) {
        passed[step.from] = distance[step.from];
        members.push_back(step.from);
        continue;
      }
      if (passed[step.from] == kInfinity) continue;
      const float through = passed[step.from] + step.weight;
      if (distance[step.to] > through) {
        distance[step.to] = through;
        predecessor[step.to] = step.from;
        outLabel[step.to] = step.label;
      }
    }
    float best = kInfinity;
    for (const int s : members) best = std::min(best, distance[s]);
    const float shift = cost_shift(best);
    for (const int s : members) {
      distance[s] -= shift;
      passed[s] -= shift;
    }
  }
  int end = -1;
  float best = kInfinity;
  for (std::size_t s = 0; s < n; ++s) {
    const float total = distance[s] + fst.Final(static_cast<int>(s)).Value();
    if (total < best) {
      best = total;
      end = static_cast<int>(s);
    }
  }
  if (end == -1) return std::nullopt;
  std::string reversed;
  std::size_t steps = 0;
  for (int s = end; predecessor[s] != -1; s = predecessor[s]) {
    if (++steps > n) return std::nullopt;
    if (outLabel[s] != 0) reversed.push_back(static_cast<char>(outLabel[s]));
  }
  if (reversed.empty()) return std::nullopt;
  return quillory::text::sanitizedUtf8(std::string(reversed.rbegin(), reversed.rend()));
}

}  // namespace textnorm::fst::testing
