#pragma once
// The plain form of what the engine computes, for the tests to compare against: the text's
// acceptor composed with the grammar by OpenFst's lazy compose (sorted matchers), every state
// relaxed once in reverse depth-first finishing order (children in arc order, states numbered
// as the composition finds them), the first relaxation of a cost kept, and among final states
// of equal cost the one numbered first.
#include "platform/text/Unicode.h"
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
  const auto mark = [&](int s) {
    if (static_cast<std::size_t>(s) >= visited.size()) visited.resize(s + 1, false);
    const bool seen = visited[s];
    visited[s] = true;
    return seen;
  };
  std::vector<int> finished;
  std::vector<std::pair<int, std::size_t>> stack{{fst.Start(), 0}};
  mark(fst.Start());
  while (!stack.empty()) {
    auto& [s, next] = stack.back();
    if (next < fst.NumArcs(s)) {
      ::fst::ArcIterator<::fst::ComposeFst<StdArc>> arcs(fst, s);
      arcs.Seek(next++);
      const int t = arcs.Value().nextstate;
      if (!mark(t)) stack.emplace_back(t, 0);
      continue;
    }
    finished.push_back(s);
    stack.pop_back();
  }

  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  const std::size_t n = visited.size();
  std::vector<float> distance(n, kInfinity);
  std::vector<int> predecessor(n, -1), outLabel(n, 0);
  distance[fst.Start()] = 0;
  for (auto s = finished.rbegin(); s != finished.rend(); ++s) {
    if (distance[*s] == kInfinity) continue;
    for (::fst::ArcIterator<::fst::ComposeFst<StdArc>> arcs(fst, *s); !arcs.Done(); arcs.Next()) {
      const auto& arc = arcs.Value();
      const float through = distance[*s] + arc.weight.Value();
      if (distance[arc.nextstate] > through) {
        distance[arc.nextstate] = through;
        predecessor[arc.nextstate] = *s;
        outLabel[arc.nextstate] = arc.olabel;
      }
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
