/*
 * Holds one voice as a flat run of floats and cuts a pair of style vectors from it by phoneme
 * count. load, fromBinary and loadFromJSON all end in the constructor, which checks the element
 * count, and binaryData writes the form that fromBinary reads. slice indexes without further
 * checks because of that count.
 */
#include "speech/tts/kokoro/KokoroAneVoicePack.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"
#include "speech/tts/shared/KokoroAneError.h"

namespace sonwick {

namespace fs = std::filesystem;

static_assert(std::endian::native == std::endian::little, "voice files are read as little-endian floats in place");

// 130560 is 510 rows of 256. slice depends on this size, since row 509 ends exactly at the last
// element.
KokoroAneVoicePack::KokoroAneVoicePack(std::vector<float> storage) : storage_(std::move(storage)) {
  if (storage_.size() != valueCount) {
    throw KokoroAneError::invalidVoicePack("expected 130560 fp32 elements, got " + std::to_string(storage_.size()));
  }
}

KokoroAneVoicePack KokoroAneVoicePack::loadFromJSON(std::string_view bytes) {
  const auto json = quillory::json::parse(bytes);
  if (!json) throw KokoroAneError::invalidVoicePack("JSON voice pack is not valid JSON");
  if (!json->is_object()) throw KokoroAneError::invalidVoicePack("JSON voice pack is not an object");
  std::vector<float> storage;
  storage.reserve(valueCount);
  for (int k = 1; k <= 510; ++k) {
    const auto row = json->find(std::to_string(k));
    // The order matters: row is dereferenced only once it is known to exist.
    const bool valid = row != json->end() && row->is_array() && row->size() == 256 &&
                       std::all_of(row->begin(), row->end(), [](const auto& v) { return v.is_number(); });
    if (!valid) {
      throw KokoroAneError::invalidVoicePack("JSON voice pack row " + std::to_string(k) + " missing or not 256 numbers");
    }
    for (const auto& value : *row) storage.push_back(value.template get<float>());
  }
  return KokoroAneVoicePack(std::move(storage));
}

KokoroAneVoicePack KokoroAneVoicePack::load(const fs::path& file) {
  std::error_code error;
  if (!fs::exists(file, error)) throw KokoroAneError::voicePackMissing(file.string());
  const auto bytes = quillory::files::readFile(file, error);
  if (!bytes) throw fs::filesystem_error("Cannot read voice pack", file, error);
  return fromBinary(*bytes);
}

KokoroAneVoicePack KokoroAneVoicePack::fromBinary(std::string_view bytes) {
  // Must precede the division: 522241 bytes would round down to 130560 floats, pass the
  // constructor's count, and the copy would write one byte past the vector.
  if (bytes.size() % sizeof(float) != 0) {
    throw KokoroAneError::invalidVoicePack("file size " + std::to_string(bytes.size()) +
                                           " is not a multiple of sizeof(Float)=4");
  }
  std::vector<float> storage(bytes.size() / sizeof(float));
  if (!bytes.empty()) std::memcpy(storage.data(), bytes.data(), bytes.size());
  return KokoroAneVoicePack(std::move(storage));
}

std::string KokoroAneVoicePack::binaryData() const {
  return std::string(reinterpret_cast<const char*>(storage_.data()), storage_.size() * sizeof(float));
}

// The row is the count less one, held within 0 to 509. For a count of 2 the base is element 256:
// elements 384 to 511 become the first member and 256 to 383 the second.
KokoroAneVoicePack::Style KokoroAneVoicePack::slice(long long phonemeCount) const {
  const long long row = std::clamp(phonemeCount - 1, 0LL, 509LL);
  const auto base = storage_.begin() + row * 256;
  return {std::vector<float>(base + 128, base + 256), std::vector<float>(base, base + 128)};
}

}  // namespace sonwick
