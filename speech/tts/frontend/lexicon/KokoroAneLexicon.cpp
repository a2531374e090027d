/*
 * Turns a JSON file of pronunciations into two word tables and a word set, then answers lookups
 * from them. Loading joins each word's phoneme tokens into one string up front, so a lookup is at
 * most two hash searches. A failure at any step of loading surfaces as one error kind, and no
 * partly filled lexicon is returned.
 */
#include "speech/tts/frontend/lexicon/KokoroAneLexicon.h"

#include "platform/text/Unicode.h"
#include "speech/tts/frontend/lexicon/LexiconFile.h"
#include "speech/tts/shared/KokoroAneError.h"

namespace sonwick {

namespace {

std::unordered_map<std::string, std::string> joined(const quillory::json::Json& table, std::string_view key) {
  std::unordered_map<std::string, std::string> out;
  out.reserve(table.size());
  for (const auto& [word, entry] : table.items()) {
    std::string phonemes;
    // Tokens are joined without a separator: "p", "a", "ʁ", "i" become "paʁi", so token boundaries
    // can't be recovered later.
    for (const auto& token : lexiconFile::tokens(entry, key, word)) phonemes += token;
    out.emplace(word, std::move(phonemes));
  }
  return out;
}

}  // namespace

KokoroAneLexicon::KokoroAneLexicon(std::unordered_map<std::string, std::string> lower,
                                   std::unordered_map<std::string, std::string> caseSensitive,
                                   std::unordered_set<std::string> hAspireWords)
    : lower_(std::move(lower)), caseSensitive_(std::move(caseSensitive)), hAspireWords_(std::move(hAspireWords)) {}

KokoroAneLexicon KokoroAneLexicon::load(const std::filesystem::path& file) {
  try {
    const auto object = lexiconFile::readObject(file);
    // The flag says whether the table must be present: a missing "lower" throws, a missing
    // "caseSensitive" gives an empty table.
    auto lower = joined(lexiconFile::wordTable(object, "lower", true), "lower");
    auto caseSensitive = joined(lexiconFile::wordTable(object, "caseSensitive", false), "caseSensitive");
    std::unordered_set<std::string> hAspire;
    if (auto found = object.find("hAspire"); found != object.end()) {
      if (!found->is_array()) throw lexiconFile::LexiconFileError("The value of \"hAspire\" isn't an array");
      for (const auto& word : *found) {
        if (!word.is_string()) throw lexiconFile::LexiconFileError("\"hAspire\" holds a value that isn't a string");
        hAspire.insert(word.get<std::string>());
      }
    }
    return {std::move(lower), std::move(caseSensitive), std::move(hAspire)};
  } catch (const std::exception& error) {
    // Only the file name goes into the message, not its folder.
    throw KokoroAneError::inputProcessingFailed("Failed to load lexicon cache " + file.filename().string() + ": " +
                                                error.what());
  }
}

const KokoroAneLexicon& KokoroAneLexicon::empty() {
  static const KokoroAneLexicon instance;
  return instance;
}

std::optional<std::string> KokoroAneLexicon::lookup(std::string_view word) const {
  if (auto found = caseSensitive_.find(std::string(word)); found != caseSensitive_.end()) return found->second;
  // Only the query is lower-cased, not the stored keys, so a key with capitals in this table would
  // never match.
  if (auto found = lower_.find(quillory::text::toLower(word)); found != lower_.end()) return found->second;
  return std::nullopt;
}

}  // namespace sonwick
