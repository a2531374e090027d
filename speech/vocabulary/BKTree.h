#pragma once
// A Burkhard-Keller tree over vocabulary terms: finds every term whose lower-cased text lies
// within an edit distance of a query word without comparing the query with every term.
// Distances count user-perceived characters, canonically equivalent ones being equal.
//
// Immutable once built; searches from several threads at once are safe.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/vocabulary/CustomVocabulary.h"

namespace sonwick {

class BKTree {
 public:
  struct SearchResult {
    CustomVocabularyTerm term;
    std::string normalizedText;
    int distance = 0;
  };

  explicit BKTree(const std::vector<CustomVocabularyTerm>& terms);

  // Every term within maxDistance edits of the lower-cased query, in the order found.
  std::vector<SearchResult> search(std::string_view query, int maxDistance) const;

  bool isEmpty() const { return !root_; }
  std::size_t count() const { return termCount_; }

 private:
  struct Node {
    CustomVocabularyTerm term;
    std::string normalizedText;
    std::vector<std::string> characters;  // normalizedText's grapheme clusters, for the distance
    std::map<int, std::unique_ptr<Node>> children;
  };

  std::unique_ptr<Node> root_;
  std::size_t termCount_ = 0;
};

}  // namespace sonwick
