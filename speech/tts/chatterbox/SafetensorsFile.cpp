/*
 * Holds a tensor file's bytes in memory, checks its header once and then copies tensors out of
 * those bytes on request. Both constructors fill data_ first and then call parse, which sets
 * dataStart_ and the entries_ that lookups go through. Because parse has already bounded the byte
 * ranges, the typed readers check dtype and alignment before they copy; table builds on floats and
 * adds the comparison of shape with data.
 */
#include "speech/tts/chatterbox/SafetensorsFile.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"
#include "platform/ml/ElementType.h"
#include "speech/tts/chatterbox/ChatterboxError.h"

namespace sonwick {
namespace {

using quillory::json::Json;

}  // namespace

SafetensorsFile::SafetensorsFile(const std::filesystem::path& file) {
  std::error_code error;
  auto bytes = quillory::files::readFile(file, error);
  if (!bytes) throw std::filesystem::filesystem_error("cannot read tensor file", file, error);
  data_ = std::move(*bytes);
  // Messages carry the bare file name, without its folder.
  parse(file.filename().string());
}

SafetensorsFile::SafetensorsFile(std::string bytes, const std::string& name) : data_(std::move(bytes)) {
  parse(name);
}

void SafetensorsFile::parse(const std::string& name) {
  const auto size = static_cast<std::int64_t>(data_.size());
  // This comes first because the loop below reads eight bytes, and it keeps size - 8 from going
  // negative.
  if (size < 8) throw ChatterboxError::malformedAsset(name + ": truncated header");
  std::uint64_t raw = 0;
  // The lowest byte is stored first, so the loop starts at byte 7 and shifts down to byte 0,
  // whatever the machine's own byte order. The cast to unsigned char keeps a byte above 0x7F from
  // being sign-extended over the higher bits.
  for (int i = 7; i >= 0; --i) raw = (raw << 8) | static_cast<unsigned char>(data_[static_cast<std::size_t>(i)]);
  const auto n = static_cast<std::int64_t>(raw);
  // A length with its top bit set turns negative in the cast. The second test subtracts from size
  // because 8 + n could overflow for a huge n.
  if (n < 0 || n > size - 8) throw ChatterboxError::malformedAsset(name + ": bad JSON header");
  const auto parsed = quillory::json::parse(std::string_view(data_).substr(8, static_cast<std::size_t>(n)));
  if (!parsed) throw quillory::json::DecodeError("malformed JSON");
  const Json& header = *parsed;
  if (!header.is_object()) throw ChatterboxError::malformedAsset(name + ": bad JSON header");
  dataStart_ = 8 + n;
  const std::int64_t area = size - 8 - n;
  for (const auto& item : header.items()) {
    const std::string& key = item.key();
    const Json& value = item.value();
    if (key == "__metadata__") continue;
    const auto bad = [&] { return ChatterboxError::malformedAsset(name + ": entry " + key); };
    if (!value.is_object()) throw bad();
    const auto dtype = value.find("dtype");
    const auto shape = value.find("shape");
    const auto offsets = value.find("data_offsets");
    if (dtype == value.end() || !dtype->is_string() || shape == value.end() || !shape->is_array() ||
        offsets == value.end() || !offsets->is_array() || offsets->size() != 2) {
      throw bad();
    }
    Entry entry{dtype->get<std::string>(), {}, 0, 0};
    for (const Json& dimension : *shape) {
      const auto d = quillory::json::wholeInteger(dimension);
      if (!d || *d < 0) throw bad();
      entry.shape.push_back(*d);
    }
    const auto begin = quillory::json::wholeInteger((*offsets)[0]);
    const auto end = quillory::json::wholeInteger((*offsets)[1]);
    // bytesOf adds begin with no check of its own, so this test is what keeps reads inside data_.
    // With an area of 8 bytes, [8,8] is accepted as an empty tensor and [0,9] is refused. The
    // shape is not compared with the range here.
    if (!begin || !end || *begin < 0 || *begin > *end || *end > area) throw bad();
    entry.begin = *begin;
    entry.end = *end;
    entries_[key] = std::move(entry);
  }
}

const SafetensorsFile::Entry& SafetensorsFile::entry(const std::string& name) const {
  const auto found = entries_.find(name);
  if (found == entries_.end()) throw ChatterboxError::malformedAsset("missing tensor '" + name + "'");
  return found->second;
}

std::vector<float> SafetensorsFile::floats(const std::string& name) const {
  const Entry& e = entry(name);
  const std::int64_t bytes = e.end - e.begin;
  // Whatever is not F32 is measured as 2 bytes wide, and alignment is tested before the dtype: 5
  // bytes of BF16 are reported as misaligned, 6 bytes as an unsupported dtype.
  const int width = e.dtype == "F32" ? 4 : 2;
  if (bytes % width != 0) {
    throw ChatterboxError::malformedAsset("tensor '" + name + "': " + std::to_string(bytes) + " bytes not " +
                                          std::to_string(width) + "-aligned");
  }
  if (e.dtype == "F32") {
    std::vector<float> values(static_cast<std::size_t>(bytes / 4));
    // An empty vector may return a null data(), which memcpy must not be given even for zero
    // bytes.
    if (bytes > 0) std::memcpy(values.data(), bytesOf(e), static_cast<std::size_t>(bytes));
    return values;
  }
  if (e.dtype == "F16") {
    std::vector<float> values(static_cast<std::size_t>(bytes / 2));
    const char* source = bytesOf(e);
    for (std::size_t i = 0; i < values.size(); ++i) {
      std::uint16_t half = 0;
      // The range may start at an odd address, so the value is copied out instead of being read
      // through a uint16_t pointer.
      std::memcpy(&half, source + 2 * i, 2);
      values[i] = quillory::ml::halfToFloat(half);
    }
    return values;
  }
  throw ChatterboxError::malformedAsset("tensor '" + name + "': unsupported dtype " + e.dtype);
}

std::vector<std::int32_t> SafetensorsFile::int32s(const std::string& name) const {
  const Entry& e = entry(name);
  // Here the dtype is tested before the alignment, the reverse of floats, and the match is
  // case-sensitive.
  if (e.dtype != "I32") throw ChatterboxError::malformedAsset("tensor '" + name + "': expected I32, got " + e.dtype);
  const std::int64_t bytes = e.end - e.begin;
  if (bytes % 4 != 0) {
    throw ChatterboxError::malformedAsset("tensor '" + name + "': " + std::to_string(bytes) + " bytes not 4-aligned");
  }
  std::vector<std::int32_t> values(static_cast<std::size_t>(bytes / 4));
  if (bytes > 0) std::memcpy(values.data(), bytesOf(e), static_cast<std::size_t>(bytes));
  return values;
}

ChatterboxTables::Table SafetensorsFile::table(const std::string& name) const {
  const Entry& e = entry(name);
  // Leading ones are dropped, the last dimension gives the columns and those between multiply into
  // rows: [1,2,3] becomes 2 by 3 and [3,1,2] becomes 3 by 2. A shape that is empty or all ones
  // keeps the 1 by 1 default.
  std::size_t first = 0;
  while (first < e.shape.size() && e.shape[first] == 1) ++first;
  ChatterboxTables::Table result{1, 1, {}};
  if (first < e.shape.size()) {
    result.cols = e.shape.back();
    std::int64_t rows = 1;
    for (std::size_t i = first; i + 1 < e.shape.size(); ++i) {
      // parse sets no upper bound on a dimension, so an unchecked product could overflow before it
      // is compared with the data.
      if (__builtin_mul_overflow(rows, e.shape[i], &rows)) {
        throw ChatterboxError::malformedAsset("tensor '" + name + "': shape overflow");
      }
    }
    result.rows = rows;
  }
  std::int64_t count = 0;
  if (__builtin_mul_overflow(result.rows, result.cols, &count)) {
    throw ChatterboxError::malformedAsset("tensor '" + name + "': shape overflow");
  }
  result.values = floats(name);
  // floats goes by the byte range alone, so a shape that disagrees shows up here: an empty shape
  // over 8 bytes of F32 gives two values against a count of 1.
  if (static_cast<std::int64_t>(result.values.size()) != count) {
    throw ChatterboxError::malformedAsset("tensor '" + name + "' shape/data mismatch");
  }
  return result;
}

}  // namespace sonwick
