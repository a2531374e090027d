/*
 * Tests names as text first, and paths then against the disk, where links can lead elsewhere.
 */
#include "platform/files/SafePath.h"

#include <algorithm>

namespace quillory::files {

bool isPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '\0'; });
}

std::optional<std::filesystem::path> resolveInside(const std::filesystem::path& folder,
                                                   std::string_view relative) {
  if (relative.empty() || relative.find('\0') != std::string_view::npos) return std::nullopt;
  const std::filesystem::path rel{std::string(relative)};
  if (rel.is_absolute()) return std::nullopt;
  for (const auto& part : rel) {
    if (part == "..") return std::nullopt;
  }
  std::error_code ec;
  const auto base = std::filesystem::weakly_canonical(folder, ec);
  if (ec) return std::nullopt;
  // Links are followed in the part that exists and the rest is kept as text, so the target need
  // not exist yet.
  const auto resolved = std::filesystem::weakly_canonical(base / rel, ec);
  if (ec) return std::nullopt;
  // Compares whole components: for base /a/b, the path /a/bc differs at the second name and is
  // refused, though its string begins with the base.
  auto [baseEnd, resolvedIt] = std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
  if (baseEnd != base.end() || resolved == base) return std::nullopt;
  return folder / rel;
}

}  // namespace quillory::files
