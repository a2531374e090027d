#include "textnorm/fst/Engine.h"

#include "platform/text/Unicode.h"

#include <fst/compose.h>
#include <fst/connect.h>
#include <fst/matcher.h>
#include <fst/rmepsilon.h>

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

// States in reverse depth-first finishing order from the start (children in arc order).
std::vector<int> processingOrder(const Grammar& fst) {
  const int n = fst.NumStates();
  std::vector<int> finished;
  finished.reserve(n);
  std::vector<bool> visited(n, false);
  std::vector<std::pair<int, std::size_t>> stack{{fst.Start(), 0}};
  visited[fst.Start()] = true;
  while (!stack.empty()) {
    auto& [s, next] = stack.back();
    if (next < fst.NumArcs(s)) {
      ::fst::ArcIterator<Grammar> arcs(fst, s);
      arcs.Seek(next++);
      const int t = arcs.Value().nextstate;
      if (!visited[t]) {
        visited[t] = true;
        stack.emplace_back(t, 0);
      }
      continue;
    }
    finished.push_back(s);
    stack.pop_back();
  }
  return {finished.rbegin(), finished.rend()};
}

}  // namespace

std::optional<std::string> best_path_output(const Grammar& fst) {
  if (fst.NumStates() == 0 || fst.Start() == ::fst::kNoStateId) return std::nullopt;
  const int n = fst.NumStates();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  std::vector<float> distance(n, kInfinity);
  std::vector<int> predecessor(n, kNone);
  std::vector<int> outLabel(n, 0);
  distance[fst.Start()] = 0;
  for (const int s : processingOrder(fst)) {
    if (distance[s] == kInfinity) continue;
    for (::fst::ArcIterator<Grammar> arcs(fst, s); !arcs.Done(); arcs.Next()) {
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
  for (int s = 0; s < n; ++s) {
    const float total = distance[s] + fst.Final(s).Value();
    if (total < best) {
      best = total;
      end = s;
    }
  }
  if (end == kNone) return std::nullopt;
  std::string reversed;
  int steps = 0;
  for (int s = end; predecessor[s] != kNone; s = predecessor[s]) {
    if (++steps > n) return std::nullopt;
    if (outLabel[s] != 0) reversed.push_back(static_cast<char>(outLabel[s]));
  }
  if (reversed.empty()) return std::nullopt;
  return std::string(reversed.rbegin(), reversed.rend());
}

std::optional<std::string> apply(const Grammar& grammar, std::string_view text) {
  const Grammar input = linearAcceptor(text);
  ::fst::ComposeFstOptions<StdArc, ::fst::SortedMatcher<::fst::StdFst>> options;
  // Every state is visited once while the composition is copied out: nothing to collect.
  options.gc = false;
  options.matcher1 = new ::fst::SortedMatcher<::fst::StdFst>(input, ::fst::MATCH_OUTPUT);
  options.matcher2 = new ::fst::SortedMatcher<::fst::StdFst>(grammar, ::fst::MATCH_INPUT);
  Grammar composed(::fst::ComposeFst<StdArc>(input, grammar, options));
  ::fst::Connect(&composed);
  ::fst::RmEpsilon(&composed);
  auto bytes = best_path_output(composed);
  if (!bytes) return std::nullopt;
  return quillory::text::sanitizedUtf8(*bytes);
}

}  // namespace textnorm::fst::engine
