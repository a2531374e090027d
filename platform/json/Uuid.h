#pragma once
#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillory {

// A 128-bit identifier, written in its canonical 36-character form with upper-case digits.
class Uuid {
 public:
  Uuid() = default;  // all zero
  static Uuid random();  // version 4
  // Accepts the 8-4-4-4-12 hexadecimal form in either case.
  static std::optional<Uuid> parse(std::string_view text);

  std::string string() const;
  bool isNil() const;
  const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }

  auto operator<=>(const Uuid&) const = default;

 private:
  std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace quillory

template <>
struct std::hash<quillory::Uuid> {
  std::size_t operator()(const quillory::Uuid& id) const noexcept;
};
