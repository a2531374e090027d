#pragma once
// Runs of two or more spelled letter names written as capitals ("erre esse té" -> "RST"); a run
// of nothing but "a" and "elle", which are words too, stays as spoken ("elle a").
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::fr::word {

std::optional<std::string> parse(std::string_view text);

}  // namespace textnorm::itn::fr::word
