#pragma once
// Reading the lexicon cache files: the whole file, decoded as JSON, with the members' types
// checked. Failures throw LexiconFileError with a readable description.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Json.h"

namespace sonwick::lexiconFile {

class LexiconFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file's JSON object.
quillory::json::Json readObject(const std::filesystem::path& file);
// The member `key` as an object of word -> array of token texts; absent members throw only when
// `required`, and give an empty object otherwise.
const quillory::json::Json& wordTable(const quillory::json::Json& object, std::string_view key, bool required);
// One entry's token texts, each checked to be a string.
std::vector<std::string> tokens(const quillory::json::Json& entry, std::string_view key, std::string_view word);

}  // namespace sonwick::lexiconFile
