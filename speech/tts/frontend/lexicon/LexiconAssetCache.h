#pragma once
// The English pronunciation lexicon of a synthesis engine: word -> phoneme tokens, read once from
// the engine's "us_lexicon_cache.json" or "gb_lexicon_cache.json" and filtered to the tokens its
// acoustic model knows. One caller at a time; readers get a snapshot that later loads never change.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace sonwick {

class LexiconAssetCache {
 public:
  using Table = std::unordered_map<std::string, std::vector<std::string>>;
  struct Lexicons {
    Table word;           // lower-case word -> allowed tokens
    Table caseSensitive;  // exact-case word -> allowed tokens
  };

  static std::string englishFileName(bool british);

  // Loads <kokoroDirectory>/<fileName> unless a load already succeeded with a non-empty
  // case-sensitive table (the arguments are then not compared). Throws TTSError.
  void ensureLoaded(const std::filesystem::path& kokoroDirectory, const std::unordered_set<std::string>& allowedTokens,
                    const std::string& fileName);
  // The tables as they stand; empty before a successful load.
  std::shared_ptr<const Lexicons> lexicons() const;
  bool isLoaded() const;

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const Lexicons> tables_ = std::make_shared<Lexicons>();
  bool isLoaded_ = false;
};

}  // namespace sonwick
