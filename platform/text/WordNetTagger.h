#pragma once
// A lexical tagger over WordNet's index files ("index.noun", "index.verb", "index.adj",
// "index.adv" of Debian's wordnet-base): a word that has a sense of a class gets that class
// (looked for in that order), a word without any sense is `other`. The files are mapped
// read-only and searched in place (they are sorted by their first field); a missing file has no
// senses, and without any file every word is none. WordNet knows words, not their use in the
// sentence: the text around the word is not read.
#include "platform/files/MappedFile.h"
#include "platform/text/LexicalTagger.h"

#include <array>
#include <filesystem>

namespace quillory::text {

class WordNetTagger : public LexicalTagger {
 public:
  static constexpr const char* kDebianFolder = "/usr/share/wordnet";

  explicit WordNetTagger(const std::filesystem::path& folder = kDebianFolder);

  bool hasData() const;
  LexicalClass classAt(std::string_view text, std::size_t offset) const override;

 private:
  std::array<files::MappedFile, 4> indexes_;  // noun, verb, adjective, adverb
};

}  // namespace quillory::text
