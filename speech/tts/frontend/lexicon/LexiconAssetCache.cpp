/*
 * Reads a lexicon JSON file into two word tables, drops tokens outside the caller's set and
 * publishes both tables as one shared pointer to const. A load fills a separate object and swaps
 * the pointer in at the end, so a snapshot already handed out stays unchanged. One mutex guards
 * the pointer and the loaded flag and is held during file reading, so readers wait for a running
 * load.
 */
#include "speech/tts/frontend/lexicon/LexiconAssetCache.h"

#include "speech/runtime/AppLogger.h"
#include "speech/tts/frontend/lexicon/LexiconFile.h"
#include "speech/tts/shared/TTSError.h"

namespace sonwick {

namespace {

const AppLogger& logger() {
  static const AppLogger instance("LexiconAssetCache");
  return instance;
}

// A word stays even when none of its tokens are allowed: with only "x" allowed, cat -> [k, æ, t]
// becomes cat -> [].
LexiconAssetCache::Table filtered(const quillory::json::Json& table, std::string_view key,
                                  const std::unordered_set<std::string>& allowed) {
  LexiconAssetCache::Table out;
  out.reserve(table.size());
  for (const auto& [word, entry] : table.items()) {
    auto tokens = lexiconFile::tokens(entry, key, word);
    std::erase_if(tokens, [&](const std::string& token) { return !allowed.contains(token); });
    out.emplace(word, std::move(tokens));
  }
  return out;
}

}  // namespace

std::string LexiconAssetCache::englishFileName(bool british) {
  return british ? "gb_lexicon_cache.json" : "us_lexicon_cache.json";
}

void LexiconAssetCache::ensureLoaded(const std::filesystem::path& kokoroDirectory,
                                     const std::unordered_set<std::string>& allowedTokens,
                                     const std::string& fileName) {
  std::lock_guard lock(mutex_);
  if (isLoaded_ && !tables_->caseSensitive.empty()) return;
  const auto url = kokoroDirectory / fileName;
  // The error_code overload doesn't throw, so a path that can't be examined is reported as missing
  // too.
  std::error_code ignored;
  if (!std::filesystem::exists(url, ignored)) {
    throw TTSError::processingFailed("Missing lexicon cache (expected " + fileName + ")");
  }
  auto loaded = std::make_shared<Lexicons>();
  try {
    const auto object = lexiconFile::readObject(url);
    const auto& lower = lexiconFile::wordTable(object, "lower", true);
    const auto& caseSensitive = lexiconFile::wordTable(object, "caseSensitive", true);
    loaded->word = filtered(lower, "lower", allowedTokens);
    loaded->caseSensitive = filtered(caseSensitive, "caseSensitive", allowedTokens);
  } catch (const std::exception& error) {
    // A file that exists but can't be decoded clears the earlier tables; the two throws outside
    // this try leave them in place.
    tables_ = std::make_shared<Lexicons>();
    isLoaded_ = false;
    throw TTSError::processingFailed(std::string("Failed to load lexicon cache: ") + error.what());
  }
  if (loaded->word.empty()) throw TTSError::processingFailed(fileName + " had no entries within the allowed token set");
  // Taken before the move, which leaves `loaded` null.
  const auto count = loaded->word.size();
  tables_ = std::move(loaded);
  isLoaded_ = true;
  logger().info("Loaded lexicon cache: " + std::to_string(count) + " entries");
}

std::shared_ptr<const LexiconAssetCache::Lexicons> LexiconAssetCache::lexicons() const {
  std::lock_guard lock(mutex_);
  return tables_;
}

bool LexiconAssetCache::isLoaded() const {
  std::lock_guard lock(mutex_);
  return isLoaded_;
}

}  // namespace sonwick
