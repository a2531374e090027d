#include "speech/vocabulary/CtcDecoding.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace sonwick {
namespace {

constexpr float negInf = -std::numeric_limits<float>::infinity();
constexpr std::string_view wordMarker = "\u2581";

std::string joinPieces(const std::vector<std::string>& pieces) {
  std::string word;
  for (const auto& piece : pieces) word += piece;
  return word;
}

// Hash of a token prefix, for the table that merges hypotheses with the same prefix.
struct PrefixHash {
  std::size_t operator()(const std::vector<int>& prefix) const {
    std::size_t h = 1469598103934665603ull;
    for (int id : prefix) h = (h ^ static_cast<std::size_t>(static_cast<unsigned>(id))) * 1099511628211ull;
    return h;
  }
};

}  // namespace

float CtcBeam::totalAcoustic() const { return logAddExp(pBlank, pNonBlank); }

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
  for (std::size_t i = 0; i < joined.size();) {
    if (std::string_view(joined).substr(i, wordMarker.size()) == wordMarker) {
      text += ' ';
      i += wordMarker.size();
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
  if (!array.valid() || array.elementType() != quillory::ml::ElementType::float32 || shape.size() < 3 ||
      strides.size() != shape.size() || shape[0] < 1) {
    throw CtcDecodingError("CTC log-probabilities must be a float32 array of shape [1, T, V]");
  }
  const std::int64_t frames = shape[1], width = shape[2];
  for (std::size_t d = 0; d < shape.size(); ++d) {
    if (shape[d] < 0 || strides[d] < 0) throw CtcDecodingError("CTC log-probabilities have a negative size or stride");
  }
  CtcLogProbs rows(static_cast<std::size_t>(frames));
  if (frames == 0 || width == 0) return rows;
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
    const int best = static_cast<int>(std::max_element(row.begin(), row.end()) - row.begin());
    if (best != blankId && (!previous || best != *previous)) emitted.push_back(best);
    previous = best;
  }
  return decodeCtcTokenIds(emitted, vocabulary);
}

std::string ctcGreedyDecode(const quillory::ml::MultiArray& logProbs, const CtcVocabulary& vocabulary, int blankId) {
  return ctcGreedyDecode(ctcRows(logProbs), vocabulary, blankId);
}

std::string ctcBeamSearch(const CtcLogProbs& logProbs, const CtcVocabulary& vocabulary, const ARPALanguageModel* lm,
                          int beamWidth, float lmWeight, float wordBonus, int blankId, int tokenCandidates) {
  if (logProbs.empty() || logProbs.front().empty()) return {};
  const std::size_t width = logProbs.front().size();
  for (const auto& row : logProbs) {
    if (row.size() < width) throw CtcDecodingError("a CTC frame holds fewer values than the first frame");
  }
  if (beamWidth < 0 || tokenCandidates < 0) throw CtcDecodingError("beam width and candidate count must not be negative");

  using Table = std::unordered_map<std::vector<int>, CtcBeam, PrefixHash>;
  std::vector<CtcBeam> beams{CtcBeam{{}, 0, negInf, 0, {}, std::nullopt}};
  std::vector<int> ids;
  ids.reserve(width);
  for (std::size_t v = 0; v < width; ++v) {
    if (static_cast<int>(v) != blankId) ids.push_back(static_cast<int>(v));
  }
  std::vector<int> candidates(ids.size());
  const auto scoreWord = [&](const std::string& word, const std::optional<std::string>& prev) {
    return lm->score(word, prev ? std::optional<std::string_view>(*prev) : std::nullopt) * lmWeight + wordBonus;
  };

  for (const auto& row : logProbs) {
    const float blank = blankId >= 0 && static_cast<std::size_t>(blankId) < row.size() ? row[blankId] : negInf;
    candidates = ids;
    std::stable_sort(candidates.begin(), candidates.end(), [&](int a, int b) { return row[a] > row[b]; });
    candidates.resize(std::min(candidates.size(), static_cast<std::size_t>(tokenCandidates)));

    Table next;
    next.reserve(beams.size() * (candidates.size() + 1));
    const auto add = [&](std::vector<int> prefix, bool toBlank, float p, const CtcBeam& state) {
      auto [it, inserted] = next.try_emplace(std::move(prefix));
      CtcBeam& beam = it->second;
      if (inserted) {
        beam.prefix = it->first;
        beam.pBlank = toBlank ? p : negInf;
        beam.pNonBlank = toBlank ? negInf : p;
        beam.lmScore = state.lmScore;
        beam.wordPieces = state.wordPieces;
        beam.prevWord = state.prevWord;
      } else if (toBlank) {
        beam.pBlank = logAddExp(beam.pBlank, p);
      } else {
        beam.pNonBlank = logAddExp(beam.pNonBlank, p);
      }
    };

    for (const auto& beam : beams) {
      const float total = beam.totalAcoustic();
      add(beam.prefix, true, total + blank, beam);
      for (int c : candidates) {
        const float lp = row[c];
        const auto piece = vocabulary.find(c);
        const std::string_view text = piece != vocabulary.end() ? std::string_view(piece->second) : std::string_view();
        CtcBeam extended{{}, 0, 0, beam.lmScore, beam.wordPieces, beam.prevWord};
        if (lm) {
          if (text.starts_with(wordMarker)) {
            const std::string finished = joinPieces(beam.wordPieces);
            if (!finished.empty()) {
              extended.lmScore += scoreWord(finished, beam.prevWord);
              extended.prevWord = finished;
            }
            extended.wordPieces.clear();
            if (text.size() > wordMarker.size()) extended.wordPieces.emplace_back(text.substr(wordMarker.size()));
          } else {
            extended.wordPieces.emplace_back(text);
          }
        }
        std::vector<int> longer = beam.prefix;
        longer.push_back(c);
        if (beam.lastToken() == c) {
          add(beam.prefix, false, beam.pNonBlank + lp, beam);
          add(std::move(longer), false, beam.pBlank + lp, extended);
        } else {
          add(std::move(longer), false, total + lp, extended);
        }
      }
    }

    beams.clear();
    beams.reserve(next.size());
    for (auto& [prefix, beam] : next) beams.push_back(std::move(beam));
    std::stable_sort(beams.begin(), beams.end(), [](const CtcBeam& a, const CtcBeam& b) { return a.total() > b.total(); });
    if (beams.size() > static_cast<std::size_t>(beamWidth)) beams.resize(static_cast<std::size_t>(beamWidth));
  }

  if (lm) {
    for (auto& beam : beams) {
      const std::string word = joinPieces(beam.wordPieces);
      if (!word.empty()) beam.lmScore += scoreWord(word, beam.prevWord);
    }
  }
  const CtcBeam* best = nullptr;
  for (const auto& beam : beams) {
    if (!best || beam.total() > best->total()) best = &beam;
  }
  return best ? decodeCtcTokenIds(best->prefix, vocabulary) : std::string();
}

std::string ctcBeamSearch(const quillory::ml::MultiArray& logProbs, const CtcVocabulary& vocabulary,
                          const ARPALanguageModel* lm, int beamWidth, float lmWeight, float wordBonus, int blankId,
                          int tokenCandidates) {
  return ctcBeamSearch(ctcRows(logProbs), vocabulary, lm, beamWidth, lmWeight, wordBonus, blankId, tokenCandidates);
}

}  // namespace sonwick
