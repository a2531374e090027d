#pragma once
// Closed choices stored as strings. An enumeration takes part by specialising `EnumCases`
// with its cases in display order and by offering a `rawValue` overload; the stored string
// maps back to a case only on an exact, case-sensitive match.
#include <optional>
#include <string_view>

namespace quillory {

template <typename E>
struct EnumCases;  // static constexpr std::array<E, N> cases

template <typename E>
constexpr const auto& allCases() {
  return EnumCases<E>::cases;
}

template <typename E>
std::optional<E> fromRawValue(std::string_view raw) {
  for (E value : allCases<E>()) {
    if (rawValue(value) == raw) return value;
  }
  return std::nullopt;
}

}  // namespace quillory
