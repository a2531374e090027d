#include "speech/tts/frontend/japanese/JapaneseTokenizer.h"

#include <limits>
#include <map>
#include <set>

#include "platform/text/Unicode.h"

namespace sonwick {

namespace {

using Character = quillory::text::ScalarAt;

struct Candidate {
  std::int64_t byteLength = 0;
  std::int64_t leftID = 0;
  std::int64_t rightID = 0;
  std::int64_t cost = 0;
  std::int64_t featureOffset = 0;
  bool isUnknown = false;
};

struct Node {
  std::int64_t start = 0;
  std::int64_t end = 0;
  std::int64_t cost = 0;
  std::int64_t rightID = 0;
  std::int64_t featureOffset = -1;
  bool isUnknown = false;
  std::int64_t charType = 0;
  std::int64_t previous = -1;
};

class Lattice {
 public:
  Lattice(const JapaneseMecabDictionary& dictionary, std::string_view text)
      : dictionary_(dictionary),
        bytes_(reinterpret_cast<const std::uint8_t*>(text.data())),
        size_(text.size()),
        characters_(quillory::text::scalarsWithOffsets(text)),
        ends_(text.size() + 1) {
    nodes_.push_back(Node{});
    ends_[0].push_back(0);
  }

  void build() {
    for (std::size_t i = 0; i < characters_.size(); ++i) {
      const Character& ch = characters_[i];
      // A reference stays valid: nodes starting here end further on, in other lists.
      const std::vector<std::int64_t>& reaching = ends_[ch.offset];
      if (reaching.empty()) continue;
      if (quillory::text::isWhiteSpace(ch.scalar)) {
        auto& next = ends_[ch.offset + ch.length];
        next.insert(next.end(), reaching.begin(), reaching.end());
        continue;
      }
      std::vector<Candidate> candidates;
      for (const auto& e : dictionary_.system().lookup(bytes_, size_, ch.offset)) {
        candidates.push_back({e.byteLength, e.leftID, e.rightID, e.cost, e.featureOffset, false});
      }
      const JapaneseMecabDictionary::CharInfo info = dictionary_.charInfo(ch.scalar);
      if (candidates.empty() || info.invoke) addUnknownCandidates(i, info, candidates);
      for (const Candidate& candidate : candidates) connect(ch.offset, info, candidate, reaching);
    }
  }

  // The winning path's nodes in text order, or nothing when no path reaches the end.
  std::vector<Node> bestPath() const {
    std::int64_t winner = -1;
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (const std::int64_t n : ends_[size_]) {
      if (n == 0) continue;
      const std::int64_t total = nodes_[n].cost + dictionary_.connectionCost(nodes_[n].rightID, 0);
      if (total < best) {
        best = total;
        winner = n;
      }
    }
    std::vector<Node> path;
    for (std::int64_t n = winner; n >= 1; n = nodes_[n].previous) path.push_back(nodes_[n]);
    return {path.rbegin(), path.rend()};
  }

 private:
  bool belongs(std::size_t i, std::uint32_t mask) const {
    return (dictionary_.charInfo(characters_[i].scalar).type & mask) != 0;
  }

  // The character index where the run of `mask` that holds character i ends. Positions come in
  // increasing order, so a run is scanned once and later positions inside it reuse its end: a
  // long run of one category costs linear time, not quadratic.
  std::size_t runEnd(std::size_t i, std::uint32_t mask) {
    std::size_t& end = runEnds_[mask];
    if (i < end) return end;
    end = i;
    while (end < characters_.size() && belongs(end, mask)) ++end;
    return end;
  }

  std::size_t bytesUpTo(std::size_t endIndex) const {
    return endIndex < characters_.size() ? characters_[endIndex].offset : size_;
  }

  void addUnknownCandidates(std::size_t i, const JapaneseMecabDictionary::CharInfo& info,
                            std::vector<Candidate>& candidates) {
    const std::uint32_t mask = info.defaultType >= 32 ? 0 : std::uint32_t{1} << info.defaultType;
    const std::size_t offset = characters_[i].offset;
    std::set<std::int64_t> lengths;
    if (info.group && mask != 0) {
      const std::size_t total = bytesUpTo(runEnd(i, mask)) - offset;
      if (total >= 1) lengths.insert(static_cast<std::int64_t>(total));
    }
    for (std::size_t k = 1; k <= info.length; ++k) {
      const std::size_t last = i + k - 1;
      if (last >= characters_.size() || !belongs(last, mask)) break;
      lengths.insert(static_cast<std::int64_t>(bytesUpTo(last + 1) - offset));
    }
    if (lengths.empty()) lengths.insert(static_cast<std::int64_t>(characters_[i].length));
    const auto& names = dictionary_.categoryNames();
    const std::string& name = info.defaultType < names.size() ? names[info.defaultType] : kDefaultCategory;
    const auto entries = dictionary_.unknown().exactMatch(name);
    for (const std::int64_t length : lengths) {
      for (const auto& e : entries) candidates.push_back({length, e.leftID, e.rightID, e.cost, e.featureOffset, true});
    }
  }

  void connect(std::size_t offset, const JapaneseMecabDictionary::CharInfo& info, const Candidate& candidate,
               const std::vector<std::int64_t>& reaching) {
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    std::int64_t bestIndex = -1;
    for (const std::int64_t n : reaching) {
      const std::int64_t total =
          nodes_[n].cost + candidate.cost + dictionary_.connectionCost(nodes_[n].rightID, candidate.leftID);
      if (total < best) {
        best = total;
        bestIndex = n;
      }
    }
    if (bestIndex < 0) return;
    const auto start = static_cast<std::int64_t>(offset);
    nodes_.push_back({start, start + candidate.byteLength, best, candidate.rightID, candidate.featureOffset,
                      candidate.isUnknown, info.defaultType, bestIndex});
    ends_[offset + candidate.byteLength].push_back(static_cast<std::int64_t>(nodes_.size() - 1));
  }

  inline static const std::string kDefaultCategory = "DEFAULT";

  const JapaneseMecabDictionary& dictionary_;
  const std::uint8_t* bytes_;
  std::size_t size_;
  std::vector<Character> characters_;
  std::vector<Node> nodes_;
  std::vector<std::vector<std::int64_t>> ends_;
  std::map<std::uint32_t, std::size_t> runEnds_;  // by category mask
};

}  // namespace

std::vector<JapaneseTokenizer::Word> JapaneseTokenizer::tokenize(std::string_view text) const {
  std::vector<Word> words;
  if (text.empty()) return words;
  Lattice lattice(*dictionary_, text);
  lattice.build();
  for (const Node& node : lattice.bestPath()) {
    Word word;
    word.surface = quillory::text::sanitizedUtf8(text.substr(node.start, node.end - node.start));
    if (!node.isUnknown) {
      auto fields = dictionary_->system().feature(node.featureOffset);
      word.pron = std::move(fields[1]);
      word.kana = std::move(fields[2]);
    }
    word.charType = node.charType;
    word.isUnknown = node.isUnknown;
    words.push_back(std::move(word));
  }
  return words;
}

}  // namespace sonwick
