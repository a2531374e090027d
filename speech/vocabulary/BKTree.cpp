/*
 * Builds a tree in which a child's key is its edit distance from its parent, then uses those keys
 * to skip whole subtrees in a search. Terms and query are both lower-cased and cut into grapheme
 * clusters, so distances on either side are comparable.
 */
#include "speech/vocabulary/BKTree.h"

#include <algorithm>

#include "platform/text/Unicode.h"
#include "speech/runtime/StringUtils.h"

namespace sonwick {
namespace {

int distance(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return static_cast<int>(StringUtils::levenshteinDistance(a, b));
}

}  // namespace

BKTree::BKTree(const std::vector<CustomVocabularyTerm>& terms) : termCount_(terms.size()) {
  // Inserting one term at a time in list order gives the same tree as building it group by group.
  for (const auto& term : terms) {
    auto node = std::make_unique<Node>();
    node->term = term;
    node->normalizedText = term.textLowercased;
    node->characters = StringUtils::graphemeClusters(term.textLowercased);
    if (!root_) {
      root_ = std::move(node);
      continue;
    }
    Node* current = root_.get();
    for (;;) {
      const int d = distance(node->characters, current->characters);
      // Indexing creates an empty slot when no child has this distance, and the null pointer marks
      // where the node goes. Equal text has distance 0 and chains under key 0.
      auto& child = current->children[d];
      if (!child) {
        child = std::move(node);
        break;
      }
      current = child.get();
    }
  }
}

std::vector<BKTree::SearchResult> BKTree::search(std::string_view query, int maxDistance) const {
  std::vector<SearchResult> results;
  if (!root_) return results;
  const auto characters = StringUtils::graphemeClusters(quillory::text::toLower(query));
  std::vector<const Node*> stack{root_.get()};
  while (!stack.empty()) {
    const Node* node = stack.back();
    stack.pop_back();
    const int d = distance(characters, node->characters);
    if (d <= maxDistance) results.push_back({node->term, node->normalizedText, d});
    // By the triangle inequality only child keys within maxDistance of d can hold matches: d = 3
    // with maxDistance 1 visits keys 2 to 4.
    const int low = std::max(0, d - maxDistance);
    const int high = d + maxDistance;
    for (auto it = node->children.lower_bound(low); it != node->children.end() && it->first <= high; ++it) {
      stack.push_back(it->second.get());
    }
  }
  return results;
}

}  // namespace sonwick
