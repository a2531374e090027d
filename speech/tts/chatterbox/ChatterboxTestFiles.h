#pragma once
// Tensor files as the Chatterbox tests write them.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace sonwick::chatterboxtest {

// A file of the given header text and data area.
inline std::string safetensors(const std::string& header, const std::string& data = {}) {
  std::string bytes(8, '\0');
  std::uint64_t n = header.size();
  for (int i = 0; i < 8; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
  return bytes + header + data;
}

template <class T>
std::string raw(const std::vector<T>& values) {
  std::string bytes(values.size() * sizeof(T), '\0');
  if (!values.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
  return bytes;
}

}  // namespace sonwick::chatterboxtest
