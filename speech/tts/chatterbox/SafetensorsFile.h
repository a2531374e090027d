#pragma once
// The Chatterbox engines' reader of tensor files in the safetensors layout: an 8-byte
// little-endian header length, a JSON header naming each tensor's dtype, shape and byte range,
// then the data area. The whole file is held in memory; tensors are read as float32 ("F32" or
// widened "F16"), int32 ("I32") or as a row-major table. Every fault of the file is a
// ChatterboxError::malformedAsset; file-read and JSON errors pass through as they come.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "speech/tts/chatterbox/ChatterboxTables.h"

namespace sonwick {

class SafetensorsFile {
 public:
  struct Entry {
    std::string dtype;
    std::vector<std::int64_t> shape;
    std::int64_t begin = 0;  // byte range begin ..< end, relative to dataStart
    std::int64_t end = 0;
  };

  explicit SafetensorsFile(const std::filesystem::path& file);
  // `name` is the file name that messages start with.
  SafetensorsFile(std::string bytes, const std::string& name);

  const std::map<std::string, Entry>& entries() const { return entries_; }
  std::int64_t dataStart() const { return dataStart_; }

  const Entry& entry(const std::string& name) const;
  std::vector<float> floats(const std::string& name) const;
  std::vector<std::int32_t> int32s(const std::string& name) const;
  ChatterboxTables::Table table(const std::string& name) const;

 private:
  void parse(const std::string& name);
  const char* bytesOf(const Entry& entry) const { return data_.data() + dataStart_ + entry.begin; }

  std::string data_;
  std::map<std::string, Entry> entries_;
  std::int64_t dataStart_ = 0;
};

}  // namespace sonwick
