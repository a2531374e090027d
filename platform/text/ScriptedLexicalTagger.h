#pragma once
// A tagger for tests: the class of each word is given by the test (compared as written); any
// other word is `other`. It counts the questions it was asked.
#include "platform/text/LexicalTagger.h"

#include <atomic>
#include <map>
#include <string>

namespace quillory::text {

class ScriptedLexicalTagger : public LexicalTagger {
 public:
  explicit ScriptedLexicalTagger(std::map<std::string, LexicalClass, std::less<>> classes)
      : classes_(std::move(classes)) {}

  LexicalClass classAt(std::string_view text, std::size_t offset) const override {
    ++questions_;
    const std::string_view word = wordAround(text, offset);
    if (word.empty()) return LexicalClass::none;
    const auto found = classes_.find(word);
    return found == classes_.end() ? LexicalClass::other : found->second;
  }

  int questions() const { return questions_; }

 private:
  std::map<std::string, LexicalClass, std::less<>> classes_;
  mutable std::atomic<int> questions_{0};
};

}  // namespace quillory::text
