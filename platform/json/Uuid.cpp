/*
 * Makes, reads, writes and hashes 16-byte identifiers. Parsing and printing both walk the bytes in
 * order, two hexadecimal digits each, so text from string() parses back to the same value.
 * Malformed text gives nullopt, not an exception.
 */
#include "platform/json/Uuid.h"

#include <random>

namespace quillory {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Uuid Uuid::random() {
  // Each thread seeds its own engine on first use, so concurrent calls share no state and need no
  // lock.
  static thread_local std::mt19937_64 engine{[] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }()};
  Uuid id;
  for (std::size_t i = 0; i < 16; i += 8) {
    const auto word = engine();
    for (std::size_t j = 0; j < 8; ++j) id.bytes_[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
  }
  // Must follow the random fill, which would overwrite these version and variant bits: 0xAB in
  // byte 6 becomes 0x4B, 0xFF in byte 8 becomes 0xBF.
  id.bytes_[6] = static_cast<std::uint8_t>((id.bytes_[6] & 0x0F) | 0x40);
  id.bytes_[8] = static_cast<std::uint8_t>((id.bytes_[8] & 0x3F) | 0x80);
  return id;
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
  if (text.size() != 36) return std::nullopt;
  Uuid id;
  std::size_t byte = 0;
  for (std::size_t i = 0; i < 36;) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (text[i] != '-') return std::nullopt;
      ++i;
      continue;
    }
    // Reading i + 1 stays in range: the length is 36 and the dashes leave whole pairs, the last at
    // 34 and 35.
    const int high = hexValue(text[i]);
    const int low = hexValue(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    id.bytes_[byte++] = static_cast<std::uint8_t>(high * 16 + low);
    i += 2;
  }
  return id;
}

std::string Uuid::string() const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kDigits[bytes_[i] >> 4]);
    out.push_back(kDigits[bytes_[i] & 0x0F]);
  }
  return out;
}

bool Uuid::isNil() const {
  for (auto b : bytes_) {
    if (b != 0) return false;
  }
  return true;
}

}  // namespace quillory

std::size_t std::hash<quillory::Uuid>::operator()(const quillory::Uuid& id) const noexcept {
  std::size_t h = 1469598103934665603ull;
  for (auto b : id.bytes()) h = (h ^ b) * 1099511628211ull;
  return h;
}
