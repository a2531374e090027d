/*
 * Turns a lexicon file into checked JSON in three steps that callers run in order: the whole file
 * to an object, the object to a named table, and a table entry to its token texts. Each step
 * checks the type it relies on and throws with the key or word at fault.
 */
#include "speech/tts/frontend/lexicon/LexiconFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace sonwick::lexiconFile {

using quillory::json::Json;

Json readObject(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw LexiconFileError("The file \"" + file.filename().string() + "\" couldn't be opened: " + std::strerror(errno));
  std::ostringstream buffer;
  // Inserting an empty file's buffer sets failbit on `buffer` and not on `in`, so an empty file
  // goes on to the parser as an empty string.
  buffer << in.rdbuf();
  if (in.bad()) throw LexiconFileError("The file \"" + file.filename().string() + "\" couldn't be read");
  auto parsed = quillory::json::parse(buffer.str());
  if (!parsed) throw LexiconFileError("The data isn't valid JSON");
  if (!parsed->is_object()) throw LexiconFileError("The data isn't a JSON object");
  return std::move(*parsed);
}

const Json& wordTable(const Json& object, std::string_view key, bool required) {
  // Static because a reference to it is returned. In the other case the reference points into
  // `object`, which the caller must keep alive while using the table.
  static const Json empty = Json::object();
  auto found = object.find(key);
  if (found == object.end()) {
    if (required) throw LexiconFileError("No value for the key \"" + std::string(key) + "\"");
    return empty;
  }
  if (!found->is_object()) throw LexiconFileError("The value of \"" + std::string(key) + "\" isn't an object");
  return *found;
}

std::vector<std::string> tokens(const Json& entry, std::string_view key, std::string_view word) {
  if (!entry.is_array()) {
    throw LexiconFileError("The entry \"" + std::string(word) + "\" of \"" + std::string(key) + "\" isn't an array");
  }
  std::vector<std::string> out;
  out.reserve(entry.size());
  for (const auto& token : entry) {
    if (!token.is_string()) {
      throw LexiconFileError("The entry \"" + std::string(word) + "\" of \"" + std::string(key) +
                             "\" holds a value that isn't a string");
    }
    out.push_back(token.get<std::string>());
  }
  return out;
}

}  // namespace sonwick::lexiconFile
