/*
 * Reads the converter's JSON data, checks it and builds the lookup tables used for pronunciation.
 * load reads the bytes and fromJson does the rest, first parsing the sections, then checking the
 * symbols that the encoder needs, then deriving the lowercased English tables from the finished
 * lexicon. The helpers report a bad structure with a local exception, which fromJson turns into
 * corruptedModel with the file's name, so a caller gets complete data or an error.
 */
#include "speech/tts/paradee/ParadeeG2PData.h"

#include <stdexcept>

#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"
#include "platform/text/Unicode.h"
#include "speech/tts/paradee/ParadeeConstants.h"
#include "speech/tts/paradee/ParadeeError.h"
#include "speech/tts/shared/BpeMerges.h"

namespace sonwick {
namespace {

using quillory::json::Json;

// Private to this source; it carries only the reason, as the helpers do not know the file name.
class Malformed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The reference points into the parsed document, which must outlive it. where is only used to name
// the place in the message.
const Json& member(const Json& object, const std::string& key, const std::string& where) {
  if (!object.is_object()) throw Malformed(where + " is not an object");
  const auto found = object.find(key);
  if (found == object.end()) throw Malformed("missing key \"" + key + "\" in " + where);
  return *found;
}

// Order is kept and matters, because positions in the vocab lists serve as ids.
std::vector<std::string> strings(const Json& array, const std::string& where) {
  if (!array.is_array()) throw Malformed(where + " is not an array");
  std::vector<std::string> out;
  for (const Json& entry : array) {
    if (!entry.is_string()) throw Malformed(where + " holds a value that is not a string");
    out.push_back(entry.get<std::string>());
  }
  return out;
}

// An object of string values, its keys in canonical form.
std::map<std::string, std::string> stringMap(const Json& object, const std::string& where) {
  if (!object.is_object()) throw Malformed(where + " is not an object");
  std::map<std::string, std::string> out;
  for (const auto& item : object.items()) {
    if (!item.value().is_string()) throw Malformed(where + "/" + item.key() + " is not a string");
    // Keys that differ only before canonicalisation fall together here, and the later one wins.
    out[canonicalKey(item.key())] = item.value().get<std::string>();
  }
  return out;
}

}  // namespace

ParadeeG2PData ParadeeG2PData::load(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  std::error_code error;
  const auto bytes = quillory::files::readFile(file, error);
  // The error names the file alone; the full path and the system's message go into the reason.
  if (!bytes) throw ParadeeError::corruptedModel(name, "cannot read " + file.string() + ": " + error.message());
  return fromJson(*bytes, name);
}

ParadeeG2PData ParadeeG2PData::fromJson(std::string_view source, const std::string& fileName) {
  ParadeeG2PData data;
  try {
    const auto parsed = quillory::json::parse(source);
    if (!parsed) throw Malformed("not valid JSON");
    const Json& root = *parsed;
    const Json& vocab = member(root, "vocab", "the file");
    const auto in = strings(member(vocab, "in", "vocab"), "vocab/in");
    data.outputs = strings(member(vocab, "out", "vocab"), "vocab/out");
    const Json& numbers = member(root, "numbers", "the file");
    if (!numbers.is_object()) throw Malformed("numbers is not an object");
    for (const auto& item : numbers.items()) data.numbers[item.key()] = stringMap(item.value(), "numbers/" + item.key());
    const Json& lexicon = member(root, "lexicon", "the file");
    if (!lexicon.is_object()) throw Malformed("lexicon is not an object");
    for (const auto& item : lexicon.items()) {
      const std::string where = "lexicon/" + item.key();
      data.lexicon[item.key()] = {stringMap(member(item.value(), "w", where), where + "/w"),
                                  stringMap(member(item.value(), "c", where), where + "/c")};
    }
    // The id is the position in the list: with "<pad>" first and "a" second, specials gets 0 for
    // "<pad>" and inputs gets 1 for the scalar a. Entries that are not exactly one scalar go to
    // specials.
    for (std::size_t i = 0; i < in.size(); ++i) {
      const auto id = static_cast<std::int32_t>(i);
      const auto scalars = quillory::text::scalars(in[i]);
      if (scalars.size() == 1) {
        data.inputs[scalars[0]] = id;
      } else {
        data.specials[canonicalKey(in[i])] = id;
      }
    }
  } catch (const Malformed& e) {
    throw ParadeeError::corruptedModel(fileName, e.what());
  } catch (const std::exception& e) {
    throw ParadeeError::corruptedModel(fileName, e.what());
  }

  // Checked at load because the encoder would not complain: symbolId quietly puts the unknown id
  // in place of a missing symbol. Each language needs its own tag.
  std::vector<std::string> required{"<pad>", "<s1>", "<s2>", "<unk>"};
  for (const auto language : Paradee::allLanguages) required.push_back("<" + std::string(Paradee::rawValue(language)) + ">");
  for (const auto& symbol : required) {
    if (!data.specials.contains(symbol)) throw ParadeeError::corruptedModel(fileName, "symbol " + symbol + " missing");
  }

  for (const char* tag : {"en-us", "en-gb"}) {
    const auto found = data.lexicon.find(tag);
    // The English lexicons are optional; without one, englishWord goes to the model.
    if (found == data.lexicon.end()) continue;
    // The words map is ordered by its canonical keys: scalar order of the composed text.
    const auto& words = found->second.words;
    auto& lowered = data.englishLowercased[tag];
    for (const auto& [key, phonemes] : words) {
      const std::string lower = canonicalKey(quillory::text::toLower(key));
      // The first key in order decides among spellings that lowercase alike. If "US" and "Us"
      // exist but "us" does not, "US" comes first and supplies the entry.
      if (lowered.contains(lower)) continue;
      const auto exact = words.find(lower);
      // A true lowercase entry beats a capitalised one: "Polish" sorts before "polish", yet the
      // entry takes the phonemes of "polish".
      lowered[lower] = exact != words.end() ? exact->second : phonemes;
    }
  }
  return data;
}

}  // namespace sonwick
