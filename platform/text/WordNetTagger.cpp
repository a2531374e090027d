#include "platform/text/WordNetTagger.h"

#include "platform/text/Unicode.h"

#include <string>
#include <system_error>

namespace quillory::text {
namespace {

constexpr const char* kFiles[] = {"index.noun", "index.verb", "index.adj", "index.adv"};
constexpr LexicalClass kClasses[] = {LexicalClass::noun, LexicalClass::verb, LexicalClass::adjective, LexicalClass::adverb};

// Binary search over the lines of a sorted index. The licence lines at the top start with a
// space, which sorts before every word.
bool hasLemma(const files::MappedFile& index, std::string_view lemma) {
  const std::string_view data(reinterpret_cast<const char*>(index.bytes().data()), index.size());
  std::size_t low = 0, high = data.size();
  while (low < high) {
    std::size_t start = low + (high - low) / 2;
    while (start > low && data[start - 1] != '\n') --start;
    std::size_t end = data.find('\n', start);
    if (end == std::string_view::npos) end = data.size();
    const std::string_view line = data.substr(start, end - start);
    const std::string_view key = line.substr(0, line.find(' '));
    const int order = line.empty() || line.front() == ' ' ? -1 : key.compare(lemma);
    if (order == 0) return true;
    if (order < 0) {
      low = end + 1;
    } else {
      high = start;
    }
  }
  return false;
}

}  // namespace

WordNetTagger::WordNetTagger(const std::filesystem::path& folder) {
  for (std::size_t k = 0; k < indexes_.size(); ++k) {
    try {
      indexes_[k] = files::MappedFile(folder / kFiles[k]);
    } catch (const std::system_error&) {
      // A missing or unreadable index: no senses of that class.
    }
  }
}

bool WordNetTagger::hasData() const {
  for (const auto& index : indexes_) {
    if (index.size() > 0) return true;
  }
  return false;
}

LexicalClass WordNetTagger::classAt(std::string_view text, std::size_t offset) const {
  if (!hasData()) return LexicalClass::none;
  const std::string_view word = wordAround(text, offset);
  if (word.empty()) return LexicalClass::none;
  const std::string lemma = toLower(word);  // WordNet's lemmas are lower case
  for (std::size_t k = 0; k < indexes_.size(); ++k) {
    if (hasLemma(indexes_[k], lemma)) return kClasses[k];
  }
  return LexicalClass::other;
}

}  // namespace quillory::text
