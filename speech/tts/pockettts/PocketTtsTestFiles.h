#pragma once
// Files of a PocketTTS pack as tests write them: raw float tables and safetensors voices.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace sonwick::pockettts_test {

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string floatBytes(const std::vector<float>& values) {
  std::string bytes(values.size() * 4, '\0');
  if (!values.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
  return bytes;
}

// The 8-byte little-endian length, the header as given, then the data region.
inline std::string safetensors(const std::string& header, const std::string& data = {}) {
  std::string bytes(8, '\0');
  std::uint64_t n = header.size();
  for (int i = 0; i < 8; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xff);
  return bytes + header + data;
}

// A voice file of `layers` layers of S positions: layer i's cache holds i + value index / 1e6 and
// its offset is `offset`.
inline std::string voiceSafetensors(int layers, std::int64_t s, std::int64_t offset) {
  std::string header = "{";
  std::string data;
  const std::int64_t count = 2 * s * 16 * 64;
  for (int i = 0; i < layers; ++i) {
    std::vector<float> cache(static_cast<std::size_t>(count));
    for (std::int64_t v = 0; v < count; ++v) cache[static_cast<std::size_t>(v)] = static_cast<float>(i) + v / 1e6f;
    const auto begin = data.size();
    data += floatBytes(cache);
    const auto middle = data.size();
    for (int b = 0; b < 8; ++b) data += static_cast<char>((static_cast<std::uint64_t>(offset) >> (8 * b)) & 0xff);
    const std::string layer = "transformer.layers." + std::to_string(i) + ".self_attn/";
    if (i > 0) header += ",";
    header += "\"" + layer + "cache\":{\"dtype\":\"F32\",\"shape\":[2,1," + std::to_string(s) +
              ",16,64],\"data_offsets\":[" + std::to_string(begin) + "," + std::to_string(middle) + "]},";
    header += "\"" + layer + "offset\":{\"dtype\":\"I64\",\"shape\":[1],\"data_offsets\":[" +
              std::to_string(middle) + "," + std::to_string(data.size()) + "]}";
  }
  return safetensors(header + "}", data);
}

}  // namespace sonwick::pockettts_test
