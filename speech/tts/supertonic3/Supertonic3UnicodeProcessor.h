#pragma once
// The Supertonic-3 text front end: normalises a chunk, wraps it in language tags and maps each
// Unicode scalar through the model's unicode indexer to a fixed row of ids with its mask.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sonwick {

struct Supertonic3ProcessedTexts {
  // One row of textTFixed ids per text, filled up with 0.
  std::vector<std::vector<std::int64_t>> textIds;
  // Per text a one-row mask of textTFixed values: 1 for each scalar that reached the row, else 0.
  std::vector<std::vector<std::vector<float>>> textMasks;
};

class Supertonic3UnicodeProcessor {
 public:
  // `indexer[v]` is the model's id for the scalar of value v; values past its end get -1.
  explicit Supertonic3UnicodeProcessor(std::vector<std::int64_t> indexer) : indexer_(std::move(indexer)) {}

  // Reads "unicode_indexer.json" (a JSON array of integers); unicodeIndexerLoadFailed when the
  // file cannot be read or is not such an array.
  static std::vector<std::int64_t> readIndexer(const std::filesystem::path& file);

  const std::vector<std::int64_t>& indexer() const { return indexer_; }

  // Throws unsupportedLanguage for the first code outside the available languages. Scalars past
  // textTFixed are cut; the engine's chunker sees to it that its chunks never reach that.
  Supertonic3ProcessedTexts process(const std::vector<std::string>& texts,
                                    const std::vector<std::string>& languages) const;

  // NFKD, emoji and symbol clean-up, rewrites, whitespace collapse, a closing full stop when the
  // text ends without punctuation, then "<lang>" + text + "</lang>". Never fails.
  static std::string preprocess(std::string_view text, std::string_view language);

  // The number of scalars `preprocess` gives, tags included: what a row must hold for the text.
  static std::size_t preprocessedLength(std::string_view text, std::string_view language);

  static std::vector<std::vector<std::vector<float>>> lengthToMask(const std::vector<std::size_t>& lengths,
                                                                   std::size_t maxLength);

 private:
  std::vector<std::int64_t> indexer_;
};

}  // namespace sonwick
