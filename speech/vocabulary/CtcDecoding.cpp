/*
 * Turns per-frame log-probabilities into text by two routes that end in the same joining of token
 * pieces. The greedy route takes the best id of each frame and collapses repeats. The beam search
 * keeps several prefixes alive, each with separate sums for paths ending in a blank and in a
 * token; in each frame it extends them, merges equal prefixes, sorts, cuts to the beam width and
 * drops trie links no longer needed. The array overloads first copy the matrix into rows through
 * ctcRows, which checks type, shape and bounds.
 */
#include "speech/vocabulary/CtcDecoding.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_set>
#include <string_view>

namespace sonwick {
namespace {

constexpr float negInf = -std::numeric_limits<float>::infinity();
// Three bytes in UTF-8, so the code steps over it by its size() and not by one character.
constexpr std::string_view kWordMarker = "\u2581";

std::string joinPieces(const std::vector<std::string>& pieces) {
  std::string word;
  for (const auto& piece : pieces) word += piece;
  return word;
}


}  // namespace

float CtcBeam::totalAcoustic() const { return logAddExp(pBlank, pNonBlank); }

// Taking the larger value out first keeps one exponential at 1, so the sum neither overflows nor
// vanishes: for -1000 and -1000 it gives log(2) - 1000 = -999.307, where exp(-1000) alone would
// round to 0. The early returns avoid -inf minus -inf, which is NaN; two impossible inputs give an
// impossible result.
float logAddExp(float a, float b) {
  if (a <= negInf) return b;
  if (b <= negInf) return a;
  const float m = std::max(a, b);
  return std::log(std::exp(b - m) + std::exp(a - m)) + m;
}

std::string decodeCtcTokenIds(const std::vector<int>& ids, const CtcVocabulary& vocabulary) {
  std::string joined;
  for (int id : ids) {
    if (const auto it = vocabulary.find(id); it != vocabulary.end()) joined += it->second;
  }
  std::string text;
  text.reserve(joined.size());
  // The scan runs over the joined bytes, so a marker split between two pieces is still found. Two
  // markers in a row give two spaces, and only those at the ends are trimmed.
  for (std::size_t i = 0; i < joined.size();) {
    if (std::string_view(joined).substr(i, kWordMarker.size()) == kWordMarker) {
      text += ' ';
      i += kWordMarker.size();
    } else {
      text += joined[i++];
    }
  }
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

CtcLogProbs ctcRows(const quillory::ml::MultiArray& array) {
  const auto& shape = array.shape();
  const auto& strides = array.strides();
  // Only index 0 of the first dimension, and of dimensions after the third, is read.
  if (!array.valid() || array.elementType() != quillory::ml::ElementType::float32 || shape.size() < 3 ||
      strides.size() != shape.size() || shape[0] < 1) {
    throw CtcDecodingError("CTC log-probabilities must be a float32 array of shape [1, T, V]");
  }
  const std::int64_t frames = shape[1], width = shape[2];
  // This must come before the casts to size_t, which would turn a negative size into a huge one,
  // and the bounds check below relies on strides that are not negative.
  for (std::size_t d = 0; d < shape.size(); ++d) {
    if (shape[d] < 0 || strides[d] < 0) throw CtcDecodingError("CTC log-probabilities have a negative size or stride");
  }
  CtcLogProbs rows(static_cast<std::size_t>(frames));
  // A width of zero still gives one empty row per frame.
  if (frames == 0 || width == 0) return rows;
  // The highest offset read. For shape [1, 3, 3] with strides {12, 4, 1} it is 2 * 4 + 2 * 1 = 10,
  // so the storage must hold 11 floats.
  const std::int64_t last = (frames - 1) * strides[1] + (width - 1) * strides[2];
  if (static_cast<std::size_t>(last + 1) * sizeof(float) > array.storageBytes()) {
    throw CtcDecodingError("CTC log-probabilities reach past their storage");
  }
  const float* base = array.dataAs<const float>();
  for (std::int64_t t = 0; t < frames; ++t) {
    auto& row = rows[static_cast<std::size_t>(t)];
    row.resize(static_cast<std::size_t>(width));
    const float* p = base + t * strides[1];
    for (std::int64_t v = 0; v < width; ++v) row[static_cast<std::size_t>(v)] = p[v * strides[2]];
  }
  return rows;
}

std::string ctcGreedyDecode(const CtcLogProbs& logProbs, const CtcVocabulary& vocabulary, int blankId) {
  std::vector<int> emitted;
  std::optional<int> previous;
  for (const auto& row : logProbs) {
    if (row.empty()) continue;
    // max_element returns the first maximum, so a tie goes to the lowest id.
    const int best = static_cast<int>(std::max_element(row.begin(), row.end()) - row.begin());
    if (best != blankId && (!previous || best != *previous)) emitted.push_back(best);
    // Set for blanks too, which is what lets a token count again after one: with blank 0, the ids
    // 5 5 0 5 emit 5 twice.
    previous = best;
  }
  return decodeCtcTokenIds(emitted, vocabulary);
}

std::string ctcGreedyDecode(const quillory::ml::MultiArray& logProbs, const CtcVocabulary& vocabulary, int blankId) {
  return ctcGreedyDecode(ctcRows(logProbs), vocabulary, blankId);
}

namespace {

// A prefix of token ids as a node of a trie: equal prefixes are one node whichever way they were
// reached, so hypotheses merge by pointer and extending one copies nothing. Nodes live while a
// hypothesis holds them.
struct PrefixNode {
  // Ownership runs from child to parent only. The links down are weak, or parent and child would
  // keep each other alive.
  std::shared_ptr<PrefixNode> parent;
  int token = -1;
  std::unordered_map<int, std::weak_ptr<PrefixNode>> children;

  // Releases a long chain of parents one by one instead of recursively.
  ~PrefixNode() {
    // With its parent moved out, a node's destruction goes no further up. The loop stops at the
    // first ancestor that something else still holds.
    auto node = std::move(parent);
    while (node && node.use_count() == 1) node = std::move(node->parent);
  }
};

std::shared_ptr<PrefixNode> extend(const std::shared_ptr<PrefixNode>& node, int token) {
  // A new slot holds an empty weak link, and lock() gives null for it just as for an expired one,
  // so both cases go on to create a node.
  auto& slot = node->children[token];
  if (auto child = slot.lock()) return child;
  // Not make_shared: a node no hypothesis holds is freed at once, whatever weak links remain.
  std::shared_ptr<PrefixNode> child(new PrefixNode);
  child->parent = node;
  child->token = token;
  slot = child;
  return child;
}

// The root is the one node without a parent, so its token of -1 is left out; ids are gathered from
// last to first and then reversed.
std::vector<int> idsOf(const PrefixNode* node) {
  std::vector<int> ids;
  for (; node && node->parent; node = node->parent.get()) ids.push_back(node->token);
  std::reverse(ids.begin(), ids.end());
  return ids;
}

// The two sums are log-probabilities of the paths that reach the prefix, kept apart because a
// repeated token makes the prefix longer only after a blank. wordPieces holds the word still being
// built and prevWord the last one finished; both change only when there is a language model. The
// default of 0 means probability 1, so impossible sums must be set to negInf explicitly.
struct Hypothesis {
  std::shared_ptr<PrefixNode> prefix;
  float pBlank = 0;
  float pNonBlank = 0;
  float lmScore = 0;
  std::vector<std::string> wordPieces;
  std::optional<std::string> prevWord;

  float totalAcoustic() const { return logAddExp(pBlank, pNonBlank); }
  float total() const { return totalAcoustic() + lmScore; }
};

}  // namespace

std::string ctcBeamSearch(const CtcLogProbs& logProbs, const CtcVocabulary& vocabulary, const ARPALanguageModel* lm,
                          int beamWidth, float lmWeight, float wordBonus, int blankId, int tokenCandidates) {
  if (logProbs.empty() || logProbs.front().empty()) return {};
  const std::size_t width = logProbs.front().size();
  for (const auto& row : logProbs) {
    // The candidate ids run up to the first row's width and index each row without a check, so a
    // shorter row has to be refused here.
    if (row.size() < width) throw CtcDecodingError("a CTC frame holds fewer values than the first frame");
  }
  // Negative counts would become huge when cast to size_t. Zero is allowed: a beam of 0 leaves no
  // hypothesis after the first frame and 0 candidates leave only the blank, so both give empty
  // text.
  if (beamWidth < 0 || tokenCandidates < 0) throw CtcDecodingError("beam width and candidate count must not be negative");

  const auto root = std::make_shared<PrefixNode>();
  // The empty prefix starts with probability 1 as if it had just seen a blank.
  std::vector<Hypothesis> beams{Hypothesis{root, 0, negInf, 0, {}, std::nullopt}};
  std::vector<int> ids;
  ids.reserve(width);
  for (std::size_t v = 0; v < width; ++v) {
    if (static_cast<int>(v) != blankId) ids.push_back(static_cast<int>(v));
  }
  std::vector<int> candidates;
  // Dereferences lm, so it may be called only where lm is known to be set.
  const auto scoreWord = [&](const std::string& word, const std::optional<std::string>& prev) {
    return lm->score(word, prev ? std::optional<std::string_view>(*prev) : std::nullopt) * lmWeight + wordBonus;
  };

  std::unordered_map<const PrefixNode*, Hypothesis> next;
  // Only a hypothesis's own node is ever extended: once no hypothesis stands on a node, its
  // links to children are dropped, so an hour of frames keeps no more than its live prefixes.
  std::vector<std::shared_ptr<PrefixNode>> frontier{root};
  std::unordered_set<const PrefixNode*> standing;
  for (const auto& row : logProbs) {
    // A blank id outside the row makes blank paths impossible instead of reading past the row.
    const float blank = blankId >= 0 && static_cast<std::size_t>(blankId) < row.size() ? row[blankId] : negInf;
    const std::size_t keep = std::min(ids.size(), static_cast<std::size_t>(tokenCandidates));
    candidates = ids;
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(keep), candidates.end(),
                      [&](int a, int b) { return row[a] > row[b] || (row[a] == row[b] && a < b); });
    candidates.resize(keep);

    next.clear();
    // Merges paths by prefix node. Only the first arrival copies the word state; later ones add
    // their probability, because that state follows from the prefix's tokens alone and is the same
    // for each of them.
    const auto add = [&](const std::shared_ptr<PrefixNode>& prefix, bool toBlank, float p, const Hypothesis& state) {
      auto [it, inserted] = next.try_emplace(prefix.get());
      Hypothesis& h = it->second;
      if (inserted) {
        h.prefix = prefix;
        h.pBlank = toBlank ? p : negInf;
        h.pNonBlank = toBlank ? negInf : p;
        h.lmScore = state.lmScore;
        h.wordPieces = state.wordPieces;
        h.prevWord = state.prevWord;
      } else if (toBlank) {
        h.pBlank = logAddExp(h.pBlank, p);
      } else {
        h.pNonBlank = logAddExp(h.pNonBlank, p);
      }
    };

    for (const auto& beam : beams) {
      const float total = beam.totalAcoustic();
      // A blank leaves the prefix as it is and moves all its probability to the blank sum.
      add(beam.prefix, true, total + blank, beam);
      for (int c : candidates) {
        const float lp = row[c];
        const auto piece = vocabulary.find(c);
        const std::string_view text = piece != vocabulary.end() ? std::string_view(piece->second) : std::string_view();
        Hypothesis extended{nullptr, 0, 0, beam.lmScore, {}, beam.prevWord};
        if (lm) {
          // A marker ends the word before it, so a word is scored when the next one starts: "the"
          // is scored when "▁c" arrives. The first word of a text finds nothing to finish, and a
          // bare marker opens a word with no pieces yet.
          if (text.starts_with(kWordMarker)) {
            const std::string finished = joinPieces(beam.wordPieces);
            if (!finished.empty()) {
              extended.lmScore += scoreWord(finished, beam.prevWord);
              extended.prevWord = finished;
            }
            if (text.size() > kWordMarker.size()) extended.wordPieces.emplace_back(text.substr(kWordMarker.size()));
          } else {
            extended.wordPieces = beam.wordPieces;
            extended.wordPieces.emplace_back(text);
          }
        }
        const auto longer = extend(beam.prefix, c);
        // A token equal to the prefix's last one splits the probability. With 0.2 in the blank
        // sum, 0.3 in the other and 0.5 for the token, the unchanged prefix gets 0.3 * 0.5 = 0.15
        // and the longer one 0.2 * 0.5 = 0.10. A different token would pass the whole 0.25 to the
        // longer prefix.
        if (beam.prefix->parent && beam.prefix->token == c) {
          add(beam.prefix, false, beam.pNonBlank + lp, beam);
          add(longer, false, beam.pBlank + lp, extended);
        } else {
          add(longer, false, total + lp, extended);
        }
      }
    }

    beams.clear();
    beams.reserve(next.size());
    for (auto& [node, h] : next) beams.push_back(std::move(h));
    // The unfinished word has no language model score yet, so it competes here on acoustics and
    // earlier words alone.
    std::stable_sort(beams.begin(), beams.end(),
                     [](const Hypothesis& a, const Hypothesis& b) { return a.total() > b.total(); });
    if (beams.size() > static_cast<std::size_t>(beamWidth)) beams.resize(static_cast<std::size_t>(beamWidth));
    standing.clear();
    for (const auto& beam : beams) standing.insert(beam.prefix.get());
    for (const auto& node : frontier) {
      if (!standing.contains(node.get())) node->children.clear();
    }
    frontier.clear();
    for (const auto& beam : beams) frontier.push_back(beam.prefix);
  }

  // No marker follows the last word, so it is scored here. That can change the ranking, which is
  // why the best hypothesis is searched for again instead of taken from the front.
  if (lm) {
    for (auto& beam : beams) {
      const std::string word = joinPieces(beam.wordPieces);
      if (!word.empty()) beam.lmScore += scoreWord(word, beam.prevWord);
    }
  }
  const Hypothesis* best = nullptr;
  for (const auto& beam : beams) {
    if (!best || beam.total() > best->total()) best = &beam;
  }
  if (!best) return {};
  const CtcBeam result{idsOf(best->prefix.get()), best->pBlank, best->pNonBlank, best->lmScore, best->wordPieces,
                       best->prevWord};
  return decodeCtcTokenIds(result.prefix, vocabulary);
}

std::string ctcBeamSearch(const quillory::ml::MultiArray& logProbs, const CtcVocabulary& vocabulary,
                          const ARPALanguageModel* lm, int beamWidth, float lmWeight, float wordBonus, int blankId,
                          int tokenCandidates) {
  return ctcBeamSearch(ctcRows(logProbs), vocabulary, lm, beamWidth, lmWeight, wordBonus, blankId, tokenCandidates);
}

}  // namespace sonwick
