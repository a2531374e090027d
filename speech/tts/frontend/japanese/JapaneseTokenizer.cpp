#include "speech/tts/frontend/japanese/JapaneseTokenizer.h"

#include <algorithm>
#include <limits>
#include <map>

#include "platform/text/Unicode.h"

namespace sonwick {

namespace {

using Character = quillory::text::ScalarAt;

// A word that may start at a position: a lexicon entry, or a generated unknown word that takes
// its ids and cost from the category's entry in "unk.dic" and its length from the run.
struct Candidate {
  JapaneseMecabDictionary::Entry entry;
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

// Node indexes by the byte offset where their nodes end, each list in the order of appending:
// one singly linked list per offset, all links in one pool, so that a position costs no
// allocation of its own.
class EndLists {
 public:
  explicit EndLists(std::size_t offsets) : heads_(offsets, -1), tails_(offsets, -1) {}

  void append(std::size_t offset, std::int64_t node) {
    links_.push_back({node, -1});
    const auto link = static_cast<std::int64_t>(links_.size() - 1);
    if (tails_[offset] < 0) {
      heads_[offset] = link;
    } else {
      links_[tails_[offset]].next = link;
    }
    tails_[offset] = link;
  }
  bool empty(std::size_t offset) const { return heads_[offset] < 0; }
  // Visits the list's nodes in order; `visit` may append to other lists.
  template <typename Visit>
  void forEach(std::size_t offset, Visit&& visit) const {
    for (std::int64_t link = heads_[offset]; link >= 0; link = links_[link].next) visit(links_[link].node);
  }

 private:
  struct Link {
    std::int64_t node;
    std::int64_t next;
  };
  std::vector<Link> links_;
  std::vector<std::int64_t> heads_;
  std::vector<std::int64_t> tails_;
};

class Lattice {
 public:
  Lattice(const JapaneseMecabDictionary& dictionary,
          const std::vector<std::vector<JapaneseMecabDictionary::Entry>>& unknownEntries, std::string_view text)
      : dictionary_(dictionary),
        unknownEntries_(unknownEntries),
        bytes_(reinterpret_cast<const std::uint8_t*>(text.data())),
        size_(text.size()),
        characters_(quillory::text::scalarsWithOffsets(text)),
        ends_(text.size() + 1) {
    // Room for about as many nodes as dictionary words usually start at a character, sparing
    // the copies of growing from nothing.
    nodes_.reserve(2 * characters_.size() + 16);
    nodes_.push_back(Node{});
    ends_.append(0, 0);
  }

  void build() {
    for (std::size_t i = 0; i < characters_.size(); ++i) {
      const Character& ch = characters_[i];
      if (ends_.empty(ch.offset)) continue;
      if (quillory::text::isWhiteSpace(ch.scalar)) {
        ends_.forEach(ch.offset, [&](std::int64_t n) { ends_.append(ch.offset + ch.length, n); });
        continue;
      }
      candidates_.clear();
      entries_.clear();
      dictionary_.system().lookup(bytes_, size_, ch.offset, entries_);
      for (const auto& e : entries_) {
        candidates_.push_back({e, false});
      }
      const JapaneseMecabDictionary::CharInfo info = dictionary_.charInfo(ch.scalar);
      if (candidates_.empty() || info.invoke) addUnknownCandidates(i, info, candidates_);
      for (const Candidate& candidate : candidates_) connect(ch.offset, info, candidate);
    }
  }

  // The winning path's nodes in text order, or nothing when no path reaches the end.
  std::vector<Node> bestPath() const {
    std::int64_t winner = -1;
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    ends_.forEach(size_, [&](std::int64_t n) {
      if (n == 0) return;
      const std::int64_t total = nodes_[n].cost + dictionary_.connectionCost(nodes_[n].rightID, 0);
      if (total < best) {
        best = total;
        winner = n;
      }
    });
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
    // Distinct lengths in increasing order; a handful at most, so a small sorted list.
    auto& lengths = lengths_;
    lengths.clear();
    const auto insert = [&](std::int64_t length) {
      const auto at = std::lower_bound(lengths.begin(), lengths.end(), length);
      if (at == lengths.end() || *at != length) lengths.insert(at, length);
    };
    if (info.group && mask != 0) {
      const std::size_t total = bytesUpTo(runEnd(i, mask)) - offset;
      if (total >= 1) insert(static_cast<std::int64_t>(total));
    }
    for (std::size_t k = 1; k <= info.length; ++k) {
      const std::size_t last = i + k - 1;
      if (last >= characters_.size() || !belongs(last, mask)) break;
      insert(static_cast<std::int64_t>(bytesUpTo(last + 1) - offset));
    }
    if (lengths.empty()) insert(static_cast<std::int64_t>(characters_[i].length));
    const auto& entries = unknownEntries_[std::min<std::size_t>(info.defaultType, unknownEntries_.size() - 1)];
    for (const std::int64_t length : lengths) {
      for (auto e : entries) {
        e.byteLength = length;
        candidates.push_back({e, true});
      }
    }
  }

  void connect(std::size_t offset, const JapaneseMecabDictionary::CharInfo& info, const Candidate& word) {
    const JapaneseMecabDictionary::Entry& candidate = word.entry;
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    std::int64_t bestIndex = -1;
    ends_.forEach(offset, [&](std::int64_t n) {
      const std::int64_t total =
          nodes_[n].cost + candidate.cost + dictionary_.connectionCost(nodes_[n].rightID, candidate.leftID);
      if (total < best) {
        best = total;
        bestIndex = n;
      }
    });
    if (bestIndex < 0) return;
    const auto start = static_cast<std::int64_t>(offset);
    nodes_.push_back({start, start + candidate.byteLength, best, candidate.rightID, candidate.featureOffset,
                      word.isUnknown, info.defaultType, bestIndex});
    ends_.append(offset + candidate.byteLength, static_cast<std::int64_t>(nodes_.size() - 1));
  }

  const JapaneseMecabDictionary& dictionary_;
  const std::vector<std::vector<JapaneseMecabDictionary::Entry>>& unknownEntries_;
  const std::uint8_t* bytes_;
  std::size_t size_;
  std::vector<Character> characters_;
  std::vector<Node> nodes_;
  EndLists ends_;
  std::map<std::uint32_t, std::size_t> runEnds_;  // by category mask
  // Working lists of one position, kept to spare an allocation at every character.
  std::vector<Candidate> candidates_;
  std::vector<JapaneseMecabDictionary::Entry> entries_;
  std::vector<std::int64_t> lengths_;
};

}  // namespace

JapaneseTokenizer::JapaneseTokenizer(std::shared_ptr<const JapaneseMecabDictionary> dictionary)
    : dictionary_(std::move(dictionary)) {
  for (const auto& name : dictionary_->categoryNames()) unknownEntries_.push_back(dictionary_->unknown().exactMatch(name));
  unknownEntries_.push_back(dictionary_->unknown().exactMatch("DEFAULT"));
}

std::vector<JapaneseTokenizer::Word> JapaneseTokenizer::tokenize(std::string_view text) const {
  std::vector<Word> words;
  if (text.empty()) return words;
  Lattice lattice(*dictionary_, unknownEntries_, text);
  lattice.build();
  for (const Node& node : lattice.bestPath()) {
    Word word;
    const std::string_view surface = text.substr(node.start, node.end - node.start);
    word.surface = quillory::text::isValidUtf8(surface) ? std::string(surface) : quillory::text::sanitizedUtf8(surface);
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
